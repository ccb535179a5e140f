/*
 * Checks that invoices survive storage whole: header and lines are saved, loaded, edited and
 * deleted together, or not at all. Each test builds a fresh installation, makes invoices with the
 * helpers, passes them through InvoiceStore and reads them back, sometimes over a second
 * connection so that only committed data is seen. Lines are tied to their header by company,
 * number and direction, which is why many checks count or list lines by that key. The last two
 * tests cover the tax engine's results on their way to storage and the item list behind the form.
 */
#include "storage_fixture.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "documents/invoice.h"

#include <QSqlQuery>
#include <QTest>

using namespace fat;
using namespace fat::data;
using namespace fat::documents;

namespace {

// Unchecked dereference: the text has to be a valid decimal.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Every declared table of the program, and the customers, on a fresh installation.
void install(fattest::BackendInstallation &inst)
{
    // The definitions come from the built-in dictionary, so a table added there is created for
    // these tests without a change here.
    QList<TableDef> all;
    for (const QString &name : Dictionary::builtin().tableNames())
        all << Dictionary::builtin().require(name);
    inst.createTables(all);
    tables::ensureLegacyTables(inst.db());
}

// Fields not named here are left unset in the row, so a test lists just what matters to it.
Row row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    Row r;
    for (const auto &[f, v] : values)
        r.set(QString::fromLatin1(f), v);
    return r;
}

// Wraps the Decimal itself in the variant, so the value reaches a numeric field without passing
// through a floating-point number.
QVariant decv(const char *text) { return QVariant::fromValue(dec(text)); }

// The total is taken as given and not worked out from quantity and price, so a test can tell a
// stored value from a recomputed one. The name follows the item code, which lets a check recognise
// the line it came from.
Compnota line(const char *item, const char *qtde, const char *punit, const char *ptotal)
{
    Compnota c;
    c.item = QString::fromLatin1(item);
    c.qtde = dec(qtde);
    c.punit = dec(punit);
    c.ptotal = dec(ptotal);
    c.nomeitem = QStringLiteral("Material ") + c.item;
    c.unid = QStringLiteral("KG");
    return c;
}

// The fixed moment makes the departure time predictable: 14:30:05 is expected back as text in the
// round trip. The id stays 0 until a save succeeds.
Invoice invoice(const char *number, const QString &entsaida, QList<Compnota> lines)
{
    Invoice inv;
    inv.nota = newNota(QStringLiteral("  1"), entsaida, QStringLiteral("pnota"), QDateTime(QDate(2026, 3, 4), QTime(14, 30, 5)));
    // Numbers are stored right-aligned in ten characters, so "45" becomes eight blanks and 45. A
    // key built by hand must have the same blanks to find the invoice.
    inv.nota.nota = alignedNumber(QString::fromLatin1(number));
    inv.lines = std::move(lines);
    return inv;
}

// The stored form of a header or line, field by field, for comparisons.
QStringList described(const Row &r, const TableDef &def)
{
    // Numbers are written with the decimals the field declares, so 18 and 18.00 compare equal, and
    // each entry carries its field name so that a mismatch shows where it is.
    QStringList out;
    for (const FieldDef &f : def.fields) {
        const QVariant v = r.value(f.name);
        QString text;
        if (f.type == FieldType::Numeric)
            text = r.decimal(f.name).toString(f.decimals);
        else if (f.type == FieldType::Date)
            text = r.date(f.name).toString(Qt::ISODate);
        else
            text = v.toString();
        out << f.name + u'=' + text;
    }
    return out;
}

// Keeps the order of the lines, so the checks built on it also fail when lines come back sorted or
// swapped.
QStringList itemsOf(const QList<Compnota> &lines)
{
    QStringList out;
    for (const Compnota &l : lines)
        out << l.item + u'=' + l.ptotal.toString(3);
    return out;
}

// All three parts of the key are needed: without the direction, an incoming invoice with the same
// number would be counted as well.
qint64 countRows(Database &db, const char *table, const InvoiceKey &key)
{
    return db.table(QString::fromLatin1(table))
        .count(Filter().equal(QStringLiteral("empr"), key.empr).equal(QStringLiteral("nota"), key.nota)
                   .equal(QStringLiteral("entsaida"), key.entsaida));
}

} // namespace

// The tests share nothing but the list of backends; each creates its own installation, so data
// left by one cannot affect another.
class TstInvoiceModel : public QObject
{
    Q_OBJECT

private slots:
    // Rows added in initTestCase_data are global in Qt Test: every test below runs once per
    // backend row, and a test with its own table runs for each combination of the two.
    void initTestCase_data() { fattest::addBackendRows(); }

    // Every stored field has its member, and a header with lines comes back exactly,
    // through another workstation's connection.
    void roundTripKeepsEveryField()
    {
        FAT_BACKEND(inst);
        install(inst);
        // The codes are deliberately out of alphabetical order, so a load that sorted them would
        // fail. The totals must come back as given: 3 x 0.333333 is 0.999999, which would round to
        // 1.000, yet 0.999 is expected.
        Invoice inv = invoice("123", Saida,
                              {line("Z-9", "1.001", "1.234567", "1.236"), line("A-1", "3", "0.333333", "0.999"),
                               line("M-5", "1234567890.123", "0.5", "617283945.062")});
        Nota &n = inv.nota;
        n.serie = QStringLiteral("  5");
        n.clie = 15;
        n.vend = 7;
        n.pcomi = dec("999.99");
        n.nato = 5102;
        n.nato2 = 5405;
        n.transp = 3;
        n.rfret = 2;
        n.placa = QStringLiteral("ABC1D23");
        n.ufplaca = QStringLiteral("SP");
        n.qtdevolume = 12345678;
        n.especie = QStringLiteral("Caixa");
        n.volume = QStringLiteral("1/12");
        n.marca = QStringLiteral("Marca");
        n.pesobrut = dec("9999999999.999");
        n.pesoliq = dec("0.001");
        n.nped = alignedNumber(QStringLiteral("77"));
        n.custo = QStringLiteral("00001000000");
        n.icms = dec("18.00");
        n.percdesc = dec("2.50");
        n.valodesc = dec("0.01");
        n.frete = dec("12.34");
        n.seguro = dec("1.00");
        n.despaces = dec("2.00");
        n.totprod = dec("9999999999.99");
        // A negative total has to keep its sign in storage; it is checked on its own further down.
        n.totnota = dec("-0.01");
        n.baseicms = dec("3.33");
        n.toticms = dec("0.60");
        n.baseipi = dec("4.44");
        n.totipi = dec("0.44");
        n.basesub = dec("5.55");
        n.icmssub = dec("0.55");
        n.isentaipi = dec("6.66");
        n.outrasipi = dec("7.77");
        n.isentaicms = dec("8.88");
        n.outrasicms = dec("9.99");
        n.nparc = 3;
        n.ndias = 30;
        n.modopag = 2;
        n.avista = true;
        n.banc = 5;
        n.nsaida = 1234567;
        // A line break and accented letters test that the text passes through the backend
        // unchanged.
        n.mensagem = QStringLiteral("Primeira linha\nSegunda: ação, é, ç");
        n.observa = QStringLiteral("  Observação com brancos  ");
        n.mensage2 = 4;
        n.mensage3 = 5;
        n.mensage4 = 6;

        const TableDef &notaDef = inst.db().dictionary().require(QStringLiteral("fatura.nota"));
        const TableDef &lineDef = inst.db().dictionary().require(QStringLiteral("fatura.compnota"));
        // Asks that toRow set every field the dictionary declares. The later comparison passes
        // both invoices through toRow, so a field missing there would be absent on both sides and
        // go unnoticed; this loop catches it.
        for (const FieldDef &fd : notaDef.fields)
            QVERIFY2(InvoiceStore::toRow(n).contains(fd.name), qPrintable(fd.name));
        for (const FieldDef &fd : lineDef.fields)
            QVERIFY2(InvoiceStore::toRow(inv.lines.first(), InvoiceKey::of(n)).contains(fd.name), qPrintable(fd.name));

        InvoiceStore store(inst.db());
        const WriteResult w = store.save(inv);
        QVERIFY2(w.ok(), qPrintable(w.detail));
        // The save writes the new row's id back into the invoice passed in, and later edits depend
        // on it.
        QVERIFY(inv.id != 0);

        // A second connection reads what was really committed, not anything held by the connection
        // that wrote it.
        Database other(inst.installation());
        // The key is spelled out by hand, with seven blanks before 123, so the stored alignment is
        // tested too.
        const std::optional<Invoice> back = InvoiceStore(other).load(InvoiceKey{QStringLiteral("  1"), Saida, QStringLiteral("       123")});
        QVERIFY(back.has_value());
        QCOMPARE(back->id, inv.id);
        QCOMPARE(described(InvoiceStore::toRow(back->nota), notaDef), described(InvoiceStore::toRow(n), notaDef));
        QCOMPARE(back->nota.hsaida, QStringLiteral("14:30:05"));
        QCOMPARE(back->nota.origem, QStringLiteral("pnota"));
        QCOMPARE(back->nota.mensagem, n.mensagem);
        QCOMPARE(back->nota.observa, QStringLiteral("  Observação com brancos  "));
        QCOMPARE(back->nota.totnota.toString(), QStringLiteral("-0.01"));
        // The lines in the order written, the line values with their three decimals.
        QCOMPARE(itemsOf(back->lines), QStringList({"Z-9=1.236", "A-1=0.999", "M-5=617283945.062"}));
        QCOMPARE(back->lines[0].punit.toString(), QStringLiteral("1.234567"));
        QCOMPARE(back->lines[2].qtde.toString(), QStringLiteral("1234567890.123"));
        QCOMPARE(back->lines[1].nomeitem, QStringLiteral("Material A-1"));
        QCOMPARE(countRows(other, "fatura.compnota", InvoiceKey::of(n)), 3);
    }

    // An outgoing and an incoming invoice of one company share a number: both stay, each
    // with its own lines; another company's number is another invoice again.
    void directionsShareANumber()
    {
        FAT_BACKEND(inst);
        install(inst);
        InvoiceStore store(inst.db());
        Invoice out = invoice("45", Saida, {line("A", "1", "1", "1.000"), line("B", "2", "1", "2.000")});
        Invoice in = invoice("45", Entrada, {line("C", "3", "1", "3.000")});
        Invoice elsewhere = invoice("45", Saida, {line("D", "4", "1", "4.000")});
        // The company is changed after the invoice is built, because the helper always starts with
        // company "  1".
        elsewhere.nota.empr = QStringLiteral("  2");
        QVERIFY(store.save(out).ok());
        QVERIFY(store.save(in).ok());
        QVERIFY(store.save(elsewhere).ok());
        QCOMPARE(out.nota.nota, QStringLiteral("        45"));

        QCOMPARE(itemsOf(store.load(InvoiceKey::of(out.nota))->lines), QStringList({"A=1.000", "B=2.000"}));
        QCOMPARE(itemsOf(store.load(InvoiceKey::of(in.nota))->lines), QStringList({"C=3.000"}));
        QCOMPARE(itemsOf(store.load(InvoiceKey::of(elsewhere.nota))->lines), QStringList({"D=4.000"}));

        // Replacing the outgoing invoice's lines leaves the incoming one's alone.
        out.lines = {line("E", "5", "1", "5.000")};
        // The first save gave this invoice its id, so this one is an edit: line E replaces A and B
        // instead of joining them.
        QVERIFY(store.save(out).ok());
        QCOMPARE(itemsOf(store.lines(InvoiceKey::of(out.nota))), QStringList({"E=5.000"}));
        QCOMPARE(itemsOf(store.lines(InvoiceKey::of(in.nota))), QStringList({"C=3.000"}));
    }

    // Two outgoing invoices of one company never share a number: the table refuses the
    // second as a duplicate key, however it is written, and nothing of it is stored.
    void duplicateNumberRefusedByTheTable()
    {
        FAT_BACKEND(inst);
        install(inst);
        InvoiceStore store(inst.db());
        Invoice first = invoice("7", Saida, {line("A", "1", "1", "1.000")});
        QVERIFY(store.save(first).ok());
        // Printed and cancelled invoices keep their number too.
        Row printed = InvoiceStore::toRow(first.nota);
        printed.set(QStringLiteral("impressa"), true);
        printed.set(QStringLiteral("cancela"), true);
        // The row made from the header has no id of its own; the update needs it to find the
        // stored record.
        printed.setId(first.id);
        QVERIFY(inst.db().table(QStringLiteral("fatura.nota")).update(printed).ok());

        // The blanks around the 7 are removed by the alignment, so this is the same key as the
        // first invoice written differently.
        Invoice second = invoice("  7 ", Saida, {line("B", "2", "1", "2.000"), line("C", "3", "1", "3.000")});
        const WriteResult w = store.save(second);
        QCOMPARE(w.kind, WriteResult::Kind::DuplicateKey);
        // An id of 0 after the refusal shows the caller that the invoice is still not stored.
        QCOMPARE(second.id, qint64(0));
        QCOMPARE(inst.db().table(QStringLiteral("fatura.nota")).count(), 1);
        // Lines are found by key, not by header id, so had B or C been written they would appear
        // here under the first invoice.
        QCOMPARE(itemsOf(store.lines(InvoiceKey::of(first.nota))), QStringList({"A=1.000"}));

        // Straight through the table, and past it in SQL: the index itself refuses.
        Row again = InvoiceStore::toRow(second.nota);
        QCOMPARE(inst.db().table(QStringLiteral("fatura.nota")).insert(again).kind, WriteResult::Kind::DuplicateKey);
        QSqlQuery q = inst.db().query();
        // Raw SQL goes around the table class and its checks, so a refusal here can come only from
        // the database. The number carries its nine blanks because nothing aligns it on this path.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO fatura.nota (empr, nota, entsaida) VALUES (?, ?, ?)")));
        q.addBindValue(QStringLiteral("  1"));
        q.addBindValue(QStringLiteral("         7"));
        q.addBindValue(QStringLiteral("S"));
        QVERIFY(!q.exec());
        QCOMPARE(inst.db().table(QStringLiteral("fatura.nota")).count(), 1);
    }

    // A refused save writes nothing: neither the header nor any line, at an inclusion and at
    // an edit, whatever refuses it.
    void refusedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("refusal");
        // Two states times three refusals give six rows, and each runs on every backend.
        for (bool stored : {false, true})
            for (const char *r : {"line too wide", "dependant refuses", "header too wide"})
                QTest::addRow("%s, %s", stored ? "edit" : "inclusion", r) << stored << QString::fromLatin1(r);
    }
    void refusedSaveWritesNothing()
    {
        FAT_BACKEND(inst);
        QFETCH(bool, stored);
        QFETCH(QString, refusal);
        install(inst);
        InvoiceStore store(inst.db());
        Invoice inv = invoice("9", Saida, {line("A", "1", "1", "1.000")});
        inv.nota.totnota = dec("10.00");
        if (stored)
            QVERIFY(store.save(inv).ok());
        // Copied after the optional first save, so it holds the id the invoice had just before the
        // refused one: 0 for an inclusion, the stored id for an edit.
        const Invoice before = inv;

        inv.nota.totnota = dec("20.00");
        inv.lines = {line("B", "1", "2", "2.000"), line("C", "1", "3", "3.000")};
        // The quantity that does not fit is on the last line, so line B ahead of it is valid and
        // would be left behind if the save were not undone as a whole.
        if (refusal == u"line too wide")
            inv.lines.last().qtde = dec("123456789012345");
        else if (refusal == u"header too wide")
            inv.nota.nsaida = 123456789;
        else
            store.addSaveStep([](Database &, const Invoice &, const std::optional<Nota> &) {
                return WriteResult::refused(WriteResult::Kind::InsertRefused, QStringLiteral("comissão recusada"));
            });
        const WriteResult w = store.save(inv);
        QVERIFY(!w.ok());
        // A dependant's refusal reaches the caller with the kind the dependant chose, while a
        // value too wide for its field is reported as Other.
        QCOMPARE(w.kind, refusal == u"dependant refuses" ? WriteResult::Kind::InsertRefused : WriteResult::Kind::Other);
        // A refused inclusion must leave the id at 0; otherwise the next attempt would be taken
        // for an edit of a row that does not exist.
        QCOMPARE(inv.id, before.id);

        const InvoiceKey key = InvoiceKey::of(inv.nota);
        if (!stored) {
            QCOMPARE(inst.db().table(QStringLiteral("fatura.nota")).count(), 0);
            QCOMPARE(inst.db().table(QStringLiteral("fatura.compnota")).count(), 0);
        } else {
            const std::optional<Invoice> back = store.load(key);
            QVERIFY(back.has_value());
            // The total must still be 10.00 from the first save, not the 20.00 of the refused
            // edit.
            QCOMPARE(back->nota.totnota.toString(2), QStringLiteral("10.00"));
            QCOMPARE(itemsOf(back->lines), QStringList({"A=1.000"}));
        }
    }

    // A header edit leaves the stored lines alone; when the number changes (a placeholder
    // given its number) they follow it. The direction never changes.
    void headerEditKeepsTheLines()
    {
        FAT_BACKEND(inst);
        install(inst);
        InvoiceStore store(inst.db());
        Invoice inv = invoice("PROV", Saida, {line("A", "1", "1", "1.000"), line("B", "1", "2", "2.000")});
        QVERIFY(store.save(inv).ok());
        // Taken before the number changes, because afterwards the invoice can no longer produce
        // its old key.
        const InvoiceKey provisional = InvoiceKey::of(inv.nota);

        inv.nota.nota = alignedNumber(QStringLiteral("58"));
        inv.nota.frete = dec("5.00");
        inv.lines.clear(); // what the window holds does not matter to a header edit
        QVERIFY(store.save(inv, InvoiceStore::Lines::Keep).ok());
        // With Keep, the save also fills the invoice's lines from storage, so the list emptied
        // above comes back with A and B.
        QCOMPARE(itemsOf(inv.lines), QStringList({"A=1.000", "B=2.000"}));
        // Zero lines under the old key shows that they were moved to the new number, not copied.
        QCOMPARE(countRows(inst.db(), "fatura.compnota", provisional), 0);
        const std::optional<Invoice> back = store.load(InvoiceKey::of(inv.nota));
        QCOMPARE(itemsOf(back->lines), QStringList({"A=1.000", "B=2.000"}));
        QCOMPARE(back->nota.frete.toString(2), QStringLiteral("5.00"));
        QVERIFY(!store.exists(provisional));

        // Changing the direction would make this another invoice, so the save is refused as an
        // update and, as the next check shows, the stored record keeps its old key.
        inv.nota.entsaida = Entrada;
        QCOMPARE(store.save(inv, InvoiceStore::Lines::Keep).kind, WriteResult::Kind::UpdateRefused);
        QVERIFY(store.exists({QStringLiteral("  1"), Saida, QStringLiteral("        58")}));
    }

    // Deleting an invoice removes its lines, those of its direction only; a dependant that
    // refuses keeps everything.
    void deleteRemovesItsOwnLines()
    {
        FAT_BACKEND(inst);
        install(inst);
        InvoiceStore store(inst.db());
        Invoice out = invoice("45", Saida, {line("A", "1", "1", "1.000"), line("B", "2", "1", "2.000")});
        Invoice in = invoice("45", Entrada, {line("C", "3", "1", "3.000")});
        QVERIFY(store.save(out).ok());
        QVERIFY(store.save(in).ok());

        // Delete steps belong to the store object they are added to. This one refuses, while the
        // plain store on the same database can still delete afterwards.
        InvoiceStore refusing(inst.db());
        QList<QString> seen;
        // The step counts the lines through the connection it is handed, the one doing the delete,
        // so it sees changes not yet committed. It records the number before refusing, which gives
        // "45/0" after the eight blanks.
        refusing.addDeleteStep([&seen](Database &db, const Invoice &deleted) {
            // The lines are gone by the time the dependants run, inside the same transaction.
            seen << deleted.nota.nota + u'/' + QString::number(countRows(db, "fatura.compnota", InvoiceKey::of(deleted.nota)));
            return WriteResult::refused(WriteResult::Kind::DeleteRefused, QStringLiteral("título impresso"));
        });
        QCOMPARE(refusing.remove(InvoiceKey::of(out.nota)).kind, WriteResult::Kind::DeleteRefused);
        QCOMPARE(seen, QList<QString>{QStringLiteral("        45/0")});
        // The step saw no lines, yet both are here again: the refusal rolled back the line
        // deletion along with the rest.
        QCOMPARE(itemsOf(store.lines(InvoiceKey::of(out.nota))), QStringList({"A=1.000", "B=2.000"}));

        QVERIFY(store.remove(InvoiceKey::of(out.nota)).ok());
        QVERIFY(!store.exists(InvoiceKey::of(out.nota)));
        QCOMPARE(countRows(inst.db(), "fatura.compnota", InvoiceKey::of(out.nota)), 0);
        QCOMPARE(itemsOf(store.load(InvoiceKey::of(in.nota))->lines), QStringList({"C=3.000"}));
        // Deleting an invoice that is already gone is reported as a failure, not passed over as
        // done.
        QVERIFY(!store.remove(InvoiceKey::of(out.nota)).ok());
    }

    // What an invoice names cannot be deleted while the invoice stands; once it is gone, it can.
    void heldWhileAnInvoiceNamesIt_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QVariantMap>("parentRow");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("onLine");
        // Each row gives the parent record to create and the invoice field that names it. onLine
        // tells whether that field is on an item line or on the header.
        const auto add = [](const char *name, const char *parent, QVariantMap p, const char *field, QVariant v,
                            bool onLine = false) {
            QTest::newRow(name) << QString::fromLatin1(parent) << p << QString::fromLatin1(field) << v << onLine;
        };
        add("nature", "geral.natopera", {{"nato", decv("5102")}}, "nato", 5102);
        add("second nature", "geral.natopera", {{"nato", decv("5405")}}, "nato2", 5405);
        add("carrier", "fatura.transpor", {{"transp", decv("3")}}, "transp", 3);
        add("message", "fatura.mensagem", {{"codigo", decv("4")}}, "mensage2", 4);
        add("cost centre", "geral.custos", {{"custo", "00001000000"}}, "custo", QStringLiteral("00001000000"));
        add("customer", "geral.clientes", {{"clie", decv("15")}}, "clie", 15);
        add("agent", "geral.comissio", {{"vend", decv("7")}}, "vend", 7);
        add("plate state", "geral.estados", {{"sigla", "SP"}}, "ufplaca", QStringLiteral("SP"));
        add("material", "geral.material", {{"item", "PARAFUSO"}}, "item", QStringLiteral("PARAFUSO"), true);
        add("unit", "geral.unidade", {{"unid", "KG"}}, "unid", QStringLiteral("KG"), true);
    }
    void heldWhileAnInvoiceNamesIt()
    {
        FAT_BACKEND(inst);
        QFETCH(QString, parent);
        QFETCH(QVariantMap, parentRow);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, onLine);
        install(inst);
        if (!inst.db().dictionary().contains(parent))
            QSKIP("table not declared in this build");
        // The parent is inserted before the invoice that names it, and the insert gives the row
        // the id used for the deletes below.
        Table parentTable = inst.db().table(parent);
        Row p;
        for (auto it = parentRow.cbegin(); it != parentRow.cend(); ++it)
            p.set(it.key(), it.value());
        QVERIFY(parentTable.insert(p).ok());

        Invoice inv = invoice("1", Saida, {line("X", "1", "1", "1.000")});
        // The invoice is turned into a row, one field is set by its name and the row is turned
        // back. That lets the table pick any field as text, without a branch for each struct
        // member.
        Row stored = onLine ? InvoiceStore::toRow(inv.lines.first(), InvoiceKey::of(inv.nota)) : InvoiceStore::toRow(inv.nota);
        // Integers in the table become Decimal, the form numeric fields take in a row; text values
        // go in unchanged.
        stored.set(field, value.typeId() == QMetaType::Int ? QVariant::fromValue(Decimal(value.toInt())) : value);
        if (onLine)
            inv.lines = {InvoiceStore::compnotaFrom(stored)};
        else
            inv.nota = InvoiceStore::notaFrom(stored);
        InvoiceStore store(inst.db());
        QVERIFY(store.save(inv).ok());

        const WriteResult refused = parentTable.remove(p.id());
        QCOMPARE(refused.kind, WriteResult::Kind::DeleteRefused);
        // The refusal must also leave the parent record in place, not just return an error.
        QVERIFY(parentTable.byId(p.id()).has_value());
        // The same parent that was held a moment ago can go once the invoice is deleted, which
        // shows that the invoice was what held it.
        QVERIFY(store.remove(InvoiceKey::of(inv.nota)).ok());
        QVERIFY(parentTable.remove(p.id()).ok());
    }

    // An installation whose invoices lack a holding field (an upgrade still to come) lets the
    // standard messages go rather than failing on the missing field.
    void missingHoldingFieldHoldsNothing()
    {
        FAT_BACKEND(inst);
        install(inst);
        Table mensagem = inst.db().table(QStringLiteral("fatura.mensagem"));
        Row held = row({{"codigo", decv("4")}});
        Row free = row({{"codigo", decv("5")}});
        QVERIFY(mensagem.insert(held).ok());
        QVERIFY(mensagem.insert(free).ok());
        Invoice inv = invoice("1", Saida, {});
        // Message 4 is named through mensage2 and message 5 through mensage4. Only the second
        // field is dropped below, so message 4 stays held while 5 becomes free.
        inv.nota.mensage2 = 4;
        inv.nota.mensage4 = 5;
        QVERIFY(InvoiceStore(inst.db()).save(inv).ok());
        Schema(inst.db()).dropField(QStringLiteral("fatura.nota"), QStringLiteral("mensage4"));
        // Checked after the drop: the missing field must not switch off the fields that remain, so
        // message 4 is still refused.
        QCOMPARE(inst.db().table(QStringLiteral("fatura.mensagem")).remove(held.id()).kind, WriteResult::Kind::DeleteRefused);
        const WriteResult w = inst.db().table(QStringLiteral("fatura.mensagem")).remove(free.id());
        QVERIFY2(w.ok(), qPrintable(w.detail));
    }

    // Another workstation sees an invoice whole or not at all: nothing while the save's
    // transaction is open, header and lines together once it commits, none after a delete.
    void secondConnectionSeesWholeInvoices()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database other(inst.installation());
        InvoiceStore mine(inst.db());
        InvoiceStore theirs(other);
        Invoice inv = invoice("300", Saida, {line("A", "1", "1", "1.000"), line("B", "2", "1", "2.000")});
        const InvoiceKey key = InvoiceKey::of(inv.nota);
        {
            // The save runs inside this outer transaction, so its own success does not publish
            // anything yet; only the commit at the end of the block does.
            Transaction outer(inst.db());
            QVERIFY(mine.save(inv).ok());
            // The same question gives two answers here: the writing connection sees its own
            // uncommitted invoice, the other does not see it.
            QVERIFY(mine.exists(key));
            QVERIFY(!theirs.exists(key));
            QCOMPARE(countRows(other, "fatura.compnota", key), 0);
            QVERIFY(outer.commit());
        }
        QCOMPARE(itemsOf(theirs.load(key)->lines), QStringList({"A=1.000", "B=2.000"}));

        // Their header edit reaches us with our lines untouched; their delete takes everything.
        Invoice edited = *theirs.load(key);
        // The edit starts from a fresh load over the other connection, so it carries the stored id
        // and is saved as a change to the existing invoice.
        edited.nota.observa = QStringLiteral("alterada na outra estação");
        QVERIFY(theirs.save(edited, InvoiceStore::Lines::Keep).ok());
        // Loading by id reads the record again on the first connection, so the other side's text
        // has to come from the database, not from the copy kept here.
        const std::optional<Invoice> seen = mine.load(inv.id);
        QCOMPARE(seen->nota.observa, edited.nota.observa);
        QCOMPARE(itemsOf(seen->lines), QStringList({"A=1.000", "B=2.000"}));
        QVERIFY(theirs.remove(key).ok());
        QVERIFY(!mine.load(inv.id).has_value());
        QCOMPARE(countRows(inst.db(), "fatura.compnota", key), 0);
    }

    // A recompute goes from the model to the engine and back without a field being lost,
    // and what it writes is stored as computed.
    void engineResultIsStoredAsComputed()
    {
        FAT_BACKEND(inst);
        install(inst);
        TaxLookups lk;
        // The lookups are filled by hand, so the calculation does not depend on records in the
        // test database.
        lk.addUnidade({QStringLiteral("UN"), 1});
        lk.addTributac({QStringLiteral("T"), u'1', u'1', Decimal(), false, false});
        lk.addMaterial({QStringLiteral("A"), QStringLiteral("T"), dec("18")});
        lk.natopera = NatoperaRow{5102, QStringLiteral("T")};
        lk.cliente = ClienteRow{QStringLiteral("SP")};
        ParametrFields par;
        par.calc_icms = u'M';
        par.codtrib = u'M';

        // The line totals start at 0, so the values checked later must come from the engine.
        Invoice inv = invoice("12", Saida, {line("A", "3", "0.333333", "0"), line("A", "7", "1.234567", "0")});
        // The line helper sets the unit to KG, but the lookups above know only UN.
        for (Compnota &l : inv.lines)
            l.unid = QStringLiteral("UN");
        inv.nota.nato = 5102;
        inv.nota.observa = QStringLiteral("fica");
        const TaxResult r = TaxEngine(par, TaxOptions::outgoing()).compute(inv.nota, taxLines(inv.lines), lk, Decimal());
        QCOMPARE(r.countedLines, 2);
        // Copies the computed values back into the header and lines. Fields the engine does not
        // compute, such as the remarks and the item name, must stay as they were, as the next two
        // checks show.
        applyTaxResult(r, inv.nota, inv.lines);
        QCOMPARE(inv.nota.observa, QStringLiteral("fica"));
        QCOMPARE(inv.lines[1].nomeitem, QStringLiteral("Material A"));

        InvoiceStore store(inst.db());
        QVERIFY(store.save(inv).ok());
        const Invoice back = *store.load(InvoiceKey::of(inv.nota));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back.lines[i].ptotal.toString(3), r.lines[i].ptotal.toString(3));
            QCOMPARE(back.lines[i].icms.toString(2), r.lines[i].icms.toString(2));
        }
        // 7 x 1.234567 is 8.641969, rounded to 8.642. The fixed figure guards against the engine
        // and the store being wrong in the same way, which comparing them with each other would
        // miss.
        QCOMPARE(back.lines[1].ptotal.toString(3), QStringLiteral("8.642"));
        QCOMPARE(back.nota.totprod.toString(2), r.nota.totprod.toString(2));
        QCOMPARE(back.nota.toticms.toString(2), r.nota.toticms.toString(2));
        QCOMPARE(back.nota.totnota.toString(2), r.nota.totnota.toString(2));
    }

    // The work list has the form's number of item lines; a blank code is an empty slot.
    void itemListFollowsTheForm()
    {
        FAT_BACKEND(inst);
        install(inst);
        // With no form record stored, the list falls back to the default number of rows.
        QCOMPARE(ItemList::rowsOf(inst.db()), ItemList::DefaultRows);
        Table partnota = inst.db().table(QStringLiteral("fatura.partnota"));
        Row p = row({{"nproduto", decv("3")}});
        QVERIFY(partnota.insert(p).ok());
        QCOMPARE(ItemList::rowsOf(inst.db()), 3);
        // A stored count of zero is treated like no count at all, so the form never ends up
        // without item rows.
        p.setDecimal(QStringLiteral("nproduto"), Decimal(0));
        QVERIFY(partnota.update(p).ok());
        QCOMPARE(ItemList::rowsOf(inst.db()), ItemList::DefaultRows);

        ItemList items(3);
        QCOMPARE(items.size(), 3);
        items[1] = line("B", "1", "1", "1.000");
        // A code of blanks only counts as empty, so filled() returns just line B, though this slot
        // was written to.
        items[2].item = QStringLiteral("   ");
        QCOMPARE(itemsOf(items.filled()), QStringList({"B=1.000"}));
        // Stored lines beyond the form's rows are kept, not dropped.
        items.load({line("A", "1", "1", "1.000"), line("B", "1", "1", "2.000"), line("C", "1", "1", "3.000"),
                    line("D", "1", "1", "4.000")});
        QCOMPARE(items.size(), 4);
        QCOMPARE(itemsOf(items.filled()), QStringList({"A=1.000", "B=2.000", "C=3.000", "D=4.000"}));
        // Clearing goes back to the three rows the list was made with, not to the four it grew to
        // for the loaded lines.
        items.clear();
        QCOMPARE(items.size(), 3);
        QVERIFY(items.filled().isEmpty());
        // The row count is held between 1 and 99: 0 is raised to 1 and 150 is cut to 99.
        QCOMPARE(ItemList(0).size(), 1);
        QCOMPARE(ItemList(150).size(), 99);
    }
};

FAT_BACKEND_TEST_MAIN(TstInvoiceModel)
#include "tst_invoicemodel.moc"
