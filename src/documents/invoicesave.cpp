/*
 * Keeps what depends on an outgoing invoice in step with it: its number, order balances, customer
 * purchase figures, commission and titles. installInvoiceSteps hangs these functions on an
 * InvoiceStore, where the number step runs before the header is written, the lines step when lines
 * are written, and the save step after that. The functions share no state beyond the database and
 * the invoice passed along, and the first refusal returned ends the chain. removeLine works
 * outside those steps: it opens its own transaction, gives back one line's order and stock
 * quantities, then brings header, titles and commission in line with the remaining total.
 */
#include "documents/invoicesave.h"

#include "data/counters.h"
#include "data/database.h"
#include "data/error.h"
#include "data/gatewaywrites.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/orderbalance.h"
#include "documents/titles.h"

#include <QRandomGenerator>

namespace fat::documents {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

const QString ParametrTable = QStringLiteral("fatura.parametr");
const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString ComissaoTable = QStringLiteral("fatura.comissao");
const QString ClientesTable = QStringLiteral("geral.clientes");
// Two characters plus the eight random ones in newPlaceholder make ten, the full width of nota, so
// right-alignment leaves a placeholder unchanged.
const QString PlaceholderPrefix = QStringLiteral("NF");

WriteResult failure(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

// Looks at outgoing invoices only, so an incoming one with the same number does not block it. The
// number is compared as given and must already be right-aligned as stored.
bool numberHeld(data::Database &db, const QString &empr, const QString &nota)
{
    return db.table(NotaTable).count(
               Filter().equal(QStringLiteral("empr"), empr).equal(QStringLiteral("entsaida"), Saida).equal(QStringLiteral("nota"), nota))
        > 0;
}

// The key that finds, rewrites and deletes a commission row. Agent and number are both part of it,
// so when either changes the old row must be looked up with the old header.
Filter commissionOf(const Nota &n)
{
    return Filter().equal(QStringLiteral("empr"), n.empr).equal(QStringLiteral("vend"), n.vend).equal(QStringLiteral("nota"), n.nota);
}

} // namespace

QString newPlaceholder(data::Database &db, const QString &empr)
{
    // I, O, 0 and 1 are left out, which leaves 32 characters. The size minus one drops the
    // terminating NUL, and bounded excludes its upper limit, so the index runs from 0 to 31.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        QString p = PlaceholderPrefix;
        for (int k = 0; k < 8; ++k)
            p += QChar::fromLatin1(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
        try {
            const TitlesService titles(db);
            // Titles are checked as well as invoices because they can be written under a
            // placeholder before any invoice holds it; sharing one would mix the titles of two
            // inclusions.
            if (numberHeld(db, empr, p) || titles.hasTitles(TitleKind::Ficha, {empr, p})
                || titles.hasTitles(TitleKind::Duplicata, {empr, p}))
                continue;
        } catch (const data::DataError &) {
        }
        return p;
    }
}

bool isPlaceholder(const QString &nota) { return nota.trimmed().startsWith(PlaceholderPrefix); }

WriteResult takeInvoiceNumber(data::Database &db, Nota &nota, bool provisional)
{
    // The new number goes into a copy, and the caller's header takes it only after the transaction
    // succeeds. A refusal therefore leaves the caller with the number it had.
    Nota numbered = nota;
    const WriteResult w = data::inTransaction(db, [&]() -> WriteResult {
        const std::optional<Row> p = db.table(ParametrTable).first(Filter().limit(1));
        // An inclusion begun under automatic numbering is numbered even if the switch went off
        // meanwhile: its placeholder is never stored as the invoice's number.
        if (!p || (!p->logical(QStringLiteral("autonota")) && !provisional))
            return {};
        // The counter holds the next number to give; takeNext returns it advanced.
        QString number;
        // With numerosai at 120, takeNext returns 121 and 120 is tried; if an outgoing invoice
        // holds it, the next pass returns 122 and tries 121. Skipped numbers are used up in the
        // counter too.
        do {
            const qint64 next = data::takeNext(db, ParametrTable, QStringLiteral("numerosai"));
            number = alignedNumber(QString::number(next - 1));
        } while (numberHeld(db, nota.empr, number));
        // Stands after the loop, so numeroent advances once per invoice however many numbers were
        // skipped.
        if (p->logical(QStringLiteral("numeseq")))
            data::takeNext(db, ParametrTable, QStringLiteral("numeroent"));
        // The titles are found by the number the inclusion still has in nota, which is why nota
        // must not change before this. A blank number has no titles to carry over.
        if (!nota.nota.trimmed().isEmpty())
            if (WriteResult r = TitlesService(db).renumber({nota.empr, nota.nota}, number); !r)
                return r;
        numbered.nota = number;
        return {};
    });
    if (w)
        nota = numbered;
    return w;
}

WriteResult recordPurchase(data::Database &db, const Nota &nota)
{
    if (nota.clie == 0)
        return {};
    return data::inTransaction(db, [&]() -> WriteResult {
        Table clientes = db.table(ClientesTable);
        std::optional<Row> c = clientes.first(Filter().equal(QStringLiteral("clie"), nota.clie).limit(1));
        if (!c)
            return {};
        // The row carries just the id and the purchase columns. duco and vuco are set on each
        // call; dmco and vmco change together, and only for a larger total: with 500.00 stored,
        // another 500.00 keeps the earlier date.
        Row r;
        r.setId(c->id());
        r.set(QStringLiteral("duco"), nota.emissao);
        r.set(QStringLiteral("vuco"), QVariant::fromValue(nota.totnota));
        if (c->decimal(QStringLiteral("vmco")) < nota.totnota) {
            r.set(QStringLiteral("dmco"), nota.emissao);
            r.set(QStringLiteral("vmco"), QVariant::fromValue(nota.totnota));
        }
        return clientes.update(r);
    });
}

WriteResult removeCommission(data::Database &db, const Nota &nota)
{
    if (nota.vend == 0)
        return {};
    return data::inTransaction(db, [&]() -> WriteResult {
        Table comissao = db.table(ComissaoTable);
        for (const Row &r : comissao.rows(commissionOf(nota)))
            if (WriteResult w = comissao.remove(r.id()); !w)
                return w;
        return {};
    });
}

WriteResult recordCommission(data::Database &db, const Nota &nota, const std::optional<Nota> &before)
{
    return data::inTransaction(db, [&]() -> WriteResult {
        // Must use the old header, since the new one no longer leads to that row. It also comes
        // before the test for no agent, so clearing the agent still removes the commission: going
        // from agent 3 to 0 deletes the row of 3 and writes nothing.
        if (before && before->vend != 0 && (before->vend != nota.vend || before->nota != nota.nota))
            if (WriteResult w = removeCommission(db, *before); !w)
                return w;
        if (nota.vend == 0)
            return {};
        Table comissao = db.table(ComissaoTable);
        Row r;
        // A row found for the same key is updated and keeps its emissao; the key columns and the
        // date are set only on insertion.
        if (const std::optional<Row> stored = comissao.first(commissionOf(nota).limit(1))) {
            r.setId(stored->id());
        } else {
            r.set(QStringLiteral("empr"), nota.empr);
            r.set(QStringLiteral("vend"), nota.vend);
            r.set(QStringLiteral("nota"), nota.nota);
            r.set(QStringLiteral("emissao"), nota.emissao);
        }
        r.set(QStringLiteral("pcomi"), QVariant::fromValue(nota.pcomi));
        // Rounding to cents is left to the final division: 1234.56 at 2.50 percent gives 3086.40,
        // then 30.86.
        r.set(QStringLiteral("valor"), QVariant::fromValue(nota.totprod.multiplied(nota.pcomi, 6).divided(Decimal(100), 2)));
        // In this table totnota holds the products total, the base of the percentage, and not the
        // invoice total.
        r.set(QStringLiteral("totnota"), QVariant::fromValue(nota.totprod));
        r.set(QStringLiteral("clie"), nota.clie);
        return r.id() != 0 ? comissao.update(r) : comissao.insert(r);
    });
}

// Rates of 18, 0 and 12 give 12; a zero rate or an empty row never replaces an earlier one.
Decimal lastLineRate(const QList<Compnota> &lines, const Decimal &current)
{
    Decimal rate = current;
    for (const Compnota &l : lines)
        if (!l.isEmpty() && !l.icms.isZero())
            rate = l.icms;
    return rate;
}

WriteResult headerRateFromLines(data::Database &db, Invoice &saved)
{
    const Decimal rate = lastLineRate(saved.lines, saved.nota.icms);
    if (rate == saved.nota.icms)
        return {};
    return data::inTransaction(db, [&]() -> WriteResult {
        Row r;
        r.setId(saved.id);
        r.setDecimal(QStringLiteral("icms"), rate);
        if (WriteResult w = db.table(NotaTable).update(r); !w)
            return w;
        // Set once the update has succeeded, so that the invoice the save returns shows the stored
        // rate.
        saved.nota.icms = rate;
        return {};
    });
}

WriteResult recordTitles(data::Database &db, const Invoice &saved, const std::optional<Nota> &before)
{
    if (saved.nota.entsaida != Saida)
        return {};
    return data::inTransaction(db, [&]() -> WriteResult {
        TitlesService titles(db);
        const TitlesKey key{saved.nota.empr, saved.nota.nota};
        // Comes before the replacement below, so that the stored titles already stand under the
        // final number when the new ones take their place.
        if (before && before->nota != saved.nota.nota)
            if (WriteResult w = titles.renumber({before->empr, before->nota}, saved.nota.nota); !w)
                return w;
        // A kind the window did not hand over keeps its stored titles.
        for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata})
            if (saved.titles.holds(kind))
                if (WriteResult w = titles.replace(kind, key, saved.titles.titles(kind)); !w)
                    return w;
        // Last, so that it covers titles just moved or replaced as well as those left as they
        // were.
        if (saved.nota.nparc != 0 && !saved.nota.nota.trimmed().isEmpty())
            return titles.revalue(key, saved.nota.totnota);
        return {};
    });
}

// Call it once per store: lines, save and delete steps are appended, so a second call would make
// the order balances run twice.
void installInvoiceSteps(InvoiceStore &store)
{
    store.setNumberStep([](data::Database &db, Nota &nota) {
        if (nota.entsaida != Saida)
            return WriteResult{};
        // provisional stays false here, so this step gives a number only while autonota is on.
        return takeInvoiceNumber(db, nota);
    });
    // The order follows the lines: billed at the inclusion, given back and billed again when
    // the item list is rewritten; a header-only save bills nothing again.
    store.addLinesStep([](data::Database &db, const std::optional<Invoice> &stored, Invoice &saved) {
        if (saved.nota.entsaida != Saida)
            return WriteResult{};
        if (WriteResult w = headerRateFromLines(db, saved); !w)
            return w;
        OrderBalance orders(db);
        return stored ? orders.linesReplaced(*stored, saved) : orders.pedidos(saved);
    });
    // Only recordTitles tests the direction; the purchase and the commission depend on a nonzero
    // customer and agent.
    store.addSaveStep([](data::Database &db, const Invoice &saved, const std::optional<Nota> &before) {
        if (WriteResult w = recordPurchase(db, saved.nota); !w)
            return w;
        if (WriteResult w = recordTitles(db, saved, before); !w)
            return w;
        return recordCommission(db, saved.nota, before);
    });
    store.addDeleteStep([](data::Database &db, const Invoice &deleted) {
        if (deleted.nota.entsaida == Saida)
            if (WriteResult w = OrderBalance(db).cancela_pedido(deleted); !w)
                return w;
        if (WriteResult w = removeCommission(db, deleted.nota); !w)
            return w;
        if (WriteResult w = TitlesService(db).removeAll({deleted.nota.empr, deleted.nota.nota}); !w)
            return w;
        // Applies to both directions, which is why entsaida is passed on; zero means no stock
        // document to reverse.
        if (deleted.nota.nsaida != 0)
            return handoff().invoiceRemoving(db, deleted.nota.entsaida, deleted.nota.empr, deleted.nota.nsaida);
        return WriteResult{};
    });
}

WriteResult removeLine(data::Database &db, const InvoiceKey &key, qint64 lineId, const std::optional<Nota> &recomputed)
{
    return data::inTransaction(db, [&]() -> WriteResult {
        InvoiceStore store(db);
        qint64 notaId = 0;
        const std::optional<Nota> header = store.header(key, &notaId);
        if (!header)
            return failure(QStringLiteral("%1: nota %2 não encontrada").arg(NotaTable, key.nota.trimmed()));
        Table compnota = db.table(CompnotaTable);
        const std::optional<Row> line = compnota.byId(lineId);
        // The id alone could name a row of another invoice, so the line must match the key in
        // company, number and direction before anything is given back.
        if (!line || line->text(QStringLiteral("empr")) != key.empr || line->text(QStringLiteral("nota")) != key.nota
            || line->text(QStringLiteral("entsaida")) != key.entsaida)
            return WriteResult::refused(WriteResult::Kind::DeleteRefused,
                                        QStringLiteral("O item não pertence mais a esta nota."));
        if (header->entsaida == Saida)
            if (WriteResult w = OrderBalance(db).cancela_item_pedido(Invoice{notaId, *header, {}},
                                                                     InvoiceStore::compnotaFrom(*line));
                !w)
                return w;
        if (header->nsaida != 0)
            if (WriteResult w = handoff().invoiceLineRemoving(db, key.empr, header->nsaida, line->text(QStringLiteral("item")));
                !w)
                return w;
        if (WriteResult w = compnota.remove(lineId); !w)
            return w;
        // Identity comes from the stored header, so the recomputed one cannot move the invoice to
        // another number. Its other fields go through toRow with the totals, so it must be a
        // complete header. The stored header then serves as the earlier state for the commission,
        // which drops the row of an agent that changed.
        if (recomputed) {
            Nota n = *recomputed;
            n.empr = header->empr;
            n.entsaida = header->entsaida;
            n.nota = header->nota;
            Row r = InvoiceStore::toRow(n);
            r.setId(notaId);
            if (WriteResult w = db.table(NotaTable).update(r); !w)
                return w;
            if (n.nparc != 0)
                if (WriteResult w = TitlesService(db).revalue({n.empr, n.nota}, n.totnota); !w)
                    return w;
            // The agent's commission follows the products total that is left.
            if (n.entsaida == Saida)
                if (WriteResult w = recordCommission(db, n, header); !w)
                    return w;
        }
        return {};
    });
}

} // namespace fat::documents
