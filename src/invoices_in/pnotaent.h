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

    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool alteramat() const { return alteramat_; }
    bool tudo_ok() const { return tudo_ok_; }
    qint64 reg_atual() const { return reg_atual_; }
    bool browsing() const { return !incluindo_ && !alterando_ && !alteramat_; }
    bool hasUnsavedWork() const override { return !browsing(); }
    // The invoice shown (as typed while including or editing); none with an empty list.
    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;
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
    void final();
    // Botoes_Item by number (1 Altera_Item, 2 Deleta_item).
    void botoesItem(int number);

    // ui::PartnerSearchClient: the supplier search hands its row back.
    void partnerChosen(const ui::PartnerChoice &choice) override;
    int currentPartnerCode() const override { return shown_ ? shown_->nota.forn : 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closing() override;
    // The print block's hooks: the incoming forms, by the invoice's key and without the row
    // lock; an issued invoice leaves the list.
    bool printLayout(bool continuo, qint64 id, const documents::InvoiceKey &key) override;
    bool printLocks() const override { return false; }
    void printed(bool issued) override;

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
    void showHeader();
    void collectHeader();
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void afterAction();
    std::optional<data::Row> nextListed();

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
    bool showing_ = false;

    QLabel *foreign_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QButtonGroup *oito_ = nullptr;
    QButtonGroup *botoes2_ = nullptr;
    QButtonGroup *botoesItem_ = nullptr;
};

} // namespace fat::invoices_in
