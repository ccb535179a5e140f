#pragma once

#include "documents/invoice.h"
#include "invoices_out/printlayouts.h"
#include "reports/dataset.h"
#include "reports/layout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

// The batch invoice prints: the selection of a period's invoices, the two firm layouts of
// the continuous form that the batch window holds (without the condensed suffix) and the
// blank-sheet rows of the report layout Listnfolha. Plain functions; see notafisc.h.
namespace fat::invoices_out {

// What the batch window selects: nature range and period (both ends included), direction
// ('E', 'S' or none) and customer (0: all). Every company, printed or not, cancelled or not.
struct BatchCriteria
{
    int naturini = 1;
    int naturfim = 99999;
    QDate dataini, datafim;
    QChar entsaida;  // null: both directions
    int clie = 0;
};

// The selected invoices by company, number (and direction), read with bound values only.
// False with the driver's message on failure.
bool selectBatch(data::Database &db, const BatchCriteria &criteria, QList<documents::InvoiceKey> &keys,
                 QString *error = nullptr);

// A cell of a placement table: row and column from 0; row < 0 means not printed.
struct Cell
{
    int row = -1;
    int column = 0;
};

// Where one batch layout prints each field of the form.
struct BatchPlacement
{
    QString name;
    QList<Cell> numero;  // the invoice number, once or twice
    Cell saida, natoNome, natoCodigo;
    Cell cliNome, cliCgc, emissao, cliLogra, cliEsta, cliBair, cliCep, dsaida, cliCida, cliFone, cliInsc, hsaida;
    Cell slotValor[2], slotNumero[2], slotVcto[2];
    Cell extenso;
    int extensoWidth = 87, extensoWidth2 = 96;
    // Item columns (the row is the item's).
    int itCodigo, itNome, itRedfis, itCodtrib, itUnid, itQtde, itPunit, itPtotal, itIcms, itIpi, itValorIpi;
    Cell baseicms, toticms, totprod, frete, seguro, despaces, totipi, totnota;
    Cell trNome, rfret, placa, ufplaca, trCgc, trEnde, trMuni, trEsta, trInsce;
    Cell qtdevolume, especie, marca, volume, pesobrut, pesoliq;
    Cell nped;
};

// The two layouts of the batch window, by name ("lumbrena", "zambrelito"); nullptr for any other.
const BatchPlacement *batchPlacement(const QString &name);

// The form's item block: rows 28 to 40, above the tax block at row 41. Item lines, name
// continuations and message lines must fit there, else the invoice is refused.
inline constexpr int BatchFirstItemRow = 28;
inline constexpr int BatchLastItemRow = 40;
inline constexpr int BatchObservationRow = 53;

// What the batch layout prints of one invoice beyond PrintInput: the units found in unidade.
struct BatchInput
{
    PrintInput in;
    QHash<QString, QString> units; // unit code as found, by code without trailing blanks
};
BatchInput loadBatchInput(data::Database &db, const PrintInput &in);

// One invoice on the continuous form through `placement`: one job, or a refusal saying why.
LayoutResult batchForm(const BatchInput &input, const BatchPlacement &placement);

// The continuous run over `keys`: one print job per invoice sent through sendForm; the
// invoices that could not be printed are listed with why.
struct ContinuousRun
{
    int printed = 0;
    QStringList leftOut;
};
// Told after each invoice (done, total); returning false stops the run there.
using BatchProgress = std::function<bool(int done, int total)>;
ContinuousRun runContinuous(data::Database &db, const QList<documents::InvoiceKey> &keys, const BatchPlacement &placement,
                            const BatchProgress &progress = {});

// The blank-sheet rows of the selected invoices: one per item line (an invoice without lines
// gives none) with the installment triples doc1..6 / valor1..6 / vcto1..6, then
// nproduto - 4 - n filler rows per invoice, ordered by company and number; the related rows
// under "<table>.<field>". `vetfiscal` gets the distinct fiscal classes (eight at most).
struct BlankSheetRun
{
    QList<reports::Dataset> invoices; // one dataset per invoice, in order
    QStringList vetfiscal;             // eight entries, blank when unused
    int rowCount() const;
};
BlankSheetRun blankSheetRows(data::Database &db, const QList<documents::InvoiceKey> &keys, int nproduto,
                             const BatchProgress &progress = {});
// The filler rows an invoice of n item lines gets.
inline int fillerRows(int nproduto, int n) { return std::max(0, (nproduto - 4) - n); }

// The pages of the blank-sheet batch through the report layout Listnfolha, each invoice
// on pages of its own. `programDir` names the folder of the pictures.
reports::ReportPages listnfolhaPages(data::Database &db, const BlankSheetRun &run, const QString &programDir);
void registerListnfolha();

} // namespace fat::invoices_out
