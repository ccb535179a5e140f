#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/invoiceheader.h"
#include "docwindow/storeddocument.h"
#include "data/stockgateway.h"
#include "documents/invoice.h"
#include "documents/taxengine.h"
#include "documents/taxsource.h"
#include "ui/itemgridshape.h"

#include <QHash>
#include "ui/invoicesearch.h"
#include "ui/invoicetexts.h"

#include <QPointer>
#include <optional>

namespace fat::documents {
class TitleDraft;
}
class QBoxLayout;
class QRadioButton;
class QTableView;

namespace fat::docwindow {

class InvoiceWindow : public DocumentWindow, public ui::InvoiceSearchClient, public ui::InvoiceTextHost
{
    Q_OBJECT
public:
    InvoiceWindow(const QString &windowName, QWidget *parent);
    ~InvoiceWindow() override;

    // The invoice shown (the header as typed while including or editing) and its id (0
    // while including); none with an empty list.
    bool hasCurrent() const override { return shown_.has_value(); }
    const documents::Invoice *shown() const { return shown_ ? &*shown_ : nullptr; }
    documents::InvoiceStore &store() { return store_; }

protected:
    // ---- State: the invoice windows' actions on the invoice shown, under its hold
    qint64 documentId() const override { return shown_ ? shown_->id : 0; }
    bool mayEdit() const override { return shown_ && !foreignInvoice(); }
    bool hasStoredLines() const override { return shown_ && !shown_->lines.isEmpty(); }
    int storedLineCount() const override { return shown_ ? int(shown_->lines.size()) : 0; }
    void showDocument(qint64 id) override { showInvoice(id); }
    bool startStored() override;
    // The window's checks and figures before a save; the invoice to save, none when a check
    // stopped it.
    virtual std::optional<documents::Invoice> toSave() { return std::nullopt; }
    Acted saveDocument() override;
    // The same for the save of a line edit, and what follows it.
    virtual std::optional<documents::Invoice> itemsToSave() { return std::nullopt; }
    // The invoice's titles take their shares of the total as it stands (after a save, an
    // undone edit, a saved line edit).
    virtual void titlesFollow() {}
    void itemsSaved() override { titlesFollow(); }
    void editUndone() override { titlesFollow(); }
    // The saved invoice shown as stored, its titles following.
    void savedShown() override;
    Acted saveItems() override;
    bool confirmRemove() override;
    Acted removeDocument() override;
    bool confirmLineRemove(int at) override;
    Acted settle(const InvoiceOutcome &o);
    // presalva's verdict: what stops the save (none: it goes on), shown.
    bool passes(const QString &refusal);
    // The listed row of the invoice shown, read again.
    void rereadRow();
    // The stock document of the invoice shown: its number, date, stock exit and lines.
    data::StockDocument stockDocument() const;
    // After the commit of an inclusion: the postings the user confirms, each on its own; the
    // stock document's number goes into the invoice as stored.
    void handOffInvoice(const QString &origem, const data::StockDocument &doc, const QString &partner,
                        const QString &kind);
    // The same for an outgoing invoice: its customer, agent and receivables.
    void handOffOutgoing(const QString &origem);
    void closed() override;
    // End in an item cell of a `toFreight` column (of `columns`, the grids' fields), in the
    // stored grid also in the name or the total, goes on to the freight box: true then.
    bool endToFreight(QObject *watched, QEvent *event, const QTableView *stored, const QTableView *work,
                      const QStringList &columns, const QStringList &toFreight);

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
    // A figure typed by mouse into a totals box goes into the header and is kept for the
    // save's recompute (typedTotals_).
    void keepTypedTotals();

    documents::ItemList items_{documents::ItemList::DefaultRows};
    ui::GridShape shape_;
    Decimal perc_icms_; // the ICMS rate in force, for the recompute
    documents::TaxLookupCache taxCache_; // the look-ups kept for the edit
    // ICMS base, ICMS and net weight typed by mouse since the last recompute.
    QHash<QString, Decimal> typedTotals_;

private:
    LinesDecl lines_;
    // ---- Moves and their notices, the timed re-read, the searches and the company bar
public:
    // The company bar moves a browsing window to the new company's first invoice; an
    // inclusion or edit in progress keeps its company.
    void companyChosen() override;
    // Busca_Func: the invoice search over the invoices listed here (nullptr when none is
    // offered or the window is not browsing); the window is held until it closes.
    QWidget *openSearch();

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override { showListed(key); }
    void invoiceMoveFirst() override { primeiro(); }
    void invoiceChosen(const documents::InvoiceKey &key) override { showListed(key); }
    void invoiceSearchClosed() override;

    // Another window included the invoice shown: it is only viewed here.
    virtual bool foreignInvoice() const = 0;

protected:
    void open() override;
    bool showRow(const std::optional<data::Row> &row) override;
    std::optional<data::Row> currentRow() const override { return row_; }
    void showInvoice(qint64 id);
    void showEmpty() override;
    // After a refused action: the invoice as stored when it is still listed, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);
    // Moves the window to the listed invoice of `key`.
    void showListed(const documents::InvoiceKey &key);
    QString listNoun() const override { return QStringLiteral("Nota fiscal"); }
    QString readErrorTitle() const override { return QStringLiteral("Atenção !!!"); }
    void rereadShown() override;
    // The ICMS rate in force at the opening: with rates by state the first state's, else none.
    Decimal openingIcmsRate() const;

    // The window shows the invoice of shown_ (header, and lines where it has them).
    virtual void showShown() = 0;
    // The direction of the listed invoices (entsaida).
    virtual QString listedDirection() const = 0;
    // A foreign invoice is only looked at: the re-read keeps it shown until it is deleted.
    virtual bool keepsForeignShown() const { return false; }
    // The search is offered with an invoice shown, when one is registered.
    virtual bool searchOffered() const { return shown_ && ui::hasInvoiceSearch(); }
    virtual QWidget *buildSearch() { return ui::openInvoiceSearch(*this, this); }

    QPointer<QWidget> search_;

    // ---- Header dialogs and print block: the texts, the form choice and the print of the invoice shown
public:
    // Tobserva and Tmensage: a browsed invoice of this window enters its edit first; read-only
    // while browsing.
    QWidget *openObserva();
    QWidget *openMensage();
    // Impressora: the invoice shown, in the form chosen in Opformulario, while browsing one of
    // this window's own; the flow acts on the invoice as stored.
    void print();

    // ui::InvoiceTextHost: the texts are written into the unsaved header only; the window
    // is held while one of its dialogs (or the search) is open.
    QString invoiceText(ui::InvoiceText which) const override;
    void setInvoiceText(ui::InvoiceText which, const QString &text) override;
    void setHostEnabled(bool enabled) override { holdPage(enabled); }

protected:
    // The header's text buttons Tobserva and Tmensage, laid out in `row`.
    void addDialogButtons(QBoxLayout *row);
    // The layouts a window prints: the continuous form (`continuo`) or the blank sheet of the
    // invoice `id` as stored while still `key`; true when it was issued.
    using PrintLayouts = std::function<bool(data::Database &db, QWidget *parent, bool continuo, qint64 id,
                                            const documents::InvoiceKey &key)>;
    // The form choice (Contínuo or Em branco) and the Impressora button, laid out in `row`,
    // printing through `layouts`; in network mode the print holds the row lock as an edit
    // does, unless the window prints by key (`locks` false).
    void addPrintBlock(QBoxLayout *row, PrintLayouts layouts, bool locks = true);
    // After the print: an issued invoice leaves the list (the next one, else the last);
    // otherwise the invoice as stored (issued, cancelled or deleted elsewhere, it leaves too).
    virtual void printed(bool issued);

private:
    QRadioButton *continuo_ = nullptr;
    PrintLayouts layouts_;
    bool printLocks_ = true;
};

} // namespace fat::docwindow
