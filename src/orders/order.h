#pragma once

#include "core/decimal.h"
#include "data/table.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::orders {

// An order header as pedidos stores it. Codes are whole numbers; texts as stored.
struct Pedido
{
    QString empr; // C(3) company, right-aligned
    QString nped; // C(10) number, right-aligned
    QDate emissao;
    QString hora; // "hh:mm:ss"
    QDate entrega;
    int clie = 0;
    int vend = 0;
    Decimal pcomi;
    int nato = 0;
    int transp = 0;
    int rfret = 1;
    QString responsa;
    QString observa;
    int nparc = 0;
    int ndias = 0;
    int modopag = 0;
    bool avista = false;
    Decimal totpedi;
    Decimal totipi;
    Decimal totgeral;
    Decimal totpeso;
    // Written by the balance rule of the invoices only; the order window never changes them.
    Decimal totqtda;
    Decimal saldo;
    Decimal totqtde;
    QDate dfat;
    bool bloq = false;
    QString situacao = QStringLiteral("N");
};

// An order line as compedi stores it.
struct OrderLine
{
    QString item;
    QString nomeitem;
    QString unid;
    Decimal qtde;
    Decimal peso;
    Decimal percdesc;
    Decimal punit;
    Decimal ipi;
    Decimal ptotal;
    Decimal qtda; // invoiced quantity, carried across a line edit
    Decimal valodesc;

    bool isEmpty() const { return item.trimmed().isEmpty(); }
    // What the line still reserves: its open quantity, never below zero.
    Decimal reserved() const;
};

struct Order
{
    qint64 id = 0; // the header's row; 0 until stored
    Pedido pedido;
    QList<OrderLine> lines; // in key order
};

// A new order as the window starts it: company, today, the time of day, open and not served.
Pedido newPedido(const QString &empr, const QDateTime &now);

// A number typed or taken: trimmed, right-aligned in ten characters.
QString orderNumber(const QString &typed);

// The provisional number of an inclusion numbered at its save: no other order or planned
// installment holds it.
QString newPlaceholder(data::Database &db, const QString &empr);
bool isPlaceholder(const QString &nped);

// ---- Totals ---------------------------------------------------------------------------------

// What the totals read of the lookup tables, loaded once per recompute.
struct TotalsLookups
{
    struct Material
    {
        QString trib;
    };
    QHash<QString, Material> materials; // by item as stored; a code not here is no material
    QHash<QString, int> multip;         // unit -> 1 by quantity, 2 by weight
    QHash<QString, QString> tipi;       // tax-situation code -> IPI treatment
    QString natureTrib;                 // the order's nature's codtrib
    bool byMaterial = false;            // parametr.codtrib "M"
    bool multipeso = false;             // parametr.multipeso

    static TotalsLookups load(data::Database &db, const Pedido &pedido, const QList<OrderLine> &lines);
};

struct OrderTotals
{
    Decimal totpedi;
    Decimal totipi;
    Decimal totgeral;
    Decimal totpeso;
    // A figure its field cannot hold, as the cells say it: the totals are not to be used.
    QString refusal;
    // Lines valued by weight with no weight (and a quantity and price): worth 0 for that reason.
    QList<int> missingWeight;
};

// The order's totals from its lines; each line's valodesc and ptotal are written back (0 on
// a row that is not a material).
OrderTotals computeTotals(QList<OrderLine> &lines, const TotalsLookups &lookups);

// ---- Planned installments -----------------------------------------------------------------

struct PlannedInstallment
{
    QDate vcto;
    Decimal valor;
};

// The planned installments of terms over total `totgeral` from issue date `emissao`: the cash
// row (with avista), then one row every `ndias` days; each row totgeral / nparc to the cent.
QList<PlannedInstallment> plannedInstallments(const QDate &emissao, int nparc, int ndias, int modopag, bool avista,
                                              const Decimal &totgeral, bool feriado);

// The refusal of a line cut below what invoices billed of it (N, the billed quantity).
QString billedAboveText(const Decimal &billed);
// The refusal of the delete of an order of which anything is billed.
QString billedOrderText();
// Carries the stored lines' billed quantities (qtda) onto the lines being saved, matched by
// item and name in key order; refused when a kept line would hold less than was billed of it.
data::WriteResult carryBilled(const QList<data::Row> &stored, QList<OrderLine> &lines);

// ---- Storage --------------------------------------------------------------------------------

// Where orders are read and written: pedidos, compedi, condicao, the reservations in the
// stock balances and the order counter. Each write is one transaction.
class OrderStore
{
public:
    explicit OrderStore(data::Database &db) : db_(db) {}

    std::optional<Order> load(qint64 id) const;
    QList<OrderLine> lines(const QString &empr, const QString &nped) const;
    // Any order of the company, open or closed, holds the number.
    bool exists(const QString &empr, const QString &nped) const;

    enum class Lines { Keep, Replace };
    // Inserts (id 0) or updates the header and, with Replace, rewrites the lines, moving the
    // reservations by what the lines reserve now less what they reserved. With `number` an
    // inclusion takes the next number of parametr.numeroped (a number another order holds is
    // skipped) and its planned installments follow it from the placeholder. Refused: nothing
    // is written and `order` is as it was.
    data::WriteResult save(Order &order, Lines lines, bool number = false);
    // Deletes the order's lines, giving their reservations back, and its header. Its planned
    // installments stay. A closed order is refused.
    data::WriteResult remove(qint64 id);
    // Deletes one stored line, giving its reservation back, and writes `totals` to the header.
    data::WriteResult removeLine(qint64 orderId, qint64 lineId, const OrderTotals &totals);

    // Planned installments of an order, in the order written.
    QList<PlannedInstallment> installments(const QString &empr, const QString &nped) const;
    data::WriteResult rebuildInstallments(const QString &empr, const QString &nped,
                                          const QList<PlannedInstallment> &rows);
    data::WriteResult revalueInstallments(const QString &empr, const QString &nped, const Decimal &valor);
    data::WriteResult removeInstallments(const QString &empr, const QString &nped);

    // The stored line rows of an order (ids for a line delete), in key order.
    QList<data::Row> lineRows(const QString &empr, const QString &nped) const;

    static data::Row toRow(const Pedido &p, bool withBalances);
    static Pedido pedidoFrom(const data::Row &row);
    static data::Row toRow(const OrderLine &l, const QString &empr, const QString &nped);
    static OrderLine lineFrom(const data::Row &row);

private:
    data::WriteResult reserve(const QString &empr, const QHash<QString, Decimal> &delta);
    data::Database &db_;
};

} // namespace fat::orders
