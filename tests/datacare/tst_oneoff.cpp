/*
 * Checks two repair runs and three queries on invoice data. programa1 right-aligns invoice numbers
 * and recomputes line and invoice totals, zambreli carries unit prices from incoming invoices into
 * the stock's ulpc, and consul1, consul2 and teste3Orders return rows for reading. Each test seeds
 * its own database through fx_, runs the function and compares table dumps or returned rows. The
 * repair runs report what they changed as text lines, so an empty list from a second run shows
 * that they can be repeated.
 */
#include "datacare_fixture.h"
#include "shell/datacare/oneoff.h"

#include <QtTest>

using namespace fat::datacare;
using fattest::CareFixture;
using fattest::dec;

class TestOneOff : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    const QStringList notaFields_ = {"empr", "nota", "nped", "serie", "totprod", "totnota", "baseicms"};
    const QStringList lineFields_ = {"empr", "nota", "item", "ptotal"};

private slots:
    // Qt Test uses one object for all tests and calls init and cleanup around each of them, so no
    // rows carry over from one test to the next.
    void init() { fx_ = std::make_unique<CareFixture>(); }
    void cleanup() { fx_.reset(); }

    void programa1RealignsAndTotals()
    {
        // The numbers are seeded with different padding: "12" here and "     12" on one of its
        // lines. They belong together only once both are ten characters wide. The total of 999 is
        // wrong on purpose.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "12"}, {"nped", "  77"}, {"serie", ""},
                                    {"entsaida", "S"}, {"totnota", dec("999")}});
        // Invoice 13 has no lines, so its totprod of 5 must drop to zero. Its serie is padded to
        // ten as well, while empty fields stay empty.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "        13"}, {"nped", ""}, {"serie", "1"},
                                    {"entsaida", "S"}, {"totprod", dec("5")}});
        fx_->insert("fatura.nota", {{"empr", "  2"}, {"nota", "12"}, {"entsaida", "E"}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "12"}, {"entsaida", "S"}, {"item", "A"},
                                        {"qtde", dec("3")}, {"punit", dec("1.333333")}, {"ptotal", dec("1")}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "     12"}, {"entsaida", "S"}, {"item", "B"},
                                        {"qtde", dec("2.5")}, {"punit", dec("0.10")}});
        // This line's ptotal is right already, which leaves its number as the one thing to change.
        fx_->insert("fatura.compnota", {{"empr", "  2"}, {"nota", "12"}, {"entsaida", "E"}, {"item", "C"},
                                        {"qtde", dec("1")}, {"punit", dec("7")}, {"ptotal", dec("7")}});

        const OneOffResult first = programa1(*fx_->db);
        QVERIFY2(first.ok(), qPrintable(first.error));
        QVERIFY(!first.changes.isEmpty());
        const QStringList notas = fx_->dump("fatura.nota", notaFields_);
        const QStringList lines = fx_->dump("fatura.compnota", lineFields_);
        QCOMPARE(notas, QStringList({
            // 3 x 1.333333 + 2.5 x 0.10 = 3.999999 + 0.25, rounded once when stored
            "empr=  1;nota=        12;nped=        77;serie=;totprod=4.25;totnota=4.25;baseicms=4.25",
            "empr=  1;nota=        13;nped=;serie=         1;totprod=0.00;totnota=0.00;baseicms=0.00",
            "empr=  2;nota=        12;nped=;serie=;totprod=7.00;totnota=7.00;baseicms=7.00",
        }));
        // Line totals are kept to three decimals: 3 x 1.333333 = 3.999999 is stored as 4.000,
        // replacing the seeded 1.
        QCOMPARE(lines, QStringList({
            "empr=  1;nota=        12;item=A;ptotal=4.000",
            "empr=  1;nota=        12;item=B;ptotal=0.250",
            "empr=  2;nota=        12;item=C;ptotal=7.000",
        }));
        // Each change is printed.
        QVERIFY(!first.changes.filter("totnota: 999.00 -> 4.25").isEmpty());
        // The entry is found by the number as it was before alignment, and there is exactly one
        // because ptotal did not change.
        QVERIFY(first.changes.filter("  2/12").filter("compnota").size() == 1);

        // A second run must find nothing to do and leave both tables as the first one did.
        const OneOffResult second = programa1(*fx_->db);
        QVERIFY(second.ok());
        QCOMPARE(second.changes, QStringList());
        QCOMPARE(fx_->dump("fatura.nota", notaFields_), notas);
        QCOMPARE(fx_->dump("fatura.compnota", lineFields_), lines);
    }

    // An outgoing and an incoming invoice with one number: each is totalled from its own
    // lines, and only the incoming one's prices reach the stock.
    void sharedNumberKeepsEachInvoicesLines()
    {
        // The two invoices differ in entsaida alone, so lines have to be matched on it too.
        // Matching on empr and nota would total both at 50 + 6 = 56.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "        20"}, {"entsaida", "S"}});
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "        20"}, {"entsaida", "E"}, {"emissao", QDate(2024, 2, 1)}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "        20"}, {"entsaida", "S"}, {"item", "PARAFUSO"},
                                        {"qtde", dec("1")}, {"punit", dec("50")}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "        20"}, {"entsaida", "E"}, {"item", "PARAFUSO"},
                                        {"qtde", dec("2")}, {"punit", dec("3")}});
        fx_->insert("estoque.estoque", {{"empr", "  1"}, {"item", "PARAFUSO"}, {"ulpc", dec("0")}});

        const OneOffResult r = programa1(*fx_->db);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(fx_->dump("fatura.nota", {"entsaida", "totprod"}),
                 QStringList({"entsaida=S;totprod=50.00", "entsaida=E;totprod=6.00"}));
        QVERIFY2(zambreli(*fx_->db).ok(), "zambreli");
        // The price comes from the incoming line, 3, and not from the outgoing one, 50.
        QCOMPARE(fx_->dump("estoque.estoque", {"ulpc"}), QStringList{"ulpc=3.000000"});
        const QList<Consul2Row> c2 = consul2(*fx_->db);
        QCOMPARE(c2.size(), 1);
        // fattest::dec gives a variant, ready for insert, so the number has to be taken out of it
        // here.
        QCOMPARE(c2[0].punit, dec("3").value<fat::Decimal>());
    }

    void zambreliKeepsTheLaterPrice()
    {
        // The later invoice by date has the lower number and was stored first.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         1"}, {"entsaida", "E"}, {"emissao", QDate(2024, 5, 10)}});
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         9"}, {"entsaida", "E"}, {"emissao", QDate(2024, 5, 1)}});
        // Has the latest date and the highest price, but it is outgoing and must not count.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         5"}, {"entsaida", "S"}, {"emissao", QDate(2025, 1, 1)}});
        // An incoming invoice without a date must not beat the dated ones, so its price of 1.00 is
        // not taken.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         3"}, {"entsaida", "E"}, {"emissao", QDate()}});
        const QList<QPair<QString, const char *>> lines = {
            {"         1", "12.50"}, {"         9", "10.00"}, {"         5", "99.00"}, {"         3", "1.00"}};
        for (const auto &[nota, price] : lines)
            fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", nota}, {"entsaida", nota == "         5" ? "S" : "E"},
                                            {"item", "PARAFUSO"}, {"punit", dec(price)}});
        // An item without a stock row is passed over: no error, and no row is created for it.
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         9"}, {"entsaida", "E"}, {"item", "SEM ESTOQUE"}, {"punit", dec("3")}});
        fx_->insert("estoque.estoque", {{"empr", "  1"}, {"item", "PARAFUSO"}, {"ulpc", dec("0")}});
        // The same item under another empr, which has no invoices, must keep its 4.
        fx_->insert("estoque.estoque", {{"empr", "  2"}, {"item", "PARAFUSO"}, {"ulpc", dec("4")}});

        const OneOffResult r = zambreli(*fx_->db);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(fx_->dump("estoque.estoque", {"empr", "item", "ulpc"}),
                 QStringList({"empr=  1;item=PARAFUSO;ulpc=12.500000", "empr=  2;item=PARAFUSO;ulpc=4.000000"}));
        // Several incoming prices compete for the item, yet one change is reported: straight from
        // 0 to 12.50, without the 10.00 in between.
        QCOMPARE(r.changes.size(), 1);
        QVERIFY(zambreli(*fx_->db).changes.isEmpty());
    }

    void queries()
    {
        fx_->insert("geral.clientes", {{"clie", dec("7")}, {"nome", "CLIENTE SETE"}, {"fanta", "SETE"}});
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         2"}, {"entsaida", "S"}, {"clie", dec("7")},
                                    {"emissao", QDate(2024, 1, 2)}, {"totnota", dec("10")}});
        // There is no customer 8, so consul1 must leave this invoice out and return invoice 2
        // alone.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         3"}, {"entsaida", "S"}, {"clie", dec("8")}});
        fx_->insert("fatura.nota", {{"empr", "  2"}, {"nota", "         9"}, {"entsaida", "E"}});
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         4"}, {"entsaida", "E"}});
        // Stored before the line of empr 1 but expected after it, so consul2 does not return rows
        // in stored order. The outgoing line Z must not appear.
        fx_->insert("fatura.compnota", {{"empr", "  2"}, {"nota", "         9"}, {"entsaida", "E"}, {"item", "X"}, {"qtde", dec("2")}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         4"}, {"entsaida", "E"}, {"item", "Y"}});
        fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         2"}, {"entsaida", "S"}, {"item", "Z"}});
        fx_->insert("fatura.pedidos", {{"empr", "  1"}, {"nped", "         5"}, {"clie", dec("7")}, {"emissao", QDate(2024, 3, 3)}});

        const QList<Consul1Row> c1 = consul1(*fx_->db);
        QCOMPARE(c1.size(), 1);
        QCOMPARE(c1[0].nota, QString("         2"));
        QCOMPARE(c1[0].nome, QString("CLIENTE SETE"));
        QCOMPARE(c1[0].totnota, *fat::Decimal::parse(QStringLiteral("10")));

        const QList<Consul2Row> c2 = consul2(*fx_->db);
        QCOMPARE(c2.size(), 2);
        QCOMPARE(c2[0].item, QString("Y"));
        QCOMPARE(c2[1].item, QString("X"));

        // The order itself holds just the customer number; fanta is looked up in the customer
        // table.
        const QList<Teste3Order> orders = teste3Orders(*fx_->db);
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders[0].fanta, QString("SETE"));
        QCOMPARE(orders[0].emissao, QDate(2024, 3, 3));
    }
};

QTEST_GUILESS_MAIN(TestOneOff)
#include "tst_oneoff.moc"
