/*
 * Checks comptextoBytes(), which turns the printer control text typed by the user into the bytes
 * to send. The text is a sum of CHR(n) calls, decimal codes and quoted literals. One table lists
 * texts with their exact bytes, the other texts that must give no value and an error message.
 */
#include "printing/controltext.h"

#include <QtTest>

using namespace fat::printing;

class TstControlText : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void TstControlText::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << "" << QByteArray();
    // Blank text is accepted and gives zero bytes, which differs from a refusal, where the
    // optional has no value.
    QTest::newRow("blank") << "   " << QByteArray();
    QTest::newRow("character codes") << "CHR(27)+CHR(15)" << QByteArray("\x1b\x0f");
    QTest::newRow("any case and blanks") << "  chr( 27 ) +Chr(15)  " << QByteArray("\x1b\x0f");
    QTest::newRow("decimal codes") << "27+15" << QByteArray("\x1b\x0f");
    QTest::newRow("quoted literal") << "CHR(27)+'M'" << QByteArray("\x1bM");
    // The length is given because the QByteArray constructor would otherwise stop at the NUL.
    QTest::newRow("double quotes and NUL") << "CHR(27)+\"x\"+CHR(0)" << QByteArray("\x1bx\0", 3);
    QTest::newRow("plus inside quotes") << "'+'+'a b'" << QByteArray("+a b");
    QTest::newRow("quote of the other kind") << "\"'\"" << QByteArray("'");
    QTest::newRow("highest code") << "CHR(255)+0" << QByteArray("\xff\0", 2);
    QTest::newRow("accented literal in the printer's set") << QStringLiteral("'ç'") << QByteArray("\xe7");
}

void TstControlText::accepted()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QString error;
    const auto got = comptextoBytes(text, &error);
    QVERIFY2(got.has_value(), qPrintable(error));
    QCOMPARE(*got, bytes);
}

void TstControlText::refused_data()
{
    QTest::addColumn<QString>("text");

    // A code has to fit in one byte, so 255 is the last one accepted.
    QTest::newRow("code above 255") << "CHR(256)";
    QTest::newRow("decimal code above 255") << "27+1000";
    QTest::newRow("negative code") << "CHR(-1)";
    QTest::newRow("hexadecimal") << "CHR(0x1B)";
    QTest::newRow("expression in the code") << "CHR(27+1)";
    QTest::newRow("dangling plus") << "CHR(27)+";
    QTest::newRow("two pluses") << "CHR(27)++CHR(15)";
    QTest::newRow("unclosed call") << "CHR(27";
    QTest::newRow("unclosed literal") << "'abc";
    QTest::newRow("missing plus") << "CHR(27)CHR(15)";
    QTest::newRow("other operator") << "CHR(27)-CHR(15)";
    QTest::newRow("other function") << "GETENV('HOME')";
    QTest::newRow("a variable") << "m.comprime";
    // The text must be used up to its end; a valid beginning does not save it.
    QTest::newRow("a command after it") << "CHR(27)+CHR(15);QUIT";
    QTest::newRow("macro") << "&comando";
    QTest::newRow("bracket string") << "[abc]";
    // The ç above becomes the single byte E7, its Latin-1 code. Latin-1 has no euro sign, and the
    // text is refused instead of getting a substitute.
    QTest::newRow("character outside the printer's set") << QStringLiteral("'€'");
}

void TstControlText::refused()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!comptextoBytes(text, &error).has_value());
    // The message has to name the field and its label, so the user can find the setting, and say
    // that nothing was printed.
    QVERIFY2(error.contains(QStringLiteral("comptexto")) && error.contains(QStringLiteral("Compressão de textos")),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Nada foi impresso")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TstControlText)
#include "tst_controltext.moc"
