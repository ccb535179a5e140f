#pragma once

#include "data/table.h"
#include "documents/invoice.h"
#include "ui/codetexts.h"
#include "ui/invoicetexts.h"
#include "ui/itemgridshape.h"

#include <QList>
#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

// The rules of the outgoing invoice window that need no widget.
namespace fat::invoices_out {

// The window that includes outgoing invoices here, as nota.origem records it.
inline const QString Origem = QStringLiteral("pnota");

// The invoices the window lists: the company's outgoing ones, neither printed nor cancelled,
// in key order (company, number).
data::Filter listFilter(const QString &empr);

// The first message that refuses an inclusion's number, empty when it may be stored: blank,
// or held by another outgoing invoice of the company (printed and cancelled ones included).
QString presalvaMessage(const documents::InvoiceStore &store, const documents::Nota &nota);

// The code and name texts moved down to ui; these names stay for the callers here.
using ui::codeText;
using ui::costCentreText;
using ui::customerText;
using ui::exitTime;
using ui::formattedCnpj;

// What choosing a customer writes into the header: the customer, and its agent with the
// agent's percentage when it has one (a percentage only when the agent exists).
void chooseCustomer(data::Database &db, documents::Nota &nota, int clie);
// The customer's billing defaults copied into the header, zeros and blanks included: nparc,
// avista, modopag, ndias, nato, transp (those the customer table holds). False when the
// customer is not found.
bool copyBillingDefaults(data::Database &db, documents::Nota &nota);
// With rates by state (calc_icms "E"): the ICMS rate of the customer's state, none when the
// customer or its state is not found.
std::optional<Decimal> customerStateRate(data::Database &db, int clie);
// The customer's usual materials as work rows (code, name and unit of the material), in the
// key order of prodclie, at most `rows`; none when that table is not installed.
QList<documents::Compnota> usualMaterials(data::Database &db, int clie, int rows);

// The message and observation dialogs moved down to ui; these names stay for the callers here.
using ui::InvoiceText;
using ui::InvoiceTextDialog;
using ui::InvoiceTextHost;
using ui::PMensage;
using ui::Pobserva;

// The item grids' shape moved down to ui; these names stay for the callers here.
using ui::GridShape;
using ui::montagrid;

} // namespace fat::invoices_out
