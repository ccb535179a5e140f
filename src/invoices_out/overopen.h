#pragma once

#include "documents/invoice.h"

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// Before an invoice from orders is saved: the lines whose quantity is above what their order
// line has open now are named in one question; on Yes each such line accepts what is open
// (the save then refuses only what another station bills meanwhile), on No nothing is saved.
// `stored` is the invoice as stored for a lines edit, none for an inclusion.
bool confirmOverOpen(QWidget *parent, data::Database &db, const documents::Invoice *stored,
                     documents::Invoice &saving);

} // namespace fat::invoices_out
