#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/invoiceheader.h"
#include "docwindow/storeddocument.h"
#include "documents/invoice.h"
#include "ui/invoicetexts.h"

#include <optional>

class QBoxLayout;
class QRadioButton;

namespace fat::docwindow {

class InvoiceWindow : public DocumentWindow, public ui::InvoiceTextHost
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
    // ---- Header dialogs and print block: the texts, the form choice and the print of the invoice shown
public:
    // Tobserva and Tmensage: a browsed invoice of this window enters its edit first; read-only
    // while browsing.
    QWidget *openObserva();
    QWidget *openMensage();
    // Impressora: the invoice shown, in the form chosen in Opformulario, while browsing one of
    // this window's own; the flow acts on the invoice as stored.
    void print();

    // ui::InvoiceTextHost: the texts are written into the unsaved header only.
    QString invoiceText(ui::InvoiceText which) const override;
    void setInvoiceText(ui::InvoiceText which, const QString &text) override;
    void setHostEnabled(bool enabled) override { holdPage(enabled); }

    // The window's state, under the names its protocol gives them.
    virtual bool browsing() const = 0;
    virtual bool foreignInvoice() const = 0;

protected:
    virtual bool editFromBox() = 0;
    // The header's text buttons Tobserva and Tmensage, laid out in `row`.
    void addDialogButtons(QBoxLayout *row);
    // The form choice (Contínuo or Em branco) and the Impressora button, laid out in `row`.
    void addPrintBlock(QBoxLayout *row);
    // The layouts the window prints: the continuous form or the blank sheet of the invoice
    // `id` as stored while still `key`; true when it was issued.
    virtual bool printLayout(bool continuo, qint64 id, const documents::InvoiceKey &key) = 0;
    // Network mode: the print holds the row lock, as an edit does.
    virtual bool printLocks() const { return true; }
    // After the print: an issued invoice leaves the list; otherwise the invoice as stored.
    virtual void printed(bool issued) = 0;

private:
    QRadioButton *continuo_ = nullptr;
};

} // namespace fat::docwindow
