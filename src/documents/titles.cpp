#include "documents/titles.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"

#include <functional>

namespace fat::documents {

using data::Filter;
using data::Row;
using data::WriteResult;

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

Filter ofInvoice(const TitlesKey &invoice)
{
    Filter f;
    f.equal(Empr, invoice.empr).equal(Nota, invoice.nota);
    return f;
}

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
    try {
        data::Transaction tx(db);
        const WriteResult w = work();
        if (!w) {
            tx.rollback();
            return w;
        }
        if (!tx.commit())
            return WriteResult::refused(WriteResult::Kind::Other, tx.error());
        return w;
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    } catch (const DecimalError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, QString::fromUtf8(e.what()));
    }
}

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
    for (const Row &r : db_.table(titleTable(kind)).rows(ofInvoice(invoice)))
        out << fromRow(kind, r);
    return out;
}

bool TitlesService::hasTitles(TitleKind kind, const TitlesKey &invoice) const
{
    return db_.table(titleTable(kind)).count(ofInvoice(invoice)) > 0;
}

int TitlesService::bankOrNone(const QString &empr, int banc) const
{
    const QString bancos = QStringLiteral("geral.bancos");
    if (banc == 0 || !db_.dictionary().contains(bancos))
        return 0;
    Filter f;
    f.equal(QStringLiteral("empresa"), empr).equal(QStringLiteral("codigo"), QVariant::fromValue(Decimal(banc)));
    return db_.table(bancos).count(f) > 0 ? banc : 0;
}

WriteResult TitlesService::atualiza_parcela(const Regeneration &r)
{
    if (r.nparc < 0 || r.nparc > MaxInstallments)
        return tooManyInstallments(r.nparc);
    return inTransaction(db_, [&]() -> WriteResult {
        data::Table table = db_.table(titleTable(r.kind));
        const QList<Title> old = titles(r.kind, r.invoice);
        for (const Title &t : old)
            if (WriteResult w = table.remove(t.id); !w)
                return w;

        InstallmentTerms terms;
        terms.nparc = r.nparc;
        terms.ndias = r.ndias;
        terms.mode = paymentMode(r.modopag);
        terms.avista = r.avista;
        terms.emissao = r.emissao;
        terms.feriado = r.feriado;
        const QList<Installment> due = r.rule == DueRule::RunningDays ? runningDays(terms) : intervalRule(terms);
        if (due.isEmpty())
            return WriteResult{};
        const std::optional<QList<Decimal>> shares = titleShares(r.totnota, int(due.size()));
        if (!shares)
            return WriteResult::refused(WriteResult::Kind::Other, sharesRefusal(r.totnota, int(due.size())));
        const QList<Decimal> &values = *shares;
        const QString praca = r.praca.trimmed();
        for (int k = 0; k < due.size(); ++k) {
            Row row = table.blankRow();
            row.set(Empr, r.invoice.empr);
            row.set(titleNumberField(r.kind), titleNumber(r.invoice.nota, k + 1));
            row.set(Nota, r.invoice.nota);
            row.set(Emissao, r.emissao);
            row.set(Vcto, due[k].vcto);
            row.setDecimal(Valor, values[k]);
            row.setDecimal(Clie, Decimal(r.clie));
            row.setDecimal(Banc, Decimal(r.banc));
            row.set(Emitida, false);
            row.setDecimal(Ndias, Decimal(due[k].days));
            if (r.kind == TitleKind::Duplicata) {
                // Discount, limit date and conditions pass by position.
                if (k < old.size()) {
                    row.setDecimal(Desconto, old[k].desconto);
                    row.set(Dlim, old[k].dlim);
                    row.set(Cesp, old[k].cesp);
                }
                row.set(Praca, praca);
            }
            if (WriteResult w = table.insert(row); !w)
                return w;
        }
        return {};
    });
}

WriteResult TitlesService::revalue(const TitlesKey &invoice, const Decimal &totnota)
{
    return inTransaction(db_, [&]() -> WriteResult {
        for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
            data::Table table = db_.table(titleTable(kind));
            const QList<Title> list = titles(kind, invoice);
            if (list.isEmpty())
                continue;
            const std::optional<QList<Decimal>> shares = titleShares(totnota, int(list.size()));
            if (!shares)
                return WriteResult::refused(WriteResult::Kind::Other, sharesRefusal(totnota, int(list.size())));
            const QList<Decimal> &values = *shares;
            for (int k = 0; k < list.size(); ++k) {
                if (list[k].valor == values[k])
                    continue;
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
            const QList<Title> list = titles(kind, from);
            if (list.size() > MaxInstallments)
                return tooManyInstallments(int(list.size()));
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
    if (days < 0 || days > 999)
        return WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                    QStringLiteral("Vencimento em dias fora de 0 a 999: %1").arg(days), Ndias);
    return inTransaction(db_, [&]() -> WriteResult {
        Row row;
        row.setId(id);
        row.setDecimal(Ndias, Decimal(days));
        row.set(Vcto, dueDateForDays(emissao, paymentMode(modopag), days, feriado));
        return db_.table(titleTable(kind)).update(row);
    });
}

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
    for (TitleKind kind : {TitleKind::Ficha, TitleKind::Duplicata}) {
        const QList<Title> list = titles(kind, invoice);
        for (int k = 0; k < list.size() && k < int(out.size()); ++k)
            out[k] = {list[k].numero, list[k].valor, list[k].vcto};
    }
    return out;
}

} // namespace fat::documents
