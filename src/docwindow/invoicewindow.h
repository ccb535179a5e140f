#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/storeddocument.h"
#include "documents/invoice.h"

#include <optional>

namespace fat::docwindow {

class InvoiceWindow : public DocumentWindow
{
    Q_OBJECT
public:
    InvoiceWindow(const QString &windowName, QWidget *parent);

    // The invoice shown (the header as typed while including or editing) and its id (0
    // while including); none with an empty list.
    bool hasCurrent() const { return shown_.has_value(); }
    const documents::Invoice *shown() const { return shown_ ? &*shown_ : nullptr; }
    documents::InvoiceStore &store() { return store_; }

protected:
    documents::InvoiceStore store_;
    std::optional<documents::Invoice> shown_;
    InvoiceHold hold_{invoiceKind()}; // the invoice as stored when shown
    std::optional<data::Row> row_;    // the listed nota row of the invoice shown
};

} // namespace fat::docwindow
