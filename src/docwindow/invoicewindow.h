#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/invoiceheader.h"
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

    // header form: the declared header bound to the nota shown (invoiceheader.h)
    // Wires the lists of bound_ to the nota `edited` gives (none while it is not edited);
    // `refresh` shows the lists again (atuacampos).
    void bindHeader(std::function<documents::Nota *()> edited, std::function<void()> refresh);
    // The boxes (with the company's name) or the lists of bound_ from the invoice shown,
    // blank without one.
    void showBound(bool lists);
    // The ICMS base, the ICMS and the net weight take a typed correction while `typable`.
    void setTotalsTypable(bool typable);
    void collectBound()
    {
        if (shown_)
            bind::collectFields(*this, bound_, shown_->nota);
    }
    // Leaving the header control `w` of the invoice shown: its binding's rule.
    void leaveBound(QWidget *w)
    {
        if (shown_)
            bind::leave(w, bound_, shown_->nota);
    }
    // A correction typed by mouse into the ICMS base, the ICMS or the net weight, rounded to
    // its box's decimals, handed to `typed` while the invoice is edited.
    void onTypedTotals(std::function<void(QLineEdit *, const Decimal &)> typed);
    // The agent picked into the nota shown, his percentage with him; `key` finds his row.
    void takeAgent(int vend, const QVariant &key);
    invoicehdr::Bindings bound_;
    std::function<documents::Nota *()> edited_;
};

} // namespace fat::docwindow
