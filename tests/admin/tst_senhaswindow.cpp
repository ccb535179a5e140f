/*
 * Drives the Psenhas window through its buttons, boxes and grid, then checks three things: the
 * window's own state, the messages a recorder caught, and the rows left in the database. Each test
 * starts from an AdminInstallation holding five users, which the window reaches through the
 * process-wide Session, so login() has to run before a Psenhas is built. In these tests
 * oitoBotoes(1) starts an include or saves, oitoBotoes(2) starts an edit or undoes it, and
 * oitoBotoes(3) deletes. Where another writer is needed, a test works on the same database through
 * its own UserStore, and the window learns of that from the refresh signal.
 */
#include "admin_fixture.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "shell/admin/psenhas.h"
#include "shell/admin/userstore.h"
#include "shell/windowregistry.h"
#include "data/refreshtimer.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace fat::admin;
using fat::ui::RecordingMessages;

namespace {
// Seeds and changes rows behind the window. Both flags are set, so the store's rights checks let
// it create masters and also update another master's row, as lastMasterKeepsSenhaMaster does with
// MARIA.
const UserActor Installer{QStringLiteral("INSTALADOR"), true, true};

// Replaces what the box holds: after selectAll the first key overwrites the old text. The text
// goes in as key events, so the box handles it as typing. An empty text sends no key and would
// leave the old contents in place.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The index serves both moveTo and the grid, whose rows run parallel to rows(). The match is on
// the whole login, so ANA does not find ANABELA. -1 means the user is not listed, either hidden
// from this actor or deleted.
int rowOf(const Psenhas &w, const QString &login)
{
    for (int i = 0; i < w.rows().size(); ++i)
        if (w.rows().at(i).login == login)
            return i;
    return -1;
}
} // namespace

class TestSenhasWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so the nine rightsMatrix
    // cases do not see one another's changes. ANA and ANABELA share a prefix to expose partial
    // login matches. MARIA and CARLOS are both masters, so one can go before the last-master rule
    // takes hold. SUP is the support user that ordinary masters must not see.
    void init()
    {
        inst = std::make_unique<AdminInstallation>();
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(inst->db.get());
        UserStore store(*inst->db);
        const UserRights none;
        QVERIFY(store.include(Installer, QStringLiteral("ANA"), QStringLiteral("a1"), false, none).ok());
        QVERIFY(store.include(Installer, QStringLiteral("ANABELA"), QStringLiteral("b1"), false, none).ok());
        QVERIFY(store.include(Installer, QStringLiteral("MARIA"), QStringLiteral("m1"), true, none).ok());
        QVERIFY(store.include(Installer, QStringLiteral("CARLOS"), QStringLiteral("c1"), true, none).ok());
        QVERIFY(store.includeSupport(QStringLiteral("SUP"), QStringLiteral("s1")).ok());
    }
    // Session is a singleton and holds a bare pointer to the database, so it has to let go before
    // inst destroys the installation.
    void cleanup()
    {
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(nullptr);
        inst.reset();
    }
    void rightsMatrix_data();
    void rightsMatrix();
    void presalvaMessagesInOrder();
    void masterTicksAllRightsAndPasswordIsHashed();
    void passwordChangeIsANewHash();
    void registeredByName();
    void secretBoxesEchoStarsAndSelectAll();
    void gridFollowsTheRefreshTimer();
    void lastMasterCannotBeDeleted();
    void lastMasterKeepsSenhaMaster();
    void blankPasswordIsNoPassword();

private:
    // The session takes the login in its Criptografia form, the same form the senhas table stores.
    // The two flags come from the caller and are not read from the seeded row, so they have to
    // agree with what init() created.
    void login(const QString &name, bool master, bool suporte)
    {
        fat::ui::Session::instance().setLoggedInUser(fat::Criptografia(name, u"C"), master, suporte);
    }
    std::unique_ptr<AdminInstallation> inst;
};

// Crosses three kinds of actor with the actor's own row, an ordinary user's row and another
// master's row. The refusal depends on the actor: for CARLOS, ANA is told NoticeNotOthers, MARIA
// gets NoticeNotOtherMaster, and SUP may edit.
void TestSenhasWindow::rightsMatrix_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("suporte");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal"); // empty: the edit starts
    QTest::addColumn<bool>("seesSupport");

    QTest::newRow("user own") << "ANA" << false << false << "ANA" << QString() << false;
    QTest::newRow("user other (ANA vs ANABELA)") << "ANA" << false << false << "ANABELA" << NoticeNotOthers << false;
    QTest::newRow("user master") << "ANA" << false << false << "CARLOS" << NoticeNotOthers << false;
    QTest::newRow("master own") << "MARIA" << true << false << "MARIA" << QString() << false;
    QTest::newRow("master other") << "MARIA" << true << false << "ANABELA" << QString() << false;
    QTest::newRow("master other master") << "MARIA" << true << false << "CARLOS" << NoticeNotOtherMaster << false;
    QTest::newRow("support own") << "SUP" << true << true << "SUP" << QString() << true;
    QTest::newRow("support other") << "SUP" << true << true << "ANABELA" << QString() << true;
    QTest::newRow("support other master") << "SUP" << true << true << "CARLOS" << QString() << true;
}

void TestSenhasWindow::rightsMatrix()
{
    QFETCH(QString, actor);
    QFETCH(bool, master);
    QFETCH(bool, suporte);
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    QFETCH(bool, seesSupport);
    login(actor, master, suporte);

    Psenhas w;
    w.show();
    // The support row is left out of the list altogether for other actors, so rowOf gives -1
    // there.
    QCOMPARE(rowOf(w, QStringLiteral("SUP")) >= 0, seesSupport);
    // The logged-in user's row is current and red, the others blue.
    QCOMPARE(w.current()->login, actor);
    QCOMPARE(w.grid()->item(w.currentIndex(), 0)->foreground().color(), QColor(Qt::red));
    QCOMPARE(w.grid()->item(rowOf(w, QStringLiteral("ANABELA")), 0)->foreground().color(), QColor(Qt::blue));
    QCOMPARE(w.button(QStringLiteral("IncluirSalvar"))->isEnabled(), master);
    QCOMPARE(w.button(QStringLiteral("Excluir"))->isEnabled(), master);
    QVERIFY(!w.masterBox()->isEnabled());

    // The buttons act on the current row, so the target has to be made current first. For the
    // "own" cases this is the row the window already opened on.
    w.moveTo(rowOf(w, target));
    w.oitoBotoes(2);
    // A refused edit leaves the window browsing and shows a single notice for 10 seconds. The case
    // ends here because the checks below need an edit in progress.
    if (!refusal.isEmpty()) {
        QVERIFY(w.browsing());
        QCOMPARE(inst->messages.shown.size(), 1);
        QCOMPARE(inst->messages.shown.first().kind, RecordingMessages::Kind::Notice);
        QCOMPARE(inst->messages.shown.first().text, refusal);
        QCOMPARE(inst->messages.shown.first().seconds, 10);
        return;
    }
    QVERIFY(w.alterando());
    QVERIFY(w.confirmationBox()->isVisible());
    // A plain user may edit his own row but not his rights, so for ANA the master box and the
    // rights boxes stay disabled and just the password can change. A master gets them enabled.
    QCOMPARE(w.masterBox()->isEnabled(), master);
    for (const QString &f : UserRights::fieldNames())
        QCOMPARE(w.rightBox(f)->isEnabled(), master);
    QVERIFY(!w.button(QStringLiteral("Excluir"))->isEnabled());
    // During an edit the same button undoes it: the window browses again and the confirmation box
    // is hidden.
    w.oitoBotoes(2);
    QVERIFY(w.browsing());
    QVERIFY(!w.confirmationBox()->isVisible());
    // After the undo a non-master still cannot include.
    QCOMPARE(w.button(QStringLiteral("IncluirSalvar"))->isEnabled(), master);
}

// A failed save reports all its complaints in one go, in the order login, password, confirmation,
// and keeps the window in include mode so that the user can correct the boxes.
void TestSenhasWindow::presalvaMessagesInOrder()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    w.oitoBotoes(1);
    QVERIFY(w.incluindo());
    // Filling in the confirmation alone makes the three checks fail together: the login is blank,
    // the password is blank, and an empty password differs from "x".
    type(w.confirmationBox(), QStringLiteral("x"));
    w.oitoBotoes(1);
    QVERIFY(w.incluindo());
    QCOMPARE(inst->messages.texts(),
             (QStringList{QStringLiteral("Usuário - não informado."), QStringLiteral("Senha - não informada."),
                          QStringLiteral("Senha de confimação diferente")}));
    QCOMPARE(inst->messages.shown.first().title, QStringLiteral("Atenção ..."));

    inst->messages.clear();
    // The blanks around the login are trimmed before the duplicate lookup, so " ANA " collides
    // with the seeded ANA and the message shows the trimmed name.
    type(w.newLoginBox(), QStringLiteral(" ANA "));
    type(w.passwordBox(), QStringLiteral("nova"));
    type(w.confirmationBox(), QStringLiteral("nova"));
    w.oitoBotoes(1);
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Usuário ANA já cadastrado.")});
    QVERIFY(w.incluindo());

    // Letter case makes another user.
    inst->messages.clear();
    // The password and confirmation are still in their boxes after the refused save, so changing
    // the login alone is enough for this one to go through.
    type(w.newLoginBox(), QStringLiteral("ana"));
    w.oitoBotoes(1);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    QVERIFY(UserStore(*inst->db).byLogin(QStringLiteral("ana")).has_value());
}

void TestSenhasWindow::masterTicksAllRightsAndPasswordIsHashed()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    w.activateWindow();
    // Focus events reach the boxes only while the window is active, and the ticking of the rights
    // depends on the master box losing focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.oitoBotoes(1);
    type(w.newLoginBox(), QStringLiteral("JOAO"));
    type(w.passwordBox(), QStringLiteral("segredo"));
    type(w.confirmationBox(), QStringLiteral("segredo"));
    // The box needs the focus first, or there would be no focus to lose two lines below. The
    // rights are looked at only after the focus has moved on.
    w.masterBox()->setFocus();
    w.masterBox()->setChecked(true);
    w.passwordBox()->setFocus(); // leaving the box
    for (const QString &f : UserRights::fieldNames())
        QVERIFY2(w.rightBox(f)->isChecked(), qPrintable(f));
    // Unticking changes no right.
    w.masterBox()->setFocus();
    w.masterBox()->setChecked(false);
    w.rightBox(QStringLiteral("notas"))->setFocus();
    QVERIFY(w.rightBox(QStringLiteral("notas"))->isChecked());
    w.oitoBotoes(1);
    QVERIFY(w.browsing());
    QVERIFY(w.passwordBox()->text().isEmpty());

    // The login column holds the Criptografia form, so the filter has to encode JOAO the same way
    // to find the row.
    const auto row = inst->table(SenhasTable).first(
        fat::data::Filter().equal(QStringLiteral("login"), fat::Criptografia(QStringLiteral("JOAO"), u"C")));
    QVERIFY(row);
    QVERIFY(row->text(QStringLiteral("senha")) != QStringLiteral("segredo"));
    QVERIFY(fat::verifyPassword(QStringLiteral("segredo"), row->text(QStringLiteral("senha"))));
    // The saved row matches the screen: the rights ticked through the master box remain although
    // the master flag itself was taken back before the save.
    QVERIFY(row->logical(QStringLiteral("integra")));
    QVERIFY(!row->logical(QStringLiteral("smaster")));
}

void TestSenhasWindow::passwordChangeIsANewHash()
{
    login(QStringLiteral("ANA"), false, false);
    // Both lambdas read the database again at each call, so hashOf() gives the value from before
    // or after the save depending on when it is called. They dereference the lookups directly and
    // so need ANA to exist.
    const auto stored = [&] { return *UserStore(*inst->db).byLogin(QStringLiteral("ANA")); };
    const auto hashOf = [&] { return inst->table(SenhasTable).byId(stored().id)->text(QStringLiteral("senha")); };
    const QString before = hashOf();
    {
        // The window lives in an inner block so that it is closed and destroyed before the hash
        // and the session are checked.
        Psenhas w;
        w.show();
        // Typed while browsing: kept nowhere.
        QTest::keyClicks(w.passwordBox(), QStringLiteral("zzz"));
        QVERIFY(w.passwordBox()->text().isEmpty());
        w.oitoBotoes(2);
        QVERIFY(w.alterando());
        w.oitoBotoes(1); // both boxes empty
        // An edit demands a password as well. Two empty boxes agree with each other, so the
        // complaint about a differing confirmation does not join this one.
        QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Senha - não informada.")});
        QVERIFY(w.alterando());
        type(w.passwordBox(), QStringLiteral("nova"));
        type(w.confirmationBox(), QStringLiteral("nova"));
        w.oitoBotoes(1);
        QVERIFY(w.browsing());
        // ANA is no master, so once the save is done the button goes back to disabled: in browse
        // mode it would start an include.
        QVERIFY(!w.button(QStringLiteral("IncluirSalvar"))->isEnabled());
        // Leaves another user's row current when the window closes. The last check of the test
        // shows that this does not change who the session takes as logged in.
        w.moveTo(rowOf(w, QStringLiteral("MARIA")));
        w.close();
    }
    QVERIFY(hashOf() != before);
    QVERIFY(fat::verifyPassword(QStringLiteral("nova"), hashOf()));
    QVERIFY(!fat::verifyPassword(QStringLiteral("a1"), hashOf()));
    // The run's user is still the logged-in one.
    QCOMPARE(fat::ui::Session::instance().userRow()->id(), stored().id);
}

void TestSenhasWindow::registeredByName()
{
    fat::shell::WindowRegistry registry;
    fat::shell::registerAllWindows(registry);
    for (const char *name : {"psenhas", "parametr", "empresa"})
        QVERIFY2(registry.contains(QString::fromLatin1(name)), name);
    login(QStringLiteral("MARIA"), true, false);
    // Created without a parent, the window belongs to the unique_ptr.
    std::unique_ptr<fat::ui::WorkWindow> w(registry.create(QStringLiteral("psenhas"), nullptr));
    QVERIFY(qobject_cast<Psenhas *>(w.get()));
    QCOMPARE(w->disables(), fat::ui::Targets(fat::ui::Target::MenuBar));
}

void TestSenhasWindow::secretBoxesEchoStarsAndSelectAll()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.oitoBotoes(1);
    for (QLineEdit *box : {w.newLoginBox(), w.passwordBox(), w.confirmationBox()}) {
        if (box != w.newLoginBox()) {
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            // The masking character is a style hint, so it is requested for this very box, with an
            // option initialised from it, as a line edit would when painting.
            QStyleOptionFrame opt;
            opt.initFrom(box);
            QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, box), int(u'*'));
        }
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("abc"));
        // Moves the focus away so that the click below counts as entering the box again.
        w.userBox()->setFocus(Qt::TabFocusReason);
        // Entering it again, by keyboard or mouse, selects what it holds: typing replaces it.
        QTest::mouseClick(box, Qt::LeftButton);
        // QTRY_COMPARE keeps the event loop running while it waits, so a selection made only after
        // the click has been handled is still seen. Without the selection "xy" would be added to
        // "abc" instead of replacing it.
        QTRY_COMPARE(box->selectedText(), QStringLiteral("abc"));
        QTest::keyClicks(box, QStringLiteral("xy"));
        QCOMPARE(box->text(), QStringLiteral("xy"));
    }
    w.oitoBotoes(2);
}

void TestSenhasWindow::gridFollowsTheRefreshTimer()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    // MARIA sees four rows: ANA, ANABELA, MARIA and CARLOS. One user comes and one goes below, so
    // the count stays four and cannot prove a refresh; the logins looked up afterwards do.
    const int before = w.grid()->rowCount();
    // Another station includes a user and deletes one.
    UserStore other(*inst->db);
    QVERIFY(other.include(Installer, QStringLiteral("NOVATO"), QStringLiteral("n1"), false, {}).ok());
    QVERIFY(other.remove(Installer, other.byLogin(QStringLiteral("ANABELA"))->id).ok());
    QCOMPARE(w.grid()->rowCount(), before);
    // Emitting the signal by hand takes the place of a timer tick, so the test need not wait.
    // Before it the window still shows its old rows.
    emit fat::data::RefreshTimer::instance().refresh();
    QCOMPARE(w.grid()->rowCount(), before);
    QVERIFY(rowOf(w, QStringLiteral("NOVATO")) >= 0);
    QCOMPARE(rowOf(w, QStringLiteral("ANABELA")), -1);
    QStringList shown;
    for (int i = 0; i < w.grid()->rowCount(); ++i)
        shown << w.grid()->item(i, 0)->text();
    QVERIFY(shown.contains(QStringLiteral("NOVATO")));
    QCOMPARE(w.current()->login, QStringLiteral("MARIA"));

    // Not while a row is being changed.
    w.oitoBotoes(2);
    QVERIFY(other.include(Installer, QStringLiteral("OUTRO"), QStringLiteral("o1"), false, {}).ok());
    emit fat::data::RefreshTimer::instance().refresh();
    // A refresh during an edit is held back, so OUTRO does not appear and the row being edited
    // stays as it is.
    QCOMPARE(rowOf(w, QStringLiteral("OUTRO")), -1);
    w.oitoBotoes(2);
}

void TestSenhasWindow::lastMasterCannotBeDeleted()
{
    // CARLOS goes first; then MARIA is the last master (SUP is the maker's) and stays.
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    // Answers the question asked before CARLOS is deleted.
    inst->messages.answers = {fat::ui::Messages::Answer::Yes};
    w.moveTo(rowOf(w, QStringLiteral("CARLOS")));
    w.oitoBotoes(3);
    QCOMPARE(rowOf(w, QStringLiteral("CARLOS")), -1);
    // Drops the messages from deleting CARLOS, so the count of one below covers MARIA's attempt
    // alone. It also shows that the refusal comes as a notice with no question before it.
    inst->messages.clear();
    w.moveTo(rowOf(w, QStringLiteral("MARIA")));
    w.oitoBotoes(3);
    QCOMPARE(inst->messages.shown.size(), 1);
    QCOMPARE(inst->messages.shown.first().kind, RecordingMessages::Kind::Notice);
    QCOMPARE(inst->messages.shown.first().text, NoticeLastMaster);
    QVERIFY(rowOf(w, QStringLiteral("MARIA")) >= 0);
    QVERIFY(UserStore(*inst->db).byLogin(QStringLiteral("MARIA")));
    QVERIFY(w.browsing());
}

void TestSenhasWindow::lastMasterKeepsSenhaMaster()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    // Edits MARIA's row and tries to save it without the master flag. A new password is typed
    // because an edit is not saved without one, and the messages are cleared just before the save
    // so that they tell of that save alone.
    const auto untickOwnMaster = [&] {
        w.moveTo(rowOf(w, QStringLiteral("MARIA")));
        w.oitoBotoes(2);
        QVERIFY(w.alterando());
        type(w.passwordBox(), QStringLiteral("m2"));
        type(w.confirmationBox(), QStringLiteral("m2"));
        w.masterBox()->setChecked(false);
        inst->messages.clear();
        w.oitoBotoes(1);
    };
    // While CARLOS is a master too, MARIA may give hers up...
    untickOwnMaster();
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    QVERIFY(!UserStore(*inst->db).byLogin(QStringLiteral("MARIA"))->smaster);
    // ...and back; then, CARLOS gone, she is the last and keeps it.
    QVERIFY(UserStore(*inst->db).update(Installer, UserStore(*inst->db).byLogin(QStringLiteral("MARIA"))->id,
                                        QStringLiteral("m1"), true, {}).ok());
    QVERIFY(UserStore(*inst->db).remove(Installer, UserStore(*inst->db).byLogin(QStringLiteral("CARLOS"))->id).ok());
    // The store calls above went past the window, which still lists CARLOS and has MARIA as no
    // master. The refresh brings it up to date before the second attempt.
    emit fat::data::RefreshTimer::instance().refresh();
    untickOwnMaster();
    QCOMPARE(inst->messages.shown.size(), 1);
    QCOMPARE(inst->messages.shown.first().kind, RecordingMessages::Kind::Notice);
    QCOMPARE(inst->messages.shown.first().text, NoticeLastMasterKept);
    QVERIFY(w.alterando());
    // The refusal ticks the box again and keeps the edit open with both passwords in place, so the
    // next save needs no further typing.
    QVERIFY(w.masterBox()->isChecked());
    QVERIFY(UserStore(*inst->db).byLogin(QStringLiteral("MARIA"))->smaster);
    // Saved with the box ticked again, the edit goes through.
    w.oitoBotoes(1);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    QVERIFY(UserStore(*inst->db).byLogin(QStringLiteral("MARIA"))->smaster);
    // The store refuses it whatever a window allowed.
    const auto maria = UserStore(*inst->db).byLogin(QStringLiteral("MARIA"));
    const auto refused = UserStore(*inst->db).update({QStringLiteral("MARIA"), true, false}, maria->id,
                                                     QStringLiteral("m3"), false, {});
    // This update goes straight to the store with MARIA as her own actor, so the refusal cannot
    // come from the window's check.
    QVERIFY(!refused.ok());
    QCOMPARE(refused.detail, NoticeLastMasterKept);
    QVERIFY(UserStore(*inst->db).byLogin(QStringLiteral("MARIA"))->smaster);
}

// Three spaces count as no password. Both boxes hold the same text, so the missing password is the
// one complaint, and the edit stays open until the undo at the end.
void TestSenhasWindow::blankPasswordIsNoPassword()
{
    login(QStringLiteral("MARIA"), true, false);
    Psenhas w;
    w.show();
    w.oitoBotoes(2);
    type(w.passwordBox(), QStringLiteral("   "));
    type(w.confirmationBox(), QStringLiteral("   "));
    w.oitoBotoes(1);
    QVERIFY(w.alterando());
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Senha - não informada.")});
    w.oitoBotoes(2);
}

QTEST_MAIN(TestSenhasWindow)
#include "tst_senhaswindow.moc"
