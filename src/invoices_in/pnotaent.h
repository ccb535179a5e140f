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
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;
    int priceDecimals() const { return shape_.priceDecimals; }

    // The protocol's methods.
    void atuacampos();
    void montagrid();
    bool presalva();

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
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    std::optional<data::Row> nextListed();

    void recompute(Trigger trigger);
    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;

    void leaveBox(QWidget *w);
    void supplierLeft();

    bool provisional_ = false; // the inclusion holds a provisional number until its first save
    bool showing_ = false;

    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
};

} // namespace fat::invoices_in
