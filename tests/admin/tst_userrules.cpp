/*
 * Checks the user administration rules as plain function calls, with no window and no database. An
 * actor and a target row go into UserRules, which answers who may see, edit, include or delete;
 * presalvaUsuario takes the typed values with the existing logins and returns the messages of a
 * refused save. The edit and save rules are run from data tables, where an empty notice or an
 * empty message list means the action is allowed.
 */
#include "shell/admin/userrules.h"

#include <QtTest>

using namespace fat::admin;

class TestUserRules : public QObject
{
    Q_OBJECT
private slots:
    void editRights_data();
    void editRights();
    void visibilityAndDelete();
    void presalva_data();
    void presalva();
    void masterTicksEveryRight();
};

// The order of the checks shows in the notices: a plain user facing another master's row gets
// NoticeNotOthers, so the actor's missing master flag decides before the row's flag is looked at.
// Support rights count only together with the master flag; alone they leave the actor with his own
// row.
void TestUserRules::editRights_data()
{
    QTest::addColumn<bool>("actorMaster");
    QTest::addColumn<bool>("actorSuporte");
    QTest::addColumn<QString>("rowLogin");
    QTest::addColumn<bool>("rowMaster");
    QTest::addColumn<QString>("notice");

    // Stands for "no refusal". It is a null string, but QString compares null and empty as equal,
    // so either form of answer passes.
    const QString ok;
    // The actor is always ANA.
    QTest::newRow("user own row") << false << false << "ANA" << false << ok;
    QTest::newRow("user another user") << false << false << "BETO" << false << NoticeNotOthers;
    QTest::newRow("user ANABELA is not ANA") << false << false << "ANABELA" << false << NoticeNotOthers;
    QTest::newRow("user another master") << false << false << "CHEFE" << true << NoticeNotOthers;
    QTest::newRow("master own row") << true << false << "ANA" << true << ok;
    QTest::newRow("master another user") << true << false << "BETO" << false << ok;
    QTest::newRow("master ANABELA master") << true << false << "ANABELA" << true << NoticeNotOtherMaster;
    QTest::newRow("master another master") << true << false << "CHEFE" << true << NoticeNotOtherMaster;
    QTest::newRow("suporte own row") << true << true << "ANA" << true << ok;
    QTest::newRow("suporte another user") << true << true << "BETO" << false << ok;
    QTest::newRow("suporte another master") << true << true << "CHEFE" << true << ok;
    QTest::newRow("suporte not master, other") << false << true << "BETO" << false << NoticeNotOthers;
    QTest::newRow("suporte not master, own") << false << true << "ANA" << false << ok;
}

void TestUserRules::editRights()
{
    QFETCH(bool, actorMaster);
    QFETCH(bool, actorSuporte);
    QFETCH(QString, rowLogin);
    QFETCH(bool, rowMaster);
    QFETCH(QString, notice);
    const UserActor actor{QStringLiteral("ANA"), actorMaster, actorSuporte};
    QCOMPARE(UserRules::editRefusal(actor, {rowLogin, rowMaster, false}), notice);
    // Including users and changing rights hang on the master flag alone, so both are expected to
    // be false for an actor with support rights but no master flag.
    QCOMPARE(UserRules::canInclude(actor), actorMaster);
    QCOMPARE(UserRules::canChangeRights(actor), actorMaster);
}

// The three actors share the login ANA and differ only in their flags, so a difference in the
// answers comes from the flags.
void TestUserRules::visibilityAndDelete()
{
    const UserTarget support{QStringLiteral("SUP"), true, true};
    const UserTarget other{QStringLiteral("BETO"), true, false};
    const UserActor user{QStringLiteral("ANA"), false, false};
    const UserActor master{QStringLiteral("ANA"), true, false};
    const UserActor maker{QStringLiteral("ANA"), true, true};

    QVERIFY(!UserRules::canSee(user, support));
    QVERIFY(!UserRules::canSee(master, support));
    QVERIFY(UserRules::canSee(maker, support));
    // A hidden row cannot be edited through a stale current row either.
    QVERIFY(!UserRules::editRefusal(master, support).isEmpty());

    // A plain user may not delete even his own row, while a master may delete his. canDelete sees
    // just the actor and one target, so it cannot tell whether that target is the last master.
    QVERIFY(!UserRules::canDelete(user, {QStringLiteral("ANA"), false, false}));
    QVERIFY(UserRules::canDelete(master, other));
    QVERIFY(UserRules::canDelete(master, {QStringLiteral("ANA"), true, false}));
    QVERIFY(!UserRules::canDelete(master, support));
    QVERIFY(UserRules::canDelete(maker, support));
}

void TestUserRules::presalva_data()
{
    QTest::addColumn<bool>("including");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("messages");

    const QString blankLogin = QStringLiteral("Usuário - não informado.");
    const QString blankPass = QStringLiteral("Senha - não informada.");
    const QString differs = QStringLiteral("Senha de confimação diferente");

    QTest::newRow("all fail, in order") << true << "  " << "" << "x"
                                        << QStringList{blankLogin, blankPass, differs};
    // A login that exists does not stop the later checks: the blank password and the confirmation
    // are still examined and reported after it.
    QTest::newRow("live login, blank password, differing")
        << true << " ANA " << "" << "y"
        << QStringList{QStringLiteral("Usuário ANA já cadastrado."), blankPass, differs};
    QTest::newRow("letter case is another user") << true << "ana" << "s1" << "s1" << QStringList{};
    QTest::newRow("prefix is another user") << true << "AN" << "s1" << "s1" << QStringList{};
    // In an edit the login is not examined: it is blank here, yet the password message is the only
    // one expected.
    QTest::newRow("edit needs a password") << false << "" << "" << "" << QStringList{blankPass};
    QTest::newRow("edit differing") << false << "" << "abc" << "abd" << QStringList{differs};
    QTest::newRow("edit ok") << false << "" << "abc" << "abc" << QStringList{};
}

void TestUserRules::presalva()
{
    QFETCH(bool, including);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, messages);
    // The logins to compare with. The typed login is trimmed and then has to match exactly: " ANA
    // " hits the first row, while "ana" and "AN" hit none.
    const QList<StoredLogin> rows = {{QStringLiteral("ANA"), true}, {QStringLiteral("BETO"), true}};
    const auto shown = presalvaUsuario({including, login, password, confirmation}, rows);
    QStringList texts;
    for (const auto &m : shown) {
        QCOMPARE(m.title, QStringLiteral("Atenção ..."));
        texts.append(m.text);
    }
    // Comparing the whole list checks wording, number and order together.
    QCOMPARE(texts, messages);
}

// applyMaster works one way: true sets each right, false leaves them as they were. That is why
// pedidos, ticked by hand, outlives the first call.
void TestUserRules::masterTicksEveryRight()
{
    UserRights rights;
    rights.pedidos = true;
    rights.applyMaster(false);
    QVERIFY(!rights.notas && rights.pedidos);
    rights.applyMaster(true);
    for (const QString &f : UserRights::fieldNames())
        QVERIFY2(rights.value(f), qPrintable(f));
    // Unticking changes none.
    rights.applyMaster(false);
    for (const QString &f : UserRights::fieldNames())
        QVERIFY(rights.value(f));
}

// The rules need no widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestUserRules)
#include "tst_userrules.moc"
