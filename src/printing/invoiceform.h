#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "documents/invoice.h"
#include "documents/taxengine.h"
#include "printing/printjob.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace fat::data {
class Database;
}

// The invoice form printer: what an invoice print reads, and the pre-printed forms (lumbrena,
// zambrelito) and the order slip (dolmesan) laid out on a TextPage from a declaration. Each
// window's layouts declare which of the form's cells they fill and how; the printer places the
// header, the item block, the feet and the page end.
namespace fat::printing {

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

// One row of the installment table: title number (ten blanks when empty), value, due date.
struct FaturaRow
{
    QString numero = QString(10, u' ');
    Decimal valor;
    QDate vcto;
};
using Fatura = std::array<FaturaRow, 6>;

// vetfatura: six rows, the invoice's slips from row 1, then its duplicatas over them, through
// the titles service's Verfatura.
Fatura vetfatura(data::Database &db, const QString &empr, const QString &nota);
inline Fatura vetfatura(data::Database &db, const documents::Nota &nota) { return vetfatura(db, nota.empr, nota.nota); }

// Everything a layout prints: the invoice, its lines in key order, the looked-up rows
// (blank rows when a code names none) and the parameters.
struct PrintInput
{
    documents::Nota nota;
    QList<documents::Compnota> lines;
    QHash<QString, PrintMaterial> materials; // by item without trailing blanks
    data::Row cliente, natopera, nato2, transpor, comissio, empresa; // cliente: the partner
    documents::ParametrFields parametr;
    int ndecimal = 2;
    QString comptexto;
    QString logotipo, cabec; // picture parameters, as stored
    Fatura impfatura;

    const PrintMaterial *material(const QString &item) const;
};

// Whom the invoice is with: the customer (with the installments under its number), or the
// supplier of an incoming invoice, which has no titles of its own.
enum class PrintPartner { Customer, Supplier };

// Reads the invoice of `key` with its lines, rows and titles; nullopt when it is not stored.
std::optional<PrintInput> loadPrintInput(data::Database &db, const documents::InvoiceKey &key,
                                         PrintPartner partner = PrintPartner::Customer);

// partnota as the prints read it.
struct PrintParameters
{
    int nproduto = documents::ItemList::DefaultRows;
    QString cliente; // the form name as formName reads it
};
PrintParameters printParameters(data::Database &db);

// What a layout gives: its print jobs (one form; the slip two), or a refusal with the message
// saying why, and then no job at all.
struct LayoutResult
{
    QList<PrintJob> jobs;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The layout a firm name runs among `firms` ("lumbrena" -> "lumbrena_comprimido"), the name
// read as formName reads it; empty for a name that names none of them.
QString firmLayout(const QString &cliente, std::initializer_list<QStringView> firms);
// The refusal of a layout name that names none.
LayoutResult unknownLayout(const QString &layout);

// The nature codes a form prints: nato, and "/nato2" when there is one, each cut to four digits.
QString fiscalCode(int nato, int nato2);
QString fiscalCode(const documents::Nota &n);

// The item blocks of the pre-printed forms, by row.
inline constexpr int LumbrenaFirst = 28, LumbrenaLast = 38;
inline constexpr int ZambrelitoFirst = 22, ZambrelitoLast = 42;

// The line-count rule of the forms with a fixed item block: all lines and all message lines
// must fit, else the form is not printed; the refusal says why, empty when it fits.
QString blockRefusal(const PrintInput &in, int blockRows, const QString &layout);
// The message from the row after the last item, stopping past the block's last row.
void placeMessage(TextPage &p, int row, int lastRow, const QString &mensagem);

// The slip's amounts below the lines.
struct SlipTotals
{
    Decimal subtotal;
    Decimal discount;
    bool discounted = false; // the discount row is printed
    bool known = true;       // false: both amounts stay blank
};

// One layout of the printer: the sheet it fills and where a window's layout differs.
struct InvoiceForm
{
    enum class Sheet { Lumbrena, Zambrelito, Slip };
    struct Cell
    {
        int row = -1; // none when negative
        int column = 0;
    };
    struct Column
    {
        int column = 0;
        QStringView mask; // empty: the price decimals choose it, the column its end
    };

    Sheet sheet = Sheet::Lumbrena;
    QString name; // the layout's name, the job's title
    // The direction box, marked when entsaida is `boxFor`.
    Cell box;
    QString boxFor;
    bool numberAsStored = false; // lumbrena: the number as typed rather than 000.000
    bool installments = true;    // the fatura block (zambrelito: with the number and total)
    bool items = true;           // false: the item block holds the message alone
    bool refuseOverflow = true;  // false: what passes the block is dropped
    Column price;                // the unit price of a line
    // Lumbrena: the IPI value of line `index`.
    std::function<Decimal(const PrintInput &, int index)> lineIpi;
    bool observations = true; // lumbrena: the observations in the foot
    // Slip: its totals; no slip when unset.
    std::function<SlipTotals(const documents::Nota &)> slipTotals;
};

// Lays the invoice out through `form`: one job (the slip two, each with the control text), or
// the refusal.
LayoutResult printInvoiceForm(const InvoiceForm &form, const PrintInput &in);

// classfiscal_continuo: numbers the classifications of the invoice's lines in order of first
// appearance and writes each line's material.redfis, in one transaction of its own. The
// numbers go into `in.materials` too. A refused write is returned and nothing is written.
data::WriteResult classfiscal_continuo(data::Database &db, PrintInput &in, VetFiscal &vetfiscal);
// The print number of `cfis` in `v`, numbering it at `counter` when new; empty when full.
QString classNumber(VetFiscal &v, int &counter, const QString &cfis);

} // namespace fat::printing
