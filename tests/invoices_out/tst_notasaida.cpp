// The outgoing invoice window's rules that need no widget.
#include "invoices_out/notasaida.h"
#include "pnota_fixture.h"

#include <QTest>

using namespace fat;
using namespace fat::invoices_out;

// Calls the window's rules as plain functions. Tests that need tables build their own pnotat::Env
// and the others work on a row in memory, so no test depends on what another one stored.
class TestNotaSaida : public QObject
{
    Q_OBJECT
private slots:
    void exitTimeTakesTheColons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("six digits") << "143005" << "14:30:05";
        // A time that already has its colons comes back unchanged, so the rule can be applied to a
        // stored value again.
        QTest::newRow("already stored") << "14:30:05" << "14:30:05";
        // Blanks among the digits count as zeros: "3 " becomes 30 and the empty seconds become 00.
        QTest::newRow("mask half typed") << "14:3 :  " << "14:30:00";
        // With no digit at all the result is empty, not 00:00:00, so a missing time stays distinct
        // from midnight.
        QTest::newRow("blank") << "  :  :  " << "";
    }
    void exitTimeTakesTheColons()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(exitTime(typed), stored);
    }

    void cnpjAndComboTexts()
    {
        QCOMPARE(formattedCnpj("12345678000195"), QStringLiteral("12 345 678/0001 95"));
        data::Row c;
        // The trailing blanks must not show up before the bracket in the combined text.
        c.set("nome", "Cliente Um   ");
        c.setDecimal("clie", Decimal(42));
        c.set("cgc", "12345678000195");
        QCOMPARE(customerText(c), QStringLiteral("Cliente Um (42) (12 345 678/0001 95)"));
        // The second argument is the width the code is right-aligned to: 7 in four places takes
        // three blanks before it, 3 in three places takes two.
        QCOMPARE(codeText(7, 4, "Agente"), QStringLiteral("   7 - Agente"));
        QCOMPARE(codeText(3, 3, "Transp"), QStringLiteral("  3 - Transp"));
        // The eleven digits are split 5-3-3.
        QCOMPARE(costCentreText("00001001002", "Vendas"), QStringLiteral("00001.001.002 - Vendas"));
    }

    // The column table by parameters, and the header's discount box.
    void montagridByParameters_data()
    {
        QTest::addColumn<bool>("substrib");
        QTest::addColumn<int>("ndecimal");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mododesc");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("priceMask");
        QTest::addColumn<int>("header");
        // The columns every case shares, in two parts, because a line discount column goes between
        // them. The tax column, when present, comes after the tail and before ptotal.
        const QStringList base = {"item", "nomeitem", "unid", "qtde", "peso"};
        const QStringList tail = {"punit", "ipi"};
        // Held as int because the test data column is int; the result's header is cast the same
        // way before it is compared.
        const int none = int(GridShape::HeaderDiscount::None), pct = int(GridShape::HeaderDiscount::Percent),
                  val = int(GridShape::HeaderDiscount::Value);
        // With "S" there is neither a discount column nor a header box, whatever mododesc says:
        // this row has P and the next one V.
        QTest::newRow("S, no ST") << false << 2 << "S" << "P" << base + tail + QStringList{"ptotal"}
                                  << "9,999,999,999.99" << none;
        QTest::newRow("S, ST") << true << 2 << "S" << "V" << base + tail + QStringList{"substrib", "ptotal"}
                               << "9,999,999,999.99" << none;
        // With "N" the discount sits in the header, and mododesc picks a percentage or a value
        // box. The price mask gets as many decimals as ndecimal asks for, here three.
        QTest::newRow("N, P") << false << 3 << "N" << "P" << base + tail + QStringList{"ptotal"}
                              << "9,999,999,999.999" << pct;
        QTest::newRow("N, V") << false << 6 << "N" << "V" << base + tail + QStringList{"ptotal"}
                              << "9,999,999,999.999999" << val;
        // With "M" the discount is a column on each line, percdesc or valodesc by mododesc. An
        // ndecimal of 7 falls back to two decimals, while 6 in the row above is still taken as it
        // is.
        QTest::newRow("M, P") << false << 7 << "M" << "P" << base + QStringList{"percdesc"} + tail + QStringList{"ptotal"}
                              << "9,999,999,999.99" << none;
        QTest::newRow("M, V") << true << 4 << "M" << "V"
                              << base + QStringList{"valodesc"} + tail + QStringList{"substrib", "ptotal"}
                              << "9,999,999,999.9999" << none;
    }
    void montagridByParameters()
    {
        QFETCH(bool, substrib);
        QFETCH(int, ndecimal);
        QFETCH(QString, desconto);
        QFETCH(QString, mododesc);
        data::Row p;
        p.set("substrib", substrib);
        p.setDecimal("ndecimal", Decimal(ndecimal));
        p.set("desconto", desconto);
        p.set("mododesc", mododesc);
        const GridShape s = montagrid(p);
        QTEST(s.fields(), "fields");
        QTEST(s.priceMask(), "priceMask");
        QTEST(int(s.header), "header");
    }

    // Blank; held by another outgoing invoice of the company, printed and cancelled ones
    // included; an incoming invoice or another company's number does not count.
    void presalvaMessages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "   " << "Nota Fiscal nº - não informada.";
        QTest::newRow("listed") << "100" << "Nota fiscal 100 já cadastrada.";
        // Typed with a leading blank, yet matched, and reported without it.
        QTest::newRow("printed") << " 101" << "Nota fiscal 101 já cadastrada.";
        QTest::newRow("cancelled") << "102" << "Nota fiscal 102 já cadastrada.";
        QTest::newRow("incoming only") << "200" << "";
        QTest::newRow("other company only") << "300" << "";
        QTest::newRow("free") << "400" << "";
    }
    void presalvaMessages()
    {
        QFETCH(QString, typed);
        pnotat::Env env;
        env.addInvoice("100");
        // The same spec is reused for both invoices, so impressa has to go back to false before
        // the second; otherwise 102 would be printed as well as cancelled and would not test
        // cancellation alone.
        pnotat::InvoiceSpec s;
        s.nota = "101";
        s.impressa = true;
        env.addInvoice(s);
        s.nota = "102";
        s.impressa = false;
        s.cancela = true;
        env.addInvoice(s);
        pnotat::InvoiceSpec in;
        in.nota = "200";
        in.entsaida = "E";
        in.origem = "pnotaent";
        env.addInvoice(in);
        pnotat::InvoiceSpec other;
        other.nota = "300";
        other.empr = "  2";
        env.addInvoice(other);

        documents::InvoiceStore store(env.db());
        documents::Nota n = documents::newNota("  1", "S", "pnota");
        // Given exactly as typed, without alignedNumber, so matching it with the stored number is
        // up to presalvaMessage.
        n.nota = typed;
        QTEST(presalvaMessage(store, n), "message");
    }

    // The table refuses a second outgoing invoice of a number, not only the window's check.
    void numberUniquePerCompanyAndDirection()
    {
        pnotat::Env env;
        env.addInvoice("100");
        documents::InvoiceStore store(env.db());
        documents::Invoice dup;
        dup.nota = documents::newNota("  1", "S", "pnota");
        dup.nota.nota = documents::alignedNumber("100");
        QCOMPARE(store.save(dup).kind, data::WriteResult::Kind::DuplicateKey);
        // Same company and same number as the refused one; only the direction and origin differ,
        // and that is enough for the save to pass.
        documents::Invoice in;
        in.nota = documents::newNota("  1", "E", "pnotaent");
        in.nota.nota = documents::alignedNumber("100");
        QVERIFY(store.save(in).ok());
    }

    void listFilterShowsOnlyUnprintedOutgoingOfTheCompany()
    {
        // Invoices 2 to 5 each break a single condition of the filter: printed, cancelled,
        // incoming, another company. The spec is reused, so each step first restores the field
        // changed before it; a forgotten reset would let an invoice be left out for the wrong
        // reason.
        pnotat::Env env;
        env.addInvoice("1");
        pnotat::InvoiceSpec s;
        s.nota = "2";
        s.impressa = true;
        env.addInvoice(s);
        s.nota = "3";
        s.impressa = false;
        s.cancela = true;
        env.addInvoice(s);
        s.nota = "4";
        s.cancela = false;
        s.entsaida = "E";
        env.addInvoice(s);
        s.nota = "5";
        s.entsaida = "S";
        s.empr = "  2";
        env.addInvoice(s);
        s.nota = "6";
        s.empr = "  1";
        s.origem = "pnotaped"; // another window's invoice is listed too
        env.addInvoice(s);
        QStringList listed;
        for (const data::Row &r : env.db().table("fatura.nota").rows(listFilter("  1")))
            listed << r.text("nota").trimmed();
        QCOMPARE(listed, (QStringList{"1", "6"}));
    }

    // Customer choice: agent and percentage; defaults copied with zeros; usual materials.
    void customerChoice()
    {
        pnotat::Env env;
        env.declareCustomerTables();
        // Three cases of agent: customer 1 has one that exists, customer 2 points to agent 9,
        // which is not in the table, and customer 3 has none.
        env.addAgent(7, "Agente", "5.5");
        env.addCustomer(1, "Com agente", 7);
        env.addCustomer(2, "Agente inexistente", 9);
        env.addCustomer(3, "Sem agente", 0);
        // After the customer code come nparc, ndias, modopag, avista, nato and transp, as the
        // checks below read them back.
        env.setCustomerDefaults(1, 3, 30, 1, true, 512, 4);
        env.setCustomerDefaults(3, 0, 0, 0, false, 0, 0);

        documents::Nota n = documents::newNota("  1", "S", "pnota");
        // Starting values that no customer here would give, so a change shows that the choice
        // replaced them.
        n.vend = 2;
        n.pcomi = Decimal(1);
        chooseCustomer(env.db(), n, 1);
        QCOMPARE(n.clie, 1);
        QCOMPARE(n.vend, 7);
        QCOMPARE(n.pcomi.toString(2), QStringLiteral("5.50"));
        chooseCustomer(env.db(), n, 2); // agent not found: the percentage stays
        QCOMPARE(n.vend, 9);
        QCOMPARE(n.pcomi.toString(2), QStringLiteral("5.50"));
        chooseCustomer(env.db(), n, 3); // no agent: both stay
        QCOMPARE(n.vend, 9);

        // Set directly, because copyBillingDefaults takes the customer from the invoice itself.
        n.clie = 1;
        QVERIFY(copyBillingDefaults(env.db(), n));
        QCOMPARE(n.nparc, 3);
        QCOMPARE(n.ndias, 30);
        QCOMPARE(n.modopag, 1);
        QCOMPARE(n.avista, true);
        QCOMPARE(n.nato, 512);
        QCOMPARE(n.transp, 4);
        n.clie = 3; // zeros are copied too
        QVERIFY(copyBillingDefaults(env.db(), n));
        QCOMPARE(n.nparc, 0);
        QCOMPARE(n.avista, false);
        QCOMPARE(n.nato, 0);
        QCOMPARE(n.transp, 0);
        // No such customer: the copy reports false.
        n.clie = 99;
        QVERIFY(!copyBillingDefaults(env.db(), n));

        env.addMaterial("A1", "Parafuso", "PC");
        env.addMaterial("B2", "Porca", "KG");
        env.addUsual(1, "A1");
        env.addUsual(1, "B2");
        env.addUsual(1, "ZZ"); // material deleted: an empty name
        env.addUsual(3, "A1");
        // The last argument caps the list. Customer 1 has three usual materials, so a limit of 2
        // keeps A1 and B2 and drops ZZ.
        const QList<documents::Compnota> usual = usualMaterials(env.db(), 1, 2);
        QCOMPARE(usual.size(), 2); // no more than the work list's rows
        QCOMPARE(usual[0].item, QStringLiteral("A1"));
        QCOMPARE(usual[0].nomeitem, QStringLiteral("Parafuso"));
        QCOMPARE(usual[1].unid, QStringLiteral("KG"));
        // With room for all three, the line for ZZ stays in the list with an empty name. The A1 of
        // customer 3 is not mixed in.
        const QList<documents::Compnota> all = usualMaterials(env.db(), 1, 10);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[2].nomeitem, QString());
    }
};

FAT_WINDOW_TEST_MAIN(TestNotaSaida)
#include "tst_notasaida.moc"
