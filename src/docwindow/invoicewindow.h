#pragma once

// The base of the four invoice windows (outgoing, from orders, incoming, complementary): the
// invoice store they save through, the invoice shown and the hold on it as stored, and the
// listed nota row. What differs by window (direction, numbering, engine options, hand-offs,
// layouts) stays in the window.
#include "docwindow/documentwindow.h"
#include "docwindow/storeddocument.h"
#include "data/stockgateway.h"
#include "documents/invoice.h"

#include <optional>

class QTableView;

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
    // ---- State: the invoice windows' actions on the invoice shown, under its hold
    virtual bool foreignInvoice() const = 0;
    virtual void showInvoice(qint64 id) = 0;
    virtual void showAsStored(const std::optional<documents::Invoice> &now) = 0;
    bool hasDocument() const override { return shown_.has_value(); }
    qint64 documentId() const override { return shown_ ? shown_->id : 0; }
    qint64 listedId() const override { return row_ ? row_->id() : 0; }
    bool mayEdit() const override { return shown_ && !foreignInvoice(); }
    bool hasStoredLines() const override { return shown_ && !shown_->lines.isEmpty(); }
    int storedLineCount() const override { return shown_ ? int(shown_->lines.size()) : 0; }
    void showDocument(qint64 id) override { showInvoice(id); }
    bool startStored() override;
    // The window's checks and figures before a save; the invoice to save, none when a check
    // stopped it.
    virtual std::optional<documents::Invoice> toSave() = 0;
    Acted saveDocument() override;
    // The same for the save of a line edit, and what follows it.
    virtual std::optional<documents::Invoice> itemsToSave() = 0;
    virtual void itemsSaved() {}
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
};

} // namespace fat::docwindow
