#pragma once

#include "documents/invoice.h"
#include "invoices_out/printlayouts.h"

#include <QString>

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// The print flow of the invoice window: its questions go through the messages service, the
// form's jobs through sendForm, the blank sheet through the report output, and the printed
// flag is committed at once on the confirmation. The window passes its current invoice.
class InvoicePrinter
{
public:
    enum class Outcome {
        NotPrinted, // refused, or No at the first question: nothing printed, nothing changed
        Printed,    // printed, the confirmation answered No: the invoice stays unprinted
        Issued,     // printed and confirmed: impressa is stored
    };

    explicit InvoicePrinter(data::Database &db, QWidget *parent = nullptr) : db_(db), parent_(parent) {}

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

    static QString preparedQuestion() { return QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"); }
    static QString confirmQuestion() { return QStringLiteral("A nota fiscal foi emitida corretamente?"); }

private:
    Outcome confirm(qint64 id);
    bool stillPrintable(qint64 id, const documents::InvoiceKey &shown);
    void refuse(const QString &text);

    data::Database &db_;
    QWidget *parent_;
    Fatura impfatura_{};
    VetFiscal vetfiscal_{};
};

// What a print says of an invoice that is no longer the one its window shows.
QString staleInvoiceText();

// The invoice `id` as stored, while it is still the one shown (company, direction and
// number), neither printed nor cancelled: what a print acts on. None otherwise, with the
// reason in `why`.
std::optional<documents::Nota> printableInvoice(data::Database &db, qint64 id, const documents::InvoiceKey &shown,
                                                QString *why = nullptr);
// The id of the invoice stored under `key` now; 0 when none.
qint64 invoiceId(data::Database &db, const documents::InvoiceKey &key);

// Marks the invoice `id` printed, committed at once, only while that row is still unprinted
// and uncancelled; false with the reason when it was not marked.
bool storeImpressa(data::Database &db, qint64 id, QString *error = nullptr);
// The same for the invoice stored under `key` now.
bool storeImpressa(data::Database &db, const documents::InvoiceKey &key, QString *error = nullptr);

} // namespace fat::invoices_out
