/*
 * Runs the whole program start through runProgram inside a temporary FATURA folder, once with the
 * offer to create an installation accepted and once with it refused. The dialogs are answered by
 * handlers set up before runProgram is called, because that call does not return until the run is
 * over. The working folder and the installed Messages object belong to the whole process, so each
 * test puts both back as soon as runProgram returns and before it checks anything.
 */
#include "shell_fixture.h"

#include "data/installation.h"
#include "data/table.h"
#include "shell/plogin.h"
#include "app/composition.h"
#include "shell/startup.h"
#include "shell/toolbars.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace shelltest;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void freshFolderThroughToTheMainWindow();
    void refusingTheInstallationEndsTheRun();
};

namespace {
// Looks through the widgets of the whole application, hidden ones too, and gives the first that
// casts to T, or null. The order of allWidgets is not fixed, so use it for types with one live
// instance.
template<class T>
T *findWidget()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}
} // namespace

void TestStartup::freshFolderThroughToTheMainWindow()
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("FATURA"));
    QVERIFY(QDir().mkpath(program));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(program));

    fat::ui::RecordingMessages messages;
    messages.fallback = fat::ui::Messages::Answer::Yes; // create the installation
    fat::ui::Messages::install(&messages);

    bool sawMain = false;
    onNextModal([&sawMain](QWidget *w) {
        auto *first = qobject_cast<fat::shell::FirstMasterDialog *>(w);
        QVERIFY(first);
        first->nameBox()->setText(QStringLiteral("CHEFE"));
        first->passwordBox()->setText(QStringLiteral("abc"));
        first->confirmationBox()->setText(QStringLiteral("abc"));
        first->okButton()->click();
        // Set from inside the first handler, so the second modal window gets its own step, which
        // expects a Plogin. A QVERIFY that fails in these lambdas leaves just the lambda, not the
        // test function.
        onNextModal([&sawMain](QWidget *w2) {
            auto *login = qobject_cast<fat::shell::Plogin *>(w2);
            QVERIFY(login);
            login->nameBox()->setText(QStringLiteral("CHEFE"));
            login->passwordBox()->setText(QStringLiteral("abc"));
            login->okButton()->click();
            // In the event loop: the main window with its menu and bars; then the exit button.
            QTimer::singleShot(0, [&sawMain] {
                auto *main = findWidget<QMainWindow>();
                QVERIFY(main);
                QCOMPARE(main->windowTitle(), QStringLiteral("Faturamento"));
                QVERIFY(main->menuWidget());
                auto *bar = findWidget<fat::shell::Pmprinci>();
                QVERIFY(bar && bar->isVisible());
                QVERIFY(findWidget<fat::shell::Pmenuemp>()->isVisible());
                // No company yet: the company register is open; closed, the bar is free again.
                fat::ui::WorkWindow *empresa = nullptr;
                for (fat::ui::WorkWindow *o : fat::ui::WorkWindows::instance().openWindows())
                    if (o->name() == u"empresa")
                        empresa = o;
                QVERIFY(empresa);
                QVERIFY(empresa->close());
                // Set after the checks above and before the exit button, so a true value proves
                // that this innermost step got through them.
                sawMain = true;
                bar->press(6);
            });
        });
    });
    const int code = fat::shell::runProgram(fat::app::registerWindows);
    // Must come before the checks: a failing QCOMPARE returns at once, and the installed pointer
    // would outlive the local object.
    fat::ui::Messages::install(nullptr);
    QDir::setCurrent(before);

    QCOMPARE(code, 0);
    QVERIFY(sawMain);
    QCOMPARE(messages.shown.size(), 1); // the offer to create the installation
    QVERIFY(messages.shown[0].kind == fat::ui::RecordingMessages::Kind::Question);
    // The root is the parent of FATURA, not the program folder itself.
    QVERIFY(fat::data::Installation::atRoot(dir.path()).isInstalled());
    fat::ui::Session::instance().reset();
}

void TestStartup::refusingTheInstallationEndsTheRun()
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("FATURA"));
    QVERIFY(QDir().mkpath(program));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(program));
    fat::ui::RecordingMessages messages;
    messages.fallback = fat::ui::Messages::Answer::No;
    fat::ui::Messages::install(&messages);
    const int code = fat::shell::runProgram(fat::app::registerWindows);
    fat::ui::Messages::install(nullptr);
    QDir::setCurrent(before);
    QCOMPARE(code, 0);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(!fat::data::Installation::atRoot(dir.path()).isInstalled());
    // Hidden windows count as well, so the main window of the test before must be gone too.
    QVERIFY(!findWidget<QMainWindow>());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
