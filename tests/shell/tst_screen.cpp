// Under a real X server at 1366x768: the windows a new user meets first keep every command
// button on the screen. Runs where FATURAMENTO_TEST_DISPLAY names a display (.ci/run starts
// one); skipped elsewhere.
#include "shell_fixture.h"

#include "core/decimal.h"
#include "data/table.h"
#include "reports/output.h"
#include "reports/preview.h"
#include "reports/tablelists.h"
#include "shell/mainmenu.h"
#include "shell/plogin.h"
#include "shell/toolbars.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace shelltest;
using fat::shell::Shell;

namespace {
const QSize SmallScreen(1366, 768);
// Empty when a usable display was found. It is filled in before any test runs, where nothing can
// be skipped yet, and read by initTestCase().
QString displayProblem;

// A local display ":N" answers on its socket; anything else is taken as given.
bool displayReachable(const QByteArray &display)
{
    // A display such as "host:0" is not probed; an empty name is refused.
    if (!display.startsWith(':'))
        return !display.isEmpty();
    // ":99.0" loses its colon and its screen number, giving /tmp/.X11-unix/X99.
    const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1).split('.').first();
    // Zeroed, so the path copied below without its terminator still ends in a zero byte.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused as well, because it would leave no room for
    // the final zero.
    if (path.size() >= qsizetype(sizeof addr.sun_path))
        return false;
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Connecting tells a running server from a socket file left behind by one that has ended. The
    // result is kept so the descriptor can be closed on both outcomes.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Has to run before QApplication is constructed, because Qt picks its platform plugin and connects
// to the display there.
void chooseDisplay()
{
    const QByteArray display = qgetenv("FATURAMENTO_TEST_DISPLAY");
    if (display.isEmpty()) {
        displayProblem = QStringLiteral("no X display: set FATURAMENTO_TEST_DISPLAY (.ci/run starts Xvfb at 1366x768)");
    } else if (!displayReachable(display)) {
        displayProblem = QStringLiteral("X display %1 does not answer").arg(QString::fromLatin1(display));
    } else {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        return;
    }
    // With the offscreen platform QApplication can still start, so the run ends in a reported skip
    // and not in an abort for want of a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Where the windows may lie: the screen, cut to 1366x768 when it is larger.
QRect screenArea()
{
    // Width and height are limited separately: a 1920x1080 screen gives 1366x768 at the same top
    // left corner, so a larger screen does not loosen the checks.
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return QRect(g.topLeft(), g.size().boundedTo(SmallScreen));
}

// Saves a picture of the whole screen, other windows included, for a person to look at. It has no
// part in the result of a test and does nothing unless the variable names a directory.
void shoot(const QString &name)
{
    const QString dir = qEnvironmentVariable("FATURAMENTO_TEST_SHOTS");
    if (dir.isEmpty())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Every visible button of `top` lies wholly on the screen and in the part of its parents shown.
void checkButtons(QWidget *top)
{
    // All rectangles here are in global coordinates, so the screen and every parent can be
    // intersected directly.
    const QRect screen = screenArea();
    int seen = 0;
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
        // Buttons on a tab page that is not in front count as not visible, so a caller has to
        // switch the page and call again to cover them.
        if (!b->isVisible())
            continue;
        ++seen;
        const QRect global(b->mapToGlobal(QPoint(0, 0)), b->size());
        // Narrowed by one parent after another. A button 40 wide at x 80 in a parent 100 wide
        // shows just 20 of its pixels and fails. The walk follows parentWidget() past `top`, so a
        // dialog is also measured against the window that owns it.
        QRect shown = screen;
        for (QWidget *p = b->parentWidget(); p; p = p->parentWidget())
            shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        const QString what = QStringLiteral("%1 %2 at %3,%4 %5x%6")
                                 .arg(b->objectName(), b->toolTip().isEmpty() ? b->text() : b->toolTip())
                                 .arg(global.x()).arg(global.y()).arg(global.width()).arg(global.height());
        QVERIFY2(screen.contains(global), qPrintable(what + QStringLiteral(" leaves the screen")));
        QVERIFY2(shown.contains(global), qPrintable(what + QStringLiteral(" is cut by its window")));
    }
    // Without this a window whose buttons were all hidden would pass with nothing checked. A
    // failure here returns from this helper alone: the test is marked failed, but its caller goes
    // on.
    QVERIFY2(seen > 0, qPrintable(top->objectName()));
}
} // namespace

// Builds a fresh database environment and shell for each row, logs in as a user with every right,
// then measures real window geometry once the windows are exposed.
class TestScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ShellEnv> env;
    // Declared after env and so destroyed before it: the shell works on the environment's
    // database.
    std::unique_ptr<Shell> shell;

private slots:
    // A skip here skips every test of the class.
    void initTestCase()
    {
        if (!displayProblem.isEmpty())
            QSKIP(qPrintable(displayProblem));
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        if (size.width() < SmallScreen.width() || size.height() < SmallScreen.height())
            QSKIP("the X screen is smaller than 1366x768");
    }
    void init()
    {
        env = std::make_unique<ShellEnv>();
        env->addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), fat::ui::UserRights::names(), true);
        env->addCompany(QStringLiteral("  1"), QStringLiteral("Empresa de teste"));
        fat::data::Row account;
        // The first element is written out as std::pair so the type of the bare braces after it
        // can be deduced. The company code keeps its padding to three characters, matching the one
        // passed to addCompany(). Values go through fromUtf8 because of the accent in the bank's
        // name.
        for (const auto &[field, value] : {std::pair{"empresa", "  1"}, {"numero", "341"}, {"nome", "Banco Itaú"},
                                           {"numagen", "1234"}, {"digagen", "5"}, {"nomeagen", "Centro"},
                                           {"ccorrente", "98765"}, {"dcorrente", "4"}})
            account.set(QString::fromLatin1(field), QString::fromUtf8(value));
        account.set(QStringLiteral("codigo"), QVariant::fromValue(fat::Decimal(1)));
        account.set(QStringLiteral("saldo"), QVariant::fromValue(fat::Decimal()));
        QVERIFY(fat::data::Table(env->db(), QStringLiteral("geral.bancos")).insert(account).ok());
        // A printed incoming invoice, so the cancellation window has one to show (it closes on an empty list).
        fat::data::Row printed;
        for (const auto &[field, value] : {std::pair{"empr", "  1"}, {"nota", "         1"}, {"entsaida", "E"},
                                           {"origem", "pnotaent"}})
            printed.set(QString::fromLatin1(field), QString::fromLatin1(value));
        printed.set(QStringLiteral("impressa"), true);
        QVERIFY(fat::data::Table(env->db(), QStringLiteral("fatura.nota")).insert(printed).ok());
        shell = std::make_unique<Shell>(env->db());
        fat::shell::registerAllWindows(shell->registry());
        // That test runs the login itself with a wrong password, so it needs a shell that has not
        // been started.
        if (QByteArray(QTest::currentTestFunction()) == "dialogsCentred")
            return;
        QVERIFY(startAs(*shell, QStringLiteral("ANA"), QStringLiteral("ana1")));
        QVERIFY(QTest::qWaitForWindowExposed(shell->mainWindow()));
        // Exposure does not mean the layout and the window's placement have settled; the pause
        // comes before any geometry is read.
        QTest::qWait(200);
    }
    void cleanup()
    {
        // dialogsCentred() removes the recorder. It is put back first, so a message during the
        // teardown is recorded and no real box waits for a user.
        fat::ui::Messages::install(&env->messages());
        shell.reset();
        env.reset();
    }

    void mainWindow()
    {
        shell->openToolsToolbar();
        QTest::qWait(200);
        shoot(QStringLiteral("main"));
        // frameGeometry() includes the title bar and borders, so these have to fit on the screen
        // as well.
        QVERIFY(screenArea().contains(shell->mainWindow()->frameGeometry()));
        checkButtons(shell->mainWindow());
    }

    void workWindows_data()
    {
        QTest::addColumn<QString>("window");
        // The company register and bancos first, then every other window.
        QStringList names{QStringLiteral("empresa"), QStringLiteral("bancos")};
        // Qt calls a _data function before init(), when no shell exists, so the names come from a
        // registry of its own.
        fat::shell::WindowRegistry registry;
        fat::shell::registerAllWindows(registry);
        QStringList others = registry.names();
        others.sort();
        // Skips the two names already placed at the front, which would otherwise get a second row.
        for (const QString &name : std::as_const(others))
            if (!names.contains(name))
                names << name;
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }
    void workWindows()
    {
        QFETCH(QString, window);
        shell->openToolsToolbar(); // the bars at their tallest
        // A QPointer turns null when the window is deleted, which can happen during the waits
        // below. A null straight after opening is a failure; a null after the waits is a skip.
        QPointer<fat::ui::WorkWindow> w = shell->openWindow(window);
        QVERIFY(w);
        // A window with nothing to show says so and closes itself at once.
        if (w)
            QTest::qWaitForWindowExposed(w);
        QTest::qWait(200);
        if (!w)
            QSKIP("the window closed itself: nothing for it to show");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shoot(window);
        checkButtons(w);
        auto *pages = w->findChild<QTabWidget *>();
        if (pages) {
            // The buttons of the second page are hidden until now, so they need a pass of their
            // own. On a tab widget with a single page Qt ignores the index.
            pages->setCurrentIndex(1);
            QTest::qWait(100);
            shoot(window + QStringLiteral("-edit"));
            checkButtons(w);
        }
    }

    // Each dialog a document window opens during an inclusion keeps its buttons on the
    // screen and shows every column of its grids whole.
    void documentDialogs_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        const QList<std::pair<const char *, QStringList>> dialogs = {
            {"pnota", {"Tobserva", "Tmensage", "Tfichas", "Tduplicat"}},
            {"pnotaped", {"Tobserva", "Tmensage", "Tfichas", "Tduplicat"}},
            {"pnotaent", {"Tobserva", "Tmensage"}},
            {"pedidos", {"Command1", "Tobserva"}},
        };
        // Gives 4 + 4 + 2 + 2 = 12 rows, named after window and button, such as "pnota Tobserva".
        for (const auto &[window, buttons] : dialogs)
            for (const QString &b : buttons)
                QTest::addRow("%s %s", window, qPrintable(b)) << QString::fromLatin1(window) << b;
    }
    void documentDialogs()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        // Any question met on the way to the dialog is answered No; the answer changes to Yes just
        // before the inclusion is undone.
        env->messages().fallback = fat::ui::Messages::Answer::No;
        QPointer<fat::ui::WorkWindow> w = shell->openWindow(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *include = w->findChild<QPushButton *>(QStringLiteral("IncluirSalvar"));
        QVERIFY(include);
        QTest::mouseClick(include, Qt::LeftButton);
        QTest::qWait(100);
        // The installment dialogs write under the invoice's number: one is typed.
        if (auto *number = w->findChild<QLineEdit *>(QStringLiteral("Tnota")); number && !number->isReadOnly()
            && number->text().trimmed().isEmpty()) {
            // Focus is given as a click would give it, so the box goes through its usual focus
            // events before the keys arrive.
            number->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(number, QStringLiteral("123"));
        }
        // The dialog is recognised as the visible top-level window missing from this snapshot, so
        // the list must be taken before the click.
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        auto *opener = w->findChild<QPushButton *>(button);
        QVERIFY(opener);
        if (!opener->isEnabled())
            QSKIP("the button is not offered during an inclusion here");
        // The checks that follow run after this call returns, so they rely on the dialog not
        // holding the click in a modal loop of its own.
        QTest::mouseClick(opener, Qt::LeftButton);
        QPointer<QWidget> dialog;
        // Polls until the dialog appears. On a timeout the failure prints the recorded messages,
        // where a refusal by the window would be found.
        QTRY_VERIFY2((dialog = [&]() -> QWidget * {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (!before.contains(t) && t->isVisible() && t->isWindow())
                    return t;
            return nullptr;
        }()), qPrintable(env->messages().texts().join(u'|')));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(100);
        shoot(window + u'-' + button);
        QVERIFY2(screenArea().contains(dialog->frameGeometry()), qPrintable(dialog->objectName()));
        // Every button inside the dialog and inside the parts of it that hold it.
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
            if (!b->isVisible())
                continue;
            // Measured in the dialog's own coordinates, with the walk ending at the dialog, so the
            // window behind it does not count.
            const QRect in(b->mapTo(dialog, QPoint(0, 0)), b->size());
            QRect shown = dialog->rect();
            for (QWidget *p = b->parentWidget(); p && p != dialog; p = p->parentWidget())
                shown &= QRect(p->mapTo(dialog, QPoint(0, 0)), p->size());
            QVERIFY2(shown.contains(in), qPrintable(QStringLiteral("%1: %2 is cut").arg(dialog->objectName(), b->objectName())));
        }
        // No box lies over another.
        QList<QWidget *> boxes;
        // Direct children alone are compared, because a widget nested in a box necessarily lies
        // over that box. Child windows float freely and are left out.
        for (QWidget *c : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible() && !c->isWindow())
                boxes << c;
        // Starting j at i + 1 takes each pair once and keeps a box from being compared with
        // itself. Boxes that merely touch pass: one at x 0 with width 100 ends at pixel 99, so a
        // neighbour at 100 does not intersect it.
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes[i]->geometry().intersects(boxes[j]->geometry()),
                         qPrintable(QStringLiteral("%1: %2 over %3").arg(dialog->objectName(), boxes[i]->objectName(),
                                                                         boxes[j]->objectName())));
        for (QTableView *grid : dialog->findChildren<QTableView *>()) {
            if (!grid->isVisible())
                continue;
            // A column starting at 180 with width 60 ends at 240 and needs a viewport at least 240
            // wide. Hidden columns are exempt.
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                QVERIFY2(grid->isColumnHidden(c)
                             || grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width(),
                         qPrintable(QStringLiteral("%1: column %2 cut").arg(dialog->objectName()).arg(c)));
        }
        // Left by its own way out, then the inclusion undone.
        for (const char *name : {"Retorno", "Final", "Fecha"})
            if (auto *back = dialog->findChild<QPushButton *>(QString::fromLatin1(name)); back && back->isVisible()) {
                QTest::mouseClick(back, Qt::LeftButton);
                // One way out is enough, and after the click the dialog may be gone, so the loop
                // must not search it again.
                break;
            }
        // A dialog counts as left whether it was deleted or just hidden.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        if (auto *undo = w->findChild<QPushButton *>(QStringLiteral("AlterarDesistir")); undo && undo->isEnabled()) {
            // Set before the click, so that a confirmation raised by the undo is accepted.
            env->messages().fallback = fat::ui::Messages::Answer::Yes;
            QTest::mouseClick(undo, Qt::LeftButton);
        }
    }

    // The login opens on the main window's centre, and its messages on the login's.
    void dialogsCentred()
    {
        // init() stopped before the login, so the main window and its menu are prepared here by
        // hand.
        shell->setUpMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(shell->mainWindow()));
        shell->buildMenu();
        fat::ui::Messages::install(nullptr); // the real message boxes
        QRect login, box;
        // Registered before login() is called, because that call blocks in the dialog's modal loop
        // and this callback is what acts inside it.
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<fat::shell::Plogin *>(w);
            QVERIFY(dialog);
            QTest::qWait(200);
            login = dialog->frameGeometry();
            dialog->nameBox()->setText(QStringLiteral("ANA"));
            dialog->passwordBox()->setText(QStringLiteral("errada"));
            // Nested for the same reason: the click on OK does not return until the message box
            // closes, so its handler has to be waiting already.
            onNextModal([&](QWidget *m) {
                QTest::qWait(200);
                shoot(QStringLiteral("senha-invalida"));
                box = m->frameGeometry();
                QTest::keyClick(m, Qt::Key_Escape);
            });
            dialog->okButton()->click();
            // The wrong password must leave the login open for another try.
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->passwordBox(), Qt::Key_Escape);
        });
        QVERIFY(!shell->login()); // Escape cancels the login
        const QPoint mainCentre = shell->mainWindow()->frameGeometry().center();
        // manhattanLength() adds both offsets: 15 across and 20 down make 35 and pass, 30 and 10
        // make 40 and fail. The margin allows for frames and rounding.
        QVERIFY2((login.center() - mainCentre).manhattanLength() < 40, "login off the main window's centre");
        QVERIFY2((box.center() - login.center()).manhattanLength() < 40, "\"Senha inválida\" off the login's centre");
    }

    void reportPreview()
    {
        // With null installed preview() opens a real modal window, which the callback below needs.
        fat::reports::ReportOutput::install(nullptr);
        // Shows that the callback ran; otherwise a preview that opened no window would pass
        // unchecked.
        bool checked = false;
        onNextModal([&](QWidget *modal) {
            QTest::qWait(300);
            shoot(QStringLiteral("preview"));
            checkButtons(modal);
            checked = true;
            // Ends the modal loop, letting preview() return.
            modal->close();
        });
        const auto pages = fat::reports::layoutTableList(QStringLiteral("Rempresa"));
        QVERIFY(pages);
        fat::reports::ReportOutput::instance().preview(*pages, shell->mainWindow());
        QVERIFY(checked);
    }
};

int main(int argc, char **argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    TestScreen tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_screen.moc"
