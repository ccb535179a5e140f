/*
 * Moves staged stock documents of one company into the estoque tables, giving each a new stock
 * number and adjusting the balances of its materials. The direction picks the four tables once,
 * and the same loop then serves exits and entries. run() locks the numbering, reads the chosen
 * headers, and for each one inserts the header, then its items, and deletes the staged copies.
 * Refusals and data errors both leave the loop as exceptions, so the transaction is abandoned and
 * the caller gets a result with nothing moved.
 */
#include "integration/stocktransfer.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"

namespace fat::integration {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

// Filled by position in namesOf, so the order of the members must match the order of the names
// there.
struct Names
{
    QString staged, stagedItems, header, items;
};

Names namesOf(data::StockGateway::Direction d)
{
    if (d == data::StockGateway::Direction::Exit)
        return {QStringLiteral("fatura.intsaida"), QStringLiteral("fatura.intcsaid"), QStringLiteral("estoque.saidas"),
                QStringLiteral("estoque.compsaid")};
    return {QStringLiteral("fatura.intentra"), QStringLiteral("fatura.intcentr"), QStringLiteral("estoque.entradas"),
            QStringLiteral("estoque.compentr")};
}

// Thrown inside the run to undo it with the refusal's text.
struct Refused
{
    QString why;
};

// Turns a refused write into an exception, so that no write in the loop can fail and the run still
// reach its commit.
void check(const WriteResult &w)
{
    if (!w)
        throw Refused{w.detail};
}

} // namespace

// Padding makes a text comparison follow the numbers: as plain text "99" sorts after "123", but
// with eight and seven spaces in front the eighth character decides, and a space sorts before "1".
// An empty text becomes ten spaces.
QString StagedSelection::aligned(const QString &text)
{
    const QString t = text.trimmed();
    return t.size() >= 10 ? t : QString(10 - t.size(), u' ') + t;
}

bool StagedSelection::admits(const QString &ndoc, const QDate &dlanc) const
{
    // A document without a valid date passes only when both ends of the period are open.
    if (from.isValid() && (!dlanc.isValid() || dlanc < from))
        return false;
    if (to.isValid() && (!dlanc.isValid() || dlanc > to))
        return false;
    // A blank document number becomes ten spaces, which sorts below any first limit that is set;
    // with only a last limit it is admitted.
    const QString n = aligned(ndoc);
    if (!first.trimmed().isEmpty() && n < aligned(first))
        return false;
    if (!last.trimmed().isEmpty() && n > aligned(last))
        return false;
    return true;
}

// Only reads and reserves nothing, so the figure can change until a run holds the number lock.
qint64 StockTransfer::startingNumber(const QString &empr) const
{
    const Names n = namesOf(direction_);
    data::StockGateway gateway(db_);
    const qint64 next = gateway.nextNumber(direction_, empr);
    const std::optional<Row> top =
        Table(db_, n.staged).first(Filter().equal(f("empr"), empr).orderBy({f("numero")}).descending().limit(1));
    // With 130 as the highest staging number and 120 as the next stock number, this gives 131 and
    // 131 is used. With nothing staged it is 0 and the stock number stands.
    const qint64 staged = top ? top->decimal(f("numero")).toInteger() + 1 : 0;
    return std::max(next, staged);
}

StockTransferResult StockTransfer::run(const QString &empr, const StagedSelection &selection,
                                       const std::function<void(int, int)> &progress)
{
    StockTransferResult result;
    data::StockGateway gateway(db_);
    if (!gateway.isPresent())
        return {false, data::StockGateway::absentMessage(), 0, 0};
    const bool exit = direction_ == Direction::Exit;
    const Names n = namesOf(direction_);
    try {
        data::Transaction tx(db_);
        // Must come before startingNumber() below: numbers read without the lock could be taken by
        // another station before the inserts.
        gateway.lockNumbers(empr);
        Table staged(db_, n.staged);
        Table stagedItems(db_, n.stagedItems);
        Table header(db_, n.header);
        Table items(db_, n.items);

        Filter headers;
        headers.equal(f("empr"), empr);
        if (selection.from.isValid())
            headers.add(f("dlanc"), Filter::Op::GreaterOrEqual, selection.from);
        if (selection.to.isValid())
            headers.add(f("dlanc"), Filter::Op::LessOrEqual, selection.to);
        // Gathered in full before anything is written, since the loop deletes from the table being
        // read. The period is already in the query; admits() adds the document number limits.
        QList<Row> chosen;
        for (const Row &h : staged.rows(headers))
            if (selection.admits(h.text(f("ndoc")), h.date(f("dlanc"))))
                chosen << h;

        // Read once and then counted up here. When nothing is chosen, firstNumber still holds the
        // number a document would have taken, and moved stays 0.
        qint64 numero = startingNumber(empr);
        result.firstNumber = numero;
        const int valueDecimals = 2;
        int done = 0;
        for (const Row &h : chosen) {
            const QDate dlanc = h.date(f("dlanc"));
            Row doc;
            doc.set(f("empr"), h.text(f("empr")));
            doc.setDecimal(f("numero"), Decimal(numero));
            doc.set(f("dlanc"), dlanc);
            doc.set(f("ndoc"), h.text(f("ndoc")));
            doc.set(f("tdoc"), h.text(f("tdoc")));
            doc.set(f("tmov"), h.text(f("tmov")));
            doc.setDecimal(f("clie"), h.decimal(f("clie")));
            check(header.insert(doc));

            // The items are found by the staging number, while the copies below carry the new
            // stock number.
            const QList<Row> lines =
                stagedItems.rows(Filter().equal(f("empr"), h.text(f("empr"))).equal(f("numero"), h.value(f("numero"))));
            for (const Row &line : lines) {
                Row item;
                item.set(f("empr"), line.text(f("empr")));
                item.setDecimal(f("numero"), Decimal(numero));
                item.set(f("item"), line.text(f("item")));
                item.setDecimal(f("qtde"), line.decimal(f("qtde")));
                item.setDecimal(f("punit"), line.decimal(f("punit")));
                check(items.insert(item));
                const Decimal qtde = line.decimal(f("qtde"));
                const Decimal punit = line.decimal(f("punit"));
                // Rounded per line, not per document: 4 at 1.333 makes 5.332, stored as 5.33. An
                // exit passes the quantity negated, so 4 moves the balance by -4; an entry passes
                // it as it is and also records the unit price.
                const Decimal value = (punit * qtde).rounded(valueDecimals);
                // A material without a balance row is only an item: none is made.
                if (exit)
                    gateway.moveBalance(empr, line.text(f("item")), Decimal() - qtde,
                                        {{f("duve"), dlanc}, {f("valuve"), QVariant::fromValue(value)}});
                else
                    gateway.moveBalance(empr, line.text(f("item")), qtde,
                                        {{f("duco"), dlanc},
                                         {f("ulpc"), QVariant::fromValue(punit)},
                                         {f("valuco"), QVariant::fromValue(value)}});
                check(stagedItems.remove(line.id()));
            }
            // The staged header goes after its items, once every line has been moved.
            check(staged.remove(h.id()));
            ++numero;
            ++result.moved;
            // Called before the commit, so a full count does not yet mean that the documents have
            // moved.
            if (progress)
                progress(++done, int(chosen.size()));
        }
        // A failed commit gets a fresh result, so the counts gathered in the loop do not reach the
        // caller.
        if (!tx.commit())
            return {false, tx.error(), 0, 0};
    } catch (const Refused &r) {
        return {false, r.why, 0, 0};
    } catch (const data::DataError &e) {
        return {false, e.message(), 0, 0};
    }
    return result;
}

} // namespace fat::integration
