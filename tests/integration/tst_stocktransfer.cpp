// Transfers of staged stock documents into the stock system, on each backend.
#include "stock_fixture.h"

#include "integration/stocktransfer.h"

#include <QApplication>

using namespace fat::data;
using fat::integration::StagedSelection;
using fat::integration::StockTransfer;
using fat::integration::StockTransferResult;
using fattest::dec;
using Dir = StockGateway::Direction;

namespace {

const QString E1 = QStringLiteral("  1");
const QString E2 = QStringLiteral("  2");
// The usual period for the transfers below. Its first day counts as inside: documents staged on
// Day1 are moved.
const QDate Day1(2026, 12, 1);
const QDate Day31(2026, 12, 31);

// One direction's four tables: staged and items are where documents wait, header and lines are
// where they arrive. tablesOf fills them by position, so the order of these members matters.
struct Tables
{
    QString staged, items, header, lines;
};

Tables tablesOf(bool entry)
{
    if (entry)
        return {"fatura.intentra", "fatura.intcentr", "estoque.entradas", "estoque.compentr"};
    return {"fatura.intsaida", "fatura.intcsaid", "estoque.saidas", "estoque.compsaid"};
}

// Writes a staged header. numero is its number within staging, not the one it will have in stock;
// the transfer assigns a new one. clie is filled for entries as well as exits.
void stage(fattest::StockInstallation &inst, bool entry, const QString &empr, int numero, const QString &ndoc,
           const QDate &dlanc, int clie = 9)
{
    inst.insert(tablesOf(entry).staged, {{"empr", empr},
                                         {"numero", QVariant::fromValue(fat::Decimal(numero))},
                                         {"dlanc", dlanc},
                                         {"ndoc", ndoc},
                                         {"tdoc", "NF"},
                                         {"tmov", entry ? "EPC" : "SPV"},
                                         {"clie", QVariant::fromValue(fat::Decimal(clie))}});
}

// Writes a staged item, tied to its header by empr and numero.
void stageItem(fattest::StockInstallation &inst, bool entry, const QString &empr, int numero, const char *item,
               const char *qtde, const char *punit, const QString &ndoc = {}, const QDate &dlanc = {})
{
    QList<QPair<QString, QVariant>> v = {{"empr", empr},
                                         {"numero", QVariant::fromValue(fat::Decimal(numero))},
                                         {"item", item},
                                         {"qtde", QVariant::fromValue(dec(qtde))},
                                         {"punit", QVariant::fromValue(dec(punit))}};
    // Staged entry items have a document number and date of their own, which exit items do not
    // receive here. A test can set them to disagree with the header.
    if (entry)
        v << QPair<QString, QVariant>{"ndoc", ndoc} << QPair<QString, QVariant>{"dlanc", dlanc};
    inst.insert(tablesOf(entry).items, v);
}

// Builds a new StockTransfer for each call, so no state carries over from one run to the next
// except what is in the database.
StockTransferResult transfer(fattest::StockInstallation &inst, bool entry, const QString &empr,
                             const StagedSelection &s)
{
    return StockTransfer(inst.db(), entry ? Dir::Entry : Dir::Exit).run(empr, s);
}

} // namespace

// Each slot fills the staging tables, runs one direction and checks both ends: what arrived in
// stock and what remains in staging. A document must never be in both or in neither.
class TestStockTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { fattest::addStockBackendRows(); }

    void movesTheCompanysStagedDocuments_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::newRow("exits") << false;
        QTest::newRow("entries") << true;
    }
    // Blank limits over a covering period: every staged document of the company, numbered
    // consecutively in staging order; balances moved where they exist, none made.
    void movesTheCompanysStagedDocuments()
    {
        QFETCH(bool, entry);
        STOCK_BACKEND(inst);
        const Tables t = tablesOf(entry);
        inst.balance(E1, "A", "10");
        // The headers go in as 7, 5, 6, so the expected order cannot come from insertion. Stock is
        // still empty and the highest staged number is 7, so 5, 6 and 7 become 8, 9 and 10.
        stage(inst, entry, E1, 7, "300", QDate(2026, 12, 20), 33);
        stage(inst, entry, E1, 5, "100", QDate(2026, 12, 5), 11);
        stage(inst, entry, E1, 6, "200", QDate(2026, 12, 10), 22);
        stageItem(inst, entry, E1, 5, "A", "2", "3.5");
        stageItem(inst, entry, E1, 5, "B", "1", "4");
        stageItem(inst, entry, E1, 7, "A", "1", "2");
        stage(inst, entry, E2, 1, "900", QDate(2026, 12, 5));
        stageItem(inst, entry, E2, 1, "A", "5", "1");

        const StockTransferResult r = transfer(inst, entry, E1, {Day1, Day31, {}, {}});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.moved, 3);
        QCOMPARE(r.firstNumber, 8);
        QCOMPARE(inst.dump(t.header, {"empr", "numero", "ndoc", "dlanc", "clie"}),
                 (QStringList{"empr=  1;numero=8;ndoc=100;dlanc=2026-12-05;clie=11",
                              "empr=  1;numero=9;ndoc=200;dlanc=2026-12-10;clie=22",
                              "empr=  1;numero=10;ndoc=300;dlanc=2026-12-20;clie=33"}));
        // The items follow their header to its new number: those of 5 go to 8, that of 7 to 10.
        // Staged document 6 has no items and moves as a header alone.
        QCOMPARE(inst.dump(t.lines, {"numero", "item", "qtde", "punit"}),
                 (QStringList{"numero=8;item=A;qtde=2.000;punit=3.500000", "numero=8;item=B;qtde=1.000;punit=4.000000",
                              "numero=10;item=A;qtde=1.000;punit=2.000000"}));
        // The last moved line stamps the balance; B had none and still has none.
        QCOMPARE(inst.sdis(E1, "A"), entry ? dec("13") : dec("7"));
        QVERIFY(!inst.balanceOf(E1, "B"));
        const Row a = *inst.balanceOf(E1, "A");
        // The stamps come from document 300, the last in order: its date, its unit price 2 and its
        // value 1 x 2 = 2. The earlier line's 2 x 3.5 = 7 has been overwritten.
        if (entry) {
            QCOMPARE(a.date("duco"), QDate(2026, 12, 20));
            QCOMPARE(a.decimal("ulpc"), dec("2"));
            QCOMPARE(a.decimal("valuco"), dec("2"));
        } else {
            QCOMPARE(a.date("duve"), QDate(2026, 12, 20));
            QCOMPARE(a.decimal("valuve"), dec("2"));
        }
        // The other company's staged document stays, the moved ones are gone.
        QCOMPARE(inst.dump(t.staged, {"empr", "numero"}), QStringList{"empr=  2;numero=1"});
        QCOMPARE(inst.dump(t.items, {"empr", "numero"}), QStringList{"empr=  2;numero=1"});

        // Nothing is left to move.
        const StockTransferResult again = transfer(inst, entry, E1, {Day1, Day31, {}, {}});
        QVERIFY(again.ok);
        QCOMPARE(again.moved, 0);
        QCOMPARE(inst.count(t.header), 3);
    }

    void startingNumber_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("staged");
        QTest::addColumn<int>("first");
        QTest::newRow("staged above") << 40 << 45 << 46;
        QTest::newRow("stock above") << 50 << 45 << 51;
    }
    // The first number is one above the larger of the company's highest stock number and its
    // highest staged number: max(40, 45) + 1 = 46 and max(50, 45) + 1 = 51.
    void startingNumber()
    {
        QFETCH(int, highest);
        QFETCH(int, staged);
        QFETCH(int, first);
        STOCK_BACKEND(inst);
        inst.insert("estoque.saidas", {{"empr", E1}, {"numero", QVariant::fromValue(fat::Decimal(highest))}});
        // Another company's higher numbers count for nothing.
        inst.insert("estoque.saidas", {{"empr", E2}, {"numero", QVariant::fromValue(fat::Decimal(900))}});
        stage(inst, false, E1, staged, "1", Day1);
        const StockTransferResult r = transfer(inst, false, E1, {Day1, Day31, {}, {}});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.firstNumber, first);
        QCOMPARE(inst.dump("estoque.saidas", {"empr", "numero"}),
                 (QStringList{QStringLiteral("empr=  1;numero=%1").arg(highest),
                              QStringLiteral("empr=  1;numero=%1").arg(first), "empr=  2;numero=900"}));
    }

    // Limits compare right-aligned; the period holds besides.
    void limitsAndPeriod()
    {
        STOCK_BACKEND(inst);
        int n = 0;
        // With right alignment "1" sorts below "12", and "150" lies above "15" because it is a
        // digit longer. " 14 " is inside the limits despite its outer blanks.
        for (const char *ndoc : {"1", "12", "13", "150", "15", "16", " 14 "})
            stage(inst, false, E1, ++n, ndoc, QDate(2026, 12, 10));
        stage(inst, false, E1, ++n, "14", QDate(2026, 11, 30)); // inside the limits, outside the period
        // The upper limit has a leading blank on purpose. Compared as plain text, " 15" would sort
        // before "12" and the range would be empty.
        const StockTransferResult r = transfer(inst, false, E1, {Day1, Day31, "12", " 15"});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(inst.dump("estoque.saidas", {"ndoc"}), (QStringList{"ndoc=12", "ndoc=13", "ndoc=15", "ndoc= 14"}));
        QCOMPARE(inst.dump("fatura.intsaida", {"ndoc"}), (QStringList{"ndoc=1", "ndoc=150", "ndoc=16", "ndoc=14"}));
    }

    // The entry transfer removes the items of the moved headers, whatever their own number
    // and date, and only those.
    void entryRemovesTheMovedHeadersItems()
    {
        STOCK_BACKEND(inst);
        stage(inst, true, E1, 1, "10", QDate(2026, 12, 10));
        stage(inst, true, E1, 2, "11", QDate(2026, 11, 10)); // outside the period
        // This item's document number and October date match neither its header nor the period,
        // yet it moves, because header 1 does. The item below is the reverse: its number and date
        // would fit document 10, but header 2 is outside the period, so it stays.
        stageItem(inst, true, E1, 1, "A", "1", "1", "99", QDate(2026, 10, 1));
        stageItem(inst, true, E1, 2, "B", "1", "1", "10", QDate(2026, 12, 10));
        const StockTransferResult r = transfer(inst, true, E1, {Day1, Day31, {}, {}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // The moved line has a blank document number: the item's own "99" is not carried over.
        QCOMPARE(inst.dump("estoque.compentr", {"item", "ndoc"}), QStringList{"item=A;ndoc="});
        QCOMPARE(inst.dump("fatura.intcentr", {"numero", "item"}), QStringList{"numero=2;item=B"});
    }

    // A refused write undoes the whole run.
    void failureMovesNothing()
    {
        STOCK_BACKEND(inst);
        inst.balance(E1, "A", "10");
        stage(inst, false, E1, 1, "10", Day1);
        stage(inst, false, E1, 2, "11", Day1);
        stageItem(inst, false, E1, 1, "A", "1", "1");
        stageItem(inst, false, E1, 2, "B", "1", "1");
        // The refusal hits the second document, after the first one's header, item and balance
        // change were written. Finding stock empty, both documents still staged and A back at 10
        // shows that the run is a single transaction, not one per document.
        inst.db().setInsertRule("estoque.compsaid", [](Database &, const Row &row, const Row *) {
            return row.text("item") == u"B" ? QStringLiteral("recusado") : QString();
        });
        const StockTransferResult r = transfer(inst, false, E1, {Day1, Day31, {}, {}});
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("recusado"));
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.count("estoque.compsaid"), 0);
        QCOMPARE(inst.count("fatura.intsaida"), 2);
        QCOMPARE(inst.count("fatura.intcsaid"), 2);
        QCOMPARE(inst.sdis(E1, "A"), dec("10"));
    }

    // Without the stock database the run must stop with the gateway's own message and leave the
    // staged document in place, so that it can still be transferred later.
    void stockDatabaseAbsent()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        fattest::StockInstallation inst(backend, {DbGeral, DbFatura});
        stage(inst, false, E1, 1, "10", Day1);
        const StockTransferResult r = transfer(inst, false, E1, {Day1, Day31, {}, {}});
        QVERIFY(!r.ok);
        QCOMPARE(r.error, StockGateway::absentMessage());
        QCOMPARE(inst.count("fatura.intsaida"), 1);
    }
};

STOCK_TEST_MAIN(TestStockTransfer)
#include "tst_stocktransfer.moc"
