#pragma once

#include "documents/invoice.h"
#include "reports/layout.h"

#include <QString>
#include <optional>

class QWidget;

namespace fat::data {
class Database;
}

// What every invoice print does with the stored invoice around its form: the questions it
// asks, the check that the invoice is still the one shown and unprinted, and the printed flag.
namespace fat::printing {

inline QString preparedQuestion() { return QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"); }
inline QString confirmQuestion() { return QStringLiteral("A nota fiscal foi emitida corretamente?"); }
inline QString notFoundText() { return QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."); }

// A blank-sheet print's pages named after their invoice: the name a PDF of them proposes
// ("NF 1001").
reports::ReportPages namedForInvoice(reports::ReportPages pages, const QString &nota);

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

// The form a window's print block chose: with `continuo` the printer's pre-printed form, else
// its blank sheet, of the invoice `key` names; true when it was issued.
template <class Printer, class... Key>
bool printIssued(Printer &printer, bool continuo, const Key &...key)
{
    return (continuo ? printer.formcontinuo(key...) : printer.folhabranco(key...)) == Printer::Outcome::Issued;
}

// The steps every window's print flow shares: its warnings and the confirmation go through
// the messages service; the flow acts on the invoice as stored.
class PrintFlow
{
public:
    enum class Outcome {
        NotPrinted, // refused, or No to the readiness question: nothing printed, nothing changed
        Printed,    // printed, the confirmation answered No: the invoice stays unprinted
        Issued,     // printed and confirmed: impressa is stored
    };

protected:
    PrintFlow(data::Database &db, QWidget *parent) : db_(db), parent_(parent) {}

    void refuse(const QString &text);
    // The invoice `id` is still the one shown, unprinted and uncancelled; refused otherwise.
    bool stillPrintable(qint64 id, const documents::InvoiceKey &shown);
    // The confirmation, and on Yes the printed flag of `id`; Printed when it is not stored.
    Outcome confirm(qint64 id);

    data::Database &db_;
    QWidget *parent_;
};

} // namespace fat::printing
