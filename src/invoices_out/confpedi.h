#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "documents/invoice.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;

namespace fat::data {
class Database;
}

// The order picker of the invoice-from-orders window: the customer's open orders, and the
// open quantities of the ticked ones copied into the invoice's item rows.
namespace fat::invoices_out {

struct OpenOrder
{
    QString nped; // as stored, right-aligned
    QDate emissao;
    QString nomeclie; // the customer's trade name
    bool incluir = false;
};

// The open (unblocked) orders of company `empr` and customer `clie`, by number; none for
// customer 0 or when the order tables are not installed.
QList<OpenOrder> openOrders(data::Database &db, const QString &empr, int clie);
// The unblocked orders of company `empr`, every customer's, by number (ties in key order),
// each with its customer's trade name (blank without the customers table); none when the
// order tables are not installed. Throws DataError when the read fails.
QList<OpenOrder> unblockedOrders(data::Database &db, const QString &empr);

// The lines of order `nped` of company `empr`, by item and name.
QList<data::Row> orderLines(data::Database &db, const QString &empr, const QString &nped);
// The open quantity `open` of the order line `line` into the item row `c`, with the line's
// item, prices, name, unit, weight, IPI and discounts and the rate `perc_icms`; the row's
// other fields are left as they are.
void copyOpenLine(const data::Row &line, const Decimal &open, const Decimal &perc_icms, documents::Compnota &c);

// Writes the open lines (qtde - qtda not zero) of the ticked orders, order by order and each
// order's lines in key order, into `items` from row `from` on, one row each, every line
// carrying its order number and the rate `perc_icms`. Returns how many open lines did not fit.
int copyOrderLines(data::Database &db, const QString &empr, const QList<OpenOrder> &orders,
                   documents::ItemList &items, int from, const Decimal &perc_icms);

// Confpedi: the list with its tick column; Confirma copies the ticked orders' lines, Fecha
// leaves without copying. Modal; each of the two ways out closes it.
class Confpedi : public QDialog
{
    Q_OBJECT
public:
    Confpedi(data::Database &db, const QString &empr, const QList<OpenOrder> &orders, documents::ItemList &items,
             int from, const Decimal &perc_icms, QWidget *parent);

    QTableWidget *grid() const { return grid_; }
    QPushButton *confirmButton() const { return confirma_; }
    QPushButton *closeButton() const { return fecha_; }
    const QList<OpenOrder> &orders() const { return orders_; }
    // Open lines that did not fit into the rows left (set by a confirmed copy).
    int leftOut() const { return leftOut_; }
    bool copied() const { return copied_; }

    void confirma();
    void fecha();

protected:
    void reject() override; // Escape asks as Fecha does
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    data::Database &db_;
    QString empr_;
    QList<OpenOrder> orders_;
    documents::ItemList &items_;
    int from_;
    Decimal perc_icms_;
    int leftOut_ = 0;
    bool copied_ = false;
    QTableWidget *grid_ = nullptr;
    QPushButton *confirma_ = nullptr;
    QPushButton *fecha_ = nullptr;
};

} // namespace fat::invoices_out
