#pragma once

#include "documents/invoice.h"
#include "invoices_out/printlayouts.h"
#include "printing/invoiceissue.h"

#include <QString>

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// The print flow of the invoice window: its questions go through the messages service, the
// form's jobs through sendForm, the blank sheet through the report output, and the printed
// flag is committed at once on the confirmation. The window passes its current invoice.
class InvoicePrinter : public printing::PrintFlow
{
public:
    explicit InvoicePrinter(data::Database &db, QWidget *parent = nullptr) : PrintFlow(db, parent) {}

    // The pre-printed form in the layout the print parameters name, of the invoice `id` as
    // stored, while it is still the one shown (`shown`), unprinted and uncancelled.
    Outcome formcontinuo(qint64 id, const documents::InvoiceKey &shown);
    // The blank sheet through the report layout Notafolha, previewed; likewise.
    Outcome folhabranco(qint64 id, const documents::InvoiceKey &shown);
    // The same for the invoice stored under `key` now.
    Outcome formcontinuo(const documents::InvoiceKey &key);
    Outcome folhabranco(const documents::InvoiceKey &key);

    // The tables of the last print (m.impfatura, m.vetfiscal).
    const Fatura &impfatura() const { return impfatura_; }
    const VetFiscal &vetfiscal() const { return vetfiscal_; }

    static QString preparedQuestion() { return printing::preparedQuestion(); }
    static QString confirmQuestion() { return printing::confirmQuestion(); }

private:
    Fatura impfatura_{};
    VetFiscal vetfiscal_{};
};

// The outgoing windows' print block: the form chosen (`continuo`, else the blank sheet) of the
// invoice `id` as stored while still `shown`; true when it was issued.
bool printChosen(data::Database &db, QWidget *parent, bool continuo, qint64 id, const documents::InvoiceKey &shown);

// What every invoice print does with the stored invoice, as the printer has it.
using printing::invoiceId;
using printing::namedForInvoice;
using printing::printableInvoice;
using printing::staleInvoiceText;
using printing::storeImpressa;

} // namespace fat::invoices_out
