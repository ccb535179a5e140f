#pragma once

#include "documents/handoff.h"
#include "documents/invoice.h"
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
class Cancentr : public ui::RecordWindowBase, public documents::AccountConsultCaller
{
    Q_OBJECT
public:
    explicit Cancentr(QWidget *parent = nullptr);
    ~Cancentr() override;

    QString caption() const override { return QStringLiteral("Cancelamento - Notas Fiscais de Entrada"); }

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
    // Each activation: with nothing to show the window says so and closes.
    void activated();

    void companyChosen() override;

    // documents::AccountConsultCaller: an incoming invoice carries no customer.
    int consultCustomer() const override { return shown_ ? shown_->nota.clie : 0; }
    void setConsultCallerEnabled(bool on) override { setEnabled(on); }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    bool showRow(const std::optional<data::Row> &row);
    void showEmpty();
    void showInvoice();
    void troca_figura();
    void refusal(const data::WriteResult &result);

    std::optional<documents::Invoice> shown_;
    std::optional<data::Row> row_;
    bool opened_ = false;
    bool closingDown_ = false;
    QHash<QString, QLineEdit *> boxes_;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QTableView *grid1_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
};

} // namespace fat::invoices_in
