#pragma once

#include "data/table.h"
#include "documents/invoice.h"

#include <QString>
#include <functional>

class QWidget;

// The invoice search, found by the invoice windows without knowing the outgoing-invoice
// subsystem: the search registers a factory at start. The window that opens it passes
// itself as the client: what it shows, and where its current invoice goes.
namespace fat::ui {

// The invoices a caller shows: one company and direction, and the caller's own conditions
// over fatura.nota's fields (bound values; the fields are checked against the table).
struct InvoiceSearchScope
{
    QString empr;
    QString entsaida;
    data::Filter filter;
};

class InvoiceSearchClient
{
public:
    virtual ~InvoiceSearchClient() = default;
    virtual InvoiceSearchScope invoiceSearchScope() const = 0;
    // A search found invoices: the caller moves to the first one found.
    virtual void invoiceMoved(const documents::InvoiceKey &key) = 0;
    // A search found none: the caller moves to its first invoice.
    virtual void invoiceMoveFirst() = 0;
    // The user confirmed the invoice of the result row reached.
    virtual void invoiceChosen(const documents::InvoiceKey &key) = 0;
    // The search closed (after invoiceChosen, or without any search); the caller re-enables itself.
    virtual void invoiceSearchClosed() {}
};

using InvoiceSearchFactory = std::function<QWidget *(InvoiceSearchClient &client, QWidget *parent)>;

void registerInvoiceSearch(InvoiceSearchFactory factory);
bool hasInvoiceSearch();
// Builds and shows the search; nullptr when none is registered.
QWidget *openInvoiceSearch(InvoiceSearchClient &client, QWidget *parent);
void clearInvoiceSearch();

} // namespace fat::ui
