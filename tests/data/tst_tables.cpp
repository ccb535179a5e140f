/*
 * Checks the built-in table declarations for consistency, then tries them out in temporary
 * installations. Tests that need an installation take a postgres flag from their _data slot,
 * prepare the installation with UPGRADETEST_INSTALL and only then open a Database on it. Declared
 * and installed layouts are compared as text lines, while record tests write and read through
 * Table and Row. No data passes between tests, because each builds its own installation. The
 * longest test is driven by pairs of rows, a lookup record and a record holding its code, and
 * shows that the first cannot be deleted while the second exists.
 */
#include "tst_upgrade_installation.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/dictionary.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/tables/tables.h"

#include <QtTest>

using namespace fat::data;
using fat::Decimal;

namespace {

// Turns a field into one comparable line, so that a failed comparison shows name, type and size at
// once. A character field item of width 15 becomes "item C(15,0)".
QString describe(const FieldDef &f)
{
    return QStringLiteral("%1 %2(%3,%4)").arg(f.name, typeLetter(f.type)).arg(f.width).arg(f.decimals);
}

// Keeps the order of the fields, so two layouts with the same fields in another order do not
// compare equal.
QStringList describe(const QList<FieldDef> &fields)
{
    QStringList out;
    for (const FieldDef &f : fields)
        out << describe(f);
    return out;
}

} // namespace

// QtTest runs a slot ending in _data before its namesake and repeats the test for each row it
// added. The class is defined in a .cpp file, so the generated .moc has to be included at the end
// of it.
class TstTables : public QObject
{
    Q_OBJECT

private slots:
    void declarationsAreValid();
    void freshInstallationHasEveryTable_data() { upgradetest::backendRows(); }
    void freshInstallationHasEveryTable();
    void freshRecords_data() { upgradetest::backendRows(); }
    void freshRecords();
    void lookupRowInUseCannotBeDeleted_data();
    void lookupRowInUseCannotBeDeleted();
    void masterKeysAreUnique_data() { upgradetest::backendRows(); }
    void masterKeysAreUnique();
};

// Works on the declarations alone, with no installation or backend, so a failure here points to
// the table definitions and not to the database.
void TstTables::declarationsAreValid()
{
    // Collects qualified names, so the same short name may occur in two databases but not twice in
    // one.
    QSet<QString> names;
    for (const TableDef &t : tables::allTables()) {
        Dictionary::validate(t);
        QVERIFY2(!names.contains(t.qualifiedName()), qPrintable(t.qualifiedName()));
        names.insert(t.qualifiedName());
        for (const DeleteRule &r : t.deleteRules) {
            // The holder must be declared and hold the fields the rule names.
            const TableDef *holder = Dictionary::builtin().table(r.table);
            // The customers' usual materials come with the customers; until then they hold nothing.
            if (!holder && r.table == u"fatura.prodclie")
                continue;
            // The failure text reads "table <- holder": the first is the table whose rows are
            // protected, the second the one that refers to it.
            QVERIFY2(holder, qPrintable(t.name + QStringLiteral(" <- ") + r.table));
            for (const QString &f : r.fields)
                QVERIFY2(holder->field(f), qPrintable(r.table + u'.' + f));
            // Fields and parent fields are two lists of one length, which lets the entry at a
            // position in one correspond to the entry at that position in the other.
            QCOMPARE(r.fields.size(), r.parentFields.size());
        }
        // Item codes have one width, 15, wherever they are stored. The field is dereferenced
        // directly, so a name listed in itemCodeFields must be a declared field of the same table.
        for (const QString &f : t.itemCodeFields)
            QCOMPARE(t.field(f)->width, 15);
    }
    // The names are written out by hand because the loop above sees only what allTables() returns
    // and would not notice a table that had dropped out of it.
    for (const char *n : {"geral.classifi", "geral.categori", "geral.embalage", "geral.tipocf", "geral.ramoativ",
                          "geral.tipovend", "geral.tipomov", "geral.tributac", "geral.natopera", "geral.unidade",
                          "geral.estados", "fatura.transpor", "geral.bancos", "fatura.mensagem", "geral.custos",
                          "fatura.senhas", "fatura.parametr", "geral.parcomum", "geral.empresa", "fatura.recupera",
                          "fatura.comissao", "fatura.parinteg", "fatura.nota", "fatura.compnota", "fatura.duplicat",
                          "fatura.fichas", "fatura.pedidos", "fatura.compedi", "geral.material", "geral.fornmate",
                          "geral.forneced", "geral.comissio"})
        QVERIFY2(Dictionary::builtin().contains(QString::fromLatin1(n)), n);
}

// Compares what an installation really got with the declarations: first that the table exists,
// then that the connection's dictionary describes it with the same fields and key.
void TstTables::freshInstallationHasEveryTable()
{
    QFETCH(bool, postgres);
    // Declared before db, so the connection is destroyed first and the installation it uses
    // afterwards.
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    Schema schema(db);
    for (const TableDef &t : tables::allTables()) {
        QVERIFY2(schema.tableExists(t.qualifiedName()), qPrintable(t.qualifiedName()));
        // Taken from the open database's own dictionary and not from the built-in one; comparing
        // the declaration with itself would prove nothing.
        const TableDef *installed = db.dictionary().table(t.qualifiedName());
        QVERIFY2(installed, qPrintable(t.qualifiedName()));
        QCOMPARE(describe(installed->fields), describe(t.fields));
        QCOMPARE(installed->key, t.key);
    }
}

// Pins the starting values of the parameter records. Changing a default in the installation code
// has to be matched here.
void TstTables::freshRecords()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());

    // Exactly one parameter record is expected. The size is checked before first() is used, as
    // first() on an empty list is not allowed.
    const QList<Row> p = db.table(QStringLiteral("fatura.parametr")).rows();
    QCOMPARE(p.size(), 1);
    const Row &r = p.first();
    const QList<std::pair<const char *, const char *>> texts = {
        {"calc_icms", "E"}, {"codtrib", "N"}, {"desconto", "S"}, {"mododesc", "P"}, {"precomat", "N"},
        {"redemono", "N"}, {"logotipo", ""}, {"cabec", ""}, {"comptexto", ""}};
    for (const auto &[f, v] : texts)
        QCOMPARE(r.text(QString::fromLatin1(f)), QString::fromLatin1(v));
    // These fields must start at the given numbers, for example nparcela at 12 and ndecimal at 2.
    // On failure only the field name is printed, not the value found.
    const QList<std::pair<const char *, int>> numbers = {{"nparcela", 12},  {"ndecimal", 2},  {"numeroent", 1},
                                                         {"numerosai", 1},  {"numeroped", 1}, {"baixaprod", 2},
                                                         {"numeroclie", 1}};
    for (const auto &[f, v] : numbers)
        QVERIFY2(r.decimal(QString::fromLatin1(f)) == Decimal(v), f);
    // All of these switches start off.
    for (const char *f : {"substrib", "freteicms", "somafret", "feriado", "multipeso", "autonota", "autopedi",
                          "autoficha", "autodupli", "numeseq", "integramat", "cancmat", "integrapag",
                          "integrarec", "agrupaped"})
        QVERIFY2(!r.logical(QString::fromLatin1(f)), f);

    // Field count and last field are checked together: 12 fields ending in numeos. A field added
    // at the end or removed breaks the test even if the record itself is still blank.
    Table parinteg = db.table(QStringLiteral("fatura.parinteg"));
    QCOMPARE(parinteg.def().fields.size(), 12);
    QCOMPARE(parinteg.def().fields.last().name, QStringLiteral("numeos"));
    const QList<Row> pi = parinteg.rows();
    QCOMPARE(pi.size(), 1);
    // Goes through the definition instead of a list of names, so a new field is covered without
    // touching the test. Whatever is not of Character type is read as a number and must be 0.
    for (const FieldDef &f : parinteg.def().fields) {
        if (f.type == FieldType::Character)
            QVERIFY2(pi.first().text(f.name).isEmpty(), qPrintable(f.name));
        else
            QVERIFY2(pi.first().decimal(f.name) == Decimal(0), qPrintable(f.name));
    }

    // A fresh installation starts with alignment E, the same value an upgrade gives when the old
    // parameter record had it blank.
    const QList<Row> pc = db.table(QStringLiteral("geral.parcomum")).rows();
    QCOMPARE(pc.size(), 1);
    QCOMPARE(pc.first().text(QStringLiteral("alinhamat")), QStringLiteral("E"));
}

// Builds 28 cases for each of two backends, 56 rows in all. Each case gives a lookup row, and a
// row of another table that carries its code.
void TstTables::lookupRowInUseCannotBeDeleted_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QVariantMap>("lookupRow");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QVariantMap>("holderRow");

    // Decimal is not one of QVariant's built-in types, so it has to be wrapped with fromValue()
    // before it can go into a QVariantMap.
    const auto dec = [](int v) { return QVariant::fromValue(Decimal(v)); };
    struct Case
    {
        const char *name, *lookup;
        QVariantMap lookupRow;
        const char *holder;
        QVariantMap holderRow;
    };
    // Codes are written padded to the field width, as they are stored: company "  1" has 3
    // characters, invoice "         7" has 10. Some cases use a secondary field on purpose, such
    // as nato2 or mensage3, since a rule covering only the first field would miss them. The
    // comissio case has the agent under company 1 and the commission under company 2, and expects
    // the deletion to be refused all the same, so the company must not take part in that match.
    const QList<Case> cases = {
        {"bancos by nota", "geral.bancos", {{"empresa", "  1"}, {"codigo", dec(5)}}, "fatura.nota",
         {{"empr", "  1"}, {"nota", "         7"}, {"banc", dec(5)}}},
        {"bancos by duplicat", "geral.bancos", {{"empresa", "  1"}, {"codigo", dec(5)}}, "fatura.duplicat",
         {{"empr", "  1"}, {"dupl", "         7A"}, {"banc", dec(5)}}},
        {"bancos by fichas", "geral.bancos", {{"empresa", "  1"}, {"codigo", dec(5)}}, "fatura.fichas",
         {{"empr", "  1"}, {"ficha", "         7A"}, {"banc", dec(5)}}},
        {"transpor by nota", "fatura.transpor", {{"transp", dec(3)}}, "fatura.nota",
         {{"empr", "  1"}, {"nota", "         7"}, {"transp", dec(3)}}},
        {"natopera by nota nato2", "geral.natopera", {{"nato", dec(5102)}}, "fatura.nota",
         {{"empr", "  1"}, {"nota", "         7"}, {"nato2", dec(5102)}}},
        {"tributac by natopera", "geral.tributac", {{"trib", "000"}}, "geral.natopera",
         {{"nato", dec(5102)}, {"codtrib", "000"}}},
        {"unidade by compnota", "geral.unidade", {{"unid", "KG"}}, "fatura.compnota",
         {{"empr", "  1"}, {"nota", "         7"}, {"unid", "KG"}}},
        {"estados by transpor", "geral.estados", {{"sigla", "SP"}}, "fatura.transpor",
         {{"transp", dec(1)}, {"esta", "SP"}}},
        {"custos by nota", "geral.custos", {{"custo", "00001000000"}}, "fatura.nota",
         {{"empr", "  1"}, {"nota", "         7"}, {"custo", "00001000000"}}},
        {"tipomov by parinteg", "geral.tipomov", {{"tmov", "VEN"}}, "fatura.parinteg", {{"tmov", "VEN"}}},
        {"mensagem by nota mensage3", "fatura.mensagem", {{"codigo", dec(4)}}, "fatura.nota",
         {{"empr", "  1"}, {"nota", "         7"}, {"mensage3", dec(4)}}},
        // The master records and the codes they carry.
        {"material by compnota", "geral.material", {{"item", "A1"}}, "fatura.compnota",
         {{"empr", "  1"}, {"nota", "         7"}, {"item", "A1"}}},
        {"material by compedi", "geral.material", {{"item", "A1"}}, "fatura.compedi",
         {{"empr", "  1"}, {"nped", "         7"}, {"item", "A1"}}},
        {"forneced by fornmate", "geral.forneced", {{"forn", dec(12)}}, "geral.fornmate",
         {{"item", "A1"}, {"forn", dec(12)}}},
        {"comissio by comissao of another company", "geral.comissio", {{"vend", dec(1234)}, {"empr", "  1"}},
         "fatura.comissao", {{"empr", "  2"}, {"vend", dec(1234)}, {"nota", "         7"}}},
        {"tributac by material", "geral.tributac", {{"trib", "010"}}, "geral.material", {{"item", "A1"}, {"trib", "010"}}},
        {"categori by material", "geral.categori", {{"cate", "C1"}}, "geral.material", {{"item", "A1"}, {"cate", "C1"}}},
        {"classifi by material", "geral.classifi", {{"clas", "K1"}}, "geral.material", {{"item", "A1"}, {"clas", "K1"}}},
        {"unidade by material", "geral.unidade", {{"unid", "KG"}}, "geral.material", {{"item", "A1"}, {"unid", "KG"}}},
        {"embalage by material", "geral.embalage", {{"emba", "CX"}}, "geral.material", {{"item", "A1"}, {"emba", "CX"}}},
        {"tipocf by forneced", "geral.tipocf", {{"codigo", "IND"}}, "geral.forneced", {{"forn", dec(1)}, {"tipo", "IND"}}},
        {"ramoativ by forneced", "geral.ramoativ", {{"codigo", "MET"}}, "geral.forneced", {{"forn", dec(1)}, {"ramo", "MET"}}},
        {"tipovend by comissio", "geral.tipovend", {{"tipovend", "EXT"}}, "geral.comissio", {{"vend", dec(1)}, {"tipo", "EXT"}}},
        // A customer or a supplier named by commissions, titles or stock documents.
        {"clientes by comissao", "geral.clientes", {{"clie", dec(8)}}, "fatura.comissao",
         {{"empr", "  1"}, {"vend", dec(1)}, {"nota", "         7"}, {"clie", dec(8)}}},
        {"clientes by receivables", "geral.clientes", {{"clie", dec(8)}}, "contasbd.debito",
         {{"empresa", "  1"}, {"nume", dec(1)}, {"clie", dec(8)}}},
        {"clientes by stock exits", "geral.clientes", {{"clie", dec(8)}}, "estoque.saidas",
         {{"empr", "  1"}, {"numero", dec(1)}, {"clie", dec(8)}}},
        {"forneced by payables", "geral.forneced", {{"forn", dec(12)}}, "contasbd.credito",
         {{"empresa", "  1"}, {"nume", dec(1)}, {"forn", dec(12)}}},
        {"forneced by stock entries", "geral.forneced", {{"forn", dec(12)}}, "estoque.entradas",
         {{"empr", "  1"}, {"numero", dec(1)}, {"forn", dec(12)}}},
    };
    // The backend goes into the row name, as in "sqlite bancos by nota", so the same case stays
    // distinguishable in the two runs.
    for (bool pg : {false, true})
        for (const Case &c : cases)
            QTest::addRow("%s %s", pg ? "postgres" : "sqlite", c.name)
                << pg << QString::fromLatin1(c.lookup) << c.lookupRow << QString::fromLatin1(c.holder)
                << c.holderRow;
}

// Follows one pair through its life: store both, fail to delete the lookup row, delete the holder,
// then delete the lookup row.
void TstTables::lookupRowInUseCannotBeDeleted()
{
    QFETCH(bool, postgres);
    QFETCH(QString, lookup);
    QFETCH(QVariantMap, lookupRow);
    QFETCH(QString, holder);
    QFETCH(QVariantMap, holderRow);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());

    const auto toRow = [](const QVariantMap &m) {
        Row r;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            r.set(it.key(), it.value());
        return r;
    };
    Table parent = db.table(lookup);
    // Kept as a variable because insert() gives the row its id, and the later remove() and byId()
    // calls ask for it by that id.
    Row p = toRow(lookupRow);
    QVERIFY(parent.insert(p).ok());
    // The holder comes from another station: a connection of its own.
    Row c = toRow(holderRow);
    {
        // The inner block closes this second connection before the deletion is tried. The refusal
        // must therefore come from stored data and not from anything the first connection
        // remembers.
        Database other(inst.installation());
        QVERIFY(other.table(holder).insert(c).ok());
    }
    Table child = db.table(holder);

    // Asks for the exact kind and not merely for a failure, so a deletion that fails for another
    // reason does not pass as a refusal.
    QCOMPARE(parent.remove(p.id()).kind, WriteResult::Kind::DeleteRefused);
    QVERIFY(parent.byId(p.id()).has_value());

    // Removing the holder first and then succeeding with the same parent shows that the holder was
    // the only thing in the way.
    QVERIFY(child.remove(c.id()).ok());
    QVERIFY(parent.remove(p.id()).ok());
}

// A second material with a code, a second supplier or agent with a number, a supplier twice
// on one material: each refused as a duplicate whatever the backend.
void TstTables::masterKeysAreUnique()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    const auto dec = [](int v) { return QVariant::fromValue(Decimal(v)); };
    // Each entry holds one table and the values to be stored twice. The first three are unique by
    // a single code, fornmate by item and supplier together.
    const QList<std::pair<const char *, QVariantMap>> rows = {
        {"geral.material", {{"item", "A1"}, {"nome", "Um"}}},
        {"geral.forneced", {{"forn", dec(12)}, {"nome", "Doze"}}},
        {"geral.comissio", {{"vend", dec(12)}, {"nome", "Doze"}}},
        {"geral.fornmate", {{"item", "A1"}, {"forn", dec(12)}}},
    };
    for (const auto &[table, values] : rows) {
        Table t = db.table(QString::fromLatin1(table));
        for (int i = 0; i < 2; ++i) {
            // A new Row for each round, so the second insert is a separate record with equal
            // values and not the first one with its id already set.
            Row r;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                r.set(it.key(), it.value());
            const WriteResult w = t.insert(r);
            QVERIFY2(i == 0 ? w.ok() : w.kind == WriteResult::Kind::DuplicateKey, table);
        }
    }
    // Another supplier on the same material, and the same supplier on another, are fine.
    Table fm = db.table(QStringLiteral("geral.fornmate"));
    // The pair (A1, 12) is stored by now. (A1, 13) and (B2, 12) each share one half with it and
    // must be accepted. This test stores no supplier 13 and no material B2, so insert() does not
    // demand that they exist.
    Row other;
    other.set(QStringLiteral("item"), QStringLiteral("A1"));
    other.set(QStringLiteral("forn"), dec(13));
    QVERIFY(fm.insert(other).ok());
    Row again;
    again.set(QStringLiteral("item"), QStringLiteral("B2"));
    again.set(QStringLiteral("forn"), dec(12));
    QVERIFY(fm.insert(again).ok());
}

// Creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TstTables)
#include "tst_tables.moc"
