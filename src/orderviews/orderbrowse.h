#pragma once

#include "core/decimal.h"
#include "data/table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

// What the order windows show of one stored order, read as plain values, and the moves among
// a company's fulfilled (closed) orders.
namespace fat::orderviews {

struct OrderLine
{
    QString item, nomeitem, unid;
    Decimal qtde, peso, percdesc, punit, ipi, ptotal, qtda;
};

struct OrderView
{
    qint64 id = 0;
    QString empr, nped, hora, responsa, observa, situacao;
    QDate emissao, entrega;
    int clie = 0, vend = 0, transp = 0, nato = 0, rfret = 0;
    Decimal pcomi, totpedi, totipi, totgeral, totpeso;
    bool bloq = false;
    // The names of its links; empty when the code names no row.
    QString cliente, comissionado, transportadora, natureza;
    // Its lines (the rows of its company and number), in key order.
    QList<OrderLine> lines;
};

// One order by row id with its names and lines; nullopt when it is no longer there.
std::optional<OrderView> readOrderView(data::Database &db, qint64 id);

enum class OrderMove { First, Last, Next, Previous };

// The company's closed orders in number order: the one a move reaches. Next and Previous go
// from `from` (an order of any company or state: its number places it); without `from` they
// act as First and Last. nullopt when there is none that way.
std::optional<data::Row> closedOrder(data::Database &db, const QString &empr, OrderMove move,
                                     const data::Row *from = nullptr);

// The order row of `id`, or nullopt.
std::optional<data::Row> orderRow(data::Database &db, qint64 id);

} // namespace fat::orderviews
