// Postings, numbering and reversals of the stock gateway, on each backend.
#include "stock_fixture.h"

#include "data/stockgateway.h"
#include "data/transaction.h"
#include "integration/stockhandoff.h"
#include "shell/admin/realignment.h"

#include <QApplication>
#include <QSet>

using namespace fat::data;
using fattest::dec;
using Dir = StockGateway::Direction;

namespace {

// Company codes are three characters, padded on the left. The dumps below show the blanks too, as
// in "empr=  1", so a comparison against a bare "1" would not match.
const QString E1 = QStringLiteral("  1");
const QString E2 = QStringLiteral("  2");

// Quantity and price arrive as text and go through dec, so 2.5 or 4.10 reaches the gateway as a
// decimal rather than a rounded double. The braces fill StockLine by position: item, qtde, punit.
StockLine line(const char *item, const char *qtde, const char *punit)
{
    return {QString::fromLatin1(item), dec(qtde), dec(punit)};
}

const QStringList ItemFields = {"empr", "numero", "item", "qtde", "punit"};

} // namespace

// Each slot sets up an installation, posts or reverses through the gateway, then reads the tables
// back with dump, count, sdis and balanceOf. The assertions therefore rest on what was stored, not
// just on the returned StockPosting. A slot with a matching _data function runs once per row of
// it, and that again for each backend.
class TestStockGateway : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test treats data added here as global: every test function of the class is repeated for
    // each of these rows, multiplied by its own rows. The backend name is later read with
    // QFETCH_GLOBAL.
    void initTestCase_data() { fattest::addStockBackendRows(); }

    // A document with no lines is still a valid posting: the header is written and numbered, the
    // item table stays empty, and the number goes back to the invoice, where nsaidaOf reads it.
    void exitWithoutLines()
    {
        STOCK_BACKEND(inst);
        const StockDocument doc = inst.invoice(E1, "       123", "S");
        const StockPosting p = StockGateway(inst.db()).postInvoiceExit(doc, PartPrice::None);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.numero, 1);
        // The document number keeps its leading blanks in the header. The client 42 and the date
        // come with the fixture's invoice; this test does not set them.
        QCOMPARE(inst.dump("estoque.saidas", {"empr", "numero", "clie", "dlanc", "tdoc", "ndoc", "tmov"}),
                 QStringList{"empr=  1;numero=1;clie=42;dlanc=2026-12-28;tdoc=NF;ndoc=       123;tmov=SPV"});
        QCOMPARE(inst.count("estoque.compsaid"), 0);
        QCOMPARE(inst.nsaidaOf(doc), 1);
    }

    // A material without a balance row gets one; exits lower it, entries raise it.
    void balanceRowCreated_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::addColumn<QString>("sdis");
        QTest::newRow("exit") << false << "-2.500";
        QTest::newRow("entry") << true << "2.500";
    }
    // BROCA starts without a balance row, so the sign of sdis shows the direction directly: 0 -
    // 2.5 for an exit, 0 + 2.5 for an entry. The stamped value is quantity times price, 2.5 x 4.10
    // = 10.25, in either direction.
    void balanceRowCreated()
    {
        STOCK_BACKEND(inst);
        QFETCH(bool, entry);
        QFETCH(QString, sdis);
        const StockDocument doc = inst.invoice(E1, "        10", entry ? "E" : "S", {line("BROCA", "2.5", "4.10")});
        StockGateway g(inst.db());
        const StockPosting p = entry ? g.postEntry(doc) : g.postInvoiceExit(doc, PartPrice::Retail);
        QVERIFY2(p.ok, qPrintable(p.error));
        const std::optional<Row> b = inst.balanceOf(E1, "BROCA");
        QVERIFY(b);
        QCOMPARE(b->decimal("sdis").toString(3), sdis);
        QCOMPARE(b->decimal("sreq").toString(3), QStringLiteral("0.000"));
        // The two directions stamp separate fields. An entry fills duco, ulpc and valuco and
        // leaves duve null; an exit fills duve and valuve and leaves duco null. Checking the null
        // side catches a posting that stamps both.
        if (entry) {
            QCOMPARE(b->date("duco"), QDate(2026, 12, 28));
            QCOMPARE(b->decimal("ulpc").toString(6), QStringLiteral("4.100000"));
            QCOMPARE(b->decimal("valuco").toString(2), QStringLiteral("10.25"));
            QVERIFY(b->date("duve").isNull());
            // An entry header names the other party in forn (17 here), where an exit header uses
            // clie. Its items also repeat the document number.
            QCOMPARE(inst.dump("estoque.entradas", {"empr", "numero", "ndoc", "tdoc", "tmov", "forn"}),
                     QStringList{"empr=  1;numero=1;ndoc=        10;tdoc=NF;tmov=EPC;forn=17"});
            QCOMPARE(inst.dump("estoque.compentr", {"numero", "ndoc", "item", "qtde", "punit"}),
                     QStringList{"numero=1;ndoc=        10;item=BROCA;qtde=2.500;punit=4.100000"});
        } else {
            QCOMPARE(b->date("duve"), QDate(2026, 12, 28));
            QCOMPARE(b->decimal("valuve").toString(2), QStringLiteral("10.25"));
            QVERIFY(b->date("duco").isNull());
        }
        // The posted number is written back to the invoice for entries as well as exits, so
        // nsaidaOf is checked outside the branch.
        QCOMPARE(inst.nsaidaOf(doc), 1);
    }

    // A composed line: its own item, then one per part with line qty x part qty; parts'
    // balances lowered, a part without a balance row posted at price 0 and not created.
    void composedLine_data()
    {
        // The precomat letter chooses which price of the part's balance row is used: N gives 0, A
        // gives 1.5 and V gives 2.25. The expected value is that price times the 6 pieces posted,
        // so 0.00, 9.00 and 13.50.
        QTest::addColumn<QString>("precomat");
        QTest::addColumn<QString>("partPrice");
        QTest::addColumn<QString>("partValue");
        QTest::newRow("N") << "N" << "0.000000" << "0.00";
        QTest::newRow("A") << "A" << "1.500000" << "9.00";
        QTest::newRow("V") << "V" << "2.250000" << "13.50";
    }
    void composedLine()
    {
        STOCK_BACKEND(inst);
        QFETCH(QString, precomat);
        QFETCH(QString, partPrice);
        QFETCH(QString, partValue);
        // One KIT takes 2 PECA and 0.5 SEMSALDO. The OUTRO row uses the same part with quantity 9,
        // so a lookup by part instead of by composed item would change the expected quantities.
        inst.insert("geral.composic", {{"item", "KIT"}, {"item_compo", "PECA"}, {"qtde", QVariant::fromValue(dec("2"))}});
        inst.insert("geral.composic", {{"item", "KIT"}, {"item_compo", "SEMSALDO"}, {"qtde", QVariant::fromValue(dec("0.5"))}});
        inst.insert("geral.composic", {{"item", "OUTRO"}, {"item_compo", "PECA"}, {"qtde", QVariant::fromValue(dec("9"))}});
        inst.balance(E1, "PECA", "100", "1.5", "2.25");
        inst.balance(E2, "SEMSALDO", "100", "7", "7"); // another company's row does not count
        // Three kits give 3 x 2 = 6 PECA and 3 x 0.5 = 1.5 SEMSALDO, which are the quantities
        // expected in the item table.
        const StockDocument doc = inst.invoice(E1, "         5", "S", {line("KIT", "3", "10")});
        const StockPosting p = StockGateway(inst.db()).postInvoiceExit(doc, partPriceOf(precomat));
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(inst.dump("estoque.compsaid", {"item", "qtde", "punit"}),
                 (QStringList{"item=KIT;qtde=3.000;punit=10.000000", "item=PECA;qtde=6.000;punit=" + partPrice,
                              "item=SEMSALDO;qtde=1.500;punit=0.000000"}));
        // The composed item follows the ordinary rule for invoice lines: it had no balance row, so
        // one is made and drops to -3. The part SEMSALDO, equally without a row in this company,
        // gets none.
        QCOMPARE(inst.sdis(E1, "KIT").toString(3), QStringLiteral("-3.000"));
        QCOMPARE(inst.sdis(E1, "PECA").toString(3), QStringLiteral("94.000"));
        // The part's own balance is stamped with its quantity times the chosen price, not with the
        // kit's 3 x 10 = 30.
        QCOMPARE(inst.balanceOf(E1, "PECA")->decimal("valuve").toString(2), partValue);
        QVERIFY(!inst.balanceOf(E1, "SEMSALDO"));
        QCOMPARE(inst.sdis(E2, "SEMSALDO").toString(3), QStringLiteral("100.000"));
    }

    // Lines of the same material are not merged: each becomes its own item row with its own price.
    // Both lower the one balance, 10 - 1 - 2 = 7.
    void twoLinesOfOneMaterial()
    {
        STOCK_BACKEND(inst);
        inst.balance(E1, "TINTA", "10");
        const StockDocument doc = inst.invoice(E1, "         7", "S", {line("TINTA", "1", "5"), line("TINTA", "2", "6")});
        QVERIFY(StockGateway(inst.db()).postInvoiceExit(doc, PartPrice::None).ok);
        QCOMPARE(inst.dump("estoque.compsaid", {"item", "qtde", "punit"}),
                 (QStringList{"item=TINTA;qtde=1.000;punit=5.000000", "item=TINTA;qtde=2.000;punit=6.000000"}));
        QCOMPARE(inst.sdis(E1, "TINTA").toString(3), QStringLiteral("7.000"));
        // The value is that of the last line, 2 x 6 = 12. It is overwritten line by line, not
        // summed, which would give 5 + 12 = 17.
        QCOMPARE(inst.balanceOf(E1, "TINTA")->decimal("valuve").toString(2), QStringLiteral("12.00"));
    }

    // An order exit carries agent and commission, posts no parts and makes no balance row.
    void orderExit()
    {
        STOCK_BACKEND(inst);
        // KIT is given a composition and PECA a balance, so that leaving PECA at 10 further down
        // proves the order exit ignores the parts instead of merely finding none.
        inst.insert("geral.composic", {{"item", "KIT"}, {"item_compo", "PECA"}, {"qtde", QVariant::fromValue(dec("2"))}});
        inst.balance(E1, "KIT", "10");
        inst.balance(E1, "PECA", "10");
        // The order is filled in field by field, not taken from the fixture's invoice. The
        // header's dlanc comes from emissao, as 2026-11-02 shows.
        StockDocument order;
        order.empr = E1;
        order.ndoc = QStringLiteral("        88");
        order.emissao = QDate(2026, 11, 2);
        order.clie = 5;
        order.vend = 12;
        order.pcomi = dec("3.5");
        // KIT has a balance row and NOVO has none. Both are posted as items, but just KIT's
        // balance moves: 10 - 2 = 8, with value 2 x 8 = 16.
        order.lines = {line("KIT", "2", "8"), line("NOVO", "1", "3")};
        const StockPosting p = StockGateway(inst.db()).postOrderExit(order);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(inst.dump("estoque.saidas", {"numero", "clie", "dlanc", "tdoc", "ndoc", "tmov", "vend", "pcomi"}),
                 QStringList{"numero=1;clie=5;dlanc=2026-11-02;tdoc=NF;ndoc=        88;tmov=SPV;vend=12;pcomi=3.50"});
        QCOMPARE(inst.dump("estoque.compsaid", {"item", "qtde"}), (QStringList{"item=KIT;qtde=2.000", "item=NOVO;qtde=1.000"}));
        QCOMPARE(inst.sdis(E1, "KIT").toString(3), QStringLiteral("8.000"));
        QCOMPARE(inst.balanceOf(E1, "KIT")->decimal("valuve").toString(2), QStringLiteral("16.00"));
        QCOMPARE(inst.sdis(E1, "PECA").toString(3), QStringLiteral("10.000"));
        QVERIFY(!inst.balanceOf(E1, "NOVO"));
    }

    // A company's first exit is 1 whatever the others hold; exits and entries count apart;
    // the posting carries the document's company, not the one selected.
    void numbering()
    {
        STOCK_BACKEND(inst);
        inst.insert("estoque.saidas", {{"empr", E2}, {"numero", QVariant::fromValue(dec("7"))}});
        inst.insert("estoque.entradas", {{"empr", E1}, {"numero", QVariant::fromValue(dec("40"))}});
        StockGateway g(inst.db());
        // Asking for the next number does not reserve it: the posting that follows still receives
        // 1.
        QCOMPARE(g.nextNumber(Dir::Exit, E1), 1);
        QCOMPARE(g.postInvoiceExit(inst.invoice(E1, "1", "S"), PartPrice::None).numero, 1);
        QCOMPARE(g.postInvoiceExit(inst.invoice(E1, "2", "S"), PartPrice::None).numero, 2);
        QCOMPARE(g.postInvoiceExit(inst.invoice(E2, "3", "S"), PartPrice::None).numero, 8);
        QCOMPARE(g.postEntry(inst.invoice(E1, "4", "E")).numero, 41);
        QCOMPARE(g.nextNumber(Dir::Entry, E2), 1);
    }

    // Stations posting to one company at once never share a number and leave no gap.
    void concurrentNumbers()
    {
        STOCK_BACKEND(inst);
        constexpr int Processes = 8;
        constexpr int Each = 50;
        std::vector<std::unique_ptr<QProcess>> posters;
        for (int i = 0; i < Processes; ++i)
            posters.push_back(inst.startPoster(E1, Each));
        QList<qint64> posted;
        QByteArray why;
        QVERIFY2(fattest::collectPosted(posters, posted, &why), why.constData());
        // The set drops duplicates. If two stations received the same number, the list would still
        // hold 400 entries but the set fewer. The loop then checks for gaps, since 400 distinct
        // numbers could also run past 400.
        const QSet<qint64> numbers(posted.begin(), posted.end());
        const int taken = int(posted.size());
        QCOMPARE(taken, Processes * Each);
        QCOMPARE(numbers.size(), Processes * Each);
        for (qint64 n = 1; n <= Processes * Each; ++n)
            QVERIFY(numbers.contains(n));
        QCOMPARE(inst.count("estoque.saidas"), Processes * Each);
        // The balance must show every posting. If two stations read the same old value and both
        // wrote it back less their own quantity, one exit would be lost and the result would lie
        // above -400.
        QCOMPARE(inst.sdis(E1, "PARAFUSO").toString(0), QString::number(-Processes * Each));
    }

    // A document already posted is never posted again, even when the caller's copy says 0.
    void postedOnce()
    {
        STOCK_BACKEND(inst);
        const StockDocument doc = inst.invoice(E1, "9", "S", {line("BROCA", "1", "1")});
        StockGateway g(inst.db());
        QVERIFY(g.postInvoiceExit(doc, PartPrice::None).ok);
        const StockPosting again = g.postInvoiceExit(doc, PartPrice::None);
        QVERIFY(!again.ok);
        // The other way to detect a posted document: here the copy itself carries a number. This
        // is refused too, and the count of 1 and balance of -1 show that neither refusal wrote
        // anything.
        StockDocument told = doc;
        told.nsaida = 1;
        QVERIFY(!g.postInvoiceExit(told, PartPrice::None).ok);
        QCOMPARE(inst.count("estoque.saidas"), 1);
        QCOMPARE(inst.sdis(E1, "BROCA").toString(0), QStringLiteral("-1"));
    }

    // A number another station took meanwhile (its header already there when ours goes in)
    // makes the posting start again, up to five times.
    void duplicateNumberRetried_data()
    {
        QTest::addColumn<int>("clashes");
        QTest::addColumn<bool>("posted");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("four times") << 4 << true;
        QTest::newRow("five times") << 5 << false;
    }
    void duplicateNumberRetried()
    {
        STOCK_BACKEND(inst);
        QFETCH(int, clashes);
        QFETCH(bool, posted);
        int calls = 0;
        // The rule inserts into the table it guards, which calls the rule again. This flag lets
        // the nested insert pass, so it neither recurses nor counts as an attempt.
        bool inside = false;
        inst.db().setInsertRule("estoque.saidas", [&](Database &db, const Row &row, const Row *) {
            if (inside)
                return QString();
            // The rival header takes the same company and number just before ours is stored, so
            // ours then fails on a duplicate. The rule itself returns an empty text, which lets
            // the insert go ahead; a non-empty text would refuse it.
            if (++calls <= clashes) {
                inside = true;
                Row other;
                other.set("empr", row.text("empr"));
                other.setDecimal("numero", row.decimal("numero"));
                other.set("ndoc", QStringLiteral("outra"));
                Table(db, "estoque.saidas").insert(other);
                inside = false;
            }
            return QString();
        });
        const StockDocument doc = inst.invoice(E1, "12", "S", {line("BROCA", "1", "1")});
        const StockPosting p = StockGateway(inst.db()).postInvoiceExit(doc, PartPrice::None);
        QCOMPARE(p.ok, posted);
        // The rule sees one header insert per attempt: 1 clash gives 2 calls, 4 clashes give 5,
        // and 5 clashes also give 5, because the limit is reached before a sixth try.
        QCOMPARE(calls, std::min(clashes + 1, int(StockGateway::NumberAttempts)));
        // The rival rows are written on the same connection inside the failed attempt, so undoing
        // the attempt removes them too. That is why the successful posting still gets number 1 and
        // no "outra" row remains.
        QCOMPARE(inst.dump("estoque.saidas", {"numero", "ndoc"}),
                 posted ? QStringList{"numero=1;ndoc=12"} : QStringList{});
        QCOMPARE(inst.nsaidaOf(doc), posted ? 1 : 0);
        QCOMPARE(inst.count("estoque.compsaid"), posted ? 1 : 0);
    }

    // A refusal at the last item leaves no stock row and the invoice unposted.
    void failureRollsBack()
    {
        STOCK_BACKEND(inst);
        inst.balance(E1, "BROCA", "5");
        // A non-empty text returned by the rule refuses the insert, and that text must reach the
        // caller inside the posting's error.
        inst.db().setInsertRule("estoque.compsaid", [](Database &, const Row &row, const Row *) {
            return row.text("item") == u"ULTIMO" ? QStringLiteral("falha provocada") : QString();
        });
        const StockDocument doc =
            inst.invoice(E1, "11", "S", {line("BROCA", "1", "1"), line("NOVO", "1", "1"), line("ULTIMO", "1", "1")});
        const StockPosting p = StockGateway(inst.db()).postInvoiceExit(doc, PartPrice::None);
        QVERIFY(!p.ok);
        QVERIFY(p.error.contains("falha provocada"));
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.count("estoque.compsaid"), 0);
        QCOMPARE(inst.sdis(E1, "BROCA").toString(0), QStringLiteral("5"));
        QVERIFY(!inst.balanceOf(E1, "NOVO"));
        QCOMPARE(inst.nsaidaOf(doc), 0);
        // The failed posting must also close its transaction. One left open would turn later work
        // on this connection into a nested part of it.
        QCOMPARE(inst.db().transactionDepth(), 0);
    }

    // Reversal of an exit gives the quantities back, of an entry takes them off; the items
    // and then the header go; other documents stay.
    void reverseDocument_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::newRow("exit") << false;
        QTest::newRow("entry") << true;
    }
    // Two documents share BROCA, and just the second is reversed. For exits the balance runs 10 -
    // 1 - 2 + 2 = 9, for entries 10 + 1 + 2 - 2 = 11. NOVO appears in the reversed document alone
    // and so ends at 0.
    void reverseDocument()
    {
        STOCK_BACKEND(inst);
        QFETCH(bool, entry);
        inst.balance(E1, "BROCA", "10");
        StockGateway g(inst.db());
        const char *dir = entry ? "E" : "S";
        auto post = [&](const StockDocument &d) {
            return entry ? g.postEntry(d) : g.postInvoiceExit(d, PartPrice::None);
        };
        const StockPosting kept = post(inst.invoice(E1, "1", dir, {line("BROCA", "1", "1")}));
        const StockPosting gone = post(inst.invoice(E1, "2", dir, {line("BROCA", "2", "1"), line("NOVO", "3", "1")}));
        // Both postings must have succeeded before the reversal, because a failed one would not
        // supply a usable number to reverse.
        QVERIFY(kept.ok && gone.ok);
        const QString header = entry ? "estoque.entradas" : "estoque.saidas";
        const QString items = entry ? "estoque.compentr" : "estoque.compsaid";
        QVERIFY(g.reverse(entry ? Dir::Entry : Dir::Exit, E1, gone.numero).ok());
        QCOMPARE(inst.dump(header, {"numero"}), QStringList{"numero=1"});
        QCOMPARE(inst.dump(items, {"numero", "item"}), QStringList{"numero=1;item=BROCA"});
        QCOMPARE(inst.sdis(E1, "BROCA").toString(0), entry ? QStringLiteral("11") : QStringLiteral("9"));
        QCOMPARE(inst.sdis(E1, "NOVO").toString(0), QStringLiteral("0"));
        // Number 0: nothing was posted, nothing changes.
        QVERIFY(g.reverse(Dir::Exit, E1, 0).ok());
        QCOMPARE(inst.count(header), 1);
    }

    // One line with its parts: the first item of the material and of each part; the header stays.
    void reverseLine()
    {
        STOCK_BACKEND(inst);
        inst.insert("geral.composic", {{"item", "KIT"}, {"item_compo", "PECA"}, {"qtde", QVariant::fromValue(dec("2"))}});
        inst.balance(E1, "PECA", "100");
        StockGateway g(inst.db());
        const StockPosting p = g.postInvoiceExit(
            inst.invoice(E1, "3", "S", {line("KIT", "1", "1"), line("KIT", "4", "1"), line("BROCA", "1", "1")}),
            PartPrice::None);
        QVERIFY(p.ok);
        QCOMPARE(inst.sdis(E1, "PECA").toString(0), QStringLiteral("90"));
        QVERIFY(g.reverseExitLine(E1, p.numero, "KIT").ok());
        // The first pair is gone: KIT 1 and PECA 2. KIT goes from -5 to -4 and PECA from 90 to 92,
        // while the second KIT line and BROCA keep their items.
        QCOMPARE(inst.dump("estoque.compsaid", {"item", "qtde"}),
                 (QStringList{"item=BROCA;qtde=1.000", "item=KIT;qtde=4.000", "item=PECA;qtde=8.000"}));
        QCOMPARE(inst.sdis(E1, "KIT").toString(0), QStringLiteral("-4"));
        QCOMPARE(inst.sdis(E1, "PECA").toString(0), QStringLiteral("92"));
        QCOMPARE(inst.count("estoque.saidas"), 1);
    }

    // The hand-off's reversal inside a delete: only with both switches; refused without the
    // stock database, so the caller's delete is undone.
    void reversalSwitches()
    {
        STOCK_BACKEND(inst);
        fat::integration::StockHandoff h;
        StockGateway g(inst.db());
        const StockPosting p = g.postInvoiceExit(inst.invoice(E1, "3", "S", {line("BROCA", "2", "1")}), PartPrice::None);
        QVERIFY(p.ok);
        inst.setParametr({{"integramat", true}, {"cancmat", false}});
        // With cancmat off the call still reports success, so the caller's delete may proceed, but
        // the stock document stays.
        QVERIFY(h.invoiceRemoving(inst.db(), "S", E1, p.numero).ok());
        QCOMPARE(inst.count("estoque.saidas"), 1);
        // Just cancmat is changed here; integramat stays on from the earlier call, as the
        // reversals below need both.
        inst.setParametr({{"cancmat", true}});
        {
            // The caller's delete fails after the reversal: the stock is as it was.
            Transaction tx(inst.db());
            QVERIFY(h.invoiceRemoving(inst.db(), "S", E1, p.numero).ok());
            tx.rollback();
        }
        QCOMPARE(inst.count("estoque.saidas"), 1);
        QCOMPARE(inst.sdis(E1, "BROCA").toString(0), QStringLiteral("-2"));
        {
            Transaction tx(inst.db());
            QVERIFY(h.invoiceRemoving(inst.db(), "S", E1, p.numero).ok());
            QVERIFY(tx.commit());
        }
        QCOMPARE(inst.count("estoque.saidas"), 0);
        QCOMPARE(inst.sdis(E1, "BROCA").toString(0), QStringLiteral("0"));
    }

    // This slot builds its own installation to leave out the stock database, so it fetches the
    // backend row and skips an unconfigured PostgreSQL run itself.
    void reversalWithoutStockDatabase()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        fattest::StockInstallation inst(backend, {DbGeral, DbFatura});
        inst.setParametr({{"integramat", true}, {"cancmat", true}});
        fat::integration::StockHandoff h;
        // Number 4 says the invoice was posted and both switches ask for a reversal, which cannot
        // be done here. The result is a refused delete with the hand-off's own message, not a
        // silent success.
        const WriteResult w = h.invoiceRemoving(inst.db(), "S", E1, 4);
        QVERIFY(!w.ok());
        QCOMPARE(w.kind, WriteResult::Kind::DeleteRefused);
        QCOMPARE(w.detail, fat::integration::StockHandoff::refusedDeleteMessage());
        QVERIFY(!h.invoiceLineRemoving(inst.db(), E1, 4, "X").ok());
        // Never posted: nothing to reverse, nothing refused.
        QVERIFY(h.invoiceRemoving(inst.db(), "S", E1, 0).ok());
        QVERIFY(!StockGateway(inst.db()).postInvoiceExit(inst.invoice(E1, "1", "S"), PartPrice::None).ok);
    }

    // Staged entry items are realigned with the staged exit items and the stock tables.
    void realignment()
    {
        STOCK_BACKEND(inst);
        inst.insert("fatura.intcsaid", {{"empr", E1}, {"item", "AB"}});
        inst.insert("fatura.intcentr", {{"empr", E1}, {"item", "CD"}});
        inst.insert("estoque.compentr", {{"empr", E1}, {"item", "EF"}});
        inst.insert("estoque.comporde", {{"item", "GH"}});
        const fat::admin::RealignResult r = fat::admin::ItemCodeRealigner(inst.db()).run("D", true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(inst.dump("fatura.intcsaid", {"item"}), QStringList{"item=             AB"});
        QCOMPARE(inst.dump("fatura.intcentr", {"item"}), QStringList{"item=             CD"});
        QCOMPARE(inst.dump("estoque.compentr", {"item"}), QStringList{"item=             EF"});
        QCOMPARE(inst.dump("estoque.comporde", {"item"}), QStringList{"item=             GH"});
        QVERIFY(fat::admin::ItemCodeRealigner(inst.db()).run("E", true).ok);
        QCOMPARE(inst.dump("fatura.intcentr", {"item"}), QStringList{"item=CD"});
    }

    // The rows go in as RQ, then NF, and are expected with NF first, so the list is sorted and
    // does not follow insertion order. shown() joins code and name with " - ".
    void documentTypes()
    {
        STOCK_BACKEND(inst);
        inst.insert("estoque.tdocumen", {{"tdoc", "RQ"}, {"nome", "Requisição"}});
        inst.insert("estoque.tdocumen", {{"tdoc", "NF"}, {"nome", "Nota Fiscal"}});
        QStringList shown;
        for (const StockType &t : StockGateway(inst.db()).documentTypes())
            shown << t.shown();
        QCOMPARE(shown, (QStringList{"NF - Nota Fiscal", "RQ - Requisição"}));
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a .cpp;
// without it the class's meta-object would be missing at link time.
STOCK_TEST_MAIN(TestStockGateway)
#include "tst_stockgateway.moc"
