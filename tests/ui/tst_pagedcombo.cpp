// The paged drop-down as the user meets it: the list drops below the box, reads only the
// rows it shows, is as wide as its entries, and one click on a row picks it.
#include "support/windowtest.h"
#include "data/transaction.h"
#include "ui/pagedcombo.h"

#include <QAbstractItemView>
#include <QSignalSpy>

using namespace fat;
using fat::ui::PagedCombo;

namespace {
// Wraps a whole number as the Decimal variant that the nato column is filled with, and that the
// test later unpacks from the signal.
QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
}

class TestPagedCombo : public QObject
{
    Q_OBJECT

    void natures(fattest::WindowTestEnv &env, int count, const QString &name)
    {
        // One transaction spans the whole loop, so even the 3000-row case is stored by a single
        // commit.
        data::Transaction tx(env.db());
        data::Table t = env.db().table(QStringLiteral("geral.natopera"));
        for (int i = 1; i <= count; ++i) {
            data::Row r;
            // Codes start at 5101 and rise by one, so the entry at zero-based list row n has code
            // 5101 + n. The expected values in the click test depend on this.
            r.set(QStringLiteral("nato"), dec(5100 + i));
            r.set(QStringLiteral("nome"), name + QString::number(i));
            QVERIFY(t.insert(r).ok());
        }
        QVERIFY(tx.commit());
    }

private slots:
    void oneClickOnARowPicksIt_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("clicked");
        QTest::newRow("the one row") << 1 << 0;
        QTest::newRow("first of three") << 3 << 0;
        QTest::newRow("last of three") << 3 << 2;
    }
    void oneClickOnARowPicksIt()
    {
        QFETCH(int, rows);
        QFETCH(int, clicked);
        // Declared before the host, so it is destroyed after it: the combo, a child of the host,
        // is gone before the database it reads.
        fattest::WindowTestEnv env;
        natures(env, rows, QStringLiteral("Venda "));
        QWidget host;
        host.resize(400, 300);
        int texts = 0;
        auto *c = new PagedCombo(QStringLiteral("Tnatura"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                 {QStringLiteral("nato")},
                                 [&texts](const data::Row &r) {
                                     ++texts;
                                     return r.decimal(QStringLiteral("nato")).toString(0) + QStringLiteral(" - ")
                                            + r.text(QStringLiteral("nome"));
                                 },
                                 &host);
        c->move(10, 10);
        c->refill();
        c->setCode(QVariant()); // a new invoice: nothing chosen yet
        QVERIFY(fattest::showActive(&host));
        // The spy starts after refill and setCode, so the count checked below holds only signals
        // from the user's clicks.
        QSignalSpy picked(c, &PagedCombo::codePicked);
        // Opened by a click on the box, as the user does.
        QTest::mouseClick(c, Qt::LeftButton);
        QAbstractItemView *list = c->view();
        QTRY_VERIFY(list->isVisible());
        // Below the box, not over it.
        QVERIFY(list->window()->geometry().top() >= c->mapToGlobal(QPoint(0, c->height())).y() - 2);
        // A second click inside the double-click interval may be taken as part of the one that
        // opened the list, and then picks nothing. Waiting just past the interval makes it a click
        // of its own.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the view itself.
        const QRect at = list->visualRect(list->model()->index(clicked, 0));
        QVERIFY(at.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(picked.count(), 1);
        // Clicking row 2 of three must give 5101 + 2 = 5103. The signal has to carry the code of
        // the row, not its position.
        QCOMPARE(picked.first().first().value<Decimal>(), Decimal(5101 + clicked));
        QCOMPARE(c->currentIndex(), clicked);
    }

    // Opening reads the rows the list shows, not every row of the table.
    void openingReadsOnlyWhatItShows()
    {
        fattest::WindowTestEnv env;
        natures(env, 3000, QStringLiteral("Natureza "));
        QWidget host;
        int texts = 0;
        auto *c = new PagedCombo(QStringLiteral("Tnatura"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                 {QStringLiteral("nato")},
                                 [&texts](const data::Row &r) {
                                     ++texts;
                                     return r.text(QStringLiteral("nome"));
                                 },
                                 &host);
        c->refill();
        QVERIFY(fattest::showActive(&host));
        // Filling and showing the box may already have formatted some entries. Counting restarts
        // here, so that only the work done by opening is measured.
        texts = 0;
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        // Lets pending layout and paint events run first, since these may ask for more entry
        // texts.
        QApplication::processEvents();
        // The limit is a tenth of the 3000 rows: loose enough for read-ahead and repeated
        // requests, yet well below what formatting the whole table would take.
        QVERIFY2(texts < 300, qPrintable(QString::number(texts)));
        c->hidePopup();
    }

    // The list is as wide as its entries, however narrow the box.
    void listIsAsWideAsItsEntries()
    {
        fattest::WindowTestEnv env;
        natures(env, 5, QStringLiteral("Indústria e Comércio de Parafusos e Porcas Reunidas "));
        QWidget host;
        auto *c = new PagedCombo(QStringLiteral("Tnatura"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                                 {QStringLiteral("nato")}, [](const data::Row &r) { return r.text(QStringLiteral("nome")); },
                                 &host);
        c->setFixedWidth(80);
        c->refill();
        QVERIFY(fattest::showActive(&host));
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        // The five names differ only in their last digit, so the first one stands for them all. It
        // is measured in the list's own font.
        const int text = c->view()->fontMetrics().horizontalAdvance(c->itemText(0));
        // The viewport leaves out the frame and any scroll bar, so this is the room the text
        // really has.
        QVERIFY2(c->view()->viewport()->width() >= text, qPrintable(QStringLiteral("%1 < %2").arg(c->view()->viewport()->width()).arg(text)));
        c->hidePopup();
    }
};

FAT_WINDOW_TEST_MAIN(TestPagedCombo)
#include "tst_pagedcombo.moc"
