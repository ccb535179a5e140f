#pragma once

#include "docwindow/installmentwindow.h"
#include "docwindow/storeddocument.h"
#include "documents/invoice.h"
#include "documents/taxsource.h"
#include "documents/invoicesave.h"
#include "invoices_out/notasaida.h"
#include "ui/invoicesearch.h"
#include "ui/pagedcombo.h"
#include "ui/partnersearch.h"
#include "invoices_out/pnotaorder.h"

#include <QComboBox>
#include <QElapsedTimer>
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
class PagedRowModel;
class RowListModel;
class WorkListModel;
} // namespace fat::ui

namespace fat::invoices_out {

// The paged drop-down lives in ui. The outgoing windows keep a class of this name, so that
// headers that declare it ahead ("class PagedCombo;") still compile.
class PagedCombo : public ui::PagedCombo
{
    Q_OBJECT
public:
    using ui::PagedCombo::PagedCombo;
};

// The outgoing invoice window: the selected company's unprinted outgoing invoices, one at a
// time, with the header, the stored lines and the item work list, the command groups
// OitoBotoes and Botoes2 and the dialogs of the header.
class Pnota : public docwindow::InstallmentWindow, public ui::PartnerSearchClient
{
    Q_OBJECT
public:
    explicit Pnota(QWidget *parent = nullptr);
    ~Pnota() override;

    // Untitled (no close box: it closes by its own button, only while browsing).
    QString caption() const override { return QStringLiteral("Notas Fiscais - Saída"); }

    // Another window included the invoice shown: it is only viewed here.
    bool foreignInvoice() const override;

    // The protocol's methods (the state's in DocumentWindow).
    void atuacampos();
    void montagrid();
    bool presalva();

    // The dialogs of the header buttons (Tobserva, Tmensage, Tfichas, Tduplicat) are the
    // framework's: openObserva(), openMensage(), openInstallments().

    // The company bar chose another company.
    void companyChosen() override;

    // The order box and the orders it lists (their numbers as stored, in list order).
    OrderCombo *orderBox() const { return orderBox_; }
    QStringList listedOrders() const;

    PagedCombo *combo(const QString &name) const;
    // The header's lists are the outgoing windows' own drop-down class.
    ui::PagedCombo *newList(const docwindow::HeaderField &f) override
    {
        return new PagedCombo(f.name, f.table, f.key, f.order, f.text, body_);
    }

    // documents::InstallmentContext
    documents::InstallmentCaller caller() const override { return documents::InstallmentCaller::Pnota; }
    // An inclusion numbered at its first save still holds its placeholder.
    bool numberIsPlaceholder() const override
    {
        return incluindo_ && shown_ && provisional_;
    }

    // ui::PartnerSearchClient: Atualiza_Busca.
    void partnerChosen(const ui::PartnerChoice &choice) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a recompute is started by. The tax and total engine plugs in at recompute().
    enum class Trigger { Nature, Customer, PercentDiscount, Freight, ValueDiscount, Items, Order, Save, LineDelete };

    void buildWidgets();
    void open() override;
    void reactivated() override;
    // The list: the company's unprinted, uncancelled outgoing invoices.
    data::Filter listFilter() const override;
    void showShown() override;
    QString listedDirection() const override { return documents::Saida; }
    void afterMove() override { afterAction(); }
    bool dialogOpen() const override { return hostDisabled_ > 0; }
    void showHeader();
    void collectHeader();
    // The first typed value its field cannot hold is reported and gets the focus; false then.
    bool typedValuesFit();
    void setHeaderEditable(bool editable);
    void loadWork();

    // The state machine's hooks (DocumentWindow).
    void boxEntered(QWidget *w) override;
    void stateShown() override;
    void afterAction() override;
    QWidget *include() override;
    std::optional<documents::Invoice> toSave() override;
    // The stock and accounts hand-offs of a first save, after its commit.
    void handOff() override;
    void editEnded() override;
    void inclusionUndone() override;
    void loadItems() override;
    std::optional<documents::Invoice> itemsToSave() override;
    void titlesFollow() override;
    docwindow::Acted undoItems() override;
    void itemsClosed(bool undone) override;
    int pickedLine() override;
    docwindow::Acted removeLine(int at) override;
    void lineRemoved(int at, bool refused) override;
    bool focusStarts(QWidget *w, Qt::FocusReason why) const override;

    void refusal(const data::WriteResult &result) override;
    QString numberRefusal() const override;
    void recompute(Trigger trigger);
    // The invoice's existing titles take their shares of totnota.
    void atualiza_parcelas();
    // The item cells of the work list.
    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;
    void materialChanged(int row);

    // Header rules run as the boxes are left or picked.
    void leaveBox(QWidget *w);
    void customerPicked(const QVariant &code);
    void customerLeft();
    void agentPicked(const QVariant &code);
    // The order box: the company's open, unblocked orders, one row each.
    void fillOrders();
    // The order typed or picked, right-aligned as stored; blank for none.
    QString orderTyped() const;
    // Leaving the order box during an inclusion; false when the order was refused.
    bool leaveOrder();
    void refuseOrder(const QString &text);
    // A different order: its open lines into the item list, its terms into the header.
    void copyOrder(const data::Row &order);

    bool provisional_ = false; // the inclusion holds the placeholder it was given until its first save
    bool fromSearch_ = false;
    int salvaclie_ = 0;
    // Per work row: the material's available stock as its cell found it, less the quantity.
    QList<Decimal> sdis_;
    bool showing_ = false;
    // The order box when it was entered (m.npediant), the order refused last, and the gross
    // weight the linked order's lines added (taken out again when another order replaces them).
    QString npediant_;
    QString refusedOrder_;
    Decimal orderWeight_;
    bool orderChecking_ = false;

    QLabel *foreign_ = nullptr;
    OrderCombo *orderBox_ = nullptr;
    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
};


} // namespace fat::invoices_out
