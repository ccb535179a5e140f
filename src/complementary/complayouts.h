#pragma once

#include "complementary/complementary.h"
#include "printing/invoiceform.h"
#include "reports/dataset.h"
#include "reports/layout.h"

#include <optional>

namespace fat::data {
class Database;
}

// The complementary windows' own firm layouts of the pre-printed form, declared on the invoice
// form printer, and their blank-sheet report layouts. They print the invoice as typed: no item block limit, no installments on
// the lumbrena form, the slip's sub-total worked back from the total and discount percentage.
namespace fat::complementary {

using printing::LayoutResult;
using printing::PrintInput;

// The invoice of `key` with what its prints read; the partner row (PrintInput::cliente) is
// the supplier for an incoming invoice. nullopt when the invoice is not stored.
std::optional<PrintInput> loadInput(data::Database &db, const documents::InvoiceKey &key, const Direction &d);

LayoutResult lumbrena_comprimido(const PrintInput &in, const Direction &d);
LayoutResult zambrelito_comprimido(const PrintInput &in, const Direction &d);
// Two copies of the order slip from the outgoing window; no job at all from the incoming one.
LayoutResult dolmesan_comprimido(const PrintInput &in, const Direction &d);
// The layout a firm name of the print parameters runs ("lumbrena" -> "lumbrena_comprimido");
// empty for a name that names none.
QString formLayoutOf(const QString &cliente);
// By layout name ("lumbrena_comprimido", ...); a refusal for a name the windows do not have.
LayoutResult runLayout(const QString &layout, const PrintInput &in, const Direction &d);

// The blank sheet's one row: the invoice header's columns, and the partner, the two natures
// and the carrier under "<table>.<field>" (clientes / forneced, natopera, natopera1, transpor).
reports::Dataset blankSheetRows(const PrintInput &in, const Direction &d);
// The blank sheet laid out by the direction's registered layout (Notacomp / Notecomp).
reports::ReportPages blankSheetPages(const PrintInput &in, const Direction &d);
// Registers the layouts "Notacomp" and "Notecomp" (done once, on first use of the above).
void registerBlankSheetLayouts();

} // namespace fat::complementary
