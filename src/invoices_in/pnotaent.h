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
                 public ui::PartnerSearchClient,
                 public ui::InvoiceTextHost,
                 public ui::InvoiceSearchClient
{
    Q_OBJECT
public:
    explicit Pnotaent(QWidget *parent = nullptr);
    ~Pnotaent() override;

    // Untitled: it closes by its own button, only while browsing.
    QString caption() const override { return QStringLiteral("Notas Fiscais - Entrada"); }

    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool alteramat() const { return alteramat_; }
    bool tudo_ok() const { return tudo_ok_; }
    qint64 reg_atual() const { return reg_atual_; }
    bool browsing() const { return !incluindo_ && !alterando_ && !alteramat_; }
    bool hasUnsavedWork() const override { return !browsing(); }
    // The invoice shown (as typed while including or editing); none with an empty list.
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const;
    int priceDecimals() const { return shape_.priceDecimals; }

    // The protocol's methods.
    void inclusao();
    void troca_figura();
    void troca_botao();
    void habilita();
    void atuacampos();
    void montagrid();
    bool bloqueio();
    bool presalva();
    void oitoBotoes(int number);
    void anterior();
    void posterior();
    void primeiro() override;
    void ultimo();
    void final();
    // Botoes_Item by number (1 Altera_Item, 2 Deleta_item).
    void botoesItem(int number);
    QWidget *openObserva();
    QWidget *openMensage();
    // Busca_Func: the incoming-invoice search over this window's list, while browsing.
    QWidget *openSearch();
    // Impressora: the form chosen in Opformulario; an issued invoice leaves the list.
    void print();

    void companyChosen() override;

    ui::PagedCombo *combo(const QString &name) const;

    // ui::PartnerSearchClient: the supplier search hands its row back.
    void partnerChosen(const ui::PartnerChoice &choice) override;
    int currentPartnerCode() const override { return shown_ ? shown_->nota.forn : 0; }

    // ui::InvoiceTextHost
    QString invoiceText(ui::InvoiceText which) const override;
    void setInvoiceText(ui::InvoiceText which, const QString &text) override;
    void setHostEnabled(bool enabled) override;

    // ui::InvoiceSearchClient
    ui::InvoiceSearchScope invoiceSearchScope() const override;
    void invoiceMoved(const documents::InvoiceKey &key) override;
    void invoiceMoveFirst() override { primeiro(); }
    void invoiceChosen(const documents::InvoiceKey &key) override { invoiceMoved(key); }
    void invoiceSearchClosed() override { setHostEnabled(true); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closing() override;

private:
    enum class Trigger { Supplier, Nature, Freight, Items, Save };

    void buildWidgets();
    void open();

    bool showRow(const std::optional<data::Row> &row) override;
    void showInvoice(qint64 id);
    void showEmpty();
    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void refreshShown();
    void afterAction();
    std::optional<data::Row> nextListed();
    // After a refused action: the invoice as stored when it is still listed, else the next.
    void showAsStored(const std::optional<documents::Invoice> &now);

    void startEdit(bool fromBox);
    bool editFromBox();
    void save();
    void undo();
    void remove();
    void handOff();
    void endEdit();
    void refusal(const data::WriteResult &result);
    void recompute(Trigger trigger);
    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;
    void exclusao();

    void leaveBox(QWidget *w);
    void supplierLeft();

    bool incluindo_ = false;
    bool provisional_ = false; // the inclusion holds a provisional number until its first save
    bool alterando_ = false;
    bool alteramat_ = false;
    bool tudo_ok_ = false;
    qint64 reg_atual_ = 0;
    bool opened_ = false;
    bool showing_ = false;
    int hostDisabled_ = 0;

    QWidget *commands_ = nullptr;
    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QRadioButton *continuo_ = nullptr;
    QButtonGroup *oito_ = nullptr;
    QButtonGroup *botoes2_ = nullptr;
    QButtonGroup *botoesItem_ = nullptr;
};

} // namespace fat::invoices_in
