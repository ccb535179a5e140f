#pragma once

#include "data/table.h"
#include "documents/invoice.h"

#include <QString>

namespace fat::data {
class Database;
}

// The cancellation of a printed outgoing invoice and the selections of the issued- and
// cancelled-invoice windows, without widgets.
namespace fat::cancellation {

// The company's printed, uncancelled outgoing invoices, in key order: what the cancellation
// and the issued-invoice viewer list.
data::Filter issuedFilter(const QString &empr);
// The company's cancelled invoices of one direction ("S" or "E"), printed or not, in key order.
data::Filter cancelledFilter(const QString &empr, const QString &entsaida);

struct CancelOutcome
{
    enum class Kind {
        Cancelled,        // done: lines, commission, titles, order, stock, receivables undone
        AlreadyCancelled, // another station cancelled it meanwhile; nothing changed
        Gone,             // another station deleted it, or it is no longer an issued invoice
        Refused           // a write was refused; everything rolled back (refusal says why)
    };
    Kind kind = Kind::Cancelled;
    data::WriteResult refusal;

    bool done() const { return kind == Kind::Cancelled; }
};

// Cancels the outgoing invoice of `key` in one transaction, reading the stored invoice
// again inside it: the order gets its quantities back, the receivable titles and the stock
// exit go through the hand-off, the lines, the agent's commission, the bank slips and the
// duplicatas are deleted and the header is kept, marked cancelled. A refusal anywhere undoes
// all of it. Locks are the caller's.
CancelOutcome cancelInvoice(data::Database &db, const documents::InvoiceKey &key);

// The orders billed by the invoice (its header's, or each line's own) get back what the
// invoice took of them. ORDER GIVE-BACK call point: the shared order-balance service's
// cancela_pedido goes here; it does nothing until that service is wired in.
data::WriteResult giveBackOrder(data::Database &db, const documents::Invoice &invoice);

// The messages of the window for each outcome but Cancelled.
QString outcomeText(const CancelOutcome &outcome);

} // namespace fat::cancellation
