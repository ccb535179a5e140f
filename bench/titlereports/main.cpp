// Times a year's title report and a year's installments query over a generated installation
// (a year of duplicatas and bank slips, thousands of customers). Target: reading each (the
// rows with what the layout or the screen needs) takes at most 1.5 times the bare statement
// of the same selection, run through the driver alone. The report's lay-out time is shown beside it.
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "reports/layout.h"
#include "reports/registry.h"
#include "titles/parcelas.h"
#include "titles/printreport.h"
#include "titles/printselection.h"
#include "titles/rduplica.h"

#include "benchutil.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

using namespace fat;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the samples by value, so sorting leaves the caller's own order alone. Needs at least one
// sample, since index 0 of an empty vector does not exist. An even count gives the upper of the
// two middle values: of 4 samples, index 2 is the third smallest.
double medianOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The steady clock does not jump when the system time is set, and the result is a double in
// milliseconds, so spans under a millisecond keep their fraction.
template<typename F>
double timed(F &&f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// `runs` must be at least 1, because medianOf reads an element without checking for an empty list.
template<typename F>
double median(int runs, F &&f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timed(f));
    return medianOf(ms);
}

// The two timed in turns, so a busy moment of the machine weighs on both alike.
// `after` runs untimed after each b (it frees what b read).
template<typename A, typename B, typename C>
std::pair<double, double> inTurns(int runs, A &&a, B &&b, C &&after)
{
    std::vector<double> ma, mb;
    for (int i = 0; i < runs; ++i) {
        ma.push_back(timed(a));
        mb.push_back(timed(b));
        after();
    }
    // The order of the pair is a, then b. The callers unpack it as bare statement first and full
    // reading second, and swapping them would invert the ratio.
    return {medianOf(ma), medianOf(mb)};
}

// A refused row is reported and the load goes on, so the counts printed at the end then come out
// lower than the generated ones.
void insert(data::Table &t, data::Row r)
{
    if (!t.insert(r))
        std::fprintf(stderr, "insert refused\n");
}


} // namespace

// Exits with 0 when both ratios meet the target, 1 when the generated data could not be committed
// and 2 when a ratio is above the target.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which the floor raises to 3 runs.
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    // 12 months of 1500 make 18000 rows in each title table, so each of the 3000 customers gets 6
    // titles per table.
    const int customers = 3000, perMonth = 1500;

    // Declared before the database, so it is destroyed after it: the folder is removed only once
    // the database object is gone.
    QTemporaryDir dir;
    const auto inst = data::Installation::create(dir.path());
    data::Database db(inst);
    data::Database::setCurrent(&db);
    data::tables::ensureLegacyTables(db);
    const QDate first(2026, 1, 1);
    {
        // One transaction spans the whole load. The enclosing block ends it, and the table handles
        // with it, before anything is timed.
        data::Transaction tx(db);
        data::Table bancos = db.table(QStringLiteral("geral.bancos"));
        for (int b = 1; b <= 5; ++b) {
            data::Row r;
            r.set(QStringLiteral("empresa"), QStringLiteral("  1"));
            r.setDecimal(QStringLiteral("codigo"), Decimal(b));
            r.set(QStringLiteral("nome"), QStringLiteral("Banco %1").arg(b));
            insert(bancos, r);
        }
        data::Table clientes = db.table(QStringLiteral("geral.clientes"));
        for (int c = 1; c <= customers; ++c) {
            data::Row r;
            r.setDecimal(QStringLiteral("clie"), Decimal(c));
            r.set(QStringLiteral("nome"), QStringLiteral("Cliente Exemplo de São João %1 Ltda").arg(c));
            r.set(QStringLiteral("cida"), QStringLiteral("Ribeirão Preto"));
            insert(clientes, r);
        }
        // Both title tables get the same rows; only the field that holds the title's number
        // differs, `dupl` in one and `ficha` in the other.
        for (const char *table : {"fatura.duplicat", "fatura.fichas"}) {
            data::Table t = db.table(QString::fromLatin1(table));
            const QString number = QString::fromLatin1(table) == u"fatura.duplicat" ? QStringLiteral("dupl")
                                                                                     : QStringLiteral("ficha");
            // Counts on across the months and starts again for the second table, so numbers 0 to
            // 17999 are each used once per table.
            int n = 0;
            for (int m = 0; m < 12; ++m)
                for (int k = 0; k < perMonth; ++k, ++n) {
                    // k % 28 gives days 1 to 28, which exist in February too, so a title stays
                    // within its month m.
                    const QDate e = first.addMonths(m).addDays(k % 28);
                    data::Row r;
                    r.set(QStringLiteral("empr"), QStringLiteral("  1"));
                    r.set(number, QStringLiteral("%1A").arg(n, 10));
                    r.set(QStringLiteral("nota"), QStringLiteral("%1").arg(n, 10));
                    r.set(QStringLiteral("emissao"), e);
                    r.set(QStringLiteral("vcto"), e.addDays(30));
                    // The mantissa counts hundredths: n = 0 gives 1000.00 and n = 17999 gives
                    // 7659.63.
                    r.setDecimal(QStringLiteral("valor"), Decimal::fromMantissa(100000 + 37 * n, 2));
                    r.setDecimal(QStringLiteral("clie"), Decimal(1 + n % customers));
                    r.setDecimal(QStringLiteral("banc"), Decimal(1 + n % 5));
                    insert(t, r);
                }
        }
        if (!tx.commit())
            return 1;
    }

    // The year's duplicatas by due date.
    titles::TitleSelection s;
    // The ranges take in the whole generated year. The latest emission, 28 December 2026, falls
    // due on 27 January 2027, hence an upper due date in the next year.
    s.kind = documents::TitleKind::Duplicata;
    s.empr = QStringLiteral("  1");
    s.emissaoFrom = first;
    s.emissaoTo = QDate(2026, 12, 31);
    s.vctoFrom = first;
    s.vctoTo = QDate(2027, 1, 31);
    s.order = titles::TitleOrder::Vencimento;
    QVariantList bound;
    // The statement and its bound values come from the same selection that readTitleReport gets,
    // so both sides of the comparison read the same titles. The values must go to the statement
    // they were made with.
    const QString sql = titles::titleReportSql(db, s, &bound);
    int rows = 0;
    // Freeing each run's rows is not timed.
    reports::Dataset data, read;
    // The bare statements through the driver alone, prepared once.
    fatbench::BareSelect bareReport(db, sql);
    const auto [bare, reading] = inTurns(
        runs, [&] { rows = bareReport.run(bound); }, [&] { titles::readTitleReport(db, s, read); },
        [&] { data = std::exchange(read, reports::Dataset()); });
    // The layouts have to be registered before the registry is asked for one by this selection's
    // kind and order.
    titles::registerTitleLayouts();
    const auto layout = reports::ReportRegistry::instance().find(titles::titleReportLayout(s.kind, s.order));
    reports::ReportPages pages;
    // Lays out the rows kept from the last timed reading. It takes a third of the runs, 15 giving
    // 5, but no fewer than 3.
    const double laying = median(std::max(3, runs / 3), [&] { pages = layout->layOut(data); });

    // The year's titles of both kinds, invoice by invoice, by due date.
    titles::InstallmentSelection q;
    q.empr = QStringLiteral("  1");
    q.emisFrom = first;
    q.emisTo = QDate(2026, 12, 31);
    q.vctoFrom = first;
    q.vctoTo = QDate(2027, 1, 31);
    q.order = titles::InstallmentOrder::Vencimento;
    QVariantList qbound;
    const QString qsql = titles::installmentSql(db, q, &qbound);
    int qrows = 0;
    titles::InstallmentResult result, got;
    fatbench::BareSelect bareQuery(db, qsql);
    // The exchange moves each result out of `got`, so every reading starts from an empty one and
    // the last stays in `result` for the invoice count below.
    const auto [qbare, qreading] = inTurns(
        runs, [&] { qrows = bareQuery.run(qbound); }, [&] { titles::selectInstallments(db, q, got); },
        [&] { result = std::exchange(got, titles::InstallmentResult()); });

    // Each ratio sets a median against a median: 28 ms over a bare 20 ms is 1.40 and passes, 31 ms
    // is 1.55 and fails. Both have to pass.
    const double r1 = reading / bare, r2 = qreading / qbare;
    std::printf("report: titles %d, pages %d\n", rows, pages.pageCount());
    fatbench::printMsVersus(QStringLiteral("title report: reading a year"), reading, bare);
    std::printf("  laying out         median %8.2f ms\n", laying);
    std::printf("query: titles %d, invoices %d\n", qrows, int(result.invoices.size()));
    fatbench::printMsVersus(QStringLiteral("installments query: reading a year"), qreading, qbare);
    std::printf("target: at most 1.50 x the bare statement: %s\n", r1 <= 1.5 && r2 <= 1.5 ? "met" : "NOT met");
    // The database is a local of this function, so the shared pointer is cleared before it is
    // destroyed.
    data::Database::setCurrent(nullptr);
    return r1 <= 1.5 && r2 <= 1.5 ? 0 : 2;
}
