#pragma once

#include "docwindow/storeddocument.h"
#include "documents/handoff.h"
#include "documents/invoice.h"
#include "ui/invoicesearch.h"
#include "ui/recordbase.h"

#include <QHash>
#include <optional>

class QLineEdit;
class QRadioButton;
class QTableView;

namespace fat::ui {
class RowListModel;
}

namespace fat::invoices_in {

// The cancellation of printed incoming invoices: the company's printed, uncancelled incoming
// invoices one at a time, read-only, and the button that cancels the one shown.
class Cancentr : public ui::RecordWindowBase,
                 public documents::AccountConsultCaller,
                 public ui::InvoiceSearchClient
{
    Q_OBJECT
public:
    explicit Cancentr(QWidget *parent = nullptr);
    ~Cancentr() override;

    QString caption() const override
    {
        return viewer_ ? QStringLiteral("Notas Fiscais de Entrada emitidas")
                       : QStringLiteral("Cancelamento - Notas Fiscais de Entrada");
    }

    const documents::Invoice *shown() const { return shown_ ? &*shown_ : nullptr; }
    QLineEdit *box(const QString &name) const { return boxes_.value(name); }
    QTableView *grid1() const { return grid1_; }

    void primeiro();
    void ultimo();
    void anterior();
    void posterior();
    // Cancela: cancels the invoice shown after the question.
    void cancela();
    // Command2: the customer account consult, when the receivables integration offers it.
    QWidget *consulta();
    void final();
    // Busca_Func: the incoming-invoice search over this window's list.
    QWidget *openSearch();
    // Each activation: with nothing to show the window says so and closes.
    void activated();

    void companyChosen() override;

    // documents::AccountConsultCaller: an incoming invoice carries no customer.
    int consultCustomer() const override { return shown_ ? shown_->nota.clie : 0; }
    void setConsultCallerEnabled(bool on) override { setContentsEnabled(on); }

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override;
    void invoiceMoveFirst() override { primeiro(); }
    void invoiceChosen(const documents::InvoiceKey &key) override { invoiceMoved(key); }
    void invoiceSearchClosed() override { setContentsEnabled(true); }

protected:
    // The viewer of printed incoming invoices: the same list and header, the cost centre
    // shown, nothing to cancel.
    Cancentr(QWidget *parent, bool viewer);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    // Off while a dialog of the window is open (the dialog itself stays enabled).
    void setContentsEnabled(bool on);
    bool showRow(const std::optional<data::Row> &row);
    void showEmpty();
    // After a refused cancellation: the invoice as stored when it is still listed, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);
    void showInvoice();
    void troca_figura();
    void refusal(const data::WriteResult &result);

    std::optional<documents::Invoice> shown_;
    docwindow::InvoiceHold hold_{docwindow::invoiceKind(true)}; // the issued invoice as stored when shown
    std::optional<data::Row> row_;
    bool viewer_ = false;
    bool opened_ = false;
    bool closingDown_ = false;
    QHash<QString, QLineEdit *> boxes_;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QWidget *page_ = nullptr;
    QWidget *commands_ = nullptr;
    QTableView *grid1_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
};

// Emitdent: the printed, uncancelled incoming invoices, looked through and searched, never changed.
class Emitdent : public Cancentr
{
    Q_OBJECT
public:
    explicit Emitdent(QWidget *parent = nullptr) : Cancentr(parent, true) {}
};

} // namespace fat::invoices_in
