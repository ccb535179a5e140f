#pragma once

#include "data/table.h"
#include "orderviews/orderbrowse.h"
#include "ui/ordersearch.h"
#include "ui/workwindow.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace fat::data {
class Database;
}

namespace fat::orderviews {

// Pedaten: the selected company's fulfilled orders, one at a time with its lines and totals,
// read-only. It moves among them in number order, finds any order through the order search
// and prints the order shown; it changes nothing.
class Pedaten : public ui::WorkWindow, public ui::OrderSearchClient
{
    Q_OBJECT
public:
    explicit Pedaten(data::Database &db, QWidget *parent = nullptr);
    ~Pedaten() override;

    QString caption() const override { return QStringLiteral("Pedido"); }

    // The boxes by control name: "Tpedido", "Temissao", ..., "Ttotpeso".
    QLineEdit *box(const QString &name) const { return boxes_.value(name); }
    QRadioButton *freightOption(int rfret) const;
    QTableWidget *grid() const { return grid_; }
    QPushButton *button(const QString &name) const { return buttons_.value(name); }
    QWidget *searchWindow() const { return search_; }
    // The order shown (none with an empty list).
    const std::optional<OrderView> &current() const { return view_; }

    // Botoes2: 1 previous, 2 next, 3 first, 4 last.
    void move(int button);
    void busca();
    void imprime();
    // Re-reads the order shown (the refresh timer): one deleted elsewhere gives way to the
    // first order with a message; one reopened elsewhere stays shown, outside the list.
    void refreshOrder();

    void setOrderSearchCallerEnabled(bool enabled) override { setEnabled(enabled); }
    void orderMoved(const ui::OrderRef &order) override { showOrder(order.id); }
    void orderMoveFirst() override { move(3); }
    void orderChosen(const ui::OrderRef &order) override { showOrder(order.id); }
    void orderSearchClosed() override;

private:
    QLineEdit *addBox(const char *name, const char *label);
    void showOrder(qint64 id);
    void setCurrent(const std::optional<data::Row> &row);
    void display();

    data::Database &db_;
    std::optional<data::Row> row_;
    std::optional<OrderView> view_;
    QHash<QString, QLineEdit *> boxes_;
    QButtonGroup *freight_;
    QTableWidget *grid_;
    QHash<QString, QPushButton *> buttons_;
    QPointer<QWidget> search_;
    bool refreshing_ = false;
};

} // namespace fat::orderviews
