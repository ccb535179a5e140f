#pragma once

#include "core/decimal.h"
#include "ui/ordersearch.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace fat::data {
class Database;
}

namespace fat::orderviews {

enum class OrderSearchKind { Numero, Fantasia, Cliente, Emissao };

// One order the search lists.
struct OrderHit
{
    ui::OrderRef ref;
    QDate emissao;
    QString cliente; // code without leading blanks, " - " and the trade name
    Decimal total;   // totpedi: the products, without IPI
};

// The orders of every company and state whose customer exists and that match `text` under
// `kind`, in the table's stored order. Every value is bound.
//  Numero: the number, trimmed and right-aligned in ten, exactly.
//  Fantasia: the customer's trade name begins with the trimmed text, letter case ignored
//            (an empty text finds every order).
//  Cliente: the customer code is the number the text begins with (0 for none).
//  Emissao: eight digits, day, month and year; anything that is no date finds nothing.
// With `all` the kind is ignored (the list at open).
bool searchOrders(data::Database &db, OrderSearchKind kind, const QString &text, QList<OrderHit> &hits,
                  QString *error = nullptr, bool all = false);

// Pesqpedi: the modeless search of the order windows. Every change of the value box searches
// and moves the caller; Confirma hands the row reached back and closes.
class Pesqpedi : public QWidget
{
    Q_OBJECT
public:
    Pesqpedi(data::Database &db, ui::OrderSearchClient &client, QWidget *parent = nullptr);
    ~Pesqpedi() override;

    QComboBox *kind() const { return kind_; }
    QLineEdit *value() const { return value_; }
    QTableWidget *grid() const { return grid_; }
    const QList<OrderHit> &hits() const { return hits_; }
    bool found() const { return pesquisou_; }

public slots:
    void search();
    void previous();
    void next();
    void first();
    void last();
    void confirm();

protected:
    bool event(QEvent *e) override;

private:
    void kindChanged();
    void fill();

    data::Database &db_;
    ui::OrderSearchClient &client_;
    QComboBox *kind_;
    QLineEdit *value_;
    QTableWidget *grid_;
    QList<OrderHit> hits_;
    bool pesquisou_ = false;
    bool done_ = false;
};

// Registers Pesqpedi as the order search of the run.
void registerOrderSearchWindow();

} // namespace fat::orderviews
