#pragma once

#include "data/table.h"
#include "documents/invoice.h"

namespace fat::data {
class Database;
}

namespace fat::documents {

// The one rule by which invoices bill sales orders and give the quantities back, for every
// window that bills or un-bills an order. Each operation takes the invoice as stored (company,
// direction, number, issue date, header nped, its lines with their rows) and runs inside the
// caller's transaction; a refusal leaves that transaction to be rolled back.
//
// A line's order line is the compedi row of the invoice's company, the line's own nped (the
// header's when the line's is blank), its item and its nomeitem as stored; of two, the first
// in key order. A line takes at most what is open (qtde - qtda) and records the take in its
// compnota.qtdeped; a give-back returns that take, never more than qtda. Order lines are
// locked and re-read inside the transaction before qtda moves, so two stations billing one
// order line never take more than is open. Every order touched ends with its state recomputed
// from all of its lines: saldo = sum of (qtde - qtda), totqtda = sum of qtda; saldo 0 closes it
// ("A", bloq), something invoiced makes it "P", nothing "N" (both open).
//
// With parametr.integramat on and the stock database present, the reservation sreq of each
// line's material (and of its composition parts, times the part's quantity) falls by what the
// line took and rises by what is given back; invoices that take nothing reserve nothing.
class OrderBalance
{
public:
    explicit OrderBalance(data::Database &db);

    // A line of an invoice from orders ("pnotaped") that takes less of its order line than
    // it expects (its quantity, or what the user accepted was open).
    struct ShortLine
    {
        int index = 0; // in the invoice's lines
        QString item;
        QString nomeitem;
        QString nped;
        Decimal qtde;
        Decimal open; // what its order line has open for it
    };
    // The lines of `saving` that would take less than their quantity now, with `stored` (the
    // invoice as stored, for a lines edit) given back first; read without locks, for the
    // question the window asks before the save.
    QList<ShortLine> shortLines(const Invoice *stored, const Invoice &saving);
    // The refusal of a save whose lines another station billed meanwhile.
    static QString shortLinesText(const QList<ShortLine> &lines);

    // Consumption at the first save of an invoice, its lines stored. The takes come back in
    // `invoice`'s lines. The orders it took from get the invoice's emissao as dfat.
    data::WriteResult pedidos(Invoice &invoice);
    // Give-back of a whole invoice being deleted or cancelled (lines as they were stored).
    data::WriteResult cancela_pedido(const Invoice &invoice);
    // Give-back of one stored line of `invoice` being deleted.
    data::WriteResult cancela_item_pedido(const Invoice &invoice, const Compnota &line);
    // An item-list edit of a saved invoice: `stored` with the old lines gives back their takes,
    // `saved` with the new lines (stored) consumes again, so the order follows the lines. An
    // order that the edit bills more than before gets the invoice's emissao as dfat.
    data::WriteResult linesReplaced(const Invoice &stored, Invoice &saved);

private:
    // Gives back `giving`'s takes, then bills `taking`'s lines (either may be none).
    // `preview`: reads without locks and writes nothing, the short lines in `shortOut`.
    data::WriteResult apply(const Invoice *giving, Invoice *taking, QList<ShortLine> *shortOut = nullptr);

    data::Database &db_;
};

} // namespace fat::documents
