/*
 * Fixes the behaviour of the exact decimal type used for amounts: rounding, reading and writing in
 * plain and Brazilian notation, arithmetic, and limits. Values are built from text rather than
 * from double, so a case such as 1.005 is exactly on the half and tests the rounding rule itself.
 * Malformed text yields no value, whereas a number too large to hold, or a division by zero,
 * throws DecimalError.
 */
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
        // Halves move away from zero on both sides, so -1.005 becomes -1.01 and not -1.00.
        QTest::newRow("half away negative") << "-1.005" << 2 << "-1.01";
        QTest::newRow("below half") << "1.004999" << 2 << "1.00";
        QTest::newRow("to whole") << "2.5" << 0 << "3";
        QTest::newRow("negative to whole") << "-2.5" << 0 << "-3";
        QTest::newRow("widen") << "7" << 3 << "7.000";
        // A negative that rounds to zero loses its sign; "-0.00" must not appear.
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
        // An empty string works as the marker for refusal because no accepted row prints as empty
        // text.
        QTest::addColumn<QString>("plain"); // empty: refused
        QTest::newRow("plain") << "1234.56" << false << "1234.56";
        QTest::newRow("plain blanks sign") << "  -0.5 " << false << "-0.5";
        QTest::newRow("br grouped") << "1.234,56" << true << "1234.56";
        QTest::newRow("br ungrouped") << "1234,56" << true << "1234.56";
        QTest::newRow("br millions") << "-1.234.567,8" << true << "-1234567.8";
        // Once grouping marks are used, each group after the first needs exactly three digits and
        // the first needs one to three. Hence 1.23,4 and 1234.567,00 are refused, while 1234,56
        // without marks is fine.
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
        // The value is rounded to the requested decimals, and the grouping marks are added to the
        // whole part only.
        QCOMPARE(Decimal::parse(u"1234567.891")->toBrazilian(2), QStringLiteral("1.234.567,89"));
        QCOMPARE(Decimal::parse(u"-999.5")->toBrazilian(2), QStringLiteral("-999,50"));
        QCOMPARE(Decimal::parse(u"0.05")->toBrazilian(2, false), QStringLiteral("0,05"));
        QCOMPARE(Decimal(100).toBrazilian(0), QStringLiteral("100"));
    }

    void arithmetic()
    {
        const Decimal price = *Decimal::parse(u"10.123456");
        const Decimal qty = *Decimal::parse(u"3.333");
        // The exact product is 33.741478848; rounding comes afterwards, as a separate step.
        QCOMPARE((price * qty).rounded(2).toString(), QStringLiteral("33.74"));
        QCOMPARE((Decimal(1) - *Decimal::parse(u"0.01")).toString(), QStringLiteral("0.99"));
        QCOMPARE(Decimal(10).divided(Decimal(3), 2).toString(), QStringLiteral("3.33"));
        // Division rounds to the given decimals by the same rule as rounded: -0.666... becomes
        // -0.67.
        QCOMPARE(Decimal(-2).divided(Decimal(3), 2).toString(), QStringLiteral("-0.67"));
        // Equality goes by value, not by the number of decimals stored.
        QVERIFY(*Decimal::parse(u"1.50") == *Decimal::parse(u"1.5"));
        QVERIFY(*Decimal::parse(u"-1") < Decimal(0));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal(1).divided(Decimal(0), 2));
    }

    void overflow()
    {
        // This is the largest whole number a signed 64-bit mantissa holds, so one more must throw
        // instead of wrapping round to a negative.
        const Decimal big = Decimal::fromMantissa(INT64_MAX, 0);
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, big + Decimal(1));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, big * Decimal(2));
        QVERIFY_THROWS_EXCEPTION(fat::DecimalError, Decimal::parse(u"99999999999999999999999"));
        // A field of width 5 with 2 decimals holds up to 99.99.
        QVERIFY(Decimal::parse(u"99.99")->fitsField(5, 2));
        // The value is judged after rounding: 99.995 becomes 100.00, which needs six characters.
        QVERIFY(!Decimal::parse(u"99.995")->fitsField(5, 2));
        QVERIFY(!Decimal::parse(u"100")->fitsField(5, 2));
        // The minus sign takes one of the five places, so -9.99 fits and -10.00 does not.
        QVERIFY(Decimal::parse(u"-9.99")->fitsField(5, 2));
        QVERIFY(!Decimal::parse(u"-10")->fitsField(5, 2));
        QCOMPARE(Decimal::fieldMaximum(5, 2).toString(), QStringLiteral("99.99"));
    }
};

QTEST_APPLESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
