#pragma once

#include "orderviews/orderreports.h"
#include "ui/workwindow.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace fat::ui {
class DateBox;
}

namespace fat::orderviews {

// The selection window of the order reports: customer, issue period, service state and sort
// order, the report on screen or on the printer. It writes nothing.
class OrderReportWindow : public ui::WorkWindow
{
    Q_OBJECT
public:
    OrderReportWindow(OrderReportKind kind, QWidget *parent = nullptr);

    OrderReportKind kind() const { return kind_; }
    QString caption() const override;
    QTabWidget *tabs() const { return tabs_; }
    QComboBox *cliente() const { return cliente_; }
    ui::DateBox *dataini() const { return dataini_; }
    ui::DateBox *datafim() const { return datafim_; }
    QComboBox *situacao() const { return situacao_; }
    QComboBox *ordenar() const { return ordenar_; }
    QPushButton *video() const { return video_; }
    QPushButton *relatorio() const { return relatorio_; }
    QPushButton *closeButton() const { return final_; }

    // The selection as the window holds it; false, after saying why, for a date that is none.
    bool selection(OrderReportSelection &s);
    // The report on screen (true) or on the printer.
    void opcaoImpressao(bool preview);

protected:
    void changeEvent(QEvent *event) override;

private:
    void resetLists();

    OrderReportKind kind_;
    QTabWidget *tabs_;
    QComboBox *cliente_, *situacao_, *ordenar_;
    ui::DateBox *dataini_, *datafim_;
    QPushButton *video_, *relatorio_, *final_;
};

// Rpedidos: "Relação de pedidos", one row per order.
class Rpedidos : public OrderReportWindow
{
    Q_OBJECT
public:
    explicit Rpedidos(QWidget *parent = nullptr) : OrderReportWindow(OrderReportKind::Relacao, parent) {}
};

// Rpedetal: "Pedido detalhado", one row per order line.
class Rpedetal : public OrderReportWindow
{
    Q_OBJECT
public:
    explicit Rpedetal(QWidget *parent = nullptr) : OrderReportWindow(OrderReportKind::Detalhado, parent) {}
};

} // namespace fat::orderviews
