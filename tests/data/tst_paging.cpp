#include "backend_fixture.h"

#include "data/table.h"
#include "data/tables/fields.h"
#include "data/transaction.h"
#include "ui/pagedmodel.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace fat::data;
using fat::Decimal;
using fat::ui::PagedRowModel;

namespace {

const QString Paged = QStringLiteral("fatura.tstpage");

// A list keyed on two fields, a text and a number, filled in no particular order, with
// names that repeat so the name order has ties that only id breaks.
QList<Row> fill(fattest::BackendInstallation &inst, int groups, int perGroup)
{
    using namespace fat::data::fields;
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("tstpage");
    t.fields = {text(QStringLiteral("grupo"), 3), number(QStringLiteral("codigo"), 6), text(QStringLiteral("nome"), 20)};
    t.key = {QStringLiteral("grupo"), QStringLiteral("codigo")};
    t.indexes = {{QStringLiteral("tstpnome"), {QStringLiteral("nome")}, false}};
    inst.createTables({t});
    QList<QPair<int, int>> keys;
    for (int g = 0; g < groups; ++g)
        for (int c = 1; c <= perGroup; ++c)
            keys.append({g, c * 7});
    QRandomGenerator random(20261229);
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, random.bounded(int(i + 1)));
    Table table = inst.db().table(Paged);
    Transaction tx(inst.db());
    for (const auto &[g, c] : keys) {
        Row r;
        r.set(QStringLiteral("grupo"), QString(QChar(u'A' + g)));
        r.setDecimal(QStringLiteral("codigo"), Decimal(c));
        r.set(QStringLiteral("nome"), QStringLiteral("N%1").arg(c % 10));
        if (!table.insert(r))
            return {};
    }
    if (!tx.commit())
        return {};
    return table.rows();
}

QString keyOf(const Row &r)
{
    return r.text(QStringLiteral("grupo")) + u'/' + r.decimal(QStringLiteral("codigo")).toString();
}

} // namespace

// The key queries and the paged list of the record windows, on a few thousand rows.
class TstPaging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { fattest::addBackendRows(); }

    void boundsFollowTheOrder()
    {
        FAT_BACKEND(inst);
        const QList<Row> all = fill(inst, 3, 1000);
        QCOMPARE(all.size(), 3000);
        Table table = inst.db().table(Paged);
        for (int i : {0, 1, 999, 1000, 1001, 1777, 2998, 2999}) {
            const Row &r = all.at(i);
            QCOMPARE(table.count(Filter().before(r)), qint64(i));
            QCOMPARE(table.count(Filter().after(r)), qint64(all.size() - 1 - i));
            const auto next = table.first(Filter().after(r));
            QCOMPARE(next.has_value(), i + 1 < all.size());
            if (next)
                QCOMPARE(keyOf(*next), keyOf(all.at(i + 1)));
            const auto previous = table.first(Filter().before(r).descending());
            QCOMPARE(previous.has_value(), i > 0);
            if (previous)
                QCOMPARE(keyOf(*previous), keyOf(all.at(i - 1)));
        }
        // In another order, ties of the order broken by id as the read breaks them.
        const Filter byName = Filter().orderBy({QStringLiteral("nome")});
        const QList<Row> named = table.rows(byName);
        for (int i : {0, 299, 300, 301, 1500, 2999}) {
            Filter f = byName;
            QCOMPARE(table.count(f.before(named.at(i))), qint64(i));
        }
        // A page of the order, from the start or from the end.
        const QList<Row> page = table.rows(Filter().limit(5).skip(1998));
        QCOMPARE(page.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(keyOf(page.at(i)), keyOf(all.at(1998 + i)));
        const QList<Row> tail = table.rows(Filter().descending().limit(3).skip(1));
        QCOMPARE(keyOf(tail.at(0)), keyOf(all.at(2998)));
        QCOMPARE(keyOf(tail.at(2)), keyOf(all.at(2996)));
    }

    void pagedListHoldsOnlyAFewPages()
    {
        FAT_BACKEND(inst);
        const QList<Row> all = fill(inst, 3, 1000);
        PagedRowModel model({{QStringLiteral("codigo"), QStringLiteral("Código")}});
        model.setSource(Paged, Filter());
        model.refresh();
        QCOMPARE(model.rowCount(), 3000);
        QCOMPARE(model.heldRows(), 0); // nothing is read until it is shown
        const int limit = PagedRowModel::HeldPages * PagedRowModel::PageSize;
        for (int i : {0, 63, 64, 2999, 2936, 2935, 1500, 1, 3000 - 64, 777, 0}) {
            const auto row = model.rowAt(i);
            QVERIFY(row);
            QCOMPARE(keyOf(*row), keyOf(all.at(i)));
            QCOMPARE(model.positionOf(*row), i);
            QVERIFY2(model.heldRows() <= limit, qPrintable(QString::number(model.heldRows())));
        }
        QVERIFY(!model.rowAt(3000));
        QVERIFY(!model.rowAt(-1));

        // One group of the rows, as a company filter keeps them.
        model.setSource(Paged, Filter().equal(QStringLiteral("grupo"), QStringLiteral("B")));
        model.refresh();
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(keyOf(*model.rowAt(0)), keyOf(all.at(1000)));
        QCOMPARE(keyOf(*model.rowAt(999)), keyOf(all.at(1999)));
        QCOMPARE(model.positionOf(all.at(1500)), 500);
        QVERIFY(model.listedRow(all.at(1500).id()));
        QVERIFY(!model.listedRow(all.at(2500).id())); // not of the group
    }
};

FAT_BACKEND_TEST_MAIN(TstPaging)
#include "tst_paging.moc"
