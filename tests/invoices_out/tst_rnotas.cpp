/*
 * Checks which invoice lines the issued-invoice report selects, in what order, under which layout
 * and with what sums. Beside the fixture's invoice, init stores others, each made to be caught or
 * left out by one rule. A test fills the criteria, has rnotasRows load the dataset from the
 * database and compares the rows as short texts; the order tests go on to rnotasPages and a golden
 * file. The tests run on SQLite and, when configured, on PostgreSQL.
 */
#include "print_fixture.h"

#include "data/database.h"
#include "invoices_out/rnotasreport.h"

#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using printfix::dec;
using printfix::Fixture;

namespace {

// Wraps a number as Decimal, the type that dec() also gives for the table's numeric fields.
QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

} // namespace

// The issued-invoice report's rows, orders and layouts.
class TestRnotas : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    std::unique_ptr<Fixture> fx;

    // The invoice number is right-justified to 10 characters, so that as text "9" sorts before
    // "57". The company comes already padded from the caller. totnota is 100 throughout, so report
    // sums of 47 or 51 can only come from the lines.
    void nota(const char *empr, const char *nota, const char *es, QDate emissao, int clie, int forn, int nato,
              const char *custo, bool cancela = false)
    {
        env->insert(QStringLiteral("fatura.nota"),
                    {{"empr", QString::fromLatin1(empr)}, {"nota", QString::fromLatin1(nota).rightJustified(10, u' ')},
                     {"entsaida", QString::fromLatin1(es)}, {"emissao", emissao}, {"clie", num(clie)}, {"forn", num(forn)},
                     {"nato", num(nato)}, {"custo", QString::fromLatin1(custo)}, {"cancela", cancela},
                     {"totnota", dec("100")}});
    }
    // The quantity is 1, which lets the line total serve as the unit price too. Company, number
    // and direction must match those given to nota(), as they tie the line to its invoice.
    void line(const char *empr, const char *nota, const char *es, const char *item, const char *ptotal)
    {
        env->insert(QStringLiteral("fatura.compnota"),
                    {{"empr", QString::fromLatin1(empr)}, {"nota", QString::fromLatin1(nota).rightJustified(10, u' ')},
                     {"entsaida", QString::fromLatin1(es)}, {"item", QString::fromLatin1(item)}, {"qtde", dec("1")},
                     {"punit", dec(ptotal)}, {"ptotal", dec(ptotal)}});
    }

    // Beside the fixture's invoice 57 (company 1, customer 1234, 28/12/2026, nature 5102, three lines):
    void addInvoices()
    {
        // The partners and cost centres come first, then the invoices that refer to them.
        env->insert(QStringLiteral("geral.forneced"), {{"forn", num(3)}, {"nome", QStringLiteral("Fornecedora Três")}});
        env->insert(QStringLiteral("geral.clientes"), {{"clie", num(99)}, {"nome", QStringLiteral("Cliente Noventa")}});
        env->insert(QStringLiteral("geral.custos"), {{"custo", QStringLiteral("00100001001")}, {"nome", QStringLiteral("Vendas")}});
        env->insert(QStringLiteral("geral.custos"), {{"custo", QStringLiteral("00100001002")}, {"nome", QStringLiteral("Oficina")}});
        nota("  2", "57", "S", QDate(2026, 12, 10), 99, 0, 5102, "00100001001"); // same number, other company
        line("  2", "57", "S", "A100", "40");
        nota("  1", "9", "S", QDate(2026, 12, 15), 99, 0, 6102, "00100001002");
        line("  1", "9", "S", "B200", "7");
        // Inside the period and with a line of its own, so only the cancelled flag can keep it
        // out.
        nota("  1", "60", "S", QDate(2026, 12, 20), 1234, 0, 5102, "", true); // cancelled
        line("  1", "60", "S", "A100", "1");
        nota("  1", "61", "S", QDate(2026, 12, 21), 1234, 0, 5102, ""); // complementary: no lines
        // The only incoming invoice: it has a supplier and no customer, the other way round from
        // the outgoing ones.
        nota("  1", "70", "E", QDate(2026, 12, 5), 0, 3, 1102, "00100001001");
        line("  1", "70", "E", "C300", "12");
    }

    // December 2026 covers all the stored invoices. The other criteria keep their defaults until a
    // test sets them.
    RnotasCriteria month()
    {
        RnotasCriteria c;
        c.dataini = QDate(2026, 12, 1);
        c.datafim = QDate(2026, 12, 31);
        return c;
    }

    // Gives one "number/item" text for each row, in the report's order. The company is left out,
    // so 57/A100 can appear twice, once for each company, and only its place tells them apart. A
    // database error ends the run, so an empty list means that nothing matched.
    QStringList rowsOf(const RnotasCriteria &c)
    {
        reports::Dataset ds;
        QString error;
        if (!rnotasRows(env->db(), c, ds, &error))
            qFatal("%s", qPrintable(error));
        QStringList out;
        for (const auto &r : ds.rows)
            out << r.value(QStringLiteral("nota")).toString().trimmed() + u'/' + r.value(QStringLiteral("item")).toString().trimmed();
        return out;
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // Skips before anything is built, so the pointers that cleanup resets are still null.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        fx = std::make_unique<Fixture>(*env);
        addInvoices();
    }
    void cleanup()
    {
        fx.reset();
        env.reset();
    }

    void selection_data()
    {
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<int>("clie");
        QTest::addColumn<int>("forn");
        QTest::addColumn<QString>("custo");
        QTest::addColumn<int>("naturini");
        QTest::addColumn<QDate>("dataini");
        QTest::addColumn<QStringList>("expected");
        const QDate d(2026, 12, 1);
        // 9 comes before 57, and company 1's three lines of 57 before company 2's single one. The
        // cancelled 60 and the line-less 61 are missing.
        const QStringList outgoing{"9/B200", "57/A100", "57/B200", "57/C300", "57/A100"};
        QTest::newRow("outgoing, all companies, no cancelled, no line-less") << "S" << 0 << 0 << "" << 1 << d << outgoing;
        // Customer 99 has invoices in both companies, so the filter has to reach across them.
        QTest::newRow("customer") << "S" << 99 << 0 << "" << 1 << d << QStringList{"9/B200", "57/A100"};
        // A supplier is set on an outgoing selection, yet the full list is expected: each
        // direction heeds only its own kind of partner.
        QTest::newRow("outgoing ignores the supplier") << "S" << 0 << 3 << "" << 1 << d << outgoing;
        QTest::newRow("incoming ignores the customer") << "E" << 1234 << 0 << "" << 1 << d << QStringList{"70/C300"};
        QTest::newRow("incoming, other supplier") << "E" << 0 << 4 << "" << 1 << d << QStringList{};
        QTest::newRow("cost centre") << "S" << 0 << 0 << "00100001002" << 1 << d << QStringList{"9/B200"};
        // A lower bound of 6000 leaves out nature 5102 and keeps 6102, the one on invoice 9.
        QTest::newRow("nature range") << "S" << 0 << 0 << "" << 6000 << d << QStringList{"9/B200"};
        // The start, 01/01/2027, lies after the month's end of 31/12/2026. That gives no rows and
        // no error.
        QTest::newRow("period reversed") << "S" << 0 << 0 << "" << 1 << QDate(2027, 1, 1) << QStringList{};
    }
    void selection()
    {
        QFETCH(QString, entsaida);
        QFETCH(int, clie);
        QFETCH(int, forn);
        QFETCH(QString, custo);
        QFETCH(int, naturini);
        QFETCH(QDate, dataini);
        QFETCH(QStringList, expected);
        RnotasCriteria c = month();
        c.entsaida = entsaida.at(0);
        c.clie = clie;
        c.forn = forn;
        c.custo = custo;
        c.naturini = naturini;
        c.dataini = dataini;
        QStringList got = rowsOf(c);
        // Within one number the companies' order is by company then item.
        QCOMPARE(got, expected);
    }

    void orders_data()
    {
        // The order travels as an int and is cast back to RnotasOrder in the test.
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("number") << int(RnotasOrder::Numero) << "S" << "Rnotas"
                                << QStringList{"9/B200", "57/A100", "57/B200", "57/C300", "57/A100"};
        // Issue dates 10/12, 15/12 and 28/12 put company 2's invoice 57 first and the fixture's
        // last.
        QTest::newRow("date") << int(RnotasOrder::Emissao) << "S" << "Rnotadat"
                              << QStringList{"57/A100", "9/B200", "57/A100", "57/B200", "57/C300"};
        // Customer 99's rows come before 1234's; within a customer the number decides, so 9
        // precedes 57.
        QTest::newRow("customer") << int(RnotasOrder::Parceiro) << "S" << "Rnotacli"
                                  << QStringList{"9/B200", "57/A100", "57/A100", "57/B200", "57/C300"};
        // The same order as the row above: the direction alone changes the layout from Rnotacli to
        // Rnotafor.
        QTest::newRow("supplier") << int(RnotasOrder::Parceiro) << "E" << "Rnotafor" << QStringList{"70/C300"};
        // Company 2's 57, under 00100001001, comes before invoice 9, under 00100001002.
        QTest::newRow("cost centre") << int(RnotasOrder::Custo) << "S" << "Rnotacst"
                                     << QStringList{"57/A100", "57/B200", "57/C300", "57/A100", "9/B200"};
    }
    void orders()
    {
        QFETCH(int, order);
        QFETCH(QString, entsaida);
        QFETCH(QString, layout);
        QFETCH(QStringList, expected);
        RnotasCriteria c = month();
        c.order = RnotasOrder(order);
        c.entsaida = entsaida.at(0);
        // The layout name also names the golden file, so a wrong name would compare against
        // another page.
        QCOMPARE(rnotasLayoutName(c.order, c.entsaida), layout);
        QCOMPARE(rowsOf(c), expected);
        reports::Dataset ds;
        QVERIFY(rnotasRows(env->db(), c, ds));
        // A fixed date is passed in, so the golden page does not depend on the day of the run.
        const reports::ReportPages pages = rnotasPages(ds, c, QDate(2026, 12, 29));
        QCOMPARE(pages.pageCount(), 1);
        const QString why = printfix::compareGolden(layout + QStringLiteral(".txt"), pages.pageText(0) + u'\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The sums come from the database: the group's and the whole selection's.
    void totals()
    {
        RnotasCriteria c = month();
        // This order groups the rows by customer, so totgrupo is one customer's sum.
        c.order = RnotasOrder::Parceiro;
        reports::Dataset ds;
        QVERIFY(rnotasRows(env->db(), c, ds));
        // 40 from company 2's invoice 57 plus 7 from invoice 9. Customer 1234 has only the
        // fixture's 51: counting the cancelled invoice 60 would make it 52.
        QCOMPARE(ds.rows.first().value(QStringLiteral("totgrupo")).value<Decimal>(), Decimal(47)); // customer 99
        QCOMPARE(ds.rows.last().value(QStringLiteral("totgrupo")).value<Decimal>(), Decimal(51));  // customer 1234
        // 47 + 51 = 98. The first row already carries the sum of the whole selection, so it is no
        // running total.
        QCOMPARE(ds.rows.first().value(QStringLiteral("totgeral")).value<Decimal>(), Decimal(98));
        QCOMPARE(ds.rows.first().value(QStringLiteral("nomeparceiro")).toString().trimmed(), QStringLiteral("Cliente Noventa"));
    }

    // A typed cost centre is a bound value, never part of the statement.
    void boundCostCentre()
    {
        RnotasCriteria c = month();
        // The quote would end a text literal if it were pasted into the statement. As a bound
        // value it is just a cost centre that no invoice has.
        c.custo = QStringLiteral("' OR 1=1 --");
        QVariantList values;
        QVERIFY(!rnotasSql(env->db(), c, values).contains(c.custo));
        // rowsOf stops the run on a database error, so this also shows that the statement stays
        // valid with such a value.
        QVERIFY(rowsOf(c).isEmpty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp.
FAT_WINDOW_TEST_MAIN(TestRnotas)
#include "tst_rnotas.moc"
