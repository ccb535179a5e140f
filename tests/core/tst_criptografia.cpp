/*
 * Checks that text scrambled with mode "C" comes back when it is passed through Criptografia again
 * with another mode, apart from blanks at its end. Qt Test calls roundTrip_data first to fill a
 * table and then runs roundTrip once for each row, while the other slots build their own input.
 * The scrambling has to be repeatable, free of control characters and surrogates, and dependent on
 * the position of each character.
 */
#include "core/criptografia.h"

#include <QTest>

using fat::Criptografia;

class TstCriptografia : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("back"); // what unscrambling the scrambled text gives
        QTest::newRow("plain") << "MASTER" << "MASTER";
        QTest::newRow("trailing blanks dropped") << "joao      " << "joao";
        QTest::newRow("inner blank kept") << "ANA PAULA " << "ANA PAULA";
        QTest::newRow("leading blank kept") << " ze" << " ze";
        QTest::newRow("accents") << QStringLiteral("José Ação ª") << QStringLiteral("José Ação ª");
        QTest::newRow("set edges") << QStringLiteral("!~\u00A1\u00FF") << QStringLiteral("!~\u00A1\u00FF");
        // The euro sign and U+00A0 lie outside the two ranges used in the last test, yet they must
        // survive the round trip as well.
        QTest::newRow("outside the set") << QStringLiteral("a\u20ACb\u00A0c") << QStringLiteral("a\u20ACb\u00A0c");
        QTest::newRow("long name") << QString(45, u'z') << QString(45, u'z');
        // Text made of blanks alone, or no text at all, comes back as one blank, so its scrambled
        // form is one character long too.
        QTest::newRow("all blank") << "   " << " ";
        QTest::newRow("empty") << "" << " ";
    }
    void roundTrip()
    {
        QFETCH(QString, login);
        QFETCH(QString, back);
        const QString scrambled = Criptografia(login, u"C");
        QCOMPARE(scrambled.size(), back.size());
        QCOMPARE(Criptografia(scrambled, u"D"), back);
        QCOMPARE(Criptografia(login, u"C"), scrambled); // same text, same result
        // Stored fields lose their trailing blanks: a scrambled name must not end in one.
        if (!back.trimmed().isEmpty()) {
            QVERIFY(!scrambled.endsWith(u' '));
            QCOMPARE(Criptografia(scrambled + QStringLiteral("   "), u"D"), back);
        }
        // Stays valid text for UTF-8 storage.
        QCOMPARE(QString::fromUtf8(scrambled.toUtf8()), scrambled);
        for (QChar c : scrambled)
            QVERIFY(c.unicode() >= 0x20 && !c.isSurrogate() && c != QChar(0x7F));
    }

    void scrambles()
    {
        const QString s = Criptografia(u"AAAAAAAAAAAA", u"C");
        QVERIFY(s != QStringLiteral("AAAAAAAAAAAA"));
        // Equal letters make the shift by position visible: the first one moves by 7, so A becomes
        // H.
        QCOMPARE(s.at(0), QChar(u'A' + 7));
        // Positions move by different amounts.
        QVERIFY(s.at(1) != s.at(2));
        // Any mode but "C" unscrambles.
        QCOMPARE(Criptografia(s, u"X"), QStringLiteral("AAAAAAAAAAAA"));
        // The mode is case-sensitive: a lower-case c unscrambles.
        QCOMPARE(Criptografia(s, u"c"), QStringLiteral("AAAAAAAAAAAA"));
    }

    // Prefixes of 0 to 11 letters put each of the 189 characters at twelve consecutive positions;
    // '!' is tried at indexes 0 to 11. A blank in the output could fall at the end and be dropped
    // there, hence the last check.
    void everySetCharacterRoundTripsAtEveryPosition()
    {
        QString all;
        for (char16_t u = 0x21; u <= 0x7E; ++u)
            all.append(QChar(u));
        for (char16_t u = 0xA1; u <= 0xFF; ++u)
            all.append(QChar(u));
        for (int shift = 0; shift < 12; ++shift) {
            const QString text = QString(shift, u'x') + all;
            const QString scrambled = Criptografia(text, u"C");
            QCOMPARE(Criptografia(scrambled, u"D"), text);
            QVERIFY(!scrambled.contains(u' '));
        }
    }
};

QTEST_GUILESS_MAIN(TstCriptografia)
#include "tst_criptografia.moc"
