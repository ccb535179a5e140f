#pragma once

#include "documents/invoice.h"
#include "reports/layout.h"

#include <QString>
#include <optional>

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

} // namespace fat::printing
