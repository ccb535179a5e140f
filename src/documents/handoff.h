#pragma once

#include "data/stockgateway.h"
#include "data/table.h"

#include <QString>

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::documents {

// A window that offers the customer account consult: it names the customer of its current
// record and is disabled while the consult is open.
class AccountConsultCaller
{
public:
    virtual ~AccountConsultCaller() = default;
    // The customer code of the current record; 0 when it has none.
    virtual int consultCustomer() const = 0;
    // Off when the consult opens, on again when it closes (the caller refreshes itself then).
    virtual void setConsultCallerEnabled(bool on) = 0;
};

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

    // The accounts step of an invoice's first save, after the stock step. An outgoing
    // invoice's installments go to receivables as `kind` says ("fichas", "Duplicat" or "Nota",
    // any letter case; empty: none, see receivablesKind); "pnotaent" passes "nota" and splits
    // the invoice into payables. `notaId` is the invoice's fatura.nota row.
    virtual void afterInvoiceAccounts(QWidget *caller, const QString &callerName, qint64 notaId,
                                      const QString &kind);
    // Both steps in their order: afterInvoiceIncluded, then afterInvoiceAccounts. Returns nsaida.
    qint64 afterInvoiceSaved(QWidget *caller, const QString &callerName, const data::StockDocument &invoice,
                             const QString &partnerName, const QString &kind);

    // An invoice (`entsaida` "S" or "E", number `nota` as stored) is being cancelled: its
    // accounts titles go. Same rules as invoiceRemoving.
    virtual data::WriteResult invoiceTitlesRemoving(data::Database &db, const QString &entsaida,
                                                    const QString &empr, const QString &nota);

    // Opens the customer account consult for `caller`, modeless; nullptr when none is offered.
    virtual QWidget *openAccountConsult(AccountConsultCaller &caller, QWidget *parent);

    // The installed hand-off (the do-nothing default unless one was installed).
    static Handoff &instance();
    // Installs `h` (not owned); nullptr restores the default.
    static void install(Handoff *h);
};

// Which installments an outgoing invoice hands to receivables: "Nota" without an installment
// count; with one "fichas" when it has bank slips, else "Duplicat" when it has duplicatas,
// else empty (nothing to hand off).
QString receivablesKind(data::Database &db, const QString &empr, const QString &nota, int nparc);

inline Handoff &handoff() { return Handoff::instance(); }

} // namespace fat::documents
