/*
 * Pins down the character grid that forms are printed on and the mask formatters that fill its
 * cells. Most tests come in pairs: a method ending in _data fills a table of named rows, and
 * QtTest runs the method of the same name once for each of them. The formatters return strings
 * padded with blanks, and the grid lets blanks leave earlier text alone, so the two sets of
 * expectations depend on each other. Each test builds its own pages, so no state passes between
 * tests and their order does not matter.
 */
#include "printing/masks.h"
#include "printing/textpage.h"

#include "core/dates.h"

#include <QtTest>

using namespace fat;
using namespace fat::printing;

class TstTextPage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds tests and their tables by slot name alone, so a pair must be renamed together
    // or its test loses its rows.
    void overlay_data();
    void overlay();
    void rowsAndPages();
    void plainLetters();

    void numberMask_data();
    void numberMask();
    void wholeNumber_data();
    void wholeNumber();
    void textMask_data();
    void textMask();
    void invoiceNumber_data();
    void invoiceNumber();
    void dates();

    void memoLines_data();
    void memoLines();
    void memoPlacement();
};

// A visible character replaces what its cell held, a blank leaves the cell as it was, and a row
// ends at its last visible cell.
void TstTextPage::overlay_data()
{
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("secondColumn");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("row");

    QTest::newRow("later non-blank takes the cell") << 0 << "AAAA" << 1 << "BB" << "ABBA";
    QTest::newRow("blank never erases") << 0 << "ABC" << 0 << "   " << "ABC";
    // The blanks of "  7" fall on columns 5 and 6, so "DO" survives, and the 7 lands in column 7,
    // which held the blank before CLIENTE.
    QTest::newRow("leading blanks of a right-aligned number")
        << 0 << "NOME DO CLIENTE" << 5 << "  7" << "NOME DO7CLIENTE";
    // The eight characters of the second text reach column 7, over the 1 and 2 at columns 6 and 7,
    // and its blanks leave them standing.
    QTest::newRow("trailing blanks of a text over a number") << 6 << "123" << 0 << "AB      " << "AB    123";
    QTest::newRow("earlier text kept where the later is blank") << 0 << "X Y Z" << 0 << " 1 2 " << "X1Y2Z";
    // A row grows as far as its text needs: A stands in column 190, B in 195, and the four cells
    // between read as blanks.
    QTest::newRow("beyond column 191") << 190 << "A" << 195 << "B" << QString(190, u' ') + "A    B";
    // Starting at -2, A and B fall off the left edge, C and D land in columns 0 and 1, and E
    // follows in column 3.
    QTest::newRow("left of column 0 is dropped") << -2 << "ABCD" << 3 << "E" << "CD E";
    // The line feed, the carriage return and the tab each take up one cell, and none of them may
    // start a new row or reach the output.
    QTest::newRow("line ends place as blanks") << 0 << "A\nB\rC" << 0 << "\t" << "A B C";
}

void TstTextPage::overlay()
{
    QFETCH(int, firstColumn);
    QFETCH(QString, first);
    QFETCH(int, secondColumn);
    QFETCH(QString, second);
    QFETCH(QString, row);
    TextPage page;
    page.place(0, firstColumn, first);
    page.place(0, secondColumn, second);
    QCOMPARE(page.rows(0), QStringList{row});
}

// Covers how many rows a page reports, with and without a declared length, and that pages do not
// affect each other.
void TstTextPage::rowsAndPages()
{
    TextPage page(5);
    // Placement order is free: row 3 is filled before row 0, and the rows still come back from top
    // to bottom.
    page.place(3, 2, u"B");
    page.place(0, 0, u"A");
    page.place(0, 10, u"   "); // blanks only: no visible cell
    QCOMPARE(page.rows(0), (QStringList{"A", "", "", "  B", ""}));

    // A final blank sets the page's length where the form has none.
    TextPage form;
    form.place(1, 0, u"X");
    // The blank shows nothing but still counts its row, so the page has rows 0 to 66, which makes
    // 67, and the last is an empty string.
    form.place(66, 0, u" ");
    QCOMPARE(form.rows(0).size(), 67);
    QCOMPARE(form.rows(0).last(), QString());

    page.newPage();
    page.place(1, 0, u"segunda");
    QCOMPARE(page.pageCount(), 2);
    // The declared length of five rows holds for the new page too: five rows joined by four line
    // ends, with the text on the second.
    QCOMPARE(page.pageText(1), QStringLiteral("\nsegunda\n\n\n"));
    QCOMPARE(page.pageText(0), QStringLiteral("A\n\n\n  B\n")); // the first page is left as it was
    // The width is that of the widest visible text on either page, here "segunda" with 7. The
    // blanks placed at column 10 do not count.
    QCOMPARE(page.width(), 7);
}

void TstTextPage::plainLetters()
{
    // Plain letters are chosen per call: the first row loses its accents while the second, placed
    // without the flag, keeps them.
    TextPage page;
    page.place(0, 0, QStringLiteral("São João - AÇÃO"), Letters::Plain);
    page.place(1, 0, QStringLiteral("São João"));
    QCOMPARE(page.rows(0), (QStringList{"Sao Joao - ACAO", QStringLiteral("São João")}));
}

// Masks are written with commas between groups and a point before the decimals, and print with the
// two swapped. The result has the mask's length, padded on the left, or is all asterisks when the
// value does not fit.
void TstTextPage::numberMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("blankWhenZero");
    QTest::addColumn<QString>("printed");

    const QString m16 = "9,999,999,999.99";
    QTest::newRow("16 normal") << m16 << "1234567.891" << false << "    1.234.567,89";
    QTest::newRow("16 largest") << m16 << "9999999999.99" << false << "9.999.999.999,99";
    QTest::newRow("16 zero") << m16 << "0" << false << "            0,00";
    QTest::newRow("16 blank when zero") << m16 << "0" << true << QString(16, u' ');
    // Zero is judged after rounding: 0.004 becomes 0.00 at two decimals and prints as blanks.
    QTest::newRow("16 rounds to zero, blank") << m16 << "0.004" << true << QString(16, u' ');
    QTest::newRow("16 negative") << m16 << "-1234.5" << false << "       -1.234,50";
    QTest::newRow("16 too large") << m16 << "10000000000" << false << QString(16, u'*');
    // The fit is judged after rounding as well: the value becomes 10000000000.00, eleven whole
    // digits where the mask has ten.
    QTest::newRow("16 too large once rounded") << m16 << "9999999999.995" << false << QString(16, u'*');

    const QString m12 = "9,999,999.99";
    QTest::newRow("12 normal") << m12 << "1234.5" << true << "    1.234,50";
    QTest::newRow("12 zero") << m12 << "0" << false << "        0,00";
    QTest::newRow("12 blank when zero") << m12 << "0.00" << true << QString(12, u' ');
    QTest::newRow("12 negative") << m12 << "-0.5" << false << "       -0,50";
    QTest::newRow("12 too large") << m12 << "10000000" << false << QString(12, u'*');

    const QString m13 = "99,999,999.99";
    QTest::newRow("13 normal") << m13 << "12345678.9" << false << "12.345.678,90";
    QTest::newRow("13 zero") << m13 << "0" << false << "         0,00";
    QTest::newRow("13 blank when zero") << m13 << "0" << true << QString(13, u' ');
    // A half rounds away from zero, so -12.345 gives -12,35 and not -12,34.
    QTest::newRow("13 negative") << m13 << "-12.345" << false << "       -12,35";
    QTest::newRow("13 too large") << m13 << "100000000" << false << QString(13, u'*');

    const QString m10 = "999,999.99";
    QTest::newRow("10 normal") << m10 << "999999.99" << false << "999.999,99";
    QTest::newRow("10 below one") << m10 << "0.5" << false << "      0,50";
    QTest::newRow("10 zero") << m10 << "0" << false << "      0,00";
    QTest::newRow("10 blank when zero") << m10 << "0" << true << QString(10, u' ');
    QTest::newRow("10 negative") << m10 << "-5" << false << "     -5,00";
    // With three whole digits the thousands mark is not printed, and the sign takes the cell it
    // would have had.
    QTest::newRow("10 sign where a mark is not printed") << m10 << "-123" << false << "   -123,00";
    // "-123.456,00" needs 11 characters and the mask has 10. A number that loses its sign would
    // read as a different amount, so asterisks are printed.
    QTest::newRow("10 negative without room for its sign") << m10 << "-123456" << false << QString(10, u'*');
    QTest::newRow("10 too large") << m10 << "1000000" << false << QString(10, u'*');

    const QString m11 = "999,999.999";
    QTest::newRow("11 rounded half away") << m11 << "1.2345" << false << "      1,235";
    QTest::newRow("11 negative rounded") << m11 << "-1.2345" << false << "     -1,235";
    QTest::newRow("11 zero") << m11 << "0" << false << "      0,000";
    QTest::newRow("11 blank when zero") << m11 << "0" << true << QString(11, u' ');
    QTest::newRow("11 too large") << m11 << "1000000" << false << QString(11, u'*');

    const QString m9 = "99,999.99";
    QTest::newRow("9 normal") << m9 << "12345.678" << false << "12.345,68";
    QTest::newRow("9 zero") << m9 << "0" << false << "     0,00";
    QTest::newRow("9 blank when zero") << m9 << "0" << true << QString(9, u' ');
    QTest::newRow("9 negative") << m9 << "-1000" << false << "-1.000,00";
    QTest::newRow("9 too large") << m9 << "100000" << false << QString(9, u'*');

    // Groups of 1, 4 and 3 digits.
    const QString q = "9,9999,999";
    // Marks follow the mask's own groups, not thousands: 2500000 splits into 2500 and 000, and the
    // first group stays empty along with its mark.
    QTest::newRow("1-4-3 two and a half million") << q << "2500000" << false << "  2500.000";
    QTest::newRow("1-4-3 twelve thousand") << q << "12000" << false << "    12.000";
    QTest::newRow("1-4-3 largest") << q << "99999999" << false << "9.9999.999";
    QTest::newRow("1-4-3 zero") << q << "0" << false << "         0";
    QTest::newRow("1-4-3 blank when zero") << q << "0" << true << QString(10, u' ');
    QTest::newRow("1-4-3 negative") << q << "-12000" << false << "   -12.000";
    QTest::newRow("1-4-3 too large") << q << "100000000" << false << QString(10, u'*');

    QTest::newRow("999 normal") << "999" << "18" << false << " 18";
    QTest::newRow("999 zero") << "999" << "0" << false << "  0";
    QTest::newRow("999 blank when zero") << "999" << "0" << true << "   ";
    QTest::newRow("999 negative") << "999" << "-99" << false << "-99";
    QTest::newRow("999 too large") << "999" << "1000" << false << "***";

    QTest::newRow("9 digit") << "9" << "3" << true << "3";
    QTest::newRow("9 zero") << "9" << "0" << false << "0";
    QTest::newRow("9 blank") << "9" << "0" << true << " ";
    // The single place is taken by the digit, which leaves no cell for the sign.
    QTest::newRow("9 negative") << "9" << "-1" << false << "*";
    QTest::newRow("9 too large") << "9" << "10" << false << "*";

    const QString m17 = "9,999,999,999.999";
    QTest::newRow("17 normal") << m17 << "1500.25" << true << "        1.500,250";
    QTest::newRow("17 zero") << m17 << "0" << false << "            0,000";
    QTest::newRow("17 blank when zero") << m17 << "0" << true << QString(17, u' ');
    // The third decimal decides: -0.0005 rounds away from zero to -0,001, so the sign stays.
    QTest::newRow("17 negative") << m17 << "-0.0005" << false << "           -0,001";
    QTest::newRow("17 too large") << m17 << "10000000000" << false << QString(17, u'*');
}

void TstTextPage::numberMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(bool, blankWhenZero);
    QFETCH(QString, printed);
    // The result of parse is dereferenced unchecked, so each value in the table must be valid
    // decimal text.
    const QString got = formatNumber(*Decimal::parse(value), mask, {.blankWhenZero = blankWhenZero});
    QCOMPARE(got, printed);
    // Holds for blanks and asterisks too. A shorter or longer result would shift whatever is
    // printed beside it.
    QCOMPARE(got.size(), mask.size());
}

void TstTextPage::wholeNumber_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("blankWhenZero");
    QTest::addColumn<bool>("leftAligned");
    QTest::addColumn<QString>("printed");

    QTest::newRow("cut, not rounded") << "9,9999,999" << "2.75" << false << false << "         2";
    // The cut comes before the zero check, so 0.75 counts as 0 and prints blank.
    QTest::newRow("below one is zero") << "9,9999,999" << "0.75" << true << false << QString(10, u' ');
    QTest::newRow("negative cut toward zero") << "999" << "-2.75" << false << false << " -2";
    QTest::newRow("rate") << "999" << "17.99" << false << false << " 17";
    // Left-aligned values are padded on the right, so the field still fills the mask's eight
    // cells.
    QTest::newRow("volumes left-aligned") << "99999999" << "5" << true << true << "5       ";
    QTest::newRow("volumes blank when zero") << "99999999" << "0" << true << true << QString(8, u' ');
    QTest::newRow("volumes full") << "99999999" << "12345678" << true << true << "12345678";
    QTest::newRow("volumes too many") << "99999999" << "123456789" << true << true << QString(8, u'*');
}

void TstTextPage::wholeNumber()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(bool, blankWhenZero);
    QFETCH(bool, leftAligned);
    QFETCH(QString, printed);
    // The two flags are passed by position, both as bool, so swapping them would compile and only
    // the expected texts would tell.
    QCOMPARE(formatWhole(*Decimal::parse(value), mask, {blankWhenZero, leftAligned}), printed);
}

// Characters fill the mask's open places from left to right, while its fixed marks print even when
// the text runs out before them.
void TstTextPage::textMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");

    QTest::newRow("CNPJ") << CnpjMask.toString() << "12345678000195" << "12 345 678/0001 95";
    QTest::newRow("CNPJ empty") << CnpjMask.toString() << "" << "          /       ";
    QTest::newRow("CEP") << CepMask.toString() << "01310100" << "01310-100";
    // Four digits fill four of the five places before the dash. The fifth and the three after it
    // stay blank.
    QTest::newRow("CEP short") << CepMask.toString() << "0131" << "0131 -   ";
    // Characters beyond the last open place are dropped, with no asterisks as for numbers.
    QTest::newRow("CEP long") << CepMask.toString() << "0131010099" << "01310-100";
    QTest::newRow("telephone") << PhoneMask.toString() << "001133334444" << "(0011)-3333.4444";
    // Nothing is filtered out: the typed blank and dash each use up a place, so the groups become
    // "11 3", "333-" and "444 ".
    QTest::newRow("telephone as typed") << PhoneMask.toString() << "11 3333-444" << "(11 3)-333-.444 ";
    QTest::newRow("slip telephone") << "(####) ####.####" << "001133334444" << "(0011) 3333.4444";
}

void TstTextPage::textMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, printed);
    QCOMPARE(formatTextMask(text, mask), printed);
}

void TstTextPage::invoiceNumber_data()
{
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QString>("printed");
    QTest::newRow("57 as stored") << "        57" << "000.057";
    QTest::newRow("leading zeros") << "0000001234" << "001.234";
    QTest::newRow("largest") << "    999999" << "999.999";
    // Seven digits do not fit the six places, and asterisks stand in for them rather than a
    // shortened number that could pass for another invoice.
    QTest::newRow("above 999999") << "   1000000" << "***.***";
    QTest::newRow("ten digits") << "9999999999" << "***.***";
    QTest::newRow("blank") << "          " << "000.000";
    // Reading stops at the first character that is not a digit, so "  12AB" counts as 12.
    QTest::newRow("digits then text") << "  12AB" << "000.012";
}

void TstTextPage::invoiceNumber()
{
    QFETCH(QString, nota);
    QFETCH(QString, printed);
    QCOMPARE(formatInvoiceNumber(nota), printed);
}

void TstTextPage::dates()
{
    // Four-digit years, and nothing for the empty date, over a cell that keeps its text.
    TextPage page;
    page.place(0, 0, u"XXXXXXXXXXXX");
    // The ten characters of the date cover columns 1 to 10 and leave the first and last X visible.
    page.place(0, 1, formatDate(QDate(2026, 3, 5)));
    page.place(1, 0, u"YY");
    page.place(1, 0, formatDate(QDate()));
    QCOMPARE(page.rows(0), (QStringList{"X05/03/2026X", "YY"}));
}

void TstTextPage::memoLines_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");

    // An empty memo gives no lines at all, not one empty line, so it takes up no row.
    QTest::newRow("empty") << "" << 50 << QStringList{};
    // A carriage return followed by a line feed counts as one line end, and either of them alone
    // counts as one too.
    QTest::newRow("each line end") << "abc\r\ndef\nghi\rjkl" << 50 << QStringList{"abc", "def", "ghi", "jkl"};
    QTest::newRow("empty line kept, final line end adds none")
        << "linha 1\n\nlinha 3\n" << 50 << QStringList{"linha 1", "", "linha 3"};
    // The whole is 56 characters, so it breaks at the blank after the 45th, and that blank is
    // printed on neither line.
    QTest::newRow("wrapped at a blank") << QString(45, u'a') + " " + QString(10, u'b') << 50
                                        << QStringList{QString(45, u'a'), QString(10, u'b')};
    // The blank stands just past the fourth cell: the first word fills the width exactly and the
    // next line starts without a blank.
    QTest::newRow("blank right at the width") << "aaaa bbbb" << 4 << QStringList{"aaaa", "bbbb"};
    QTest::newRow("word longer than the width") << QString(120, u'x') << 50
                                                << QStringList{QString(50, u'x'), QString(50, u'x'), QString(20, u'x')};
    QTest::newRow("190 fits a long line") << QString(189, u'a') + " bbb" << 190
                                          << QStringList{QString(189, u'a'), "bbb"};
    QTest::newRow("190 blank at the width") << QString(190, u'a') + " bbb" << 190
                                            << QStringList{QString(190, u'a'), "bbb"};
    // With no blank in the first 190 characters the cut falls every 50. The remaining 40 plus "
    // bbb" make 44 and fit on one line.
    QTest::newRow("the same line at 50")
        << QString(190, u'a') + " bbb" << 50
        << QStringList{QString(50, u'a'), QString(50, u'a'), QString(50, u'a'), QString(40, u'a') + " bbb"};
    QTest::newRow("wrap inside lines cut at their ends")
        << "PAGAMENTO EM 30 DIAS\r\n" + QString(30, u'c') + " " + QString(30, u'd') + "\r\nFIM" << 50
        << QStringList{"PAGAMENTO EM 30 DIAS", QString(30, u'c'), QString(30, u'd'), "FIM"};
}

void TstTextPage::memoLines()
{
    QFETCH(QString, memo);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    // The qualified name is needed: inside the class, memoLines alone would find the test method.
    QCOMPARE(fat::printing::memoLines(memo, width), lines);
}

void TstTextPage::memoPlacement()
{
    const QString memo = QStringLiteral("Primeira ação\n") + QString(60, u'x') + " fim\nTerceira";

    TextPage page;
    QCOMPARE(page.memoWidth(), DefaultMemoWidth);
    // The result is the row after the memo. At the default width the 64-character middle line
    // breaks in two, so four rows from row 0 give 4.
    QCOMPARE(page.placeMemo(0, 2, memo), 4);
    QCOMPARE(page.rows(0), (QStringList{QStringLiteral("  Primeira ação"), "  " + QString(50, u'x'),
                                        "  " + QString(10, u'x') + " fim", "  Terceira"}));

    TextPage form;
    form.setMemoWidth(FormMemoWidth);
    // At the form's width the middle line fits whole, so the same memo takes three rows.
    QCOMPARE(form.placeMemo(0, 0, memo, Letters::Plain), 3);
    QCOMPARE(form.rows(0), (QStringList{"Primeira acao", QString(60, u'x') + " fim", "Terceira"}));

    // A block's last row stops the memo, but its first line always prints.
    TextPage block;
    block.setMemoWidth(FormMemoWidth);
    // Rows 9 and 10 take the first two lines, the third would pass last row 10 and is left out,
    // and 11 is returned.
    QCOMPARE(block.placeMemo(9, 0, memo, Letters::AsStored, 10), 11);
    // Starting past the last row still prints one line, so the next free row is 12.
    QCOMPARE(block.placeMemo(11, 0, memo, Letters::AsStored, 10), 12);
    QCOMPARE(block.rows(0).mid(9), (QStringList{QStringLiteral("Primeira ação"), QString(60, u'x') + " fim",
                                                QStringLiteral("Primeira ação")}));
}

QTEST_GUILESS_MAIN(TstTextPage)
#include "tst_textpage.moc"
