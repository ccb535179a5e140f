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

    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool alteramat() const { return alteramat_; }
    bool tudo_ok() const { return tudo_ok_; }
    bool browsing() const { return !incluindo_ && !alterando_ && !alteramat_; }
    bool hasUnsavedWork() const override { return !browsing(); }
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const;

    void inclusao();
    void troca_figura();
    void troca_botao();
    void atuacampos();
    bool presalva();
    void oitoBotoes(int number);
    void anterior();
    void posterior();
    void primeiro() override;
    void ultimo();
    void final();
    void botoesItem(int number);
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
    // The header's lists are the outgoing windows' own drop-down class.
    ui::PagedCombo *newList(const docwindow::HeaderField &f) override
    {
        return new PagedCombo(f.name, f.table, f.key, f.order, f.text, body_);
    }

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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closing() override;

private:
    void buildWidgets();
    void buildGrids();
    void open();

    bool showRow(const std::optional<data::Row> &row) override;
    void showInvoice(qint64 id);
    void showEmpty();
    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void afterAction();
    void moveTo(const data::Filter &filter, const QString &notice);

    void startEdit(bool fromBox);
    bool editFromBox();
    bool bloqueio();
    void save();
    void undo();
    void remove();
    void handOff();
    void print();
    void endEdit();
    void goNextOrLast();
    // After a refused action: the invoice as stored when it is still listed, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);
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
    void showListed(const documents::InvoiceKey &key);
    // The refresh timer's re-read: another station's change to the invoice shown shows.
    void refreshShown();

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
    bool opened_ = false;
    bool showing_ = false;
    int salvaclie_ = 0;
    int hostDisabled_ = 0;
    std::optional<documents::TributacRow> tributac_;
    Decimal freteant_;      // m.freteant
    Decimal descoanterior_; // m.descoanterior
    QPointer<Confpedi> picker_;
    QPointer<QWidget> search_;
    QPointer<QWidget> consult_;

    QWidget *commands_ = nullptr;
    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QRadioButton *continuo_ = nullptr;
    QButtonGroup *oito_ = nullptr;
    QButtonGroup *botoes2_ = nullptr;
    QButtonGroup *botoesItem_ = nullptr;
};

} // namespace fat::invoices_out
