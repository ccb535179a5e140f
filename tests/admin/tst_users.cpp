/*
 * Tests UserStore directly on a database, together with the maintenance functions that create the
 * support user, set redemono and read a password from a stream. Writes pass an actor along, and
 * the store itself checks that actor's rights, the password and the last-master rule, whatever a
 * caller has checked before. The tests look at the returned result and then read the row back, to
 * show that a refused write left the data alone. Each test builds its own AdminInstallation and so
 * starts without the users of the others.
 */
#include "admin_fixture.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "shell/admin/userstore.h"
#include "shell/maintenance/admincommands.h"

#include <QtTest>
#include <cstdio>

using namespace fat::admin;
using fat::data::WriteResult;

class TestUsers : public QObject
{
    Q_OBJECT
private slots:
    void storedHashVerifiesNewPassword();
    void writesCheckTheRights();
    void supportUsersHidden();
    void maintenanceCommands();
    void passwordFromStandardInput();
    void lastMasterStays();
    void blankPasswordRefused_data();
    void blankPasswordRefused();
};

namespace {
// The store judges an actor by the flags passed in and does not need a row for him: most tests
// here use CHEFE without adding such a user, and lastMasterStays goes on using him after his row
// is gone.
const UserActor master{QStringLiteral("CHEFE"), true, false};

// Gives back the new row's id, or 0 when the store refuses, with the reason in the test output.
// Callers can therefore test the id as a truth value.
qint64 addUser(UserStore &users, const QString &login, bool smaster = false)
{
    qint64 id = 0;
    const auto r = users.include(master, login, QStringLiteral("inicial"), smaster, {}, &id);
    if (!r.ok())
        qWarning() << r.detail;
    return id;
}
} // namespace

void TestUsers::storedHashVerifiesNewPassword()
{
    AdminInstallation inst;
    UserStore users(*inst.db);
    UserRights rights;
    rights.notas = true;
    qint64 id = 0;
    // The login is trimmed before it is encoded and stored, and byLogin trims its argument too, so
    // " ANA " and "  ANA" lead to the same row.
    QVERIFY(users.include(master, QStringLiteral(" ANA "), QStringLiteral("segredo"), false, rights, &id).ok());

    const auto row = inst.table(SenhasTable).byId(id);
    QCOMPARE(row->text(QStringLiteral("login")), fat::Criptografia(u"ANA", u"C"));
    QCOMPARE(users.byLogin(QStringLiteral("  ANA"))->id, id);
    const QString hash = row->text(QStringLiteral("senha"));
    // The password is kept as a hash, so it can be checked with verifyPassword but not compared as
    // text. The login is different: its encoded form is repeatable and serves as a lookup key.
    QVERIFY(!hash.contains(QStringLiteral("segredo")));
    QVERIFY(fat::verifyPassword(QStringLiteral("segredo"), hash));
    QVERIFY(row->logical(QStringLiteral("notas")));
    QVERIFY(!row->logical(QStringLiteral("suporte")));

    // A change of password is a new hash.
    const UserActor ana{QStringLiteral("ANA"), false, false};
    // ANA is no master, but changing the password of her own row is allowed.
    QVERIFY(users.update(ana, id, QStringLiteral("outra"), false, rights).ok());
    const QString newHash = inst.table(SenhasTable).byId(id)->text(QStringLiteral("senha"));
    QVERIFY(newHash != hash);
    QVERIFY(fat::verifyPassword(QStringLiteral("outra"), newHash));
    QVERIFY(!fat::verifyPassword(QStringLiteral("segredo"), newHash));

    // The same login again is refused by the key.
    QCOMPARE(users.include(master, QStringLiteral("ANA"), QStringLiteral("x"), false, {}).kind,
             WriteResult::Kind::DuplicateKey);
    // Letter case makes another user.
    QVERIFY(users.include(master, QStringLiteral("ana"), QStringLiteral("x"), false, {}).ok());
}

void TestUsers::writesCheckTheRights()
{
    AdminInstallation inst;
    UserStore users(*inst.db);
    const qint64 ana = addUser(users, QStringLiteral("ANA"));
    const qint64 anabela = addUser(users, QStringLiteral("ANABELA"));
    const qint64 other = addUser(users, QStringLiteral("OUTRO"), true);
    // A second master is needed here: without CHEFE, OUTRO would be the last one and his removal
    // at the end would be refused.
    QVERIFY(addUser(users, QStringLiteral("CHEFE"), true));
    QVERIFY(ana && anabela && other);

    const UserActor user{QStringLiteral("ANA"), false, false};
    UserRights all;
    all.applyMaster(true);
    // Three refusals for a plain user: changing another's row, including a user, and deleting even
    // his own row.
    QVERIFY(!users.update(user, anabela, QStringLiteral("x"), false, {}).ok());
    QVERIFY(!users.include(user, QStringLiteral("NOVO"), QStringLiteral("x"), false, {}).ok());
    QVERIFY(!users.remove(user, ana).ok());
    // His own row: the password changes, the rights he cannot give himself stay.
    QVERIFY(users.update(user, ana, QStringLiteral("x"), true, all).ok());
    // The update succeeded, but the store kept the old master flag and rights instead of the ones
    // passed in. A good result therefore does not mean that the rights were taken over.
    QVERIFY(!users.byId(ana)->smaster);
    QVERIFY(!users.byId(ana)->rights.notas);

    QCOMPARE(users.update(master, other, QStringLiteral("x"), true, {}).detail, NoticeNotOtherMaster);
    QVERIFY(users.update(master, anabela, QStringLiteral("x"), false, all).ok());
    QVERIFY(users.byId(anabela)->rights.integra);
    QVERIFY(users.remove(master, other).ok());
    QVERIFY(!users.byId(other));
}

void TestUsers::supportUsersHidden()
{
    AdminInstallation inst;
    UserStore users(*inst.db);
    addUser(users, QStringLiteral("BETO"));
    // createSupportUser reports success with an empty string and otherwise returns the reason.
    QCOMPARE(fat::maintenance::createSupportUser(*inst.db, QStringLiteral("SUP"), QStringLiteral("s1")), QString());

    QStringList seen;
    for (const auto &u : users.visible(master))
        seen << u.login;
    QCOMPARE(seen, QStringList{QStringLiteral("BETO")});
    seen.clear();
    for (const auto &u : users.visible({QStringLiteral("SUP"), true, true}))
        seen << u.login;
    QCOMPARE(seen, (QStringList{QStringLiteral("BETO"), QStringLiteral("SUP")}));
    const qint64 sup = users.byLogin(QStringLiteral("SUP"))->id;
    // Hiding the row is not the only guard: a master who knows its id is still refused both the
    // delete and the update.
    QVERIFY(!users.remove(master, sup).ok());
    QVERIFY(!users.update(master, sup, QStringLiteral("x"), true, {}).ok());
}

void TestUsers::maintenanceCommands()
{
    AdminInstallation inst;
    using namespace fat::maintenance;
    QCOMPARE(createSupportUser(*inst.db, QStringLiteral("SUP"), QStringLiteral("s1")), QString());
    const auto sup = UserStore(*inst.db).byLogin(QStringLiteral("SUP"));
    // A support user is created with support, master and the rights in one step; notas is looked
    // at as a sample.
    QVERIFY(sup && sup->suporte && sup->smaster && sup->rights.notas);
    // The three refusals are a login that exists, a login made of blanks and an empty password.
    QVERIFY(!createSupportUser(*inst.db, QStringLiteral("SUP"), QStringLiteral("s2")).isEmpty());
    QVERIFY(!createSupportUser(*inst.db, QStringLiteral("  "), QStringLiteral("s2")).isEmpty());
    QVERIFY(!createSupportUser(*inst.db, QStringLiteral("NOVO"), QString()).isEmpty());

    QCOMPARE(setRedemono(*inst.db, QStringLiteral("S")), QString());
    QCOMPARE(inst.parametr().text(QStringLiteral("redemono")), QStringLiteral("S"));
    // A value that is not accepted is refused before anything is written, so "S" is still stored
    // afterwards. "SS" shows that the whole text is checked and not just its first letter.
    QVERIFY(!setRedemono(*inst.db, QStringLiteral("X")).isEmpty());
    QVERIFY(!setRedemono(*inst.db, QStringLiteral("SS")).isEmpty());
    QCOMPARE(inst.parametr().text(QStringLiteral("redemono")), QStringLiteral("S"));
}

// The password is the first line without its line ending, here "\r\n". The blank inside it is
// kept, and the second line is not part of the result.
void TestUsers::passwordFromStandardInput()
{
    std::FILE *in = std::tmpfile();
    std::fputs("p4ss word\r\nresto\n", in);
    // The C standard requires repositioning between writing a stream and reading from it, and the
    // reader has to start at the first line.
    std::rewind(in);
    std::FILE *prompt = std::tmpfile();
    QCOMPARE(fat::maintenance::readPassword(in, prompt), QStringLiteral("p4ss word"));
    // Nothing is prompted when the input is not a terminal.
    QCOMPARE(std::ftell(prompt), 0L);
    std::fclose(in);
    std::fclose(prompt);
}

void TestUsers::lastMasterStays()
{
    AdminInstallation inst;
    UserStore users(*inst.db);
    const qint64 chefe = addUser(users, QStringLiteral("CHEFE"), true);
    const qint64 ana = addUser(users, QStringLiteral("ANA"));
    QVERIFY(users.includeSupport(QStringLiteral("SUPORTE"), QStringLiteral("s")).ok());
    // A maker-support master does not administer the installation for its owner.
    QVERIFY(users.isLastMaster(chefe));
    // ANA is no master, so the rule does not concern her, however few masters there are.
    QVERIFY(!users.isLastMaster(ana));
    const WriteResult refused = users.remove(master, chefe);
    QVERIFY(!refused.ok());
    QCOMPARE(refused.detail, NoticeLastMaster);
    QVERIFY(users.byId(chefe));

    // With a second master either may go, not both.
    const qint64 beto = addUser(users, QStringLiteral("BETO"), true);
    // CHEFE may delete his own row now that BETO is a master too. That makes BETO the last, so the
    // next removal is refused, while ANA can still go.
    QVERIFY(users.remove(master, chefe).ok());
    QVERIFY(!users.remove(master, beto).ok());
    QVERIFY(users.byId(beto));
    QVERIFY(users.remove(master, ana).ok());
}

void TestUsers::blankPasswordRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void TestUsers::blankPasswordRefused()
{
    QFETCH(QString, password);
    AdminInstallation inst;
    UserStore users(*inst.db);
    const qint64 ana = addUser(users, QStringLiteral("ANA"));
    // Both the empty text and the three spaces count as blank. Blanks around a real character do
    // not, as " a " shows at the end.
    QVERIFY(isBlankPassword(password));
    QVERIFY(!users.include(master, QStringLiteral("NOVO"), password, false, {}).ok());
    // The refusal comes before the row is written, so no user without a password is left behind.
    QVERIFY(!users.byLogin(QStringLiteral("NOVO")));
    QVERIFY(!users.update(master, ana, password, false, {}).ok());
    QVERIFY(!isBlankPassword(QStringLiteral(" a ")));
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
