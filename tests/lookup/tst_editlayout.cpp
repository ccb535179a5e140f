/*
 * Runs one data row per registered window and checks the grid on its edit page. The registry is
 * filled once for the whole run, while the environment is built anew around each row. A first pass
 * over the grid notes the cell where each item starts and gathers the boxes that Tab can reach; a
 * second follows the focus chain and compares it with those boxes sorted by cell.
 */
#include "lookup/codetables.h"
#include "lookup/lookuptables.h"
#include "shell/admin/adminwindows.h"
#include "shell/windowregistry.h"
#include "support/windowtest.h"
#include "ui/recordwindow.h"

#include <QGridLayout>
#include <QMap>
#include <QtTest>
#include <memory>

// The edit page of every record window: each box in a cell of its own, and Tab running down
// the page in the order it is laid out.
class TstEditLayout : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    fat::shell::WindowRegistry registry;

private slots:
    void initTestCase()
    {
        fat::lookup::registerCodeTableWindows(registry);
        fat::lookup::registerLookupWindows2(registry);
        fat::admin::registerAdminWindows(registry);
    }
    void init() { env = std::make_unique<fattest::WindowTestEnv>(); }
    void cleanup() { env.reset(); }

    void eachBoxInItsOwnCell_data()
    {
        QTest::addColumn<QString>("window");
        // Rows come from the registry, so a newly registered window is covered without a change
        // here.
        for (const QString &name : registry.names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void eachBoxInItsOwnCell()
    {
        QFETCH(QString, window);
        std::unique_ptr<fat::ui::WorkWindow> created(registry.create(window, nullptr));
        auto *w = qobject_cast<fat::ui::TelaCadastro *>(created.get());
        // The cast gives null for a window of another kind; that row is skipped, not failed.
        if (!w)
            QSKIP("not a record window");
        QVERIFY(fattest::showActive(w));
        auto *grid = qobject_cast<QGridLayout *>(w->editPage()->layout()->itemAt(0)->layout());
        QVERIFY(grid);
        QMap<std::pair<int, int>, QString> cells;
        QList<std::pair<std::pair<int, int>, QWidget *>> focusable;
        for (int i = 0; i < grid->count(); ++i) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            QWidget *item = grid->itemAt(i)->widget();
            const QString name = item ? item->objectName() + u':' + QString::fromLatin1(item->metaObject()->className())
                                      : QStringLiteral("layout");
            QVERIFY2(!cells.contains({r, c}), qPrintable(cells.value({r, c}) + QStringLiteral(" and ") + name));
            cells.insert({r, c}, name);
            if (item && item->isVisibleTo(w) && item->isEnabled() && (item->focusPolicy() & Qt::TabFocus))
                focusable.append({{r, c}, item});
        }
        // Pairs compare by row first and then by column, so {0, 3} comes before {1, 0}.
        std::sort(focusable.begin(), focusable.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (int i = 1; i < focusable.size(); ++i) {
            QWidget *next = focusable[i - 1].second->nextInFocusChain();
            // The chain also holds labels and hidden or disabled widgets, which Tab passes over.
            // It is circular, so the walk ends at the starting box at the latest.
            while (next && !(next->isVisibleTo(w) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
                next = next->nextInFocusChain();
            QCOMPARE(next, focusable[i].second);
        }
    }
};

FAT_WINDOW_TEST_MAIN(TstEditLayout)
#include "tst_editlayout.moc"
