/*
 * Checks which database rows the tax lookup loader gathers for one nature, one partner and a list
 * of invoice lines, and which of them a cache hands back on later loads. Both tests build the
 * tables, fill them with the same small data set and stop if the filling failed. The first loads
 * once, with hundreds of lines. The second loads through a cache, changes rows directly in the
 * database between loads, and tells a kept row from a fresh one by comparing old and new values.
 */
#include "storage_fixture.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "documents/taxsource.h"

#include <QTest>

using namespace fat;
using namespace fat::data;
using namespace fat::documents;

namespace {

QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
// The literal must be a valid number, since the parse result is dereferenced without a check.
QVariant decs(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }

void install(fattest::BackendInstallation &inst)
{
    QList<TableDef> all;
    for (const QString &n : Dictionary::builtin().tableNames())
        all << Dictionary::builtin().require(n);
    inst.createTables(all);
    tables::ensureLegacyTables(inst.db());
}

void insert(Database &db, const char *table, const QList<std::pair<const char *, QVariant>> &values)
{
    Row r;
    for (const auto &[f, v] : values)
        r.set(QString::fromLatin1(f), v);
    // A QVERIFY that fails in a helper returns from that helper alone, so fill() and the test
    // would go on; hence the tests ask QTest::currentTestFailed() once fill() is done.
    QVERIFY2(db.table(QString::fromLatin1(table)).insert(r).ok(), table);
}

void change(Database &db, const char *table, const char *key, const QVariant &code, const char *field, const QVariant &v)
{
    Table t = db.table(QString::fromLatin1(table));
    // The stored row is read first and written back with the one field changed, so update() gets
    // the row's identity along with the new value.
    std::optional<Row> r = t.first(Filter().equal(QString::fromLatin1(key), code));
    QVERIFY(r);
    r->set(QString::fromLatin1(field), v);
    QVERIFY(t.update(*r).ok());
}

// A nature, a customer in MG, two states, three tax rows, two units and materials M1..M600
// (M1 taxed, the others with T2), so that a list crosses one statement's worth of codes.
void fill(Database &db)
{
    insert(db, "geral.tributac", {{"trib", "T1"}, {"tipi", "1"}, {"ticms", "1"}, {"redicms", dec(0)}});
    insert(db, "geral.tributac", {{"trib", "T2"}, {"tipi", "2"}, {"ticms", "1"}, {"redicms", decs("33.33")}, {"icms_ipi", true}});
    // No material carries T3. It is reached only through the codtrib of nature 5102, so finding it
    // proves that the nature's own tax row is loaded too.
    insert(db, "geral.tributac", {{"trib", "T3"}, {"tipi", "3"}, {"ticms", "3"}, {"destaca", true}});
    insert(db, "geral.natopera", {{"nato", dec(5102)}, {"nome", "Venda"}, {"codtrib", "T3"}});
    insert(db, "geral.estados", {{"sigla", "MG"}, {"icms", dec(12)}});
    insert(db, "geral.estados", {{"sigla", "SP"}, {"icms", dec(18)}});
    insert(db, "geral.clientes", {{"clie", dec(7)}, {"nome", "Cliente"}, {"esta", "MG"}});
    insert(db, "geral.unidade", {{"unid", "UN"}, {"multip", dec(1)}});
    insert(db, "geral.unidade", {{"unid", "KG"}, {"multip", dec(2)}});
    Table m = db.table(QStringLiteral("geral.material"));
    for (int i = 1; i <= 600; ++i) {
        Row r;
        r.set(QStringLiteral("item"), QStringLiteral("M%1").arg(i));
        r.set(QStringLiteral("trib"), i == 1 ? QStringLiteral("T1") : QStringLiteral("T2"));
        // The rate varies with the number, so a material paired with a neighbour's row would show:
        // M19 has 19, M20 has 0, M21 has 1.
        r.setDecimal(QStringLiteral("icms"), Decimal(i % 20));
        QVERIFY(m.insert(r).ok());
    }
}

CompnotaFields line(const QString &item, const QString &unid)
{
    CompnotaFields l;
    l.item = item;
    l.unid = unid;
    return l;
}

} // namespace

class TestTaxSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { fattest::addBackendRows(); }

    // Every row one computation needs, whatever the number of lines: codes with trailing
    // blanks, repeated codes, unknown codes and more lines than one statement takes.
    void readsEveryRowTheLinesName()
    {
        FAT_BACKEND(inst);
        install(inst);
        fill(inst.db());
        if (QTest::currentTestFailed())
            return;
        // Four edge cases: M1 with trailing blanks, M1 again without them and with another unit, a
        // material and unit that do not exist, and a line with no codes at all.
        QList<CompnotaFields> lines = {line(QStringLiteral("M1   "), QStringLiteral("UN ")), line(QStringLiteral("M1"), QStringLiteral("KG")),
                                       line(QStringLiteral("NADA"), QStringLiteral("XX")), line(QString(), QString())};
        // Starts at 2 because M1 is already there twice; the list ends with 603 lines naming 600
        // stored materials.
        for (int i = 2; i <= 600; ++i)
            lines.append(line(QStringLiteral("M%1").arg(i), QStringLiteral("UN")));
        const TaxLookups l = loadTaxLookups(inst.db(), 5102, 7, lines);

        QVERIFY(l.natopera);
        QCOMPARE(l.natopera->codtrib, QStringLiteral("T3"));
        QVERIFY(l.cliente);
        QCOMPARE(l.cliente->esta, QStringLiteral("MG"));
        QVERIFY(l.estado(QStringLiteral("MG")));
        QCOMPARE(l.estado(QStringLiteral("MG"))->icms, Decimal(12));
        QVERIFY(!l.estado(QStringLiteral("SP"))); // only the partner's state
        for (int i = 1; i <= 600; ++i) {
            const MaterialRow *m = l.material(QStringLiteral("M%1").arg(i));
            QVERIFY2(m, qPrintable(QStringLiteral("M%1").arg(i)));
            QCOMPARE(m->icms, Decimal(i % 20));
        }
        QVERIFY(!l.material(QStringLiteral("NADA")));
        QCOMPARE(l.unidade(QStringLiteral("UN"))->multip, 1);
        // KG is named by the second line alone, whose material repeats the first, so a repeated
        // material must not drop its unit.
        QCOMPARE(l.unidade(QStringLiteral("KG"))->multip, 2);
        QVERIFY(!l.unidade(QStringLiteral("XX")));
        const TributacRow *t2 = l.tributac(QStringLiteral("T2"));
        QVERIFY(t2);
        QCOMPARE(t2->tipi, QChar(u'2'));
        QCOMPARE(t2->ticms, QChar(u'1'));
        QCOMPARE(t2->redicms, *Decimal::parse(QStringLiteral("33.33")));
        QVERIFY(t2->icms_ipi);
        QVERIFY(!t2->destaca);
        QVERIFY(l.tributac(QStringLiteral("T1")));
        QVERIFY(l.tributac(QStringLiteral("T3"))->destaca); // the nature's row
    }

    // Within one edit the nature, state, tax rows and units are read once; the materials and
    // the partner are read again at each recompute; a cleared cache reads everything again.
    void keepsOnlyTheRowsOfTheEdit()
    {
        FAT_BACKEND(inst);
        install(inst);
        fill(inst.db());
        if (QTest::currentTestFailed())
            return;
        Database &db = inst.db();
        const QList<CompnotaFields> lines = {line(QStringLiteral("M1"), QStringLiteral("UN"))};
        TaxLookupCache cache;
        TaxLookups l = cache.load(db, 5102, 7, lines);
        QCOMPARE(l.unidade(QStringLiteral("UN"))->multip, 1);

        // These writes go past the cache, which is not told of them. Every new value differs from
        // the old one, so each comparison below shows whether the row was kept or read from the
        // table.
        change(db, "geral.unidade", "unid", QStringLiteral("UN"), "multip", dec(2));
        change(db, "geral.tributac", "trib", QStringLiteral("T1"), "tipi", QStringLiteral("3"));
        change(db, "geral.estados", "sigla", QStringLiteral("MG"), "icms", dec(7));
        change(db, "geral.natopera", "nato", dec(5102), "codtrib", QStringLiteral("T1"));
        change(db, "geral.material", "item", QStringLiteral("M1"), "icms", dec(4));
        l = cache.load(db, 5102, 7, lines);
        QCOMPARE(l.unidade(QStringLiteral("UN"))->multip, 1);
        QCOMPARE(l.tributac(QStringLiteral("T1"))->tipi, QChar(u'1'));
        QCOMPARE(l.estado(QStringLiteral("MG"))->icms, Decimal(12));
        QCOMPARE(l.natopera->codtrib, QStringLiteral("T3"));
        QCOMPARE(l.material(QStringLiteral("M1"))->icms, Decimal(4)); // read afresh

        // A customer moved to another state takes that state's row; a new code is read.
        change(db, "geral.clientes", "clie", dec(7), "esta", QStringLiteral("SP"));
        // SP, KG and T2 were not needed by the earlier loads, so the cache has to fetch them
        // although it already holds rows of those tables.
        l = cache.load(db, 5102, 7, {line(QStringLiteral("M2"), QStringLiteral("KG"))});
        QCOMPARE(l.cliente->esta, QStringLiteral("SP"));
        QCOMPARE(l.estado(QStringLiteral("SP"))->icms, Decimal(18));
        QCOMPARE(l.unidade(QStringLiteral("KG"))->multip, 2);
        QVERIFY(l.tributac(QStringLiteral("T2")));

        // After clear() the unit, the tax row and the nature show the values changed above, which
        // the second load still hid.
        cache.clear();
        l = cache.load(db, 5102, 7, lines);
        QCOMPARE(l.unidade(QStringLiteral("UN"))->multip, 2);
        QCOMPARE(l.tributac(QStringLiteral("T1"))->tipi, QChar(u'3'));
        QCOMPARE(l.natopera->codtrib, QStringLiteral("T1"));
    }
};

FAT_BACKEND_TEST_MAIN(TestTaxSource)
#include "tst_taxsource.moc"
