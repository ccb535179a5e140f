#pragma once

#include "docwindow/invoicewindow.h"
#include "docwindow/storeddocument.h"
#include "documents/invoice.h"
#include "documents/taxsource.h"
#include "ui/invoicetexts.h"
#include "ui/invoicesearch.h"
#include "ui/partnersearch.h"

#include <QHash>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace fat::ui {
class PagedCombo;
class RowListModel;
class WorkListModel;
} // namespace fat::ui

namespace fat::invoices_in {

// The incoming invoice window: the selected company's incoming invoices neither printed nor
// cancelled, one at a time, with the header, the stored lines and the item work list.
class Pnotaent : public docwindow::InvoiceWindow,
                 public ui::PartnerSearchClient
{
    Q_OBJECT
public:
    explicit Pnotaent(QWidget *parent = nullptr);
    ~Pnotaent() override;

    // Untitled: it closes by its own button, only while browsing.
    QString caption() const override { return QStringLiteral("Notas Fiscais - Entrada"); }

    // The invoice shown (as typed while including or editing); none with an empty list.
    documents::ItemList &items() { return items_; }
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;
    const Decimal &perc_icms() const { return perc_icms_; }
    int priceDecimals() const { return priceDecimals_; }

    // The protocol's methods.
    void atuacampos();
    void montagrid();
    bool presalva();
    QTableView *grid1() const { return grid1_; }
    QTableView *grid2() const { return grid2_; }
    ui::WorkListModel *workList() const { return work_; }
    ui::RowListModel *storedList() const { return stored_; }

    // ui::PartnerSearchClient: the supplier search hands its row back.
    void partnerChosen(const ui::PartnerChoice &choice) override;
    int currentPartnerCode() const override { return shown_ ? shown_->nota.forn : 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // After the print: an issued invoice leaves the list, an unconfirmed one stays as shown.
    void printed(bool issued) override
    {
        if (issued)
            showNextOrLast();
    }

private:
    enum class Trigger { Supplier, Nature, Freight, Items, Save };

    void buildWidgets();
    void open() override;
    void reactivated() override;
    // The list: the company's incoming invoices neither printed nor cancelled.
    data::Filter listFilter() const override;
    void showShown() override;
    QString listedDirection() const override { return documents::Entrada; }
    void afterMove() override { afterAction(); }
    bool dialogOpen() const override { return hostDisabled_ > 0; }
    bool keepsForeignShown() const override { return true; }
    // Busca_Func: the incoming-invoice search over this window's list.
    bool searchOffered() const override { return true; }
    QWidget *buildSearch() override;

    // The state machine's hooks (DocumentWindow).
    void afterAction() override;
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    void handOff() override; // the stock and payables hand-offs, after the commit
    void editEnded() override;
    void loadItems() override;
    void itemsOpened() override;
    std::optional<documents::Invoice> itemsToSave() override;
    docwindow::Acted undoItems() override;
    void itemsClosed(bool undone) override;
    int pickedLine() override;
    docwindow::Acted removeLine(int at) override;
    void lineRemoved(int at, bool refused) override;
    bool focusStarts(QWidget *w, Qt::FocusReason why) const override;

    void showHeader();
    void showLines();
    void showTotals();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void showWork(bool work);
    void loadWork();
    void collectWork();
    std::optional<data::Row> nextListed();

    void recompute(Trigger trigger);
    // The one computation over the work list (`work`) or the stored lines.
    void computeTotals(bool work);
    // The header figure a totals box typed by mouse stands for.
    Decimal &typedTotal(const QString &box);
    bool itemCheck(int row, const QString &field, QVariant &value);
    void itemEdited(int row, const QString &field, const QVariant &before);

    void leaveBox(QWidget *w);
    void supplierLeft();

    documents::ItemList items_;
    bool provisional_ = false; // the inclusion holds a provisional number until its first save
    bool showing_ = false;
    int priceDecimals_ = 2;
    Decimal perc_icms_;
    documents::TaxLookupCache taxCache_; // the look-ups kept for the edit
    // ICMS base, ICMS and net weight typed by mouse since the last recompute.
    QHash<QString, Decimal> typedTotals_;

    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QStackedWidget *grids_ = nullptr;
    QTableView *grid1_ = nullptr;
    QTableView *grid2_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
    ui::WorkListModel *work_ = nullptr;
};

} // namespace fat::invoices_in
