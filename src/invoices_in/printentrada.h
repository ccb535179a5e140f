#pragma once

#include "documents/invoice.h"
#include "printing/invoiceform.h"
#include "printing/invoicesheet.h"

#include <QString>
#include <optional>

class QWidget;

namespace fat::data {
class Database;
}

// The incoming invoice's prints: the two firm layouts of the pre-printed form, declared on the
// invoice form printer with the supplier as partner and the entry box marked, and the blank
// sheet through the report layout Notafolhae. The invoice's data come as every invoice print
// reads them, the supplier in place of the customer and no installments.
namespace fat::invoices_in {

using printing::LayoutResult;
using printing::PrintInput;
using printing::VetFiscal;

// The invoice of `key` with its lines (key order), the related rows and the parameters; the
// supplier in `cliente`. None when the invoice is not stored.
std::optional<PrintInput> loadIncomingPrintInput(data::Database &db, const documents::InvoiceKey &key);

// The layout a firm name runs ("lumbrena" -> "lumbrena_comprimido"); empty for another name.
QString incomingFormLayoutOf(const QString &cliente);

// The pre-printed forms. A form whose item block cannot hold every line (or the message
// after them) is refused with the reason and prints nothing.
LayoutResult lumbrenaEntrada(const PrintInput &in);
LayoutResult zambrelitoEntrada(const PrintInput &in);

// The blank-sheet rows: one per line, with the supplier, natures, carrier, material and unit
// related, numbered by classfiscal, then padded to nproduto + 1 rows with header-only rows when
// the invoice has at most nproduto lines.
reports::Dataset notafolhaeRows(const PrintInput &in, int nproduto,
                                VetFiscal *vetfiscal = nullptr);
// The blank sheet laid out by the registered layout "Notafolhae".
reports::ReportPages notafolhaePages(const PrintInput &in, int nproduto,
                                     VetFiscal *vetfiscal = nullptr);
void registerNotafolhae();

// The print flow of the incoming invoice window: the printer question, the form, the blank
// sheet previewed, and the confirmation that marks the invoice printed at once.
class IncomingPrinter
{
public:
    enum class Outcome { NotPrinted, Printed, Issued };

    explicit IncomingPrinter(data::Database &db, QWidget *parent = nullptr) : db_(db), parent_(parent) {}

    // Whatever the answer to the printer question, the confirmation is asked.
    Outcome formcontinuo(const documents::InvoiceKey &key);
    Outcome folhabranco(const documents::InvoiceKey &key);

    const VetFiscal &vetfiscal() const { return vetfiscal_; }

private:
    Outcome confirm(const documents::InvoiceKey &key, bool printed);
    void refuse(const QString &text);

    data::Database &db_;
    QWidget *parent_;
    VetFiscal vetfiscal_{};
};

} // namespace fat::invoices_in
