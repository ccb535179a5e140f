/*
 * Tests the realignment of item codes, first the function that aligns one code and then the run
 * over all tables that declare item-code fields. Two tables are added to the installation, one in
 * the stock database and one keyed by its item code, and rows with known codes are inserted before
 * a run. allCodes takes a picture of all the codes, which is compared with the expected list or
 * with an earlier picture. A run either aligns the codes throughout or, when two keys would become
 * one, changes nothing.
 */
#include "admin_fixture.h"

#include "data/schema.h"
#include "shell/admin/realignment.h"

#include <QtTest>

using namespace fat::admin;
using fat::data::FieldType;
using fat::data::Row;
using fat::data::TableDef;

namespace {

// A stock table and a materials-like table of our own, so the realignment is seen to reach
// the sibling database and to guard a unique item key whatever else is declared.
void declareTestTables(fat::data::Database &db)
{
    fat::data::Schema schema(db);
    TableDef stock;
    stock.database = fat::data::DbEstoque;
    stock.name = QStringLiteral("xsaida");
    stock.fields = {{QStringLiteral("item"), FieldType::Character, 15, 0},
                    {QStringLiteral("qtde"), FieldType::Numeric, 10, 2}};
    // The realigner and itemTables below both find a table by this list; a table that leaves it
    // empty is passed over.
    stock.itemCodeFields = {QStringLiteral("item")};
    schema.createTable(stock);

    TableDef mat;
    mat.database = fat::data::DbGeral;
    mat.name = QStringLiteral("xmaterial");
    mat.fields = {{QStringLiteral("item"), FieldType::Character, 15, 0},
                  {QStringLiteral("nome"), FieldType::Character, 30, 0}};
    // With the item code as key, two codes that differ only by leading blanks are separate rows
    // until an alignment makes them equal.
    mat.key = {QStringLiteral("item")};
    mat.itemCodeFields = {QStringLiteral("item")};
    schema.createTable(mat);
}

// A row of any item-code table: distinct key parts from `n`, every item field `code`.
Row rowFor(const fat::data::Table &table, int n, const QString &code)
{
    Row row = table.blankRow();
    for (const QString &k : table.def().key) {
        // Key parts are filled by field type. For a date, n is the day in January 2020, so it has
        // to lie between 1 and 31.
        const auto *f = table.def().field(k);
        if (f->type == FieldType::Character)
            row.set(k, QString::number(n));
        else if (f->type == FieldType::Numeric)
            row.setDecimal(k, fat::Decimal(n));
        else if (f->type == FieldType::Date)
            row.set(k, QDate(2020, 1, n));
    }
    // Comes after the key loop on purpose: where an item field is also part of the key, as in
    // xmaterial, the code must replace the number put there.
    for (const QString &f : table.def().itemCodeFields)
        row.set(f, code);
    return row;
}

QStringList itemTables(fat::data::Database &db)
{
    QStringList out;
    // Names carry their database, as in "estoque.xsaida", and keep the dictionary's order, which
    // allCodes and the expected lists share.
    for (const QString &name : db.dictionary().tableNames())
        if (!db.dictionary().table(name)->itemCodeFields.isEmpty())
            out.append(name);
    return out;
}

// Every item code of every item-code table, "table:code" in id order.
QStringList allCodes(AdminInstallation &inst)
{
    QStringList out;
    for (const QString &name : itemTables(*inst.db)) {
        auto table = inst.table(name);
        for (const Row &row : table.rows(fat::data::Filter().orderBy({QStringLiteral("id")})))
            for (const QString &f : table.def().itemCodeFields)
                out.append(name + u':' + row.text(f));
    }
    return out;
}

} // namespace

class TestRealignment : public QObject
{
    Q_OBJECT
private slots:
    void alignment_data();
    void alignment();
    void everyTableBothWays();
    void stockTablesOnlyWithIntegration();
    void collisionChangesNothing();
};

void TestRealignment::alignment_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alinhamat");
    QTest::addColumn<QString>("expected");
    // Right alignment trims the code and pads it to 15: "ABC" gets 12 blanks in front. Blanks on
    // either side are dropped first, while those between characters count as part of the code.
    QTest::newRow("right") << "ABC" << "D" << QString(12, u' ') + "ABC";
    QTest::newRow("right from blanks") << "  ABC " << "D" << QString(12, u' ') + "ABC";
    QTest::newRow("left") << "   ABC" << "E" << "ABC";
    // Only "D" aligns to the right; an unknown letter behaves like "E".
    QTest::newRow("other letter is left") << "   ABC" << "X" << "ABC";
    QTest::newRow("inner blank kept") << " A B" << "D" << QString(12, u' ') + "A B";
    QTest::newRow("full width") << "123456789012345" << "D" << "123456789012345";
    // An empty code aligned to the right becomes 15 blanks, not an empty string.
    QTest::newRow("blank stays blank") << "" << "D" << QString(15, u' ');
}

void TestRealignment::alignment()
{
    QFETCH(QString, code);
    QFETCH(QString, alinhamat);
    QFETCH(QString, expected);
    QCOMPARE(alignItemCode(code, alinhamat), expected);
}

void TestRealignment::everyTableBothWays()
{
    AdminInstallation inst;
    declareTestTables(*inst.db);
    const QStringList tables = itemTables(*inst.db);
    QVERIFY(tables.contains(QStringLiteral("estoque.xsaida")));
    int n = 1;
    for (const QString &name : tables) {
        auto table = inst.table(name);
        // Each table gets two codes, one already at the left and one with leading blanks, so both
        // alignments have something to change. The counter n gives each row a key of its own.
        Row a = rowFor(table, n++, QStringLiteral("AB"));
        QVERIFY2(table.insert(a).ok(), qPrintable(name));
        Row b = rowFor(table, n++, QStringLiteral("  CD"));
        QVERIFY2(table.insert(b).ok(), qPrintable(name));
    }

    ItemCodeRealigner realigner(*inst.db);
    auto result = realigner.run(QStringLiteral("D"), true);
    QVERIFY2(result.ok, qPrintable(ItemCodeRealigner::message(result)));
    // The table keyed by item code was declared last and is also visited last.
    QCOMPARE(result.tablesVisited.last(), QStringLiteral("geral.xmaterial"));
    const QString ab = QString(13, u' ') + QStringLiteral("AB");
    const QString cd = QString(13, u' ') + QStringLiteral("CD");
    QStringList expected;
    // Within a table the rows come in id order, so "AB", inserted first, precedes "CD".
    for (const QString &name : tables)
        expected << name + u':' + ab << name + u':' + cd;
    QCOMPARE(allCodes(inst), expected);

    // A second run with the same alignment leaves every code as it was.
    QCOMPARE(realigner.run(QStringLiteral("D"), true).rowsChanged, 0);
    QCOMPARE(allCodes(inst), expected);

    // Back to the left, "  CD" ends as "CD": the blanks it was entered with are not restored.
    result = realigner.run(QStringLiteral("E"), true);
    QVERIFY(result.ok);
    expected.clear();
    for (const QString &name : tables)
        expected << name + QStringLiteral(":AB") << name + QStringLiteral(":CD");
    QCOMPARE(allCodes(inst), expected);
}

void TestRealignment::stockTablesOnlyWithIntegration()
{
    AdminInstallation inst;
    declareTestTables(*inst.db);
    auto stock = inst.table(QStringLiteral("estoque.xsaida"));
    Row s = rowFor(stock, 1, QStringLiteral("AB"));
    // The insert leaves the new id in s, which byId needs further down.
    QVERIFY(stock.insert(s).ok());
    auto mat = inst.table(QStringLiteral("geral.xmaterial"));
    Row m = rowFor(mat, 1, QStringLiteral("AB"));
    QVERIFY(mat.insert(m).ok());

    // integramat is off in a fresh installation; the records' values are read.
    fat::data::Row align;
    align.setId(inst.table(QStringLiteral("geral.parcomum")).first()->id());
    align.set(QStringLiteral("alinhamat"), QStringLiteral("D"));
    QVERIFY(inst.table(QStringLiteral("geral.parcomum")).update(align).ok());

    // Without arguments the alignment is read from parcomum, set to "D" above, and the use of
    // stock tables from integramat.
    const auto result = ItemCodeRealigner(*inst.db).run();
    QVERIFY(result.ok);
    QVERIFY(!result.tablesVisited.contains(QStringLiteral("estoque.xsaida")));
    QCOMPARE(stock.byId(s.id())->text(QStringLiteral("item")), QStringLiteral("AB"));
    // The materials row did move, so the untouched stock row is not merely the result of a run
    // that did nothing.
    QCOMPARE(mat.byId(m.id())->text(QStringLiteral("item")), QString(13, u' ') + QStringLiteral("AB"));
}

void TestRealignment::collisionChangesNothing()
{
    AdminInstallation inst;
    declareTestTables(*inst.db);
    int n = 1;
    for (const QString &name : itemTables(*inst.db)) {
        auto table = inst.table(name);
        Row r = rowFor(table, n++, QStringLiteral("CD"));
        // These rows collide with nothing, but the "D" run at the end would move them. Finding
        // them unchanged shows that a collision in one table holds back the others too.
        QVERIFY(table.insert(r).ok());
    }
    auto mat = inst.table(QStringLiteral("geral.xmaterial"));
    // The 0 does not matter here: item is the whole key and takes the code, so "AB" and " AB" are
    // accepted as two keys.
    Row a = rowFor(mat, 0, QStringLiteral("AB"));
    Row b = rowFor(mat, 0, QStringLiteral(" AB"));
    QVERIFY(mat.insert(a).ok());
    QVERIFY(mat.insert(b).ok());
    const QStringList before = allCodes(inst);

    const auto result = ItemCodeRealigner(*inst.db).run(QStringLiteral("E"), true);
    QVERIFY(!result.ok);
    // The collision names both codes in quotes, since without them the leading blank that tells
    // them apart could not be seen.
    QCOMPARE(result.collisions, QStringList{QStringLiteral("\"AB\" e \" AB\"")});
    QVERIFY(ItemCodeRealigner::message(result).contains(QStringLiteral("\"AB\" e \" AB\"")));
    QCOMPARE(allCodes(inst), before);

    // Right alignment merges them as well.
    QVERIFY(!ItemCodeRealigner(*inst.db).run(QStringLiteral("D"), true).ok);
    QCOMPARE(allCodes(inst), before);
}

QTEST_MAIN(TestRealignment)
#include "tst_realignment.moc"
