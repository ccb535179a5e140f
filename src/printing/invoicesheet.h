#pragma once

#include "printing/invoiceform.h"
#include "reports/dataset.h"
#include "reports/layout.h"

#include <QString>
#include <QStringList>

// The invoice on a blank sheet: the rows a blank-sheet report layout reads (one per line, the
// related rows under "<table>.<field>") and the sheet layout of the invoice windows, from a
// declaration of what differs by direction.
namespace fat::printing {

// The invoice header's fields a blank-sheet row carries, by their stored names.
void putInvoiceHeader(reports::Row &r, const documents::Nota &n);
// Every field of `row` into `r` as "<prefix>.<field>" (the related rows of a blank-sheet row).
void relateRow(reports::Row &r, const QString &prefix, const data::Row &row);

// A picture named by a parameter (logotipo, cabec) inside the program folder: its base name
// only, so that no parameter reaches outside the folder; empty when blank.
QString pictureInProgramDir(const QString &programDir, const QString &parameter);

// classfiscal: numbers the rows' classifications ("01", "02" ... in order of first
// appearance) and writes each row's cfis; a row whose material is missing gets none.
VetFiscal classfiscal(reports::Dataset &rows, const PrintInput &in);

// One blank-sheet layout of an invoice window.
struct InvoiceSheet
{
    QString name;    // the registered layout's name
    QString title;
    QStringList columns; // the rows' columns
    QString partner; // the partner's table prefix in the rows ("clientes", "forneced")
    QString partnerCaption;
    // The header columns that name the partner, besides the shared ones.
    std::function<void(reports::Row &, const documents::Nota &)> partnerColumns;
    bool companyAddress = true; // the company's address beside the direction
    bool installments = true;   // the "Fatura:" line, the installment table and the pictures
    bool substitution = true;   // the substitution base and ICMS in the totals
};

// The rows: one per line ordered by material code, with the partner, natures, carrier and
// material related, padded to nproduto + 1 rows with header-only rows when the invoice has
// at most nproduto lines. Their cfis stays blank (classfiscal numbers them).
reports::Dataset invoiceSheetRows(const InvoiceSheet &sheet, const PrintInput &in, int nproduto);
// The whole sheet: the rows numbered by classfiscal, with the company, the class table (and
// the installments and pictures where declared) on every row, laid out by the registered
// layout `sheet.name`. `programDir` names the folder of the pictures.
reports::ReportPages invoiceSheetPages(const InvoiceSheet &sheet, const PrintInput &in, int nproduto,
                                       const QString &programDir, VetFiscal *vetfiscal = nullptr);
// Registers the layout `sheet.name` (once); `sheet` must outlive the registry.
void registerInvoiceSheet(const InvoiceSheet &sheet);

} // namespace fat::printing
