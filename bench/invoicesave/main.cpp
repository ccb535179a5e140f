// Times the save of a new 30-line outgoing invoice with three duplicatas and its agent's
// commission (numbered from the counter, the customer's statistics kept), and its delete, on a
// generated installation holding 200,000 invoices, beside the bare SQL of the same writes.
// Also times the same invoice billing a 30-line sales order (the order balances). Target:
// 30 ms each.
//
//   bench-invoicesave [--notas N] [--linhas L] [--runs R] [--pg CONN] [--pg-only]
//
// --notas invoices already stored (200000), --linhas lines of each (5), --runs timed saves and
// deletes (50). The masters come from the installation generator (500 customers, 50 agents
// and 2,000 materials here). SQLite in a temporary folder; with --pg (a libpq connection
// string of a user that may create databases) also PostgreSQL, in a database made for the run.
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"
#include "documents/invoice.h"
#include "documents/invoicesave.h"
#include "documents/titles.h"

#include "benchutil.h"
#include "generator.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

using fat::Decimal;
using namespace fat::data;
using namespace fat::documents;

namespace {

// Keys are right-aligned text, three characters for the company and ten for the order, so the
// padding is part of the value. Company 1 here equals the rightJustified(3) text that fill stores.
const QString Empr = QStringLiteral("  1");
const QString Order = QStringLiteral("     90001");
// Shared by addOrder and newInvoice, whose lines must pair up one to one when an invoice bills the
// order.
constexpr int Lines = 30;
constexpr int Installments = 3;

QVariant dv(const Decimal &d) { return QVariant::fromValue(d); }

QString material(int n) { return fatbench::RowMaker::materialCode(n); }

// Turns a failed write into a DataError naming the step, which ends the benchmark in main instead
// of letting it time a partial write.
void check(const WriteResult &w, const char *what)
{
    if (!w)
        throw DataError(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), w.detail));
}

// The invoices already there: numbers 1.. of each company, their lines, three duplicatas and
// a commission row each, through the storage layer in batches.
void fill(Database &db, int notas, int linhas, int companies, int customers, int agents)
{
    Table nota = db.table(QStringLiteral("fatura.nota"));
    Table compnota = db.table(QStringLiteral("fatura.compnota"));
    Table duplicat = db.table(QStringLiteral("fatura.duplicat"));
    Table comissao = db.table(QStringLiteral("fatura.comissao"));
    const QDate start(2024, 1, 1);
    fatbench::Stopwatch watch;
    constexpr int Batch = 2000;
    for (int first = 0; first < notas; first += Batch) {
        // One transaction per 2,000 invoices, with their lines, titles and commissions, avoids
        // both a commit per row and a single huge transaction.
        Transaction t(db);
        for (int i = first; i < std::min(notas, first + Batch); ++i) {
            // Companies rotate fastest: with 10 of them, i = 0 is invoice 1 of company 1, i = 9
            // invoice 1 of company 10 and i = 10 invoice 2 of company 1.
            Nota n = newNota(QString::number(i % companies + 1).rightJustified(3), Saida, QStringLiteral("pnota"));
            n.nota = alignedNumber(QString::number(i / companies + 1));
            // Spreads the dates over 1,000 days from the start, up to 26 September 2026, so stored
            // invoices are older than the timed ones. 1000LL keeps the product from overflowing an
            // int above about 2.1 million invoices.
            n.emissao = n.dsaida = start.addDays(i * 1000LL / std::max(1, notas));
            n.clie = i % customers + 1;
            n.vend = i % agents + 1;
            n.pcomi = Decimal(3);
            n.nparc = Installments;
            // The fixed amounts below agree with this total: three duplicatas of 100 make 300, and
            // the 3 percent commission is 9.
            n.totprod = n.totnota = Decimal(300);
            Row h = InvoiceStore::toRow(n);
            check(nota.insert(h), "nota");
            for (int l = 0; l < linhas; ++l) {
                Compnota c;
                c.item = material((i * 7 + l) % 2000);
                c.nomeitem = QStringLiteral("Material %1").arg(c.item);
                c.qtde = Decimal(l + 1);
                c.punit = Decimal(10);
                c.ptotal = Decimal(10 * (l + 1));
                Row r = InvoiceStore::toRow(c, InvoiceKey::of(n));
                check(compnota.insert(r), "compnota");
            }
            // Each duplicata is named by the invoice number plus a letter: A falls due after 30
            // days, B after 60 and C after 90.
            for (int k = 0; k < Installments; ++k) {
                Row d;
                d.set(QStringLiteral("empr"), n.empr);
                d.set(QStringLiteral("nota"), n.nota);
                d.set(QStringLiteral("dupl"), n.nota + QChar(u'A' + k));
                d.set(QStringLiteral("emissao"), n.emissao);
                d.set(QStringLiteral("vcto"), n.emissao.addDays(30 * (k + 1)));
                d.set(QStringLiteral("valor"), dv(Decimal(100)));
                check(duplicat.insert(d), "duplicat");
            }
            Row c;
            c.set(QStringLiteral("empr"), n.empr);
            c.set(QStringLiteral("vend"), n.vend);
            c.set(QStringLiteral("nota"), n.nota);
            c.set(QStringLiteral("emissao"), n.emissao);
            c.set(QStringLiteral("valor"), dv(Decimal(9)));
            check(comissao.insert(c), "comissao");
        }
        if (!t.commit())
            throw DataError(t.error());
        // The carriage return rewrites the same console line, and without a newline the text may
        // wait in the buffer, hence the flush.
        std::printf("\r  %d notas (%.0f s)", std::min(notas, first + Batch), watch.seconds());
        std::fflush(stdout);
    }
    std::printf("\n");
}

// Turns automatic numbering on and sets the next outgoing number. A stored parameter row is reused
// through its id, so r.id() then selects update; with no row yet the id stays unset and a row is
// inserted.
void setParametr(Database &db, qint64 next)
{
    Table p = db.table(QStringLiteral("fatura.parametr"));
    Row r;
    if (const std::optional<Row> stored = p.first())
        r.setId(stored->id());
    r.set(QStringLiteral("autonota"), true);
    r.setDecimal(QStringLiteral("numerosai"), Decimal(next));
    check(r.id() ? p.update(r) : p.insert(r), "parametr");
}

// The order the order-billing invoices bill: 30 lines with plenty open.
void addOrder(Database &db)
{
    Row h;
    h.set(QStringLiteral("empr"), Empr);
    h.set(QStringLiteral("nped"), Order);
    h.set(QStringLiteral("situacao"), QStringLiteral("N"));
    check(db.table(QStringLiteral("fatura.pedidos")).insert(h), "pedidos");
    // The step of 13 gives 30 different materials, 0 to 377, and newInvoice repeats it for
    // matching items. The largest quantity billed per line is 8.250, so an open quantity of
    // 1,000,000 outlasts the repeated runs.
    for (int l = 0; l < Lines; ++l) {
        Row r;
        r.set(QStringLiteral("empr"), Empr);
        r.set(QStringLiteral("nped"), Order);
        r.set(QStringLiteral("item"), material(l * 13));
        r.set(QStringLiteral("nomeitem"), QStringLiteral("Material %1").arg(material(l * 13)));
        r.setDecimal(QStringLiteral("qtde"), Decimal(1000000));
        check(db.table(QStringLiteral("fatura.compedi")).insert(r), "compedi");
    }
}

// run varies the customer, agent and materials and must not be negative, since a negative
// remainder would give codes outside the generated masters.
Invoice newInvoice(Database &db, int run, bool billsOrder)
{
    Invoice inv;
    inv.nota = newNota(Empr, Saida, QStringLiteral("pnota"), QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    // The invoice carries a placeholder until it is saved; the real number is taken from the
    // counter inside the timed save.
    inv.nota.nota = newPlaceholder(db, Empr);
    inv.nota.clie = 1 + run % 400;
    inv.nota.vend = 1 + run % 50;
    inv.nota.pcomi = Decimal::fromMantissa(350, 2);
    inv.nota.nparc = Installments;
    inv.nota.ndias = 30;
    if (billsOrder)
        inv.nota.nped = Order;
    Decimal total;
    for (int l = 0; l < Lines; ++l) {
        Compnota c;
        // An order invoice has to use the items of addOrder. Otherwise run * 31 shifts the
        // starting material from round to round, so that rounds do not keep touching the same
        // rows.
        c.item = material(billsOrder ? l * 13 : (run * 31 + l * 7) % 2000);
        c.nomeitem = QStringLiteral("Material %1").arg(c.item);
        c.unid = QStringLiteral("UN");
        // Quantities go from 1.000 to 8.250 in steps of 0.250, and prices start at 12.345678, so
        // the products need real rounding.
        c.qtde = Decimal::fromMantissa(1000 + l * 250, 3);
        c.punit = Decimal::fromMantissa(12345678 + l, 6);
        c.ptotal = (c.qtde * c.punit).rounded(3);
        c.icms = Decimal(18);
        // The header total adds lines already rounded to cents. For l = 1, 1.250 x 12.345679 is
        // 15.43209875, kept as 15.432 on the line and added as 15.43.
        total += c.ptotal.rounded(2);
        inv.lines << c;
    }
    inv.nota.totprod = inv.nota.totnota = total;
    return inv;
}

// The save as the window makes it: the installment dialog's duplicatas under the inclusion's
// placeholder, then the store's save (number, header, lines, order, statistics, commission,
// titles renamed), in one transaction.
void layerSave(Database &db, InvoiceStore &store, Invoice &inv)
{
    // Titles and invoice share this transaction, and a failed check throws before the commit. inv
    // is taken by reference because the caller builds the key for the later delete from it after
    // the save.
    Transaction t(db);
    Regeneration r;
    r.kind = TitleKind::Duplicata;
    r.invoice = {inv.nota.empr, inv.nota.nota};
    r.nparc = inv.nota.nparc;
    r.ndias = inv.nota.ndias;
    r.totnota = inv.nota.totnota;
    r.emissao = inv.nota.emissao;
    r.clie = inv.nota.clie;
    check(TitlesService(db).atualiza_parcela(r), "duplicatas");
    check(store.save(inv), "save");
    if (!t.commit())
        throw DataError(t.error());
}

// ---- the bare SQL of the same writes: statements prepared once, values converted beforehand

QHash<QString, QSqlQuery> kept;

// Prepares each SQL text once and afterwards only rebinds it. The returned reference points into
// kept, where adding a statement may move the entries, so a caller must finish reading before the
// next call. The key holds no connection, so kept must be emptied before another database is used.
QSqlQuery &run(Database &db, const QString &sql, const QVariantList &binds)
{
    auto it = kept.find(sql);
    if (it == kept.end()) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DataError(q.lastError().text());
        it = kept.insert(sql, q);
    }
    // Binds are positional: their order must be that of the question marks in the SQL.
    for (int i = 0; i < binds.size(); ++i)
        it->bindValue(i, binds[i]);
    if (!it->exec())
        throw DataError(it->lastError().text() + QStringLiteral(" (") + sql + u')');
    return *it;
}

struct BareInsert
{
    QString sql;
    QVariantList values;
    int nota = -1; // where the invoice number goes
};

// Lists every dictionary field in order and gives the ones absent from the row their blank value.
// All rows of a table therefore share one SQL text, and so one prepared statement in run.
BareInsert bareInsert(Database &db, const QString &table, const Row &row)
{
    const TableDef &def = db.dictionary().require(table);
    QStringList names, marks;
    BareInsert out;
    for (const FieldDef &f : def.fields) {
        // Taken before the name is appended, so the size is this column's index: 2 if nota is the
        // third field. bareSave overwrites the value at that position.
        if (f.name == u"nota")
            out.nota = int(names.size());
        names << f.name;
        marks << QStringLiteral("?");
        // Conversion to the driver's form happens here, ahead of the clock, so the bare timing
        // covers the statements themselves.
        out.values << db.toSql(f, row.contains(f.name) ? row.value(f.name) : Table::blankValue(f));
    }
    out.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','));
    return out;
}

// What the bare save writes, ready to bind.
struct BareInvoice
{
    // Kept apart from the header because bareSave finds the titles by it after the header's own
    // number has been settled.
    QString placeholder;
    QString empr;
    BareInsert header;
    QList<BareInsert> lines;
    QList<BareInsert> titles;
    // Already converted for the customer columns clie, duco and vuco, ready for the statistics
    // update.
    QVariant clie, emissao, totnota;
    BareInsert commission;
    QVariant vend;
};

// Has to run before the save it mirrors and outside the timed span. Header, lines and titles still
// hold the placeholder; bareSave puts the real number in.
BareInvoice bareOf(Database &db, const Invoice &inv)
{
    BareInvoice b;
    b.placeholder = inv.nota.nota;
    b.empr = inv.nota.empr;
    b.header = bareInsert(db, QStringLiteral("fatura.nota"), InvoiceStore::toRow(inv.nota));
    for (const Compnota &l : inv.lines)
        b.lines << bareInsert(db, QStringLiteral("fatura.compnota"), InvoiceStore::toRow(l, InvoiceKey::of(inv.nota)));
    const TableDef &dup = db.dictionary().require(QStringLiteral("fatura.duplicat"));
    for (int k = 0; k < Installments; ++k) {
        Row d;
        d.set(QStringLiteral("empr"), inv.nota.empr);
        d.set(QStringLiteral("nota"), inv.nota.nota);
        d.set(QStringLiteral("dupl"), inv.nota.nota + QChar(u'A' + k));
        d.set(QStringLiteral("emissao"), inv.nota.emissao);
        d.set(QStringLiteral("vcto"), inv.nota.emissao.addDays(30 * (k + 1)));
        d.set(QStringLiteral("valor"), dv(inv.nota.totnota.divided(Decimal(Installments), 2)));
        d.set(QStringLiteral("ndias"), 30 * (k + 1));
        b.titles << bareInsert(db, dup.qualifiedName(), d);
    }
    const TableDef &cli = db.dictionary().require(QStringLiteral("geral.clientes"));
    b.clie = db.toSql(*cli.field(QStringLiteral("clie")), dv(Decimal(inv.nota.clie)));
    b.emissao = db.toSql(*cli.field(QStringLiteral("duco")), inv.nota.emissao);
    b.totnota = db.toSql(*cli.field(QStringLiteral("vuco")), dv(inv.nota.totnota));
    Row c;
    c.set(QStringLiteral("empr"), inv.nota.empr);
    c.set(QStringLiteral("vend"), inv.nota.vend);
    c.set(QStringLiteral("emissao"), inv.nota.emissao);
    c.set(QStringLiteral("pcomi"), dv(inv.nota.pcomi));
    // The product keeps six decimals and only the division rounds to cents: 300.00 at 3.50 percent
    // gives 1050, then 10.50.
    c.set(QStringLiteral("valor"), dv(inv.nota.totprod.multiplied(inv.nota.pcomi, 6).divided(Decimal(100), 2)));
    c.set(QStringLiteral("totnota"), dv(inv.nota.totprod));
    c.set(QStringLiteral("clie"), inv.nota.clie);
    // The row sets no nota, so a blank is bound for it; its index is recorded all the same, and
    // bareSave fills in the number.
    b.commission = bareInsert(db, QStringLiteral("fatura.comissao"), c);
    b.vend = db.toSql(*db.dictionary().require(QStringLiteral("fatura.comissao")).field(QStringLiteral("vend")),
                      dv(Decimal(inv.nota.vend)));
    return b;
}

// On SQLite, IMMEDIATE takes the write lock at the start instead of at the first write; PostgreSQL
// has no such form.
void begin(Database &db) { db.exec(db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")); }

// Returns the number taken.
QString bareSave(Database &db, BareInvoice &b)
{
    begin(db);
    // The column's number of decimals is needed twice: to add one whole unit in the stored form
    // and to read the result back.
    const int numero = db.dictionary().require(QStringLiteral("fatura.parametr")).field(QStringLiteral("numerosai"))->decimals;
    // As in layerSave, the titles are written first, under the placeholder, and renamed once the
    // number is known.
    for (const BareInsert &t : std::as_const(b.titles))
        run(db, t.sql, t.values);
    // One statement advances the counter and returns the value after the increase, hence the minus
    // 1: a counter at 21000 comes back as 21001 and the invoice gets 21000. finish() then closes
    // the result but keeps the statement prepared.
    QSqlQuery &n = run(db,
                       QStringLiteral("UPDATE fatura.parametr SET numerosai = numerosai + %1 RETURNING numerosai")
                           .arg(db.numericUnit(numero)),
                       {});
    n.next();
    const QString number = alignedNumber(QString::number(db.decimalFromSql(n.value(0), numero).toInteger() - 1));
    n.finish();
    // Looks up whether the number is already held. The answer is fetched and dropped, as only the
    // cost of the query matters here.
    QSqlQuery &held = run(db, QStringLiteral("SELECT 1 FROM fatura.nota WHERE empr = ? AND entsaida = ? AND nota = ?"),
                          {b.empr, QStringLiteral("S"), number});
    held.next();
    held.finish();
    QSqlQuery &titles =
        run(db, QStringLiteral("SELECT id FROM fatura.duplicat WHERE empr = ? AND nota = ? ORDER BY empr, nota, dupl"),
            {b.empr, b.placeholder});
    // The ids are collected before any update, because the updates change the very rows being read
    // and the next run may move the query behind titles.
    QList<qint64> ids;
    while (titles.next())
        ids << titles.value(0).toLongLong();
    titles.finish();
    // The select is ordered by dupl, so k matches the original letter: the second id was
    // placeholder B and becomes number B.
    for (int k = 0; k < ids.size(); ++k)
        run(db, QStringLiteral("UPDATE fatura.duplicat SET nota = ?, dupl = ? WHERE id = ?"),
            {number, number + QChar(u'A' + k), ids[k]});
    b.header.values[b.header.nota] = number;
    run(db, b.header.sql, b.header.values);
    for (BareInsert &l : b.lines) {
        l.values[l.nota] = number;
        run(db, l.sql, l.values);
    }
    // The customer is found by code and updated by id, so two statements are timed for the
    // statistics.
    QSqlQuery &c = run(db, QStringLiteral("SELECT id, vmco FROM geral.clientes WHERE clie = ? LIMIT 1"), {b.clie});
    c.next();
    const qint64 clieId = c.value(0).toLongLong();
    c.finish();
    run(db, QStringLiteral("UPDATE geral.clientes SET duco = ?, vuco = ? WHERE id = ?"), {b.emissao, b.totnota, clieId});
    QSqlQuery &s = run(db, QStringLiteral("SELECT id FROM fatura.comissao WHERE empr = ? AND vend = ? AND nota = ? LIMIT 1"),
                       {b.empr, b.vend, number});
    s.next();
    s.finish();
    b.commission.values[b.commission.nota] = number;
    run(db, b.commission.sql, b.commission.values);
    db.exec(QStringLiteral("COMMIT"));
    return number;
}

// Removes the dependent rows first and the header last, by the id read at the start. The
// customer's statistics and the counter are left as they are, so the next save takes a new number.
void bareDelete(Database &db, const QString &empr, const QString &number, const QVariant &vend)
{
    begin(db);
    QSqlQuery &h = run(db, QStringLiteral("SELECT id FROM fatura.nota WHERE empr = ? AND entsaida = ? AND nota = ?"),
                       {empr, QStringLiteral("S"), number});
    h.next();
    const qint64 id = h.value(0).toLongLong();
    h.finish();
    run(db, QStringLiteral("DELETE FROM fatura.compnota WHERE empr = ? AND nota = ? AND entsaida = ?"),
        {empr, number, QStringLiteral("S")});
    run(db, QStringLiteral("DELETE FROM fatura.comissao WHERE empr = ? AND vend = ? AND nota = ?"), {empr, vend, number});
    run(db, QStringLiteral("DELETE FROM fatura.fichas WHERE empr = ? AND nota = ?"), {empr, number});
    run(db, QStringLiteral("DELETE FROM fatura.duplicat WHERE empr = ? AND nota = ?"), {empr, number});
    run(db, QStringLiteral("DELETE FROM fatura.nota WHERE id = ?"), {id});
    db.exec(QStringLiteral("COMMIT"));
}

// Expects sorted, non-empty times and compares the median, the 26th of 50; a median equal to the
// target passes.
bool within(const std::vector<double> &ms, double target) { return ms[ms.size() / 2] <= target; }

int measure(Database &db, const QString &backend, int notas, int linhas, int runs)
{
    fatbench::Sizes sizes;
    sizes.companies = 10;
    sizes.customers = 500;
    sizes.suppliers = 100;
    sizes.materials = 2000;
    sizes.suppliersPerMaterial = 1;
    sizes.agents = 50;
    fatbench::RowMaker maker;
    std::printf("%s: generating the masters and %d invoices of %d lines\n", qPrintable(backend), notas, linhas);
    fatbench::generateInstallation(db, sizes, maker);
    fill(db, notas, linhas, sizes.companies, sizes.customers, sizes.agents);
    // Starts the counter 1,000 beyond the numbers fill gave out: 200,000 invoices over 10
    // companies reach 20,000 each, so the first new one is 21000.
    setParametr(db, notas / sizes.companies + 1000);
    addOrder(db);

    InvoiceStore store(db);
    installInvoiceSteps(store);
    std::vector<double> save, remove, bareSaveMs, bareRemoveMs, orderSave, orderRemove;
    // Warm-up rounds have negative i and do the full work, but are dropped before recording. i + 5
    // keeps the argument of newInvoice at 0 or more.
    for (int i = -5; i < runs; ++i) { // five rounds of warm-up
        // All three invoices, and the bare one's converted values, are built before the stopwatch
        // starts, so their preparation is not timed.
        Invoice inv = newInvoice(db, i + 5, false);
        Invoice bare = newInvoice(db, i + 5, false);
        BareInvoice b = bareOf(db, bare);
        Invoice ordered = newInvoice(db, i + 5, true);
        fatbench::Stopwatch w;
        layerSave(db, store, inv);
        const double s1 = w.seconds() * 1000;
        w.restart();
        // Each save is undone before the next is timed, so every round meets the same number of
        // stored invoices. The key is read from inv after the save, when the placeholder no longer
        // applies.
        check(store.remove(InvoiceKey::of(inv.nota)), "remove");
        const double r1 = w.seconds() * 1000;
        w.restart();
        const QString number = bareSave(db, b);
        const double s2 = w.seconds() * 1000;
        w.restart();
        bareDelete(db, b.empr, number, b.vend);
        const double r2 = w.seconds() * 1000;
        w.restart();
        layerSave(db, store, ordered);
        const double s3 = w.seconds() * 1000;
        w.restart();
        check(store.remove(InvoiceKey::of(ordered.nota)), "remove");
        const double r3 = w.seconds() * 1000;
        if (i < 0)
            continue;
        save.push_back(s1);
        remove.push_back(r1);
        bareSaveMs.push_back(s2);
        bareRemoveMs.push_back(r2);
        orderSave.push_back(s3);
        orderRemove.push_back(r3);
    }
    // Sorting comes before within and the size / 2 lookups, which read the middle element as the
    // median.
    for (auto *v : {&save, &remove, &bareSaveMs, &bareRemoveMs, &orderSave, &orderRemove})
        std::sort(v->begin(), v->end());
    std::printf("%s, %d invoices stored, %d runs (ms)\n", qPrintable(backend), notas, runs);
    fatbench::printSpread("save: 30 lines, 3 dupl., commission", save);
    fatbench::printSpread("  bare SQL of the same writes", bareSaveMs);
    fatbench::printSpread("delete", remove);
    fatbench::printSpread("  bare SQL of the same writes", bareRemoveMs);
    fatbench::printSpread("save billing a 30-line order", orderSave);
    fatbench::printSpread("delete giving the order back", orderRemove);
    fatbench::printMsVersus(backend + QStringLiteral(" save: 30 lines, 3 dupl., commission"), save[save.size() / 2],
                            bareSaveMs[bareSaveMs.size() / 2]);
    fatbench::printMsVersus(backend + QStringLiteral(" delete"), remove[remove.size() / 2],
                            bareRemoveMs[bareRemoveMs.size() / 2]);
    // Only the four medians of the storage layer decide the result; the bare SQL times are printed
    // for comparison.
    const bool ok = within(save, 30) && within(remove, 30) && within(orderSave, 30) && within(orderRemove, 30);
    std::printf("target 30 ms: %s\n", ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int notas = 200000, linhas = 5, runs = 50;
    QString pg;
    bool pgOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that needs a value but stands last matches no branch above the final else, so
        // it prints the usage and exits with 2.
        const bool value = i + 1 < args.size();
        if (a == u"--notas" && value)
            notas = std::max(0, args[++i].toInt());
        else if (a == u"--linhas" && value)
            linhas = std::max(0, args[++i].toInt());
        else if (a == u"--runs" && value)
            runs = std::max(5, args[++i].toInt());
        else if (a == u"--pg" && value)
            pg = args[++i];
        else if (a == u"--pg-only")
            pgOnly = true;
        else {
            std::fprintf(stderr, "uso: bench-invoicesave [--notas N] [--linhas L] [--runs R] [--pg CONN] [--pg-only]\n");
            return 2;
        }
    }
    int status = 0;
    try {
        for (const bool postgres : {false, true}) {
            // PostgreSQL runs only with a connection string, and SQLite is left out only when
            // --pg-only comes with one; --pg-only alone still measures SQLite.
            if ((postgres && pg.isEmpty()) || (!postgres && pgOnly && !pg.isEmpty()))
                continue;
            fatbench::ScratchInstallation inst(postgres ? pg : QString());
            {
                // The inner block closes the database before the scratch installation it lives in
                // is destroyed.
                Database db(inst.installation());
                // Results are combined with or, so one backend missing the target makes the exit
                // code 1 even if the other meets it; 2 is kept for usage and data errors.
                status |= measure(db, inst.backendName(), notas, linhas, runs);
                kept.clear(); // before the connection goes
            }
        }
    } catch (const DataError &e) {
        std::fprintf(stderr, "bench-invoicesave: %s\n", qPrintable(e.message()));
        return 2;
    }
    return status;
}
