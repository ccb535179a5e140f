// The order's totals from its lines and its planned installments from its terms.
#include "orders_fixture.h"

using namespace fat;
using namespace fat::orders;
using orderst::dec;

namespace {

// Checks two calculations against tables of worked cases: computeTotals for line totals, IPI,
// grand total and weight, and plannedInstallments for due dates and values. The totals test first
// stores units, tax rows, a nature and materials, because the lookups loaded from the database
// decide how a line is priced and taxed. The installments test needs no database; each call
// depends on its arguments alone. Amounts travel as text and become decimals through dec, so no
// expected figure passes through binary floating point.
OrderLine line(const char *item, const char *qtde, const char *punit, const char *peso = "0",
               const char *percdesc = "0", const char *ipi = "0", const char *unid = "UN")
{
    OrderLine l;
    l.item = QString::fromLatin1(item);
    l.nomeitem = l.item;
    l.unid = QString::fromLatin1(unid);
    l.qtde = dec(qtde);
    l.punit = dec(punit);
    l.peso = dec(peso);
    l.percdesc = dec(percdesc);
    l.ipi = dec(ipi);
    return l;
}

} // namespace

class TestOrderTotals : public QObject
{
    Q_OBJECT
private slots:
    void totals_data()
    {
        QTest::addColumn<QString>("codtrib");
        QTest::addColumn<bool>("multipeso");
        QTest::addColumn<int>("nato");
        QTest::addColumn<QList<OrderLine>>("lines");
        QTest::addColumn<QStringList>("ptotals");
        QTest::addColumn<QStringList>("figures"); // totpedi, totipi, totgeral, totpeso

        // 10 × 2.50 is 25.00, less 10 % is 22.50; 10 % IPI on that is 2.25, giving 24.75. The tax
        // row comes from nature 5102.
        QTest::newRow("quantity, discount, IPI taxed by the nature")
            << "N" << false << 5102 << QList<OrderLine>{line("MAT1", "10", "2.50", "0", "10", "10")}
            << QStringList{"22.50"} << QStringList{"22.50", "2.25", "24.75", "0"};
        // KG is stored with kind 2, so the price multiplies the weight: 3.5 × 4.00 is 14.00 and
        // the quantity 7 plays no part.
        QTest::newRow("priced by weight whatever the quantity")
            << "N" << false << 5102 << QList<OrderLine>{line("MAT1", "7", "4.00", "3.5", "0", "0", "KG")}
            << QStringList{"14.00"} << QStringList{"14.00", "0", "14.00", "3.5"};
        // XX is not among the units the test stores, and the line is still priced: 2 × 4.00 is
        // 8.00.
        QTest::newRow("unknown unit priced by weight")
            << "N" << false << 5102 << QList<OrderLine>{line("MAT1", "7", "4.00", "2", "0", "0", "XX")}
            << QStringList{"8.00"} << QStringList{"8.00", "0", "8.00", "2"};
        // With multipeso on, each line weighs quantity times weight: 2 × 1.5 twice is 6. The next
        // case has the same lines with it off and adds the weights as they stand, 3.
        QTest::newRow("weight by quantity")
            << "N" << true << 5102
            << QList<OrderLine>{line("MAT1", "2", "1", "1.5"), line("MAT2", "2", "1", "1.5")}
            << QStringList{"2.00", "2.00"} << QStringList{"4.00", "0", "4.00", "6"};
        QTest::newRow("weight by line")
            << "N" << false << 5102
            << QList<OrderLine>{line("MAT1", "2", "1", "1.5"), line("MAT2", "2", "1", "1.5")}
            << QStringList{"2.00", "2.00"} << QStringList{"4.00", "0", "4.00", "3"};
        QTest::newRow("no nature, no IPI")
            << "N" << false << 0 << QList<OrderLine>{line("MAT1", "10", "2.50", "0", "0", "10")}
            << QStringList{"25.00"} << QStringList{"25.00", "0", "25.00", "0"};
        // With codtrib "M" the missing nature does not matter: MAT1 is on tax row 000 and pays
        // 2.50, while MAT3 is on 040 and pays nothing despite its 10 %.
        QTest::newRow("IPI by the material's tax row")
            << "M" << false << 0
            << QList<OrderLine>{line("MAT1", "10", "2.50", "0", "0", "10"), line("MAT3", "1", "10", "0", "0", "10")}
            << QStringList{"25.00", "10.00"} << QStringList{"35.00", "2.50", "37.50", "0"};
        // NADA keeps a line total of 0 instead of 25.00, and the order's total is MAT1's 1.00
        // alone.
        QTest::newRow("a code that is no material adds nothing")
            << "N" << false << 5102 << QList<OrderLine>{line("NADA", "10", "2.50"), line("MAT1", "1", "1")}
            << QStringList{"0", "1.00"} << QStringList{"1.00", "0", "1.00", "0"};
        // 0.33 less 33.33 % is 0.220011, shown as 0.22 a line. IPI at 5 % is about 0.011 a line,
        // 0.022 for both, hence 0.02 and a total of 0.46. MAT2 is taxed too, although its own tax
        // row is 040, because "N" goes by the nature.
        QTest::newRow("IPI on the unrounded discount, total kept to the cent")
            << "N" << false << 5102
            << QList<OrderLine>{line("MAT1", "1", "0.33", "0", "33.33", "5"), line("MAT2", "1", "0.33", "0", "33.33", "5")}
            << QStringList{"0.22", "0.22"} << QStringList{"0.44", "0.02", "0.46", "0"};
    }
    void totals()
    {
        QFETCH(QString, codtrib);
        QFETCH(bool, multipeso);
        QFETCH(int, nato);
        QFETCH(QList<OrderLine>, lines);
        QFETCH(QStringList, ptotals);
        QFETCH(QStringList, figures);
        orderst::Env env;
        env.setParam("codtrib", codtrib);
        env.setParam("multipeso", multipeso);
        env.addUnit("UN", 1);
        env.addUnit("KG", 2);
        env.addTax("000", "1");
        env.addTax("040", "2");
        env.addNature(5102, "000");
        env.addMaterial("MAT1", "Um", "UN", "10", "000");
        env.addMaterial("MAT2", "Dois", "UN", "10", "040");
        env.addMaterial("MAT3", "Tres", "UN", "10", "040");
        Pedido p;
        p.nato = nato;
        // The lookups are loaded for these lines before the totals are worked out; computeTotals
        // then writes each ptotal back into the list, which the loop below reads.
        const OrderTotals t = computeTotals(lines, TotalsLookups::load(env.db(), p, lines));
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].ptotal, dec(ptotals[i].toLatin1().constData()));
        QCOMPARE(t.totpedi, dec(figures[0].toLatin1().constData()));
        QCOMPARE(t.totipi, dec(figures[1].toLatin1().constData()));
        QCOMPARE(t.totgeral, dec(figures[2].toLatin1().constData()));
        QCOMPARE(t.totpeso, dec(figures[3].toLatin1().constData()));
    }

    void installments_data()
    {
        QTest::addColumn<QDate>("emissao");
        QTest::addColumn<int>("nparc");
        QTest::addColumn<int>("ndias");
        QTest::addColumn<int>("modopag");
        QTest::addColumn<bool>("avista");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("feriado");
        QTest::addColumn<QStringList>("rows"); // "dd/mm/yyyy value"

        const QDate wed(2024, 5, 8);
        // Cash falls on the issue date and the others 30 and 60 days later. The third would be
        // Sunday 07/07 and moves to Monday 08/07. Each value is 100 / 3 cut to 33.33, so the three
        // add up to 99.99.
        QTest::newRow("DD") << wed << 3 << 30 << 1 << true << "100" << true
                            << QStringList{"08/05/2024 33.33", "07/06/2024 33.33", "08/07/2024 33.33"};
        // Mode 2 counts from the Monday after the issue date: Wednesday 08/05 gives 13/05, then 30
        // and 60 days from there.
        QTest::newRow("DFS") << wed << 3 << 30 << 2 << true << "100" << true
                             << QStringList{"13/05/2024 33.33", "12/06/2024 33.33", "12/07/2024 33.33"};
        // Mode 3 counts from the 16th here. 30 days later is Saturday 15/06, moved to Monday
        // 17/06; 60 days later is Monday 15/07, which stays.
        QTest::newRow("DFQ") << wed << 3 << 30 << 3 << true << "100" << true
                             << QStringList{"16/05/2024 33.33", "17/06/2024 33.33", "15/07/2024 33.33"};
        QTest::newRow("no installments") << wed << 0 << 30 << 1 << true << "100" << true << QStringList{};
        QTest::newRow("no days, no cash") << wed << 3 << 0 << 1 << false << "300" << true << QStringList{};
        // Without days between them just the cash installment is planned, yet its value is still a
        // third of the total, 100.00 of 300.
        QTest::newRow("no days, cash only") << wed << 3 << 0 << 1 << true << "300" << true
                                            << QStringList{"08/05/2024 100.00"};
        QTest::newRow("one in cash") << QDate(2024, 5, 11) << 1 << 30 << 1 << true << "50" << true
                                     << QStringList{"13/05/2024 50.00"};
        // With mode 0 the cash date is left on Saturday 11/05, but the second, due Saturday 18/05,
        // still moves to Monday 20/05.
        QTest::newRow("no mode: cash on a Saturday stays")
            << QDate(2024, 5, 11) << 2 << 7 << 0 << true << "10" << true
            << QStringList{"11/05/2024 5.00", "20/05/2024 5.00"};
        // A Monday goes on to the next one: 06/05 gives 13/05, and without cash the first
        // installment comes 10 days after that, 23/05.
        QTest::newRow("DFS from a Monday") << QDate(2024, 5, 6) << 1 << 10 << 2 << false << "10" << false
                                           << QStringList{"23/05/2024 10.00"};
        QTest::newRow("DFQ from the 14th") << QDate(2024, 5, 14) << 1 << 0 << 3 << true << "10" << false
                                           << QStringList{"16/05/2024 10.00"};
        // The 15th already counts from the first of the next month, where the 14th above still
        // gives the 16th. 01/06 is a Saturday and stays, as feriado is off.
        QTest::newRow("DFQ from the 15th") << QDate(2024, 5, 15) << 1 << 0 << 3 << true << "10" << false
                                           << QStringList{"01/06/2024 10.00"};
        QTest::newRow("weekends kept without feriado") << wed << 3 << 30 << 1 << true << "100" << false
                                                       << QStringList{"08/05/2024 33.33", "07/06/2024 33.33",
                                                                      "07/07/2024 33.33"};
    }
    void installments()
    {
        QFETCH(QDate, emissao);
        QFETCH(int, nparc);
        QFETCH(int, ndias);
        QFETCH(int, modopag);
        QFETCH(bool, avista);
        QFETCH(QString, total);
        QFETCH(bool, feriado);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const PlannedInstallment &i :
             plannedInstallments(emissao, nparc, ndias, modopag, avista, dec(total.toLatin1().constData()), feriado))
            got << i.vcto.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + i.valor.toString(2);
        // Comparing whole lists checks the number and order of the installments too, and an empty
        // expectation demands that none is planned.
        QCOMPARE(got, rows);
    }

};

QTEST_MAIN(TestOrderTotals)
#include "tst_ordertotals.moc"
