/*
 * Checks how saving, editing and deleting invoices moves an order's billed quantities, open
 * balance, status and stock reservations. Small text layouts and scripts are turned into orders,
 * invoices and store operations, and the resulting rows are read back from the database and
 * compared with expected text. Most of that goes through an InvoiceStore with the invoice steps
 * installed, while the two-order test calls OrderBalance directly inside its own transactions. The
 * same executable also acts as a second workstation: started with a helper name in its
 * environment, it saves one invoice on a signal from the parent instead of running the tests.
 */
#include "storage_fixture.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/invoice.h"
#include "documents/invoicesave.h"
#include "documents/orderbalance.h"

#include <QProcess>
#include <algorithm>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <string>

using namespace fat;
using namespace fat::data;
using namespace fat::documents;

namespace {

// Keys are kept with their leading blanks, three characters here and ten for the order number, and
// the filters below compare against these exact padded strings.
const QString Empr = QStringLiteral("  1");
const QString Order = QStringLiteral("        77");
const QString ParametrT = QStringLiteral("fatura.parametr");
const QString PedidosT = QStringLiteral("fatura.pedidos");
const QString CompediT = QStringLiteral("fatura.compedi");
const QString CompnotaT = QStringLiteral("fatura.compnota");
const QString EstoqueT = QStringLiteral("estoque.estoque");

// The parse result is dereferenced unchecked, so the text must be a valid decimal; a typo in a
// layout string is undefined behaviour, not a test failure.
Decimal dec(const QString &text) { return *Decimal::parse(text); }
QString name(const QString &item) { return QStringLiteral("Material ") + item; }

// Creates the tables of the whole built-in dictionary, then the legacy ones, so a test can touch
// any of them without listing its own.
void install(fattest::BackendInstallation &inst)
{
    QList<TableDef> all;
    for (const QString &n : Dictionary::builtin().tableNames())
        all << Dictionary::builtin().require(n);
    inst.createTables(all);
    tables::ensureLegacyTables(inst.db());
}

// Can be called repeatedly in one test: a stored row lends its id and is updated, otherwise the id
// stays 0 and the row is inserted. reservations() relies on this to turn integramat off halfway
// through.
void setParametr(Database &db, bool integramat)
{
    Table p = db.table(ParametrT);
    Row r;
    if (const std::optional<Row> stored = p.first())
        r.setId(stored->id());
    r.set(QStringLiteral("autonota"), false);
    r.set(QStringLiteral("integramat"), integramat);
    QVERIFY(r.id() != 0 ? p.update(r).ok() : p.insert(r).ok());
}

// "A=10 B=5": the order's lines, item and ordered quantity, nothing invoiced; the header
// as the order window leaves it ("N", open, the whole quantity owed).
void addOrder(Database &db, const QString &layout)
{
    // Summed over the lines so that the header agrees with them: "A=10 B=5" gives saldo and
    // totqtde 15.
    Decimal total;
    for (const QString &l : layout.split(u' ', Qt::SkipEmptyParts)) {
        Row r;
        r.set(QStringLiteral("empr"), Empr);
        r.set(QStringLiteral("nped"), Order);
        r.set(QStringLiteral("item"), l.section(u'=', 0, 0));
        r.set(QStringLiteral("nomeitem"), name(l.section(u'=', 0, 0)));
        r.setDecimal(QStringLiteral("qtde"), dec(l.section(u'=', 1)));
        total += dec(l.section(u'=', 1));
        QVERIFY(db.table(CompediT).insert(r).ok());
    }
    Row h;
    h.set(QStringLiteral("empr"), Empr);
    h.set(QStringLiteral("nped"), Order);
    h.setDecimal(QStringLiteral("saldo"), total);
    h.setDecimal(QStringLiteral("totqtde"), total);
    h.set(QStringLiteral("situacao"), QStringLiteral("N"));
    QVERIFY(db.table(PedidosT).insert(h).ok());
}

// "A4 B5": invoice lines, item and quantity; "A4@" names the order on the line itself.
QList<Compnota> linesOf(const QString &layout)
{
    QList<Compnota> out;
    for (QString l : layout.split(u' ', Qt::SkipEmptyParts)) {
        Compnota c;
        // The mark has to come off before the quantity is parsed: "A4@" becomes "A4", then item A
        // and quantity 4.
        if (l.endsWith(u'@')) {
            c.nped = Order;
            l.chop(1);
        }
        // Items are exactly one character in this notation; everything after it is the quantity.
        c.item = l.left(1);
        c.nomeitem = name(c.item);
        c.qtde = dec(l.mid(1));
        // A fixed unit price keeps the line total predictable: "A4" has ptotal 40.
        c.punit = Decimal(10);
        c.ptotal = c.qtde * c.punit;
        out << c;
    }
    return out;
}

// The invoice number doubles as the day of March, so a stored date tells which invoice set it:
// invoice 2 gives 2 March. Numbers must stay within 1 to 31 to give a valid date.
QDate issued(int number) { return QDate(2026, 3, number); }

// Must build the number just as newInvoice() does, with the same company, Saida and alignment, or
// load, remove and exists would look for a different invoice.
InvoiceKey keyOf(int number) { return {Empr, Saida, alignedNumber(QString::number(number))}; }

// With headerOrder false and no "@" in the layout, the invoice belongs to no order at all, which
// reservations() uses for an invoice that must leave stock alone.
Invoice newInvoice(int number, const QString &lines, bool headerOrder = true)
{
    Invoice inv;
    inv.nota = newNota(Empr, Saida, QStringLiteral("pnota"), QDateTime(issued(number), QTime(9, 0)));
    inv.nota.nota = alignedNumber(QString::number(number));
    // One marked line is enough to blank the header's order, so that the order can be found only
    // through the line.
    inv.nota.nped = headerOrder && !lines.contains(u'@') ? Order : QString();
    inv.lines = linesOf(lines);
    return inv;
}

QList<Row> orderLines(Database &db)
{
    return db.table(CompediT).rows(Filter().equal(QStringLiteral("nped"), Order));
}

// Lists what the invoice's lines took from the order, as opposed to what they billed. Sorting by
// id fixes the sequence: two lines of 5 against 7 open read "5,2".
QString takes(Database &db, int number)
{
    QStringList out;
    for (const Row &r : db.table(CompnotaT).rows(Filter()
                                                     .equal(QStringLiteral("nota"), keyOf(number).nota)
                                                     .orderBy({QStringLiteral("id")})))
        out << r.decimal(QStringLiteral("qtdeped")).toString(0);
    return out.join(u',');
}

// The rows of the tables an order operation may touch, for "nothing changed".
QStringList snapshot(Database &db)
{
    QStringList out;
    for (const QString &t : {QStringLiteral("fatura.nota"), CompnotaT, CompediT, PedidosT, EstoqueT,
                             QStringLiteral("fatura.comissao")})
        for (const Row &r : db.table(t).rows()) {
            // Field names are sorted so that two snapshots differ only when data differs. The row
            // id is part of the text as well, so a row deleted and written again under another id
            // counts as a change.
            QStringList fields = r.fieldNames();
            fields.sort();
            QString s = t + u':' + QString::number(r.id()) + u':';
            for (const QString &f : fields)
                s += f + u'=' + r.value(f).toString() + u';';
            out << s;
        }
    return out;
}

// Runs "+1 A4" (include invoice 1), "=1 A6" (item-list edit of 1: the stored lines edited in
// place, as the window does, then any more appended), "~1" (header-only save), "-1" (delete
// 1), "/1 0" (delete line 0 of 1), "!A3" (another program sets the order line's qtda).
void run(Database &db, InvoiceStore &store, const QString &script)
{
    // Operations are separated by semicolons and run in sequence on the same store, each seeing
    // what the previous one left. The checks in here return from run() alone, so a caller that
    // needs to stop must ask whether the test has failed.
    for (const QString &raw : script.split(u';', Qt::SkipEmptyParts)) {
        const QString op = raw.trimmed();
        const QChar kind = op.at(0);
        const QString rest = op.mid(1);
        // For "!A3" this conversion fails and gives 0, which is harmless because that branch reads
        // the item and quantity straight from op.
        const int number = rest.section(u' ', 0, 0).toInt();
        const QString args = rest.section(u' ', 1);
        if (kind == u'+') {
            Invoice inv = newInvoice(number, args);
            const WriteResult w = store.save(inv);
            QVERIFY2(w.ok(), qPrintable(w.detail));
        } else if (kind == u'=' || kind == u'~') {
            std::optional<Invoice> inv = store.load(keyOf(number));
            QVERIFY(inv);
            if (kind == u'=') {
                const QList<Compnota> wanted = linesOf(args);
                // Surplus lines are dropped from the end, so the remaining ones keep their
                // position. Item, name and quantity are then overwritten in place, which leaves a
                // surviving line its stored id; reducing "A4 B5" to "A6" edits the first line and
                // drops the second.
                while (inv->lines.size() > wanted.size())
                    inv->lines.removeLast();
                for (int i = 0; i < wanted.size(); ++i) {
                    if (i < inv->lines.size()) {
                        inv->lines[i].item = wanted[i].item;
                        inv->lines[i].nomeitem = wanted[i].nomeitem;
                        inv->lines[i].qtde = wanted[i].qtde;
                    } else {
                        inv->lines << wanted[i];
                    }
                }
            } else {
                inv->nota.observa = QStringLiteral("outra vez");
            }
            // Replace hands over the edited item list, while Keep is the header-only save, where
            // the lines and what they took must stay as they are.
            const WriteResult w =
                store.save(*inv, kind == u'=' ? InvoiceStore::Lines::Replace : InvoiceStore::Lines::Keep);
            QVERIFY2(w.ok(), qPrintable(w.detail));
        } else if (kind == u'-') {
            const WriteResult w = store.remove(keyOf(number));
            QVERIFY2(w.ok(), qPrintable(w.detail));
        } else if (kind == u'/') {
            const std::optional<Invoice> inv = store.load(keyOf(number));
            QVERIFY(inv);
            // The script gives a position counted from 0, and the line's id is looked up from a
            // fresh load because ids are not known when the script is written.
            const WriteResult w = removeLine(db, keyOf(number), inv->lines.at(args.toInt()).id);
            QVERIFY2(w.ok(), qPrintable(w.detail));
        } else if (kind == u'!') {
            Table compedi = db.table(CompediT);
            // Changes the order line alone, leaving the header and the invoice's recorded take
            // untouched, so a later give-back meets a qtda smaller than what it has to return. The
            // item must be on the order, as the result is dereferenced unchecked.
            Row r = *compedi.first(Filter().equal(QStringLiteral("nped"), Order).equal(QStringLiteral("item"), op.mid(1, 1)));
            r.setDecimal(QStringLiteral("qtda"), dec(op.mid(2)));
            QVERIFY(compedi.update(r).ok());
        } else {
            QFAIL(qPrintable(QStringLiteral("operação desconhecida: ") + op));
        }
    }
}

void addBalance(Database &db, const QString &item, const char *sreq)
{
    Row r;
    r.set(QStringLiteral("empr"), Empr);
    r.set(QStringLiteral("item"), item);
    r.setDecimal(QStringLiteral("sreq"), dec(QString::fromLatin1(sreq)));
    QVERIFY(db.table(EstoqueT).insert(r).ok());
}

// A missing balance row reads "none" rather than "0", so a test can tell that no row was created.
QString reserved(Database &db, const QString &item)
{
    const std::optional<Row> r =
        db.table(EstoqueT).first(Filter().equal(QStringLiteral("empr"), Empr).equal(QStringLiteral("item"), item));
    return r ? r->decimal(QStringLiteral("sreq")).toString(0) : QStringLiteral("none");
}

} // namespace

// Each test builds its own installation, so the tests share no data and can run in any order.
class TstOrderBalance : public QObject
{
    Q_OBJECT

private slots:
    // These are global data rows: Qt Test runs every test function once for each of them, and
    // balances() once for each pairing with its own rows.
    void initTestCase_data() { fattest::addBackendRows(); }

    void balances_data()
    {
        QTest::addColumn<QString>("order");  // order lines: item=ordered
        QTest::addColumn<QString>("script"); // see run()
        QTest::addColumn<QString>("qtda");   // per order line, key order
        QTest::addColumn<QString>("qtdeped"); // "invoice:takes" per invoice still stored
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("totqtda");
        QTest::addColumn<bool>("bloq");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("dfat"); // the invoice whose issue date it is; 0 none

        QTest::newRow("line 10, invoice 4") << "A=10" << "+1 A4" << "4" << "1:4" << "6" << "4" << false << "P" << 1;
        QTest::newRow("a second invoice of 6 closes it")
            << "A=10" << "+1 A4;+2 A6" << "10" << "1:4 2:6" << "0" << "10" << true << "A" << 2;
        // The take is capped at what is open: 12 asked of 10 leaves qtda 10 and saldo 0, which
        // closes the order (bloq true, situacao A).
        QTest::newRow("12 asked of 10 open takes 10") << "A=10" << "+1 A12" << "10" << "1:10" << "0" << "10" << true << "A" << 1;
        QTest::newRow("deleting it reopens the order")
            << "A=10" << "+1 A12;-1" << "0" << "" << "10" << "0" << false << "N" << 1;
        // Deleting invoice 2 returns its 6, so qtda goes from 10 to 4 and saldo from 0 to 6. dfat
        // stays on 2 March; a give-back does not move it back to the date of invoice 1.
        QTest::newRow("4 and 6, the 6 deleted") << "A=10" << "+1 A4;+2 A6;-2" << "4" << "1:4" << "6" << "4" << false << "P" << 2;
        QTest::newRow("two-line order billed on one line")
            << "A=10 B=5" << "+1 A10" << "10,0" << "1:10" << "5" << "10" << false << "P" << 1;
        // The second line sees what the first already took: 5 of 7, then the remaining 2.
        QTest::newRow("two invoice lines of one material against 7 open")
            << "A=7" << "+1 A5 A5" << "7" << "1:5,2" << "0" << "7" << true << "A" << 1;
        QTest::newRow("item-list edit 4 to 6") << "A=10" << "+1 A4;=1 A6" << "6" << "1:6" << "4" << "6" << false << "P" << 1;
        // Invoice 1 drops from 4 to 3 while invoice 2 keeps its 2, so qtda is 5. dfat stays with
        // invoice 2, since editing the older invoice must not pull it back.
        QTest::newRow("item-list edit after a later invoice keeps its date")
            << "A=10" << "+1 A4;+2 A2;=1 A3" << "5" << "1:3 2:2" << "5" << "5" << false << "P" << 2;
        // X is not on the order, so the edited line takes 0 and the 10 taken before are returned.
        // The status goes back to N, but dfat remains from the first save.
        QTest::newRow("item-list edit off the order's material gives all back")
            << "A=10" << "+1 A10;=1 X1" << "0" << "1:0" << "10" << "0" << false << "N" << 1;
        QTest::newRow("header-only save consumes nothing again")
            << "A=10" << "+1 A4;~1;~1" << "4" << "1:4" << "6" << "4" << false << "P" << 1;
        // Nothing was ever taken here, so dfat stays empty, unlike the rows where a take was made
        // and later returned.
        QTest::newRow("a missing order line changes nothing")
            << "A=10" << "+1 X4" << "0" << "1:0" << "10" << "0" << false << "N" << 0;
        // Index 1 is the B line: its 5 come back, and the order's total of 15 less the 4 still
        // billed leaves saldo 11.
        QTest::newRow("one line deleted gives back its take")
            << "A=10 B=5" << "+1 A4 B5;/1 1" << "4,0" << "1:4" << "11" << "4" << false << "P" << 1;
        QTest::newRow("deleting a line of a closed order reopens it")
            << "A=10" << "+1 A6 A4;/1 0" << "4" << "1:4" << "6" << "4" << false << "P" << 1;
        // The invoice took 8 but qtda has been set to 3, so a plain subtraction would give -5. It
        // must stop at 0, with saldo back at the ordered 10.
        QTest::newRow("a give-back never takes qtda below 0")
            << "A=10" << "+1 A8;!A3;-1" << "0" << "" << "10" << "0" << false << "N" << 1;
        QTest::newRow("the order named on the line") << "A=10" << "+1 A4@" << "4" << "1:4" << "6" << "4" << false << "P" << 1;
    }

    // Through the store's save and delete and the line delete, so the hooks are what is tested.
    void balances()
    {
        FAT_BACKEND(inst);
        QFETCH(QString, order);
        QFETCH(QString, script);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false);
        addOrder(db, order);
        InvoiceStore store(db);
        installInvoiceSteps(store);
        run(db, store, script);
        // A failed check inside run() does not end this function; going on would only add
        // misleading failures from a half-run script.
        if (QTest::currentTestFailed())
            return;

        QStringList qtda;
        for (const Row &l : orderLines(db))
            qtda << l.decimal(QStringLiteral("qtda")).toString(0);
        QTEST(qtda.join(u','), "qtda");
        QStringList perInvoice;
        // Deleted invoices are skipped, which is why rows that delete their only invoice expect an
        // empty text. Scripts in the table must keep to numbers 1 to 3 to be seen here.
        for (int n = 1; n <= 3; ++n)
            if (store.exists(keyOf(n)))
                perInvoice << QString::number(n) + u':' + takes(db, n);
        QTEST(perInvoice.join(u' '), "qtdeped");
        const Row h = *db.table(PedidosT).first(Filter().equal(QStringLiteral("nped"), Order));
        QTEST(h.decimal(QStringLiteral("saldo")).toString(0), "saldo");
        QTEST(h.decimal(QStringLiteral("totqtda")).toString(0), "totqtda");
        QTEST(h.logical(QStringLiteral("bloq")), "bloq");
        QTEST(h.text(QStringLiteral("situacao")), "situacao");
        QFETCH(int, dfat);
        QCOMPARE(h.date(QStringLiteral("dfat")), dfat ? issued(dfat) : QDate());
    }

    // A composed material (part quantity 2): the reservation falls by what was taken from the
    // order line, not by what was billed, and comes back on every give-back; an invoice
    // without an order, and the switch off, leave it alone; a material without a balance row
    // gets none.
    void reservations()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, true);
        addOrder(db, QStringLiteral("A=5 B=3"));
        addBalance(db, QStringLiteral("A"), "100");
        addBalance(db, QStringLiteral("P"), "100");
        Row part;
        part.set(QStringLiteral("item"), QStringLiteral("A"));
        part.set(QStringLiteral("item_compo"), QStringLiteral("P"));
        part.setDecimal(QStringLiteral("qtde"), Decimal(2));
        QVERIFY(db.table(QStringLiteral("geral.composic")).insert(part).ok());
        InvoiceStore store(db);
        installInvoiceSteps(store);
        const auto both = [&] { return reserved(db, QStringLiteral("A")) + u'/' + reserved(db, QStringLiteral("P")); };

        Invoice plain = newInvoice(9, QStringLiteral("A3"), false);
        QVERIFY(store.save(plain).ok());
        QCOMPARE(both(), QStringLiteral("100/100"));

        // Line A bills 8 but only 5 are open, so A falls by 5 to 95 and its part P by 5 x 2 to 90.
        // Subtracting the billed quantity would have given 92 and 84.
        run(db, store, QStringLiteral("+1 A8 B2"));
        QCOMPARE(both(), QStringLiteral("95/90"));
        QCOMPARE(reserved(db, QStringLiteral("B")), QStringLiteral("none"));
        // The take of A shrinks from 5 to 3, so 2 of A and 4 of P return: 97 and 94.
        run(db, store, QStringLiteral("=1 A3 B2"));
        QCOMPARE(both(), QStringLiteral("97/94"));
        run(db, store, QStringLiteral("~1"));
        QCOMPARE(both(), QStringLiteral("97/94"));
        run(db, store, QStringLiteral("/1 0"));
        QCOMPARE(both(), QStringLiteral("100/100"));
        // After the line delete only B2 is stored, so this edit turns that line into A5 and
        // appends a new B2. Deleting the invoice must then return everything.
        run(db, store, QStringLiteral("=1 A5 B2;-1"));
        QCOMPARE(both(), QStringLiteral("100/100"));
        // Still just A and P: billing and returning B must not have created a balance for it.
        QCOMPARE(db.table(EstoqueT).count(), 2);

        // With integramat off the order is still billed, as the take of 5 shows, while the
        // reservations do not move.
        setParametr(db, false);
        run(db, store, QStringLiteral("+2 A5"));
        QCOMPARE(both(), QStringLiteral("100/100"));
        QCOMPARE(takes(db, 2), QStringLiteral("5"));
    }

    // An invoice whose lines name their own orders (as invoices from orders do) bills each
    // order apart, and the service's give-back (as a cancellation calls it) reopens both.
    void linesOfTwoOrders()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false);
        addOrder(db, QStringLiteral("A=10"));
        const QString other = QStringLiteral("        78");
        for (const char *table : {"fatura.compedi", "fatura.pedidos"}) {
            const QString t = QString::fromLatin1(table);
            // The rows are fetched into a list before the loop starts, so the copies inserted into
            // the same table are not visited in turn.
            for (Row r : db.table(t).rows()) {
                // Clearing the id makes the copy a new row instead of one that claims the source
                // row's identity.
                r.setId(0);
                r.set(QStringLiteral("nped"), other);
                // Only the line is lowered to 4; the copied header still says 10. The saldo of 0
                // expected after 4 are billed therefore has to come from the order's lines, not
                // from subtracting from the stored header.
                if (t == CompediT)
                    r.setDecimal(QStringLiteral("qtde"), Decimal(4));
                QVERIFY(db.table(t).insert(r).ok());
            }
        }
        InvoiceStore store(db);
        Invoice inv = newInvoice(1, QStringLiteral("A4@ A6@"));
        inv.lines[1].nped = other;
        QVERIFY(store.save(inv).ok());
        {
            Transaction t(db);
            // No steps are installed on this store, so the save has not billed the orders; this
            // call does it, inside a transaction the test opens and commits itself.
            QVERIFY(OrderBalance(db).pedidos(inv).ok());
            QVERIFY(t.commit());
        }
        // The first line takes its full 4 from an order of 10; the second asks 6 of an order of 4
        // and takes 4.
        QCOMPARE(takes(db, 1), QStringLiteral("4,4"));
        // Reads as saldo/totqtda/situacao, followed by "*" when the order is blocked and "-" when
        // it is not.
        const auto state = [&](const QString &nped) {
            const Row h = *db.table(PedidosT).first(Filter().equal(QStringLiteral("nped"), nped));
            return h.decimal(QStringLiteral("saldo")).toString(0) + u'/' + h.decimal(QStringLiteral("totqtda")).toString(0)
                + u'/' + h.text(QStringLiteral("situacao")) + (h.logical(QStringLiteral("bloq")) ? u'*' : u'-');
        };
        QCOMPARE(state(Order), QStringLiteral("6/4/P-"));
        QCOMPARE(state(other), QStringLiteral("0/4/A*"));

        const Invoice stored = *store.load(keyOf(1));
        {
            Transaction t(db);
            QVERIFY(OrderBalance(db).cancela_pedido(stored).ok());
            QVERIFY(t.commit());
        }
        QCOMPARE(state(Order), QStringLiteral("10/0/N-"));
        QCOMPARE(state(other), QStringLiteral("4/0/N-"));
    }

    // A refusal at the last write of a save, of a delete, of a line delete and of an item-list
    // edit: orders, lines, reservations and invoices as they were.
    void refusalLeavesEverything()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, true);
        addOrder(db, QStringLiteral("A=10 B=5"));
        addBalance(db, QStringLiteral("A"), "50");
        InvoiceStore store(db);
        installInvoiceSteps(store);

        // A rule refuses a write by returning a message. The accepting rule then replaces it on
        // the same table, so that the next step can go through.
        const auto refuse = [](Database &, const Row &, const Row *) { return QStringLiteral("recusado no teste"); };
        const auto accept = [](Database &, const Row &, const Row *) { return QString(); };
        QStringList before = snapshot(db);
        // Refusing a late write is the point: the invoice, order and reservation changes made
        // earlier in the same save have to be rolled back for the snapshots to match.
        db.setInsertRule(QStringLiteral("fatura.comissao"), refuse);
        Invoice inv = newInvoice(1, QStringLiteral("A4 B5"));
        inv.nota.vend = 3;
        QVERIFY(!store.save(inv).ok());
        QCOMPARE(snapshot(db), before);
        db.setInsertRule(QStringLiteral("fatura.comissao"), accept);
        QVERIFY(store.save(inv).ok());
        // The same invoice saves once the rule is lifted, and the take of 4 brings the reservation
        // from 50 to 46, showing that the refused attempt had not already counted.
        QCOMPARE(reserved(db, QStringLiteral("A")), QStringLiteral("46"));

        before = snapshot(db);
        db.setUpdateRule(QStringLiteral("fatura.comissao"), refuse);
        Invoice edited = *store.load(keyOf(1));
        // Going from 4 to 9 would alter the take, the balance and the reservation, so any of them
        // surviving the refusal would show in the snapshot.
        edited.lines[0].qtde = Decimal(9);
        QVERIFY(!store.save(edited, InvoiceStore::Lines::Replace).ok());
        QCOMPARE(snapshot(db), before);
        db.setUpdateRule(QStringLiteral("fatura.comissao"), accept);

        db.setDeleteCheck(QStringLiteral("fatura.nota"), [](Database &, const Row &) { return QStringLiteral("não"); });
        QVERIFY(!store.remove(keyOf(1)).ok());
        QCOMPARE(snapshot(db), before);
        db.setDeleteCheck(QStringLiteral("fatura.nota"), [](Database &, const Row &) { return QString(); });

        db.setUpdateRule(QStringLiteral("fatura.nota"), refuse);
        Nota totals = store.load(keyOf(1))->nota;
        // Passing totals makes the line delete write the header too, and that is the update
        // refused here; the line and its take must come back with it.
        QVERIFY(!removeLine(db, keyOf(1), store.load(keyOf(1))->lines.at(0).id, totals).ok());
        QCOMPARE(snapshot(db), before);
    }

    // Two stations billing one line of 10 at once from the invoice-from-orders window, 10
    // each: one saves, the other is refused with the line named and writes nothing. Once told,
    // the user may accept what is open (nothing here) and the invoice is saved taking that.
    void invoiceFromOrdersRefusesWhatAnotherBilled()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false);
        addOrder(db, QStringLiteral("A=10"));
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int n : {1, 2}) {
            stations.push_back(inst.startHelper(QStringLiteral("biller"),
                                                {QString::number(n), QStringLiteral("pnotaped"), QStringLiteral("A10")}));
            QVERIFY(stations.back()->waitForStarted());
        }
        for (auto &p : stations) {
            // Both stations must report ready before either is told to go. Starting one early
            // would let it finish its save first and the two would never compete.
            QVERIFY2(p->waitForReadyRead(60000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        for (auto &p : stations)
            p->write("go\n");
        for (auto &p : stations)
            QVERIFY(p->waitForBytesWritten(10000));
        QList<int> codes;
        QByteArray refusal;
        for (auto &p : stations) {
            QVERIFY(p->waitForFinished(60000));
            codes << p->exitCode();
            refusal += p->readAllStandardError();
        }
        // Which station wins is not fixed, so the codes are sorted: 0 for the one that saved, 3
        // for the one whose save was refused.
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, (QList<int>{0, 3}));
        QVERIFY2(refusal.contains("faturados por outra estação") && refusal.contains("item A"), refusal.constData());
        QCOMPARE(db.table(QStringLiteral("fatura.nota")).count(), 1);
        QCOMPARE(orderLines(db).at(0).decimal(QStringLiteral("qtda")), Decimal(10));

        InvoiceStore store(db);
        installInvoiceSteps(store);
        Invoice third = newInvoice(3, QStringLiteral("A2"));
        // The origin decides how a shortage is treated: under "pnotaped" asking for more than is
        // open is refused, whereas the default "pnota" caps the take, as in the balances() row
        // with 12 asked of 10.
        third.nota.origem = QStringLiteral("pnotaped");
        const QList<OrderBalance::ShortLine> over = OrderBalance(db).shortLines(nullptr, third);
        QCOMPARE(over.size(), 1);
        QCOMPARE(over.at(0).open, Decimal());
        const QStringList before = snapshot(db);
        const WriteResult refused = store.save(third);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.detail, OrderBalance::shortLinesText(over));
        QCOMPARE(snapshot(db), before);
        // Acceptance is given per line and names the open quantity the user was told. With 0 open
        // the invoice still saves its line of 2, but takes 0 from the order.
        third.lines[0].openAccepted = over.at(0).open;
        QVERIFY(store.save(third).ok());
        QCOMPARE(takes(db, 3), QStringLiteral("0"));
    }

    // Two workstations billing one order line at once (10 open, 8 asked by each): one takes
    // 8, the other what is left.
    void twoStationsShareTheOpenQuantity()
    {
        FAT_BACKEND(inst);
        install(inst);
        Database &db = inst.db();
        setParametr(db, false);
        addOrder(db, QStringLiteral("A=10"));
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int n : {1, 2}) {
            stations.push_back(inst.startHelper(QStringLiteral("biller"), {QString::number(n)}));
            QVERIFY(stations.back()->waitForStarted());
        }
        for (auto &p : stations) {
            QVERIFY2(p->waitForReadyRead(60000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        // Both told before either is waited for (a QProcess writes only when waited on).
        for (auto &p : stations)
            p->write("go\n");
        for (auto &p : stations)
            QVERIFY(p->waitForBytesWritten(10000));
        for (auto &p : stations) {
            QVERIFY(p->waitForFinished(60000));
            // Neither station is refused here, since both use the default origin: the first to
            // save takes 8 of 10 and the second the remaining 2.
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(orderLines(db).at(0).decimal(QStringLiteral("qtda")), Decimal(10));
        QStringList got{takes(db, 1), takes(db, 2)};
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("2"), QStringLiteral("8")}));
        const Row h = *db.table(PedidosT).first();
        QCOMPARE(h.decimal(QStringLiteral("saldo")), Decimal());
        QCOMPARE(h.text(QStringLiteral("situacao")), QStringLiteral("A"));
        QVERIFY(h.logical(QStringLiteral("bloq")));
    }
};

// The helper: a workstation that includes invoice <n> billing 8 of the order's line once
// told to go, so that both stations' saves meet.
static int runBiller(int argc, char **argv)
{
    // A negative result means that this process was not started as a biller, so main() carries on;
    // results from 0 up are exit codes.
    if (qEnvironmentVariable("FAT_DATA_HELPER") != u"biller")
        return -1;
    try {
        Database db(Installation::atRoot(QString::fromLocal8Bit(argv[1])));
        InvoiceStore store(db);
        installInvoiceSteps(store);
        const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
        // Arguments after the installation root are the invoice number, the origin and the line
        // layout. The last two are optional, so a station given just a number bills A8 under the
        // default origin.
        Invoice inv = newInvoice(n, argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("A8"));
        if (argc > 3)
            inv.nota.origem = QString::fromLocal8Bit(argv[3]);
        // std::endl flushes; without that the word could sit in the pipe's buffer while the parent
        // waits for it and this process waits for "go".
        std::cout << "ready" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        const WriteResult w = store.save(inv);
        if (!w) {
            // The parent reads this text to check that the refusal names the line, so it goes to
            // stderr, apart from the "ready" handshake on stdout.
            std::cerr << qPrintable(w.detail) << std::endl;
            return 3;
        }
        return 0;
    } catch (...) {
        // A separate code keeps an exception distinct from an orderly refusal, which the parent
        // expects as 3.
        return 4;
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Helper roles are settled before the tests are reached; a child that fell through to qExec
    // would run the whole suite instead of acting as a station.
    const int biller = runBiller(argc, argv);
    if (biller >= 0)
        return biller;
    const int helper = fattest::runHelper(argc, argv);
    if (helper >= 0)
        return helper;
    TstOrderBalance tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_orderbalance.moc"
