#pragma once

#include "ui/partnerinvoicesearch.h"

namespace fat::data {
class Database;
}

namespace fat::invoices_in {

// The modes of the shared search, the partner being the supplier.
enum class SearchKind { Numero, Pedido, Fantasia, Fornecedor, Emissao };

// One incoming invoice the search lists; `partner` is the supplier's code, " - " and trade name.
using IncomingHit = ui::PartnerInvoiceHit;

// The invoices of the scope (company, direction, the caller's conditions) whose supplier
// exists and that match `text` under `kind`, in the table's stored order. Every value is
// bound. Emissao takes eight digits, day, month and year; anything else finds the invoices
// without a date. With `all` the kind is ignored (the list at open).
bool searchIncoming(data::Database &db, const ui::InvoiceSearchScope &scope, SearchKind kind, const QString &text,
                    QList<IncomingHit> &hits, QString *error = nullptr, bool all = false);

// Pesqnote: the modeless search over the caller's incoming invoices. Every change of the
// value box searches and moves the caller; Confirma hands the row reached back and closes.
class Pesqnote : public ui::PartnerInvoiceSearch
{
    Q_OBJECT
public:
    Pesqnote(data::Database &db, ui::InvoiceSearchClient &client, QWidget *parent = nullptr);
};

} // namespace fat::invoices_in
