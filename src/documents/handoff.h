#pragma once

#include "data/stockgateway.h"
#include "data/table.h"

#include <QString>

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::documents {

// Where a saved document goes on to the sibling systems. The document windows call it; the
// integration subsystem installs the implementation at start-up. The default posts nothing,
// so a window works the same without it.
//
// The "after" calls run once the save's transaction has committed (they may ask the user);
// the "removing" calls run inside the caller's delete or cancellation transaction and never
// ask anything: a refusal (its detail says why, for the caller to show after undoing) makes
// the caller undo the whole delete.
class Handoff
{
public:
    virtual ~Handoff() = default;

    // First save of an invoice: `callerName` is the including window ("pnota", "pnotaped",
    // "pnotaent"); `partnerName` the customer's (supplier's) name as the window shows it.
    // Returns the stock document number now in the invoice's nsaida, 0 when none was posted.
    virtual qint64 afterInvoiceIncluded(QWidget *caller, const QString &callerName, const data::StockDocument &invoice,
                                      const QString &partnerName);
    // First save of a sales order.
    virtual void afterOrderIncluded(QWidget *caller, const data::StockDocument &order, const QString &partnerName);

    // An invoice (`entsaida` "S" or "E") that carries stock document `nsaida` is being
    // deleted or cancelled.
    virtual data::WriteResult invoiceRemoving(data::Database &db, const QString &entsaida, const QString &empr,
                                              qint64 nsaida);
    // One line of an outgoing invoice that carries stock document `nsaida` is being deleted.
    virtual data::WriteResult invoiceLineRemoving(data::Database &db, const QString &empr, qint64 nsaida,
                                                  const QString &item);

    // The installed hand-off (the do-nothing default unless one was installed).
    static Handoff &instance();
    // Installs `h` (not owned); nullptr restores the default.
    static void install(Handoff *h);
};

inline Handoff &handoff() { return Handoff::instance(); }

} // namespace fat::documents
