#include "shell_fixture.h"

#include "shell/mainmenu.h"
#include "shell/toolbars.h"
#include "shell/windowregistry.h"
#include "ui/recordwindow.h"
#include "ui/session.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace shelltest;
using fat::shell::Shell;
using fat::ui::Target;

namespace {
// A work window that may carry a title and ask for its own size, as the record windows do.
class SizedWindow : public fat::ui::WorkWindow
{
public:
    SizedWindow(const QString &title, QSize size, QWidget *parent) : fat::ui::WorkWindow(QStringLiteral("janela"), parent)
    {
        setDisables(Target::MenuBar);
        setWindowTitle(title);
        if (size.isValid())
            resize(size);
    }
};

// How far apart two colours look (grey levels).
int distance(const QColor &a, const QColor &b)
{
    return std::abs(qGray(a.rgb()) - qGray(b.rgb()));
}

struct Run
{
    ShellEnv env;
    std::unique_ptr<Shell> shell;
    bool started = false;

    Run()
    {
        env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), fat::ui::UserRights::names());
        shell = std::make_unique<Shell>(env.db());
    }
    void start() { started = startAs(*shell, QStringLiteral("ANA"), QStringLiteral("ana1")); }
};
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void greyedBarsStayReadable();
    void workWindowFrame_data();
    void workWindowFrame();
    void frameCloseKeepsUnsavedWork_data();
    void frameCloseKeepsUnsavedWork();
    void noCloseBox();
    void exitQuestionNamesTheCaption();
};

void TestMainWindow::greyedBarsStayReadable()
{
    Run run;
    registerFixture(run.shell->registry(), QStringLiteral("pcategor"),
                                Target::MenuBar | Target::MainToolbar);
    run.start();
    QVERIFY(run.started);
    QVERIFY(run.shell->openWindow(QStringLiteral("pcategor")));
    QMenuBar *bar = run.shell->menu()->bar();
    QVERIFY(!bar->isEnabled());
    // A disabled menu bar shows its pads greyed, not gone.
    const QPalette menuPal = bar->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        QVERIFY2(distance(menuPal.color(QPalette::Disabled, role), menuPal.color(QPalette::Disabled, QPalette::Window)) >= 48,
                 "greyed menu text on the main window's grey");
    QToolButton *button = run.shell->mainToolbar()->button(4);
    QVERIFY(!run.shell->mainToolbar()->isEnabled());
    const QPalette buttonPal = button->palette();
    QVERIFY(distance(buttonPal.color(QPalette::Disabled, QPalette::ButtonText),
                     run.shell->mainWindow()->palette().color(QPalette::Window)) >= 48);
}

void TestMainWindow::workWindowFrame_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("frameless");

    QTest::newRow("untitled, sized like a record window") << QString() << QSize(800, 420) << true;
    QTest::newRow("untitled, own hint") << QString() << QSize() << true;
    QTest::newRow("titled, sized") << QStringLiteral("Form1") << QSize(640, 300) << false;
}

void TestMainWindow::workWindowFrame()
{
    QFETCH(QString, title);
    QFETCH(QSize, asked);
    QFETCH(bool, frameless);

    Run run;
    run.shell->registry().add(QStringLiteral("janela"), [title, asked](QWidget *parent) {
        return new SizedWindow(title, asked, parent);
    });
    run.start();
    QVERIFY(run.started);
    fat::ui::WorkWindow *w = run.shell->openWindow(QStringLiteral("janela"));
    QVERIFY(w);
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub);
    // Untitled windows have no title bar, so no close box and no moving.
    QCOMPARE(bool(sub->windowFlags() & Qt::FramelessWindowHint), frameless);
    // A titled one shows its title and still offers no close, minimise or maximise box.
    for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowSystemMenuHint})
        QVERIFY2(!(sub->windowFlags() & hint), qPrintable(QString::number(int(hint), 16)));
    if (asked.isValid())
        QCOMPARE(w->size(), asked);
    else
        QVERIFY(w->width() >= w->minimumSizeHint().width());
    QVERIFY(w->close());
}

void TestMainWindow::frameCloseKeepsUnsavedWork_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("closes");
    QTest::newRow("inclusion open: stays") << true << false;
    QTest::newRow("browsing: closes") << false << true;
}

void TestMainWindow::frameCloseKeepsUnsavedWork()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, closes);
    Run run;
    registerFixture(run.shell->registry(), QStringLiteral("pedidos"));
    run.start();
    QVERIFY(run.started);
    QPointer<fat::ui::WorkWindow> w = run.shell->openWindow(QStringLiteral("pedidos"));
    QVERIFY(w);
    static_cast<FixtureWindow *>(w.data())->unsaved = unsaved;
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub);
    // What the frame's close (a shortcut, the window manager) does.
    QCOMPARE(sub->close(), closes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w.isNull(), closes);
    if (!closes) {
        QVERIFY(w->isOpen());
        QVERIFY(!fat::ui::WorkWindows::instance().isEnabled(Target::MenuBar));
        static_cast<FixtureWindow *>(w.data())->unsaved = false;
        QVERIFY(w->close());
    }
}

void TestMainWindow::noCloseBox()
{
    Run run;
    run.start();
    QVERIFY(run.started);
    fat::shell::MainWindow *main = run.shell->mainWindow();
    // The hints are spelt out, so that a window manager draws no close box at all.
    QVERIFY(main->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(main->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(main->windowFlags() & Qt::WindowTitleHint);
    // What a window manager may still send is refused: the run goes on.
    QVERIFY(!main->close());
    QVERIFY(main->isVisible());
    QVERIFY(!run.shell->hasEnded());
}

// "Fim" with an inclusion typed and not saved names the window as the user knows it.
void TestMainWindow::exitQuestionNamesTheCaption()
{
    Run run;
    fat::shell::registerAllWindows(run.shell->registry());
    run.start();
    QVERIFY(run.started);
    auto *w = qobject_cast<fat::ui::TelaCadastro *>(run.shell->openWindow(QStringLiteral("pestados")));
    QVERIFY(w);
    w->oitoBotoes(1); // an inclusion under way
    QVERIFY(w->incluindo());
    run.env.messages().answers = {fat::ui::Messages::Answer::No};
    QVERIFY(!run.shell->endRun());
    const QString asked = run.env.messages().lastText();
    QVERIFY2(asked.startsWith(QStringLiteral("A janela \"Estados\" tem uma inclusão")), qPrintable(asked));
    QVERIFY(!asked.contains(QStringLiteral("pestados")));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
