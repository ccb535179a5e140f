#pragma once

#include "data/table.h"
#include "documents/invoice.h"
#include "documents/invoicesave.h"

#include <QString>
#include <optional>

namespace fat::data {
class Database;
}

// The rules of the incoming invoice windows that need no widget: the lists, the number
// check and the number taken at the first save, the supplier's purchase statistics and the
// cancellation of a printed incoming invoice.
namespace fat::invoices_in {

// The window that includes incoming invoices, as nota.origem records it and as the hand-offs
// know their caller.
inline const QString Origem = QStringLiteral("pnotaent");

// The company's incoming invoices neither printed nor cancelled (the entry window's list) and
// the printed ones not cancelled (the cancellation's), in key order (company, number).
data::Filter entryListFilter(const QString &empr);
data::Filter printedListFilter(const QString &empr);

// The first message that refuses an inclusion's number, empty when it may be stored: blank, or
// held by another incoming invoice of the company (printed and cancelled ones included; an
// outgoing invoice's number is free for an incoming one).
QString presalvaMessage(const documents::InvoiceStore &store, const documents::Nota &nota);

// A number of its own for an inclusion numbered at its first save, held by no invoice of the
// company in either direction.
QString incomingPlaceholder(data::Database &db, const QString &empr);

// With parametr.autonota on, or `provisional` (an inclusion begun under automatic numbering
// holds its provisional number, whatever the switch says now), gives an incoming invoice being
// included the next free number of numeroent (numbers already held by an incoming invoice of
// the company are skipped) and advances numerosai once too when numeseq is on. Otherwise
// nothing changes. Runs inside the caller's transaction when one is open.
data::WriteResult takeIncomingNumber(data::Database &db, documents::Nota &nota, bool provisional = false);

// The supplier's last purchase becomes this invoice; its largest purchase too when the stored
// one is strictly smaller. No supplier (0 or not found): nothing.
data::WriteResult recordSupplierPurchase(data::Database &db, const documents::Nota &nota);

// The header rate as the lines leave it, as every invoice save takes it.
using documents::lastLineRate;

// The incoming invoice's save and delete dependants: the number at the first save, the
// supplier's statistics at every save; a delete reverses the stock entry posted for it and
// removes its payables (through the installed hand-off, inside the delete's transaction).
void installIncomingSteps(documents::InvoiceStore &store);

// The supplier as its list and the header show it: "<name> (<code>) (<CNPJ>)".
QString supplierText(const data::Row &forneced);
std::optional<data::Row> supplier(data::Database &db, int forn);
// With rates by state: the ICMS rate of the supplier's state; none when the supplier or its
// state is not found.
std::optional<Decimal> supplierStateRate(data::Database &db, int forn);

// Cancels printed incoming invoice `key` in one transaction: the stock entry is reversed and
// the payables (staged ones included) removed through the hand-off as its switches say, the
// lines are deleted and the header marked cancelled, keeping every other value. Refused (and
// nothing changed) when the invoice is not a printed, uncancelled incoming one.
data::WriteResult cancelIncoming(data::Database &db, const documents::InvoiceKey &key);

} // namespace fat::invoices_in
