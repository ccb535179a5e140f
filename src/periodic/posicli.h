#pragma once

#include "data/accountsgateway.h"
#include "periodic/periodframe.h"

#include <QPointer>

class QComboBox;
class QTableWidget;

namespace fat::periodic {

class Telposic;

// The customer shown by the position: the customer register's fields it prints.
struct PositionCustomer
{
    int clie = 0;
    QString nome, cgc;
    QDate dinc;
    Decimal credito;
};

// posicli: a customer's position in the receivables system (screen only). Its lists are set
// once, when it opens; the choices stay from one run to the next.
class Posicli : public SelectionWindow
{
    Q_OBJECT
public:
    explicit Posicli(QWidget *parent = nullptr);

    QComboBox *cliente() const { return cliente_; }
    QComboBox *ordenar() const { return ordenar_; }
    DateBox *dataini() const { return dataini_; }
    DateBox *datafim() const { return datafim_; }
    DateBox *emitini() const { return emitini_; }
    DateBox *emitfim() const { return emitfim_; }
    // The customer of the pick list's entry `index`.
    PositionCustomer customerAt(int index) const { return customers_.value(index); }

    void opcao_impressao(bool preview) override;
    Telposic *lastScreen() const { return last_; }

private:
    QComboBox *cliente_, *ordenar_;
    DateBox *dataini_, *datafim_, *emitini_, *emitfim_;
    QList<PositionCustomer> customers_;
    QPointer<Telposic> last_;
};

// telposic: the position's lines, red to be received and blue received, with the totals.
class Telposic : public ui::WorkWindow
{
    Q_OBJECT
public:
    Telposic(const PositionCustomer &customer, const QList<data::PositionLine> &lines,
             data::PositionSelection::Order order, QWidget *parent = nullptr);
    QString caption() const override { return QStringLiteral("Posição de clientes"); }

    QTableWidget *grid() const { return grid_; }
    QLineEdit *box(const QString &label) const { return boxes_.value(label); }
    Decimal totReceber() const { return receber_; }
    Decimal totRecebido() const { return recebido_; }

    // The columns' headings left to right for an order.
    static QStringList headings(data::PositionSelection::Order order);

private:
    QTableWidget *grid_;
    QHash<QString, QLineEdit *> boxes_;
    Decimal receber_, recebido_;
};

} // namespace fat::periodic
