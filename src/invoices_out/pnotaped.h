#pragma once

#include "docwindow/installmentwindow.h"
#include "docwindow/storeddocument.h"
#include "documents/handoff.h"
#include "documents/invoice.h"
#include "documents/taxsource.h"
#include "documents/invoicesave.h"
#include "invoices_out/confpedi.h"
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
class Pnotaped : public docwindow::InstallmentWindow, public documents::AccountConsultCaller
{
    Q_OBJECT
public:
    explicit Pnotaped(QWidget *parent = nullptr);
    ~Pnotaped() override;

    QString caption() const override { return QString(); }

    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;

    void atuacampos();
    bool presalva();
    // Tlancped: lists the customer's open orders and opens the picker (modal, not waited for:
    // the totals are recomputed when it closes). nullptr when not including.
    Confpedi *tlancped();
    Confpedi *picker() const { return picker_; }

    // Tfichas (Pfichas) and Tduplicat (Duplica2), the framework's openInstallments(), are
    // refused while the other kind exists.

    // Command2: the customer's receivables, only with parametr.integrarec on.
    QWidget *openConsult();

    PagedCombo *combo(const QString &name) const;
    // The header's lists are the outgoing windows' own drop-down class.
    ui::PagedCombo *newList(const docwindow::HeaderField &f) override
    {
        return new PagedCombo(f.name, f.table, f.key, f.order, f.text, body_);
    }

    // documents::InstallmentContext
    documents::InstallmentCaller caller() const override { return documents::InstallmentCaller::Pnotaped; }
    bool numberIsPlaceholder() const override
    {
        return shown_ && holdsPlaceholder(shown_->nota.nota);
    }

    // documents::AccountConsultCaller
    int consultCustomer() const override { return shown_ ? shown_->nota.clie : 0; }
    void setConsultCallerEnabled(bool on) override;

protected:

private:
    void buildWidgets();
    void buildGrids();
    void open() override;
    // The list: the company's unprinted, uncancelled outgoing invoices.
    data::Filter listFilter() const override;
    void showShown() override;
    QString listedDirection() const override { return documents::Saida; }
    void afterMove() override { afterAction(); }
    bool dialogOpen() const override { return hostDisabled_ > 0; }
    // The search is offered with the list empty too.
    bool searchOffered() const override { return ui::hasInvoiceSearch(); }

    // The state machine's hooks (DocumentWindow).
    void boxEntered(QWidget *w) override;
    void afterAction() override;
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    void handOff() override; // the stock and accounts hand-offs, after the commit
    void editEnded() override;
    void inclusionUndone() override;
    void loadItems() override;
    std::optional<documents::Invoice> itemsToSave() override;
    void titlesFollow() override;
    void itemsClosed(bool undone) override;
    int pickedLine() override;
    docwindow::Acted removeLine(int at) override;
    void lineRefusal(const data::WriteResult &result) override;
    void lineRemoved(int at, bool refused) override;

    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);

    bool refusesInstallments(documents::InstallmentDialog which) override;
    QString numberRefusal() const override;
    void goNextOrLast();
    void recompute();
    void atualiza_parcelas();
    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;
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

    // The placeholder this window gave the inclusion (a typed "NF..." is no such); empty
    // without automatic numbering.
    QString placeholder_;
    bool holdsPlaceholder(const QString &nota) const
    {
        return incluindo_ && !placeholder_.isEmpty() && nota == placeholder_;
    }
    bool showing_ = false;
    int salvaclie_ = 0;
    std::optional<documents::TributacRow> tributac_;
    Decimal freteant_;      // m.freteant
    Decimal descoanterior_; // m.descoanterior
    QPointer<Confpedi> picker_;
    QPointer<QWidget> consult_;

    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
};

} // namespace fat::invoices_out
