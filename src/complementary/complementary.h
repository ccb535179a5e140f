#pragma once

#include "data/table.h"
#include "documents/invoice.h"

#include <QDateTime>
#include <QString>

namespace fat::data {
class Database;
}

// What the complementary invoice windows do besides showing widgets: the view, the new
// invoice's defaults, the save checks and the numbering. A complementary invoice is a nota
// header without lines, typed by hand; nothing here computes a tax or a total.
namespace fat::complementary {

// The one difference between the two windows is their direction and what follows from it.
struct Direction
{
    QString window;         // "pnotainf" / "pnotinfe": also nota.origem of what it includes
    QString entsaida;       // "S" / "E"
    bool outgoing = true;
    QString partnerField;   // "clie" / "forn"
    QString partnerTable;   // "geral.clientes" / "geral.forneced"
    QString partnerCaption; // "Cliente" / "Fornecedor"
    QString reportLayout;   // "Notacomp" / "Notecomp"
};
const Direction &outgoingDirection();
const Direction &incomingDirection();

// The view: the company's invoices of the direction neither printed nor cancelled, by number.
data::Filter viewFilter(const QString &empr, const Direction &d);

// A new complementary invoice: company, direction, today as issue and exit date, the time
// of day, no freight payer yet (0), not printed nor cancelled, included by the window.
documents::Nota newComplementary(const QString &empr, const Direction &d,
                                 const QDateTime &now = QDateTime::currentDateTime());

// The number an inclusion starts with: with automatic numbering, parametr.numerosai in ten
// characters right-aligned (both windows propose the outgoing counter); empty otherwise.
QString proposedNumber(data::Database &db);

// The save's check of an inclusion: the number is given and no invoice of the company and
// direction holds it; the text of the refusal, empty when it passes.
QString presalvaMessage(const documents::InvoiceStore &store, const documents::Nota &nota);

// With parametr.autonota on, advances numerosai by one (and numeroent with numeseq) inside
// the save's transaction through the atomic counter. When the inclusion still carries the
// `proposal` it was given, it takes the number the counter gives instead (numbers held by an
// invoice of the company and direction skipped), so two stations never share one; a number
// the user typed is kept. Off: nothing changes.
data::WriteResult takeComplementaryNumber(data::Database &db, documents::Nota &nota, const QString &proposal);

// The inclusion's numbering plugged into `store`; `proposal` is read when the save runs.
void installNumbering(documents::InvoiceStore &store, const QString *proposal);

// Whether an invoice was included by the window of `d` (others are shown read-only).
bool ownInvoice(const documents::Nota &nota, const Direction &d);

} // namespace fat::complementary
