/*
 * Moves quantities between the lines of invoices and the lines of sales orders. The public
 * operations differ only in which invoice they hand to apply as giving back and which as taking.
 * It locks and reads the order lines, works out gives and takes in memory, and only then writes
 * the order lines, the takes on the invoice lines, the stock reservations and the order headers.
 * Nothing here commits or rolls back, so a refusal halfway relies on the caller to undo what was
 * already written.
 */
#include "documents/orderbalance.h"

#include "data/database.h"
#include "data/error.h"
#include "data/stockgateway.h"
#include "data/table.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace fat::documents {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString CompediTable = QStringLiteral("fatura.compedi");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString ParametrTable = QStringLiteral("fatura.parametr");

const QString Empr = QStringLiteral("empr");
const QString Nped = QStringLiteral("nped");
const QString Item = QStringLiteral("item");
const QString Nomeitem = QStringLiteral("nomeitem");
const QString Qtde = QStringLiteral("qtde");
const QString Qtda = QStringLiteral("qtda");

// Company, order, item and name: the key of an order line.
using LineKey = std::tuple<QString, QString, QString, QString>;
// Company and order.
using OrderKey = std::pair<QString, QString>;

QString orderRef(const Nota &nota, const Compnota &line)
{
    return line.nped.trimmed().isEmpty() ? nota.nped : line.nped;
}

// Gives no key for a line that names no order or is empty; such a line bills nothing. The texts go
// into the key untrimmed, so an order line matches only when they are equal as stored.
std::optional<LineKey> keyOf(const Nota &nota, const Compnota &line)
{
    const QString ref = orderRef(nota, line);
    if (ref.trimmed().isEmpty() || line.isEmpty())
        return std::nullopt;
    return LineKey{nota.empr, ref, line.item, line.nomeitem};
}

// The smaller of the two, never below zero: an order line of 10 already billed 12 has -2 open, and
// a take of 5 from it becomes 0.
Decimal clampedMin(const Decimal &a, const Decimal &b)
{
    const Decimal m = std::min(a, b);
    return m.isNegative() ? Decimal() : m;
}

// Working copy of one order line. Gives and takes change qtda only; its distance from qtdaLocked
// is what gets written.
struct OrderLine
{
    qint64 id = 0;
    QString item;
    QString nomeitem;
    Decimal qtde;
    Decimal qtdaLocked; // as read under the lock
    Decimal qtda;       // as this operation leaves it
};

} // namespace

OrderBalance::OrderBalance(data::Database &db) : db_(db) {}

// With nothing given back first, a second call for the same invoice would take from the orders
// again.
WriteResult OrderBalance::pedidos(Invoice &invoice) { return apply(nullptr, &invoice); }

// The lines keep their qtdeped afterwards, so the caller must not give the same invoice back
// twice.
WriteResult OrderBalance::cancela_pedido(const Invoice &invoice) { return apply(&invoice, nullptr); }

WriteResult OrderBalance::cancela_item_pedido(const Invoice &invoice, const Compnota &line)
{
    // An invoice holding just this line, so the takes of the other lines stay in place.
    const Invoice one{invoice.id, invoice.nota, {line}};
    return apply(&one, nullptr);
}

// One call does both, so the old takes are open again for the new lines. An order line of 10 fully
// billed by a line now cut to 8 goes 10, 0, 8 in memory, and only -2 is written.
WriteResult OrderBalance::linesReplaced(const Invoice &stored, Invoice &saved) { return apply(&stored, &saved); }

QList<OrderBalance::ShortLine> OrderBalance::shortLines(const Invoice *stored, const Invoice &saving)
{
    Invoice copy = saving;
    // Without an accepted quantity each line expects its full quantity, so shortages the user
    // already accepted are listed again.
    for (Compnota &l : copy.lines)
        l.openAccepted.reset();
    QList<ShortLine> out;
    apply(stored, &copy, &out);
    return out;
}

QString OrderBalance::shortLinesText(const QList<ShortLine> &lines)
{
    QString text = QStringLiteral("Itens do pedido faturados por outra estação; corrija as quantidades:");
    for (const ShortLine &l : lines)
        text += QStringLiteral("\nPedido %1, item %2 %3: quantidade %4, saldo %5")
                    .arg(l.nped.trimmed(), l.item.trimmed(), l.nomeitem.trimmed(), l.qtde.toBrazilian(3),
                         l.open.toBrazilian(3));
    return text;
}

WriteResult OrderBalance::apply(const Invoice *giving, Invoice *taking, QList<ShortLine> *shortOut)
{
    const bool preview = shortOut != nullptr;
    try {
        // The set holds each order once, however many lines name it, and keeps them sorted for the
        // locking below.
        std::set<OrderKey> named;
        for (const Invoice *inv : {giving, static_cast<const Invoice *>(taking)})
            if (inv)
                for (const Compnota &l : inv->lines)
                    if (const std::optional<LineKey> k = keyOf(inv->nota, l))
                        named.insert({std::get<0>(*k), std::get<1>(*k)});
        if (named.empty())
            return {};

        // Every line of each order named, locked by one zero increment that reads them as
        // they are now, orders in key order: stations billing the same orders wait for each
        // other in one order, and the state below is computed from lines no one else can
        // change until this transaction ends.
        Table compedi = db_.table(CompediTable);
        std::map<OrderKey, QList<OrderLine>> orderLines;
        // Points into the lists of orderLines. Each list is completely filled before its addresses
        // are taken and must not grow or be copied and changed afterwards.
        std::map<LineKey, OrderLine *> byKey;
        for (const OrderKey &order : named) {
            QList<Row> rows;
            const Filter ofOrder = Filter().equal(Empr, order.first).equal(Nped, order.second);
            if (preview)
                rows = compedi.rows(ofOrder);
            else if (WriteResult w = compedi.add({{Qtda, Decimal()}}, ofOrder, &rows, {Item, Nomeitem, Qtde, Qtda}); !w)
                return w;
            // emplace keeps the first entry of a key, so this sort is what decides between
            // duplicates.
            std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id() < b.id(); });
            QList<OrderLine> &mine = orderLines[order];
            mine.reserve(rows.size());
            for (const Row &r : std::as_const(rows))
                mine.append({r.id(), r.text(Item), r.text(Nomeitem), r.decimal(Qtde), r.decimal(Qtda), r.decimal(Qtda)});
            // Of two order lines with one key, the first in key order: the lower id.
            for (OrderLine &ol : mine)
                byKey.emplace(LineKey{order.first, order.second, ol.item, ol.nomeitem}, &ol);
        }
        const auto lineOf = [&](const Nota &nota, const Compnota &l) -> std::pair<OrderLine *, OrderKey> {
            const std::optional<LineKey> k = keyOf(nota, l);
            if (!k)
                return {nullptr, {}};
            const auto it = byKey.find(*k);
            return {it == byKey.end() ? nullptr : it->second, OrderKey{std::get<0>(*k), std::get<1>(*k)}};
        };

        // Positive when given back, negative when taken; lines of the same material net out.
        QMap<QString, Decimal> reservations; // material -> change of sreq
        std::map<OrderKey, Decimal> touched; // order -> what it was billed more than given back
        if (giving)
            for (const Compnota &l : giving->lines) {
                const auto [ol, order] = lineOf(giving->nota, l);
                if (!ol)
                    continue;
                // With a recorded take of 5 but only 3 still billed on the order line, 3 go back.
                const Decimal given = clampedMin(l.qtdeped, ol->qtda);
                ol->qtda -= given;
                reservations[l.item] += given;
                // Creates the entry even for a zero quantity, so the order's state is recomputed
                // all the same.
                touched[order] -= given;
            }
        // One entry per taking line, zero where no order line was found, so that indexes match
        // when the takes are stored.
        QList<Decimal> takes;
        // An invoice from orders bills the lines it copied: a line that gets less than it
        // expects was billed by another station meanwhile, and the save waits for the user.
        const bool fromOrders = taking && taking->nota.origem == u"pnotaped";
        QList<ShortLine> shortLines;
        if (taking)
            for (int i = 0; i < taking->lines.size(); ++i) {
                const Compnota &l = taking->lines[i];
                const auto [ol, order] = lineOf(taking->nota, l);
                Decimal taken;
                if (ol) {
                    // Read before the take, for the message. The ordered quantity caps it should
                    // qtda be negative.
                    const Decimal open = clampedMin(ol->qtde - ol->qtda, ol->qtde);
                    // Ordered 10, billed 7, line of 5: 3 are taken and qtda becomes 10. A second
                    // invoice line on the same order line then finds 0, since qtda moves at once.
                    taken = clampedMin(l.qtde, ol->qtde - ol->qtda);
                    ol->qtda += taken;
                    reservations[l.item] -= taken;
                    touched[order] += taken;
                    // A line of 5 for which the user accepted 3 passes with a take of 3 and is
                    // short with 2.
                    const Decimal expected = l.openAccepted ? clampedMin(*l.openAccepted, l.qtde) : l.qtde;
                    if (fromOrders && taken < expected)
                        shortLines.append({i, l.item, l.nomeitem, orderRef(taking->nota, l), l.qtde, open});
                }
                takes.append(taken);
            }
        if (preview) {
            *shortOut = shortLines;
            return {};
        }
        // Refuses before any quantity has changed in the database.
        if (!shortLines.isEmpty())
            return WriteResult::told(WriteResult::Kind::Other, shortLinesText(shortLines));

        // Writes the difference, not the new value; a line that gave 4 and took 4 again is
        // skipped.
        for (const auto &[order, mine] : orderLines)
            for (const OrderLine &ol : mine)
                if (ol.qtda != ol.qtdaLocked)
                    if (WriteResult w = compedi.add({{Qtda, ol.qtda - ol.qtdaLocked}}, Filter().equal(QStringLiteral("id"), ol.id));
                        !w)
                        return w;

        if (taking) {
            Table compnota = db_.table(CompnotaTable);
            const InvoiceKey key = InvoiceKey::of(taking->nota);
            for (int i = 0; i < taking->lines.size(); ++i) {
                Compnota &l = taking->lines[i];
                if (l.qtdeped == takes[i])
                    continue;
                // The caller's invoice gets the take even when the line has no stored row to
                // update.
                l.qtdeped = takes[i];
                if (l.id == 0)
                    continue;
                // The whole line as just written: one statement, no read.
                Row r = InvoiceStore::toRow(l, key);
                r.setId(l.id);
                if (WriteResult w = compnota.update(r); !w)
                    return w;
            }
        }

        // A material given back and taken in equal amounts needs no stock movement.
        reservations.removeIf([](const auto &it) { return it.value().isZero(); });
        if (!reservations.isEmpty()) {
            const std::optional<Row> p = db_.table(ParametrTable).first(Filter().limit(1));
            data::StockGateway stock(db_);
            if (p && p->logical(QStringLiteral("integramat")) && stock.isPresent()) {
                const QString empr = taking ? taking->nota.empr : giving->nota.empr;
                if (WriteResult w = stock.moveReservations(empr, reservations); !w)
                    return w;
            }
        }

        // Each order touched, its state from all of its lines (locked above).
        Table pedidos = db_.table(PedidosTable);
        // Stays invalid for a pure give-back, which therefore leaves dfat alone.
        const QDate emissao = taking ? taking->nota.emissao : QDate();
        for (const auto &[order, billed] : touched) {
            std::optional<Row> h = pedidos.first(Filter().equal(Empr, order.first).equal(Nped, order.second).limit(1));
            if (!h)
                continue;
            Decimal saldo, totqtda;
            // Lines this operation did not touch count too. Lines of 10 billed 10 and 5 billed 2
            // give saldo 3, totqtda 12 and state "P".
            for (const OrderLine &ol : orderLines[order]) {
                saldo += ol.qtde - ol.qtda;
                totqtda += ol.qtda;
            }
            const bool closed = saldo.isZero();
            // Only the state is written: the header's other fields are the order window's.
            Row state;
            state.setId(h->id());
            state.setDecimal(QStringLiteral("saldo"), saldo);
            state.setDecimal(QStringLiteral("totqtda"), totqtda);
            state.set(QStringLiteral("bloq"), closed);
            state.set(QStringLiteral("situacao"),
                      closed ? QStringLiteral("A") : totqtda.isZero() ? QStringLiteral("N") : QStringLiteral("P"));
            // Tests the net quantity: an edit from 5 to 5 keeps the old date, one from 5 to 8 sets
            // the new one.
            if (billed > Decimal() && emissao.isValid())
                state.set(QStringLiteral("dfat"), emissao);
            if (WriteResult w = pedidos.update(state); !w)
                return w;
        }
        return {};
    } catch (const data::DataError &e) {
        // A data error thrown at any step reaches the caller as an ordinary refusal.
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

} // namespace fat::documents
