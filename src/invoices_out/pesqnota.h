#pragma once

#include "core/decimal.h"
#include "documents/invoice.h"
#include "ui/invoicesearch.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

enum class SearchKind { Numero, Pedido, Fantasia, Cliente, Emissao };

// One invoice the search lists.
struct InvoiceHit
{
    documents::InvoiceKey key;
    QDate emissao;
    QString nped;
    QString cliente; // code without leading blanks, " - " and the short name
    Decimal totnota;
};

// The invoices of the scope (company, direction, the caller's conditions) that have a
// customer and match `text` under `kind`, in the table's stored order. Every value is bound.
// Emissao takes eight digits, day, month and year; anything else finds the invoices without
// a date. With `all` the kind is ignored (the list at open).
bool searchInvoices(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<InvoiceHit> &hits, QString *error = nullptr, bool all = false);

// pesqnota: the modeless search over the caller's invoices. Every change of the value box
// searches and moves the caller; confirm hands the row reached back and closes.
class Pesqnota : public QWidget
{
    Q_OBJECT
public:
    Pesqnota(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent = nullptr);
    ~Pesqnota() override;

    QComboBox *kind() const { return kind_; }
    QLineEdit *value() const { return value_; }
    QTableWidget *grid() const { return grid_; }
    const QList<InvoiceHit> &hits() const { return hits_; }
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
    ui::InvoiceSearchClient &client_;
    QComboBox *kind_;
    QLineEdit *value_;
    QTableWidget *grid_;
    QList<InvoiceHit> hits_;
    bool pesquisou_ = false;
    bool done_ = false;
};

// Registers pesqnota as the invoice search of the run.
void registerInvoiceSearchWindow();

} // namespace fat::invoices_out
