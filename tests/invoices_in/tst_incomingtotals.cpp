// The incoming invoice's totals and taxes as the shared engine computes them with the
// incoming options: line values, IPI and ICMS by the tax row, reducer, IPI in the ICMS base,
// netted ICMS, no nature, freight by payer and switches.
#include "documents/taxengine.h"

#include <QTest>

using namespace fat;
using namespace fat::documents;

namespace {

// The parse result is dereferenced unchecked, so pass only text that parses, with a point as
// decimal separator ("2.50").
Decimal d(const char *v) { return *Decimal::parse(QString::fromLatin1(v)); }

// The defaults describe a plain taxed line: 10 x 10 = 100, ICMS 12 % = 12, no IPI, no freight. A
// test changes only what it examines. The text members are bare pointers, so what they point to
// must outlive the call to run().
struct Case
{
    const char *tipi = "1";
    const char *ticms = "1";
    const char *redicms = "0";
    bool icms_ipi = false;
    bool destaca = false;
    int nato = 5;
    int multip = 1; // 0: the unit is not in the table
    const char *qtde = "10";
    const char *peso = "0";
    const char *punit = "10";
    const char *ipi = "0";
    const char *rate = "12";
    // Freight.
    bool somafret = false;
    bool freteicms = false;
    int rfret = 1;
    const char *frete = "0";
};

// Builds parameters, lookups, header and lines in memory, so no database is needed. The codes
// chain together: the line's A1 finds the material, whose T1 finds the tax row; changing one of
// them alone breaks the chain.
TaxResult run(const Case &c, bool storedLines = false)
{
    ParametrFields par;
    par.calc_icms = u'M';
    par.codtrib = u'M';
    par.somafret = c.somafret;
    par.freteicms = c.freteicms;
    TaxLookups lk;
    lk.addMaterial({QStringLiteral("A1"), QStringLiteral("T1"), d(c.rate)});
    // Leaving the unit out of the lookups is how a case makes the engine fall back from quantity
    // to weight.
    if (c.multip != 0)
        lk.addUnidade({QStringLiteral("UN"), c.multip});
    lk.addTributac({QStringLiteral("T1"), QChar::fromLatin1(c.tipi[0]), QChar::fromLatin1(c.ticms[0]), d(c.redicms),
                    c.icms_ipi, c.destaca});
    NotaFields n;
    n.nato = c.nato;
    n.rfret = c.rfret;
    n.frete = d(c.frete);
    CompnotaFields l;
    l.item = QStringLiteral("A1");
    l.unid = QStringLiteral("UN");
    l.qtde = d(c.qtde);
    l.peso = d(c.peso);
    l.punit = d(c.punit);
    l.ipi = d(c.ipi);
    // A blank line always follows the real one, so the figures also show that blank rows are
    // tolerated.
    CompnotaFields empty;
    return TaxEngine(par, TaxOptions::incoming(storedLines)).compute(n, {l, empty}, lk, Decimal());
}

} // namespace

class TestIncomingTotals : public QObject
{
    Q_OBJECT
private slots:
    // The number in "which" selects the matching case in figures(), so the two lists must be
    // changed together.
    void figures_data()
    {
        QTest::addColumn<int>("which");
        // totprod, totnota, baseipi, totipi, isentaipi, baseicms, toticms, isentaicms, outrasicms, ptotal
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("taxed, 10 x 10") << 0 << QStringList{"100", "100", "100", "0", "0", "100", "12", "0", "0", "100"};
        QTest::newRow("10 x 2.50 by quantity") << 1 << QStringList{"25", "25", "25", "0", "0", "25", "3", "0", "0", "25"};
        // The weight replaces the quantity of 10: 4 x 2.50 = 10, and 12 % of that is 1.2.
        QTest::newRow("unit missing: weight 4 x 2.50") << 2 << QStringList{"10", "10", "10", "0", "0", "10", "1.2", "0", "0", "10"};
        QTest::newRow("exempt IPI and ICMS") << 3 << QStringList{"100", "100", "0", "0", "100", "0", "0", "100", "0", "100"};
        // The reducer takes 20 % off the ICMS base alone: 100 becomes 80, and 12 % of 80 is 9.6.
        // The invoice total stays 100.
        QTest::newRow("reducer 20") << 4 << QStringList{"100", "100", "100", "0", "0", "80", "9.6", "0", "0", "100"};
        // IPI is 10 % of 100 = 10. It enters both the total and the ICMS base, so ICMS is 12 % of
        // 110 = 13.2.
        QTest::newRow("IPI in the ICMS base") << 5 << QStringList{"100", "110", "100", "10", "0", "110", "13.2", "0", "0", "100"};
        // The ICMS of 12 is taken out of the products, 100 - 12 = 88, and the IPI of 10 brings the
        // total to 98. The line value itself stays 100.
        QTest::newRow("destaca: netted, no ICMS, IPI counted")
            << 6 << QStringList{"88", "98", "100", "10", "0", "0", "0", "0", "0", "100"};
        // The case sets an IPI of 10 %, yet with nature 0 no tax figure is filled and the total
        // stays 100.
        QTest::newRow("no nature: products and total only") << 7 << QStringList{"100", "100", "0", "0", "0", "0", "0", "0", "0", "100"};
        QTest::newRow("other ICMS") << 8 << QStringList{"100", "100", "100", "0", "0", "0", "0", "0", "100", "100"};
    }

    void figures()
    {
        QFETCH(int, which);
        QFETCH(QStringList, expected);
        Case c;
        // Row 0 has no case of its own and runs on the defaults of Case.
        switch (which) {
        case 1: c.punit = "2.50"; break;
        case 2: c.multip = 0; c.peso = "4"; c.punit = "2.50"; break;
        case 3: c.tipi = "2"; c.ticms = "2"; break;
        case 4: c.redicms = "20"; break;
        case 5: c.icms_ipi = true; c.ipi = "10"; break;
        case 6: c.destaca = true; c.ipi = "10"; break;
        case 7: c.nato = 0; c.ipi = "10"; break;
        case 8: c.ticms = "3"; break;
        default: break;
        }
        const TaxResult r = run(c);
        QVERIFY(!r.overflow);
        const NotaFields &n = r.nota;
        // The order must match the expected lists, since the loop compares by position and reports
        // only the field's index.
        const QList<Decimal> got{n.totprod, n.totnota, n.baseipi, n.totipi, n.isentaipi,
                                 n.baseicms, n.toticms, n.isentaicms, n.outrasicms, r.lines.first().ptotal};
        for (int k = 0; k < got.size(); ++k)
            QVERIFY2(got[k] == d(expected[k].toLatin1().constData()),
                     qPrintable(QStringLiteral("field %1: %2").arg(k).arg(got[k].toString())));
        // The empty row adds nothing and keeps its zeros.
        QVERIFY(r.lines.last().ptotal.isZero());
        QCOMPARE(r.countedLines, 1);
    }

    // Freight enters the total (and with freteicms the ICMS base at the line's rate) only with
    // somafret, the issuer paying and an ICMS-taxed row; a recompute carries it.
    void freight_data()
    {
        QTest::addColumn<bool>("somafret");
        QTest::addColumn<int>("rfret");
        QTest::addColumn<QString>("ticms");
        QTest::addColumn<QString>("frete");
        QTest::addColumn<QString>("totnota");
        QTest::addColumn<QString>("baseicms");
        QTest::addColumn<QString>("toticms");
        // Freight raises both total and base: 100 + 50 = 150, and 12 % of 150 is 18.
        QTest::newRow("50") << true << 1 << "1" << "50" << "150" << "150" << "18";
        QTest::newRow("80") << true << 1 << "1" << "80" << "180" << "180" << "21.6";
        QTest::newRow("recipient pays") << true << 2 << "1" << "50" << "100" << "100" << "12";
        QTest::newRow("somafret off") << false << 1 << "1" << "50" << "100" << "100" << "12";
        // With an exempt row the freight stays out of the total as well, although somafret is on
        // and the payer is 1.
        QTest::newRow("row not taxed") << true << 1 << "2" << "50" << "100" << "0" << "0";
    }

    void freight()
    {
        QFETCH(bool, somafret);
        QFETCH(int, rfret);
        QFETCH(QString, ticms);
        QFETCH(QString, frete);
        QFETCH(QString, totnota);
        QFETCH(QString, baseicms);
        QFETCH(QString, toticms);
        Case c;
        c.somafret = somafret;
        c.freteicms = true;
        c.rfret = rfret;
        // Case keeps only pointers, so the bytes live in named locals until run() has returned; a
        // temporary would be gone by then.
        const QByteArray t = ticms.toLatin1(), f = frete.toLatin1();
        c.ticms = t.constData();
        c.frete = f.constData();
        const TaxResult r = run(c);
        QCOMPARE(r.nota.totnota, d(totnota.toLatin1().constData()));
        QCOMPARE(r.nota.baseicms, d(baseicms.toLatin1().constData()));
        QCOMPARE(r.nota.toticms, d(toticms.toLatin1().constData()));
    }

    // The work list holds the line value to the cent, the stored lines to three decimals; the
    // totals are the same either way.
    void lineValueDecimals()
    {
        // 3 x 0.3333 = 0.9999, which rounds to 1.00 at two decimals and to 1.000 at three. Both
        // compare equal to 1, so the scale is checked separately to tell the two modes apart.
        Case c;
        c.qtde = "3";
        c.punit = "0.3333";
        const TaxResult work = run(c, false);
        const TaxResult stored = run(c, true);
        QCOMPARE(work.lines.first().ptotal, d("1"));
        QCOMPARE(work.lines.first().ptotal.scale(), 2);
        QCOMPARE(stored.lines.first().ptotal, d("1"));
        QCOMPARE(stored.lines.first().ptotal.scale(), 3);
        QCOMPARE(work.nota.totnota, stored.nota.totnota);
        QCOMPARE(work.nota.toticms, stored.nota.toticms);
    }
};

// No application object is created; these tests only calculate and open no window.
QTEST_APPLESS_MAIN(TestIncomingTotals)
#include "tst_incomingtotals.moc"
