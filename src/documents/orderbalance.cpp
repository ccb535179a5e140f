#include "documents/orderbalance.h"

#include "data/database.h"
#include "data/error.h"
#include "data/stockgateway.h"
#include "data/table.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <map>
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

std::optional<LineKey> keyOf(const Nota &nota, const Compnota &line)
{
    const QString ref = orderRef(nota, line);
    if (ref.trimmed().isEmpty() || line.isEmpty())
        return std::nullopt;
    return LineKey{nota.empr, ref, line.item, line.nomeitem};
}

Decimal clampedMin(const Decimal &a, const Decimal &b)
{
    const Decimal m = std::min(a, b);
    return m.isNegative() ? Decimal() : m;
}

struct OrderLine
{
    qint64 id = 0;
    Decimal qtde;
    Decimal qtdaLocked; // as read under the lock
    Decimal qtda;       // as this operation leaves it
};

} // namespace

OrderBalance::OrderBalance(data::Database &db) : db_(db) {}

WriteResult OrderBalance::pedidos(Invoice &invoice) { return apply(nullptr, &invoice, true); }

WriteResult OrderBalance::cancela_pedido(const Invoice &invoice) { return apply(&invoice, nullptr, false); }

WriteResult OrderBalance::cancela_item_pedido(const Invoice &invoice, const Compnota &line)
{
    const Invoice one{invoice.id, invoice.nota, {line}};
    return apply(&one, nullptr, false);
}

WriteResult OrderBalance::linesReplaced(const Invoice &stored, Invoice &saved) { return apply(&stored, &saved, true); }

WriteResult OrderBalance::apply(const Invoice *giving, Invoice *taking, bool dating)
{
    try {
        // The order lines the invoices name, each locked once, in key order: stations that
        // bill lines of the same orders lock them in one order and never wait on each other
        // in a circle.
        std::map<LineKey, std::optional<OrderLine>> lines;
        if (giving)
            for (const Compnota &l : giving->lines)
                if (const std::optional<LineKey> k = keyOf(giving->nota, l))
                    lines.emplace(*k, std::nullopt);
        if (taking)
            for (const Compnota &l : taking->lines)
                if (const std::optional<LineKey> k = keyOf(taking->nota, l))
                    lines.emplace(*k, std::nullopt);
        if (lines.empty())
            return {};

        Table compedi = db_.table(CompediTable);
        for (auto &[key, found] : lines) {
            const auto &[empr, nped, item, nomeitem] = key;
            // A zero increment locks the rows of the key and reads them as they are now.
            QList<Row> rows;
            if (WriteResult w = compedi.add({{Qtda, Decimal()}},
                                            Filter().equal(Empr, empr).equal(Nped, nped).equal(Item, item).equal(Nomeitem, nomeitem),
                                            &rows, {Qtde, Qtda});
                !w)
                return w;
            if (rows.isEmpty())
                continue;
            // Of two order lines with one key, the first in key order: the lower id.
            const Row &first = *std::min_element(rows.cbegin(), rows.cend(),
                                                 [](const Row &a, const Row &b) { return a.id() < b.id(); });
            found = OrderLine{first.id(), first.decimal(Qtde), first.decimal(Qtda), first.decimal(Qtda)};
        }

        QMap<QString, Decimal> reservations; // material -> change of sreq
        std::map<OrderKey, Decimal> orders;  // order touched -> what it was billed more than given back
        if (giving)
            for (const Compnota &l : giving->lines) {
                const std::optional<LineKey> k = keyOf(giving->nota, l);
                if (!k || !lines[*k])
                    continue;
                OrderLine &ol = *lines[*k];
                const Decimal given = clampedMin(l.qtdeped, ol.qtda);
                ol.qtda -= given;
                reservations[l.item] += given;
                orders[{std::get<0>(*k), std::get<1>(*k)}] -= given;
            }
        QList<Decimal> takes;
        if (taking)
            for (const Compnota &l : taking->lines) {
                const std::optional<LineKey> k = keyOf(taking->nota, l);
                Decimal taken;
                if (k && lines[*k]) {
                    OrderLine &ol = *lines[*k];
                    taken = clampedMin(l.qtde, ol.qtde - ol.qtda);
                    ol.qtda += taken;
                    reservations[l.item] -= taken;
                    orders[{std::get<0>(*k), std::get<1>(*k)}] += taken;
                }
                takes.append(taken);
            }

        for (const auto &[key, ol] : lines) {
            if (!ol || ol->qtda == ol->qtdaLocked)
                continue;
            if (WriteResult w = compedi.add({{Qtda, ol->qtda - ol->qtdaLocked}}, Filter().equal(QStringLiteral("id"), ol->id));
                !w)
                return w;
        }

        if (taking) {
            Table compnota = db_.table(CompnotaTable);
            for (int i = 0; i < taking->lines.size(); ++i) {
                Compnota &l = taking->lines[i];
                if (l.qtdeped == takes[i])
                    continue;
                if (l.id != 0) {
                    Row r;
                    r.setId(l.id);
                    r.setDecimal(QStringLiteral("qtdeped"), takes[i]);
                    if (WriteResult w = compnota.update(r); !w)
                        return w;
                }
                l.qtdeped = takes[i];
            }
        }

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

        // Each order's state from all of its lines, with its header locked first so that the
        // last of two stations computes from the other's committed lines.
        Table pedidos = db_.table(PedidosTable);
        const QDate emissao = taking ? taking->nota.emissao : QDate();
        for (const auto &[order, billed] : orders) {
            const Filter ofOrder = Filter().equal(Empr, order.first).equal(Nped, order.second);
            QList<Row> headers;
            if (WriteResult w = pedidos.add({{QStringLiteral("saldo"), Decimal()}}, ofOrder, &headers); !w)
                return w;
            if (headers.isEmpty())
                continue;
            Decimal saldo, totqtda;
            for (const Row &l : compedi.rows(ofOrder)) {
                saldo += l.decimal(Qtde) - l.decimal(Qtda);
                totqtda += l.decimal(Qtda);
            }
            for (const Row &h : std::as_const(headers)) {
                Row r;
                r.setId(h.id());
                r.setDecimal(QStringLiteral("saldo"), saldo);
                r.setDecimal(QStringLiteral("totqtda"), totqtda);
                const bool closed = saldo.isZero();
                r.set(QStringLiteral("bloq"), closed);
                r.set(QStringLiteral("situacao"),
                      closed ? QStringLiteral("A") : totqtda.isZero() ? QStringLiteral("N") : QStringLiteral("P"));
                if (dating && billed > Decimal() && emissao.isValid())
                    r.set(QStringLiteral("dfat"), emissao);
                if (WriteResult w = pedidos.update(r); !w)
                    return w;
            }
        }
        return {};
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

} // namespace fat::documents
