/*
 * Fills the supplier, material and agent tables with 2500 rows, then drives the windows' buttons
 * and searches and checks that the current row, its place in the list and the marked grid cell
 * agree. Codes and names run in opposite directions: the row with name number n has code 2501 - n
 * and stands at index 2500 - n, so the place of a row found by name can be computed. Each test
 * calls fill before opening its window, sets w, and then goes through search and checkMarked,
 * which read w.
 */
#include "masters/masterrules.h"
#include "masters/pcomissi.h"
#include "masters/pfornece.h"
#include "masters/pmateria.h"
#include "masters_fixture.h"

#include "data/transaction.h"
#include "ui/pagedmodel.h"
#include "ui/session.h"

#include <QPointer>
#include <QTableView>
#include <QtTest>

using fat::data::Row;
using fat::ui::PagedRowModel;
using namespace masterst;

namespace {
constexpr int Rows = 2500;
// The most rows the list may keep in memory, taken from the model's own constants so the bound
// follows a change of page size.
constexpr int Held = PagedRowModel::HeldPages * PagedRowModel::PageSize;

// Pads to four digits, so that text order equals number order up to 9999: 0042 sorts before 1200,
// where a bare 42 would sort after it.
QString n4(int i) { return QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')); }
} // namespace

// The master windows over tables far larger than what they show: every move and search lands
// on the right row while the window holds only a few pages of the list.
class TstMasterScale : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    // Turns null by itself if the window is destroyed, so the delete in cleanup cannot hit a dead
    // pointer.
    QPointer<fat::ui::TelaCadastro> w;

    // Inserted in reverse code order in one transaction; names run the other way.
    void fill(const QString &table, const std::function<void(Row &, int)> &values)
    {
        // One transaction spares a commit for each of the 2500 rows, and makes them visible
        // together.
        fat::data::Transaction tx((*env)->db());
        fat::data::Table t = (*env)->db().table(table);
        // Storage order is the reverse of code order, so a window that listed rows as stored would
        // fail the first check.
        for (int i = Rows; i >= 1; --i) {
            Row r;
            values(r, i);
            QVERIFY(t.insert(r).ok());
        }
        QVERIFY(tx.commit());
    }
    // Without a current row this gives -1, a code that no row has, so the comparison fails instead
    // of the test crashing.
    qint64 code(const char *field) { return w->currentRow() ? w->currentRow()->decimal(QString::fromLatin1(field)).toInteger() : -1; }
    QString text(const char *field) { return w->currentRow() ? w->currentRow()->text(QString::fromLatin1(field)) : QString(); }
    // The grid marks the current row, and shows in it what the row holds.
    void checkMarked(int column, const QString &shown)
    {
        // The view and the window each keep a current row, and the two must not drift apart.
        QCOMPARE(w->grid()->currentIndex().row(), w->currentIndex());
        QCOMPARE(w->grid()->model()->index(w->currentIndex(), column).data().toString().trimmed(), shown);
        // Checked after each jump, since pages loaded on the way have to be let go again.
        QVERIFY2(w->listModel()->heldRows() <= Held, qPrintable(QString::number(w->listModel()->heldRows())));
    }
    void search(QLineEdit *box, const QString &typed)
    {
        // Without this the keys would be added to the text of the search before.
        box->clear();
        QTest::keyClicks(box, typed);
        // A search moves the grid's current row but must leave the focus in the box, or the user's
        // next key would go elsewhere.
        QVERIFY(box->hasFocus());
    }

private slots:
    // Data given here is global to the class: Qt Test repeats every test below for each backend
    // row.
    void initTestCase_data() { addBackendRows(); }
    void init()
    {
        MASTERS_BACKEND();
        env = std::make_unique<Env>();
    }
    void cleanup()
    {
        // The window goes before the Env whose database it reads. Deleting null is harmless, as
        // when a test ended before opening one.
        delete w;
        env.reset();
    }

    void suppliers()
    {
        fill(QStringLiteral("geral.forneced"), [](Row &r, int i) {
            r.set(QStringLiteral("forn"), dec(i));
            r.set(QStringLiteral("nome"), QStringLiteral("Razao ") + n4(Rows + 1 - i));
            r.set(QStringLiteral("fanta"), QStringLiteral("F") + n4(i));
        });
        auto *p = openWindow<fat::masters::Pfornece>("pfornece");
        w = p;
        QVERIFY(p);
        QCOMPARE(w->rowCount(), Rows);
        // Code 1 was stored last, so finding it first shows that the list is ordered by code.
        QCOMPARE(code("forn"), 1);
        click(w, "Ultimo");
        QCOMPARE(code("forn"), Rows);
        checkMarked(0, QString::number(Rows));

        // By corporate name: the first in name order, shown where it stands in code order.
        search(p->searchName(), QStringLiteral("Razao 0005"));
        // Name 5 belongs to code 2501 - 5 = 2496, which stands at index 2495.
        QCOMPARE(code("forn"), Rows - 4);
        QCOMPARE(w->currentIndex(), Rows - 5);
        checkMarked(1, QStringLiteral("F") + n4(Rows - 4));
        search(p->searchName(), QStringLiteral("Razao 12"));
        // Names 1200 to 1299 match. 1200 is the first by name although its code, 1301, is the
        // highest of them, so the match is chosen in name order.
        QCOMPARE(text("nome"), QStringLiteral("Razao 1200"));
        search(p->searchCode(), QStringLiteral("1234"));
        QCOMPARE(code("forn"), 1234);
        checkMarked(0, QStringLiteral("1234"));
        // Nothing found: the first row.
        search(p->searchName(), QStringLiteral("Zz"));
        QCOMPARE(w->currentIndex(), 0);

        // Another station's new supplier is found too, and the list counted again for it.
        Row other;
        // Code 2501 puts the new row last in the list, while its name sorts before the others.
        other.set(QStringLiteral("forn"), dec(Rows + 1));
        other.set(QStringLiteral("nome"), QStringLiteral("Razao 0000"));
        other.set(QStringLiteral("fanta"), QStringLiteral("Nova"));
        QVERIFY((*env)->db().table(QStringLiteral("geral.forneced")).insert(other).ok());
        // The row went in behind the window's back, so the search has to ask the database and not
        // the pages already held.
        search(p->searchName(), QStringLiteral("Razao 0000"));
        QCOMPARE(text("fanta"), QStringLiteral("Nova"));
        QCOMPARE(w->rowCount(), Rows + 1);
        checkMarked(1, QStringLiteral("Nova"));

        // A save of a row far down the list keeps it current.
        search(p->searchCode(), QStringLiteral("2001"));
        w->pages()->setCurrentIndex(1);
        click(w, "AlterarDesistir");
        typeInto(w->nameBox(), QStringLiteral("Mudado"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(code("forn"), 2001);
        QCOMPARE(text("fanta"), QStringLiteral("Mudado"));
        // Code 2001 stands at index 2000. Reloading after the save must come back here and not to
        // the top.
        QCOMPARE(w->currentIndex(), 2000);
    }

    void materials_data()
    {
        QTest::addColumn<QString>("alinhamat");
        QTest::newRow("left") << QStringLiteral("E");
        QTest::newRow("right") << QStringLiteral("D");
    }
    void materials()
    {
        QFETCH(QString, alinhamat);
        fat::data::Table par = (*env)->db().table(QStringLiteral("geral.parcomum"));
        // The alignment of material codes is a stored parameter. It is changed before the rows are
        // made, because both the stored codes and the window's searches depend on it.
        Row pr = *par.first();
        pr.set(QStringLiteral("alinhamat"), alinhamat);
        QVERIFY(par.update(pr).ok());
        // The session keeps parameters it has already read, so it has to read them again before
        // the window opens.
        fat::ui::Session::instance().reloadParameters();
        fill(QStringLiteral("geral.material"), [&](Row &r, int i) {
            // Codes are stored aligned as the parameter says, so the blanks may be on either side.
            // The checks below trim them and hold for both cases.
            r.set(QStringLiteral("item"), fat::masters::alinhaItem(QStringLiteral("M") + n4(i), alinhamat));
            r.set(QStringLiteral("nome"), QStringLiteral("Nome ") + n4(Rows + 1 - i));
            r.set(QStringLiteral("ativo"), dec(1));
        });
        auto *p = openWindow<fat::masters::Pmateria>("pmateria");
        w = p;
        QVERIFY(p);
        QCOMPARE(w->rowCount(), Rows);
        click(w, "Ultimo");
        QCOMPARE(text("item").trimmed(), QStringLiteral("M") + n4(Rows));
        checkMarked(0, QStringLiteral("M") + n4(Rows));

        // By code over the length of the shorter: the code begins the text, or the text the code.
        search(p->searchCode(), QStringLiteral("M15"));
        // M1500 to M1599 begin with M15, and the first of them in code order wins.
        QCOMPARE(text("item").trimmed(), QStringLiteral("M1500"));
        QCOMPARE(w->currentIndex(), 1499);
        checkMarked(0, QStringLiteral("M1500"));
        search(p->searchCode(), QStringLiteral("M0042XYZ"));
        // The text typed is longer than the code: compared over the code's five characters, M0042
        // fits.
        QCOMPARE(text("item").trimmed(), QStringLiteral("M0042"));
        search(p->searchName(), QStringLiteral("Nome 0010"));
        // Name 10 belongs to code 2501 - 10 = 2491.
        QCOMPARE(text("item").trimmed(), QStringLiteral("M") + n4(Rows - 9));
        checkMarked(1, QStringLiteral("Nome 0010"));
        search(p->searchCode(), QStringLiteral("Q"));
        QCOMPARE(w->currentIndex(), 0);
    }

    void agents()
    {
        fill(QStringLiteral("geral.comissio"), [](Row &r, int i) {
            r.set(QStringLiteral("vend"), dec(i));
            r.set(QStringLiteral("nome"), QStringLiteral("Agente ") + n4(Rows + 1 - i));
        });
        auto *p = openWindow<fat::masters::Pcomissi>("pcomissi");
        w = p;
        QVERIFY(p);
        click(w, "Ultimo");
        QCOMPARE(code("vend"), Rows);
        search(p->search(), QStringLiteral("Agente 0100"));
        // Name 100 belongs to code 2501 - 100 = 2401.
        QCOMPARE(code("vend"), Rows - 99);
        checkMarked(1, QStringLiteral("Agente 0100"));
        search(p->search(), QStringLiteral("X"));
        QCOMPARE(w->currentIndex(), 0);
    }
};

FAT_WINDOW_TEST_MAIN(TstMasterScale)
#include "tst_masterscale.moc"
