#pragma once

#include "docwindow/documentwindow.h"
#include "docwindow/headerbinding.h"
#include "docwindow/storeddocument.h"
#include "documents/handoff.h"
#include "orders/order.h"
#include "ui/ordersearch.h"
#include "ui/partnersearch.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace fat::ui {
class PagedCombo;
class RowListModel;
class WorkListModel;
} // namespace fat::ui

namespace fat::orders {

// The sales-order window: the selected company's open orders, one at a time, with the
// header, the stored lines and the line work list, the command groups OitoBotoes, Botoes2 and
// Botoes_Item, the payment-conditions and observations dialogs, and the order search, which may
// show an order outside the list (another company's, or a closed one) read-only.
class Pedidos : public docwindow::DocumentWindow,
                public documents::AccountConsultCaller,
                public ui::OrderSearchClient,
                public ui::PartnerSearchClient
{
    Q_OBJECT
public:
    explicit Pedidos(QWidget *parent = nullptr);
    ~Pedidos() override;

    // ui::PartnerSearchClient: the customer search, as the invoice window's (Tpesqclie).
    void partnerChosen(const ui::PartnerChoice &choice) override;
    int currentPartnerCode() const override { return shown_ ? shown_->pedido.clie : 0; }

    QString caption() const override { return QStringLiteral("Pedido"); }

    // The order shown (as typed while including or editing); none with an empty list.
    const Order *shown() const { return shown_ ? &*shown_ : nullptr; }
    bool hasCurrent() const override { return shown_.has_value(); }
    // The order shown is one of the list, the company's open orders: the only ones edited,
    // deleted or whose lines change here. The search may show others.
    bool listed() const;
    bool ownCompany() const;
    OrderStore &store() { return store_; }

    // The protocol's methods.
    void atuacampos();
    bool presalva();
    // Botoes_Item by number (1 Altera_Item, 2 Deleta_item).

    // The header's terms and observations, edited by the dialogs while including or editing.
    void setTerms(int nparc, int ndias, int modopag, bool avista);
    void setObserva(const QString &text);
    // The planned installments may be rebuilt under the order's number: not those of a stored
    // order whose number an inclusion typed again.
    bool installmentsWritable() const;
    // The dialogs of the buttons Command1 (Condpag), Tobserva (Pedidobs) and Command2.
    QWidget *openCondpag();
    QWidget *openPedidobs();
    QWidget *openConsult();
    // Timpressao: the stored order through the layout "Pedido", previewed.
    void print();
    // Busca_Func: the order search, only while browsing; nullptr when it does not open.
    QWidget *busca();
    QWidget *searchWindow() const { return search_; }
    // Off while a dialog of the window is open.
    void setHostEnabled(bool enabled);


    // documents::AccountConsultCaller
    int consultCustomer() const override { return shown_ ? shown_->pedido.clie : 0; }
    void setConsultCallerEnabled(bool on) override { setHostEnabled(on); }

    // ui::OrderSearchClient
    void setOrderSearchCallerEnabled(bool enabled) override { setHostEnabled(enabled); }
    void orderMoved(const ui::OrderRef &order) override { showFound(order.id); }
    void orderMoveFirst() override { primeiro(); }
    void orderChosen(const ui::OrderRef &order) override { showFound(order.id); }
    void orderSearchClosed() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void open() override;

    // The state machine's hooks (DocumentWindow).
    void boxEntered(QWidget *w) override;
    qint64 documentId() const override { return shown_ ? shown_->id : 0; }
    bool mayEdit() const override { return shown_ && listed(); }
    // A closed order of the company may be tried for delete, which refuses it.
    bool mayDelete() const override { return ownCompany(); }
    bool hasStoredLines() const override { return !lineRows_.isEmpty(); }
    int storedLineCount() const override { return int(lineRows_.size()); }
    void showDocument(qint64 id) override { showOrder(id); }
    void refusal(const data::WriteResult &result) override;
    QWidget *include() override;
    bool startStored() override;
    docwindow::Acted saveDocument() override;
    void savedShown() override;
    void handOff() override; // the stock hand-off, after the commit
    void inclusionUndone() override;
    bool confirmRemove() override;
    docwindow::Acted removeDocument() override;
    void loadItems() override;
    void itemsOpened() override;
    docwindow::Acted saveItems() override;
    void itemsClosed(bool undone) override;
    int pickedLine() override;
    bool confirmLineRemove(int at) override;
    docwindow::Acted removeLine(int at) override;
    void lineRemoved(int at, bool refused) override;
    bool focusStarts(QWidget *w, Qt::FocusReason why) const override;
    docwindow::Acted settle(const docwindow::Outcome<Order> &o);
    // The list: the company's open (unblocked) orders.
    data::Filter listFilter() const override;
    std::optional<data::Row> currentRow() const override { return row_; }
    QString listNoun() const override;
    bool dialogOpen() const override { return hostDisabled_ > 0; }
    // Another station's change to the order shown shows.
    void rereadShown() override;
    bool showRow(const std::optional<data::Row> &row) override;
    void showOrder(qint64 id);
    // An order the search found, in the list or not.
    void showFound(qint64 id);
    void showEmpty() override;
    // After a refused action: the order as stored when it is still listed, else the next.
    void showAsStored(const std::optional<Order> &now);
    void showHeader();
    void showLines();
    void showTotals();
    void collectHeader();
    void setHeaderEditable(bool editable);
    void loadWork(const QList<OrderLine> &lines);
    QList<OrderLine> collectWork() const;

    // zeratotais/atuatotais over the work list; zeratotgrid1/atuatotgrid1 over the stored lines.
    // False, having said why, when a figure cannot be computed (or, saving, a line has no weight).
    bool recomputeWork(bool saving = false);
    void recomputeStored();
    OrderTotals totalsOf(QList<OrderLine> &lines) const;
    // The totals of `lines` into the header, shown; false, having said why, when they cannot be
    // computed (or, `saving`, a line has no weight).
    bool takeTotals(QList<OrderLine> &lines, bool saving);
    void atualiza_parcelas();

    bool itemCheck(int row, const QString &field, QVariant &value) override;
    void itemEdited(int row, const QString &field, const QVariant &before) override;
    void customerChosen(int clie);
    void leaveBox(QWidget *w);

    OrderStore store_;
    int rows_ = 20; // rows of the work list
    std::optional<Order> shown_;
    docwindow::HeaderBindings<Pedido> bound_; // the header bound to the order shown
    docwindow::StoredHold<Order> hold_; // the order as stored when shown
    std::optional<data::Row> row_; // the listed pedidos row of the order shown
    QList<data::Row> lineRows_;    // the stored lines shown, with their ids
    // The placeholder this window gave the inclusion (a typed "PE..." number is no such);
    // empty without automatic numbering.
    QString placeholder_;
    bool holdsPlaceholder(const QString &nped) const
    {
        return incluindo_ && !placeholder_.isEmpty() && nped == placeholder_;
    }
    bool showing_ = false;
    int salvaclie_ = 0;

    QRadioButton *emitente_ = nullptr;
    QRadioButton *destinatario_ = nullptr;
    QPointer<QWidget> search_;
};

// Registers "pedidos" for the shell.
} // namespace fat::orders

namespace fat::shell {
class WindowRegistry;
}

namespace fat::orders {
void registerOrderWindows(shell::WindowRegistry &registry);
}
