/*
 * Compares, locks and writes the stored invoices behind the document windows. invoiceKind supplies
 * the load and the comparison that StoredHold::act runs once lockHeader has the row, and
 * saveInvoice and removeInvoice hand their work to actOn, so it runs on the invoice just reread.
 * recordStockDocument and writeHeader write header fields directly, without that comparison.
 */
#include "docwindow/storeddocument.h"

#include "data/database.h"
#include "ui/messages.h"

namespace fat::docwindow {

using data::Filter;
using data::Row;
using data::WriteResult;
using documents::Invoice;
using documents::InvoiceStore;
using documents::Nota;

bool lockHeader(data::Database &db, const QString &table, qint64 id, const QString &numericField)
{
    QList<Row> changed;
    // The rows touched come back in changed, so a missing id shows as an empty list, while a
    // refused write throws.
    const WriteResult w = db.table(table).add({{numericField, Decimal()}}, Filter().equal(QStringLiteral("id"), id), &changed);
    if (!w)
        throw data::DataError(w.detail);
    return !changed.isEmpty();
}

bool sameRow(const Row &a, const Row &b)
{
    // The loop walks only the names of a, so without this test an extra field in b would go
    // unnoticed.
    if (a.fieldNames().size() != b.fieldNames().size())
        return false;
    for (const QString &f : a.fieldNames())
        if (a.value(f) != b.value(f))
            return false;
    return true;
}

WriteResult writeChanged(data::Table &table, qint64 id, const Row &stored, const Row &wanted, const QStringList &owned)
{
    Row change;
    change.setId(id);
    bool any = false;
    for (const QString &f : wanted.fieldNames()) {
        if (owned.contains(f) || f == u"id")
            continue;
        // Both sides are normalised by the table before they are compared, so a mere difference in
        // representation causes no write. A field that stored lacks counts as changed.
        const QVariant v = table.normalised(f, wanted.value(f));
        if (stored.contains(f) && table.normalised(f, stored.value(f)) == v)
            continue;
        change.set(f, v);
        any = true;
    }
    // The flag decides, not the row, because change already carries the id.
    return any ? table.update(change) : WriteResult{};
}

void showStale(QWidget *window, const QString &title, const QString &text, const QString &detail)
{
    ui::messages().message(window, title, detail.isEmpty() ? text : text + u'\n' + detail, ui::Messages::Icon::Critical);
}

// ---- Invoices ---------------------------------------------------------------------------------

bool sameInvoice(const Invoice &a, const Invoice &b)
{
    if (a.id != b.id || a.lines.size() != b.lines.size() || !sameRow(InvoiceStore::toRow(a.nota), InvoiceStore::toRow(b.nota)))
        return false;
    // The headers have compared equal by now, so one key serves both sets of lines and only the
    // lines' own values can differ.
    const documents::InvoiceKey key = documents::InvoiceKey::of(a.nota);
    for (int i = 0; i < a.lines.size(); ++i)
        if (!sameRow(InvoiceStore::toRow(a.lines[i], key), InvoiceStore::toRow(b.lines[i], key)))
            return false;
    return true;
}

DocumentKind<Invoice> invoiceKind(bool issued)
{
    DocumentKind<Invoice> k;
    k.table = QStringLiteral("fatura.nota");
    k.lockField = QStringLiteral("totnota");
    k.load = [](data::Database &db, qint64 id) { return InvoiceStore(db).load(id); };
    k.compare = [issued](const Invoice &stored, const Invoice &shown) {
        // Cancellation is tested first, so an invoice both cancelled and printed reports
        // Cancelled. After that the printed flag must match issued: a window for open invoices
        // gets Issued for a printed one, a window for issued invoices gets it for an unprinted
        // one.
        if (stored.nota.cancela)
            return Stale::Cancelled;
        if (stored.nota.impressa != issued)
            return Stale::Issued;
        return sameInvoice(stored, shown) ? Stale::No : Stale::Changed;
    };
    k.staleTitle = [](Stale) { return QStringLiteral("Atenção !!!"); };
    if (issued)
        k.staleText = [](Stale why) {
            return why == Stale::Cancelled
                       ? QStringLiteral("Esta nota fiscal já foi cancelada em outra estação.")
                       : QStringLiteral("Esta nota fiscal foi excluída ou alterada em outra estação e não pode ser cancelada.");
        };
    else
        k.staleText = [](Stale) { return InvoiceStaleText; };
    return k;
}

QStringList ownedInvoiceFields()
{
    return {QStringLiteral("impressa"), QStringLiteral("cancela"), QStringLiteral("nsaida"), QStringLiteral("origem"),
            QStringLiteral("entsaida")};
}

void keepOwned(Nota &saving, const Nota &stored)
{
    saving.impressa = stored.impressa;
    saving.cancela = stored.cancela;
    saving.nsaida = stored.nsaida;
    saving.origem = stored.origem;
    saving.entsaida = stored.entsaida;
}

InvoiceOutcome startOnInvoice(InvoiceHold &hold, QWidget *window, data::Database &db)
{
    InvoiceOutcome o;
    // An invoice changed elsewhere but still open does not count as stale here; the window must
    // then show o.stored, which is what the hold now compares with.
    o.stale = !hold.start(window, db, &o.stored);
    return o;
}

InvoiceOutcome saveInvoice(InvoiceHold &hold, QWidget *window, InvoiceStore &store, Invoice &saving,
                           InvoiceStore::Lines lines)
{
    return actOn(hold, window, store.database(), [&](const Invoice &stored) {
        // The owned fields are taken from the invoice reread under the lock, and saving is changed
        // in place, so the caller's copy carries them too.
        keepOwned(saving.nota, stored.nota);
        return store.save(saving, lines);
    });
}

InvoiceOutcome saveShown(InvoiceHold &hold, QWidget *window, InvoiceStore &store, Invoice &saving, bool including)
{
    if (!including)
        return saveInvoice(hold, window, store, saving, InvoiceStore::Lines::Keep);
    InvoiceOutcome o;
    o.refused = store.save(saving, InvoiceStore::Lines::Replace);
    return o;
}

InvoiceOutcome removeInvoice(InvoiceHold &hold, QWidget *window, InvoiceStore &store)
{
    // The invoice reread under the lock is removed, not the window's copy. The lead goes only into
    // the stale message; a refusal by remove comes back in refused without it.
    return actOn(hold, window, store.database(),
                 [&](const Invoice &stored) { return store.remove(stored); }, {},
                 QStringLiteral("Este registro não pode ser excluido.\n"));
}

WriteResult recordStockDocument(InvoiceHold &hold, data::Database &db, Invoice &shown, qint64 nsaida)
{
    shown.nota.nsaida = int(nsaida);
    try {
        data::Table nota = db.table(QStringLiteral("fatura.nota"));
        const std::optional<Row> stored = nota.byId(shown.id);
        // Nothing is written when the row is gone or already holds this number.
        if (stored && stored->decimal(QStringLiteral("nsaida")).toInteger() != nsaida) {
            Row r;
            r.setId(shown.id);
            r.set(QStringLiteral("nsaida"), nsaida);
            if (WriteResult w = nota.update(r); !w)
                return w;
        }
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::UpdateRefused, e.message());
    }
    // The held copy takes the number too; otherwise the next comparison could see this station's
    // own write as a change made elsewhere.
    if (hold.held() && hold.held()->id == shown.id) {
        documents::Invoice held = *hold.held();
        held.nota.nsaida = int(nsaida);
        hold.hold(held);
    }
    return {};
}

WriteResult writeHeader(data::Database &db, const Invoice &stored, const Nota &wanted)
{
    data::Table nota = db.table(QStringLiteral("fatura.nota"));
    // The company and number come from the stored invoice, so an edited copy cannot move the
    // header to another key.
    Nota n = wanted;
    n.empr = stored.nota.empr;
    n.nota = stored.nota.nota;
    return writeChanged(nota, stored.id, InvoiceStore::toRow(stored.nota), InvoiceStore::toRow(n), ownedInvoiceFields());
}

} // namespace fat::docwindow
