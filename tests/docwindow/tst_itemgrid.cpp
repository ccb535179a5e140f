// The item grid of the document windows: both grids from one column declaration, the work
// list loaded and shown, and the cell rules the windows share (the material look-up, the
// figures a new line needs, what a cell refuses as its field cannot hold it).
#include "docwindow/itemgrid.h"
#include "support/windowtest.h"

#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace fat;
using docwindow::ItemGrid;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
QVariant money(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }

// Both grids take their columns from here and differ only in the editable flag. The tests address
// cells by position in this list: 0 is item, 3 qtde, 4 punit.
QList<ui::GridColumn> columns(bool editable)
{
    QList<ui::GridColumn> out;
    // Only the first entry spells out std::pair; it fixes the element type for the bare braces
    // that follow.
    for (const auto &[field, header] : {std::pair{"item", "Material"}, {"nomeitem", "Nome"}, {"unid", "UN"},
                                        {"qtde", "Qtde"}, {"punit", "Pr.Unitário"}, {"ipi", "% IPI"}}) {
        ui::GridColumn c;
        c.field = QString::fromLatin1(field);
        c.header = QString::fromUtf8(header);
        c.editable = editable;
        out << c;
    }
    return out;
}

// The members are destroyed in reverse order, so the window and its children go before the
// environment. The callbacks given to build() capture this, so a Fixture has to stay where it was
// made.
struct Fixture
{
    fattest::WindowTestEnv env;
    QWidget window;
    ItemGrid *grid = nullptr;
    QStringList edited; // what the window was told

    explicit Fixture(QStringList required = {QStringLiteral("qtde")})
    {
        // A1 is the one material the tests register, so any other code typed counts as unknown.
        env.insert("geral.material", {{"item", "A1"}, {"nome", "Parafuso"}, {"unid", "UN"}, {"ipi", money("10")}});
        auto *layout = new QVBoxLayout(&window);
        grid = new ItemGrid(&window, &window, layout);
        docwindow::ItemGridDecl decl;
        decl.table = QStringLiteral("fatura.compnota");
        decl.stored = columns(false);
        decl.work = columns(true);
        // The least number of lines in the work list; load() can make it longer.
        decl.rows = 3;
        decl.rules.required = std::move(required);
        // The first callback judges a typed value and gets it by reference, so the check can also
        // rewrite it, as when "a1" is stored as "A1". The second hears of accepted values and
        // records them as row and field, for example "0:qtde".
        grid->build(
            env.db(), decl, [this](int row, const QString &field, QVariant &value) {
                return grid->checkCell(row, field, value, true);
            },
            [this](int row, const QString &field, const QVariant &) { edited << QStringLiteral("%1:%2").arg(row).arg(field); });
    }

    // Goes through setData as a cell editor does, so the check runs; the result tells whether the
    // value was taken.
    bool type(int row, int column, const QString &text)
    {
        ui::WorkListModel *m = grid->work();
        return m->setData(m->index(row, column), text);
    }
};

} // namespace

class TestItemGrid : public QObject
{
    Q_OBJECT
private slots:
    void bothGridsFromTheDeclaration()
    {
        Fixture f;
        QCOMPARE(f.grid->storedGrid()->objectName(), QStringLiteral("Grid1"));
        QCOMPARE(f.grid->workGrid()->objectName(), QStringLiteral("Grid2"));
        QCOMPARE(f.grid->work()->rowCount(), 3);
        QCOMPARE(f.grid->work()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Pr.Unitário"));
        QCOMPARE(f.grid->stack()->currentWidget(), f.grid->storedGrid());
        f.grid->showWork(true);
        QCOMPARE(f.grid->stack()->currentWidget(), f.grid->workGrid());
        // The stored lines read-only, the work list typed into.
        QVERIFY(!(f.grid->stored()->flags(f.grid->stored()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(f.grid->work()->flags(f.grid->work()->index(0, 0)) & Qt::ItemIsEditable);
    }

    void moreLinesThanRowsLoadThemAll()
    {
        Fixture f;
        QList<data::Row> rows;
        for (const char *item : {"A1", "B2", "C3", "D4"}) {
            data::Row r;
            r.set("item", QString::fromLatin1(item));
            rows << r;
        }
        // Inserted at index 1, the blank row moves D4 from index 3 to 4 and makes five lines in
        // all.
        rows.insert(1, data::Row()); // a blank row stays blank
        f.grid->load(3, rows);
        QCOMPARE(f.grid->work()->size(), 5);
        QCOMPARE(f.grid->work()->row(4).text("item"), QStringLiteral("D4"));
        QCOMPARE(f.grid->work()->row(1).text("item"), QString());
        // With no rows the list shrinks back to its three blank lines, so nothing of the longer
        // load remains.
        f.grid->load(3, {});
        QCOMPARE(f.grid->work()->size(), 3);
    }

    void cellRules_data()
    {
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        const QStringList qtde = {"qtde"};
        const QStringList both = {"qtde", "punit"};
        QTest::newRow("registered material") << qtde << 0 << "a1" << true << QString();
        QTest::newRow("unknown material") << qtde << 0 << "Z9" << false << "Código de material não encontrado.";
        QTest::newRow("no quantity") << qtde << 3 << "0" << false << "A quantidade não foi informada.";
        // The same zero price is typed here and in the next row; only the required list differs,
        // and with it the outcome.
        QTest::newRow("no price, not required") << qtde << 4 << "0" << true << QString();
        QTest::newRow("no price, required") << both << 4 << "0" << false << "O preço unitário não foi informado.";
        QTest::newRow("negative quantity") << qtde << 3 << "-3" << false << "Qtde - valor negativo não é aceito.";
        // A surplus decimal is refused, not rounded to 1,01 or cut to 1,00.
        QTest::newRow("a third decimal of price") << qtde << 4 << "1,005" << false
                                                  << "Pr.Unitário - no máximo 2 casas decimais.";
    }
    void cellRules()
    {
        QFETCH(QStringList, required);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        Fixture f(required);
        // A figure is typed into a line that already has its material, so A1 goes in first. That
        // entry is itself recorded, which is why messages and edits are cleared before the typing
        // under test.
        if (column != 0)
            QVERIFY(f.type(0, 0, "A1"));
        f.env.messages().shown.clear();
        f.edited.clear();
        QCOMPARE(f.type(0, column, text), taken);
        if (taken) {
            // One entry only, named after the field at the typed column, so a change reported
            // twice or for another cell fails.
            QCOMPARE(f.edited, QStringList{QStringLiteral("0:%1").arg(f.grid->work()->fields().value(column).name)});
            QCOMPARE(f.env.messages().shown.size(), 0);
        } else {
            QVERIFY(f.edited.isEmpty());
            // The comparison is retried while events are processed, so a message shown only after
            // setData has returned is still caught.
            QTRY_COMPARE(f.env.messages().lastText(), message);
        }
    }

    void materialCellUpperCaseAndFilled()
    {
        Fixture f;
        QVERIFY(f.type(1, 0, "a1"));
        QCOMPARE(f.grid->work()->row(1).text("item"), QStringLiteral("A1"));
        // The cell now holds A1, which differs from the blank given here but not from "A1 " below,
        // so trailing spaces do not count as a change.
        QVERIFY(f.grid->itemChanged(1, QString()));
        QVERIFY(!f.grid->itemChanged(1, QStringLiteral("A1 ")));
        // The result has a value only when the line's code names a material; the name, unit and
        // IPI rate are then copied into the same line, as the next checks read back.
        QVERIFY(f.grid->fillMaterial(1).has_value());
        QCOMPARE(f.grid->work()->row(1).text("nomeitem"), QStringLiteral("Parafuso"));
        QCOMPARE(f.grid->work()->row(1).text("unid"), QStringLiteral("UN"));
        QCOMPARE(f.grid->work()->row(1).decimal("ipi"), Decimal(10));
        // A blank material cell is taken and names none.
        QVERIFY(f.type(1, 0, ""));
        QVERIFY(!f.grid->fillMaterial(1).has_value());
    }
};

FAT_WINDOW_TEST_MAIN(TestItemGrid)
#include "tst_itemgrid.moc"
