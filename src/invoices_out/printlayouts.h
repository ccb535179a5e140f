#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "documents/invoice.h"
#include "documents/taxengine.h"
#include "invoices_out/printfatura.h"
#include "printing/printjob.h"
#include "reports/dataset.h"
#include "reports/layout.h"

#include <QHash>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace fat::data {
class Database;
}

// The invoice window's prints, as plain functions over the invoice and the rows it names:
// the firm layouts of the pre-printed form, the order slip, the installment and fiscal-class
// tables and the blank-sheet rows. No widget and no question here; see printinvoice.h.
namespace fat::invoices_out {

// What a print reads of one line's material (blank fields when the material is missing).
struct PrintMaterial
{
    QString item;
    QString nome;
    QString clas;
    QString cfis;
    QString redfis;
    QString trib;
    QString classifiNome; // nome of classifi for clas; blank when none
};

// The class table: eight rows of classification and print number ("01" .. "08").
struct FiscalClass
{
    QString cfis;
    QString numero;
};
using VetFiscal = std::array<FiscalClass, 8>;

// Everything a layout prints: the invoice, its lines in key order, the looked-up rows
// (blank rows when a code names none) and the parameters.
struct PrintInput
{
    documents::Nota nota;
    QList<documents::Compnota> lines;
    QHash<QString, PrintMaterial> materials; // by item without trailing blanks
    data::Row cliente, natopera, nato2, transpor, comissio, empresa;
    documents::ParametrFields parametr;
    int ndecimal = 2;
    QString comptexto;
    QString logotipo, cabec; // picture parameters, as stored
    Fatura impfatura;

    const PrintMaterial *material(const QString &item) const;
};

// partnota as the prints read it.
struct PrintParameters
{
    int nproduto = documents::ItemList::DefaultRows;
    QString cliente; // without trailing blanks
};
PrintParameters printParameters(data::Database &db);

// Reads the invoice of `key` with its lines, rows and titles (vetfatura); nullopt when the
// invoice is not stored.
std::optional<PrintInput> loadPrintInput(data::Database &db, const documents::InvoiceKey &key);

// The invoice header's fields a blank-sheet row carries, by their stored names.
void putInvoiceHeader(reports::Row &r, const documents::Nota &n);
// Every field of `row` into `r` as "<prefix>.<field>" (the related rows of a blank-sheet row).
void relateRow(reports::Row &r, const QString &prefix, const data::Row &row);

// vetfatura: the installment table of the invoice.
inline Fatura vetfatura(data::Database &db, const documents::Nota &nota) { return vetfatura(db, nota.empr, nota.nota); }

// The layout a firm name runs on the pre-printed form ("lumbrena" -> "lumbrena_comprimido");
// empty for a name that names none.
QString formLayoutOf(const QString &cliente);
// The item lines a firm's form holds; 0 for an unknown firm. The slip has no fixed block.
int formItemRows(const QString &cliente);
inline constexpr int SlipItemRows = 99;

// What a layout gives: its print jobs (one form; the slip two), or a refusal with the message
// saying why, and then no job at all.
struct LayoutResult
{
    QList<printing::PrintJob> jobs;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The form's line IPI: (V - D) x line ipi / 100, D the line's discount as the totals took it.
Decimal lineIpi(const PrintInput &in, int lineIndex);

// The item blocks of the pre-printed forms, by row, shared with the incoming invoice's forms.
inline constexpr int LumbrenaFirst = 28, LumbrenaLast = 38;
inline constexpr int ZambrelitoFirst = 22, ZambrelitoLast = 42;

// The nature codes a form prints: nato, and "/nato2" when there is one, each cut to four digits.
QString fiscalCode(int nato, int nato2);
QString fiscalCode(const documents::Nota &n);
// The line-count rule of the forms with a fixed item block: all lines and all message lines
// must fit, else the form is not printed; the refusal says why, empty when it fits.
QString blockRefusal(const PrintInput &in, int blockRows, const QString &layout);
// The message from the row after the last item, stopping past the block's last row.
void placeMessage(printing::TextPage &p, int row, int lastRow, const QString &mensagem);
// The tax-situation legend at the foot of the zambrelito form.
void placeTaxLegend(printing::TextPage &p);
// The forms' feet below the item block, whatever the direction: totals, carrier, volumes,
// observations, and on the zambrelito form the legend and the number at the bottom.
void placeLumbrenaFoot(printing::TextPage &p, const PrintInput &in);
void placeZambrelitoFoot(printing::TextPage &p, const PrintInput &in);

LayoutResult lumbrena_comprimido(const PrintInput &in);
// Expects the materials' redfis already numbered (classfiscal_continuo).
LayoutResult zambrelito_comprimido(const PrintInput &in);
LayoutResult dolmesan_comprimido(const PrintInput &in);
// By layout name ("lumbrena_comprimido", ...); a refusal for an unknown name.
LayoutResult runFormLayout(const QString &layout, const PrintInput &in);

// classfiscal_continuo: numbers the classifications of the invoice's lines in order of first
// appearance and writes each line's material.redfis, in one transaction of its own. The
// numbers go into `in.materials` too. A refused write is returned and nothing is written.
data::WriteResult classfiscal_continuo(data::Database &db, PrintInput &in, VetFiscal &vetfiscal);

// The blank-sheet rows: one per line ordered by invoice and material code, with the
// related rows' fields under "<table>.<field>", padded to nproduto + 1 rows with header-only
// rows when the invoice has at most nproduto lines.
reports::Dataset notafolhaRows(const PrintInput &in, int nproduto);
// classfiscal: numbers the rows' classifications ("01", "02" ... in order of first
// appearance) and writes each row's cfis; a row whose material is missing gets none.
VetFiscal classfiscal(reports::Dataset &rows, const PrintInput &in);
// The whole blank sheet: rows, vetfatura's table and classfiscal's, laid out by the
// registered layout "Notafolha". `programDir` names the folder of the pictures.
reports::ReportPages notafolhaPages(const PrintInput &in, int nproduto, const QString &programDir,
                                    VetFiscal *vetfiscal = nullptr);

// Registers the report layout "Notafolha" (done once, on first use of the functions above).
void registerNotafolha();

// A picture named by a parameter (logotipo, cabec) inside the program folder: its base name
// only, so that no parameter reaches outside the folder; empty when blank.
QString pictureInProgramDir(const QString &programDir, const QString &parameter);

} // namespace fat::invoices_out
