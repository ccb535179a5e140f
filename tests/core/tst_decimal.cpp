#include "core/decimal.h"

#include <QTest>

using fat::Decimal;

class TstDecimal : public QObject
{
    Q_OBJECT
private slots:
    void rounding_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("out");
        QTest::newRow("half up") << "1.005" << 2 << "1.01";
        QTest::newRow("half away negative") << "-1.005" << 2 << "-1.01";
        QTest::newRow("below half") << "1.004999" << 2 << "1.00";
        QTest::newRow("to whole") << "2.5" << 0 << "3";
        QTest::newRow("negative to whole") << "-2.5" << 0 << "-3";
        QTest::newRow("widen") << "7" << 3 << "7.000";
        QTest::newRow("tiny negative rounds to zero") << "-0.004" << 2 << "0.00";
    }
    void rounding()
    {
        QFETCH(QString, in);
        QFETCH(int, decimals);
        QFETCH(QString, out);
        auto d = Decimal::parse(in);
        QVERIFY(d);
        QCOMPARE(d->rounded(decimals).toString(), out);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("brazilian");
        QTest::addColumn<QString>("plain"); // empty: refused
        QTest::newRow("plain") << "1234.56" << false << "1234.56";
        QTest::newRow("plain blanks sign") << "  -0.5 " << false << "-0.5";
        QTest::newRow("br grouped") << "1.234,56" << true << "1234.56";
        QTest::newRow("br ungrouped") << "1234,56" << true << "1234.56";
        QTest::newRow("br millions") << "-1.234.567,8" << true << "-1234567.8";
        QTest::newRow("br bad group") << "1.23,4" << true << "";
        QTest::newRow("br leading mark") << ".123,4" << true << "";
        QTest::newRow("br long first group") << "1234.567,00" << true << "";
        QTest::newRow("plain comma refused") << "1,5" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("empty") << "   " << false << "";
        QTest::newRow("only fraction") << ",5" << true << "0.5";
    }
    void parsing()
    {
        QFETCH(QString, in);
        QFETCH(bool, brazilian);
        QFETCH(QString, plain);
        auto d = Decimal::parse(in, brazilian ? Decimal::Format::Brazilian : Decimal::Format::Plain);
        if (plain.isEmpty())
            QVERIFY(!d);
        else {
            QVERIFY(d);
            QCOMPARE(d->toString(), plain);
        }
    }

    void formatting()
    {
        QCOMPARE(Decimal::parse(u"1234567.891")->toBrazilian(2), QStringLiteral("1.234.567,89"));
        QCOMPARE(Decimal::parse(u"-999.5")->toBrazilian(2), QStringLiteral("-999,50"));
        QCOMPARE(Decimal::parse(u"0.05")->toBrazilian(2, false), QStringLiteral("0,05"));
        QCOMPARE(Decimal(100).toBrazilian(0), QStringLiteral("100"));
    }

    void arithmetic()
    {
        const Decimal price = *Decimal::parse(u"10.123456");
        const Decimal qty = *Decimal::parse(u"3.333");
        QCOMPARE((price * qty).rounded(2).toString(), QStringLiteral("33.74"));
        QCOMPARE((Decimal(1) - *Decimal::parse(u"0.01")).toString(), QStringLiteral("0.99"));
        QCOMPARE(Decimal(10).divided(Decimal(3), 2).toString(), QStringLiteral("3.33"));
        QCOMPARE(Decimal(-2).divided(Decimal(3), 2).toString(), QStringLiteral("-0.67"));
        QVERIFY(*Decimal::parse(u"1.50") == *Decimal::parse(u"1.5"));
        QVERIFY(*Decimal::parse(u"-1") < Decimal(0));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal(1).divided(Decimal(0), 2));
    }

    void overflow()
    {
        const Decimal big = Decimal::fromMantissa(INT64_MAX, 0);
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, big + Decimal(1));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, big * Decimal(2));
        // Too large a typed number is no value, never an exception.
        bool tooLarge = false;
        QVERIFY(!Decimal::parse(u"99999999999999999999999", Decimal::Format::Plain, &tooLarge));
        QVERIFY(tooLarge);
        QVERIFY(!Decimal::parseBr(u"99.999.999.999.999.999.999,99", &tooLarge));
        QVERIFY(tooLarge);
        QVERIFY(!Decimal::parseBr(u"9223372036,8547758079", &tooLarge)); // too large only with its decimals
        QVERIFY(tooLarge);
        QVERIFY(!Decimal::parseBr(u"12a", &tooLarge));
        QVERIFY(!tooLarge);
        QCOMPARE(Decimal::parse(u"-9223372036854775808")->toString(), QStringLiteral("-9223372036854775808"));
        QVERIFY(!Decimal::parse(u"9223372036854775808"));
        // A field of width 5 with 2 decimals holds up to 99.99.
        QVERIFY(Decimal::parse(u"99.99")->fitsField(5, 2));
        QVERIFY(!Decimal::parse(u"99.995")->fitsField(5, 2));
        QVERIFY(!Decimal::parse(u"100")->fitsField(5, 2));
        QVERIFY(Decimal::parse(u"-9.99")->fitsField(5, 2));
        QVERIFY(!Decimal::parse(u"-10")->fitsField(5, 2));
        QCOMPARE(Decimal::fieldMaximum(5, 2).toString(), QStringLiteral("99.99"));
    }

    void fieldMaximum_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("maximum");
        QTest::newRow("percent") << 6 << 2 << "999.99";
        QTest::newRow("money") << 14 << 2 << "99999999999.99";
        QTest::newRow("whole") << 3 << 0 << "999";
        QTest::newRow("one digit") << 1 << 0 << "9";
        QTest::newRow("no room for the zero") << 3 << 2 << "0.99";
        QTest::newRow("only the zero's room") << 4 << 2 << "9.99";
        QTest::newRow("eighteen nines") << 18 << 0 << "999999999999999999";
        QTest::newRow("wider than the mantissa") << 20 << 0 << "9223372036854775807";
        QTest::newRow("wider, with decimals") << 40 << 4 << "922337203685477.5807";
        QTest::newRow("past 127") << 128 << 2 << "92233720368547758.07";
        QTest::newRow("far past 127") << 400 << 9 << "9223372036.854775807";
    }
    void fieldMaximum()
    {
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, maximum);
        const Decimal max = Decimal::fieldMaximum(width, decimals);
        QCOMPARE(max.toString(), maximum);
        QVERIFY(max.fitsField(width, decimals));
        QVERIFY((-max).fitsField(width + 1, decimals));
        // One step more no longer fits, unless the mantissa itself has run out.
        const Decimal step = Decimal::fromMantissa(1, decimals);
        if (max.mantissa() < INT64_MAX)
            QVERIFY(!(max + step).fitsField(width, decimals));
    }

    void fieldMaximumRefusesWhatNoFieldHolds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::newRow("more decimals than kept") << 20 << Decimal::MaxScale + 1;
        QTest::newRow("negative scale") << 5 << -1;
        QTest::newRow("no room for the point") << 2 << 2;
        QTest::newRow("zero width") << 0 << 0;
    }
    void fieldMaximumRefusesWhatNoFieldHolds()
    {
        QFETCH(int, width);
        QFETCH(int, decimals);
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal::fieldMaximum(width, decimals));
    }

    void narrowFieldsHoldTheirFraction()
    {
        // A field one wider than its decimals holds zero and fractions without a whole digit.
        QVERIFY(Decimal().fitsField(2, 1));
        QVERIFY(Decimal::parse(u"0.9")->fitsField(2, 1));
        QVERIFY(!Decimal(1).fitsField(2, 1));
        QVERIFY(Decimal::parse(u"-0.99")->fitsField(4, 2));
        QVERIFY(!Decimal::parse(u"-1.99")->fitsField(4, 2));
    }

    void productRoundedToTheWantedDecimals()
    {
        // Exact scale 18, far past what the mantissa holds at 9 decimals, yet 2 decimals fit.
        const Decimal a = *Decimal::parse(u"123456789.123456789");
        const Decimal b = *Decimal::parse(u"1000.123456789");
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, a * b);
        QCOMPARE(a.multiplied(b, 2).toString(), QStringLiteral("123472030702.22"));
        // Rounded once: no double rounding through 9 decimals.
        const Decimal c = *Decimal::parse(u"0.049999999");
        const Decimal tenth = *Decimal::parse(u"0.1");
        QCOMPARE((c * tenth).rounded(2).toString(), QStringLiteral("0.01"));
        QCOMPARE(c.multiplied(tenth, 2).toString(), QStringLiteral("0.00"));
        QCOMPARE(Decimal::parse(u"-1.005")->multiplied(Decimal(1), 2).toString(), QStringLiteral("-1.01"));
        QCOMPARE(Decimal(3).multiplied(*Decimal::parse(u"0.5"), 4).toString(), QStringLiteral("1.5000"));
        // A product too large even at the wanted decimals still says so.
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal::fromMantissa(INT64_MAX, 0).multiplied(Decimal(2), 0));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal(1).multiplied(Decimal(1), Decimal::MaxScale + 1));
    }
};

QTEST_APPLESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
