/*
 * Checks who gets in, what a refusal leaves behind and how the first master is made. Some tests
 * show a dialog directly and click through it, reading the recorded messages and the session
 * afterwards. The others call Shell::start(), which blocks in its dialogs, so they arm a step with
 * onNextModal() beforehand and look at the shell once start() returns. Each test builds its own
 * ShellEnv before the dialog or shell, so that the database outlives both.
 */
#include "shell_fixture.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "data/table.h"
#include "shell/mainmenu.h"
#include "shell/plogin.h"
#include "shell/toolbars.h"
#include "ui/session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace shelltest;
using fat::shell::Plogin;
using fat::ui::Session;

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls a slot ending in _data first, then runs the slot of the same name without the
    // suffix once for each row.
    void login_data();
    void login();
    void wrongPasswordThenRight();
    void cancelEndsRun();
    void escapeCancels_data();
    void escapeCancels();
    void firstStartAsksForFirstMaster();
    void firstUserWithoutCompanyOpensTheRegister_data();
    void firstUserWithoutCompanyOpensTheRegister();
    void firstMasterChecksItsBoxes();
    void firstMasterLoginStoredLikeUsersWindow();
    void keyPictureWithoutIconTheme();
};

void TestLogin::keyPictureWithoutIconTheme()
{
    // The theme name is shared by the whole process, so it is put back right after the dialog is
    // built, before a failing check can leave the test.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("fat-no-such-theme"));
    ShellEnv env;
    Plogin dialog(env.db());
    QIcon::setThemeName(theme);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("keyPicture"));
    QVERIFY(label);
    const QImage shown = label->pixmap().toImage();
    QVERIFY(!shown.isNull());
    // Not the information icon the standard pixmaps would give.
    const QImage info = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48).toImage();
    // Images of different formats compare as unequal, so both are brought to one format; otherwise
    // the check could pass on the format alone.
    QVERIFY(shown.convertToFormat(QImage::Format_ARGB32) != info.convertToFormat(QImage::Format_ARGB32));
}

void TestLogin::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("loggedIn"); // unscrambled login accepted
    QTest::addColumn<QString>("focus");   // box holding the focus after a refusal

    QTest::newRow("ANA finds only ANA") << "ANA" << "ana1" << "" << "ANA" << "";
    QTest::newRow("ANABELA") << "ANABELA" << "bela2" << "" << "ANABELA" << "";
    // Uses ANABELA's password, so a search by prefix would let this row in.
    QTest::newRow("ANAB finds nobody") << "ANAB" << "bela2" << "Usuário Não Cadastrado" << "" << "nome";
    QTest::newRow("trailing blanks") << "ANA   " << "ana1" << "" << "ANA" << "";
    QTest::newRow("letter case matters") << "ana" << "ana1" << "Usuário Não Cadastrado" << "" << "nome";
    QTest::newRow("empty name") << "" << "" << "Usuário Não Cadastrado" << "" << "nome";
    QTest::newRow("leading blank is part of the name") << " ANA" << "ana1" << "Usuário Não Cadastrado" << "" << "nome";
    // The name is known here, so the refusal sends the focus to the password box; an unknown name
    // sends it back to the name box.
    QTest::newRow("other user's password") << "ANA" << "bela2" << "Senha inválida" << "" << "senha";
    QTest::newRow("password letter case") << "ANA" << "ANA1" << "Senha inválida" << "" << "senha";
}

// Two users whose names share a beginning are stored, ANA as master and ANABELA not, so that
// letting in the wrong one shows in both the session's login and its master flag.
void TestLogin::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, loggedIn);
    QFETCH(QString, focus);

    ShellEnv env;
    env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), {QStringLiteral("notas")}, true);
    env.addUser(QStringLiteral("ANABELA"), QStringLiteral("bela2"), {});

    Plogin dialog(env.db());
    dialog.show();
    // Without an active window focusWidget() would be null, and the focus check after a refusal
    // could not work.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Typed key by key rather than set, so a box that altered the input, such as its letter case,
    // would be noticed.
    QTest::keyClicks(dialog.nameBox(), name);
    dialog.passwordBox()->setText(password);
    dialog.okButton()->click();

    if (message.isEmpty()) {
        QVERIFY(env.messages().shown.isEmpty());
        QVERIFY(dialog.naoentra());
        QVERIFY(!dialog.isVisible());
        // The session keeps the login scrambled. For the row "ANA   " it must equal the scrambled
        // "ANA", so the trailing blanks are gone by then.
        QCOMPARE(Session::instance().senhaentrada(), fat::Criptografia(loggedIn, u"C"));
        QCOMPARE(Session::instance().senhamaster(), loggedIn == QLatin1String("ANA"));
        // The typed values do not outlive the dialog.
        QVERIFY(dialog.nameBox()->text().isEmpty());
        QVERIFY(dialog.passwordBox()->text().isEmpty());
    } else {
        QCOMPARE(env.messages().shown.size(), 1);
        QCOMPARE(env.messages().shown[0].text, message);
        QCOMPARE(env.messages().shown[0].title, QStringLiteral("Atenção !!!"));
        QVERIFY(env.messages().shown[0].icon == fat::ui::Messages::Icon::Information);
        QVERIFY(dialog.isVisible());
        QVERIFY(!Session::instance().isLoggedIn());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // What was typed stays in the boxes.
        QCOMPARE(dialog.nameBox()->text(), name);
    }
}

void TestLogin::wrongPasswordThenRight()
{
    ShellEnv env;
    env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), {});
    Plogin dialog(env.db());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.nameBox()->setText(QStringLiteral("ANA"));
    dialog.passwordBox()->setText(QStringLiteral("errada"));
    dialog.okButton()->click();
    QCOMPARE(env.messages().lastText(), QStringLiteral("Senha inválida"));
    QCOMPARE(QApplication::focusWidget(), dialog.passwordBox());
    QVERIFY(dialog.isVisible());

    // Only the password is replaced; the name must still be in its box from the refused attempt.
    dialog.passwordBox()->setText(QStringLiteral("ana1"));
    dialog.okButton()->click();
    QVERIFY(dialog.naoentra());
    QVERIFY(!dialog.isVisible());
    QVERIFY(Session::instance().isLoggedIn());
}

void TestLogin::cancelEndsRun()
{
    ShellEnv env;
    env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), {});
    fat::shell::Shell shell(env.db());
    // Connected before start(), because the signal is emitted while start() runs.
    QSignalSpy ended(&shell, &fat::shell::Shell::runEnded);
    onNextModal([](QWidget *w) {
        auto *dialog = qobject_cast<Plogin *>(w);
        QVERIFY(dialog);
        // A failed attempt first; cancelling after it still ends the run.
        dialog->nameBox()->setText(QStringLiteral("NINGUEM"));
        dialog->okButton()->click();
        dialog->cancelButton()->click();
    });
    QVERIFY(!shell.start());
    QCOMPARE(ended.size(), 1);
    QVERIFY(shell.hasEnded());
    QVERIFY(!shell.isMainToolbarOpen());
    QVERIFY(!shell.isCompanyBarOpen());
    QVERIFY(shell.mainToolbar() == nullptr);
    QVERIFY(shell.companyBar() == nullptr);
    // No event loop runs at this point, so deletions queued with deleteLater() are delivered by
    // hand before the menu widget is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shell.mainWindow()->menuWidget() == nullptr);
    QVERIFY(!Session::instance().isLoggedIn());
}

void TestLogin::escapeCancels_data()
{
    QTest::addColumn<bool>("firstUser");
    QTest::newRow("login") << false;
    QTest::newRow("first master") << true;
}

// One step serves both dialogs: it finds the boxes by position and not through the accessors of
// either class. With firstUser set no user is stored, so start() shows the first master dialog
// instead of the login.
void TestLogin::escapeCancels()
{
    QFETCH(bool, firstUser);
    ShellEnv env;
    if (!firstUser)
        env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), {});
    fat::shell::Shell shell(env.db());
    // Differs from the empty text expected at the end, so the test fails if the step never ran.
    QString leftInBox = QStringLiteral("unset");
    // Capturing by reference works because the step runs inside start(), while these locals are
    // alive.
    onNextModal([&](QWidget *w) {
        const auto boxes = w->findChildren<QLineEdit *>();
        QVERIFY(!boxes.isEmpty());
        boxes.first()->setText(QStringLiteral("ANA"));
        boxes.last()->setText(QStringLiteral("segredo"));
        boxes.last()->setFocus();
        QTest::keyClick(boxes.last(), Qt::Key_Escape);
        // Read within the step, while the dialog is sure to exist.
        leftInBox = boxes.last()->text();
        if (w->isVisible()) // a dialog that ignored Escape: end the test without hanging
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Cancelar"))
                    b->click();
    });
    QVERIFY(!shell.start());
    QVERIFY(shell.hasEnded());
    QVERIFY(!shell.isMainToolbarOpen());
    QCOMPARE(leftInBox, QString()); // the password typed survives nowhere
    // Escape must not create a master: the table stays empty on a first start, and otherwise holds
    // just ANA.
    QCOMPARE(fat::data::Table(env.db(), QStringLiteral("fatura.senhas")).count(), firstUser ? 0 : 1);
}

// Runs the whole first start in one start() call: the first master dialog, then the login with the
// user just made, then the bars.
void TestLogin::firstStartAsksForFirstMaster()
{
    ShellEnv env;
    fat::shell::Shell shell(env.db());
    bool askedFirst = false;
    onNextModal([&askedFirst](QWidget *w) {
        auto *first = qobject_cast<fat::shell::FirstMasterDialog *>(w);
        QVERIFY(first);
        askedFirst = true;
        first->nameBox()->setText(QStringLiteral("CHEFE"));
        first->passwordBox()->setText(QStringLiteral("s3gr3d0"));
        first->confirmationBox()->setText(QStringLiteral("s3gr3d0"));
        // The click closes this dialog before the next step is armed, so the poll meets the login
        // dialog and not this one again.
        first->okButton()->click();
        // Then the login itself.
        onNextModal([](QWidget *w2) {
            auto *dialog = qobject_cast<Plogin *>(w2);
            QVERIFY(dialog);
            dialog->nameBox()->setText(QStringLiteral("CHEFE"));
            dialog->passwordBox()->setText(QStringLiteral("s3gr3d0"));
            dialog->okButton()->click();
        });
    });
    QVERIFY(shell.start());
    // A failed QVERIFY inside a step leaves only the step, so the flag shows that the right dialog
    // was reached.
    QVERIFY(askedFirst);
    QVERIFY(env.messages().shown.isEmpty());

    const QList<fat::data::Row> users = fat::data::Table(env.db(), QStringLiteral("fatura.senhas")).rows();
    QCOMPARE(users.size(), 1);
    const fat::data::Row &u = users[0];
    QCOMPARE(u.text(QStringLiteral("login")), fat::Criptografia(u"CHEFE", u"C"));
    const QString stored = u.text(QStringLiteral("senha"));
    // Three ways of storing the password are told apart: the hash form is required, while the
    // plain text and the scrambling used for logins are ruled out. verifyPassword() then confirms
    // that the hash belongs to this password.
    QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!stored.contains(QLatin1String("s3gr3d0")));
    QVERIFY(stored != fat::Criptografia(u"s3gr3d0", u"C"));
    QVERIFY(fat::verifyPassword(QStringLiteral("s3gr3d0"), stored));
    QVERIFY(u.logical(QStringLiteral("smaster")));
    QVERIFY(!u.logical(QStringLiteral("suporte")));
    QVERIFY(Session::instance().senhamaster());
    // No right was chosen in the dialog; the first master has this one all the same.
    QVERIFY(Session::instance().rights().notas);
    QVERIFY(shell.isMainToolbarOpen());
    QVERIFY(shell.isCompanyBarOpen());
}

// The register opens only when both conditions meet, so each of the other two rows changes one of
// them.
void TestLogin::firstUserWithoutCompanyOpensTheRegister_data()
{
    QTest::addColumn<bool>("firstStart"); // no user yet: the first master is made
    QTest::addColumn<bool>("company");    // a company exists
    QTest::addColumn<bool>("opens");
    QTest::newRow("first user, no company: the register") << true << false << true;
    QTest::newRow("first user, a company") << true << true << false;
    QTest::newRow("later start, no company") << false << false << false;
}

void TestLogin::firstUserWithoutCompanyOpensTheRegister()
{
    QFETCH(bool, firstStart);
    QFETCH(bool, company);
    QFETCH(bool, opens);
    ShellEnv env;
    if (!firstStart)
        env.addUser(QStringLiteral("CHEFE"), QStringLiteral("s3gr3d0"), fat::ui::UserRights::names(), true);
    if (company)
        env.addCompany(QStringLiteral("  1"), QStringLiteral("Empresa Um"));
    fat::shell::Shell shell(env.db());
    // Registered before start(), since start() itself may open the window.
    registerFixture(shell.registry(), QStringLiteral("empresa"));
    const auto login = [](QWidget *w2) {
        auto *dialog = qobject_cast<Plogin *>(w2);
        QVERIFY(dialog);
        dialog->nameBox()->setText(QStringLiteral("CHEFE"));
        dialog->passwordBox()->setText(QStringLiteral("s3gr3d0"));
        dialog->okButton()->click();
    };
    if (firstStart)
        onNextModal([login](QWidget *w) {
            auto *first = qobject_cast<fat::shell::FirstMasterDialog *>(w);
            QVERIFY(first);
            first->nameBox()->setText(QStringLiteral("CHEFE"));
            first->passwordBox()->setText(QStringLiteral("s3gr3d0"));
            first->confirmationBox()->setText(QStringLiteral("s3gr3d0"));
            first->okButton()->click();
            // Armed from within the first step: with both timers started together, the login step
            // could meet the first master dialog and fail its cast.
            onNextModal(login);
        });
    else
        onNextModal(login);
    QVERIFY(shell.start());
    QCOMPARE(shell.openedWindow(QStringLiteral("empresa")) != nullptr, opens);
    if (opens) {
        // Opened as its toolbar button opens it: the button pressed, the toolbar held.
        QCOMPARE(shell.mainToolbar()->value(), 1);
        // Holds because registerFixture() by default makes the window disable the menu bar and the
        // main toolbar.
        QVERIFY(!fat::ui::WorkWindows::instance().isEnabled(fat::ui::Target::MainToolbar));
        QVERIFY(shell.openedWindow(QStringLiteral("empresa"))->close());
    }
    QVERIFY(env.messages().shown.isEmpty());
    // Locals go in reverse order, the shell before `env`, so the window state is cleared here
    // rather than left to ShellEnv's destructor.
    fat::ui::WorkWindows::instance().reset();
}

// Walks through the refusals in the order the dialog checks: name, password, confirmation. Each
// round fills in just enough to reach the next one, and the table must stay empty until all pass.
void TestLogin::firstMasterChecksItsBoxes()
{
    ShellEnv env;
    fat::shell::FirstMasterDialog dialog(env.db());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    dialog.okButton()->click();
    QCOMPARE(env.messages().lastText(), QStringLiteral("Nome do Usuário - não informado."));
    dialog.nameBox()->setText(QStringLiteral("CHEFE"));
    dialog.okButton()->click();
    QCOMPARE(env.messages().lastText(), QStringLiteral("Senha - não informada."));
    // Blanks are no password, here as in the users window.
    env.messages().clear();
    // Both boxes get the same blanks, so the refusal cannot come from a confirmation that differs.
    dialog.passwordBox()->setText(QStringLiteral("   "));
    dialog.confirmationBox()->setText(QStringLiteral("   "));
    dialog.okButton()->click();
    // The previous refusal had the same text; without the clearing above, this line would pass
    // even if no new message came.
    QCOMPARE(env.messages().lastText(), QStringLiteral("Senha - não informada."));
    QVERIFY(!fat::shell::LoginStore(env.db()).hasAnyUser());
    // Called without the dialog, to show that the store refuses a blank password by itself.
    QVERIFY(!fat::shell::LoginStore(env.db()).addFirstMaster(QStringLiteral("CHEFE"), QStringLiteral("  ")).ok());
    dialog.passwordBox()->setText(QStringLiteral("abc"));
    dialog.confirmationBox()->setText(QStringLiteral("abd"));
    dialog.okButton()->click();
    QCOMPARE(env.messages().lastText(), QStringLiteral("A confirmação não confere com a senha."));
    QVERIFY(dialog.isVisible());
    QVERIFY(!fat::shell::LoginStore(env.db()).hasAnyUser());

    // Only the confirmation changes; name and password are still in their boxes from the refused
    // rounds.
    dialog.confirmationBox()->setText(QStringLiteral("abc"));
    dialog.okButton()->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(fat::shell::LoginStore(env.db()).hasAnyUser());
    // A second first master is refused: the store writes it only into an empty table.
    QVERIFY(!fat::shell::LoginStore(env.db()).addFirstMaster(QStringLiteral("OUTRO"), QStringLiteral("x")).ok());
}

void TestLogin::firstMasterLoginStoredLikeUsersWindow()
{
    ShellEnv env;
    fat::shell::LoginStore store(env.db());
    QVERIFY(store.addFirstMaster(QStringLiteral("  CHEFE  "), QStringLiteral("abc")).ok());
    // The name is found as the users window shows it, without its blanks.
    QVERIFY(store.findUser(QStringLiteral("CHEFE")).has_value());
    // The search does not drop leading blanks, so finding "CHEFE" above proves that they were
    // removed when the name was stored.
    QVERIFY(!store.findUser(QStringLiteral("  CHEFE")).has_value());
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
