#pragma once

#include "ui/partnerinvoicesearch.h"

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// The modes of the shared search, the partner being the customer.
enum class SearchKind { Numero, Pedido, Fantasia, Cliente, Emissao };

// One invoice the search lists; `partner` is the customer's code, " - " and short name.
using InvoiceHit = ui::PartnerInvoiceHit;

// The invoices of the scope (company, direction, the caller's conditions) that have a
// customer and match `text` under `kind`, in the table's stored order. Every value is bound.
// Emissao takes eight digits, day, month and year; anything else finds the invoices without
// a date. With `all` the kind is ignored (the list at open).
bool searchInvoices(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<InvoiceHit> &hits, QString *error = nullptr, bool all = false);

// pesqnota: the modeless search over the caller's invoices. Every change of the value box
// searches and moves the caller; confirm hands the row reached back and closes.
class Pesqnota : public ui::PartnerInvoiceSearch
{
    Q_OBJECT
public:
    Pesqnota(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent = nullptr);
};

// Registers pesqnota as the invoice search of the run.
void registerInvoiceSearchWindow();

} // namespace fat::invoices_out
