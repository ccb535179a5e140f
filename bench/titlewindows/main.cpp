// Times the duplicata window over a generated installation (a year of titles, thousands of
// customers): opening it, moving to its last title, and each key of its search pop-up, typed
// as the user types it (the query, the grid and the caller moved). Target: 100 ms each.
#include "data/database.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "support/windowtest.h"
#include "titles/pesqtitles.h"
#include "titles/duplicatwindow.h"
#include "titles/fichaswindow.h"
#include "titles/titlewindow.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include "benchutil.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace fat;
using Clock = std::chrono::steady_clock;

namespace {

// The limit holds for each measured step by itself, not for their sum, and a median of exactly 100
// ms still passes.
const double TargetMs = 100;
// An odd count gives a true middle value: index 3, with three samples on either side.
const int Repeats = 7;

// Times the whole of `f`, including any event processing it does, so painting and layout count
// when the caller asks for them.
template <typename F>
double median(F &&f)
{
    std::vector<double> ms;
    for (int i = 0; i < Repeats; ++i) {
        const auto t0 = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool insert(data::Table &t, data::Row r) { return t.insert(r).ok(); }

// Stops with false at the first refused row, before the commit is reached. The caller then gives
// up on this backend, so times are never taken over a partial load.
bool generate(data::Database &db, int customers, int perMonth)
{
    data::Transaction tx(db);
    data::Table empresa = db.table(QStringLiteral("geral.empresa"));
    // Both companies are needed because the titles below are shared out between them.
    for (const char *n : {"  1", "  2"}) {
        data::Row r;
        r.set(QStringLiteral("numero"), QString::fromLatin1(n));
        r.set(QStringLiteral("razao"), QStringLiteral("Empresa %1").arg(QString::fromLatin1(n).trimmed()));
        if (!insert(empresa, r))
            return false;
    }
    data::Table bancos = db.table(QStringLiteral("geral.bancos"));
    for (int b = 1; b <= 5; ++b) {
        data::Row r;
        r.set(QStringLiteral("empresa"), QStringLiteral("  1"));
        r.setDecimal(QStringLiteral("codigo"), Decimal(b));
        r.set(QStringLiteral("nome"), QStringLiteral("Bradesco %1").arg(b));
        if (!insert(bancos, r))
            return false;
    }
    data::Table clientes = db.table(QStringLiteral("geral.clientes"));
    for (int c = 1; c <= customers; ++c) {
        data::Row r;
        r.setDecimal(QStringLiteral("clie"), Decimal(c));
        r.set(QStringLiteral("nome"), QStringLiteral("Cliente Exemplo de São João %1 Ltda").arg(c));
        // The trade-name searches look for this text. All 3000 names begin with C, while 111 begin
        // with CLIENTE 12: 12 itself, 120 to 129 and 1200 to 1299.
        r.set(QStringLiteral("fanta"), QStringLiteral("CLIENTE %1").arg(c));
        if (!insert(clientes, r))
            return false;
    }
    data::Table duplicat = db.table(QStringLiteral("fatura.duplicat"));
    const QDate first(2026, 1, 1);
    int n = 0;
    for (int m = 0; m < 12; ++m)
        for (int k = 0; k < perMonth; ++k, ++n) {
            // k % 28 keeps the day between 1 and 28, so the date never runs into the next month.
            const QDate e = first.addMonths(m).addDays(k % 28);
            data::Row r;
            // Every tenth title belongs to the other company.
            r.set(QStringLiteral("empr"), n % 10 == 9 ? QStringLiteral("  2") : QStringLiteral("  1"));
            r.set(QStringLiteral("dupl"), QStringLiteral("%1A").arg(n, 10));
            r.set(QStringLiteral("nota"), QStringLiteral("%1").arg(n, 10));
            r.set(QStringLiteral("emissao"), e);
            r.set(QStringLiteral("vcto"), e.addDays(30));
            r.setDecimal(QStringLiteral("valor"), Decimal::fromMantissa(100000 + 37 * n, 2));
            r.setDecimal(QStringLiteral("clie"), Decimal(1 + n % customers));
            r.setDecimal(QStringLiteral("banc"), Decimal(1 + n % 5));
            if (!insert(duplicat, r))
                return false;
        }
    return tx.commit();
}

// The order matters: the environment, the user, the tables, the rows, the selected company and
// only then the window, which works on all of them. Returns false when the load fails, the search
// does not open or a step is above the target.
bool benchBackend(const QString &backend, int customers, int perMonth)
{
    std::printf("\n%s: %d duplicatas, %d customers\n", qPrintable(backend), 12 * perMonth, customers);
    fattest::WindowTestEnv env(backend);
    // The login has to be the name given to the session on the next line. The row switches on both
    // title windows for that user.
    env.insert(QStringLiteral("fatura.senhas"), {{"login", "BENCH"}, {"duplicat", true}, {"fichas", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("BENCH"), false, false);
    data::tables::ensureLegacyTables(env.db());
    if (!generate(env.db(), customers, perMonth)) {
        std::printf("  generation failed\n");
        return false;
    }
    // Company 1 owns nine of every ten generated titles, 16200 of 18000 at the default size.
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    bool ok = true;
    // Keeps a miss in `ok` without stopping, so the later steps are still measured and printed.
    const auto report = [&ok](const char *what, double ms) {
        const bool in = ms <= TargetMs;
        ok = ok && in;
        std::printf("  %-34s median %8.2f ms %s\n", what, ms, in ? "" : "  ABOVE TARGET");
    };

    // The last window opened stays alive for the steps that follow, and every way out from there
    // deletes it.
    titles::Duplicat *w = nullptr;
    report("opening the window", median([&] {
               // Each run first closes the window of the run before, so that work is part of the
               // time. In the first run the pointer is null and delete does nothing.
               delete w;
               w = new titles::Duplicat;
               w->show();
               // Handles the pending events inside the timed span, so the work that show() leaves
               // to the event loop is counted.
               QApplication::processEvents();
           }));
    // Going to the first title before each move to the last gives every run a real move; otherwise
    // all runs after the first would start at the last title. The time therefore covers two moves,
    // and the bare side below runs two statements.
    const double moving = median([&] {
        w->primeiro();
        w->ultimo();
        QApplication::processEvents();
    });
    report("moving to the last title", moving);
    {
        // The bare side of the two moves, through the driver: the company's first and last title by key.
        fatbench::BareSelect first(env.db(), QStringLiteral("SELECT * FROM fatura.duplicat WHERE empr = ? "
                                                           "ORDER BY empr, nota, dupl, id LIMIT 1"));
        fatbench::BareSelect last(env.db(), QStringLiteral("SELECT * FROM fatura.duplicat WHERE empr = ? "
                                                          "ORDER BY empr DESC, nota DESC, dupl DESC, id DESC LIMIT 1"));
        const QVariantList empr = {QStringLiteral("  1")};
        const double bare = median([&] {
            first.run(empr);
            last.run(empr);
        });
        fatbench::printMsVersus(backend + QStringLiteral(" duplicat: first and last title"), moving, bare);
    }
    w->pages()->setCurrentIndex(1);
    // The pop-up is fetched from the window after this call, and a null pointer means that it did
    // not open.
    w->pesquisa();
    titles::PesqTitles *s = w->searchWindow();
    if (!s) {
        std::printf("  the search did not open\n");
        delete w;
        return false;
    }
    // The typed texts fit the generated rows: with 1500 titles a month the numbers reach 17999, so
    // 17000A and invoice 9000 exist, both in company 1. Fewer than 1417 a month never reach title
    // 17000.
    const struct
    {
        const char *name;
        titles::TitleSearchKey key;
        QString typed;
    } keys[] = {
        {"key: title number", titles::TitleSearchKey::Numero, QStringLiteral("17000A")},
        {"key: invoice number", titles::TitleSearchKey::Nota, QStringLiteral("9000")},
        {"key: trade name (one letter)", titles::TitleSearchKey::Fantasia, QStringLiteral("C")},
        {"key: trade name (narrowed)", titles::TitleSearchKey::Fantasia, QStringLiteral("CLIENTE 12")},
        {"key: customer code", titles::TitleSearchKey::Cliente, QStringLiteral("1234")},
        {"key: emission date", titles::TitleSearchKey::Emissao, QStringLiteral("10062026")},
        {"key: bank", titles::TitleSearchKey::Banco, QStringLiteral("3")},
    };
    for (const auto &k : keys) {
        // The combo box must list its keys in the order of the enum, because the enum's value is
        // used as the index.
        s->keys()->setCurrentIndex(int(k.key));
        // Setting the index from code does not emit activated(), which Qt sends only for a user's
        // choice, so it is emitted by hand to set off what that choice would.
        emit s->keys()->activated(int(k.key));
        s->value()->setText(k.typed);
        int hits = 0;
        // The text is already in place, so a run covers the search and the events it leaves
        // pending. The hit count is the last run's.
        const double ms = median([&] {
            s->search();
            QApplication::processEvents();
            hits = s->hits()->rowCount();
        });
        // snprintf cuts a label that is too long to fit the buffer and still ends it with a null.
        char label[96];
        std::snprintf(label, sizeof label, "%s (%d)", k.name, hits);
        report(label, ms);
    }
    // Confirms the pop-up after the last search, outside any timing. `s` is not used after this.
    s->confirma();
    QApplication::processEvents();
    delete w;
    return ok;
}

} // namespace

// Exits with 0 when every backend that ran met the target and 2 otherwise. The options and
// environment are settled before the application object exists.
int main(int argc, char **argv)
{
    // Installed before QApplication so that messages from its start are filtered too. Debug
    // messages and those about propagateSizeHints are dropped; the rest go to stderr, apart from
    // the results on stdout.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && !msg.contains(QStringLiteral("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set is kept, which lets the windows be shown on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int perMonth = 1500;
    // The bound guarantees a value after the option being read, so an option standing last without
    // one is ignored. Each match takes its value with ++i. Text that is no number becomes 0 and
    // then the floor of 10.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--per-month")
            perMonth = std::max(10, QByteArray(argv[++i]).toInt());
        else if (a == "--pg")
            qputenv("FATURAMENTO_TEST_PG", argv[++i]);
    }
    QApplication app(argc, argv);
    // Line buffering shows each result as it is ready, even when the output goes to a pipe or
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("Duplicata window benchmark: median of %d runs; target %.0f ms\n", Repeats, TargetMs);
    bool ok = benchBackend(QStringLiteral("sqlite"), 3000, perMonth);
    // The call stands before `&& ok`, so this backend is measured even when the first one missed
    // the target. The variable may come from --pg or from the caller's environment.
    if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        ok = benchBackend(QStringLiteral("postgresql"), 3000, perMonth) && ok;
    else
        std::printf("\n(PostgreSQL not run: give --pg or set FATURAMENTO_TEST_PG)\n");
    return ok ? 0 : 2;
}
