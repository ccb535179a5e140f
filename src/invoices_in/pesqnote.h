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

namespace fat::data {
class Database;
}

namespace fat::invoices_in {

enum class SearchKind { Numero, Pedido, Fantasia, Fornecedor, Emissao };

// One incoming invoice the search lists.
struct IncomingHit
{
    documents::InvoiceKey key;
    QDate emissao;
    QString nped;
    QString fornecedor; // code without blanks, " - " and the trade name
    Decimal totnota;
};

// The invoices of the scope (company, direction, the caller's conditions) whose supplier
// exists and that match `text` under `kind`, in the table's stored order. Every value is
// bound. Emissao takes eight digits, day, month and year; anything else finds the invoices
// without a date. With `all` the kind is ignored (the list at open).
bool searchIncoming(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<IncomingHit> &hits, QString *error = nullptr, bool all = false);

// Pesqnote: the modeless search over the caller's incoming invoices. Every change of the
// value box searches and moves the caller; Confirma hands the row reached back and closes.
class Pesqnote : public QWidget
{
    Q_OBJECT
public:
    Pesqnote(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent = nullptr);
    ~Pesqnote() override;

    QComboBox *kind() const { return kind_; }
    QLineEdit *value() const { return value_; }
    QTableWidget *grid() const { return grid_; }
    const QList<IncomingHit> &hits() const { return hits_; }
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
    QList<IncomingHit> hits_;
    bool pesquisou_ = false;
    bool done_ = false;
};

} // namespace fat::invoices_in
