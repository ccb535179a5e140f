// Every work window fits a 1366x768 screen under the main window's bars, and its lists can
// be read: each column at least as wide as its heading.
#include "shell_fixture.h"

#include "shell/mainmenu.h"
#include "shell/toolbars.h"
#include "shell/windowregistry.h"
#include "ui/layoutfit.h"
#include "ui/recordwindow.h"
#include "ui/session.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTableView>
#include <QPointer>
#include <QTest>

using namespace shelltest;
using fat::shell::Shell;

namespace {
const QSize SmallScreen(1366, 768);
// What a window manager takes for the main window's title bar.
constexpr int TitleBar = 32;

// A logged-in shell over its own test data, built anew by each test. The shell is declared after
// env and so destroyed before it, which matters because it is built on env.db().
struct Run
{
    ShellEnv env;
    std::unique_ptr<Shell> shell;
    bool started = false;

    Run()
    {
        env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), fat::ui::UserRights::names(), true);
        env.addCompany(QStringLiteral("  1"), QStringLiteral("Empresa de teste"));
        shell = std::make_unique<Shell>(env.db());
        fat::shell::registerAllWindows(shell->registry());
        // The result is kept rather than checked here, since a failed QVERIFY would leave just the
        // constructor; each test therefore checks started first.
        started = startAs(*shell, QStringLiteral("ANA"), QStringLiteral("ana1"));
        if (started)
            shell->openToolsToolbar(); // the tallest the bars get
    }

    // The height the bars and the menu take above the work area.
    int barsHeight() const
    {
        // Adds size hints, not current heights, so the result is what the bars ask for, whatever
        // the window's present size.
        fat::shell::MainWindow *main = shell->mainWindow();
        return main->menuBar()->sizeHint().height() + main->barArea()->sizeHint().height();
    }
};

// Keyboard focus goes to a widget only while its window is active, so this waits for the
// activation and gives false if it does not come in time.
bool activate(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w->window());
}

// Fills a registry of its own because the data functions run without a Shell. Sorting keeps the
// test rows in the same order from run to run.
QStringList windowNames()
{
    fat::shell::WindowRegistry registry;
    fat::shell::registerAllWindows(registry);
    QStringList names = registry.names();
    names.sort();
    return names;
}
} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void fitsTheSmallScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : windowNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void fitsTheSmallScreen()
    {
        QFETCH(QString, window);
        Run run;
        QVERIFY(run.started);
        fat::ui::WorkWindow *w = run.shell->openWindow(window);
        QVERIFY(w);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        const QSize frame = sub ? sub->size() - w->size() : QSize();
        // What is left for the window's own content. For example, with bars 100 high and a frame
        // adding 8x30, the room is 1366 - 8 = 1358 wide and 768 - 32 - 100 - 30 = 606 high.
        const QSize room(SmallScreen.width() - frame.width(),
                         SmallScreen.height() - TitleBar - run.barsHeight() - frame.height());
        // Takes the larger of the two in each direction: a minimum set by hand may exceed the
        // layout's, and a widget without a layout has no valid hint.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3, the screen leaves %4x%5")
                                .arg(window)
                                .arg(least.width()).arg(least.height())
                                .arg(room.width()).arg(room.height())));
        if (sub) {
            // In the work area the frame stays within the area, whatever its size.
            const QRect area(QPoint(0, 0), run.shell->mainWindow()->workArea()->size());
            QVERIFY2(area.contains(sub->geometry()), qPrintable(window));
        }
    }

    void headingsReadWhole_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : windowNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void headingsReadWhole()
    {
        QFETCH(QString, window);
        Run run;
        QVERIFY(run.started);
        // A window may close and be deleted while events run below; the QPointer then turns null
        // instead of dangling.
        QPointer<fat::ui::WorkWindow> w = run.shell->openWindow(window);
        QVERIFY(w);
        QTest::qWait(20);
        if (!w)
            QSKIP("the window closed itself: nothing for it to show");
        const QList<QTableView *> grids = w->findChildren<QTableView *>();
        if (grids.isEmpty())
            QSKIP("no list");
        for (QTableView *grid : grids) {
            QHeaderView *header = grid->horizontalHeader();
            QFont bold = header->font();
            // Measured in bold, normally the wider form, so a heading still fits when the header
            // draws it bold.
            bold.setBold(true);
            const QFontMetrics fm(bold);
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                // A hidden section reports size 0 and would fail the comparison.
                if (header->isSectionHidden(c))
                    continue;
                const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(header->sectionSize(c) >= fm.horizontalAdvance(heading),
                         qPrintable(QStringLiteral("%1 %2: \"%3\" %4 px in %5 px")
                                        .arg(window, grid->objectName(), heading)
                                        .arg(fm.horizontalAdvance(heading))
                                        .arg(header->sectionSize(c))));
            }
        }
    }

    // Where the room is short the company register's boxes scroll inside the edit page:
    // the window stays within the room, its buttons in sight, and a box given the focus is
    // scrolled into view.
    void editPageScrollsInShortRoom()
    {
        Run run;
        QVERIFY(run.started);
        QMdiArea *area = run.shell->mainWindow()->workArea();
        run.shell->mainWindow()->resize(1000, 520);
        QTest::qWait(20);
        auto *w = qobject_cast<fat::ui::TelaCadastro *>(run.shell->openWindow(QStringLiteral("empresa")));
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        QTest::qWait(20);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        QVERIFY2(QRect(QPoint(0, 0), area->size()).contains(sub->geometry()), "the frame leaves the work area");
        for (const char *name : {"IncluirSalvar", "AlterarDesistir", "Excluir", "Anterior", "Final"}) {
            QWidget *b = w->button(QString::fromLatin1(name));
            QVERIFY(b && b->isVisible());
            // The button may sit inside other widgets, so its position is brought into the
            // window's coordinates before the comparison.
            const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
            QVERIFY2(w->rect().contains(inWindow), name);
        }
        auto *scroll = w->findChild<fat::ui::ScrollPage *>();
        QVERIFY(scroll);
        QLineEdit *last = w->findChild<QLineEdit *>(QStringLiteral("Tcpf"));
        QVERIFY(last);
        // Measures against the viewport, so the answer changes as the page scrolls. The whole box
        // must be inside; a box cut by the edge counts as out of sight.
        const auto inSight = [&] {
            const QRect r(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
            return scroll->viewport()->rect().contains(r);
        };
        // Without this the last check would pass even if the focus scrolled nothing.
        QVERIFY2(!inSight(), "the room was meant to be too short for every box");
        // Has to come before setFocus: in an inactive window the focus is only remembered, and no
        // focus event arrives to start the scrolling.
        QVERIFY(activate(w));
        last->setFocus(Qt::OtherFocusReason);
        QTest::qWait(20);
        QVERIFY(inSight());
    }

    // The text columns share what the headings leave by their field widths: the company
    // list gives "Razão Social" (50 characters) more than an empty short column.
    void textColumnsShareByFieldWidth()
    {
        Run run;
        QVERIFY(run.started);
        auto *w = qobject_cast<fat::ui::TelaCadastro *>(run.shell->openWindow(QStringLiteral("empresa")));
        QVERIFY(w);
        QTableView *grid = w->grid();
        grid->resize(900, 300);
        QTest::qWait(20);
        const auto *model = grid->model();
        int razao = -1, widest = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Razão Social"))
                razao = c;
            // The strict comparison keeps the first of equal columns: widths 120, 300, 300 give
            // index 1. So "Razão Social" must not tie with a column before it.
            if (widest < 0 || grid->horizontalHeader()->sectionSize(c) > grid->horizontalHeader()->sectionSize(widest))
                widest = c;
        }
        // Checked first because a model without columns would leave both indexes at -1, and they
        // would compare equal.
        QVERIFY(razao >= 0);
        QCOMPARE(widest, razao);
        int total = 0;
        for (int c = 0; c < model->columnCount(); ++c)
            total += grid->horizontalHeader()->sectionSize(c);
        // Compared with the viewport, since frame, row header and scroll bar take part of the 900.
        // The two pixels allow for rounding: a viewport of 880 accepts totals from 878 to 882.
        QVERIFY2(std::abs(total - grid->viewport()->width()) <= 2, "the columns fill the grid");
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
