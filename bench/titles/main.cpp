// Times a month's batch print of duplicatas from a generated installation (a year of titles,
// thousands of customers) to the file sink. Target: reading the batch (the titles with their
// customers and banks) takes at most 1.5 times the bare statement of the selection (run through
// the driver alone); the
// time per title of the whole print is shown beside it.
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "printing/printjob.h"
#include "titles/printcontrol.h"
#include "titles/printselection.h"
#include "ui/messages.h"

#include "benchutil.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace fat;
using fatbench::timeRuns;

namespace {

// A refused row does not stop the load; it only leaves a message and one row fewer to select.
void insert(data::Table &t, data::Row r)
{
    if (!t.insert(r))
        std::fprintf(stderr, "insert refused\n");
}

} // namespace

// Loads the data, times the bare statement, the reading and then the whole print. Exits with 0
// when the reading meets the target, 1 when the load could not be committed and 2 when the ratio
// is too high. The print time does not affect the exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv); // the print steps may show messages
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    const int customers = 3000, perMonth = 1500;

    QTemporaryDir dir;
    const auto inst = data::Installation::create(dir.path());
    data::Database db(inst);
    data::Database::setCurrent(&db);
    data::tables::ensureLegacyTables(db);
    const QDate first(2026, 1, 1);
    {
        // All the rows, the parameters record included, go in with one commit, and the block
        // closes the transaction before the timing begins.
        data::Transaction tx(db);
        data::Table bancos = db.table(QStringLiteral("geral.bancos"));
        for (int b = 1; b <= 5; ++b) {
            data::Row r;
            r.set(QStringLiteral("empresa"), QStringLiteral("  1"));
            r.setDecimal(QStringLiteral("codigo"), Decimal(b));
            r.set(QStringLiteral("nome"), QStringLiteral("Bradesco %1").arg(b));
            insert(bancos, r);
        }
        data::Table clientes = db.table(QStringLiteral("geral.clientes"));
        for (int c = 1; c <= customers; ++c) {
            data::Row r;
            r.setDecimal(QStringLiteral("clie"), Decimal(c));
            r.set(QStringLiteral("nome"), QStringLiteral("Cliente Exemplo de São João %1 Ltda").arg(c));
            r.set(QStringLiteral("logra"), QStringLiteral("Rua das Acácias, %1").arg(c));
            r.set(QStringLiteral("cida"), QStringLiteral("Ribeirão Preto"));
            r.set(QStringLiteral("esta"), QStringLiteral("SP"));
            r.set(QStringLiteral("cep"), QStringLiteral("14000000"));
            r.set(QStringLiteral("cgc"), QStringLiteral("12345678000195"));
            insert(clientes, r);
        }
        data::Table duplicat = db.table(QStringLiteral("fatura.duplicat"));
        // Runs on through the months, so each title has its own number, and its invoice has the
        // same number without the letter A.
        int n = 0;
        for (int m = 0; m < 12; ++m)
            for (int k = 0; k < perMonth; ++k, ++n) {
                // Days stay within 1 to 28, so all 1500 titles of a month are emitted in that
                // month, whatever its length.
                const QDate e = first.addMonths(m).addDays(k % 28);
                data::Row r;
                r.set(QStringLiteral("empr"), QStringLiteral("  1"));
                r.set(QStringLiteral("dupl"), QStringLiteral("%1A").arg(n, 10));
                r.set(QStringLiteral("nota"), QStringLiteral("%1").arg(n, 10));
                r.set(QStringLiteral("emissao"), e);
                r.set(QStringLiteral("vcto"), e.addDays(30));
                r.setDecimal(QStringLiteral("valor"), Decimal::fromMantissa(100000 + 37 * n, 2));
                // Customers and banks are dealt in rotation: n = 3000 comes back to customer 1 and
                // bank 1. A month of 1500 titles therefore has 1500 different customers to look
                // up.
                r.setDecimal(QStringLiteral("clie"), Decimal(1 + n % customers));
                r.setDecimal(QStringLiteral("banc"), Decimal(1 + n % 5));
                insert(duplicat, r);
            }
        data::Table partnota = db.table(QStringLiteral("fatura.partnota"));
        data::Row p;
        p.set(QStringLiteral("cliente"), QStringLiteral("zambrelito"));
        p.setDecimal(QStringLiteral("lin_extenso"), Decimal(3));
        p.setDecimal(QStringLiteral("col_extenso"), Decimal(80));
        insert(partnota, p);
        if (!tx.commit())
            return 1;
    }

    // June's titles, due in June or July.
    titles::TitleSelection s;
    // Emissions of 1 to 28 June fall due 30 days later, from 1 to 28 July, so the ranges take in
    // the 1500 June titles out of 18000. The fields not set here keep the defaults of the
    // selection.
    s.empr = QStringLiteral("  1");
    s.emissaoFrom = QDate(2026, 6, 1);
    s.emissaoTo = QDate(2026, 6, 30);
    s.vctoFrom = QDate(2026, 6, 1);
    s.vctoTo = QDate(2026, 7, 31);
    QVariantList bound;
    // Built from the same selection as the reading below, so the ratio compares the same titles.
    const QString sql = titles::selectionSql(db, s, &bound);

    // The bare statement through the driver alone, prepared once, every column of every row read.
    int rows = 0;
    fatbench::BareSelect bareSelect(db, sql);
    const auto bare = timeRuns(runs, [&] { rows = bareSelect.run(bound); });
    QList<titles::PrintTitle> batch;
    // Timed after the bare runs, not in turns with them. The timings come back sorted, which is
    // why the middle element is used as the median further down.
    const auto reading = timeRuns(runs, [&] { titles::selectTitles(db, s, batch); });

    // Answers Yes to questions the print steps ask, so that no run waits for a person.
    ui::RecordingMessages answers;
    answers.fallback = ui::Messages::Answer::Yes;
    ui::Messages::install(&answers);
    // The output goes into the temporary folder and is removed with it.
    printing::FileSink file(QDir(dir.path()).filePath(QStringLiteral("duplicata.prn")));
    printing::installFormSink(&file);
    // A whole print does far more than a reading, so it gets a fifth of the runs, with a floor of
    // 3.
    const auto whole = timeRuns(std::max(3, runs / 5), [&] { titles::printDuplicataBatch(db, s, false); });
    // The sink and the message recorder are locals, so both are uninstalled before they go out of
    // scope; otherwise the program would be left with pointers to destroyed objects.
    printing::installFormSink(nullptr);
    ui::Messages::install(nullptr);

    // Median over median, so a single slow run on either side hardly moves the result.
    const double ratio = reading[reading.size() / 2] / bare[bare.size() / 2];
    std::printf("titles in the batch: %d (of %d)\n", rows, 12 * perMonth);
    fatbench::printMsVersus(QStringLiteral("titles: reading a month's batch"), reading[reading.size() / 2],
                            bare[bare.size() / 2]);
    std::printf("target: at most 1.50 x the bare statement: %s\n", ratio <= 1.5 ? "met" : "NOT met");
    // An empty batch prints 0.000 per title instead of dividing by zero. With 1500 titles, a print
    // of 3000 ms shows as 2.000 ms each.
    std::printf("whole print to file median %8.2f ms   (%.3f ms per title)\n", whole[whole.size() / 2],
                rows ? whole[whole.size() / 2] / rows : 0.0);
    // Cleared while the database still exists, since it is destroyed when main returns.
    data::Database::setCurrent(nullptr);
    return ratio <= 1.5 ? 0 : 2;
}
