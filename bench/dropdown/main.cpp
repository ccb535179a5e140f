// Times opening the customer drop-down of the outgoing invoice window and of the order window
// over a generated register of 50,000 customers (from the call to the list on screen), with no
// customer chosen and with one in the middle of the register, beside the bare SQL read of one
// page of the same list (64 rows in name order). Target: 100 ms.
//
//   bench-dropdown [--clientes N] [--runs R] [--pg CONN]
#include "benchutil.h"
#include "generator.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "invoices_out/pnota.h"
#include "orders/pedidos.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace fat;
using namespace fat::data;

namespace {

const double TargetMs = 100;

class Silent : public ui::Messages
{
public:
    void message(QWidget *, const QString &, const QString &, Icon) override {}
    Answer question(QWidget *, const QString &, const QString &, Buttons, Answer) override { return Answer::No; }
    void notice(QWidget *, const QString &, int) override {}
};

// From showPopup to the list shown and painted, then closed again.
std::vector<double> openings(ui::PagedCombo *combo, const QVariant &code, int runs)
{
    combo->setCode(code);
    return fatbench::timeRuns(runs, [&] {
        combo->showPopup();
        QApplication::processEvents();
        combo->view()->viewport()->repaint();
        if (!combo->view()->isVisible())
            std::fprintf(stderr, "the list did not open\n");
        combo->hidePopup();
        QApplication::processEvents();
    });
}

void line(const char *what, const std::vector<double> &ms, double bare)
{
    const double m = ms[ms.size() / 2];
    std::printf("%-44s median %8.2f ms   max %8.2f ms | bare page %6.2f ms | %6.1fx   %s\n", what, m, ms.back(), bare,
                bare > 0 ? m / bare : 0.0, m <= TargetMs ? "ok" : "OVER TARGET");
}

int measure(Database &db, const QString &backend, int customers, int runs)
{
    fatbench::Sizes sizes;
    sizes.companies = 1;
    sizes.customers = customers;
    sizes.suppliers = 10;
    sizes.materials = 10;
    sizes.suppliersPerMaterial = 1;
    sizes.agents = 5;
    fatbench::RowMaker maker;
    std::printf("%s: %d customers\n", qPrintable(backend), customers);
    fatbench::generateInstallation(db, sizes, maker);

    Silent silent;
    ui::Messages::install(&silent);
    ui::Session &session = ui::Session::instance();
    session.setDatabase(&db);
    const QString empr = db.table(QStringLiteral("geral.empresa")).first()->text(QStringLiteral("numero"));
    session.selectCompany(empr);

    // The bare read of one page of the list: the first 64 customers in name order.
    const std::vector<double> bare = fatbench::timeRuns(runs, [&] {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM geral.clientes ORDER BY nome, id LIMIT 64"));
        const int columns = q.record().count();
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList values;
            for (int i = 0; i < columns; ++i)
                values << q.value(i);
            rows << values;
        }
    });
    const double barePage = bare[bare.size() / 2];
    const QVariant middle = QVariant::fromValue(Decimal(customers / 2));

    int over = 0;
    {
        auto *w = new invoices_out::Pnota;
        w->show();
        QApplication::processEvents();
        auto *c = w->findChild<ui::PagedCombo *>(QStringLiteral("Tcliente"));
        const auto none = openings(c, QVariant(), runs);
        const auto mid = openings(c, middle, runs);
        line("invoice window, no customer chosen", none, barePage);
        line("invoice window, customer in the middle", mid, barePage);
        over += none[none.size() / 2] > TargetMs || mid[mid.size() / 2] > TargetMs;
        delete w;
        ui::WorkWindows::instance().reset();
    }
    {
        auto *w = new orders::Pedidos;
        w->show();
        QApplication::processEvents();
        auto *c = w->findChild<ui::PagedCombo *>(QStringLiteral("Tcliente"));
        const auto none = openings(c, QVariant(), runs);
        const auto mid = openings(c, middle, runs);
        line("order window, no customer chosen", none, barePage);
        line("order window, customer in the middle", mid, barePage);
        over += none[none.size() / 2] > TargetMs || mid[mid.size() / 2] > TargetMs;
        delete w;
        ui::WorkWindows::instance().reset();
    }
    ui::Messages::install(nullptr);
    session.setDatabase(nullptr);
    return over ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int customers = 50000, runs = 11;
    QString pg;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--clientes" && i + 1 < args.size())
            customers = args[++i].toInt();
        else if (args[i] == u"--runs" && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else {
            std::fprintf(stderr, "uso: bench-dropdown [--clientes N] [--runs R] [--pg CONN]\n");
            return 2;
        }
    }
    int status = 0;
    try {
        for (const bool postgres : {false, true}) {
            if (postgres && pg.isEmpty())
                continue;
            fatbench::ScratchInstallation inst(postgres ? pg : QString());
            Database db(inst.installation());
            Database::setCurrent(&db);
            status |= measure(db, inst.backendName(), customers, runs);
            Database::setCurrent(nullptr);
        }
    } catch (const DataError &e) {
        std::fprintf(stderr, "bench-dropdown: %s\n", qPrintable(e.message()));
        return 2;
    }
    return status;
}
