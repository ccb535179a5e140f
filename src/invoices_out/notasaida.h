#pragma once

#include "data/table.h"
#include "documents/invoice.h"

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

// The stored exit time from what the box holds: its digits as hh:mm:ss ("143005" → "14:30:05").
QString exitTime(const QString &typed);

// "12 345 678/0001 95" from fourteen digits; a blank or shorter CNPJ laid out as far as it goes.
QString formattedCnpj(const QString &cgc);
// The customer as its list and atuacampos show it: "<name> (<code>) (<CNPJ>)".
QString customerText(const data::Row &cliente);
// "  12 - <name>", "  1 - <name>": a code in `width` characters, " - " and the name.
QString codeText(qint64 code, int width, const QString &name);
// "00001.001.001 - <name>": the cost centre laid out 5.3.3.
QString costCentreText(const QString &custo, const QString &name);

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

// The shape of both item grids and of the header's discount boxes by the parameters.
struct GridShape
{
    enum class HeaderDiscount { None, Percent, Value };
    bool substitution = false;  // the "% S.T." column
    bool percentColumn = false; // the "%" column
    bool valueColumn = false;   // the "Desconto" column
    int priceDecimals = 2;      // of the unit-price mask
    HeaderDiscount header = HeaderDiscount::None;

    // The fields of the columns, in the order shown.
    QStringList fields() const;
    // The unit-price mask, "9,999,999,999.99" with priceDecimals decimals.
    QString priceMask() const;
};
GridShape montagrid(const data::Row &parametr);

} // namespace fat::invoices_out
