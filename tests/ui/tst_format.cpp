/*
 * Tests how masked boxes, capitals and Brazilian amounts turn typed text into stored values. The
 * mask tests first convert strings directly with applyMask and stripMask, then send keystrokes to
 * a QLineEdit. Most of the typing tests bind that box to a RecordForm and read the field back by
 * name, so they cover the path from key to stored value. A slot whose name ends in _data supplies
 * the rows, and the slot of the same name without it runs once for each row.
 */
#include "ui/format.h"
#include "ui/recordform.h"

#include <QApplication>
#include <QKeyEvent>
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
        // Slots with no stored character show as blanks while the literals stay, so four stored
        // characters still give the full eleven on screen.
        QTest::newRow("short") << "0102" << "XX.XX.XX.XX" << "01.02.  .  ";
        QTest::newRow("no mask") << "AB" << "" << "AB";
        // With no mask the points belong to the value, so stripMask must leave them in.
        QTest::newRow("dots typed as data") << "1.2." << "" << "1.2.";
    }
    void masks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QCOMPARE(applyMask(stored, mask), shown);
        // Stripping the short row gives "0102" followed by the blanks of its empty slots; trimming
        // both sides keeps that padding out of the comparison.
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

    void maskSlotsTakeWhatTheySay_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The mask has 2+3+3+4+2 = 14 slots and the typed text 14 digits. Each letter must be
        // dropped without using up a slot, or the last digits would find no room.
        QTest::newRow("9 takes digits only") << "99 999 999/9999 99" << "1a2b3c4d5e6f7g8h9i0j1k2l3m4" << "12345678901234";
        QTest::newRow("9 takes no sign") << "999" << "-1+2" << "12";
        // Six digits fill the first group of five and run on into the second; the slots left empty
        // add nothing to the value read.
        QTest::newRow("cost centre") << "99999.999.999" << "12x345a6" << "123456";
        // A phone slot holds a digit or a blank: a typed sign is no digit and is dropped.
        QTest::newRow("# takes digits and blanks, no sign") << "####" << "-1a +" << "1";
        QTest::newRow("X takes anything") << "XXX" << "a-1" << "a-1";
        // Only the first two slots change case; the c lands in an X slot and stays small.
        QTest::newRow("! turns letters to capitals") << "!!X" << "abc" << "ABc";
        QTest::newRow("literals are not stored") << "XX.XX" << "abcd" << "abcd";
    }
    void maskSlotsTakeWhatTheySay()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The field is made as wide as the mask has slots, literals not counted: "XX.XX" gives 4,
        // not 5.
        int positions = 0;
        for (QChar c : mask)
            positions += isMaskSlot(c) ? 1 : 0;
        const fat::data::FieldDef field{QStringLiteral("code"), fat::data::FieldType::Character, positions, 0};
        RecordForm form;
        QLineEdit box;
        form.bindText(field, &box, mask);
        box.show();
        box.setFocus();
        // Typing must begin at the first slot, because in a masked box the cursor position decides
        // which slot a key fills.
        box.setCursorPosition(0);
        QTest::keyClicks(&box, typed);
        QCOMPARE(form.find(QStringLiteral("code"))->read().toString(), stored);
    }

    // Separators typed with the number are skipped, never stored, and never carry the
    // cursor past slots still to fill.
    void typedSeparatorsAreSkipped_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString fone = QStringLiteral("(####)-####.####");
        const QString companyFone = QStringLiteral("(####)-(####-####)");
        QTest::newRow("phone as printed") << fone << "(0014)-3322.1100" << "001433221100";
        // A separator need not match the mask's own: the second dash falls where the mask has a
        // point and is skipped all the same.
        QTest::newRow("phone with dashes") << fone << "0014-3322-1100" << "001433221100";
        // The point comes after two digits of a four-slot group. It is dropped and the cursor
        // stays, so 1 and 4 fill slots three and four; a jump to the next group would leave a gap
        // in the stored value.
        QTest::newRow("phone, separator early") << fone << "00.14" << "0014";
        QTest::newRow("company phone as printed") << companyFone << "(0014)-(3322-1100)" << "001433221100";
        QTest::newRow("company phone, closing bracket early") << companyFone << "0014)3322)1100" << "001433221100";
        // An X slot accepts any character, yet the points typed between the pairs are not stored.
        // AB, cd, 12 and 34 fill all eight slots, so 56 finds no room and is lost.
        QTest::newRow("fiscal class with points") << "XX.XX.XX.XX" << "AB.cd.12.34.56" << "ABcd1234";
        // Points are typed where this mask has blanks, and are skipped just as the matching dash
        // is.
        QTest::newRow("CPF with its marks") << "999 999 999-99" << "123.456.789-09" << "12345678909";
        QTest::newRow("CEP with its dash") << "99999-999" << "12345-678" << "12345678";
        QTest::newRow("cost centre with its points") << "99999.999.999" << "10000.200.300" << "10000200300";
    }
    void typedSeparatorsAreSkipped()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        int positions = 0;
        for (QChar c : mask)
            positions += isMaskSlot(c) ? 1 : 0;
        const fat::data::FieldDef field{QStringLiteral("code"), fat::data::FieldType::Character, positions, 0};
        RecordForm form;
        QLineEdit box;
        form.bindText(field, &box, mask);
        box.show();
        box.setFocus();
        box.setCursorPosition(0);
        QTest::keyClicks(&box, typed);
        QCOMPARE(form.find(QStringLiteral("code"))->read().toString(), stored);
    }

    // QChar::isDigit() is true for U+0663, the Arabic-Indic three, so a slot tested that way would
    // let it in. The 9 slot must take ASCII digits alone, and the refused key must not leave a gap
    // between 1 and 2.
    void nineRefusesDigitsOfOtherScripts()
    {
        const fat::data::FieldDef field{QStringLiteral("cgc"), fat::data::FieldType::Character, 3, 0};
        RecordForm form;
        QLineEdit box;
        form.bindText(field, &box, QStringLiteral("999"));
        box.show();
        box.setFocus();
        box.setCursorPosition(0);
        QTest::keyClick(&box, Qt::Key_1);
        // QTest::keyClick cannot send this character, so the event is built by hand: no key code,
        // only the text it carries.
        QKeyEvent arabicThree(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x0663)));
        QApplication::sendEvent(&box, &arabicThree);
        QTest::keyClick(&box, Qt::Key_2);
        QCOMPARE(form.find(QStringLiteral("cgc"))->read().toString(), QStringLiteral("12"));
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
        // An empty box is a valid amount of zero, unlike "12a", which gives no value at all.
        QTest::newRow("empty is zero") << "" << "0";
        QTest::newRow("not an amount") << "12a" << "";
        // The comma is the decimal mark and the point groups thousands, so a point after the comma
        // cannot be read as an amount.
        QTest::newRow("plain point is refused") << "1,234.56" << "";
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const auto d = parseAmount(text);
        QCOMPARE(d.has_value(), !value.isEmpty());
        // parseAmount returns an optional, which may be dereferenced only when it holds a value;
        // refused rows end with the check above.
        if (d)
            QCOMPARE(*d, *fat::Decimal::parse(value));
        // Mantissa 123456 with two decimals is 1234.56. This and the locale check do not depend on
        // the row.
        QCOMPARE(formatAmount(fat::Decimal::fromMantissa(123456, 2), 2), QStringLiteral("1.234,56"));
        QLineEdit box;
        useBrazilianMarks(&box);
        QCOMPARE(box.locale().decimalPoint(), QStringLiteral(","));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after it, for the test to link.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
