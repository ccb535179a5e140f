#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/invoiceheader.h"
#include "docwindow/storeddocument.h"
#include "documents/invoice.h"
#include "documents/taxengine.h"
#include "documents/taxsource.h"
#include "ui/itemgridshape.h"

#include <QHash>

#include <optional>

namespace fat::documents {
class TitleDraft;
}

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
    // ---- The lines and their totals: the item grid by the shape, the one tax and total engine ----
public:
    documents::ItemList &items() { return items_; }
    const ui::GridShape &shape() const { return shape_; }
    // The ICMS rate in force (with rates by state, the partner's state's).
    const Decimal &perc_icms() const { return perc_icms_; }

protected:
    // How a window's lines go through the engine.
    struct LinesDecl
    {
        std::function<documents::TaxOptions(bool storedLines)> options;
        bool bySupplier = false;  // the partner's state from geral.forneced, not geral.clientes
        bool keepsOrder = false;  // a line keeps the order it came from
        bool keepsHidden = true;  // a line keeps the discount and S.T. figures of columns not shown
        bool subsNames = false;   // the boxes Tbasesubs, Ticmssubs, Ttotalipi (else Tbasesub, Ticmssub, Ttotipi)
        bool discountBox = true;  // the header discount Tdesconto shows the computed valodesc
        CellRules rules;
        std::function<void(const documents::TaxResult &)> computed; // told of every computation
    };
    // Also takes the installation's number of item rows.
    void declareLines(LinesDecl decl);
    // Both item grids by `shape`, and the header discount box it asks for.
    void buildInvoiceGrid(const ui::GridShape &shape);
    void showLines();
    void loadWork();
    void collectWork();
    // zeratotais/atuatotais over the work list (`work`), zeratotgrid1/atuatotgrid1 over the
    // stored lines: the one computation, the figures written back to the header and lines.
    // False when nothing was computed (a lookup failed, shown; or a figure overflowed).
    bool computeTotals(bool work);
    void showTotals();
    // The totals afresh and shown; what was typed by mouse stands for a save, else it goes.
    // Whether the invoice total moved.
    bool recomputeTotals(bool work, bool saving);
    // The titles made since the edit began follow the total; the save revalues the stored ones.
    void revalueTitles(documents::TitleDraft &draft);
    // The header figure a totals box typed by mouse stands for.
    Decimal &typedTotal(const QString &box);

    documents::ItemList items_{documents::ItemList::DefaultRows};
    ui::GridShape shape_;
    Decimal perc_icms_; // the ICMS rate in force, for the recompute
    documents::TaxLookupCache taxCache_; // the look-ups kept for the edit
    // ICMS base, ICMS and net weight typed by mouse since the last recompute.
    QHash<QString, Decimal> typedTotals_;

private:
    LinesDecl lines_;
};

} // namespace fat::docwindow
