// Times the outgoing invoice window refreshing its totals while a cell of a 99-line item list
// is typed (target: no visible pause, at most 50 ms a cell), on a fresh installation.
//
//   bench-pnotaitems <folder> [--vezes=N]
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "invoices_out/pnota.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace fat;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

QVariant dec(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }

void insert(data::Database &db, const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    data::Row r;
    for (const auto &[f, v] : values)
        r.set(f, v);
    if (!db.table(table).insert(r))
        std::fprintf(stderr, "%s recusado\n", qPrintable(table));
}

class Silent : public ui::Messages
{
public:
    void message(QWidget *, const QString &, const QString &, Icon) override {}
    Answer question(QWidget *, const QString &, const QString &, Buttons, Answer) override { return Answer::No; }
    void notice(QWidget *, const QString &, int) override {}
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(u"--")) {
        std::fprintf(stderr, "uso: bench-pnotaitems <pasta> [--vezes=N]\n");
        return 2;
    }
    int times = 50;
    for (const QString &a : args)
        if (a.startsWith(QStringLiteral("--vezes=")))
            times = std::max(1, a.section(u'=', 1).toInt());
    const QString root = QFileInfo(args.first()).absoluteFilePath();
    const bool fresh = !QDir(data::Installation::atRoot(root).programFolder()).exists();
    const data::Installation inst = fresh ? data::Installation::create(root) : data::Installation::atRoot(root);
    data::Database db(inst);
    data::Database::setCurrent(&db);

    if (fresh) {
        insert(db, QStringLiteral("geral.empresa"), {{QStringLiteral("numero"), QStringLiteral("  1")},
                                                     {QStringLiteral("razao"), QStringLiteral("Empresa")}});
        insert(db, QStringLiteral("geral.tributac"),
               {{QStringLiteral("trib"), QStringLiteral("T1")}, {QStringLiteral("tipi"), QStringLiteral("1")},
                {QStringLiteral("ticms"), QStringLiteral("1")}});
        insert(db, QStringLiteral("geral.unidade"),
               {{QStringLiteral("unid"), QStringLiteral("UN")}, {QStringLiteral("multip"), dec("1")}});
        for (int i = 0; i < 99; ++i)
            insert(db, QStringLiteral("geral.material"),
                   {{QStringLiteral("item"), QStringLiteral("M%1").arg(i, 3, 10, QChar(u'0'))},
                    {QStringLiteral("nome"), QStringLiteral("Material %1").arg(i)},
                    {QStringLiteral("unid"), QStringLiteral("UN")}, {QStringLiteral("trib"), QStringLiteral("T1")},
                    {QStringLiteral("ipi"), dec("10")}, {QStringLiteral("icms"), dec("18")}});
        data::Table partnota = db.table(QStringLiteral("fatura.partnota"));
        if (std::optional<data::Row> p = partnota.first()) {
            p->set(QStringLiteral("nproduto"), dec("99"));
            partnota.update(*p);
        } else {
            insert(db, QStringLiteral("fatura.partnota"), {{QStringLiteral("nproduto"), dec("99")}});
        }
    }

    Silent silent;
    ui::Messages::install(&silent);
    ui::Session &session = ui::Session::instance();
    session.setDatabase(&db);
    session.selectCompany(QStringLiteral("  1"));

    auto *w = new invoices_out::Pnota;
    w->show();
    app.processEvents();
    w->button(QStringLiteral("IncluirSalvar"))->click();
    app.processEvents();
    ui::WorkListModel *m = w->workList();
    const QStringList fields = w->shape().fields();
    const int item = int(fields.indexOf(QStringLiteral("item")));
    const int qtde = int(fields.indexOf(QStringLiteral("qtde")));
    const int punit = int(fields.indexOf(QStringLiteral("punit")));
    for (int r = 0; r < m->rowCount(); ++r) {
        m->setData(m->index(r, item), QStringLiteral("M%1").arg(r, 3, 10, QChar(u'0')));
        m->setData(m->index(r, qtde), QString::number(r + 1));
        m->setData(m->index(r, punit), QStringLiteral("12,50"));
    }
    app.processEvents();
    std::printf("linhas: %d, total da nota: %s\n", m->rowCount(), qPrintable(w->box(QStringLiteral("Ttotnota"))->text()));

    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const auto t0 = Clock::now();
        m->setData(m->index(50, qtde), QString::number(i + 1));
        app.processEvents();
        ms.push_back(msSince(t0));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.2f ms   max %7.2f ms   %s\n", "célula digitada", ms[ms.size() / 2], ms.back(),
                ms.back() <= 50 ? "ok" : "ACIMA DE 50 ms");
    delete w;
    ui::WorkWindows::instance().reset();
    ui::Messages::install(nullptr);
    session.setDatabase(nullptr);
    data::Database::setCurrent(nullptr);
    return 0;
}
