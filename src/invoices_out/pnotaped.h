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

    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool alteramat() const { return alteramat_; }
    bool tudo_ok() const { return tudo_ok_; }
    bool browsing() const { return !incluindo_ && !alterando_ && !alteramat_; }
    bool hasUnsavedWork() const override { return !browsing(); }
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;

    void inclusao();
    void troca_figura();
    void troca_botao();
    void atuacampos();
    bool presalva();
    void oitoBotoes(int number);
    void final();
    void botoesItem(int number);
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closing() override;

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
    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void afterAction();

    void startEdit(bool fromBox);
    bool editFromBox();
    bool bloqueio();
    void save();
    void undo();
    void remove();
    void handOff();
    bool printLayout(bool continuo, qint64 id, const documents::InvoiceKey &key) override;
    void printed(bool issued) override;
    bool refusesInstallments(documents::InstallmentDialog which) override;
    QString numberRefusal() const override;
    void endEdit();
    void goNextOrLast();
    void refusal(const data::WriteResult &result);
    void recompute();
    void atualiza_parcelas();
    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;
    void exclusao();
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

    bool incluindo_ = false;
    // The placeholder this window gave the inclusion (a typed "NF..." is no such); empty
    // without automatic numbering.
    QString placeholder_;
    bool holdsPlaceholder(const QString &nota) const
    {
        return incluindo_ && !placeholder_.isEmpty() && nota == placeholder_;
    }
    bool alterando_ = false;
    bool alteramat_ = false;
    bool tudo_ok_ = false;
    qint64 reg_atual_ = 0;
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
    QButtonGroup *oito_ = nullptr;
    QButtonGroup *botoes2_ = nullptr;
    QButtonGroup *botoesItem_ = nullptr;
};

} // namespace fat::invoices_out
