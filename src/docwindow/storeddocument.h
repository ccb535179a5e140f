#pragma once

// The document-window framework's hold on the stored document a window shows. Every action
// on a stored document (delete, header edit, item-list edit, line edit, line delete,
// cancellation) goes through StoredHold::act: inside one transaction the header row is
// locked, the document read afresh and compared with the one the window showed, and the
// work runs only while they are the same. A window's copy is never the truth.
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"
#include "documents/invoice.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace fat::data {
class Database;
}

namespace fat::docwindow {

// Why the stored document is no longer what the window showed.
enum class Stale { No, Gone, Issued, Cancelled, Changed };

// Locks the header row `id` of `table` for the caller's transaction by an update that
// changes nothing (`numericField` + 0): a write of another station to the row waits for
// the commit, and what is read after it is as committed. False when the row is gone.
bool lockHeader(data::Database &db, const QString &table, qint64 id, const QString &numericField);

// Whether two readings of a table row hold the same values.
bool sameRow(const data::Row &a, const data::Row &b);

// Writes to the row `id` the fields of `wanted` whose values differ from `stored`, leaving
// out `owned` (fields another step owns). Nothing at all when nothing changed.
data::WriteResult writeChanged(data::Table &table, qint64 id, const data::Row &stored, const data::Row &wanted,
                               const QStringList &owned);

// How one kind of document is read and compared.
template <class Doc> struct DocumentKind
{
    QString table;     // the header table ("fatura.nota")
    QString lockField; // a numeric field of it, for lockHeader
    std::function<std::optional<Doc>(data::Database &, qint64)> load;
    std::function<Stale(const Doc &stored, const Doc &shown)> compare;
    // The refusal's title and text, in the window's words.
    std::function<QString(Stale)> staleTitle;
    std::function<QString(Stale)> staleText;
};

template <class Doc> class StoredHold
{
public:
    explicit StoredHold(DocumentKind<Doc> kind) : kind_(std::move(kind)) {}

    // The document as the window shows it, read from the store (none while including or
    // with an empty list).
    void hold(const std::optional<Doc> &doc) { held_ = doc; }
    void release() { held_.reset(); }
    const std::optional<Doc> &held() const { return held_; }
    const DocumentKind<Doc> &kind() const { return kind_; }

    // Runs `work` on the stored document in one transaction, only while it is the one held.
    // Otherwise nothing is written, the refusal is shown (with what `detail` says of the
    // document as stored now on a line of its own, when given) and false returned; `stored` then gets the document as stored now
    // (none when gone). A refused work is returned in `refused` without being shown.
    using Work = std::function<data::WriteResult(const Doc &stored)>;
    using Detail = std::function<QString(const std::optional<Doc> &stored)>;
    // `lead` goes before the refusal's text (a delete's "cannot be deleted").
    bool act(QWidget *window, data::Database &db, const Work &work, std::optional<Doc> *stored,
             data::WriteResult *refused, const Detail &detail = {}, const QString &lead = {});
    // The check alone.
    bool check(QWidget *window, data::Database &db, std::optional<Doc> *stored)
    {
        data::WriteResult ignored;
        return act(window, db, {}, stored, &ignored);
    }
    // The start of an edit or of a question: a document another station changed but left
    // open to the action is taken as stored now (held, and true: the window shows it and
    // goes on); one deleted, issued or closed is refused as by check().
    bool start(QWidget *window, data::Database &db, std::optional<Doc> *stored)
    {
        data::WriteResult ignored;
        quietChange_ = true;
        const bool same = act(window, db, {}, stored, &ignored);
        quietChange_ = false;
        if (!same && last_ == Stale::Changed && ignored.ok()) {
            held_ = *stored;
            return true;
        }
        return same;
    }

    Stale lastStale() const { return last_; }

private:
    DocumentKind<Doc> kind_;
    std::optional<Doc> held_;
    Stale last_ = Stale::No;
    bool quietChange_ = false;
};

// Shows the refusal of a stale document.
void showStale(QWidget *window, const QString &title, const QString &text, const QString &detail);

template <class Doc>
bool StoredHold<Doc>::act(QWidget *window, data::Database &db, const Work &work, std::optional<Doc> *stored,
                          data::WriteResult *refused, const Detail &detail, const QString &lead)
{
    std::optional<Doc> now;
    *refused = {};
    last_ = Stale::No;
    if (!held_) {
        last_ = Stale::Gone;
    } else {
        try {
            data::Transaction t(db);
            if (lockHeader(db, kind_.table, held_->id, kind_.lockField))
                now = kind_.load(db, held_->id);
            last_ = now ? kind_.compare(*now, *held_) : Stale::Gone;
            if (last_ == Stale::No) {
                if (work) {
                    *refused = work(*now);
                    if (refused->ok() && !t.commit())
                        *refused = data::WriteResult::refused(data::WriteResult::Kind::Other, t.error());
                }
                if (stored)
                    *stored = now;
                return refused->ok();
            }
        } catch (const data::DataError &e) {
            *refused = data::WriteResult::refused(data::WriteResult::Kind::Other, e.message());
            return false;
        }
    }
    if (stored)
        *stored = now;
    if (!(quietChange_ && last_ == Stale::Changed))
        showStale(window, kind_.staleTitle(last_), lead + kind_.staleText(last_), detail ? detail(now) : QString());
    return false;
}

// What an action under the hold came to: done, refused by the work (`refused`, not yet
// shown), or stale (shown; `stored` is the document as stored now, none when gone).
template <class Doc> struct Outcome
{
    bool stale = false;
    data::WriteResult refused;
    std::optional<Doc> stored;
    bool done() const { return !stale && refused.ok(); }
};

template <class Doc>
Outcome<Doc> actOn(StoredHold<Doc> &hold, QWidget *window, data::Database &db,
                   const typename StoredHold<Doc>::Work &work, const typename StoredHold<Doc>::Detail &detail = {},
                   const QString &lead = {})
{
    Outcome<Doc> o;
    o.stale = !hold.act(window, db, work, &o.stored, &o.refused, detail, lead) && o.refused.ok();
    return o;
}

// ---- Invoices ---------------------------------------------------------------------------------

inline const QString InvoiceStaleText = documents::InvoiceStore::staleText();

// Whether two readings of an invoice are the same, header and lines.
bool sameInvoice(const documents::Invoice &a, const documents::Invoice &b);

// The invoice kind of the invoice windows; `issued` for a window that acts on issued invoices
// (the cancellation of incoming invoices), whose texts are the cancellation's.
DocumentKind<documents::Invoice> invoiceKind(bool issued = false);
using InvoiceHold = StoredHold<documents::Invoice>;

// The header fields another step owns (the printed and cancelled flags, the stock document,
// the including window): a save takes them as stored, never from the window's copy.
QStringList ownedInvoiceFields();
void keepOwned(documents::Nota &saving, const documents::Nota &stored);

using InvoiceOutcome = Outcome<documents::Invoice>;
// The start of an edit: only while the invoice is open to it (StoredHold::start).
InvoiceOutcome startOnInvoice(InvoiceHold &hold, QWidget *window, data::Database &db);
// A header or item-list save of a stored invoice, the owned fields as stored; `saving` gets
// the invoice as saved.
InvoiceOutcome saveInvoice(InvoiceHold &hold, QWidget *window, documents::InvoiceStore &store,
                           documents::Invoice &saving, documents::InvoiceStore::Lines lines);
// The save of the invoice a window shows: an inclusion as it stands (nothing is stored of it
// yet, its lines written), a header edit under the hold (the stored lines kept).
InvoiceOutcome saveShown(InvoiceHold &hold, QWidget *window, documents::InvoiceStore &store,
                         documents::Invoice &saving, bool including);
// The delete of the invoice held; a stale one is refused as "Este registro não pode ser
// excluido." with the reason.
InvoiceOutcome removeInvoice(InvoiceHold &hold, QWidget *window, documents::InvoiceStore &store);

// The stock document a hand-off posted after a save goes into the invoice as stored (a
// posting that wrote it already is left alone) and into the copy shown and held.
data::WriteResult recordStockDocument(InvoiceHold &hold, data::Database &db, documents::Invoice &shown, qint64 nsaida);

// Writes the header fields of `wanted` that differ from `stored` (never the owned ones),
// without the save's dependants: what an undone item-list edit commits.
data::WriteResult writeHeader(data::Database &db, const documents::Invoice &stored, const documents::Nota &wanted);

} // namespace fat::docwindow
