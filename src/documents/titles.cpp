/*
 * Creates, changes and reads the payment titles of an invoice, which live in one of two tables
 * depending on their kind. Reading goes through titles(), and its list position ties things
 * together: it gives a title its number, its share of the total and the conditions it inherits.
 * The writing methods run inside inTransaction, so a refusal halfway undoes the earlier rows too.
 * generate and withDays work on values in memory and store nothing. TitleDraft::revalue does the
 * same for titles held in a draft.
 */
#include "documents/titles.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"

#include <functional>

namespace fat::documents {

using data::Filter;
using data::Row;
using data::WriteResult;

// The two tables are used through the same field names except for the title's own number, so code
// that handles both kinds needs this function together with titleNumberField.
QString titleTable(TitleKind kind)
{
    return kind == TitleKind::Duplicata ? QStringLiteral("fatura.duplicat") : QStringLiteral("fatura.fichas");
}

QString titleNumberField(TitleKind kind)
{
    return kind == TitleKind::Duplicata ? QStringLiteral("dupl") : QStringLiteral("ficha");
}

namespace {

const QString Empr = QStringLiteral("empr");
const QString Nota = QStringLiteral("nota");
const QString Emissao = QStringLiteral("emissao");
const QString Vcto = QStringLiteral("vcto");
const QString Valor = QStringLiteral("valor");
const QString Clie = QStringLiteral("clie");
const QString Banc = QStringLiteral("banc");
const QString Desconto = QStringLiteral("desconto");
const QString Dlim = QStringLiteral("dlim");
const QString Praca = QStringLiteral("praca");
const QString Cesp = QStringLiteral("cesp");
const QString Emitida = QStringLiteral("emitida");
const QString Ndias = QStringLiteral("ndias");

// Selects by company and invoice number together, since the same number may occur under more than
// one company.
Filter ofInvoice(const TitlesKey &invoice)
{
    Filter f;
    f.equal(Empr, invoice.empr).equal(Nota, invoice.nota);
    return f;
}

// Drops any fraction and narrows to int; meant for codes and day counts stored as decimals.
int whole(const Row &r, const QString &field) { return static_cast<int>(r.decimal(field).toInteger()); }

Title fromRow(TitleKind kind, const Row &r)
{
    Title t;
    t.id = r.id();
    t.empr = r.text(Empr);
    t.numero = r.text(titleNumberField(kind));
    t.nota = r.text(Nota);
    t.emissao = r.date(Emissao);
    t.vcto = r.date(Vcto);
    t.valor = r.decimal(Valor);
    t.clie = whole(r, Clie);
    t.banc = whole(r, Banc);
    t.emitida = r.logical(Emitida);
    t.ndias = whole(r, Ndias);
    // Discount, limit date, place and conditions are read for duplicatas only. For a ficha they
    // keep the values a new Title starts with.
    if (kind == TitleKind::Duplicata) {
        t.desconto = r.decimal(Desconto);
        t.dlim = r.date(Dlim);
        t.praca = r.text(Praca);
        t.cesp = r.text(Cesp);
    }
    return t;
}

// Runs `work` in one transaction; a refusal or a fault of the storage layer rolls it back.
WriteResult inTransaction(data::Database &db, const std::function<WriteResult()> &work)
{
    // Faults thrown by the storage layer or by decimal arithmetic become refusals here, so callers
    // have one kind of result to check. `tx` has already gone out of scope when a handler runs.
    try {
        data::Transaction tx(db);
        const WriteResult w = work();
        // A refusal arrives as a return value, not an exception, so it needs its own rollback. The
        // original refusal is passed on unchanged for the user to see.
        if (!w) {
            tx.rollback();
            return w;
        }
        // A commit can still fail after all the work succeeded; its error then replaces the
        // successful result.
        if (!tx.commit())
            return WriteResult::refused(WriteResult::Kind::Other, tx.error());
        return w;
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    } catch (const DecimalError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, QString::fromUtf8(e.what()));
    }
}

// Names the field nparc in the refusal, so the caller can tell which input it concerns.
WriteResult tooManyInstallments(int n)
{
    return WriteResult::refused(WriteResult::Kind::Other,
                                QStringLiteral("Número de parcelas %1 acima do limite de %2.").arg(n).arg(MaxInstallments),
                                QStringLiteral("nparc"));
}

} // namespace

QList<Title> TitlesService::titles(TitleKind kind, const TitlesKey &invoice) const
{
    QList<Title> out;
    // The order of these rows decides which title counts as first, second and so on. revalue,
    // renumber and generate all work by that position.
    for (const Row &r : db_.table(titleTable(kind)).rows(ofInvoice(invoice)))
        out << fromRow(kind, r);
    return out;
}

bool TitlesService::hasTitles(TitleKind kind, const TitlesKey &invoice) const
{
    return db_.table(titleTable(kind)).count(ofInvoice(invoice)) > 0;
}

// Gives back the bank code only if it exists for the company. Zero stands for no bank and is also
// the answer when the bank table is not installed or has no such code.
int TitlesService::bankOrNone(const QString &empr, int banc) const
{
    const QString bancos = QStringLiteral("geral.bancos");
    if (banc == 0 || !db_.dictionary().contains(bancos))
        return 0;
    Filter f;
    f.equal(QStringLiteral("empresa"), empr).equal(QStringLiteral("codigo"), QVariant::fromValue(Decimal(banc)));
    return db_.table(bancos).count(f) > 0 ? banc : 0;
}

void TitleDraft::revalue(const Decimal &totnota)
{
    // Each kind is a full set covering the whole total, so the total is split separately over each
    // list and not across both. A list that was never loaded into the draft is skipped.
    for (std::optional<QList<Title>> *held : {&duplicatas_, &fichas_}) {
        if (!*held)
            continue;
        // A total that gives no cent to every title leaves them as they were; writing them
        // refuses it (TitlesService::revalue, generate).
        const std::optional<QList<Decimal>> values = titleShares(totnota, int((*held)->size()));
        if (!values)
            continue;
        for (int k = 0; k < (*held)->size(); ++k)
            (**held)[k].valor = values->at(k);
    }
}

// Builds the titles without storing them. `out` is assigned only on success, so after a refusal
// the caller still has its previous list.
WriteResult TitlesService::generate(const Regeneration &r, const QList<Title> &old, QList<Title> &out)
{
    if (r.nparc < 0 || r.nparc > MaxInstallments)
        return tooManyInstallments(r.nparc);
    InstallmentTerms terms;
    terms.nparc = r.nparc;
    terms.ndias = r.ndias;
    terms.mode = paymentMode(r.modopag);
    terms.avista = r.avista;
    terms.emissao = r.emissao;
    terms.feriado = r.feriado;
    const QList<Installment> due = r.rule == DueRule::RunningDays ? runningDays(terms) : intervalRule(terms);
    // No due dates is a valid outcome, not a refusal. When atualiza_parcela stores the empty list,
    // the invoice's existing titles are removed and none are added.
    if (due.isEmpty()) {
        out = {};
        return {};
    }
    // No title of nothing: a total below a cent per title is refused.
    const std::optional<QList<Decimal>> shares = titleShares(r.totnota, int(due.size()));
    if (!shares)
        return WriteResult::refused(WriteResult::Kind::Other, sharesRefusal(r.totnota, int(due.size())));
    const QList<Decimal> &values = *shares;
    const QString praca = r.praca.trimmed();
    QList<Title> made;
    for (int k = 0; k < due.size(); ++k) {
        Title t;
        t.empr = r.invoice.empr;
        // Titles are numbered from 1 while k starts at 0.
        t.numero = titleNumber(r.invoice.nota, k + 1);
        t.nota = r.invoice.nota;
        t.emissao = r.emissao;
        t.vcto = due[k].vcto;
        t.valor = values[k];
        t.clie = r.clie;
        t.banc = r.banc;
        t.ndias = due[k].days;
        if (r.kind == TitleKind::Duplicata) {
            // Discount, limit date and conditions pass by position.
            if (k < old.size()) {
                t.desconto = old[k].desconto;
                t.dlim = old[k].dlim;
                t.cesp = old[k].cesp;
            }
            t.praca = praca;
        }
        made << t;
    }
    out = made;
    return {};
}

// Works on its own copy and stores nothing. Days and due date are set together because the date is
// derived from the days; setDays writes the same pair to the table.
Title TitlesService::withDays(Title title, int days, const QDate &emissao, int modopag, bool feriado)
{
    title.ndias = days;
    title.vcto = dueDateForDays(emissao, paymentMode(modopag), days, feriado);
    return title;
}

// Swaps the whole set of one kind for the given list. Company, invoice and title number come from
// `invoice` and the position, so the values of those fields inside each Title are ignored.
WriteResult TitlesService::replace(TitleKind kind, const TitlesKey &invoice, const QList<Title> &titles)
{
    if (titles.size() > MaxInstallments)
        return tooManyInstallments(int(titles.size()));
    return inTransaction(db_, [&]() -> WriteResult {
        data::Table table = db_.table(titleTable(kind));
        // The old rows go first because the new ones take the same numbers: title 1 of an invoice
        // gets the same number before and after. The explicit this-> is needed since the parameter
        // `titles` hides the method.
        for (const Title &t : this->titles(kind, invoice))
            if (WriteResult w = table.remove(t.id); !w)
                return w;
        for (int k = 0; k < titles.size(); ++k) {
            const Title &t = titles[k];
            Row row = table.blankRow();
            row.set(Empr, invoice.empr);
            row.set(titleNumberField(kind), titleNumber(invoice.nota, k + 1));
            row.set(Nota, invoice.nota);
            row.set(Emissao, t.emissao);
            row.set(Vcto, t.vcto);
            row.setDecimal(Valor, t.valor);
            row.setDecimal(Clie, Decimal(t.clie));
            row.setDecimal(Banc, Decimal(t.banc));
            row.set(Emitida, t.emitida);
            row.setDecimal(Ndias, Decimal(t.ndias));
            // These four fields are set only for duplicatas, matching what fromRow reads back.
            if (kind == TitleKind::Duplicata) {
                row.setDecimal(Desconto, t.desconto);
                row.set(Dlim, t.dlim);
                row.set(Cesp, t.cesp);
                row.set(Praca, t.praca);
            }
            if (WriteResult w = table.insert(row); !w)
                return w;
        }
        return {};
    });
}

WriteResult TitlesService::atualiza_parcela(const Regeneration &r)
{
    // A trial run without old titles, so bad terms or a total too small to share are refused
    // before a transaction is opened. Old titles affect only the conditions, not whether generate
    // succeeds.
    QList<Title> made;
    if (WriteResult w = generate(r, {}, made); !w)
        return w;
    return inTransaction(db_, [&]() -> WriteResult {
        // Read inside the transaction and before replace deletes the rows, as their discounts and
        // conditions would otherwise be lost.
        const QList<Title> old = titles(r.kind, r.invoice);
        if (WriteResult w = generate(r, old, made); !w)
            return w;
        return replace(r.kind, r.invoice, made);
    });
}

// Spreads a new total over the existing titles and leaves their dates and conditions alone. Each
// kind shares the full total among its own titles, and a kind without titles is passed over.
WriteResult TitlesService::revalue(const TitlesKey &invoice, const Decimal &totnota)
{
    return inTransaction(db_, [&]() -> WriteResult {
        for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
            data::Table table = db_.table(titleTable(kind));
            const QList<Title> list = titles(kind, invoice);
            if (list.isEmpty())
                continue;
            const std::optional<QList<Decimal>> shares = titleShares(totnota, int(list.size()));
            // Fichas are handled first, so a refusal at the duplicatas comes after fichas may have
            // been updated; the rollback in inTransaction restores those as well.
            if (!shares)
                return WriteResult::refused(WriteResult::Kind::Other, sharesRefusal(totnota, int(list.size())));
            const QList<Decimal> &values = *shares;
            for (int k = 0; k < list.size(); ++k) {
                // Titles whose share is unchanged are not written.
                if (list[k].valor == values[k])
                    continue;
                // The row carries the id and the one field to change, not a full copy of the
                // title.
                Row row;
                row.setId(list[k].id);
                row.setDecimal(Valor, values[k]);
                if (WriteResult w = table.update(row); !w)
                    return w;
            }
        }
        return {};
    });
}

WriteResult TitlesService::renumber(const TitlesKey &from, const QString &toNota)
{
    return inTransaction(db_, [&]() -> WriteResult {
        for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
            data::Table table = db_.table(titleTable(kind));
            // The list is read in full before the first update, because changing the invoice
            // number takes a row out of the selection by `from`.
            const QList<Title> list = titles(kind, from);
            if (list.size() > MaxInstallments)
                return tooManyInstallments(int(list.size()));
            // The invoice number and the title number change in one update, since the second is
            // built from the first. The company is not written and stays as it was.
            for (int k = 0; k < list.size(); ++k) {
                Row row;
                row.setId(list[k].id);
                row.set(Nota, toNota);
                row.set(titleNumberField(kind), titleNumber(toNota, k + 1));
                if (WriteResult w = table.update(row); !w)
                    return w;
            }
        }
        return {};
    });
}

WriteResult TitlesService::removeAll(const TitlesKey &invoice)
{
    // Covers both kinds in one transaction, so a refused deletion in the second table also brings
    // back the rows removed from the first. An invoice without titles succeeds.
    return inTransaction(db_, [&]() -> WriteResult {
        for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
            data::Table table = db_.table(titleTable(kind));
            for (const Title &t : titles(kind, invoice))
                if (WriteResult w = table.remove(t.id); !w)
                    return w;
        }
        return {};
    });
}

WriteResult TitlesService::setDays(TitleKind kind, qint64 id, int days, const QDate &emissao, int modopag,
                                   bool feriado)
{
    // Both ends are allowed: 0 and 999 pass, -1 and 1000 are refused before any transaction
    // starts.
    if (days < 0 || days > 999)
        return WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                    QStringLiteral("Vencimento em dias fora de 0 a 999: %1").arg(days), Ndias);
    return inTransaction(db_, [&]() -> WriteResult {
        Row row;
        row.setId(id);
        row.setDecimal(Ndias, Decimal(days));
        // Stored along with the days so the two never disagree. The caller supplies the issue date
        // and payment mode; they are not read from the stored title.
        row.set(Vcto, dueDateForDays(emissao, paymentMode(modopag), days, feriado));
        return db_.table(titleTable(kind)).update(row);
    });
}

// Takes no kind because these three fields belong to duplicatas, so `id` must be the id of a row
// in that table.
WriteResult TitlesService::setConditions(qint64 id, const Decimal &desconto, const QDate &dlim, const QString &cesp)
{
    return inTransaction(db_, [&]() -> WriteResult {
        Row row;
        row.setId(id);
        row.setDecimal(Desconto, desconto);
        row.set(Dlim, dlim);
        row.set(Cesp, cesp);
        return db_.table(titleTable(TitleKind::Duplicata)).update(row);
    });
}

Fatura TitlesService::Verfatura(const QString &nempresa, const QString &nnota) const
{
    Fatura out;
    const TitlesKey invoice{nempresa, nnota};
    // Duplicatas come second and overwrite fichas in the same position. With 2 fichas and 1
    // duplicata, the first place shows the duplicata and the second shows the second ficha.
    for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
        const QList<Title> list = titles(kind, invoice);
        // Titles beyond the fixed number of places are left out, and places without a title keep
        // their initial value.
        for (int k = 0; k < list.size() && k < int(out.size()); ++k)
            out[k] = {list[k].numero, list[k].valor, list[k].vcto};
    }
    return out;
}

} // namespace fat::documents
