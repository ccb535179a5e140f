/*
 * Runs the schema upgrade against temporary installations and checks the outcome of each step, the
 * resulting layout, the data kept and the messages shown. Most tests first replace tables of a
 * fresh installation with an older layout through makeOldLayout(), then call runSchemaUpgrade()
 * and read its summary by step number. A second run follows in many of them, as a finished upgrade
 * must find nothing left to do. Messages go to a recorder that is installed before each test and
 * taken out after it. The program also starts itself as a child process that holds a row lock,
 * playing the part of another workstation.
 */
#include "tst_upgrade_installation.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/dictionary.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/upgrade.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <string>

using namespace fat::data;
using fat::Decimal;
using Outcome = UpgradeStepResult::Outcome;

namespace {

// Short builders that keep the old layouts below readable as tables. Only numeric fields take
// decimals: N("qtde", 14, 3) is 14 wide with 3 decimals.
FieldDef C(const char *n, int w) { return {QString::fromLatin1(n), FieldType::Character, w, 0}; }
FieldDef N(const char *n, int w, int d = 0) { return {QString::fromLatin1(n), FieldType::Numeric, w, d}; }
// Dates have a fixed width of 8 here and logicals of 1, so callers give just the name.
FieldDef D(const char *n) { return {QString::fromLatin1(n), FieldType::Date, 8, 0}; }
FieldDef L(const char *n) { return {QString::fromLatin1(n), FieldType::Logical, 1, 0}; }

// Pass unique as false where the key only groups rows, as with the lines of an invoice. Indexes
// and delete rules are not set, so a table built here has none beyond its key, and the upgrade has
// to supply them.
TableDef def(const QString &db, const char *name, QList<FieldDef> fields, QStringList key = {}, bool unique = true)
{
    TableDef t;
    t.database = db;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fields);
    t.key = key;
    t.uniqueKey = unique;
    return t;
}

// The layout of an installation made by an earlier version.
QList<TableDef> oldTables()
{
    QList<TableDef> out;
    out << def(DbGeral, "material", {C("item", 15), C("nome", 40)}, {QStringLiteral("item")});
    // The address fields are narrower than the current layout wants: email is 40 here and must end
    // at 70, bair 20 and must end at 30.
    out << def(DbGeral, "clientes",
               {N("clie", 6), C("nome", 50), C("email", 40), C("home", 40), C("bair", 20), C("bairc", 20),
                C("baire", 20)},
               {QStringLiteral("clie")});
    // email already wider than the layout asks: it must stay so.
    out << def(DbGeral, "forneced", {N("forn", 6), C("nome", 50), C("email", 80), C("home", 40)},
               {QStringLiteral("forn")});
    // Has no empr, usuario or senha and no login index; the upgrade adds them.
    out << def(DbGeral, "comissio", {N("vend", 4), C("nome", 40), C("tipo", 3)}, {QStringLiteral("vend")});
    // substrib is the ninth field here; the tenth is the item name.
    out << def(DbFatura, "compnota",
               {C("empr", 3), C("nota", 10), C("item", 15), N("qtde", 14, 3), N("punit", 14, 6), N("ptotal", 14, 2),
                N("percdesc", 6, 2), N("valodesc", 14, 2), N("substrib", 4, 2), C("nomeitem", 60), C("unid", 3)},
               {QStringLiteral("empr"), QStringLiteral("nota")}, false);
    // The invoice header as subsystem 1 knew it.
    out << def(DbFatura, "nota",
               {C("empr", 3), C("nota", 10), C("serie", 10), C("entsaida", 1), D("emissao"), N("clie", 6),
                N("vend", 4), N("nato", 5), N("nato2", 5), N("transp", 3), C("ufplaca", 2), C("nped", 10),
                C("custo", 11), N("totprod", 14, 2), N("totnota", 14, 2), N("baseicms", 14, 2), N("banc", 3)},
               {QStringLiteral("empr"), QStringLiteral("nota")}, false);
    // ndias is sixth; the twelfth field (banc) happens to be 3 wide.
    out << def(DbFatura, "fichas",
               {C("empr", 3), C("ficha", 11), C("nota", 10), D("emissao"), D("vcto"), N("ndias", 2),
                N("valor", 14, 2), N("clie", 6), L("emitida"), C("praca", 40), C("cesp", 40), N("banc", 3)},
               {QStringLiteral("empr"), QStringLiteral("nota")}, false);
    // Fewer than sixteen fields.
    out << def(DbFatura, "duplicat",
               {C("empr", 3), C("dupl", 11), C("nota", 10), D("emissao"), D("vcto"), N("valor", 14, 2),
                N("clie", 6), N("banc", 3), N("ndias", 2), L("emitida")},
               {QStringLiteral("empr"), QStringLiteral("nota")}, false);
    // Stops at clie, so formapag and entregaped are still to be added. Unlike the other fatura
    // tables built with def(), its key is unique.
    out << def(DbFatura, "pedidos", {C("empr", 3), C("nped", 10), D("emissao"), D("entrega"), N("clie", 6)},
               {QStringLiteral("empr"), QStringLiteral("nped")});
    // Starts from the current declaration and undoes the later changes, so fields not touched here
    // always follow the declaration.
    TableDef parametr = tables::parametrTable();
    parametr.fields.removeIf([](const FieldDef &f) {
        return QStringList{"logotipo", "cabec", "cancmat", "numeroclie"}.contains(f.name);
    });
    // The alignment used to live in this record, as the sixth field. The upgrade has to move its
    // value to geral.parcomum and drop the field here.
    parametr.fields.insert(5, C("alinhamat", 1));
    out << parametr;
    return out;
}

// The steps that create a master table the old layout already has (all but fornmate).
// Step 41 widens the prices of compedi, which the old layout lacks and step 40 creates as declared.
bool createsWhatOldLayoutHas(int step) { return step == 19 || step == 21 || step == 22 || step == 31 || step == 41; }

// 59 characters, one short of the width of nomeitem, with a letter outside ASCII. A step that cut
// the text or mangled its encoding would show when it is compared afterwards.
const QString oldItemName = QStringLiteral("Parafuso sextavado de aço inox com porca e arruela - 10 mm!");

// Turns a fresh installation into an old one, so it must run before the upgrade and on a database
// whose contents may be lost. The default alignment D differs from the E of a fresh installation;
// finding D afterwards proves that the value was carried over and not just set anew.
void makeOldLayout(Database &db, const QString &alinhamat = QStringLiteral("D"))
{
    Schema schema(db);
    // compedi was not declared yet: the installation lacks it.
    for (const char *t : {"fatura.comissao", "fatura.parinteg", "geral.parcomum", "fatura.compnota", "fatura.fichas",
                          "fatura.duplicat", "fatura.pedidos", "fatura.parametr", "fatura.compedi", "fatura.nota",
                          "fatura.partnota", "geral.material", "geral.fornmate", "geral.forneced", "geral.comissio",
                          "fatura.parpdupl", "fatura.parpbloq", "fatura.instrucao", "geral.clientes",
                          "fatura.prodclie"})
        if (schema.tableExists(QString::fromLatin1(t)))
            schema.dropTable(QString::fromLatin1(t));
    // Only ten of the twenty tables dropped above come back. The rest, among them compedi,
    // parcomum and fornmate, stay missing so that the upgrade has to create them.
    for (const TableDef &t : oldTables())
        schema.createTable(t);

    // QVERIFY returns from the lambda only. A refused insert marks the test as failed, but the
    // remaining inserts are still tried.
    const auto insert = [&db](const char *table, std::initializer_list<std::pair<const char *, QVariant>> values) {
        Row r;
        for (const auto &[f, v] : values)
            r.set(QString::fromLatin1(f), v);
        QVERIFY(db.table(QString::fromLatin1(table)).insert(r).ok());
    };
    // The parse result is dereferenced without a check, so the text must be a valid number. Going
    // through text keeps values such as 99999999999.99 exact, which a double might not.
    const auto dec = [](const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); };
    // 57 and M differ from the starting values 1 and E of a fresh installation, so a record that
    // was recreated instead of kept would be noticed.
    insert("fatura.parametr", {{"alinhamat", alinhamat}, {"numerosai", dec("57")}, {"calc_icms", "M"}});
    // Stored without ativo, which the table does not have yet. After the upgrade both materials
    // must have it set to 1.
    insert("geral.material", {{"item", "A1"}, {"nome", "Parafuso"}});
    insert("geral.material", {{"item", "A2"}, {"nome", "Porca"}});
    insert("geral.clientes", {{"clie", dec("1")}, {"nome", "Cliente"}, {"bair", "Centro"}});
    insert("geral.comissio", {{"vend", dec("1")}, {"nome", "Agente"}});
    // The total fills the old width of 14 characters completely. At three decimals it needs 15, so
    // the column has to be widened before the extra decimal can fit.
    insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         7"}, {"substrib", dec("1.5")},
                               {"nomeitem", oldItemName}, {"ptotal", dec("99999999999.99")}});
    // Lines take their invoice's direction: 7 is only incoming, 8 both, 9 has no header.
    insert("fatura.nota", {{"empr", "  1"}, {"nota", "         7"}, {"entsaida", "E"}});
    insert("fatura.nota", {{"empr", "  1"}, {"nota", "         8"}, {"entsaida", "E"}});
    insert("fatura.nota", {{"empr", "  1"}, {"nota", "         8"}, {"entsaida", "S"}});
    // Belongs to company 2. The line numbered 9 below is of company 1 and must not take its
    // direction from this header.
    insert("fatura.nota", {{"empr", "  2"}, {"nota", "         9"}, {"entsaida", "E"}});
    insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         8"}, {"ptotal", dec("0.07")}});
    insert("fatura.compnota", {{"empr", "  1"}, {"nota", "         9"}});
    insert("fatura.fichas", {{"empr", "  1"}, {"ficha", "         7A"}, {"ndias", dec("30")}});
    // Titles an abandoned inclusion left under its placeholder.
    insert("fatura.fichas", {{"empr", "  1"}, {"ficha", "NFAB23CD45A"}, {"nota", "NFAB23CD45"}});
    // The same placeholder as in fichas just above. No invoice carries it, so the step that
    // removes abandoned titles finds work in both tables.
    insert("fatura.duplicat", {{"empr", "  1"}, {"dupl", "NFAB23CD45A"}, {"nota", "NFAB23CD45"}});
}

// Describes a field as the Schema reports it, for instance "N(6,2)". A missing field gives the
// text "absent" instead of an error, which lets the list of expected layouts also state that a
// field must be gone.
QString fieldText(Schema &s, const char *table, const char *field)
{
    const std::optional<FieldDef> f = s.field(QString::fromLatin1(table), QString::fromLatin1(field));
    if (!f)
        return QStringLiteral("absent");
    return QStringLiteral("%1(%2,%3)").arg(typeLetter(f->type)).arg(f->width).arg(f->decimals);
}

// Names alone, in order, for comparing the layout of a table where types and widths are not in
// question.
QStringList names(const QList<FieldDef> &fields)
{
    QStringList out;
    for (const FieldDef &f : fields)
        out << f.name;
    return out;
}

// Another workstation: a child process holding a row lock until its input closes.
int holdRow(const QString &root, const QString &table)
{
    // The outcome goes back to the parent as an exit code: 0 after a normal release, 2 when there
    // is no row or the lock is not granted, 3 on an exception, whose text goes to stderr.
    try {
        Database db(Installation::atRoot(root));
        const std::optional<Row> row = db.table(table).first();
        // The table needs at least one row, as the lock is on a row and not on the table.
        // makeOldLayout() stores one in each table that the lock test names.
        if (!row || !db.locks().lockRow(table, row->id()))
            return 2;
        // std::endl also flushes. Output to a pipe is buffered, and without the flush the parent
        // would wait for a line still sitting in this process.
        std::cout << "ready" << std::endl;
        std::string line;
        // Blocks until a line arrives or the input is closed. The parent sends nothing and closes
        // its end, so the lock lasts exactly as long as the parent wants.
        std::getline(std::cin, line);
        return 0;
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
}

} // namespace

// The slots share only the message recorder. Each test creates its own installation, so they can
// run in any order or singly.
class TstUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each data row and not just once per test, so the counts of messages
    // start from zero for each backend.
    void init() { fat::ui::Messages::install(&messages_); messages_.clear(); }
    // Takes the pointer to the member out again, so that nothing keeps using the recorder after
    // the test.
    void cleanup() { fat::ui::Messages::install(nullptr); }

    void freshInstallationNeedsNothing_data() { upgradetest::backendRows(); }
    void freshInstallationNeedsNothing();
    void olderLayoutReachesCurrent_data() { upgradetest::backendRows(); }
    void olderLayoutReachesCurrent();
    void blankAlignmentStartsLeft_data() { upgradetest::backendRows(); }
    void blankAlignmentStartsLeft();
    void repeatedNumbersLeaveTheIndexForLater_data() { upgradetest::backendRows(); }
    void repeatedNumbersLeaveTheIndexForLater();
    void lockedTableIsLeftForLater_data();
    void lockedTableIsLeftForLater();
    void olderLinesGetTheirOrderTakes_data() { upgradetest::backendRows(); }
    void olderLinesGetTheirOrderTakes();
    void placeholderTitlesOfNoInvoiceAreRemoved_data() { upgradetest::backendRows(); }
    void placeholderTitlesOfNoInvoiceAreRemoved();

private:
    // Collects messages instead of displaying them. Tests read the shown list to see how many
    // appeared and with what title and text.
    fat::ui::RecordingMessages messages_;
};

// Only titles under an inclusion's placeholder that no invoice holds go: an invoice's, a
// typed number's and a lower-case look-alike stay.
void TstUpgrade::placeholderTitlesOfNoInvoiceAreRemoved()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    const auto insert = [&db](const char *table, std::initializer_list<std::pair<const char *, QVariant>> values) {
        Row r;
        for (const auto &[f, v] : values)
            r.set(QString::fromLatin1(f), v);
        QVERIFY(db.table(QString::fromLatin1(table)).insert(r).ok());
    };
    insert("fatura.nota", {{"empr", "  1"}, {"nota", "NFHELD2345"}, {"entsaida", "S"}});
    // The same number as an abandoned title below, but under company 2. The titles are of company
    // 1, so this invoice must not save them: the match is by company and number.
    insert("fatura.nota", {{"empr", "  2"}, {"nota", "NFGONE2345"}, {"entsaida", "S"}});
    // Of the five only NFGONE2345 may go. NFHELD2345 has its invoice, "         5" is an ordinary
    // number, nfgone2345 is in lower case and NF12 is too short to be a placeholder.
    for (const char *nota : {"NFHELD2345", "NFGONE2345", "         5", "nfgone2345", "NF12"}) {
        const QString n = QString::fromLatin1(nota);
        insert("fatura.duplicat", {{"empr", "  1"}, {"nota", n}, {"dupl", n + u'A'}});
        insert("fatura.fichas", {{"empr", "  1"}, {"nota", n}, {"ficha", n + u'A'}});
    }
    const UpgradeSummary s = runSchemaUpgrade(db);
    // Looked up by step number and not by position in the list; the pointer is checked before use
    // because a step might not be found.
    const UpgradeStepResult *step = s.step(45);
    QVERIFY(step);
    QCOMPARE(step->outcome, Outcome::Changed);
    QCOMPARE(step->changes, (QStringList{QStringLiteral("fatura.duplicat: 1 titles of no invoice removed"),
                                         QStringLiteral("fatura.fichas: 1 titles of no invoice removed")}));
    for (const char *table : {"fatura.duplicat", "fatura.fichas"}) {
        QStringList left;
        for (const Row &r : db.table(QString::fromLatin1(table)).rows())
            left << r.text(QStringLiteral("nota"));
        // Sorted to be independent of the order in which the backend returns rows. The comparison
        // goes by character code, so the blank comes first and the lower-case number last.
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("         5"), QStringLiteral("NF12"), QStringLiteral("NFHELD2345"),
                                    QStringLiteral("nfgone2345")}));
    }
    QCOMPARE(runSchemaUpgrade(db).step(45)->outcome, Outcome::InPlace);
}

// An installation made from the current declarations must already satisfy every step; otherwise a
// first start would alter tables that were only just created.
void TstUpgrade::freshInstallationNeedsNothing()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());

    const UpgradeSummary s = runSchemaUpgrade(db);
    // This is the number of results, not the highest step number: the lock test also names a step
    // 91. A new step has to be counted here.
    QCOMPARE(s.steps.size(), 45);
    QCOMPARE(s.changes(), QStringList());
    QVERIFY(messages_.shown.isEmpty());
    // Both outcomes mean that nothing was done. Changed, Refused and Failed would each show that
    // the declarations and the upgrade disagree.
    for (const UpgradeStepResult &r : s.steps)
        QVERIFY2(r.outcome == Outcome::InPlace || r.outcome == Outcome::Absent, qPrintable(r.table));
    // The master tables are part of a fresh installation, already in their current layout.
    QCOMPARE(s.step(1)->outcome, Outcome::InPlace);
    QCOMPARE(s.step(17)->outcome, Outcome::InPlace);
    for (int n = 19; n <= 23; ++n)
        QCOMPARE(s.step(n)->outcome, Outcome::InPlace);
}

// The main path: old layout, one upgrade, then a check of fields, data, indexes and created
// tables, and finally two more runs that must change nothing.
void TstUpgrade::olderLayoutReachesCurrent()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    makeOldLayout(db);

    const UpgradeSummary first = runSchemaUpgrade(db);
    QVERIFY2(messages_.shown.isEmpty(), qPrintable(messages_.texts().join(u'\n')));
    // The old layout gives almost every step something to do, so Changed is the rule. InPlace is
    // expected just for steps 19, 21, 22, 31 and 41, picked out by createsWhatOldLayoutHas().
    for (const UpgradeStepResult &r : first.steps)
        QVERIFY2(r.outcome == (createsWhatOldLayoutHas(r.step) ? Outcome::InPlace : Outcome::Changed),
                 qPrintable(QString::number(r.step) + u' ' + r.detail));

    Schema s(db);
    // Each entry is table, field and wanted description. Besides widened and added fields it
    // covers two special cases: forneced.email stays at 80 although 70 would do, and
    // parametr.alinhamat must be absent.
    const QList<std::tuple<const char *, const char *, const char *>> expected = {
        {"geral.material", "ativo", "N(1,0)"},
        {"geral.clientes", "email", "C(70,0)"},     {"geral.clientes", "home", "C(70,0)"},
        {"geral.clientes", "bair", "C(30,0)"},      {"geral.clientes", "bairc", "C(30,0)"},
        {"geral.clientes", "baire", "C(30,0)"},     {"geral.clientes", "descmax", "N(6,2)"},
        {"geral.clientes", "descmini", "N(6,2)"},
        // The customers get the whole register and their usual materials.
        {"geral.clientes", "ativo", "N(1,0)"},      {"geral.clientes", "fanta", "C(20,0)"},
        {"geral.clientes", "inscmc", "C(20,0)"},    {"geral.clientes", "avista", "L(1,0)"},
        {"fatura.prodclie", "item", "C(15,0)"},
        {"geral.forneced", "email", "C(80,0)"}, // wider: not narrowed
        {"geral.forneced", "home", "C(70,0)"},
        // The suppliers made by the legacy import get the fields declared since.
        {"geral.forneced", "fanta", "C(20,0)"},     {"geral.forneced", "cgcc", "C(14,0)"},
        {"geral.forneced", "vmco", "N(14,2)"},      {"geral.fornmate", "ref", "C(15,0)"},
        {"fatura.compnota", "substrib", "N(6,2)"},  {"fatura.compnota", "nomeitem", "C(60,0)"},
        {"fatura.fichas", "ndias", "N(3,0)"},       {"fatura.fichas", "banc", "N(3,0)"},
        {"fatura.duplicat", "ndias", "N(3,0)"},
        {"fatura.parametr", "logotipo", "C(15,0)"}, {"fatura.parametr", "cabec", "C(15,0)"},
        {"fatura.parametr", "cancmat", "L(1,0)"},   {"fatura.parametr", "numeroclie", "N(6,0)"},
        {"fatura.parametr", "alinhamat", "absent"},
        {"fatura.pedidos", "formapag", "C(1,0)"},   {"fatura.pedidos", "entregaped", "L(1,0)"},
        {"geral.comissio", "empr", "C(3,0)"},       {"geral.comissio", "usuario", "C(8,0)"},
        {"geral.comissio", "senha", "C(128,0)"},
        {"fatura.nota", "origem", "C(10,0)"},       {"fatura.nota", "mensagem", "M(0,0)"},
        {"fatura.nota", "pesobrut", "N(14,3)"},     {"fatura.nota", "banc", "N(3,0)"},
        {"fatura.compnota", "ptotal", "N(15,3)"},   {"fatura.compnota", "entsaida", "C(1,0)"},
        {"fatura.compnota", "qtdeped", "N(14,3)"},
        {"fatura.partnota", "nproduto", "N(2,0)"},
        // Unit prices take the lines' whole range at six decimals.
        {"fatura.compnota", "punit", "N(17,6)"},    {"fatura.compedi", "punit", "N(17,6)"},
    };
    // Table and field are appended to both sides. They never affect the result, but QCOMPARE then
    // prints which field was wrong.
    for (const auto &[t, f, want] : expected)
        QCOMPARE(fieldText(s, t, f) + u' ' + QString::fromLatin1(t) + u'.' + QString::fromLatin1(f),
                 QString::fromLatin1(want) + u' ' + QString::fromLatin1(t) + u'.' + QString::fromLatin1(f));

    // Data kept through the changes.
    for (const Row &m : db.table(QStringLiteral("geral.material")).rows())
        QVERIFY(m.decimal(QStringLiteral("ativo")) == Decimal(1));
    const Row line = *db.table(QStringLiteral("fatura.compnota")).first();
    QCOMPARE(line.text(QStringLiteral("nomeitem")), oldItemName);
    // The extra zero comes from the new scale of three decimals. The eleven digits before the
    // point must all be there still.
    QCOMPARE(line.decimal(QStringLiteral("ptotal")).toString(), QStringLiteral("99999999999.990"));
    QStringList directions;
    // Sorted by id, so the lines come in the order makeOldLayout() stored them, whatever the
    // backend.
    for (const Row &l : db.table(QStringLiteral("fatura.compnota")).rows(fat::data::Filter().orderBy({QStringLiteral("id")})))
        directions << l.text(QStringLiteral("nota")).trimmed() + u'=' + l.text(QStringLiteral("entsaida"));
    // 7 has only an incoming header and gets E. 8 has both, and S wins. 9 has no header in its own
    // company and falls back to S.
    QCOMPARE(directions, QStringList({"7=E", "8=S", "9=S"}));
    // One number per company and direction, refused by the table itself.
    Row twice;
    twice.set(QStringLiteral("empr"), QStringLiteral("  1"));
    twice.set(QStringLiteral("nota"), QStringLiteral("         8"));
    twice.set(QStringLiteral("entsaida"), QStringLiteral("S"));
    // The old table let such a repetition in, because its key was not unique. The kind is checked
    // so that only a refusal as a duplicate counts.
    QCOMPARE(db.table(QStringLiteral("fatura.nota")).insert(twice).kind, WriteResult::Kind::DuplicateKey);
    // The rules of the installed tables are the declared ones.
    QCOMPARE(db.dictionary().require(QStringLiteral("geral.clientes")).deleteRules.size(),
             tables::clientesTable().deleteRules.size());
    QVERIFY(line.decimal(QStringLiteral("substrib")) == *Decimal::parse(u"1.5"));
    QVERIFY(db.table(QStringLiteral("fatura.fichas")).first()->decimal(QStringLiteral("ndias")) == Decimal(30));
    QCOMPARE(db.table(QStringLiteral("geral.clientes")).first()->text(QStringLiteral("bair")), QStringLiteral("Centro"));
    // A customer stored before the status existed is active, so the active filter shows it.
    QVERIFY(db.table(QStringLiteral("geral.clientes")).first()->decimal(QStringLiteral("ativo")) == Decimal(1));
    // Index names are read from the connection's dictionary after the upgrade. The old clientes
    // had no indexes besides its key, so both names must come from an upgrade step.
    QStringList customerIndexes;
    for (const fat::data::IndexDef &i : db.dictionary().require(QStringLiteral("geral.clientes")).indexes)
        customerIndexes << i.name;
    QVERIFY2(customerIndexes.contains(QStringLiteral("nome")) && customerIndexes.contains(QStringLiteral("ativo")),
             qPrintable(customerIndexes.join(u',')));
    // The invoices of a company's period are read through their own index.
    QVERIFY(first.changes().contains(QStringLiteral("fatura.nota: index notaper built")));
    bool periodIndex = false;
    // The order of the fields matters as well as their names: company and direction are matched
    // exactly, and the date comes last so that a period is one continuous stretch of the index.
    for (const fat::data::IndexDef &i : db.dictionary().require(QStringLiteral("fatura.nota")).indexes)
        periodIndex = periodIndex || (i.name == u"notaper" && i.fields == QStringList({"empr", "entsaida", "emissao"}));
    QVERIFY(periodIndex);
    const Row p = *db.table(QStringLiteral("fatura.parametr")).first();
    QVERIFY(p.decimal(QStringLiteral("numerosai")) == Decimal(57));
    QCOMPARE(p.text(QStringLiteral("calc_icms")), QStringLiteral("M"));

    // Created tables as declared; parcomum keeps the installation's alignment.
    QCOMPARE(names(db.dictionary().require(QStringLiteral("fatura.comissao")).fields),
             names(tables::comissaoTable().fields));
    QVERIFY(s.tableExists(QStringLiteral("fatura.compedi")));
    QCOMPARE(names(db.dictionary().require(QStringLiteral("fatura.compedi")).fields),
             names(Dictionary::builtin().require(QStringLiteral("fatura.compedi")).fields));
    QVERIFY(first.changes().contains(QStringLiteral("fatura.compedi: created")));
    const TableDef &parinteg = db.dictionary().require(QStringLiteral("fatura.parinteg"));
    QCOMPARE(parinteg.fields.size(), 12);
    QCOMPARE(parinteg.fields.last().name, QStringLiteral("numeos"));
    QCOMPARE(names(parinteg.fields), names(tables::parintegTable().fields));
    // A table created by the upgrade also gets its single record, as in a fresh installation.
    QCOMPARE(db.table(QStringLiteral("fatura.parinteg")).count(), 1);
    const QList<Row> pc = db.table(QStringLiteral("geral.parcomum")).rows();
    QCOMPARE(pc.size(), 1);
    // D comes from the old parameter record, whose field is gone by now, so the value must have
    // been read before the field was dropped.
    QCOMPARE(pc.first().text(QStringLiteral("alinhamat")), QStringLiteral("D"));
    // Looks for name and field together, since an index called login on another field would not
    // serve.
    bool login = false;
    for (const IndexDef &i : db.dictionary().require(QStringLiteral("geral.comissio")).indexes)
        login = login || (i.name == QLatin1String("login") && i.fields == QStringList{QStringLiteral("usuario")});
    QVERIFY(login);

    // A second start changes nothing and says nothing, also from a fresh connection.
    const UpgradeSummary second = runSchemaUpgrade(db);
    QCOMPARE(second.changes(), QStringList());
    QVERIFY(!second.changedAnything());
    // A new Database has no definitions left over from the earlier run. An empty list of changes
    // here shows that the upgraded layout was really stored and not just known to the first
    // connection.
    Database again(inst.installation());
    QCOMPARE(runSchemaUpgrade(again).changes(), QStringList());
    QVERIFY(messages_.shown.isEmpty());
}

// Counterpart of the case above: with nothing to carry over, parcomum must start with E instead of
// taking over the blank.
void TstUpgrade::blankAlignmentStartsLeft()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    makeOldLayout(db, QString());
    runSchemaUpgrade(db);
    QCOMPARE(db.table(QStringLiteral("geral.parcomum")).first()->text(QStringLiteral("alinhamat")),
             QStringLiteral("E"));
}

// Two outgoing invoices of one company with one number, stored before the table refused
// them: the unique index waits, reported, until one of them is mended; nothing else waits.
void TstUpgrade::repeatedNumbersLeaveTheIndexForLater()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    makeOldLayout(db);
    // makeOldLayout() has already stored an outgoing invoice 8 for company 1. This second one is
    // accepted because the old table has no unique key.
    Row twice;
    twice.set(QStringLiteral("empr"), QStringLiteral("  1"));
    twice.set(QStringLiteral("nota"), QStringLiteral("         8"));
    twice.set(QStringLiteral("entsaida"), QStringLiteral("S"));
    QVERIFY(db.table(QStringLiteral("fatura.nota")).insert(twice).ok());

    const UpgradeSummary first = runSchemaUpgrade(db);
    // Only step 25, which builds the unique index, may fail. The later steps must still run,
    // including the others that work on fatura.nota.
    for (const UpgradeStepResult &r : first.steps)
        QVERIFY2(r.outcome == (r.step == 25 ? Outcome::Failed : createsWhatOldLayoutHas(r.step) ? Outcome::InPlace : Outcome::Changed),
                 qPrintable(QString::number(r.step)));
    // The message must let the user find the invoice, so it names number, direction and company,
    // without the padding blanks.
    QVERIFY2(first.step(25)->detail.contains(QStringLiteral("nota 8 (S) da empresa 1")), qPrintable(first.step(25)->detail));
    QCOMPARE(messages_.shown.size(), 1);
    // The new fields of the same table are in place although its unique index is not.
    QVERIFY(db.dictionary().require(QStringLiteral("fatura.nota")).field(QStringLiteral("origem")));

    // Mends the data the way a user would, by removing one of the two. Its id was filled in by
    // insert() above.
    QVERIFY(db.table(QStringLiteral("fatura.nota")).remove(twice.id()).ok());
    const UpgradeSummary next = runSchemaUpgrade(db);
    QCOMPARE(next.step(25)->outcome, Outcome::Changed);
    // The full list of changes is compared, so the second start builds the missing index and
    // repeats nothing else.
    QCOMPARE(next.changes(), QStringList{QStringLiteral("fatura.nota: index notadir built")});
}

// Each row names the table to lock, the steps that must then be refused and how many messages the
// user sees.
void TstUpgrade::lockedTableIsLeftForLater_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<int>("messages");
    struct Case
    {
        const char *table;
        QList<int> refused;
        int messages;
    };
    // The count may be lower than the number of refused steps, since some refuse silently. For
    // clientes seven steps are refused but just 2 and 7 report it, giving 2 messages; for comissio
    // step 17 is refused without any.
    const QList<Case> cases = {
        {"geral.material", {1}, 1},
        {"geral.clientes", {2, 7, 18, 32, 33, 34, 91}, 2}, // 18, 32-34 and 91 are silent
        {"fatura.parametr", {6, 10, 14, 16}, 3}, // 14 is silent
        {"fatura.compnota", {4, 26, 27, 37, 42}, 5},
        {"fatura.nota", {24, 25, 38}, 2}, // 38 is silent
        {"fatura.fichas", {8}, 1},
        {"geral.comissio", {17}, 0},
    };
    for (bool pg : {false, true})
        for (const Case &c : cases)
            QTest::addRow("%s %s", pg ? "postgres" : "sqlite", c.table)
                << pg << QString::fromLatin1(c.table) << c.refused << c.messages;
}

void TstUpgrade::lockedTableIsLeftForLater()
{
    QFETCH(bool, postgres);
    QFETCH(QString, table);
    QFETCH(QList<int>, refused);
    QFETCH(int, messages);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    auto db = std::make_unique<Database>(inst.installation());
    // The old tables and their rows must exist before the child starts, as it opens the same
    // installation and locks the first row it finds in the table.
    makeOldLayout(*db);

    QProcess other;
    // Runs this same executable again; main() sees the first argument and goes to holdRow()
    // instead of the tests. A separate process is needed to stand for a separate workstation.
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-row"), inst.root(), table});
    QVERIFY(other.waitForStarted());
    // If nothing arrives within 30 seconds the child's stderr is shown, which carries the text of
    // any exception caught there.
    QVERIFY2(other.waitForReadyRead(30000), other.readAllStandardError().constData());
    // The child writes this only after it has the lock. Starting the upgrade earlier would leave
    // it to chance which of the two came first.
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

    const UpgradeSummary s = runSchemaUpgrade(*db);
    for (const UpgradeStepResult &r : s.steps) {
        // Refused is tested first, then the steps with nothing to do. With geral.material locked,
        // step 1 is Refused, step 19 InPlace and step 2 Changed, so a lock on one table does not
        // hold up the others.
        const Outcome want = refused.contains(r.step)         ? Outcome::Refused
                             : createsWhatOldLayoutHas(r.step) ? Outcome::InPlace
                                                               : Outcome::Changed;
        QVERIFY2(r.outcome == want, qPrintable(QStringLiteral("step %1 %2").arg(r.step).arg(r.detail)));
    }
    QCOMPARE(messages_.shown.size(), messages);
    for (const auto &m : messages_.shown) {
        QCOMPARE(m.title, QStringLiteral("ATENÇÃO !!!"));
        QCOMPARE(m.text, QStringLiteral("Arquivo sendo utilizado por outra estação"));
    }

    // Once the other station has gone, the next start makes the changes left over.
    other.closeWriteChannel();
    // Waits for the process to end and not just for the pipe to close; the lock may still be held
    // until then.
    QVERIFY(other.waitForFinished(30000));
    // Discards the messages of the refused run, so the last check concerns the second run alone.
    messages_.clear();
    const UpgradeSummary next = runSchemaUpgrade(*db);
    for (const UpgradeStepResult &r : next.steps) {
        // Now the picture is reversed: just the steps refused before have work left, and all
        // others must find theirs done.
        const Outcome want = refused.contains(r.step) ? Outcome::Changed : Outcome::InPlace;
        QVERIFY2(r.outcome == want, qPrintable(QStringLiteral("step %1 %2").arg(r.step).arg(r.detail)));
    }
    QVERIFY(messages_.shown.isEmpty());
}

// Lines stored before each line recorded its take: an order line's invoiced quantity is
// shared out among the outgoing, uncancelled invoices billing it, earliest first, so giving
// every invoice back never takes qtda below 0.
void TstUpgrade::olderLinesGetTheirOrderTakes()
{
    QFETCH(bool, postgres);
    upgradetest::TempInstallation inst;
    UPGRADETEST_INSTALL(inst, postgres);
    Database db(inst.installation());
    {
        // Only compnota is made older, by leaving out qtdeped. The remaining tables are current,
        // which keeps the test on the sharing out of quantities.
        Schema schema(db);
        TableDef older = Dictionary::builtin().require(QStringLiteral("fatura.compnota"));
        older.fields.removeIf([](const FieldDef &f) { return f.name == u"qtdeped"; });
        schema.dropTable(older.qualifiedName());
        schema.createTable(older);
    }
    const auto dec = [](const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); };
    const auto insert = [&db](const char *table, std::initializer_list<std::pair<const char *, QVariant>> values) {
        Row r;
        for (const auto &[f, v] : values)
            r.set(QString::fromLatin1(f), v);
        // QVERIFY leaves by a plain return, which does not fit a lambda that returns an id. The
        // failure is therefore reported directly and the id returned in any case.
        if (!db.table(QString::fromLatin1(table)).insert(r).ok())
            QTest::qFail("insert refused", __FILE__, __LINE__);
        return r.id();
    };
    const QString order = QStringLiteral("        P1");
    insert("fatura.pedidos", {{"empr", "  1"}, {"nped", order}});
    // Item A is fully invoiced, 10 of 10, and item C partly, 2 of 5. It is qtda, the invoiced
    // quantity, that gets shared out, not the quantity ordered.
    insert("fatura.compedi", {{"empr", "  1"}, {"nped", order}, {"item", "A"}, {"nomeitem", "Parafuso"},
                              {"qtde", dec("10")}, {"qtda", dec("10")}});
    insert("fatura.compedi", {{"empr", "  1"}, {"nped", order}, {"item", "C"}, {"nomeitem", "Porca"},
                              {"qtde", dec("5")}, {"qtda", dec("2")}});
    struct Invoice
    {
        const char *nota;
        const char *entsaida;
        const char *nped;
        bool cancela;
    };
    // 1 and 2 are ordinary outgoing invoices of the order, 3 is cancelled and 4 incoming. 5 and 6
    // name no order in the header; for 5 the line does so instead. Numbers are padded to 10
    // characters so that they match the lines.
    for (const Invoice &i : {Invoice{"1", "S", "        P1", false}, Invoice{"2", "S", "        P1", false},
                             Invoice{"3", "S", "        P1", true}, Invoice{"4", "E", "        P1", false},
                             Invoice{"5", "S", "", false}, Invoice{"6", "S", "", false}})
        insert("fatura.nota", {{"empr", "  1"}, {"nota", QString::fromLatin1(i.nota).rightJustified(10)},
                               {"entsaida", i.entsaida}, {"nped", i.nped}, {"cancela", i.cancela}});
    struct Line
    {
        const char *nota;
        const char *entsaida;
        const char *item;
        const char *nomeitem;
        const char *qtde;
        const char *nped;
        // The qtdeped expected after the upgrade; it is not stored with the line.
        const char *want;
    };
    // For item A, 10 were invoiced: invoice 1 takes its 4 and leaves 6, so invoice 2 gets 6
    // although its line has 12. For item C the line has 5 but only 2 were invoiced, so it gets 2.
    // The takes add up to exactly qtda in both cases.
    const QList<Line> lines = {
        {"1", "S", "A", "Parafuso", "4", "", "4"},
        {"1", "S", "B", "Arruela", "2", "", "0"},     // no order line
        {"2", "S", "A", "Parafuso", "12", "", "6"},   // what is left of the 10
        {"3", "S", "A", "Parafuso", "3", "", "0"},    // cancelled: given back already
        {"4", "E", "A", "Parafuso", "5", "", "0"},    // incoming
        {"5", "S", "C", "Porca", "5", "        P1", "2"}, // the line names its order
        {"6", "S", "A", "Parafuso", "1", "", "0"},    // no order
        {"2", "S", "A", "Parafusos", "1", "", "0"},   // another name: not the order line
    };
    // Filled in the order of lines, so one position serves both lists when the results are
    // checked.
    QList<qint64> ids;
    for (const Line &l : lines)
        ids << insert("fatura.compnota", {{"empr", "  1"}, {"nota", QString::fromLatin1(l.nota).rightJustified(10)},
                                          {"entsaida", l.entsaida}, {"item", l.item}, {"nomeitem", l.nomeitem},
                                          {"qtde", dec(l.qtde)}, {"nped", l.nped}});

    const UpgradeSummary s = runSchemaUpgrade(db);
    QCOMPARE(s.step(37)->outcome, Outcome::Changed);
    // Three lines end with a take above zero, 4, 6 and 2; lines left at 0 are not counted in the
    // message.
    QVERIFY2(s.changes().contains(QStringLiteral("fatura.compnota: qtdeped of 3 lines taken from their orders")),
             qPrintable(s.changes().join(u'\n')));
    Table compnota = db.table(QStringLiteral("fatura.compnota"));
    // Both sides are written with three decimals, so 4 is compared as 4.000 whatever scale the
    // value was read with.
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(compnota.byId(ids[i])->decimal(QStringLiteral("qtdeped")).toString(3),
                 Decimal::parse(QString::fromLatin1(lines[i].want))->toString(3));
    // Lines whose take is 0 must not look unfinished to the step, or it would share the quantities
    // out again at each start.
    QCOMPARE(runSchemaUpgrade(db).step(37)->outcome, Outcome::InPlace);
}

// Written out instead of using a QtTest macro, because the same program has to serve as the child
// process of the lock test.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before QtTest sees the arguments, as it would not know this option. The four are the
    // program, the option, the installation's root and the table.
    if (argc == 4 && QByteArray(argv[1]) == "--hold-row")
        return holdRow(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TstUpgrade t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_upgrade.moc"
