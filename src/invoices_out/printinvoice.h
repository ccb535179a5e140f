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

    // The pre-printed form in the layout the print parameters name.
    Outcome formcontinuo(const documents::InvoiceKey &key);
    // The blank sheet through the report layout Notafolha, previewed.
    Outcome folhabranco(const documents::InvoiceKey &key);

    // The tables of the last print (m.impfatura, m.vetfiscal).
    const Fatura &impfatura() const { return impfatura_; }
    const VetFiscal &vetfiscal() const { return vetfiscal_; }

    static QString preparedQuestion() { return QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"); }
    static QString confirmQuestion() { return QStringLiteral("A nota fiscal foi emitida corretamente?"); }

private:
    Outcome confirm(const documents::InvoiceKey &key);
    void refuse(const QString &text);

    data::Database &db_;
    QWidget *parent_;
    Fatura impfatura_{};
    VetFiscal vetfiscal_{};
};

// Marks the invoice printed, committed at once; false with the reason when it could not.
bool storeImpressa(data::Database &db, const documents::InvoiceKey &key, QString *error = nullptr);

} // namespace fat::invoices_out
