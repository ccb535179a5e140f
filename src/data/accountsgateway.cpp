/*
 * Posts an invoice's installments as titles in the accounts tables, or in staging tables from
 * which they are transferred later, and reads a customer's titles back. Posting runs through
 * post(): it checks the tables, then, inside one numbered write, rereads the invoice if asked,
 * locks the numbering, removes the staged titles being replaced and inserts the new rows. The lock
 * must be held before nextNumber() reads the highest number. The readers combine open titles from
 * Debito with settled ones from Debrec and their receipts in Titrec. Missing tables are an
 * expected state, answered with an empty result or a message.
 */
#include "data/accountsgateway.h"

#include "data/database.h"
#include "data/error.h"
#include "data/gatewaywrites.h"
#include "data/sql_p.h"
#include "data/transaction.h"

#include <QSqlQuery>
#include <algorithm>

namespace fat::data {

namespace {

const QString Debito = QStringLiteral("contasbd.debito");
const QString Debrec = QStringLiteral("contasbd.debrec");
const QString Titrec = QStringLiteral("contasbd.titrec");
const QString Credito = QStringLiteral("contasbd.credito");
const QString Tipodoc = QStringLiteral("contasbd.tipodoc");
const QString Tipocobr = QStringLiteral("contasbd.tipocobr");
const QString Refexter = QStringLiteral("contasbd.refexter");
const QString Intpagar = QStringLiteral("fatura.intpagar");
const QString Intreceb = QStringLiteral("fatura.intreceb");

QString f(const char *name) { return QString::fromLatin1(name); }

bool tableIn(const Database &db, const QString &table) { return tablesPresent(db, {table}); }

AccountsPosting failed(const QString &why) { return {false, {}, why}; }

WriteResult refusal(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

} // namespace

QString AccountsPick::shown() const
{
    // Code 5 with the description "Boleto" shows as "05 - Boleto".
    return QStringLiteral("%1 - %2").arg(codigo, 2, 10, QLatin1Char('0')).arg(descr);
}

QString AccountsGateway::tableOf(Target target)
{
    switch (target) {
    case Target::Receivables:
        return Debito;
    case Target::Payables:
        return Credito;
    case Target::StagedPayables:
        return Intpagar;
    case Target::StagedReceivables:
        return Intreceb;
    }
    return Debito;
}

AccountsGateway::Target AccountsGateway::stagingOf(Target target)
{
    // Maps a target to the staging table of its own side; a staging target maps to itself.
    return target == Target::Receivables || target == Target::StagedReceivables ? Target::StagedReceivables
                                                                                : Target::StagedPayables;
}

QString AccountsGateway::stagedMessage()
{
    return QStringLiteral("Os títulos foram gravados para transferência.");
}

QString AccountsGateway::transferredMessage()
{
    return QStringLiteral("Os títulos já foram transferidos para o Contas a Pagar/Receber.");
}

// Removes previously staged titles, all within one transaction. An empty set is a success and
// touches nothing.
WriteResult AccountsGateway::unstage(const StagedTitles &staged)
{
    if (staged.isEmpty())
        return {};
    return inTransaction(db_, [&]() -> WriteResult {
        Table t(db_, tableOf(staged.target));
        for (const qint64 nume : staged.numbers) {
            // The number alone identifies a staged title, because nextNumber() counts staging
            // tables as a whole and not per company. A number that is no longer there is taken as
            // already transferred, and the refusal stops the removal at that point.
            const QList<Row> rows = t.rows(Filter().equal(f("nume"), QVariant::fromValue(Decimal(nume))).limit(1));
            if (rows.isEmpty())
                return refusal(transferredMessage());
            if (WriteResult w = t.remove(rows.first().id()); !w)
                return w;
        }
        return {};
    });
}

bool AccountsGateway::hasTable(const QString &table) const { return tableIn(db_, table); }

// The four tables count as present only together; with one missing, final posting and the customer
// queries treat the whole accounts base as absent.
bool AccountsGateway::present(const Database &db)
{
    return tablesPresent(db, {Debito, Debrec, Titrec, Credito});
}

QString AccountsGateway::absentMessage()
{
    return QStringLiteral("Base de dados do Contas a Pagar/Receber não encontrada.");
}

// Gives the highest number in use plus one. Final tables are numbered separately for each company,
// staging tables across all companies. It reserves nothing: unless lockNumbers() was called
// before, two stations can read the same maximum and get the same number.
qint64 AccountsGateway::nextNumber(Target target, const QString &empresa) const
{
    const QString table = tableOf(target);
    const TableDef &def = db_.dictionary().require(table);
    const bool perCompany = !isStaging(target);
    QVariantList binds;
    QString where;
    if (perCompany) {
        where = QStringLiteral(" WHERE %1 = ?").arg(sql::id(f("empresa")));
        binds << db_.toSql(*def.field(f("empresa")), empresa);
    }
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(sql::id(f("nume")), sql::table(table), where), binds);
    // MAX over no rows is NULL, so the first title gets number 1; with 41 as the highest, the next
    // is 42.
    qint64 top = 0;
    if (q.next() && !q.value(0).isNull())
        top = db_.decimalFromSql(q.value(0), def.field(f("nume"))->decimals).toInteger();
    return top + 1;
}

void AccountsGateway::lockNumbers(Target target, const QString &empresa)
{
    // The lock's name covers the same range as the numbering in nextNumber(): "contasbd.debito:01"
    // for company 01, but plain "fatura.intreceb" for staging. If the two ranges differed,
    // stations sharing a number series would not wait for each other.
    lockNumbering(db_, isStaging(target) ? tableOf(target) : tableOf(target) + QStringLiteral(":") + empresa);
}

void AccountsGateway::lockTransfers(Target target)
{
    // One lock name per table, whatever the company.
    lockNumbering(db_, tableOf(target) + QStringLiteral(":transfer"));
}

// Inserts one title for each installment and appends the number it got to `numbers`. It expects
// the caller to hold the numbering lock, since the maximum is read once and then counted up here.
// On a failed insert it returns at once, with the numbers of the earlier rows still in the list.
WriteResult AccountsGateway::write(Target target, const AccountsInvoice &invoice,
                                   const QList<AccountsInstallment> &rows, const AccountsClassification &c,
                                   const QDate &today, QList<qint64> &numbers)
{
    const bool receivable = target == Target::Receivables || target == Target::StagedReceivables;
    Table titles(db_, tableOf(target));
    const QString number = invoice.nota.trimmed();
    qint64 nume = nextNumber(target, invoice.empr);
    for (const AccountsInstallment &i : rows) {
        const QString ndoc = i.ndoc.trimmed();
        // An installment without a document number is an unused slot and takes no title number:
        // with 7 as the highest and the documents "A", "" and "B", the titles get 8 and 9.
        if (ndoc.isEmpty())
            continue;
        Row r;
        r.set(f("empresa"), invoice.empr);
        r.setDecimal(f("nume"), Decimal(nume));
        // The two sides name their columns differently: party, issue date, value and type are
        // clie, datd, vald and tipd for receivables, forn, datc, valc and tipc for payables. The
        // bank comes from the invoice for receivables but from the classification for payables.
        if (receivable) {
            r.setDecimal(f("clie"), Decimal(invoice.clie));
            r.set(f("datd"), invoice.emissao);
            r.setDecimal(f("vald"), i.valor);
            // The receivables keep the number as stored, leading blanks and all.
            r.set(f("snum"), invoice.nota);
            r.setDecimal(f("tipd"), Decimal(c.tipo));
            r.setDecimal(f("banc"), Decimal(invoice.banc));
        } else {
            r.setDecimal(f("forn"), Decimal(invoice.forn));
            r.set(f("datc"), invoice.emissao);
            r.setDecimal(f("valc"), i.valor);
            // Payables store the trimmed number here, the same text as in nota.
            r.set(f("snum"), number);
            r.setDecimal(f("tipc"), Decimal(c.tipo));
            r.setDecimal(f("banc"), Decimal(c.banc));
        }
        r.set(f("datp"), i.vcto);
        r.setDecimal(f("valp"), i.valor);
        r.set(f("vcto"), i.vcto);
        r.set(f("datit"), today);
        r.set(f("nota"), number);
        r.set(f("dp"), ndoc);
        r.set(f("fat"), ndoc);
        r.setDecimal(f("refe"), Decimal(c.refe));
        r.set(f("numr"), c.numr);
        r.setDecimal(f("cobr"), Decimal(c.cobr));
        r.set(f("descr"), c.descr);
        r.set(f("grup"), c.grup);
        r.set(f("cctp"), c.cctp);
        // vcto and nvcto start as the same date. They must both be filled: customerPosition()
        // filters on vcto, while the readers show nvcto.
        r.set(f("nvcto"), i.vcto);
        // The balance starts at the installment's full value.
        r.setDecimal(f("saldo"), i.valor);
        r.set(f("ccusto"), invoice.custo);
        if (WriteResult w = titles.insert(r); !w)
            return w;
        numbers.append(nume);
        ++nume;
    }
    return {};
}

// The common path of all postings. Staging needs only its own table, so it works where the
// accounts base is absent; final posting needs the target and the whole base. On success the
// result carries the new title numbers, on failure the reason.
AccountsPosting AccountsGateway::post(Target target, const AccountsInvoice &invoice,
                                      const QList<AccountsInstallment> &rows, const AccountsClassification &c,
                                      const QDate &today, const StagedTitles &replacing, const Reread &reread)
{
    if (!hasTable(tableOf(target)) || (!isStaging(target) && !isPresent()))
        return failed(isStaging(target) ? QStringLiteral("Tabela %1 não encontrada.").arg(tableOf(target).section(u'.', 1))
                                        : absentMessage());
    QList<qint64> numbers;
    // The body is written so that it can run more than once: each run copies the invoice and the
    // rows afresh from the arguments and empties `numbers`, so nothing of a failed run carries
    // over.
    const NumberedWrite done = writeNumbered(db_, NumberAttempts, [&] {
        AccountsInvoice now = invoice;
        QList<AccountsInstallment> installments = rows;
        // Comes before the lock because rereading may change the company, and the lock's name
        // depends on it.
        if (reread)
            if (WriteResult w = reread(now, installments); !w)
                return w;
        // Stations numbering the same titles wait for each other here.
        lockNumbers(target, now.empr);
        // Removing the old staged titles belongs to the same write as inserting the new ones, so a
        // refusal here keeps the new ones from being added. Being done before write(), it also
        // affects the numbering: if 11 and 12 were the highest in that table and are removed, the
        // new titles start at 11 again when 10 remains.
        if (WriteResult w = unstage(replacing); !w)
            return w;
        numbers.clear();
        return write(target, now, installments, c, today, numbers);
    });
    if (!done.ok)
        return failed(done.why);
    return {true, numbers, QString()};
}

AccountsPosting AccountsGateway::postReceivables(const AccountsInvoice &invoice,
                                                 const QList<AccountsInstallment> &rows,
                                                 const AccountsClassification &c, const QDate &today)
{
    return post(Target::Receivables, invoice, rows, c, today);
}

AccountsPosting AccountsGateway::postPayables(const AccountsInvoice &invoice, const QList<AccountsInstallment> &rows,
                                              const AccountsClassification &c, bool staged, const QDate &today)
{
    return post(staged ? Target::StagedPayables : Target::Payables, invoice, rows, c, today);
}

// Deletes a company's titles of one invoice from one table. A missing table, or no matching title,
// is a success: there was nothing to remove. Only a failing statement is reported.
WriteResult AccountsGateway::removeFrom(const QString &table, const QString &empresa, const QString &nota)
{
    if (!hasTable(table))
        return {};
    const TableDef &def = db_.dictionary().require(table);
    QString error;
    QSqlQuery q = db_.query();
    // "Without blanks" on both sides: a title of invoice 12 never takes invoice 123 with it.
    if (!db_.tryExec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
                         .arg(sql::table(table), sql::id(f("empresa")), sql::id(f("nota"))),
                     {db_.toSql(*def.field(f("empresa")), empresa), nota.trimmed()}, &error))
        return refusal(error);
    return {};
}

WriteResult AccountsGateway::removeReceivables(const QString &empresa, const QString &nota)
{
    // Only open titles go; settled ones in Debrec and their receipts are left alone.
    return removeFrom(Debito, empresa, nota);
}

WriteResult AccountsGateway::removePayables(const QString &empresa, const QString &nota)
{
    // An invoice's payables may be in the final table, in staging or in both, so both are cleared
    // in one transaction.
    return inTransaction(db_, [&]() -> WriteResult {
        if (WriteResult w = removeFrom(Credito, empresa, nota); !w)
            return w;
        return removeFrom(Intpagar, empresa, nota);
    });
}

// Lists a customer's titles as lines: one for each open title and, for settled ones, one for each
// receipt. A settled title with three receipts therefore fills three lines with the same number.
QList<AccountLine> AccountsGateway::customerAccount(const QString &empresa, int clie) const
{
    QList<AccountLine> out;
    if (!isPresent())
        return out;
    const Filter mine =
        Filter().equal(f("empresa"), empresa).equal(f("clie"), QVariant::fromValue(Decimal(clie)));
    // Fills what the title itself knows. valo starts as the title's full value and is replaced
    // only when a dated receipt is found.
    auto line = [](const Row &r) {
        AccountLine l;
        l.nume = r.decimal(f("nume")).toInteger();
        l.nota = r.text(f("nota"));
        l.dp = r.text(f("dp"));
        l.nvcto = r.date(f("nvcto"));
        l.valo = r.decimal(f("vald"));
        return l;
    };
    // Open titles must be appended before settled ones: the stable sort at the end compares
    // numbers alone and keeps this order among equal ones.
    for (const Row &r : Table(db_, Debito).rows(mine))
        out.append(line(r));
    Table receipts(db_, Titrec);
    for (const Row &r : Table(db_, Debrec).rows(mine)) {
        // Receipts are matched by company and number together, since final titles are numbered per
        // company.
        const QList<Row> paid = receipts.rows(
            Filter().equal(f("empresa"), empresa).equal(f("nume"), QVariant::fromValue(r.decimal(f("nume")))));
        if (paid.isEmpty()) {
            // Nothing received yet: shown as a receipt without date is, still to be received.
            out.append(line(r));
            continue;
        }
        for (const Row &p : paid) {
            AccountLine l = line(r);
            // A receipt without a valid date still gives a line, but with the title's full value
            // and not the receipt's amount.
            l.data = p.date(f("data"));
            if (l.data.isValid())
                l.valo = p.decimal(f("valo"));
            out.append(l);
        }
    }
    // Number order; an open title comes before the receipts of a settled one of its number.
    std::stable_sort(out.begin(), out.end(), [](const AccountLine &a, const AccountLine &b) { return a.nume < b.nume; });
    return out;
}

// Produces the same kind of lines as customerAccount(), but in one SQL query, with optional date
// ranges and a chosen order. Returns false with a reason when the accounts base is absent or the
// query fails.
bool AccountsGateway::customerPosition(const PositionSelection &s, QList<PositionLine> &out, QString *error) const
{
    if (!isPresent()) {
        if (error)
            *error = absentMessage();
        return false;
    }
    // Describes a date column to the converters; it serves every date bound or read here, not only
    // datd.
    const FieldDef day{f("datd"), FieldType::Date, 8, 0};
    QVariantList binds;
    // The same four conditions on open and on settled titles.
    const auto where = [&](const char *t) {
        // Text and values grow together: each "?" added to the condition needs its value appended
        // to binds at the same moment. Since every call appends a full set, it must be called
        // exactly once for each WHERE in the query.
        const QString a = QString::fromLatin1(t);
        QStringList w{a + QStringLiteral(".empresa = ?"), a + QStringLiteral(".clie = ?")};
        binds << s.empresa << db_.decimalToSql(Decimal(s.clie), 0);
        const auto bound = [&](const char *field, const QDate &d, const char *op) {
            // An invalid date leaves that side of the range open: with only vctoFrom set, the
            // titles due on or after that day are taken, without an upper limit.
            if (!d.isValid())
                return;
            w << QStringLiteral("%1.%2 %3 ?").arg(a, QString::fromLatin1(field), QString::fromLatin1(op));
            binds << db_.toSql(day, d);
        };
        bound("vcto", s.vctoFrom, ">=");
        bound("vcto", s.vctoTo, "<=");
        bound("datd", s.emisFrom, ">=");
        bound("datd", s.emisTo, "<=");
        return w.join(QStringLiteral(" AND "));
    };
    // The letters are the table aliases used in the query below, d for open titles and r for
    // settled ones. The open part comes first in the SQL, so its values must be bound first.
    const QString open = where("d");
    const QString settled = where("r");
    // A column name cannot be bound as a value, so the order is picked from these fixed names.
    QString order;
    switch (s.order) {
    case PositionSelection::Order::Nota: order = QStringLiteral("nota"); break;
    case PositionSelection::Order::Titulo: order = QStringLiteral("dp"); break;
    case PositionSelection::Order::Emissao: order = QStringLiteral("datd"); break;
    case PositionSelection::Order::Vencimento: order = QStringLiteral("nvcto"); break;
    }
    // The LEFT JOIN keeps settled titles that have no receipt; their data and valo are NULL and
    // their tid is 0. Within the chosen order, kind puts open titles (0) before settled ones (1),
    // and nume and rid keep the receipts of one title together. The CASE places undated receipts
    // first explicitly, because databases differ in where they sort NULL. tid settles ties between
    // receipts of the same day.
    const QString sql =
        QStringLiteral("SELECT nota, datd, dp, nvcto, data, valo, vald FROM ("
                       "SELECT d.nota, d.datd, d.dp, d.nvcto, CAST(NULL AS DATE) AS data, d.vald AS valo, d.vald, "
                       "0 AS kind, d.nume, d.id AS rid, 0 AS tid FROM contasbd.debito d WHERE %1 "
                       "UNION ALL SELECT r.nota, r.datd, r.dp, r.nvcto, t.data, t.valo, r.vald, 1, r.nume, r.id, "
                       "COALESCE(t.id, 0) FROM contasbd.debrec r LEFT JOIN contasbd.titrec t ON t.empresa = r.empresa "
                       "AND t.nume = r.nume WHERE %2) u ORDER BY %3, kind, nume, rid, "
                       "CASE WHEN data IS NULL THEN 0 ELSE 1 END, data, tid")
            .arg(open, settled, order);
    const int money = 2;
    // Lines are gathered apart and moved to `out` only on success, so a query that fails halfway
    // leaves the caller's list unchanged.
    QList<PositionLine> lines;
    QStringList columns;
    const bool ok = db_.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        PositionLine l;
        l.nota = v.at(0).isNull() ? QString() : v.at(0).toString();
        l.emissao = db_.fromSql(day, v.at(1)).toDate();
        l.dp = v.at(2).isNull() ? QString() : v.at(2).toString();
        l.nvcto = db_.fromSql(day, v.at(3)).toDate();
        l.data = db_.fromSql(day, v.at(4)).toDate();
        // The rule of customerAccount(): a dated receipt shows the amount received, anything else
        // the title's full value. Open titles have no date, so they show vald.
        l.valo = db_.decimalFromSql(l.data.isValid() ? v.at(5) : v.at(6), money);
        lines.append(l);
    }, error);
    if (ok)
        out = std::move(lines);
    return ok;
}

// Reads a code table into (code, description) pairs for a choice list. A missing table gives an
// empty list, not an error, so callers must be ready for no choices.
QList<AccountsPick> AccountsGateway::picks(const QString &table) const
{
    QList<AccountsPick> out;
    if (!hasTable(table))
        return out;
    for (const Row &r : Table(db_, table).rows())
        out.append({int(r.decimal(f("codigo")).toInteger()), r.text(f("descr"))});
    return out;
}

QList<AccountsPick> AccountsGateway::documentTypes() const { return picks(Tipodoc); }
QList<AccountsPick> AccountsGateway::collectionTypes() const { return picks(Tipocobr); }
QList<AccountsPick> AccountsGateway::externalReferences() const { return picks(Refexter); }

} // namespace fat::data
