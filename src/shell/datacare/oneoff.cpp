/*
 * Runs hand-started repairs and listings over the invoice, item-line, stock and order tables. The
 * two repairs, programa1 and zambreli, follow one pattern: work out a value in memory, normalise
 * it for its target field, compare it with the stored one and write just the fields that differ,
 * inside one transaction. When a repair fails it returns an error with an empty change list,
 * because changes gathered so far were not kept. The listings write nothing, and two of them find
 * customers through a cache that copes with an absent customers table.
 */
#include "shell/datacare/oneoff.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace fat::datacare {

using namespace fat::data;

namespace {

const QString Empr = QStringLiteral("empr");
const QString Nota = QStringLiteral("nota");

// Trims first, so a number already padded on either side comes out the same: "123" becomes seven
// blanks and "123". Blank input gives a null string instead of ten blanks, and text longer than
// ten characters is kept whole.
QString alignedTen(const QString &value)
{
    const QString t = value.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(10, u' ');
}

// The unit separator keeps the parts apart: company "1" with number "23" and company "12" with
// number "3" would otherwise both give "123".
QString keyOf(const QString &empr, const QString &number) { return empr + u'\x1f' + number; }
// An invoice's lines are those of its company, direction and number.
QString invoiceKeyOf(const QString &empr, const QString &entsaida, const QString &number)
{
    return keyOf(empr, entsaida) + u'\x1f' + number;
}
const QString Entsaida = QStringLiteral("entsaida");

QString quotedText(const QString &s) { return u'"' + s + u'"'; }

// Lists the changed fields of a row: "campo: antes -> depois".
struct ChangeList
{
    QStringList parts;
    void text(const QString &field, const QString &before, const QString &after)
    {
        parts << QStringLiteral("%1: %2 -> %3").arg(field, quotedText(before), quotedText(after));
    }
    void number(const QString &field, const Decimal &before, const Decimal &after, int decimals)
    {
        parts << QStringLiteral("%1: %2 -> %3").arg(field, before.toString(decimals), after.toString(decimals));
    }
};

// The scale is used for the report text; an undeclared field falls back to two decimals.
int decimalsOf(const Table &t, const QString &field)
{
    const FieldDef *f = t.def().field(field);
    return f ? f->decimals : 2;
}

// The incoming invoices in issue-date order, the empty date first, stored order within a date.
QList<Row> incomingByDate(Table &nota)
{
    QList<Row> rows = nota.rows(Filter().equal(QStringLiteral("entsaida"), QStringLiteral("E")).orderBy({QStringLiteral("id")}));
    // Two rows with empty dates compare as equal, as a valid sort order requires. Because the rows
    // arrive ordered by id and the sort is stable, equal dates keep their id order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        const QDate da = a.date(QStringLiteral("emissao")), db = b.date(QStringLiteral("emissao"));
        if (da.isValid() != db.isValid())
            return !da.isValid();
        return da.isValid() && da < db;
    });
    return rows;
}

} // namespace

// Takes two passes in a fixed order: the item lines are read first and summed per invoice in
// memory, then the invoices take their totals from those sums. Both passes build the key from the
// aligned number, so a line holding "123" meets its invoice even if one of them is stored with
// other padding.
OneOffResult programa1(Database &db)
{
    OneOffResult result;
    const QString notaName = QStringLiteral("fatura.nota");
    try {
        Table nota = db.table(notaName);
        Table compnota = db.table(QStringLiteral("fatura.compnota"));
        // The attempt comes before the guard below exists, so a lock that was refused is not
        // released on the way out.
        if (!db.locks().lockTable(notaName)) {
            result.error = QStringLiteral("A tabela nota está sendo utilizada por outra estação; nada foi alterado.");
            return result;
        }
        // Releases the lock on each way out, including early returns and exceptions. It is
        // declared before the transaction, so it is destroyed after it and the lock outlasts the
        // transaction.
        struct Unlock
        {
            Database &db;
            QString table;
            ~Unlock() { db.locks().unlockTable(table); }
        } unlock{db, notaName};

        Transaction t(db);
        const int ptotalDecimals = decimalsOf(compnota, QStringLiteral("ptotal"));
        QHash<QString, Decimal> sums;
        for (const Row &line : compnota.rows(Filter().orderBy({QStringLiteral("id")}))) {
            const QString number = alignedTen(line.text(Nota));
            const Decimal product = line.decimal(QStringLiteral("qtde")) * line.decimal(QStringLiteral("punit"));
            // The product is summed before it is normalised for `ptotal`, so the invoice total
            // does not gather the adjustments of single lines. Lines of 3 x 2.50 and 1 x 4.00 add
            // up to 11.50.
            sums[invoiceKeyOf(line.text(Empr), line.text(Entsaida), number)] += product;
            const Decimal ptotal = compnota.normalised(QStringLiteral("ptotal"), QVariant::fromValue(product)).value<Decimal>();
            // Carries the id and the changed fields alone; the other columns are not set in the
            // update.
            Row change;
            change.setId(line.id());
            ChangeList what;
            if (number != line.text(Nota)) {
                change.set(Nota, number);
                what.text(Nota, line.text(Nota), number);
            }
            // The normalised value is compared, not the raw product. A product with more decimals
            // than the field holds would otherwise differ on each run and be written again.
            if (ptotal != line.decimal(QStringLiteral("ptotal"))) {
                change.setDecimal(QStringLiteral("ptotal"), ptotal);
                what.number(QStringLiteral("ptotal"), line.decimal(QStringLiteral("ptotal")), ptotal, ptotalDecimals);
            }
            if (what.parts.isEmpty())
                continue;
            if (const WriteResult w = compnota.update(change); !w.ok()) {
                result.error = QStringLiteral("compnota %1: %2; nada foi alterado.").arg(line.id()).arg(w.detail);
                // A fresh result is returned so that the changes already listed are dropped along
                // with the transaction.
                return {{}, result.error};
            }
            result.changes << QStringLiteral("compnota %1/%2 item %3: %4")
                                  .arg(line.text(Empr), number.trimmed(), line.text(QStringLiteral("item")),
                                       what.parts.join(QStringLiteral("; ")));
        }

        const QStringList totals = {QStringLiteral("totprod"), QStringLiteral("totnota"), QStringLiteral("baseicms")};
        for (const Row &invoice : nota.rows(Filter().orderBy({QStringLiteral("id")}))) {
            Row change;
            change.setId(invoice.id());
            ChangeList what;
            QString number;
            for (const QString &field : {Nota, QStringLiteral("nped"), QStringLiteral("serie")}) {
                // The three numbers are aligned alike, but the invoice number is also kept, since
                // the sums are looked up by it.
                const QString aligned = alignedTen(invoice.text(field));
                if (field == Nota)
                    number = aligned;
                if (aligned != invoice.text(field)) {
                    change.set(field, aligned);
                    what.text(field, invoice.text(field), aligned);
                }
            }
            // An invoice without item lines finds no entry and gets a default Decimal, so its
            // three totals become zero.
            const QVariant sum = QVariant::fromValue(sums.value(invoiceKeyOf(invoice.text(Empr), invoice.text(Entsaida), number)));
            // One sum feeds all three totals, each normalised for its own field: a sum of 11.50
            // goes to `totprod`, `totnota` and `baseicms` alike.
            for (const QString &field : totals) {
                const Decimal value = nota.normalised(field, sum).value<Decimal>();
                if (value != invoice.decimal(field)) {
                    change.setDecimal(field, value);
                    what.number(field, invoice.decimal(field), value, decimalsOf(nota, field));
                }
            }
            if (what.parts.isEmpty())
                continue;
            if (const WriteResult w = nota.update(change); !w.ok()) {
                result.error = QStringLiteral("nota %1: %2; nada foi alterado.").arg(invoice.id()).arg(w.detail);
                return {{}, result.error};
            }
            result.changes << QStringLiteral("nota %1/%2 (%3): %4")
                                  .arg(invoice.text(Empr), number.trimmed(), invoice.text(QStringLiteral("entsaida")),
                                       what.parts.join(QStringLiteral("; ")));
        }
        if (!t.commit())
            return {{}, QStringLiteral("Não foi possível gravar: %1; nada foi alterado.").arg(t.error())};
    } catch (const DataError &e) {
        return {{}, e.message()};
    }
    return result;
}

// Collects the prices from the invoices first and opens the transaction afterwards, for the
// balance lookups and updates. Reading the invoices in date order replaces any comparison of dates
// here.
OneOffResult zambreli(Database &db)
{
    OneOffResult result;
    const QString stock = QStringLiteral("estoque.estoque");
    // Both conditions are tested before the table is opened, so an installation without the stock
    // system gets this message instead of a data error.
    if (!db.hasDatabase(DbEstoque) || !db.dictionary().contains(stock)) {
        result.error = QStringLiteral("A base de dados do estoque não foi encontrada; nada foi alterado.");
        return result;
    }
    try {
        Table nota = db.table(QStringLiteral("fatura.nota"));
        Table compnota = db.table(QStringLiteral("fatura.compnota"));
        Table estoque = db.table(stock);
        // Later invoices overwrite earlier ones: only the last price of each material counts.
        QHash<QString, Decimal> lastPrice;
        // A QHash has no dependable iteration order, so this list remembers the order in which
        // materials were first met, and updates and report lines follow it.
        QList<QPair<QString, QString>> order;
        for (const Row &invoice : incomingByDate(nota)) {
            Filter lines;
            lines.equal(Empr, invoice.text(Empr)).equal(Entsaida, invoice.text(Entsaida)).equal(Nota, invoice.text(Nota));
            for (const Row &line : compnota.rows(lines)) {
                const QString k = keyOf(line.text(Empr), line.text(QStringLiteral("item")));
                if (!lastPrice.contains(k))
                    order.append({line.text(Empr), line.text(QStringLiteral("item"))});
                // Inserting replaces the earlier price. With 10.00 on 1 March and 12.00 on 5
                // March, 12.00 remains, while `order` still holds the material once.
                lastPrice.insert(k, line.decimal(QStringLiteral("punit")));
            }
        }
        Transaction t(db);
        const int decimals = decimalsOf(estoque, QStringLiteral("ulpc"));
        for (const auto &[empr, item] : order) {
            // A material bought but without a balance row is passed over; no balance is created
            // for it.
            std::optional<Row> balance = estoque.find({empr, item});
            if (!balance)
                continue;
            const Decimal price = estoque.normalised(QStringLiteral("ulpc"),
                                                     QVariant::fromValue(lastPrice.value(keyOf(empr, item))))
                                      .value<Decimal>();
            const Decimal before = balance->decimal(QStringLiteral("ulpc"));
            // An unchanged price is neither written nor reported, so the change list names real
            // differences.
            if (price == before)
                continue;
            Row change;
            change.setId(balance->id());
            change.setDecimal(QStringLiteral("ulpc"), price);
            if (const WriteResult w = estoque.update(change); !w.ok())
                return {{}, QStringLiteral("estoque %1/%2: %3; nada foi alterado.").arg(empr, item, w.detail)};
            result.changes << QStringLiteral("estoque %1/%2: ulpc: %3 -> %4")
                                  .arg(empr, item, before.toString(decimals), price.toString(decimals));
        }
        if (!t.commit())
            return {{}, QStringLiteral("Não foi possível gravar: %1; nada foi alterado.").arg(t.error())};
    } catch (const DataError &e) {
        return {{}, e.message()};
    }
    return result;
}

namespace {

// The first customer row of each code, looked up once; none when the installation has no
// customers table yet.
class CustomerNames
{
public:
    // Without the table in the dictionary `clientes_` stays empty, and the callers need no check
    // of their own.
    explicit CustomerNames(Database &db)
    {
        const QString name = QStringLiteral("geral.clientes");
        if (db.dictionary().contains(name))
            clientes_.emplace(db, name);
    }
    std::optional<Row> find(const Decimal &clie)
    {
        if (!clientes_)
            return std::nullopt;
        // Formatting without decimals gives one key per whole code, whatever scale the value
        // carries: 12 and 12.00 both give "12".
        const QString k = clie.toString(0);
        // A failed lookup is stored too, as an empty optional, so a code without a customer is
        // queried once however many invoices use it.
        if (!cache_.contains(k))
            cache_.insert(k, clientes_->first(Filter().equal(QStringLiteral("clie"), QVariant::fromValue(clie))));
        return cache_.value(k);
    }

private:
    std::optional<Table> clientes_;
    QHash<QString, std::optional<Row>> cache_;
};

} // namespace

// Invoices whose customer is not found are left out, so without a customers table the list is
// empty. The order is the one the table query returns.
QList<Consul1Row> consul1(Database &db)
{
    QList<Consul1Row> out;
    CustomerNames customers(db);
    for (const Row &invoice : db.table(QStringLiteral("fatura.nota")).rows(Filter().equal(QStringLiteral("entsaida"), QStringLiteral("S")))) {
        const std::optional<Row> c = customers.find(invoice.decimal(QStringLiteral("clie")));
        if (!c)
            continue;
        out.append({invoice.text(Nota), invoice.date(QStringLiteral("emissao")),
                    invoice.decimal(QStringLiteral("totnota")), c->text(QStringLiteral("nome"))});
    }
    return out;
}

QList<Consul2Row> consul2(Database &db)
{
    QList<Consul2Row> out;
    QList<Row> invoices = db.table(QStringLiteral("fatura.nota"))
                              .rows(Filter().equal(QStringLiteral("entsaida"), QStringLiteral("E")));
    // Numbers are compared as text. Padded to ten characters, 9 comes before 10 because a blank
    // sorts before a digit; unpadded, "10" would come before "9".
    std::stable_sort(invoices.begin(), invoices.end(),
                     [](const Row &a, const Row &b) { return a.text(Nota) < b.text(Nota); });
    Table compnota = db.table(QStringLiteral("fatura.compnota"));
    QSet<QString> done;
    for (const Row &invoice : std::as_const(invoices)) {
        // The line filter below fetches all lines of a company and number, so a second invoice
        // with the same pair would list them twice. The direction can stay out of the key because
        // every invoice here is incoming.
        const QString k = keyOf(invoice.text(Empr), invoice.text(Nota));
        if (done.contains(k))
            continue;
        done.insert(k);
        Filter lines;
        lines.equal(Empr, invoice.text(Empr)).equal(Entsaida, invoice.text(Entsaida)).equal(Nota, invoice.text(Nota));
        for (const Row &line : compnota.rows(lines))
            out.append({line.text(Nota), line.text(QStringLiteral("item")), line.decimal(QStringLiteral("qtde")),
                        line.decimal(QStringLiteral("punit")), line.decimal(QStringLiteral("ptotal"))});
    }
    return out;
}

// Unlike consul1, this keeps an order whose customer is not found and gives it an empty trade
// name.
QList<Teste3Order> teste3Orders(Database &db)
{
    QList<Teste3Order> out;
    CustomerNames customers(db);
    for (const Row &order : db.table(QStringLiteral("fatura.pedidos")).rows()) {
        const std::optional<Row> c = customers.find(order.decimal(QStringLiteral("clie")));
        out.append({order.text(QStringLiteral("nped")), order.date(QStringLiteral("emissao")),
                    c ? c->text(QStringLiteral("fanta")) : QString()});
    }
    return out;
}

} // namespace fat::datacare
