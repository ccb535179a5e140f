// Receivable and payable titles, their numbering, removal and the customer account, on each backend.
#include "accounts_fixture.h"

#include "data/accountsgateway.h"
#include "data/transaction.h"
#include "integration/accountshandoff.h"

#include <QApplication>
#include <QSet>

using namespace fat::data;
using fattest::dec;
using Target = AccountsGateway::Target;

namespace {

// Company codes are right-aligned in three characters and the leading blanks belong to the key:
// the dumps expect "empresa=  1", so a bare "1" would name another company.
const QString E1 = QStringLiteral("  1");
const QString E2 = QStringLiteral("  2");
// Passed in as the hand-off date, so the expected datit does not depend on the clock. It is a day
// later than the invoice's emissao, which keeps datit and datd apart in the dumps.
const QDate Today(2026, 12, 29);

// The order here is the order of the pairs in each dumped line, so changing it means changing the
// expected strings in receivablesAsTable().
const QStringList TitleFields = {"empresa", "nume", "snum", "nota", "dp", "fat", "datp", "vcto", "nvcto",
                                 "valp", "saldo", "datit", "banc", "ccusto"};

// The bank here is 9 while invoiceOf() says 5, so a dump tells which one was used: receivables
// expect 5, payables expect 9.
AccountsClassification classified()
{
    AccountsClassification c;
    c.tipo = 3;
    c.refe = 4;
    c.numr = QStringLiteral("REF123456789"); // cut to its nine characters
    c.cobr = 7;
    c.descr = QStringLiteral("Venda a prazo");
    c.grup = QStringLiteral("VENDAS");
    c.cctp = QStringLiteral("11");
    c.banc = 9;
    return c;
}

// Customer 42 and supplier 17 differ so that mixing them up shows in the dumps. The total stays
// 100.00 whatever installments a test passes. The number usually comes with leading blanks,
// because trimming is part of what is checked.
AccountsInvoice invoiceOf(const QString &empr, const QString &nota)
{
    AccountsInvoice i;
    i.empr = empr;
    i.nota = nota;
    i.emissao = QDate(2026, 12, 28);
    i.totnota = dec("100.00");
    i.clie = 42;
    i.forn = 17;
    i.banc = 5;
    i.custo = QStringLiteral("CC01");
    return i;
}

// Due date and default amount are fixed, for tests where only the document name and the number
// given to the title matter.
AccountsInstallment one(const QString &ndoc, const char *valor = "100.00")
{
    return {ndoc, QDate(2027, 1, 28), dec(valor)};
}

} // namespace

// Each test builds its own installation, posts or removes titles through AccountsGateway, then
// reads the tables back as text lines or counts. Numbers can therefore be expected to start at 1
// unless the test inserts titles itself.
class TestAccountsGateway : public QObject
{
    Q_OBJECT

private slots:
    // These are Qt's global data rows: each test runs once per backend row, multiplied by its own
    // _data rows, so payablesAsTable() runs twice per backend.
    void initTestCase_data() { fattest::addStockBackendRows(); }

    // Slips A, B and C: three consecutive numbers with their own dates and amounts; the
    // receivables snum keeps its leading blanks, the other numbers have none.
    void receivablesAsTable()
    {
        STOCK_BACKEND(inst);
        QVERIFY(AccountsGateway(inst.db()).isPresent());
        const AccountsInvoice inv = invoiceOf(E1, "       123");
        // Four installments go in and three titles come out. The last one has an amount but an
        // empty document, and it must not use up a number either.
        const AccountsPosting p = AccountsGateway(inst.db()).postReceivables(
            inv,
            {{"       123A", QDate(2027, 1, 27), dec("100.00")},
             {"       123B", QDate(2027, 2, 26), dec("100.00")},
             {"       123C", QDate(2027, 3, 29), dec("100.50")},
             {"", QDate(), dec("5")}}, // a row without document writes nothing
            classified(), Today);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.numbers, (QList<qint64>{1, 2, 3}));
        // The bank is the invoice's 5, not the 9 of the classification, and datit is the Today
        // argument.
        const QString common = ";datit=2026-12-29;banc=5;ccusto=CC01";
        QCOMPARE(inst.dump("contasbd.debito", TitleFields),
                 (QStringList{"empresa=  1;nume=1;snum=       123;nota=123;dp=123A;fat=123A;datp=2027-01-27;"
                              "vcto=2027-01-27;nvcto=2027-01-27;valp=100.00;saldo=100.00" + common,
                              "empresa=  1;nume=2;snum=       123;nota=123;dp=123B;fat=123B;datp=2027-02-26;"
                              "vcto=2027-02-26;nvcto=2027-02-26;valp=100.00;saldo=100.00" + common,
                              "empresa=  1;nume=3;snum=       123;nota=123;dp=123C;fat=123C;datp=2027-03-29;"
                              "vcto=2027-03-29;nvcto=2027-03-29;valp=100.50;saldo=100.50" + common}));
        // One row is enough here, as the classification is the same for the whole hand-off. datd
        // comes from the invoice's emissao, and numr shows REF123456789 cut to REF123456.
        QCOMPARE(inst.dump("contasbd.debito", {"clie", "datd", "vald", "tipd", "refe", "numr", "cobr", "descr",
                                               "grup", "cctp"})
                     .first(),
                 QStringLiteral("clie=42;datd=2026-12-28;vald=100.00;tipd=3;refe=4;numr=REF123456;cobr=7;"
                                "descr=Venda a prazo;grup=VENDAS;cctp=11"));
    }

    // Payables: snum trimmed, the chosen bank, the supplier; staged titles the same values.
    void payablesAsTable_data()
    {
        QTest::addColumn<bool>("staged");
        QTest::newRow("direct") << false;
        QTest::newRow("staged") << true;
    }
    void payablesAsTable()
    {
        QFETCH(bool, staged);
        STOCK_BACKEND(inst);
        const AccountsPosting p = AccountsGateway(inst.db()).postPayables(
            invoiceOf(E1, "        55"), {one("55A", "60.00"), one("55B", "40.00")}, classified(), staged, Today);
        QVERIFY2(p.ok, qPrintable(p.error));
        const QString table = staged ? "fatura.intpagar" : "contasbd.credito";
        // valc is the installment's own amount, 60.00 and 40.00, not the invoice total of 100.00.
        // One expected list serves both tables, which is what holds staged and direct titles to
        // the same values.
        QCOMPARE(inst.dump(table, {"empresa", "nume", "forn", "datc", "valc", "snum", "nota", "dp", "tipc", "banc",
                                   "ccusto"}),
                 (QStringList{"empresa=  1;nume=1;forn=17;datc=2026-12-28;valc=60.00;snum=55;nota=55;dp=55A;tipc=3;"
                              "banc=9;ccusto=CC01",
                              "empresa=  1;nume=2;forn=17;datc=2026-12-28;valc=40.00;snum=55;nota=55;dp=55B;tipc=3;"
                              "banc=9;ccusto=CC01"}));
        // The table that was not chosen must stay empty; a title written to both would pass the
        // comparison above.
        QCOMPARE(inst.count(staged ? "contasbd.credito" : "fatura.intpagar"), 0);
    }

    // A company's first title is 1 whatever the others hold; intpagar numbers across companies.
    void numbering()
    {
        STOCK_BACKEND(inst);
        // The seeds are chosen to mislead: company 2 has a receivable 7 and company 1 a payable
        // 40, and neither may influence company 1's first receivable.
        inst.insert("contasbd.debito", {{"empresa", E2}, {"nume", QVariant::fromValue(dec("7"))}});
        inst.insert("contasbd.credito", {{"empresa", E1}, {"nume", QVariant::fromValue(dec("40"))}});
        AccountsGateway g(inst.db());
        // Asking for the next number does not reserve it: the posting on the following line still
        // gets 1.
        QCOMPARE(g.nextNumber(Target::Receivables, E1), 1);
        QCOMPARE(g.postReceivables(invoiceOf(E1, "1"), {one("1")}, {}, Today).numbers, QList<qint64>{1});
        // Company 2 continues from its seeded title, 7 + 1 = 8, although company 1 has just taken
        // 1 in the same table.
        QCOMPARE(g.postReceivables(invoiceOf(E2, "2"), {one("2")}, {}, Today).numbers, QList<qint64>{8});
        QCOMPARE(g.postPayables(invoiceOf(E1, "3"), {one("3")}, {}, false, Today).numbers, QList<qint64>{41});
        QCOMPARE(g.nextNumber(Target::Payables, E2), 1);
        // Staged titles start at 1 even though company 1 already has payable 41 in credito, so the
        // two tables count separately.
        QCOMPARE(g.postPayables(invoiceOf(E1, "4"), {one("4A"), one("4B")}, {}, true, Today).numbers,
                 (QList<qint64>{1, 2}));
        // Company 2 gets 3, not 1, because the staging table has one sequence for all companies.
        QCOMPARE(g.postPayables(invoiceOf(E2, "5"), {one("5")}, {}, true, Today).numbers, QList<qint64>{3});
    }

    // Stations handing off to one company at once never share a number and leave no gap.
    void concurrentNumbers()
    {
        STOCK_BACKEND(inst);
        constexpr int Processes = 8;
        constexpr int Each = 50;
        // All the processes are started before any result is collected, so that their postings
        // overlap. The vector owns them until the test ends.
        std::vector<std::unique_ptr<QProcess>> posters;
        for (int i = 0; i < Processes; ++i)
            posters.push_back(fattest::startAccountsPoster(inst, E1, Each));
        QList<qint64> posted;
        QByteArray why;
        QVERIFY2(fattest::collectPosted(posters, posted, &why), why.constData());
        // The set drops repeats: if two stations were given the same number, the list would still
        // hold 400 entries but the set fewer.
        const QSet<qint64> numbers(posted.begin(), posted.end());
        const int taken = int(posted.size());
        QCOMPARE(taken, Processes * Each);
        QCOMPARE(numbers.size(), Processes * Each);
        // Exactly 400 distinct numbers that include each of 1 to 400 leave no room for a gap or a
        // stray number.
        for (qint64 n = 1; n <= Processes * Each; ++n)
            QVERIFY(numbers.contains(n));
        QCOMPARE(inst.count("contasbd.debito"), Processes * Each);
    }

    // A number another station took meanwhile makes the hand-off start again, up to five times.
    void duplicateNumberRetried_data()
    {
        QTest::addColumn<int>("clashes");
        QTest::addColumn<bool>("posted");
        QTest::newRow("once") << 1 << true;
        // Five clashes spoil all five attempts, so the posting fails; a sixth attempt would have
        // met no clash and succeeded.
        QTest::newRow("five times") << 5 << false;
    }
    void duplicateNumberRetried()
    {
        STOCK_BACKEND(inst);
        QFETCH(int, clashes);
        QFETCH(bool, posted);
        int calls = 0;
        bool inside = false;
        // The rule runs before the row is stored, which lets it slip in a rival title first.
        // Returning an empty string lets the insert go ahead; a text refuses it, as
        // failureAtLastTitle() uses.
        inst.db().setInsertRule("contasbd.debito", [&](Database &db, const Row &row, const Row *) {
            // The rival insert below goes to the same table and calls this rule again; the flag
            // stops it there. Rows other than 9A pass untouched, so calls counts attempts and not
            // titles.
            if (inside || row.text("dp") != u"9A")
                return QString();
            if (++calls <= clashes) {
                inside = true;
                // The rival takes the same company and number as the waiting row, so that row then
                // runs into a duplicate key.
                Row other;
                other.set("empresa", row.text("empresa"));
                other.setDecimal("nume", row.decimal("nume"));
                other.set("dp", QStringLiteral("outra"));
                Table(db, "contasbd.debito").insert(other);
                inside = false;
            }
            return QString();
        });
        const AccountsPosting p =
            AccountsGateway(inst.db()).postReceivables(invoiceOf(E1, "9"), {one("9A"), one("9B")}, {}, Today);
        QCOMPARE(p.ok, posted);
        // After one clash the titles still get 1 and 2 and no "outra" row is left: the rival was
        // inserted on the same connection and is undone with the failed attempt. After five
        // clashes the table is empty.
        QCOMPARE(inst.dump("contasbd.debito", {"nume", "dp"}),
                 (posted ? QStringList{"nume=1;dp=9A", "nume=2;dp=9B"} : QStringList{}));
    }

    // A refusal at the last title writes nothing of the hand-off.
    void failureAtLastTitle_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("debito") << "contasbd.debito";
        QTest::newRow("credito") << "contasbd.credito";
        QTest::newRow("intpagar") << "fatura.intpagar";
    }
    void failureAtLastTitle()
    {
        QFETCH(QString, table);
        STOCK_BACKEND(inst);
        // 7A and 7B are accepted and 7C is refused, so two titles are already written when the
        // failure comes and have to be undone.
        inst.db().setInsertRule(table, [](Database &, const Row &row, const Row *) {
            return row.text("dp").endsWith(u'C') ? QStringLiteral("falha provocada") : QString();
        });
        AccountsGateway g(inst.db());
        const QList<AccountsInstallment> rows{one("7A"), one("7B"), one("7C")};
        const AccountsPosting p = table == u"contasbd.debito"
                                      ? g.postReceivables(invoiceOf(E1, "7"), rows, {}, Today)
                                      : g.postPayables(invoiceOf(E1, "7"), rows, {}, table == u"fatura.intpagar", Today);
        QVERIFY(!p.ok);
        QVERIFY(p.error.contains("falha provocada"));
        // The numbers given to 7A and 7B must not be reported, since those titles no longer exist.
        QVERIFY(p.numbers.isEmpty());
        QCOMPARE(inst.count(table), 0);
        // The failure path must close the transaction it opened; one left open would swallow the
        // next posting's commit.
        QCOMPARE(inst.db().transactionDepth(), 0);
    }

    // Cancelling invoice 12 leaves 123 and the other company's 12; payables go from credito
    // and from the staging table.
    void removal()
    {
        STOCK_BACKEND(inst);
        AccountsGateway g(inst.db());
        QVERIFY(g.postReceivables(invoiceOf(E1, "        12"), {one("12A"), one("12B")}, {}, Today).ok);
        QVERIFY(g.postReceivables(invoiceOf(E1, "       123"), {one("123A")}, {}, Today).ok);
        QVERIFY(g.postReceivables(invoiceOf(E2, "        12"), {one("12A")}, {}, Today).ok);
        QVERIFY(g.postPayables(invoiceOf(E1, "        12"), {one("12A")}, {}, false, Today).ok);
        QVERIFY(g.postPayables(invoiceOf(E1, "        12"), {one("12A")}, {}, true, Today).ok);
        QVERIFY(g.postPayables(invoiceOf(E1, "       123"), {one("123A")}, {}, true, Today).ok);
        // A title the accounts system stored with blanks around the number goes too.
        inst.insert("contasbd.debito", {{"empresa", E1}, {"nume", QVariant::fromValue(dec("50"))}, {"nota", " 12"}});
        {
            // Both removals run inside the caller's transaction and take effect together at its
            // commit.
            Transaction tx(inst.db());
            QVERIFY(g.removeReceivables(E1, "        12").ok());
            QVERIFY(g.removePayables(E1, "        12").ok());
            QVERIFY(tx.commit());
        }
        // Five receivables were stored. 12A, 12B and the " 12" title of company 1 go, which takes
        // a comparison of trimmed whole numbers: a prefix match would also take 123.
        QCOMPARE(inst.dump("contasbd.debito", {"empresa", "nota"}),
                 (QStringList{"empresa=  1;nota=123", "empresa=  2;nota=12"}));
        QCOMPARE(inst.count("contasbd.credito"), 0);
        QCOMPARE(inst.dump("fatura.intpagar", {"nota"}), QStringList{"nota=123"});
    }

    // The hand-off's removal inside a cancellation: only with the direction's switch; the
    // caller's undo undoes it.
    void removalSwitches()
    {
        STOCK_BACKEND(inst);
        AccountsGateway g(inst.db());
        QVERIFY(g.postReceivables(invoiceOf(E1, "        12"), {one("12A")}, {}, Today).ok);
        QVERIFY(g.postPayables(invoiceOf(E1, "        12"), {one("12A")}, {}, true, Today).ok);
        fat::integration::IntegrationHandoff h;
        // With the switches unset both calls report success and remove nothing, so a cancellation
        // is not blocked where the integration is off.
        QVERIFY(h.invoiceTitlesRemoving(inst.db(), "S", E1, "        12").ok());
        QVERIFY(h.invoiceTitlesRemoving(inst.db(), "E", E1, "        12").ok());
        QCOMPARE(inst.count("contasbd.debito"), 1);
        QCOMPARE(inst.count("fatura.intpagar"), 1);
        // The handoff object was created before this change and still obeys it, so the switches
        // have to be read at each call and not kept from construction.
        inst.setParametr({{"integrarec", true}, {"integrapag", true}});
        {
            // The removal has to join this outer transaction. If it committed on its own, the
            // rollback could not bring the title back and the count below would be 0.
            Transaction tx(inst.db());
            QVERIFY(h.invoiceTitlesRemoving(inst.db(), "S", E1, "        12").ok());
            tx.rollback();
        }
        QCOMPARE(inst.count("contasbd.debito"), 1);
        QVERIFY(h.invoiceTitlesRemoving(inst.db(), "S", E1, "        12").ok());
        QVERIFY(h.invoiceTitlesRemoving(inst.db(), "E", E1, "        12").ok());
        QCOMPARE(inst.count("contasbd.debito"), 0);
        QCOMPARE(inst.count("fatura.intpagar"), 0);
    }

    // Open titles and the receipts of a settled one, by number; another company's receipt of
    // the same number is not paired; a settled title without receipt counts as open.
    void customerAccount()
    {
        STOCK_BACKEND(inst);
        // The number also supplies the nota, the dp and the day in January 2027, so it must lie
        // between 1 and 31 to give a valid due date.
        auto title = [&](const char *table, const QString &empresa, int nume, int clie, const char *vald) {
            inst.insert(table, {{"empresa", empresa},
                                {"nume", QVariant::fromValue(fat::Decimal(nume))},
                                {"clie", QVariant::fromValue(fat::Decimal(clie))},
                                {"nota", QStringLiteral("NOTA%1").arg(nume)},
                                {"dp", QStringLiteral("DP%1").arg(nume)},
                                {"nvcto", QDate(2027, 1, nume)},
                                {"vald", QVariant::fromValue(dec(vald))}});
        };
        // A receipt carries no customer; company and number are all that tie it to a title.
        auto receipt = [&](const QString &empresa, int nume, const QDate &data, const char *valo) {
            inst.insert("contasbd.titrec", {{"empresa", empresa},
                                            {"nume", QVariant::fromValue(fat::Decimal(nume))},
                                            {"data", data},
                                            {"valo", QVariant::fromValue(dec(valo))}});
        };
        // Title 5 is inserted before title 1, so the expected order proves sorting by number and
        // not by insertion.
        title("contasbd.debito", E1, 5, 42, "50.00");
        title("contasbd.debito", E1, 1, 42, "100.00");
        // The title is worth 60.00 and its receipts add up to 50.00, so the lines can be seen to
        // show each receipt's amount and not the title's.
        title("contasbd.debrec", E1, 3, 42, "60.00");
        receipt(E1, 3, QDate(2026, 12, 1), "30.00");
        receipt(E1, 3, QDate(2026, 12, 2), "20.00");
        receipt(E2, 3, QDate(2026, 12, 3), "99.00");
        title("contasbd.debito", E2, 2, 42, "7.00");   // another company
        title("contasbd.debito", E1, 4, 43, "8.00");   // another customer
        title("contasbd.debrec", E1, 9, 43, "70.00");  // settled, no receipt
        // A receipt without a date does not count as one: title 9 is expected with its own 70.00
        // and no date, not with this 1.00.
        receipt(E1, 9, QDate(), "1.00");

        // A null date prints as nothing, so the line of an open title ends in a blank; the
        // expected strings keep that blank on purpose.
        auto shown = [&](int clie) {
            QStringList out;
            for (const AccountLine &l : AccountsGateway(inst.db()).customerAccount(E1, clie))
                out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(l.nume)
                           .arg(l.nota, l.dp, l.nvcto.toString(Qt::ISODate), l.valo.toString(2),
                                l.data.toString(Qt::ISODate));
            return out;
        };
        QCOMPARE(shown(42), (QStringList{"1 NOTA1 DP1 2027-01-01 100.00 ", "3 NOTA3 DP3 2027-01-03 30.00 2026-12-01",
                                         "3 NOTA3 DP3 2027-01-03 20.00 2026-12-02", "5 NOTA5 DP5 2027-01-05 50.00 "}));
        QCOMPARE(shown(43), (QStringList{"4 NOTA4 DP4 2027-01-04 8.00 ", "9 NOTA9 DP9 2027-01-09 70.00 "}));
        QVERIFY(shown(44).isEmpty());
    }

    // Without the accounts database nothing is present, written or removed.
    void absentDatabase()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // Only these two databases are created, without the accounts one. The backend is therefore
        // fetched, and PostgreSQL skipped, by hand above instead of through STOCK_BACKEND.
        fattest::StockInstallation inst(backend, {DbGeral, DbFatura});
        AccountsGateway g(inst.db());
        QVERIFY(!g.isPresent());
        const AccountsPosting p = g.postReceivables(invoiceOf(E1, "1"), {one("1")}, {}, Today);
        QVERIFY(!p.ok);
        QCOMPARE(p.error, AccountsGateway::absentMessage());
        QVERIFY(!g.postPayables(invoiceOf(E1, "1"), {one("1")}, {}, false, Today).ok);
        // Staged payables still succeed, because intpagar lies in the fatura database, which
        // exists here.
        QVERIFY(g.postPayables(invoiceOf(E1, "1"), {one("1")}, {}, true, Today).ok);
        QVERIFY(g.removeReceivables(E1, "1").ok());
        // With no credito to clean, the removal still succeeds and takes the staged title posted
        // above, hence the count of 0 below.
        QVERIFY(g.removePayables(E1, "1").ok());
        QCOMPARE(inst.count("fatura.intpagar"), 0);
        QVERIFY(g.customerAccount(E1, 42).isEmpty());
        QVERIFY(g.documentTypes().isEmpty());
    }

    void pickLists()
    {
        STOCK_BACKEND(inst);
        // Code 12 goes in before code 3, yet the list must come back sorted, with the code padded
        // to two digits: 3 becomes "03".
        inst.insert("contasbd.tipodoc", {{"codigo", QVariant::fromValue(dec("12"))}, {"descr", "Duplicata"}});
        inst.insert("contasbd.tipodoc", {{"codigo", QVariant::fromValue(dec("3"))}, {"descr", "Boleto"}});
        QStringList shown;
        for (const AccountsPick &p : AccountsGateway(inst.db()).documentTypes())
            shown << p.shown();
        QCOMPARE(shown, (QStringList{"03 - Boleto", "12 - Duplicata"}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
ACCOUNTS_TEST_MAIN(TestAccountsGateway)
#include "tst_accountsgateway.moc"
