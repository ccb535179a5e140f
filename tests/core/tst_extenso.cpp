/*
 * Checks how an amount is spelled out in Portuguese words and how those words are laid out over up
 * to five lines of fixed width. The words table covers the grammar, and the lines table covers
 * filling, cutting and the special results for zero, negative and too large amounts. Amounts are
 * written in Brazilian notation and go through br, so a typing error in a table stops the run at
 * once. Extenso also keeps its latest result, which lastExtenso hands back; that shared state has
 * its own test.
 */
#include "core/extenso.h"

#include <QTest>

using fat::Decimal;
using fat::Extenso;
using fat::ExtensoLines;

namespace {

Decimal br(const char *text)
{
    const auto d = Decimal::parseBr(QString::fromLatin1(text));
    // qFatal ends the whole program, so a bad literal cannot pass for a wrong result of the code
    // under test.
    if (!d)
        qFatal("bad amount %s", text);
    return *d;
}

} // namespace

class TstExtenso : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("one real") << "1,00" << "UM REAL";
        QTest::newRow("one centavo") << "0,01" << "UM CENTAVO";
        QTest::newRow("fifty centavos") << "0,50" << "CINQUENTA CENTAVOS";
        QTest::newRow("reais and centavos") << "10,05" << "DEZ REAIS E CINCO CENTAVOS";
        // A round hundred is CEM, but CENTO as soon as something follows it, as in the next row.
        QTest::newRow("exactly hundred") << "100,00" << "CEM REAIS";
        QTest::newRow("hundred and ten") << "110,00" << "CENTO E DEZ REAIS";
        QTest::newRow("twenty one") << "21,00" << "VINTE E UM REAIS";
        QTest::newRow("nineteen") << "19,00" << "DEZENOVE REAIS";
        // A group below 100 is joined to the one before it with E, while a group of 100 or more
        // follows after a plain blank: 1.005 reads MIL E CINCO, but 1.100 reads MIL CEM.
        QTest::newRow("thousand and five") << "1.005,00" << "UM MIL E CINCO REAIS";
        QTest::newRow("thousand and one") << "1.001,00" << "UM MIL E UM REAIS";
        QTest::newRow("thousand hundred") << "1.100,00" << "UM MIL CEM REAIS";
        QTest::newRow("thousand two hundred fifty") << "1.250,00" << "UM MIL DUZENTOS E CINQUENTA REAIS";
        QTest::newRow("thousand exact") << "1.000,00" << "UM MIL REAIS";
        // DE comes before REAIS only when the thousands and units are both zero. 1.001.000 ends in
        // MIL and so has no DE.
        QTest::newRow("two millions") << "2.000.000,00" << "DOIS MILHOES DE REAIS";
        QTest::newRow("one million") << "1.000.000,00" << "UM MILHAO DE REAIS";
        QTest::newRow("million hundred") << "1.000.100,00" << "UM MILHAO CEM REAIS";
        // The joining rule applies to each group, not just the last: the thousands group is 1,
        // below 100, so E stands before UM MIL.
        QTest::newRow("million thousand") << "1.001.000,00" << "UM MILHAO E UM MIL REAIS";
        QTest::newRow("part's long example") << "1.234.567,89"
            << "UM MILHAO DUZENTOS E TRINTA E QUATRO MIL QUINHENTOS E SESSENTA E SETE REAIS "
               "E OITENTA E NOVE CENTAVOS";
        QTest::newRow("one billion") << "1.000.000.000,00" << "UM BILHAO DE REAIS";
        QTest::newRow("billions lower million") << "2.001.000.000,01"
            << "DOIS BILHOES E UM MILHAO DE REAIS E UM CENTAVO";
        QTest::newRow("billion units") << "1.000.000.015,00" << "UM BILHAO E QUINZE REAIS";
        QTest::newRow("maximum") << "999.999.999.999,99"
            << "NOVECENTOS E NOVENTA E NOVE BILHOES NOVECENTOS E NOVENTA E NOVE MILHOES "
               "NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E NOVE REAIS "
               "E NOVENTA E NOVE CENTAVOS";
        // The amount is rounded to centavos before it is spelled, so 0,005 becomes one centavo and
        // 0,004 becomes nothing.
        QTest::newRow("rounded to centavos") << "0,005" << "UM CENTAVO";
        QTest::newRow("rounds to zero") << "0,004" << "";
        QTest::newRow("zero") << "0,00" << "";
        QTest::newRow("negative") << "-1,00" << "";
        QTest::newRow("negative rounding to zero") << "-0,004" << "";
        QTest::newRow("smallest negative") << "-0,005" << "";
        QTest::newRow("thousand billions") << "1.000.000.000.000,00" << "";
        // Rounding also comes before the upper limit is tested: this amount becomes
        // 1.000.000.000.000,00 and is no longer spelled.
        QTest::newRow("rounds up past maximum") << "999.999.999.999,995" << "";
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(fat::extensoWords(br(amount.toLatin1().constData())), words);
    }

    // tamw is the width of the first line and tamw2 that of the others. The words are padded with
    // asterisks to tamw2 times lines characters and then cut into lines, so the first width has no
    // part in the padding.
    void lines_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("tamw");
        QTest::addColumn<int>("tamw2");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("expected"); // valext1..valext5

        const QString blanks87(87, u' ');
        // Zero ignores the number of lines asked for: all five are blank and as wide as the first.
        QTest::newRow("zero gives blanks in all five lines")
            << "0,00" << 87 << 96 << 1 << QStringList(5, blanks87);
        QTest::newRow("filled to tamw2, cut at tamw")
            << "1,00" << 87 << 96 << 1
            << QStringList{QStringLiteral("UM REAL") + QString(80, u'*'), {}, {}, {}, {}};
        // Padding goes up to 3 x 15 = 45 characters, of which the lines take 10 + 15 + 15 = 40;
        // the last five are dropped.
        QTest::newRow("three lines filled")
            << "1,00" << 10 << 15 << 3
            << QStringList{QStringLiteral("UM REAL***"), QString(15, u'*'), QString(15, u'*'), {}, {}};
        // Padding stops at 1 x 10 characters, so the first line stays shorter than its width of
        // 20.
        QTest::newRow("first line wider than the fill")
            << "1,00" << 20 << 10 << 1 << QStringList{QStringLiteral("UM REAL***"), {}, {}, {}, {}};
        const QString words = QStringLiteral(
            "UM MILHAO DUZENTOS E TRINTA E QUATRO MIL QUINHENTOS E SESSENTA E SETE REAIS "
            "E OITENTA E NOVE CENTAVOS");
        // The text has 101 characters, more than the 90 it would be padded to. The lines take 20 +
        // 30 + 30 = 80 and the remaining 21 are lost without any sign.
        QTest::newRow("words longer than the lines: cut, no asterisk")
            << "1.234.567,89" << 20 << 30 << 3
            << QStringList{words.left(20), words.mid(20, 30), words.mid(50, 30), {}, {}};
        // Filled to 5 x 20 = 100 characters; the first line is 30 wide, so the fifth is shorter.
        const QString filled = words.left(75).leftJustified(100, u'*');
        // The first four lines use 30 + 3 x 20 = 90 characters, which leaves 10 for the fifth.
        QTest::newRow("five lines, last one short")
            << "1.234.567,00" << 30 << 20 << 5
            << QStringList{filled.left(30), filled.mid(30, 20), filled.mid(50, 20), filled.mid(70, 20),
                           filled.mid(90, 20)};
        // Here each requested line is filled to its own width. Padding as for words would give
        // only 2 x 8 = 16 asterisks, not the 12 + 8 expected.
        QTest::newRow("negative: asterisks only")
            << "-5,00" << 12 << 8 << 2 << QStringList{QString(12, u'*'), QString(8, u'*'), {}, {}, {}};
        // After rounding this is zero, so it takes the blank result and not the asterisks for
        // negatives.
        QTest::newRow("negative rounding to zero: blanks")
            << "-0,004" << 10 << 8 << 2 << QStringList(5, QString(10, u' '));
        QTest::newRow("smallest negative: asterisks")
            << "-0,005" << 10 << 8 << 2 << QStringList{QString(10, u'*'), QString(8, u'*'), {}, {}, {}};
        QTest::newRow("far beyond the maximum: asterisks")
            << "-92.233.720.368.547.758,07" << 10 << 8 << 1 << QStringList{QString(10, u'*'), {}, {}, {}, {}};
        QTest::newRow("maximum still spelled")
            << "999.999.999.999,99" << 10 << 8 << 1 << QStringList{QStringLiteral("NOVECENTOS"), {}, {}, {}, {}};
        QTest::newRow("too large: asterisks only")
            << "1.000.000.000.000,00" << 87 << 96 << 1 << QStringList{QString(87, u'*'), {}, {}, {}, {}};
    }
    void lines()
    {
        QFETCH(QString, amount);
        QFETCH(int, tamw);
        QFETCH(int, tamw2);
        QFETCH(int, lines);
        QFETCH(QStringList, expected);
        const ExtensoLines r = Extenso(br(amount.toLatin1().constData()), tamw, tamw2, lines);
        // line counts from 1 and the list from 0, so each expected list needs all five entries,
        // with empty strings for the lines not used.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(r.line(k), expected.at(k - 1));
        QCOMPARE(r.valext1, r.line(1));
        QCOMPARE(r.valext5, r.line(5));
    }

    // Each call to Extenso replaces the kept result, so lastExtenso has to be read before the next
    // call. The values returned earlier stay as they were, as the final comparison shows.
    void lastResultKept()
    {
        const ExtensoLines a = Extenso(Decimal(1), 87, 96, 1);
        QCOMPARE(fat::lastExtenso(), a);
        const ExtensoLines b = Extenso(Decimal(2), 92, 92, 3);
        QCOMPARE(fat::lastExtenso(), b);
        QVERIFY(fat::lastExtenso().valext1.startsWith(QStringLiteral("DOIS REAIS*")));
        QVERIFY(!(a == b));
    }
};

QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"
