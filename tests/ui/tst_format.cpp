#include "ui/format.h"

#include <QLineEdit>
#include <QTest>

using namespace fat::ui;

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void masks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full") << "01020304" << "XX.XX.XX.XX" << "01.02.03.04";
        QTest::newRow("short") << "0102" << "XX.XX.XX.XX" << "01.02.  .  ";
        QTest::newRow("no mask") << "AB" << "" << "AB";
        QTest::newRow("dots typed as data") << "1.2." << "" << "1.2.";
    }
    void masks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QCOMPARE(applyMask(stored, mask), shown);
        QCOMPARE(stripMask(shown, mask).trimmed(), stored.trimmed());
    }

    void maskedBoxStoresWithoutLiterals()
    {
        QLineEdit box;
        box.setInputMask(qtInputMask(QStringLiteral("XX.XX.XX.XX")));
        box.setFocus();
        box.setCursorPosition(0);
        QTest::keyClicks(&box, QStringLiteral("01020304"));
        QCOMPARE(box.displayText(), QStringLiteral("01.02.03.04"));
        QCOMPARE(stripMask(box.displayText(), QStringLiteral("XX.XX.XX.XX")), QStringLiteral("01020304"));
    }

    void upperCaseAsTyped()
    {
        QLineEdit box;
        makeUpperCase(&box);
        QTest::keyClicks(&box, QStringLiteral("spv"));
        QCOMPARE(box.text(), QStringLiteral("SPV"));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // plain; empty: not an amount
        QTest::newRow("marks") << "1.234,56" << "1234.56";
        QTest::newRow("empty is zero") << "" << "0";
        QTest::newRow("not an amount") << "12a" << "";
        QTest::newRow("plain point is refused") << "1,234.56" << "";
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const auto d = parseAmount(text);
        QCOMPARE(d.has_value(), !value.isEmpty());
        if (d)
            QCOMPARE(*d, *fat::Decimal::parse(value));
        QCOMPARE(formatAmount(fat::Decimal::fromMantissa(123456, 2), 2), QStringLiteral("1.234,56"));
        QLineEdit box;
        useBrazilianMarks(&box);
        QCOMPARE(box.locale().decimalPoint(), QStringLiteral(","));
    }
};

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
