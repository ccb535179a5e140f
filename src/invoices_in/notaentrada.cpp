/*
 * Holds the database side of incoming invoices, free of widgets. The lists and the number tests
 * rest on one filter of company and direction. installIncomingSteps hooks the numbering, the
 * supplier's statistics and the reversal of stock and payables into an InvoiceStore, which then
 * runs them as part of its saves and deletes. cancelIncoming carries out the same reversal itself,
 * because a cancelled invoice keeps its header. Each write runs in a transaction and returns a
 * WriteResult, so a refused step reaches the caller.
 */
#include "invoices_in/notaentrada.h"

#include "data/counters.h"
#include "data/database.h"
#include "data/error.h"
#include "data/gatewaywrites.h"
#include "data/transaction.h"
#include "documents/handoff.h"
#include "documents/invoicesave.h"
#include "ui/codetexts.h"

namespace fat::invoices_in {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;
using documents::Compnota;
using documents::Entrada;
using documents::Nota;

namespace {

const QString ParametrTable = QStringLiteral("fatura.parametr");
const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString Forneced = QStringLiteral("geral.forneced");
const QString Estados = QStringLiteral("geral.estados");

Filter ofCompany(const QString &empr)
{
    Filter f;
    f.equal(QStringLiteral("empr"), empr).equal(QStringLiteral("entsaida"), Entrada);
    return f;
}

// Neither the printed nor the cancelled flag is part of the filter, so a number stays held after
// its invoice is cancelled.
bool incomingHeld(data::Database &db, const QString &empr, const QString &nota)
{
    return db.table(NotaTable).count(ofCompany(empr).equal(QStringLiteral("nota"), nota)) > 0;
}

} // namespace

Filter entryListFilter(const QString &empr)
{
    return ofCompany(empr).equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
}

Filter printedListFilter(const QString &empr)
{
    return ofCompany(empr).equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), true);
}

QString presalvaMessage(const documents::InvoiceStore &store, const Nota &nota)
{
    // The lookup needs the number in its aligned form, as typed text could miss a stored one;
    // trimming is for the message alone.
    const QString number = documents::alignedNumber(nota.nota);
    if (number.isEmpty())
        return QStringLiteral("Nota Fiscal nº - não informada.");
    if (store.exists({nota.empr, Entrada, number}))
        return QStringLiteral("Nota fiscal ") + number.trimmed() + QStringLiteral(" já cadastrada.");
    return {};
}

QString incomingPlaceholder(data::Database &db, const QString &empr)
{
    // Draws placeholders until one is held by no incoming invoice. If that test fails with a
    // database error, the placeholder drawn is used as it is; an error from newPlaceholder itself
    // goes to the caller.
    for (;;) {
        const QString p = documents::newPlaceholder(db, empr);
        try {
            if (incomingHeld(db, empr, p))
                continue;
        } catch (const data::DataError &) {
        }
        return p;
    }
}

WriteResult takeIncomingNumber(data::Database &db, Nota &nota, bool provisional)
{
    // The number goes into a copy, and nota receives it only after the transaction has succeeded;
    // on a refusal the caller still has the number it came with.
    Nota numbered = nota;
    const WriteResult w = data::inTransaction(db, [&]() -> WriteResult {
        const std::optional<Row> p = db.table(ParametrTable).first(Filter().limit(1));
        // An inclusion begun under automatic numbering is numbered even if the switch went off
        // meanwhile: its provisional number is never stored as the invoice's.
        if (!p || (!p->logical(QStringLiteral("autonota")) && !provisional))
            return {};
        // The counter holds the next number to give; takeNext returns it advanced.
        QString number;
        // With the counter at 120, takeNext returns 121 and the number tried is 120. If an
        // incoming invoice already holds 120, the next round tries 121 and leaves the counter at
        // 122.
        do {
            const qint64 next = data::takeNext(db, ParametrTable, QStringLiteral("numeroent"));
            number = documents::alignedNumber(QString::number(next - 1));
        } while (incomingHeld(db, nota.empr, number));
        // Outside the loop, so numerosai moves by one however many numbers were skipped above.
        if (p->logical(QStringLiteral("numeseq")))
            data::takeNext(db, ParametrTable, QStringLiteral("numerosai"));
        numbered.nota = number;
        return {};
    });
    if (w)
        nota = numbered;
    return w;
}

std::optional<Row> supplier(data::Database &db, int forn)
{
    // Code 0 means no supplier, and a database whose dictionary lacks the table gives none either,
    // so callers can ask without testing first.
    if (forn == 0 || !db.dictionary().contains(Forneced))
        return std::nullopt;
    return db.table(Forneced).first(Filter().equal(QStringLiteral("forn"), QVariant::fromValue(Decimal(forn))).limit(1));
}

std::optional<Decimal> supplierStateRate(data::Database &db, int forn)
{
    // The supplier's esta leads to the estados row with the same sigla. Having no rate is kept
    // apart from a rate of zero, so that the caller can leave its own rate alone.
    const std::optional<Row> s = supplier(db, forn);
    if (!s || !db.dictionary().contains(Estados))
        return std::nullopt;
    const std::optional<Row> e =
        db.table(Estados).first(Filter().equal(QStringLiteral("sigla"), s->text(QStringLiteral("esta"))).limit(1));
    if (!e)
        return std::nullopt;
    return e->decimal(QStringLiteral("icms"));
}

WriteResult recordSupplierPurchase(data::Database &db, const Nota &nota)
{
    if (nota.forn == 0)
        return {};
    return data::inTransaction(db, [&]() -> WriteResult {
        const std::optional<Row> s = supplier(db, nota.forn);
        if (!s)
            return {};
        // Only the id and the columns to change are set; the largest purchase joins them when it
        // is beaten.
        Row r;
        r.setId(s->id());
        r.set(QStringLiteral("duco"), nota.emissao);
        r.set(QStringLiteral("vuco"), QVariant::fromValue(nota.totnota));
        // With 500.00 stored, an invoice of 500.00 leaves dmco and vmco as they are, while one of
        // 500.01 replaces both.
        if (s->decimal(QStringLiteral("vmco")) < nota.totnota) {
            r.set(QStringLiteral("dmco"), nota.emissao);
            r.set(QStringLiteral("vmco"), QVariant::fromValue(nota.totnota));
        }
        return db.table(Forneced).update(r);
    });
}

void installIncomingSteps(documents::InvoiceStore &store)
{
    // A window that tracks provisional numbers sets its own number step after this call, since
    // this one passes no provisional flag.
    store.setNumberStep([](data::Database &db, Nota &nota) {
        if (nota.entsaida != Entrada)
            return WriteResult{};
        return takeIncomingNumber(db, nota);
    });
    store.addSaveStep([](data::Database &db, const documents::Invoice &saved, const std::optional<Nota> &) {
        return recordSupplierPurchase(db, saved.nota);
    });
    // A deleted invoice keeps neither its stock entry nor payables to be paid.
    store.addDeleteStep([](data::Database &db, const documents::Invoice &deleted) {
        const Nota &n = deleted.nota;
        // With nsaida at 0 there is no stock document to reverse, and only the payables remain. A
        // refusal is returned at once, before the payables are touched.
        if (n.nsaida != 0)
            if (WriteResult w = documents::handoff().invoiceRemoving(db, Entrada, n.empr, n.nsaida); !w)
                return w;
        return documents::handoff().invoiceTitlesRemoving(db, Entrada, n.empr, n.nota);
    });
}

QString supplierText(const Row &forneced)
{
    QString text = forneced.text(QStringLiteral("nome")).trimmed();
    text += QStringLiteral(" (") + QString::number(forneced.decimal(QStringLiteral("forn")).toInteger()) + u')';
    text += QStringLiteral(" (") + ui::formattedCnpj(forneced.text(QStringLiteral("cgc"))) + u')';
    return text;
}

WriteResult cancelIncoming(data::Database &db, const documents::InvoiceKey &key)
{
    return data::inTransaction(db, [&]() -> WriteResult {
        documents::InvoiceStore store(db);
        qint64 id = 0;
        // The header is read again inside the transaction, so the invoice is judged as it is
        // stored now and not as a window last showed it.
        const std::optional<Nota> n = store.header(key, &id);
        if (!n || n->entsaida != Entrada || !n->impressa || n->cancela)
            return WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                        QStringLiteral("A nota fiscal %1 não está mais entre as emitidas.")
                                            .arg(key.nota.trimmed()));
        if (n->nsaida != 0)
            if (WriteResult w = documents::handoff().invoiceRemoving(db, Entrada, n->empr, n->nsaida); !w)
                return w;
        // Stock and payables are settled before the invoice's own rows change; a refusal from
        // either returns with lines and header still untouched.
        if (WriteResult w = documents::handoff().invoiceTitlesRemoving(db, Entrada, n->empr, n->nota); !w)
            return w;
        Table compnota = db.table(CompnotaTable);
        for (const Row &l : compnota.rows(Filter()
                                              .equal(QStringLiteral("empr"), key.empr)
                                              .equal(QStringLiteral("entsaida"), key.entsaida)
                                              .equal(QStringLiteral("nota"), key.nota)))
            if (WriteResult w = compnota.remove(l.id()); !w)
                return w;
        // The header row stays in the table, and with it the number: incomingHeld goes on counting
        // it, so it is not given out again.
        Row r;
        r.setId(id);
        r.set(QStringLiteral("cancela"), true);
        return db.table(NotaTable).update(r);
    });
}

} // namespace fat::invoices_in
