/*
 * Checks password hashing with Argon2id: a password verifies against its own hash, and nothing
 * else does. The salt and cost settings travel inside the hash text, so verifyPassword needs only
 * the password and that text, and no state is kept between calls.
 */
#include "core/password.h"

#include <QTest>

class TstPassword : public QObject
{
    Q_OBJECT
private slots:
    void hashAndVerify()
    {
        const QString hash = fat::hashPassword(QStringLiteral("segredo Ação"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!hash.contains(QStringLiteral("segredo")));
        QVERIFY(fat::verifyPassword(QStringLiteral("segredo Ação"), hash));
        // Accents and letter case count; neither is folded before hashing.
        QVERIFY(!fat::verifyPassword(QStringLiteral("segredo Acao"), hash));
        QVERIFY(!fat::verifyPassword(QStringLiteral("Segredo Ação"), hash));
        QVERIFY(!fat::verifyPassword(QString(), hash));
        // Salted: the same password hashes differently each time, and both verify.
        const QString again = fat::hashPassword(QStringLiteral("segredo Ação"));
        QVERIFY(again != hash);
        QVERIFY(fat::verifyPassword(QStringLiteral("segredo Ação"), again));
    }

    void emptyPassword()
    {
        const QString hash = fat::hashPassword(QString());
        QVERIFY(!hash.isEmpty());
        QVERIFY(fat::verifyPassword(QString(), hash));
        // An empty password can be hashed like any other, and a blank is not trimmed away to match
        // it.
        QVERIFY(!fat::verifyPassword(QStringLiteral(" "), hash));
    }

    // Text that is not a complete hash must give false rather than an error.
    void badHashes_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::newRow("empty") << QString();
        // The stored text equals the password tried below, so this row would catch a fallback to
        // plain comparison.
        QTest::newRow("clear text") << QStringLiteral("segredo");
        // The settings are there, but the salt and digest that should follow them are missing.
        QTest::newRow("truncated") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$");
        QTest::newRow("overlong") << QString(500, u'$');
        QTest::newRow("non latin") << QStringLiteral("$argon2id$€");
    }
    void badHashes()
    {
        QFETCH(QString, hash);
        QVERIFY(!fat::verifyPassword(QStringLiteral("segredo"), hash));
    }
};

QTEST_GUILESS_MAIN(TstPassword)
#include "tst_password.moc"
