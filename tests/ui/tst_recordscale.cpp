#include "lookup/pcategor.h"
#include "record_fixture.h"

#include "data/transaction.h"
#include "ui/pagedmodel.h"

#include <QPointer>
#include <QScrollBar>
#include <QTableView>

using namespace fattest;
using fat::lookup::Pcategor;
using fat::ui::PagedRowModel;
using fat::ui::TelaCadastro;

namespace {
const QString Categori = QStringLiteral("geral.categori");
constexpr int Rows = 3000;
constexpr int Held = PagedRowModel::HeldPages * PagedRowModel::PageSize;

QString key(int i)
{
    return QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
}

// A member with a quick search, run as a key query.
class SearchedCategories : public Pcategor
{
public:
    bool search(const QString &prefix)
    {
        return showFirst(fat::data::Filter().add(QStringLiteral("cate"), fat::data::Filter::Op::GreaterOrEqual, prefix));
    }
};
} // namespace

// The record window over a table far larger than the rows it shows: it reads what the list
// shows and the current row, and every move, save and delete lands on the right row.
class TestRecordScale : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    QPointer<TelaCadastro> w;

    QString currentKey() { return w->currentRow() ? w->currentRow()->text(QStringLiteral("cate")) : QString(); }
    int held() { return w->listModel()->heldRows(); }
    // The row the grid marks, as the grid shows it.
    QString markedKey()
    {
        const QModelIndex i = w->grid()->currentIndex();
        return w->grid()->model()->index(i.row(), 0).data().toString();
    }
    void checkShown(const QString &wanted)
    {
        QCOMPARE(currentKey(), wanted);
        QCOMPARE(markedKey(), wanted);
        QCOMPARE(w->keyBox()->text(), wanted);
        QVERIFY2(held() <= Held, qPrintable(QString::number(held())));
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<WindowTestEnv>(backend);
        fat::data::Transaction tx(env->db());
        fat::data::Table t = env->db().table(Categori);
        // Inserted out of order: the list is in key order whatever the table order.
        for (int i = Rows - 1; i >= 0; --i) {
            fat::data::Row r;
            r.set(QStringLiteral("cate"), key(i));
            r.set(QStringLiteral("nome"), QStringLiteral("Nome ") + key(i));
            QVERIFY(t.insert(r).ok());
        }
        QVERIFY(tx.commit());
        w = new SearchedCategories;
        QVERIFY(showActive(w));
    }
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void movesReadOnlyWhatTheyShow()
    {
        QCOMPARE(w->rowCount(), Rows);
        checkShown(key(0));
        click(w, "Ultimo");
        checkShown(key(Rows - 1));
        QCOMPARE(w->currentIndex(), Rows - 1);
        click(w, "Anterior");
        checkShown(key(Rows - 2));
        click(w, "Primeiro");
        checkShown(key(0));
        // Across the end of a page, by button and by key.
        for (int i = 0; i < PagedRowModel::PageSize; ++i)
            click(w, "Posterior");
        checkShown(key(PagedRowModel::PageSize));
        QTest::keyClick(w->grid(), Qt::Key_Up);
        checkShown(key(PagedRowModel::PageSize - 1));
        QTest::keyClick(w->grid(), Qt::Key_End);
        checkShown(key(Rows - 1));
        QTest::keyClick(w->grid(), Qt::Key_PageUp);
        QVERIFY(w->currentIndex() < Rows - 1);
        checkShown(key(w->currentIndex()));

        // Scrolling shows the rows of that part of the list, read as they come into view.
        QScrollBar *bar = w->grid()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
        const QModelIndex top = w->grid()->indexAt(QPoint(2, 2));
        QVERIFY(top.isValid());
        QCOMPARE(top.data().toString(), key(top.row()));
        QVERIFY(held() <= Held);
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(top).center());
        checkShown(key(top.row()));
    }

    void quickSearchPlacesTheListOnTheFoundRow()
    {
        auto *searched = static_cast<SearchedCategories *>(w.data());
        QVERIFY(searched->search(QStringLiteral("2718")));
        checkShown(key(2718));
        QCOMPARE(w->currentIndex(), 2718);
        QVERIFY(searched->search(QStringLiteral("15")));
        checkShown(key(1500));
        QVERIFY(!searched->search(QStringLiteral("9")));
        checkShown(key(1500));
        QTest::keyClick(w->grid(), Qt::Key_Down);
        checkShown(key(1501));
    }

    void savesAndDeletesLandOnTheirRow()
    {
        click(w, "Ultimo");
        w->pages()->setCurrentIndex(1);
        // A key moved to the middle of the list: the saved row stays current, where it now stands.
        click(w, "AlterarDesistir");
        typeInto(w->keyBox(), QStringLiteral("0500a"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->currentIndex(), 501);
        checkShown(QStringLiteral("0500a"));
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Nome 2999"));

        // An inclusion: the new row current at its place.
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("1234a"));
        typeInto(w->nameBox(), QStringLiteral("Nova"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->currentIndex(), 1236);
        checkShown(QStringLiteral("1234a"));

        // A duplicate is found through the index, blanks before the key included.
        env->messages().clear();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral(" 2000"));
        typeInto(w->nameBox(), QStringLiteral("Outra"));
        click(w, "IncluirSalvar");
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Categoria 2000 já cadastrada.")});
        // Undone: back on the row current before the inclusion.
        click(w, "AlterarDesistir");
        checkShown(QStringLiteral("1234a"));

        // Deleted: the next row in key order becomes current.
        env->messages().answers = {fat::ui::Messages::Answer::Yes};
        click(w, "Excluir");
        QCOMPARE(w->rowCount(), Rows);
        QCOMPARE(w->currentIndex(), 1236);
        checkShown(key(1235));
        QCOMPARE(env->rows(Categori).size(), Rows);
    }
};

FAT_WINDOW_TEST_MAIN(TestRecordScale)
#include "tst_recordscale.moc"
