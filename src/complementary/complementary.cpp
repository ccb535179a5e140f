/*
 * Holds the rules of complementary invoices: what sets the outgoing and incoming windows apart,
 * which invoices they list, and how a new invoice gets its number. A number is first proposed by
 * reading the counter without moving it, then presalvaMessage checks the number on the invoice,
 * and the counter advances in takeComplementaryNumber, which installNumbering hooks into the store
 * as its number step. The proposal therefore reserves nothing and may be replaced by a later
 * number when the invoice is saved.
 */
#include "complementary/complementary.h"

#include "data/counters.h"
#include "data/database.h"
#include "data/error.h"

namespace fat::complementary {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Nota;

namespace {

const QString ParametrTable = QStringLiteral("fatura.parametr");
const QString NotaTable = QStringLiteral("fatura.nota");

std::optional<Row> parametr(data::Database &db)
{
    // A database without the parameter table gives nullopt, just as an empty table does, and the
    // callers treat both as automatic numbering being off.
    if (!db.dictionary().contains(ParametrTable))
        return std::nullopt;
    return db.table(ParametrTable).first(Filter().orderBy({QStringLiteral("id")}).limit(1));
}

bool numberHeld(data::Database &db, const QString &empr, const QString &entsaida, const QString &nota)
{
    // Cancelled and printed invoices count too, unlike in viewFilter, so their numbers are not
    // given out again.
    return db.table(NotaTable).count(Filter()
                                         .equal(QStringLiteral("empr"), empr)
                                         .equal(QStringLiteral("entsaida"), entsaida)
                                         .equal(QStringLiteral("nota"), nota))
        > 0;
}

} // namespace

const Direction &outgoingDirection()
{
    // Created on first use and shared from then on, so callers may keep a reference or pointer to
    // it.
    static const Direction d{QStringLiteral("pnotainf"), documents::Saida, true, QStringLiteral("clie"),
                             QStringLiteral("geral.clientes"), QStringLiteral("Cliente"), QStringLiteral("Notacomp")};
    return d;
}

const Direction &incomingDirection()
{
    static const Direction d{QStringLiteral("pnotinfe"), documents::Entrada, false, QStringLiteral("forn"),
                             QStringLiteral("geral.forneced"), QStringLiteral("Fornecedor"), QStringLiteral("Notecomp")};
    return d;
}

Filter viewFilter(const QString &empr, const Direction &d)
{
    // The window an invoice came from is not part of this filter; ownInvoice tests that
    // separately.
    Filter f;
    f.equal(QStringLiteral("empr"), empr)
        .equal(QStringLiteral("entsaida"), d.entsaida)
        .equal(QStringLiteral("cancela"), false)
        .equal(QStringLiteral("impressa"), false);
    return f;
}

Nota newComplementary(const QString &empr, const Direction &d, const QDateTime &now)
{
    Nota n = documents::newNota(empr, d.entsaida, d.window, now);
    // The freight payer is chosen by hand on a complementary invoice.
    n.rfret = 0;
    return n;
}

QString proposedNumber(data::Database &db)
{
    const std::optional<Row> p = parametr(db);
    if (!p || !p->logical(QStringLiteral("autonota")))
        return {};
    return documents::alignedNumber(QString::number(p->decimal(QStringLiteral("numerosai")).toInteger()));
}

QString presalvaMessage(const documents::InvoiceStore &store, const Nota &nota)
{
    // Aligned first, so that the lookup uses the same form in which takeComplementaryNumber writes
    // numbers. An empty result means there is no objection.
    const QString number = documents::alignedNumber(nota.nota);
    if (number.isEmpty())
        return QStringLiteral("Nota Fiscal nº - não informada.");
    if (store.exists({nota.empr, nota.entsaida, number}))
        return QStringLiteral("Nota fiscal ") + number.trimmed() + QStringLiteral(" já cadastrada.");
    return {};
}

WriteResult takeComplementaryNumber(data::Database &db, Nota &nota, const QString &proposal)
{
    try {
        const std::optional<Row> p = parametr(db);
        if (!p || !p->logical(QStringLiteral("autonota")))
            return {};
        // The proposal is compared as it stands, so it must already be aligned, as proposedNumber
        // returns it.
        const bool untouched = !proposal.trimmed().isEmpty() && documents::alignedNumber(nota.nota) == proposal;
        // The counter holds the next number to give; takeNext returns it advanced.
        QString number = documents::alignedNumber(nota.nota);
        // The counter moves even when the user typed another number. With the counter at 120, an
        // untouched 120 is kept and the counter goes to 121; if 120 is already held, the next
        // round gives 121 and leaves 122. A typed 500 stays 500, and the counter still goes to
        // 121.
        qint64 next = data::takeNext(db, ParametrTable, QStringLiteral("numerosai"));
        if (untouched) {
            number = documents::alignedNumber(QString::number(next - 1));
            while (numberHeld(db, nota.empr, nota.entsaida, number)) {
                next = data::takeNext(db, ParametrTable, QStringLiteral("numerosai"));
                number = documents::alignedNumber(QString::number(next - 1));
            }
        }
        // This second counter moves by one per invoice, however many numbers the loop skipped.
        if (p->logical(QStringLiteral("numeseq")))
            data::takeNext(db, ParametrTable, QStringLiteral("numeroent"));
        // Assigned after the counter steps, so a DataError in any of them leaves the invoice with
        // the number it had.
        nota.nota = number;
        return {};
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

void installNumbering(documents::InvoiceStore &store, const QString *proposal)
{
    // Captures the pointer, not the text: the string is read when the step runs, so it must live
    // as long as the step can be called, and later changes to it are seen. A null pointer acts as
    // an empty proposal, which makes the invoice's number count as typed.
    store.setNumberStep([proposal](data::Database &db, Nota &nota) {
        return takeComplementaryNumber(db, nota, proposal ? *proposal : QString());
    });
}

bool ownInvoice(const Nota &nota, const Direction &d) { return nota.origem == d.window; }

} // namespace fat::complementary
