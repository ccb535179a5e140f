/*
 * Checks the text helpers and the Pesqfiscal lookup against literal expected values, without
 * touching any storage. Each slot ending in _data fills a table of named rows, and Qt Test runs
 * the slot of the same name once for each row, handing the columns over through QFETCH. The
 * remaining slots hold their cases inline. No state passes from one test to another, so rows and
 * slots can be added or reordered freely.
 */
#include "core/pesqfiscal.h"
#include "core/text.h"

#include <QTest>

using namespace fat;

class TstText : public QObject
{
    Q_OBJECT
private slots:
    void align_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("cut");
        QTest::newRow("company code") << " 7" << 3 << "  7" << "7  " << " 7";
        QTest::newRow("invoice number") << "123" << 10 << "       123" << "123       " << "123";
        QTest::newRow("exact width") << "ABC" << 3 << "ABC" << "ABC" << "ABC";
        // A text that is too long keeps its beginning even when aligned right: ABCDEF at width 4
        // gives ABCD, not CDEF.
        QTest::newRow("longer is cut") << "ABCDEF" << 4 << "ABCD" << "ABCD" << "ABCD";
        // Blanks in front are not part of the text for alignLeft, which must give "AB  ", while
        // cutToWidth keeps them and takes just the first four characters, "  AB".
        QTest::newRow("blanks both ends") << "  AB  " << 4 << "  AB" << "AB  " << "  AB";
        QTest::newRow("empty") << "" << 2 << "  " << "  " << "";
        QTest::newRow("zero width") << "AB" << 0 << "" << "" << "";
    }
    void align()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, right);
        QFETCH(QString, left);
        QFETCH(QString, cut);
        QCOMPARE(alignRight(text, width), right);
        QCOMPARE(alignLeft(text, width), left);
        QCOMPARE(cutToWidth(text, width), cut);
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("aBeginsWithB");
        QTest::newRow("equal") << "pnota" << "pnota" << 0 << true;
        QTest::newRow("longer is not equal") << "pnotaped" << "pnota" << 1 << true;
        QTest::newRow("shorter") << "pnota" << "pnotaped" << -1 << false;
        QTest::newRow("case matters") << "abc" << "ABC" << 1 << false;
        QTest::newRow("upper before lower") << "Z" << "a" << -1 << false;
        QTest::newRow("trailing blank counts") << "ab " << "ab" << 1 << true;
        QTest::newRow("accent after ascii") << "é" << "z" << 1 << false;
        // U+FF5E sorts before U+1F600 in UTF-8, though its UTF-16 unit is larger.
        QTest::newRow("astral after BMP") << QString::fromUtf8("\xF0\x9F\x98\x80") << QString(QChar(0xFF5E)) << 1
                                          << false;
        QTest::newRow("empty prefix") << "x" << "" << 1 << true;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QFETCH(bool, aBeginsWithB);
        const int c = compareText(a, b);
        // Only the sign of compareText is promised, so the result is reduced to -1, 0 or 1 first:
        // a return of 7 becomes 1 - 0 = 1.
        QCOMPARE((c > 0) - (c < 0), order);
        const int back = compareText(b, a);
        // Swapping the arguments must turn the sign round; an order that fails this cannot be used
        // for sorting.
        QCOMPARE((back > 0) - (back < 0), -order);
        // Same order as the UTF-8 bytes the databases compare.
        const int bytes = a.toUtf8().compare(b.toUtf8());
        QCOMPARE((bytes > 0) - (bytes < 0), order);
        QCOMPARE(beginsWith(a, b), aBeginsWithB);
    }

    void trimming()
    {
        QCOMPARE(rtrim(u"  7  "), QStringLiteral("  7"));
        // A null and an empty QString compare equal, so this passes whichever of the two rtrim
        // returns.
        QCOMPARE(rtrim(u"   "), QString());
        QCOMPARE(rtrim(u""), QString());
        // Only blanks are taken off the end; a tab stays.
        QCOMPARE(rtrim(u"a\t"), QStringLiteral("a\t"));
    }

    void tiraAcento_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("whole table") << QStringLiteral("ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜáàâäãéèêëíìîïóòôöõúùûüÇçÑñº")
                                     << QStringLiteral("AAAAAEEEEIIIIOOOOOUUUUaaaaaeeeeiiiiooooouuuuCcNno");
        QTest::newRow("Ação") << QStringLiteral("Ação") << QStringLiteral("Acao");
        QTest::newRow("nº") << QStringLiteral("nº") << QStringLiteral("no");
        QTest::newRow("feminine ordinal unchanged") << QStringLiteral("1ª via") << QStringLiteral("1ª via");
        QTest::newRow("outside the table unchanged") << QStringLiteral("ÿÅæ€ß°") << QStringLiteral("ÿÅæ€ß°");
        QTest::newRow("plain") << QStringLiteral("AZaz09 -/") << QStringLiteral("AZaz09 -/");
        QTest::newRow("empty") << QString() << QString();
    }
    void tiraAcento()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const QString r = TiraAcento(in);
        QCOMPARE(r, out);
        // Each replacement is one character for one, so positions and widths in the text do not
        // move.
        QCOMPARE(r.size(), in.size());
    }

    void tiraAcentoLeavesEveryOtherLatin1Character()
    {
        const QString table = QStringLiteral("ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜáàâäãéèêëíìîïóòôöõúùûüÇçÑñº");
        // The size also proves that the accents here are precomposed, one UTF-16 unit each;
        // letters followed by combining marks would make the string longer.
        QCOMPARE(table.size(), 49);
        int changed = 0;
        for (char16_t u = 1; u <= 0xFF; ++u) {
            const QString one(QChar{u});
            if (TiraAcento(one) != one) {
                ++changed;
                // Every changed character must be in the table, and the count below must reach 49.
                // As the table holds 49 different characters, the two checks together show that
                // exactly those change.
                QVERIFY2(table.contains(one), qPrintable(QString::number(u, 16)));
            }
        }
        QCOMPARE(changed, 49);
    }

    void soDigito_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("cnpj mask") << "11.222.333/0001-81" << "11222333000181";
        QTest::newRow("cpf mask") << "111.444.777-35" << "11144477735";
        QTest::newRow("no digits") << "abc-./" << "";
        QTest::newRow("empty") << "" << "";
        // The middle character is an Arabic-Indic three, which QChar::isDigit() accepts, so a
        // filter built on that call would fail here.
        QTest::newRow("other scripts' digits dropped") << QStringLiteral("1٣2") << "12";
    }
    void soDigito()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SoDigito(in), out);
    }

    void pesqfiscal()
    {
        // The longer code stands before its own prefix 8471, so a search that matched by prefix
        // would answer 01 instead of 02 for 8471.
        const FiscalTable vetfiscal{{QStringLiteral("8471.30.12"), QStringLiteral("01")},
                                    {QStringLiteral("8471"), QStringLiteral("02")},
                                    {QStringLiteral("3926.90.90"), QStringLiteral("03")}};
        QCOMPARE(Pesqfiscal(vetfiscal, u"8471"), QStringLiteral("02"));
        QCOMPARE(Pesqfiscal(vetfiscal, u"8471.30.12"), QStringLiteral("01"));
        // Blanks after the code searched for do not prevent the match.
        QCOMPARE(Pesqfiscal(vetfiscal, u"3926.90.90  "), QStringLiteral("03"));
        QCOMPARE(Pesqfiscal(vetfiscal, u"847"), QStringLiteral("00")); // no prefix match
        // An empty code gets the same 00 as a code that is not found, and so does a search in an
        // empty table.
        QCOMPARE(Pesqfiscal(vetfiscal, u""), QStringLiteral("00"));
        QCOMPARE(Pesqfiscal({}, u"8471"), QStringLiteral("00"));
    }
};

QTEST_GUILESS_MAIN(TstText)
#include "tst_text.moc"
