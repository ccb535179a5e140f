/*
 * Exercises invoice saving and deletion against a real database: numbering, customer statistics,
 * commission, titles, header rate and stock reversal. Each test creates the tables, seeds the
 * parameter row, builds an InvoiceStore and runs installInvoiceSteps on it before the first save,
 * then checks both the Invoice object, which save changes in place, and the rows that were stored.
 * Refusals are provoked through rules set on the Database or through the recording Handoff, and
 * whole-table snapshots show that nothing moved. The concurrency test starts this same executable
 * again as helper processes, so main looks for a helper role before it runs any tests.
 */
#include "storage_fixture.h"

#include "data/counters.h"
#include "data/database.h"
#include "data/dictionary.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/invoice.h"
#include "documents/invoicesave.h"
#include "documents/titles.h"

#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace fat;
using namespace fat::data;
using namespace fat::documents;

namespace {

// The company code carries its leading spaces in keys and rows; the recording handoff trims it, so
// the expected call texts show just "1".
const QString Empr = QStringLiteral("  1");
const QString ParametrT = QStringLiteral("fatura.parametr");

// The parse result is dereferenced unchecked, so pass only literals that are valid decimals.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
QVariant decv(const char *text) { return QVariant::fromValue(dec(text)); }

// Creates the dictionary's tables first and then the legacy ones through the open database. Tests
// call it before they touch any table.
void install(fattest::BackendInstallation &inst)
{
    QList<TableDef> all;
    for (const QString &name : Dictionary::builtin().tableNames())
        all << Dictionary::builtin().require(name);
    inst.createTables(all);
    tables::ensureLegacyTables(inst.db());
}

// Keeps a single parameter row: a stored row lends its id and is updated, otherwise one is
// inserted. A test can therefore call it again midway to switch numbering on. A QVERIFY failing in
// a helper like this one returns from the helper only, and the calling test goes on.
void setParametr(Database &db, bool autonota, qint64 numerosai, bool numeseq = false, qint64 numeroent = 1)
{
    Table p = db.table(ParametrT);
    Row r;
    // The id stays 0 when the table is empty, and that is what selects insert over update below.
    if (const std::optional<Row> stored = p.first())
        r.setId(stored->id());
    r.set(QStringLiteral("autonota"), autonota);
    r.set(QStringLiteral("numerosai"), numerosai);
    r.set(QStringLiteral("numeseq"), numeseq);
    r.set(QStringLiteral("numeroent"), numeroent);
    QVERIFY(r.id() != 0 ? p.update(r).ok() : p.insert(r).ok());
}

// Needs the parameter row to exist, so call setParametr first.
qint64 counter(Database &db, const char *field)
{
    return db.table(ParametrT).first()->decimal(QString::fromLatin1(field)).toInteger();
}

// The line total is computed rather than passed: 2 at 10 gives 20, and 1 at 5.5 gives 5.5. No ICMS
// rate is set, which the header rate test relies on.
Compnota line(const char *item, const char *qtde, const char *punit)
{
    Compnota c;
    c.item = QString::fromLatin1(item);
    c.qtde = dec(qtde);
    c.punit = dec(punit);
    c.ptotal = c.qtde * c.punit;
    c.nomeitem = QStringLiteral("Material ") + c.item;
    return c;
}

// Accepts a typed number or a placeholder and aligns it, so "150" becomes ten characters with
// seven leading spaces. The two lines add up to 25.5, but the header totals are left for the test
// to set when it needs them.
Invoice newInvoice(const QString &number, const QDate &emissao = QDate(2026, 3, 4))
{
    Invoice inv;
    inv.nota = newNota(Empr, Saida, QStringLiteral("pnota"), QDateTime(emissao, QTime(14, 30, 5)));
    inv.nota.nota = alignedNumber(number);
    inv.lines = {line("A-1", "2", "10"), line("B-2", "1", "5.5")};
    return inv;
}

// Inserts the row directly instead of going through TitlesService, so the number is stored exactly
// as given, even under a placeholder. The name of the number column depends on the kind.
void addTitle(Database &db, TitleKind kind, const QString &nota, const QString &numero, const char *valor)
{
    Row r;
    r.set(QStringLiteral("empr"), Empr);
    r.set(QStringLiteral("nota"), nota);
    r.set(titleNumberField(kind), numero);
    r.set(QStringLiteral("valor"), decv(valor));
    QVERIFY(db.table(titleTable(kind)).insert(r).ok());
}

// Keeps the order the service returns, and callers compare whole lists, so the order of the
// letters is checked too.
QStringList titleNumbers(Database &db, TitleKind kind, const QString &nota)
{
    QStringList out;
    for (const Title &t : TitlesService(db).titles(kind, {Empr, nota}))
        out << t.numero;
    return out;
}

// Seeds only the largest purchase (dmco, vmco). The last purchase (duco, vuco) is left unset, so
// any value found there later was written by a save.
void addCustomer(Database &db, int clie, const QDate &dmco, const char *vmco)
{
    Row r;
    r.set(QStringLiteral("clie"), clie);
    r.set(QStringLiteral("nome"), QStringLiteral("Cliente %1").arg(clie));
    r.set(QStringLiteral("dmco"), dmco);
    r.set(QStringLiteral("vmco"), decv(vmco));
    QVERIFY(db.table(QStringLiteral("geral.clientes")).insert(r).ok());
}

// Dereferences the first match, so the customer must have been added before.
Row customer(Database &db, int clie)
{
    return *db.table(QStringLiteral("geral.clientes")).first(Filter().equal(QStringLiteral("clie"), clie));
}

// Sorted by agent so that a result with several rows would have a fixed order.
QList<Row> commissions(Database &db)
{
    return db.table(QStringLiteral("fatura.comissao")).rows(Filter().orderBy({QStringLiteral("vend")}));
}

// Stands in for the integration: records the reversals asked inside a delete.
class RecordingHandoff : public Handoff
{
public:
    // Grows across calls, refused ones included; a test clears it before the step whose calls it
    // wants to compare.
    QStringList calls;
    // Empty means accept; any other text refuses the invoice reversal and becomes the detail of
    // the result.
    QString refuse;
    WriteResult invoiceRemoving(Database &, const QString &entsaida, const QString &empr, qint64 nsaida) override
    {
        // The call is logged before the answer is chosen. For an outgoing invoice of company 1
        // with nsaida 44 the text is "invoice S 1 44".
        calls << QStringLiteral("invoice %1 %2 %3").arg(entsaida, empr.trimmed()).arg(nsaida);
        return refuse.isEmpty() ? WriteResult{} : WriteResult::refused(WriteResult::Kind::DeleteRefused, refuse);
    }
    // Accepts whatever it is asked; the refuse text applies to whole invoices only.
    WriteResult invoiceLineRemoving(Database &, const QString &empr, qint64 nsaida, const QString &item) override
    {
        calls << QStringLiteral("line %1 %2 %3").arg(empr.trimmed()).arg(nsaida).arg(item);
        return {};
    }
};

// Ties the installed handoff to the scope of the test. A failing QVERIFY returns early, and the
// destructor still uninstalls the pointer before h is destroyed, so a later test can't reach a
// dead object.
struct HandoffScope
{
    RecordingHandoff h;
    HandoffScope() { Handoff::install(&h); }
    ~HandoffScope() { Handoff::install(nullptr); }
};

// Every table's rows, for "nothing changed" comparisons.
QStringList snapshot(Database &db)
{
    QStringList out;
    for (const char *t : {"fatura.nota", "fatura.compnota", "fatura.comissao", "fatura.fichas", "fatura.duplicat",
                          "fatura.parametr", "geral.clientes"}) {
        for (const Row &r : db.table(QString::fromLatin1(t)).rows()) {
            // Sorting the field names makes the text independent of column order, so two snapshots
            // differ only through rows, their order or their values.
            QStringList fields = r.fieldNames();
            fields.sort();
            QString s = QString::fromLatin1(t) + u':';
            for (const QString &f : fields)
                s += f + u'=' + r.value(f).toString() + u';';
            out << s;
        }
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. The slots share no members: each one gets its own inst
// from FAT_BACKEND and seeds its own data.
class TstInvoiceSave : public QObject
{
    Q_OBJECT

private slots:
    // Global test data in Qt Test: the test functions run for each backend row added here.
    void initTestCase_data() { fattest::addBackendRows(); }

    // The first save takes the counter's number, advances both counters with one sequence,
    // and moves the titles written under the placeholder to the number, lettered A, B.
    void firstSaveTakesTheNumber()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        // With numeseq on, the second counter moves as well, so one save takes 150 to 151 and 700
        // to 701.
        setParametr(db, true, 150, true, 700);
        InvoiceStore store(db);
        installInvoiceSteps(store);

        const QString placeholder = newPlaceholder(db, Empr);
        QVERIFY(isPlaceholder(placeholder));
        // A placeholder is as wide as an aligned number, so it fits the same column and title
        // numbers can be built from it by adding a letter.
        QCOMPARE(placeholder.size(), 10);
        Invoice inv = newInvoice(placeholder);
        // Titles of both kinds exist before the invoice does, linked to it only by the placeholder
        // in nota.
        addTitle(db, TitleKind::Ficha, inv.nota.nota, inv.nota.nota + u'A', "10");
        addTitle(db, TitleKind::Ficha, inv.nota.nota, inv.nota.nota + u'B', "15.5");
        addTitle(db, TitleKind::Duplicata, inv.nota.nota, inv.nota.nota + u'A', "25.5");
        // Another inclusion's title under its own placeholder stays where it is.
        const QString other = newPlaceholder(db, Empr);
        QVERIFY(other != placeholder);
        addTitle(db, TitleKind::Ficha, other, other + u'A', "1");

        // The number is taken inside save and written back to inv, which is why the following
        // checks can look titles up through inv.nota.nota.
        QVERIFY(store.save(inv).ok());
        QCOMPARE(inv.nota.nota, QStringLiteral("       150"));
        QCOMPARE(counter(db, "numerosai"), 151);
        QCOMPARE(counter(db, "numeroent"), 701);
        QCOMPARE(titleNumbers(db, TitleKind::Ficha, inv.nota.nota),
                 (QStringList{QStringLiteral("       150A"), QStringLiteral("       150B")}));
        QCOMPARE(titleNumbers(db, TitleKind::Duplicata, inv.nota.nota), QStringList{QStringLiteral("       150A")});
        QVERIFY(titleNumbers(db, TitleKind::Ficha, placeholder).isEmpty());
        QCOMPARE(titleNumbers(db, TitleKind::Ficha, other).size(), 1);
        QCOMPARE(store.lines(InvoiceKey::of(inv.nota)).size(), 2);

        // A later save of the header never renumbers.
        inv.nota.observa = QStringLiteral("x");
        // Numbering is still switched on here; the header keeps its number because it no longer
        // holds a placeholder.
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QCOMPARE(inv.nota.nota, QStringLiteral("       150"));
        QCOMPARE(counter(db, "numerosai"), 151);
    }

    // A number already held by an outgoing invoice (typed before numbering was switched on)
    // is skipped; an incoming invoice of that number does not count. Off: the typed number stays.
    void heldNumbersAreSkipped()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        // Numbering is off, so the save below stores 150 without touching a counter that also
        // stands at 150. That leaves the counter pointing at a number already in use.
        setParametr(db, false, 150);
        InvoiceStore store(db);
        installInvoiceSteps(store);
        Invoice typed = newInvoice(QStringLiteral("150"));
        QVERIFY(store.save(typed).ok());
        QCOMPARE(typed.nota.nota, QStringLiteral("       150"));
        QCOMPARE(counter(db, "numerosai"), 150);
        Invoice incoming = newInvoice(QStringLiteral("151"));
        // Same number range but the other direction: this row must not block 151 for an outgoing
        // invoice.
        incoming.nota.entsaida = Entrada;
        QVERIFY(store.save(incoming).ok());

        // Switches numbering on with the counter back at 150. The save finds 150 held by the typed
        // invoice, moves on to 151, which only the incoming one has, and leaves the counter at
        // 152.
        setParametr(db, true, 150);
        Invoice inv = newInvoice(newPlaceholder(db, Empr));
        QVERIFY(store.save(inv).ok());
        QCOMPARE(inv.nota.nota, QStringLiteral("       151"));
        QCOMPARE(counter(db, "numerosai"), 152);
        QCOMPARE(counter(db, "numeroent"), 1); // numeseq off
    }

    // Statistics: the last purchase is always the invoice saved, the largest only when
    // strictly greater; a customer that does not exist is skipped.
    void purchaseStatistics()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false, 1);
        addCustomer(db, 15, QDate(2020, 1, 1), "25.50");
        InvoiceStore store(db);
        installInvoiceSteps(store);

        // Saved first although its date is the later one, so the second save can show that the
        // last purchase follows the order of saving, not the date.
        Invoice newer = newInvoice(QStringLiteral("2"), QDate(2026, 5, 1));
        newer.nota.clie = 15;
        newer.nota.totnota = dec("25.50"); // equal to the largest: the largest stays
        QVERIFY(store.save(newer).ok());
        Row c = customer(db, 15);
        QCOMPARE(c.date(QStringLiteral("duco")), QDate(2026, 5, 1));
        QCOMPARE(c.decimal(QStringLiteral("vuco")), dec("25.50"));
        QCOMPARE(c.date(QStringLiteral("dmco")), QDate(2020, 1, 1));

        // One cent above the stored 25.50, so the largest purchase moves now. The last purchase
        // date goes back from May to February, because this invoice was saved later.
        Invoice older = newInvoice(QStringLiteral("1"), QDate(2026, 2, 1));
        older.nota.clie = 15;
        older.nota.totnota = dec("25.51");
        QVERIFY(store.save(older).ok());
        c = customer(db, 15);
        QCOMPARE(c.date(QStringLiteral("duco")), QDate(2026, 2, 1));
        QCOMPARE(c.date(QStringLiteral("dmco")), QDate(2026, 2, 1));
        QCOMPARE(c.decimal(QStringLiteral("vmco")), dec("25.51"));

        // There is no customer row 99; the missing row must not make the save fail.
        Invoice unknown = newInvoice(QStringLiteral("3"));
        unknown.nota.clie = 99;
        QVERIFY(store.save(unknown).ok());
    }

    // Commission: none without an agent, one row rewritten with the same values on a second
    // save, the earlier agent's row removed on a change, the value kept to cents.
    void commissionRow()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false, 1);
        InvoiceStore store(db);
        installInvoiceSteps(store);

        Invoice inv = newInvoice(QStringLiteral("10"));
        inv.nota.clie = 4;
        inv.nota.totprod = dec("333.33");
        inv.nota.pcomi = dec("3.33");
        // No agent is set yet, so the percentage and product total alone must not create a
        // commission row.
        QVERIFY(store.save(inv).ok());
        QVERIFY(commissions(db).isEmpty());

        inv.nota.vend = 7;
        // Saved twice on purpose: the second run has to rewrite the row found, not add another.
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QList<Row> rows = commissions(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].decimal(QStringLiteral("vend")).toInteger(), 7);
        // 333.33 times 3.33 percent is 11.099889, stored as 11.10.
        QCOMPARE(rows[0].decimal(QStringLiteral("valor")), dec("11.10")); // 11.099889
        QCOMPARE(rows[0].decimal(QStringLiteral("totnota")), dec("333.33"));
        QCOMPARE(rows[0].decimal(QStringLiteral("pcomi")), dec("3.33"));
        QCOMPARE(rows[0].decimal(QStringLiteral("clie")).toInteger(), 4);
        QCOMPARE(rows[0].date(QStringLiteral("emissao")), inv.nota.emissao);

        // The new agent's row must replace agent 7's; if the old one stayed, the count below would
        // be 2.
        inv.nota.vend = 8;
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        rows = commissions(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].decimal(QStringLiteral("vend")).toInteger(), 8);

        // Zero means no agent, so saving also clears the commission left by the previous one.
        inv.nota.vend = 0;
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QVERIFY(commissions(db).isEmpty());
    }

    // A refusal at the last write of a save leaves every table as it was: no number taken,
    // titles under the placeholder, statistics untouched.
    void refusedSaveChangesNothing()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, true, 150);
        addCustomer(db, 15, QDate(2020, 1, 1), "1");
        InvoiceStore store(db);
        installInvoiceSteps(store);
        Invoice inv = newInvoice(newPlaceholder(db, Empr));
        inv.nota.clie = 15;
        // An agent is needed here: without one the save would insert no commission and the rule
        // below would never fire.
        inv.nota.vend = 3;
        inv.nota.totnota = dec("100");
        addTitle(db, TitleKind::Duplicata, inv.nota.nota, inv.nota.nota + u'A', "100");
        // A rule that returns text refuses the insert with that text; one that returns an empty
        // string lets it through.
        db.setInsertRule(QStringLiteral("fatura.comissao"),
                         [](Database &, const Row &, const Row *) { return QStringLiteral("recusado no teste"); });
        // Taken after the seeding and the placeholder, so the comparison covers the save alone.
        const QStringList before = snapshot(db);
        const Invoice typed = inv;
        const WriteResult w = store.save(inv);
        QVERIFY(!w.ok());
        QVERIFY(w.detail.contains(QStringLiteral("recusado no teste")));
        // The object is restored along with the tables: it has its placeholder and id 0 again, so
        // the caller can correct it and save once more.
        QCOMPARE(inv.nota.nota, typed.nota.nota);
        QCOMPARE(inv.id, 0);
        QCOMPARE(snapshot(db), before);
    }

    // The delete takes the commission, the titles and the stock exit with it; a refusal by the
    // stock side (or at the header) leaves everything as it was.
    void deleteReversesEverything()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false, 1);
        HandoffScope hs;
        InvoiceStore store(db);
        installInvoiceSteps(store);
        Invoice inv = newInvoice(QStringLiteral("20"));
        inv.nota.vend = 3;
        inv.nota.totprod = dec("100");
        inv.nota.pcomi = dec("5");
        // A nonzero nsaida links the invoice to a stock exit, and this is what makes the delete
        // call the handoff.
        inv.nota.nsaida = 44;
        QVERIFY(store.save(inv).ok());
        addTitle(db, TitleKind::Ficha, inv.nota.nota, inv.nota.nota + u'A', "50");
        addTitle(db, TitleKind::Duplicata, inv.nota.nota, inv.nota.nota + u'A', "50");
        const QStringList before = snapshot(db);

        // The stock side refuses first. Its text must reach the caller unchanged, and the
        // commission and titles must still be there.
        hs.h.refuse = QStringLiteral("estoque ausente");
        WriteResult w = store.remove(InvoiceKey::of(inv.nota));
        QVERIFY(!w.ok());
        QCOMPARE(w.detail, QStringLiteral("estoque ausente"));
        QCOMPARE(snapshot(db), before);

        hs.h.refuse.clear();
        // Now the stock side accepts and the header itself refuses, so whatever was removed before
        // that point has to be rolled back.
        db.setDeleteCheck(QStringLiteral("fatura.nota"), [](Database &, const Row &) { return QStringLiteral("não"); });
        QVERIFY(!store.remove(InvoiceKey::of(inv.nota)).ok());
        QCOMPARE(snapshot(db), before);

        // Setting the check again replaces the refusing one, and the empty string allows the
        // delete.
        db.setDeleteCheck(QStringLiteral("fatura.nota"), [](Database &, const Row &) { return QString(); });
        // The refused attempts were logged too; without clearing, the list would hold more than
        // the one call expected below.
        hs.h.calls.clear();
        QVERIFY(store.remove(InvoiceKey::of(inv.nota)).ok());
        QCOMPARE(hs.h.calls, QStringList{QStringLiteral("invoice S 1 44")});
        QVERIFY(commissions(db).isEmpty());
        QCOMPARE(db.table(QStringLiteral("fatura.fichas")).count(), 0);
        QCOMPARE(db.table(QStringLiteral("fatura.duplicat")).count(), 0);
        QCOMPARE(db.table(QStringLiteral("fatura.compnota")).count(), 0);
        QCOMPARE(db.table(QStringLiteral("fatura.nota")).count(), 0);

        // Without a stock document nothing is asked of the stock side.
        Invoice plain = newInvoice(QStringLiteral("21"));
        QVERIFY(store.save(plain).ok());
        hs.h.calls.clear();
        QVERIFY(store.remove(InvoiceKey::of(plain.nota)).ok());
        QVERIFY(hs.h.calls.isEmpty());
    }

    // One line deleted: its stock exit line reversed, the header takes the totals given,
    // the titles their values; a line of another invoice is refused.
    void lineDelete()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false, 1);
        HandoffScope hs;
        InvoiceStore store(db);
        installInvoiceSteps(store);
        Invoice inv = newInvoice(QStringLiteral("30"));
        inv.nota.nsaida = 9;
        // Two instalments of 12.75 make up the 25.5 total. The line delete later spreads the new
        // total over the same two titles.
        inv.nota.nparc = 2;
        inv.nota.totnota = dec("25.5");
        inv.nota.totprod = dec("25.5");
        inv.nota.vend = 3;
        inv.nota.pcomi = dec("10");
        QVERIFY(store.save(inv).ok());
        addTitle(db, TitleKind::Duplicata, inv.nota.nota, inv.nota.nota + u'A', "12.75");
        addTitle(db, TitleKind::Duplicata, inv.nota.nota, inv.nota.nota + u'B', "12.75");
        Invoice otherInv = newInvoice(QStringLiteral("31"));
        QVERIFY(store.save(otherInv).ok());
        const InvoiceKey key = InvoiceKey::of(inv.nota);
        const QList<Row> rows = db.table(QStringLiteral("fatura.compnota"))
                                    .rows(Filter().equal(QStringLiteral("nota"), key.nota));
        QCOMPARE(rows.size(), 2);
        // A real line id that belongs to invoice 31, used to show that the key is checked and not
        // just the id.
        const Row foreign = *db.table(QStringLiteral("fatura.compnota"))
                                 .first(Filter().equal(QStringLiteral("nota"), otherInv.nota.nota));
        QVERIFY(!removeLine(db, key, foreign.id()).ok());

        // The caller supplies the new header totals: dropping A-1, worth 20, from 25.5 leaves 5.5.
        Nota totals = inv.nota;
        totals.totnota = dec("5.5");
        totals.totprod = dec("5.5");
        // The rows were read without a requested order, so the line is picked by its item and not
        // by its position.
        const qint64 lineA = rows[0].text(QStringLiteral("item")) == u"A-1" ? rows[0].id() : rows[1].id();
        QVERIFY(removeLine(db, key, lineA, totals).ok());
        // The list was not cleared in this test, so a single entry also shows that neither the
        // saves nor the refused foreign line reached the stock side.
        QCOMPARE(hs.h.calls, QStringList{QStringLiteral("line 1 9 A-1")});
        const std::optional<Invoice> after = store.load(key);
        QCOMPARE(after->lines.size(), 1);
        QCOMPARE(after->lines[0].item, QStringLiteral("B-2"));
        QCOMPARE(after->nota.totnota, dec("5.5"));
        // The new total of 5.5 over two titles is 2.75 each.
        for (const Title &t : TitlesService(db).titles(TitleKind::Duplicata, {Empr, key.nota}))
            QCOMPARE(t.valor, dec("2.75"));
        // the agent's commission follows the products that are left
        const QList<Row> commission = db.table(QStringLiteral("fatura.comissao")).rows(Filter().equal(QStringLiteral("nota"), key.nota));
        QCOMPARE(commission.size(), 1);
        // 10 percent of the remaining 5.5 in products.
        QCOMPARE(commission[0].decimal(QStringLiteral("valor")), dec("0.55"));
    }

    // The header's ICMS rate is the last written line's that has one, at the inclusion and at
    // an item save; lines without a rate, and a header-only save, leave it alone.
    void headerRateIsTheLastLinesRate_data()
    {
        fattest::addBackendRows();
    }
    void headerRateIsTheLastLinesRate()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false, 1);
        InvoiceStore store(db);
        installInvoiceSteps(store);
        // Reads the stored header by id, so the checks see what was written and not just the
        // object in memory.
        const auto rateOf = [&](const Invoice &inv) {
            return InvoiceStore::notaFrom(*db.table(QStringLiteral("fatura.nota")).byId(inv.id)).icms.toString(2);
        };
        Invoice inv = newInvoice(QStringLiteral("10"));
        inv.nota.icms = dec("0");
        inv.lines[0].icms = dec("18");
        inv.lines[1].icms = dec("12");
        // The last line has no rate, so the search must go back past it to the 12 on the second
        // line and not reset the header to zero.
        inv.lines.append(line("C-3", "1", "1"));
        QVERIFY(store.save(inv).ok());
        QCOMPARE(rateOf(inv), QStringLiteral("12.00"));
        QCOMPARE(inv.nota.icms.toString(2), QStringLiteral("12.00"));

        // With Keep the lines aren't written, so this 7 exists only in memory and must not reach
        // the header.
        inv.lines[1].icms = dec("7");
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QCOMPARE(rateOf(inv), QStringLiteral("12.00"));
        // Reloading drops the unsaved 7. The rates then become 4, 0 and none, so the last line
        // that has one is the first, and the header takes 4.
        inv.lines = store.lines(InvoiceKey::of(inv.nota));
        inv.lines[0].icms = dec("4");
        inv.lines[1].icms = dec("0");
        QVERIFY(store.save(inv).ok());
        QCOMPARE(rateOf(inv), QStringLiteral("4.00"));

        Invoice none = newInvoice(QStringLiteral("11"));
        // None of the lines carries a rate, so the typed 17 has to survive.
        none.nota.icms = dec("17");
        QVERIFY(store.save(none).ok());
        QCOMPARE(rateOf(none), QStringLiteral("17.00"));
    }

    // The titles handed to the save are written under the number it takes, in its
    // transaction: a refused save leaves none; an edit that changes the number carries the
    // stored ones; a kind not handed keeps what is stored.
    void titlesHandedToTheSave()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, true, 150);
        InvoiceStore store(db);
        installInvoiceSteps(store);
        // Builds titles with dates and place but no number or value, since the save fills in both.
        // Due dates fall 30 days apart: 30 for the first, 60 for the second.
        const auto made = [](int n) {
            QList<Title> out;
            for (int k = 0; k < n; ++k) {
                Title t;
                t.emissao = QDate(2026, 3, 4);
                t.vcto = t.emissao.addDays(30 * (k + 1));
                t.ndias = 30 * (k + 1);
                t.praca = QStringLiteral("Bauru");
                out << t;
            }
            return out;
        };
        Invoice inv = newInvoice(newPlaceholder(db, Empr));
        inv.nota.nparc = 2;
        // An odd number of cents, so two equal parts are impossible and the split has to give one
        // title a cent more.
        inv.nota.totnota = dec("100.01");
        inv.titles.set(TitleKind::Duplicata, made(2));
        inv.titles.set(TitleKind::Ficha, made(2));

        // Refused at its last write: no title anywhere.
        addCustomer(db, 15, QDate(2020, 1, 1), "1");
        // The agent makes the save attempt a commission insert, which the rule then refuses.
        inv.nota.vend = 3;
        db.setInsertRule(QStringLiteral("fatura.comissao"),
                         [](Database &, const Row &, const Row *) { return QStringLiteral("recusado no teste"); });
        QVERIFY(!store.save(inv).ok());
        QCOMPARE(db.table(QStringLiteral("fatura.duplicat")).count(), 0);
        QCOMPARE(db.table(QStringLiteral("fatura.fichas")).count(), 0);
        // Lifts the refusal. The same inv is saved again below, so it must still hold its
        // placeholder and its titles after the failed attempt.
        db.setInsertRule(QStringLiteral("fatura.comissao"), [](Database &, const Row &, const Row *) { return QString(); });
        inv.nota.vend = 0;

        QVERIFY(store.save(inv).ok());
        // Still 150: the refused attempt used up no number.
        QCOMPARE(inv.nota.nota, QStringLiteral("       150"));
        // A successful save empties the handed titles, so a later save doesn't write them again.
        QVERIFY(inv.titles.isEmpty());
        const QList<Title> dups = TitlesService(db).titles(TitleKind::Duplicata, {Empr, inv.nota.nota});
        QCOMPARE(dups.size(), 2);
        QCOMPARE(dups[0].numero, QStringLiteral("       150A"));
        QCOMPARE(dups[1].numero, QStringLiteral("       150B"));
        QCOMPARE(dups[0].valor, splitTotal(dec("100.01"), 2)[0]);
        QCOMPARE(dups[1].valor, splitTotal(dec("100.01"), 2)[1]);
        // Whichever title takes the odd cent, the values must add back to the exact total.
        QCOMPARE(dups[0].valor + dups[1].valor, dec("100.01"));
        QCOMPARE(dups[1].vcto, QDate(2026, 3, 4).addDays(60));
        QCOMPARE(dups[1].praca, QStringLiteral("Bauru"));
        QCOMPARE(db.table(QStringLiteral("fatura.duplicat")).count(), 2);
        QCOMPARE(titleNumbers(db, TitleKind::Ficha, inv.nota.nota).size(), 2);

        // The number corrected in an edit: the stored titles follow; only the slips handed
        // are replaced.
        inv.nota.nota = alignedNumber(QStringLiteral("151"));
        // One slip is handed for the two stored, and no duplicatas. The slips shrink to 151A,
        // while both duplicatas are kept and renumbered.
        inv.titles.set(TitleKind::Ficha, made(1));
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        QVERIFY(titleNumbers(db, TitleKind::Duplicata, QStringLiteral("       150")).isEmpty());
        QCOMPARE(titleNumbers(db, TitleKind::Duplicata, inv.nota.nota),
                 (QStringList{QStringLiteral("       151A"), QStringLiteral("       151B")}));
        QCOMPARE(titleNumbers(db, TitleKind::Ficha, inv.nota.nota), QStringList{QStringLiteral("       151A")});
        // Counts the whole table, so a slip left behind under 150 would show up.
        QCOMPARE(db.table(QStringLiteral("fatura.fichas")).count(), 1);
    }

    // Eight processes including at once: every number distinct, every title under its own
    // invoice, the counter advanced by exactly the number of invoices.
    void concurrentInclusions()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, true, 1000);
        const int processes = 8;
        const int each = 100;
        std::vector<std::unique_ptr<QProcess>> helpers;
        // Starts all the helpers before waiting for any, so that their inclusions overlap.
        for (int k = 0; k < processes; ++k)
            helpers.push_back(inst.startHelper(QStringLiteral("includer"), {QString::number(each)}));
        // A set drops repeats, so a number handed out twice would make the size fall short of 800.
        QSet<QString> numbers;
        for (auto &p : helpers) {
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitCode(), 0);
            // The output ends in a newline, so the split leaves an empty last piece that must be
            // skipped.
            for (const QByteArray &l : p->readAllStandardOutput().split('\n'))
                if (!l.isEmpty())
                    numbers.insert(QString::fromLatin1(l));
        }
        QCOMPARE(numbers.size(), processes * each);
        QCOMPARE(counter(db, "numerosai"), 1000 + processes * each);
        QCOMPARE(db.table(QStringLiteral("fatura.nota")).count(), processes * each);
        // Each invoice must own exactly its A and B titles; the total of 1600 checked afterwards
        // rules out strays left under a placeholder.
        for (const Row &n : db.table(QStringLiteral("fatura.nota")).rows()) {
            const QString nota = n.text(QStringLiteral("nota"));
            QVERIFY(numbers.contains(nota));
            QCOMPARE(titleNumbers(db, TitleKind::Duplicata, nota), (QStringList{nota + u'A', nota + u'B'}));
        }
        QCOMPARE(db.table(QStringLiteral("fatura.duplicat")).count(), 2 * processes * each);
    }
};

// The helper: `n` inclusions, each with two duplicatas written under its placeholder first,
// printing the numbers taken.
static int runIncluder(int argc, char **argv)
{
    // A negative result tells main this process is not the includer. Otherwise the value becomes
    // the exit code: 0 for success, 2 for a refused title, 3 for a refused save, 4 for an
    // exception. The parent accepts only 0.
    if (qEnvironmentVariable("FAT_DATA_HELPER") != u"includer")
        return -1;
    try {
        // Each helper opens its own Database on the installation root given as first argument; the
        // number of inclusions is the second.
        Database db(Installation::atRoot(QString::fromLocal8Bit(argv[1])));
        InvoiceStore store(db);
        installInvoiceSteps(store);
        const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
        for (int i = 0; i < n; ++i) {
            Invoice inv = newInvoice(newPlaceholder(db, Empr));
            // The titles are inserted before save is called, so the save has to find them by
            // placeholder and move them while other processes do the same.
            for (const char *letter : {"A", "B"}) {
                Row r;
                r.set(QStringLiteral("empr"), Empr);
                r.set(QStringLiteral("nota"), inv.nota.nota);
                r.set(QStringLiteral("dupl"), inv.nota.nota + QString::fromLatin1(letter));
                r.set(QStringLiteral("valor"), decv("1"));
                if (!db.table(QStringLiteral("fatura.duplicat")).insert(r).ok())
                    return 2;
            }
            if (!store.save(inv).ok())
                return 3;
            // Printed only after the save succeeded and with its leading spaces, because the
            // parent compares the text with the stored nota.
            std::printf("%s\n", inv.nota.nota.toLatin1().constData());
        }
        std::fflush(stdout);
        return 0;
    } catch (...) {
        return 4;
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The includer role is tried first, then the fixture's own helpers. The tests run only when
    // both return a negative value; otherwise a helper process would run the whole suite itself.
    const int includer = runIncluder(argc, argv);
    if (includer >= 0)
        return includer;
    const int helper = fattest::runHelper(argc, argv);
    if (helper >= 0)
        return helper;
    TstInvoiceSave tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_invoicesave.moc"
