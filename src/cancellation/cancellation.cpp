/*
 * Cancels a printed outgoing invoice and builds the filters that select issued and cancelled
 * invoices. cancelInvoice() reloads the invoice inside one transaction, claims its header, runs a
 * chain of undo steps that stops at the first refusal, and commits only when each step has passed.
 * Every way out before the commit leaves the transaction object to end uncommitted, which takes
 * back whatever was written, the claim included. The result travels in a CancelOutcome, which
 * outcomeText() turns into the message for the user.
 */
#include "cancellation/cancellation.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "documents/orderbalance.h"
#include "documents/titles.h"

#include <QSqlQuery>

namespace fat::cancellation {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::InvoiceKey;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");

WriteResult failure(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

// Marks the header cancelled only while it is not: of two stations cancelling one invoice at
// once, the second finds nothing to mark and changes nothing.
bool claim(data::Database &db, qint64 id)
{
    // The field definition serves only to turn true and false into the form the database keeps for
    // a logical field.
    const data::FieldDef logical{f("cancela"), data::FieldType::Logical, 1, 0};
    QSqlQuery q = db.exec(QStringLiteral("UPDATE fatura.nota SET cancela = ? WHERE id = ? AND cancela = ?"),
                          {db.toSql(logical, true), id, db.toSql(logical, false)});
    return q.numRowsAffected() == 1;
}

// Deletes line by line through the table, so each row can be refused on its own. The first refusal
// is returned at once, and the lines already removed come back only because the caller does not
// commit.
WriteResult removeLines(data::Database &db, const InvoiceKey &key)
{
    data::Table compnota = db.table(CompnotaTable);
    const Filter lines = Filter().equal(f("empr"), key.empr).equal(f("entsaida"), key.entsaida).equal(f("nota"), key.nota);
    for (const Row &r : compnota.rows(lines))
        if (WriteResult w = compnota.remove(r.id()); !w)
            return w;
    return {};
}

} // namespace

Filter issuedFilter(const QString &empr)
{
    return Filter()
        .equal(f("empr"), empr)
        .equal(f("entsaida"), documents::Saida)
        .equal(f("impressa"), true)
        .equal(f("cancela"), false);
}

Filter cancelledFilter(const QString &empr, const QString &entsaida)
{
    return Filter().equal(f("empr"), empr).equal(f("entsaida"), entsaida).equal(f("cancela"), true);
}

// The orders named by the header or by the lines get back what the invoice took.
WriteResult giveBackOrder(data::Database &db, const documents::Invoice &invoice)
{
    return documents::OrderBalance(db).cancela_pedido(invoice);
}

CancelOutcome cancelInvoice(data::Database &db, const InvoiceKey &key)
{
    CancelOutcome out;
    try {
        data::Transaction t(db);
        const documents::InvoiceStore store(db);
        const std::optional<documents::Invoice> stored = store.load(key);
        // Leaving here has written nothing. An incoming invoice is answered with Gone as well, so
        // the rule of printed outgoing invoices holds for a key from any caller.
        if (!stored || !stored->nota.impressa || key.entsaida != documents::Saida) {
            out.kind = CancelOutcome::Kind::Gone;
            return out;
        }
        // claim() stands last because it writes: the loaded flag settles the plain case, and the
        // update settles the case of another station marking the invoice between the load and
        // here.
        if (stored->nota.cancela || !claim(db, stored->id)) {
            out.kind = CancelOutcome::Kind::AlreadyCancelled;
            return out;
        }
        const documents::Nota &n = stored->nota;
        // What the invoice took and posted, in the order of its issue undone.
        const auto steps = [&]() -> WriteResult {
            // Every invoice: lines of an invoice billed from several orders carry their own order.
            if (WriteResult w = giveBackOrder(db, *stored); !w)
                return w;
            if (WriteResult w = documents::handoff().invoiceTitlesRemoving(db, n.entsaida, n.empr, n.nota); !w)
                return w;
            // An nsaida of 0 means there is no number to hand over, so the step is skipped.
            if (n.nsaida != 0)
                if (WriteResult w = documents::handoff().invoiceRemoving(db, n.entsaida, n.empr, n.nsaida); !w)
                    return w;
            if (WriteResult w = removeLines(db, key); !w)
                return w;
            if (WriteResult w = documents::removeCommission(db, n); !w)
                return w;
            if (WriteResult w = documents::TitlesService(db).removeAll({n.empr, n.nota}); !w)
                return w;
            // The header itself: only its flag changes, through the checked write path.
            Row header;
            header.setId(stored->id);
            header.set(f("cancela"), true);
            return db.table(NotaTable).update(header);
        };
        if (WriteResult w = steps(); !w) {
            out.kind = CancelOutcome::Kind::Refused;
            out.refusal = w;
            return out;
        }
        // out still holds its default kind, Cancelled, so nothing has to be set when the commit
        // succeeds.
        if (!t.commit()) {
            out.kind = CancelOutcome::Kind::Refused;
            out.refusal = failure(t.error());
        }
    } catch (const data::DataError &e) {
        // The transaction was local to the try block, so it has already been destroyed when this
        // runs.
        out.kind = CancelOutcome::Kind::Refused;
        out.refusal = failure(e.message());
    }
    return out;
}

QString outcomeText(const CancelOutcome &outcome)
{
    switch (outcome.kind) {
    case CancelOutcome::Kind::Cancelled: return {};
    case CancelOutcome::Kind::AlreadyCancelled:
        return QStringLiteral("Esta nota fiscal já foi cancelada em outra estação.");
    case CancelOutcome::Kind::Gone:
        return QStringLiteral("Esta nota fiscal foi excluída ou alterada em outra estação e não pode ser cancelada.");
    case CancelOutcome::Kind::Refused: {
        QString text = QStringLiteral("A nota fiscal não foi cancelada: nada foi alterado.");
        if (!outcome.refusal.detail.isEmpty())
            text += u'\n' + outcome.refusal.detail;
        return text;
    }
    }
    return {};
}

} // namespace fat::cancellation
