#pragma once

#include "core/decimal.h"
#include "documents/invoice.h"
#include "printing/invoiceform.h"
#include "printing/invoicesheet.h"
#include "reports/dataset.h"
#include "reports/layout.h"

#include <QString>

namespace fat::data {
class Database;
}

// The invoice window's prints: its firm layouts of the pre-printed form and the order slip,
// declared on the invoice form printer, and the blank sheet Notafolha. No widget and no
// question here; see printinvoice.h.
namespace fat::invoices_out {

// What the prints read and give, as the printer has them.
using printing::Fatura;
using printing::FaturaRow;
using printing::FiscalClass;
using printing::LayoutResult;
using printing::PrintInput;
using printing::PrintMaterial;
using printing::PrintParameters;
using printing::VetFiscal;
using printing::classfiscal;
using printing::classfiscal_continuo;
using printing::fiscalCode;
using printing::loadPrintInput;
using printing::pictureInProgramDir;
using printing::printParameters;
using printing::putInvoiceHeader;
using printing::relateRow;
using printing::vetfatura;

// The layout a firm name runs on the pre-printed form ("lumbrena" -> "lumbrena_comprimido");
// empty for a name that names none.
QString formLayoutOf(const QString &cliente);
// The item lines a firm's form holds; 0 for an unknown firm. The slip has no fixed block.
int formItemRows(const QString &cliente);
inline constexpr int SlipItemRows = 99;

// The form's line IPI: (V - D) x line ipi / 100, D the line's discount as the totals took it.
Decimal lineIpi(const PrintInput &in, int lineIndex);

LayoutResult lumbrena_comprimido(const PrintInput &in);
// Expects the materials' redfis already numbered (classfiscal_continuo).
LayoutResult zambrelito_comprimido(const PrintInput &in);
LayoutResult dolmesan_comprimido(const PrintInput &in);
// By layout name ("lumbrena_comprimido", ...); a refusal for an unknown name.
LayoutResult runFormLayout(const QString &layout, const PrintInput &in);

// The blank-sheet rows: one per line ordered by invoice and material code, with the
// related rows' fields under "<table>.<field>", padded to nproduto + 1 rows with header-only
// rows when the invoice has at most nproduto lines.
reports::Dataset notafolhaRows(const PrintInput &in, int nproduto);
// The whole blank sheet: rows, vetfatura's table and classfiscal's, laid out by the
// registered layout "Notafolha". `programDir` names the folder of the pictures.
reports::ReportPages notafolhaPages(const PrintInput &in, int nproduto, const QString &programDir,
                                    VetFiscal *vetfiscal = nullptr);
// Registers the report layout "Notafolha" (done once, on first use of the functions above).
void registerNotafolha();

} // namespace fat::invoices_out
