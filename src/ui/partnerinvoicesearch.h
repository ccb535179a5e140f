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

// The invoice search both directions share: the same modes, list and buttons over
// fatura.nota, joined to the partner register of the direction (customers or suppliers).
namespace fat::ui {

// The modes, in the order of the mode box; each direction names Partner after its partner.
enum class PartnerSearchKind { Numero, Pedido, Fantasia, Partner, Emissao };

// Who the invoices are with: the register joined and the invoice's field that holds its code.
struct InvoicePartner
{
    QString table;  // "geral.clientes"
    QString column; // "clie": the code in the register and in fatura.nota
    int fantaWidth; // width of the register's short name, over which it is compared
};

// One invoice the search lists.
struct PartnerInvoiceHit
{
    documents::InvoiceKey key;
    QDate emissao;
    QString nped;
    QString partner; // code without leading blanks, " - " and the short name
    Decimal totnota;
};

// The invoices of the scope (company, direction, the caller's conditions) whose partner
// exists and that match `text` under `kind`, in the table's stored order. Every value is
// bound. Emissao takes eight digits, day, month and year; anything else finds the invoices
// without a date. With `all` the kind is ignored (the list at open).
bool searchPartnerInvoices(data::Database &db, const InvoicePartner &partner, const InvoiceSearchScope &scope,
                           PartnerSearchKind kind, const QString &text, QList<PartnerInvoiceHit> &hits,
                           QString *error = nullptr, bool all = false);

// What tells one direction's window from the other's: names, texts and the partner.
struct PartnerSearchLook
{
    InvoicePartner partner;
    QString windowName;
    QString kindName;  // object name of the mode box
    QString valueName; // object name of the value box
    QString nextName;  // object name of the "Próximo" button
    QString fantasiaText;
    QString partnerText;
    QString partnerColumn;
};

// The modeless search over the caller's invoices. Every change of the value box searches and
// moves the caller; Confirma hands the row reached back and closes.
class PartnerInvoiceSearch : public QWidget
{
    Q_OBJECT
public:
    ~PartnerInvoiceSearch() override;

    QComboBox *kind() const { return kind_; }
    QLineEdit *value() const { return value_; }
    QTableWidget *grid() const { return grid_; }
    const QList<PartnerInvoiceHit> &hits() const { return hits_; }
    bool found() const { return pesquisou_; }

public slots:
    void search();
    void previous();
    void next();
    void first();
    void last();
    void confirm();

protected:
    PartnerInvoiceSearch(data::Database &db, InvoiceSearchClient &client, const PartnerSearchLook &look,
                         QWidget *parent);
    bool event(QEvent *e) override;

private:
    void kindChanged();
    void fill();

    data::Database &db_;
    InvoiceSearchClient &client_;
    InvoicePartner partner_;
    QComboBox *kind_;
    QLineEdit *value_;
    QTableWidget *grid_;
    QList<PartnerInvoiceHit> hits_;
    bool pesquisou_ = false;
    bool done_ = false;
};

} // namespace fat::ui
