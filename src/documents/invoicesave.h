#pragma once

#include "data/table.h"
#include "documents/invoice.h"

#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::documents {

// What an outgoing invoice's save and delete do besides the header and lines: the number
// from the counter, the order balances, the customer's purchase statistics, the agent's
// commission row, and on delete the order give-back, the commission, the titles and the
// stock exit. Each runs inside the store's
// transaction, so a refusal anywhere undoes the whole save or delete.

// A placeholder number for an inclusion numbered at its first save: "NF" and eight random
// letters and digits, ten characters, held by no invoice and no title of the company, so
// the titles written under it stay with this inclusion alone.
QString newPlaceholder(data::Database &db, const QString &empr);
// Whether a number looks like a placeholder. A typed number may look the same: the window
// that gave the placeholder is the one that knows.
bool isPlaceholder(const QString &nota);

// With parametr.autonota on, or `provisional` (the inclusion holds a placeholder, whatever
// the switch says now), gives an outgoing invoice being included the next free number
// of numerosai (numbers already held by an outgoing invoice of the company are skipped),
// advances numeroent too when numeseq is on, and moves the titles written under the
// number the inclusion had to the new one, re-lettered from "A". Otherwise nothing changes.
data::WriteResult takeInvoiceNumber(data::Database &db, Nota &nota, bool provisional = false);

// The customer's last purchase becomes this invoice; its largest purchase too when the
// stored one is strictly smaller. A customer that does not exist is skipped.
data::WriteResult recordPurchase(data::Database &db, const Nota &nota);

// The commission row of the invoice's agent: written (once per company + agent + number)
// with the percentage, products total and value to cents; the row of an agent the invoice
// no longer carries (or of the number it no longer has) is removed.
data::WriteResult recordCommission(data::Database &db, const Nota &nota, const std::optional<Nota> &before);
data::WriteResult removeCommission(data::Database &db, const Nota &nota);

// When the lines are written: the header's ICMS rate becomes that of the last written line
// that has one (with rates by material the lines differ); none leaves it as it is.
data::WriteResult headerRateFromLines(data::Database &db, Invoice &saved);
// The header rate as the lines leave it: the rate of the last line that has one, else `current`.
Decimal lastLineRate(const QList<Compnota> &lines, const Decimal &current);

// The titles of an outgoing invoice's save: a number changed since stored carries its
// titles, the kinds the window handed (Invoice::titles) replace the stored ones under the
// final number, and with installments every title takes its share of the total as saved.
data::WriteResult recordTitles(data::Database &db, const Invoice &saved, const std::optional<Nota> &before);

// Every dependant of an outgoing invoice's save and delete, in its order.
void installInvoiceSteps(InvoiceStore &store);

// Deletes one stored line (its compnota row) of a stored invoice in one transaction: the
// line's take goes back to its order line, the stock exit of the line is reversed through
// the hand-off and the header's totals and titles
// follow `recomputed` (the invoice as it stands without the line, totals computed by the caller;
// none keeps the header as stored).
data::WriteResult removeLine(data::Database &db, const InvoiceKey &key, qint64 lineId,
                             const std::optional<Nota> &recomputed = std::nullopt);

} // namespace fat::documents
