// Times the issued-invoice report's reading of a month and of a year of a generated
// installation beside the bare SQL of the same selection, the laying out of its pages, and
// the blank-sheet batch of a month written to PDF. Target: reading <= 1.5x the bare SQL.
//
//   bench-invoices [invoices [lines [runs]]]     defaults 200000 invoices of 3 lines, 5 runs
//
// The invoices are spread evenly over the twelve months of 2026, in two companies, through
// the storage API; SQLite in a temporary folder.
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "invoices_out/batchprint.h"
#include "invoices_out/rnotasreport.h"
#include "reports/render.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include "benchutil.h"

#include <chrono>
#include <cstdio>
#include <vector>

using fat::Decimal;
using namespace fat::data;
using namespace fat::invoices_out;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

QVariant d(qint64 v) { return QVariant::fromValue(Decimal(v)); }
QVariant money(qint64 cents) { return QVariant::fromValue(Decimal::fromMantissa(cents, 2)); }

// A refused row is thrown as a DataError carrying the table's name, so callers need no check of
// their own and generation stops at the first failure.
void insert(Table &t, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    Row r;
    for (const auto &[f, v] : values)
        r.set(QString::fromLatin1(f), v);
    if (const WriteResult w = t.insert(r); !w)
        throw DataError(t.name() + QStringLiteral(": ") + w.detail);
}

// Masters go in before the invoices that refer to them, all in one transaction. The 500 customers
// match n % 500 and the 200 materials match the line formula below, so a count and its modulus
// must change together.
void generate(Database &db, int invoices, int lines)
{
    tables::ensureLegacyTables(db);
    Transaction tx(db);
    Table clientes(db, QStringLiteral("geral.clientes"));
    for (int c = 1; c <= 500; ++c)
        insert(clientes, {{"clie", d(c)}, {"nome", QStringLiteral("Cliente %1").arg(c)}, {"fanta", QStringLiteral("C%1").arg(c)}});
    Table material(db, QStringLiteral("geral.material"));
    for (int m = 0; m < 200; ++m)
        insert(material, {{"item", QStringLiteral("MAT%1").arg(m, 4, 10, QLatin1Char('0'))},
                          {"nome", QStringLiteral("Material %1").arg(m)}, {"cfis", QStringLiteral("7318.%1").arg(m % 12)}});
    Table natopera(db, QStringLiteral("geral.natopera"));
    insert(natopera, {{"nato", d(5102)}, {"nome", QStringLiteral("Venda")}});
    insert(natopera, {{"nato", d(6102)}, {"nome", QStringLiteral("Venda fora do estado")}});
    Table nota(db, QStringLiteral("fatura.nota"));
    Table compnota(db, QStringLiteral("fatura.compnota"));
    const QDate start(2026, 1, 1);
    for (int n = 0; n < invoices; ++n) {
        // Even n belong to company 1 and odd n to company 2, and n / 2 + 1 gives both the same
        // number: n = 6 and n = 7 are each invoice 4, told apart by empr.
        const QString empr = n % 2 ? QStringLiteral("  2") : QStringLiteral("  1");
        const QString number = QString::number(n / 2 + 1).rightJustified(10, u' ');
        // Offsets run from 0 to 364, so n = 100000 of 200000 lands 182 days on, 2 July, and the
        // last invoice on 31 December. The product is widened because n * 365 would pass an int at
        // about 5.9 million invoices.
        const QDate emissao = start.addDays(int(qint64(n) * 365 / invoices));
        insert(nota, {{"empr", empr}, {"nota", number}, {"entsaida", QStringLiteral("S")}, {"emissao", emissao},
                      {"clie", d(1 + n % 500)}, {"nato", d(n % 3 ? 5102 : 6102)}, {"cancela", n % 50 == 0},
                      {"totnota", money(10000 + n % 9000)}, {"totprod", money(10000 + n % 9000)}});
        // As 7 shares no factor with 200, the lines of an invoice (main allows up to 30) get
        // different materials: for n = 199 the first two are MAT0199 and MAT0006.
        for (int l = 0; l < lines; ++l)
            insert(compnota, {{"empr", empr}, {"nota", number}, {"entsaida", QStringLiteral("S")},
                              {"item", QStringLiteral("MAT%1").arg((n + l * 7) % 200, 4, 10, QLatin1Char('0'))},
                              {"nomeitem", QStringLiteral("Material")}, {"qtde", d(1 + l)}, {"punit", d(10)},
                              {"ptotal", d(10 * (1 + l))}});
    }
    if (!tx.commit())
        throw DataError(tx.error());
}

// The same statement, read row by row with nothing converted.
int bareRows(Database &db, const RnotasCriteria &c)
{
    QVariantList values;
    // rnotasSql also fills values, in placeholder order, so the baseline follows the same criteria
    // as the report.
    const QString sql = rnotasSql(db, c, values);
    QSqlQuery q(db.connection());
    // Forward-only lets Qt skip caching the rows, a cost the baseline should not carry.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DataError(q.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw DataError(q.lastError().text());
    int n = 0;
    while (q.next()) {
        // Each value is fetched and dropped so that the baseline pays for handing over the
        // columns, not just for stepping through the rows.
        for (int k = 0; k < 14; ++k)
            (void)q.value(k);
        ++n;
    }
    return n;
}

// Every round times the bare read and then the report read, so both medians come from the same
// stretch of the run. runs must be at least 1, or the medians would index empty vectors.
void report(Database &db, const char *what, const RnotasCriteria &c, int runs)
{
    std::vector<double> full, bare;
    int rows = 0, pages = 0;
    double layout = 0;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        bareRows(db, c);
        bare.push_back(msSince(t0));
        t0 = Clock::now();
        fat::reports::Dataset ds;
        QString error;
        if (!rnotasRows(db, c, ds, &error))
            throw DataError(error);
        full.push_back(msSince(t0));
        rows = ds.size();
        // The read time is already recorded here, so layout, timed in the first round only, stays
        // out of the ratio.
        if (r == 0) {
            t0 = Clock::now();
            pages = rnotasPages(ds, c).pageCount();
            layout = msSince(t0);
        }
    }
    std::sort(full.begin(), full.end());
    std::sort(bare.begin(), bare.end());
    // The element at size / 2 is the median: the third of five runs, and the slower one when there
    // are two.
    const double f = full[full.size() / 2], b = bare[bare.size() / 2];
    fatbench::printMsVersus(QStringLiteral("%1: %2 rows, report read").arg(QString::fromLatin1(what)).arg(rows), f, b);
    std::printf("%-6s target 1.50 x the bare SQL: %s\n", what, f / b <= 1.5 ? "met" : "NOT met");
    std::printf("%-6s %8d pages laid out in %9.1f ms   %.3f ms per page\n", what, pages, layout,
                pages ? layout / pages : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed. With
    // offscreen the run needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt gives 0 for text that is not a number, which these limits raise to 100 invoices, 1
    // line and 1 run.
    const int invoices = args.size() > 1 ? std::max(100, args[1].toInt()) : 200000;
    const int lines = args.size() > 2 ? std::clamp(args[2].toInt(), 1, 30) : 3;
    const int runs = args.size() > 3 ? std::max(1, args[3].toInt()) : 5;
    // Declared outside the try so that the database objects are destroyed before the folder is
    // removed.
    QTemporaryDir dir;
    try {
        const Installation inst = Installation::create(dir.path());
        Database db(inst);
        auto t0 = Clock::now();
        generate(db, invoices, lines);
        std::printf("generated %d invoices of %d lines in %.1f s\n", invoices, lines, msSince(t0) / 1000);

        RnotasCriteria month;
        month.dataini = QDate(2026, 6, 1);
        month.datafim = QDate(2026, 6, 30);
        RnotasCriteria year = month;
        year.dataini = QDate(2026, 1, 1);
        year.datafim = QDate(2026, 12, 31);
        report(db, "month", month, runs);
        report(db, "year", year, std::max(1, runs / 2));

        BatchCriteria batch;
        batch.dataini = month.dataini;
        batch.datafim = month.datafim;
        // The first span covers both choosing the invoices and reading their rows; layout and PDF
        // writing are timed separately.
        t0 = Clock::now();
        QList<fat::documents::InvoiceKey> keys;
        QString error;
        if (!selectBatch(db, batch, keys, &error))
            throw DataError(error);
        const BlankSheetRun run = blankSheetRows(db, keys, 20);
        const double rowsMs = msSince(t0);
        t0 = Clock::now();
        const fat::reports::ReportPages pages = listnfolhaPages(db, run, inst.programFolder());
        const double layoutMs = msSince(t0);
        t0 = Clock::now();
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("mes.pdf"));
        if (!fat::reports::writePdf(pages, pdf, &error))
            throw DataError(error);
        const double pdfMs = msSince(t0);
        std::printf("blank sheets: %lld invoices, %d rows read in %.1f ms, %d pages laid out in %.1f ms, PDF in %.1f ms"
                    "   %.3f ms per page in all\n",
                    qsizetype(keys.size()), run.rowCount(), rowsMs, pages.pageCount(), layoutMs, pdfMs,
                    (rowsMs + layoutMs + pdfMs) / std::max(1, pages.pageCount()));
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        // Only a data error changes the exit code; a missed target is just printed.
        return 1;
    }
    return 0;
}
