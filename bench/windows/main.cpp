// The supplier and material windows over large tables: opening, moving to the last row, a
// quick search and a save, and the memory the open window takes, each beside the bare SQL of
// the same work measured in the same run.
//
//   bench-windows [--rows N] [--pg "host=... dbname=..."]
//
// Runs on SQLite, and on PostgreSQL when --pg or FATURAMENTO_TEST_PG names a server (a
// database is made for the run and dropped at its end).
#include "data/sql_p.h"
#include "data/table.h"
#include "data/transaction.h"
#include "masters/masterrules.h"
#include "masters/masterwindows.h"
#include "masters/pfornece.h"
#include "masters/pmateria.h"
#include "shell/windowregistry.h"
#include "support/windowtest.h"
#include "ui/pagedmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <functional>

using namespace fat;
using data::Row;

namespace {

constexpr int Repeats = 5;
constexpr double TargetMs = 100.0;
constexpr double TargetMb = 30.0;

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Bytes the heap holds for live allocations (what RSS hides when freed memory is reused).
double heapMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The median of `Repeats` runs of `work`, in milliseconds; `prepare` runs untimed before each.
double medianMs(const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    QList<double> ms;
    for (int i = 0; i < Repeats; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

void report(const char *what, double window, double bare)
{
    std::printf("  %-34s %9.2f ms | bare SQL %8.3f ms | %5.2f×   %s\n", what, window, bare, bare > 0 ? window / bare : 0.0,
                window <= TargetMs ? "ok" : "OVER 100 ms");
}

// The bare SQL: a query read to the end, its values taken as the window takes them.
int readAll(QSqlQuery &q)
{
    int n = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

QSqlQuery run(data::Database &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true); // as the storage reads
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        std::fprintf(stderr, "bare SQL failed: %s\n", qPrintable(sql));
    return q;
}

QString n5(int i) { return QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')); }

// A minimal installation: suppliers, materials and one supplier row for every fourth
// material, through the storage API in one transaction.
bool generate(data::Database &db, int rows)
{
    QElapsedTimer t;
    t.start();
    data::Transaction tx(db);
    data::Table forn = db.table(QStringLiteral("geral.forneced"));
    data::Table mat = db.table(QStringLiteral("geral.material"));
    data::Table fm = db.table(QStringLiteral("geral.fornmate"));
    const QString alinhamat = ui::Session::instance().parcomum().text(QStringLiteral("alinhamat")).trimmed();
    for (int i = 1; i <= rows; ++i) {
        Row s;
        s.set(QStringLiteral("forn"), QVariant::fromValue(Decimal(i)));
        s.set(QStringLiteral("nome"), QStringLiteral("Fornecedor %1 Ltda").arg(n5((i * 7919) % rows)));
        s.set(QStringLiteral("fanta"), QStringLiteral("Forn ") + n5(i));
        s.set(QStringLiteral("cida"), QStringLiteral("São Paulo"));
        s.set(QStringLiteral("esta"), QStringLiteral("SP"));
        s.set(QStringLiteral("fone1"), QStringLiteral("1133224455"));
        if (!forn.insert(s))
            return false;
        Row m;
        const QString item = masters::alinhaItem(QStringLiteral("M") + n5(i), alinhamat);
        m.set(QStringLiteral("item"), item);
        m.set(QStringLiteral("nome"), QStringLiteral("Material %1").arg(n5((i * 104729) % rows)));
        m.set(QStringLiteral("unid"), QStringLiteral("PC"));
        m.set(QStringLiteral("ativo"), QVariant::fromValue(Decimal(1)));
        if (!mat.insert(m))
            return false;
        if (i % 4 == 0) {
            Row r;
            r.set(QStringLiteral("item"), item);
            r.set(QStringLiteral("forn"), QVariant::fromValue(Decimal(i)));
            r.set(QStringLiteral("ref"), QStringLiteral("R") + n5(i));
            if (!fm.insert(r))
                return false;
        }
    }
    const bool ok = tx.commit();
    std::printf("  generated %d suppliers, %d materials, %d supplier rows in %.1f s\n", rows, rows, rows / 4,
                double(t.elapsed()) / 1000.0);
    return ok;
}

struct WindowCase
{
    const char *name;     // "pfornece"
    QString table;        // "geral.forneced"
    QString key;          // "forn"
    QString nameField;    // the searched name: "nome"
    QString savedField;   // the field the save changes
    QString searchText;   // a name prefix near the middle of the name order
    QString codeText;     // a code typed in the code search
    QVariant codeValue;   // the code the bare SQL looks for (as stored)
};

ui::TelaCadastro *openWindow(const char *name)
{
    shell::WindowRegistry registry;
    masters::registerMasterWindows(registry);
    auto *w = qobject_cast<ui::TelaCadastro *>(registry.create(QString::fromLatin1(name), nullptr));
    if (w) {
        w->show();
        settle();
    }
    return w;
}

QLineEdit *codeSearch(ui::TelaCadastro *w)
{
    if (auto *p = qobject_cast<masters::Pfornece *>(w))
        return p->searchCode();
    if (auto *p = qobject_cast<masters::Pmateria *>(w))
        return p->searchCode();
    return nullptr;
}

QLineEdit *nameSearch(ui::TelaCadastro *w)
{
    if (auto *p = qobject_cast<masters::Pfornece *>(w))
        return p->searchName();
    if (auto *p = qobject_cast<masters::Pmateria *>(w))
        return p->searchName();
    return nullptr;
}

void clickButton(ui::TelaCadastro *w, const char *name)
{
    if (QAbstractButton *b = w->button(QString::fromLatin1(name)))
        b->click();
    settle();
}

// Memory the open window takes over the table: after opening and moving to the last row,
// minus before; RSS and the heap's live bytes.
struct Memory
{
    double rss = 0;
    double heap = 0;
};
Memory windowMemory(const char *name)
{
    malloc_trim(0); // what earlier work freed goes back, so RSS shows what the window takes
    const Memory before{rssMb(), heapMb()};
    ui::TelaCadastro *w = openWindow(name);
    clickButton(w, "Ultimo");
    const Memory after{rssMb(), heapMb()};
    delete w;
    settle();
    return {after.rss - before.rss, after.heap - before.heap};
}

void benchWindow(data::Database &db, const WindowCase &c, Memory empty)
{
    std::printf(" %s over %lld rows\n", c.name, qlonglong(db.table(c.table).count()));
    const data::Table t = db.table(c.table);
    const QString table = data::sql::table(c.table);
    QStringList columns{QStringLiteral("\"id\"")};
    for (const data::FieldDef &f : t.def().fields)
        columns.append(u'"' + f.name + u'"');
    const QString select = QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") + table;
    const QString order = QStringLiteral(" ORDER BY \"%1\", \"id\"").arg(c.key);
    const QString page = QString::number(ui::PagedRowModel::PageSize);
    const data::FieldDef *keyField = t.def().field(c.key);
    int keyColumn = 0;
    for (int i = 0; i < t.def().fields.size(); ++i)
        if (t.def().fields[i].name == c.key)
            keyColumn = i + 1;

    // Opening: the window made, counted, its first page and row shown.
    ui::TelaCadastro *w = nullptr;
    const double open = medianMs([&] { w = openWindow(c.name); }, [&] { delete w; w = nullptr; settle(); });
    const double openBare = medianMs([&] {
        QSqlQuery n = run(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
        readAll(n);
        QSqlQuery q = run(db, select + order + QStringLiteral(" LIMIT ") + page);
        readAll(q);
    });
    report("open", open, openBare);

    const double last = medianMs([&] { clickButton(w, "Ultimo"); }, [&] { clickButton(w, "Primeiro"); });
    const double lastBare = medianMs([&] {
        QSqlQuery q = run(db, select + QStringLiteral(" ORDER BY \"%1\" DESC, \"id\" DESC LIMIT ").arg(c.key) + page);
        readAll(q);
    });
    report("move to the last row", last, lastBare);

    // A quick search by name: the key query, the found row's place in the list, its page.
    QLineEdit *box = nameSearch(w);
    const double search = medianMs([&] { box->setText(c.searchText); settle(); }, [&] { box->clear(); settle(); });
    const QString above = data::prefixSuccessor(c.searchText);
    const double searchBare = medianMs([&] {
        QSqlQuery f = run(db,
                          select + QStringLiteral(" WHERE \"%1\" >= ? AND \"%1\" < ? ORDER BY \"%1\", \"id\" LIMIT 1")
                                       .arg(c.nameField),
                          {c.searchText, above});
        // The key bound as the field stores it (a NUMERIC bound as a double would miss the index).
        QVariant key;
        if (f.next())
            key = db.toSql(*keyField, db.fromSql(*keyField, f.value(keyColumn)));
        QSqlQuery n = run(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"%2\" < ?").arg(table, c.key), {key});
        const int at = n.next() ? n.value(0).toInt() : 0;
        QSqlQuery q = run(db, select + order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(page).arg(at - at % 64));
        readAll(q);
    });
    report("quick search by name", search, searchBare);

    // A code search: the window's queries (for a material, every code the text begins and
    // every code that begins the text); the bare SQL finds the one code.
    QLineEdit *code = codeSearch(w);
    const double byCode = medianMs([&] { code->setText(c.codeText); settle(); }, [&] { code->clear(); settle(); });
    const double byCodeBare = medianMs([&] {
        QSqlQuery f = run(db, select + QStringLiteral(" WHERE \"%1\" = ? LIMIT 1").arg(c.key), {c.codeValue});
        readAll(f);
        QSqlQuery n = run(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"%2\" < ?").arg(table, c.key), {c.codeValue});
        const int at = n.next() ? n.value(0).toInt() : 0;
        QSqlQuery q = run(db, select + order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(page).arg(at - at % 64));
        readAll(q);
    });
    report("quick search by code", byCode, byCodeBare);

    // A save: edit the current row, change one box, save (lock, checks, write, re-read).
    w->pages()->setCurrentIndex(1);
    settle();
    int round = 0;
    const double save = medianMs([&] {
        clickButton(w, "AlterarDesistir");
        w->nameBox()->setText(QStringLiteral("Salvo %1").arg(++round));
        clickButton(w, "IncluirSalvar");
    });
    const qint64 id = w->currentRow() ? w->currentRow()->id() : 0;
    const bool saved = w->currentRow() && w->currentRow()->text(c.savedField).startsWith(u"Salvo");
    const double saveBare = medianMs([&] {
        data::Transaction tx(db);
        QSqlQuery q = run(db, QStringLiteral("UPDATE %1 SET \"%2\" = ? WHERE \"id\" = ?").arg(table, c.savedField),
                          {QStringLiteral("Bare %1").arg(++round), id});
        tx.commit();
    });
    report(saved ? "save" : "save (NOT SAVED)", save, saveBare);
    delete w;
    settle();

    const Memory m = windowMemory(c.name);
    std::printf("  %-34s RSS %+.1f MB (%+.1f over the empty table), heap %+.1f MB (%+.1f over the empty table)   %s\n",
                "memory of the open window", m.rss, m.rss - empty.rss, m.heap, m.heap - empty.heap,
                std::max(m.rss - empty.rss, m.heap - empty.heap) <= TargetMb ? "ok" : "OVER 30 MB");
}

void login(fattest::WindowTestEnv &env)
{
    env.insert(QStringLiteral("fatura.senhas"), {{"login", "BENCH"}, {"cadastros", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("BENCH"), false, false);
}

void benchBackend(const QString &backend, int rows)
{
    std::printf("\n== %s ==\n", qPrintable(backend));
    const int middle = rows / 2 + 1;
    const auto storedItem = [&] {
        return QVariant(masters::alinhaItem(QStringLiteral("M") + n5(middle),
                                            ui::Session::instance().parcomum().text(QStringLiteral("alinhamat")).trimmed()));
    };
    QList<WindowCase> cases = {
        {"pfornece", QStringLiteral("geral.forneced"), QStringLiteral("forn"), QStringLiteral("nome"),
         QStringLiteral("fanta"), QStringLiteral("Fornecedor %1").arg(n5(rows / 2).left(4)), QString::number(middle),
         QVariant::fromValue<qlonglong>(middle)},
        {"pmateria", QStringLiteral("geral.material"), QStringLiteral("item"), QStringLiteral("nome"),
         QStringLiteral("nome"), QStringLiteral("Material %1").arg(n5(rows / 2).left(4)),
         QStringLiteral("M") + n5(middle) + QStringLiteral("X"), QVariant()},
    };
    // The windows over empty tables first (after one opening that loads what any window
    // loads), for the memory they take whatever the table.
    QHash<QString, Memory> empty;
    {
        fattest::WindowTestEnv env(backend);
        login(env);
        for (const WindowCase &c : cases)
            delete openWindow(c.name);
        settle();
        for (const WindowCase &c : cases)
            empty.insert(QString::fromLatin1(c.name), windowMemory(c.name));
    }
    fattest::WindowTestEnv env(backend);
    login(env);
    if (!generate(env.db(), rows)) {
        std::printf("  generation failed\n");
        return;
    }
    cases[1].codeValue = storedItem();
    for (const WindowCase &c : cases)
        benchWindow(env.db(), c, empty.value(QString::fromLatin1(c.name)));
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform's notes on every window shown say nothing here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && !msg.contains(QStringLiteral("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rows = 50000;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--rows")
            rows = std::max(100, QByteArray(argv[++i]).toInt());
        else if (a == "--pg")
            qputenv("FATURAMENTO_TEST_PG", argv[++i]);
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes, also into a file
    std::printf("Window benchmark: %d suppliers and %d materials; median of %d runs; targets %.0f ms, %.0f MB\n",
                rows, rows, Repeats, TargetMs, TargetMb);
    benchBackend(QStringLiteral("sqlite"), rows);
    if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        benchBackend(QStringLiteral("postgresql"), rows);
    else
        std::printf("\n(PostgreSQL not run: give --pg or set FATURAMENTO_TEST_PG)\n");
    return 0;
}
