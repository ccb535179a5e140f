#pragma once

#include "docwindow/invoicewindow.h"
#include "docwindow/storeddocument.h"
#include "documents/handoff.h"
#include "documents/installmentcontext.h"
#include "documents/invoice.h"
#include "documents/taxsource.h"
#include "documents/invoicesave.h"
#include "invoices_out/confpedi.h"
#include "ui/invoicetexts.h"
#include "invoices_out/notasaida.h"
#include "invoices_out/pnota.h"
#include "ui/invoicesearch.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace fat::ui {
class RowListModel;
class WorkListModel;
} // namespace fat::ui

namespace fat::invoices_out {


// The window that includes invoices from orders, as nota.origem records it.
inline const QString OrigemPedidos = QStringLiteral("pnotaped");

// The invoice-from-orders window: the selected company's unprinted outgoing invoices, one at
// a time, whose lines come from the open lines of the customer's ticked orders (Tlancped)
// and name their order each; the first save bills those orders, a delete gives them back.
class Pnotaped : public docwindow::InvoiceWindow,
                 public documents::InstallmentContext,
                 public InvoiceTextHost,
                 public ui::InvoiceSearchClient,
                 public documents::AccountConsultCaller
{
    Q_OBJECT
public:
    explicit Pnotaped(QWidget *parent = nullptr);
    ~Pnotaped() override;

    QString caption() const override { return QString(); }

    documents::ItemList &items() { return items_; }
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const;
    const Decimal &perc_icms() const { return perc_icms_; }

    void atuacampos();
    bool presalva();
    void anterior();
    void posterior();
    void primeiro() override;
    void ultimo();
    // Tlancped: lists the customer's open orders and opens the picker (modal, not waited for:
    // the totals are recomputed when it closes). nullptr when not including.
    Confpedi *tlancped();
    Confpedi *picker() const { return picker_; }

    QWidget *openObserva();
    QWidget *openMensage();
    // Tfichas (Pfichas) and Tduplicat (Duplica2); refused while the other kind exists.
    QWidget *openInstallments(documents::InstallmentDialog which);

    void companyChosen() override;

    // Busca_Func: the invoice search, only while browsing; the window is disabled until it closes.
    QWidget *openSearch();
    // Command2: the customer's receivables, only with parametr.integrarec on.
    QWidget *openConsult();

    PagedCombo *combo(const QString &name) const;
    QTableView *grid1() const { return grid1_; }
    QTableView *grid2() const { return grid2_; }
    ui::WorkListModel *workList() const { return work_; }
    ui::RowListModel *storedList() const { return stored_; }

    // documents::InstallmentContext
    documents::InstallmentCaller caller() const override { return documents::InstallmentCaller::Pnotaped; }
    data::Database &database() const override;
    bool hasInvoice() const override { return hasCurrent(); }
    documents::TitlesKey invoice() const override;
    documents::InstallmentFields fields() const override;
    bool numberIsPlaceholder() const override
    {
        return shown_ && holdsPlaceholder(shown_->nota.nota);
    }
    void setNparc(int nparc) override;
    void setNdias(int ndias) override;
    void setModopag(int modopag) override;
    void setAvista(bool avista) override;
    void setBanc(int banc) override;
    void disableCaller() override { setHostEnabled(false); }
    void enableCaller() override { setHostEnabled(true); }
    void refreshCaller() override { showHeader(); }

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override { showListed(key); }
    void invoiceMoveFirst() override { primeiro(); }
    void invoiceChosen(const documents::InvoiceKey &key) override { showListed(key); }
    void invoiceSearchClosed() override;

    // documents::AccountConsultCaller
    int consultCustomer() const override { return shown_ ? shown_->nota.clie : 0; }
    void setConsultCallerEnabled(bool on) override;

    // InvoiceTextHost
    QString invoiceText(InvoiceText which) const override;
    void setInvoiceText(InvoiceText which, const QString &text) override;
    void setHostEnabled(bool enabled) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void buildGrids();
    void open();

    // The state machine's hooks (DocumentWindow).
    void boxLeft(QWidget *w) override;
    void boxEntered(QWidget *w) override;
    void stateShown() override;
    void afterAction() override;
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    void savedShown() override;
    void handOff() override; // the stock and accounts hand-offs, after the commit
    void editEnded() override;
    void inclusionUndone() override;
    void editUndone() override;
    void removed() override;
    void loadItems() override;
    std::optional<documents::Invoice> itemsToSave() override;
    void itemsSaved() override;
    void itemsClosed(bool undone) override;
    int pickedLine() override;
    docwindow::Acted removeLine(int at) override;
    void lineRefusal(const data::WriteResult &result) override;
    void lineRemoved(int at, bool refused) override;

    bool showRow(const std::optional<data::Row> &row) override;
    void showInvoice(qint64 id);
    void showEmpty();
    void showHeader();
    void showLines();
    void showTotals();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void showWork(bool work);
    void loadWork();
    void collectWork();
    void moveTo(const data::Filter &filter, const QString &notice);

    void print();
    void goNextOrLast();
    // After a refused action: the invoice as stored when it is still listed, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);
    // zeratotais + atuatotais over the work rows (`work`) or the stored lines; false when
    // nothing was computed.
    bool computeTotals(bool work);
    void recompute();
    void atualiza_parcelas();
    bool itemCheck(int row, const QString &field, QVariant &value);
    void itemEdited(int row, const QString &field, const QVariant &before);
    void leaveBox(QWidget *w);
    void customerPicked(const QVariant &code);
    void customerLeft();
    void pickerClosed(int leftOut);
    // The running totals moved by the change of a header box since it was entered: the
    // freight, the header discount as a value or as a percentage.
    void adjustFreight();
    void adjustValueDiscount();
    void adjustPercentDiscount();
    // The tax row the adjustments test: the nature's (tax rows by nature), else the last
    // line's that a recompute counted.
    void natureRow();
    void showListed(const documents::InvoiceKey &key);
    // The refresh timer's re-read: another station's change to the invoice shown shows.
    void refreshShown();

    documents::ItemList items_;
    GridShape shape_;
    // The placeholder this window gave the inclusion (a typed "NF..." is no such); empty
    // without automatic numbering.
    QString placeholder_;
    bool holdsPlaceholder(const QString &nota) const
    {
        return incluindo_ && !placeholder_.isEmpty() && nota == placeholder_;
    }
    bool opened_ = false;
    bool showing_ = false;
    int salvaclie_ = 0;
    int hostDisabled_ = 0;
    Decimal perc_icms_;
    documents::TaxLookupCache taxCache_; // the look-ups kept for the edit
    std::optional<documents::TributacRow> tributac_;
    Decimal freteant_;      // m.freteant
    Decimal descoanterior_; // m.descoanterior
    QPointer<Confpedi> picker_;
    QPointer<QWidget> search_;
    QPointer<QWidget> consult_;

    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QRadioButton *continuo_ = nullptr;
    QStackedWidget *grids_ = nullptr;
    QTableView *grid1_ = nullptr;
    QTableView *grid2_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
    ui::WorkListModel *work_ = nullptr;
};

} // namespace fat::invoices_out
