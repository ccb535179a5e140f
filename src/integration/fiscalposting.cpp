#include "integration/fiscalposting.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"

namespace fat::integration {

using data::Filter;
using data::Row;

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

const QString NotaTable = QStringLiteral("fatura.nota");
const QString Cancelled = QStringLiteral("C A N C E L A D A");

} // namespace

FiscalPosting::FiscalPosting(data::Database &db, Book book) : db_(db), book_(book), gateway_(db)
{
    direct_ = gateway_.isPresent();
}

QString FiscalPosting::boundText(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : alignRight(t, 10);
}

std::optional<qint64> FiscalPosting::fiscalNumber(const QString &nota)
{
    const QString t = nota.trimmed();
    qint64 value = 0;
    int digits = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            break;
        // Leading zeros take no room in the number.
        if (digits > 0 || c != u'0')
            ++digits;
        if (digits > 6)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString FiscalPosting::cfoOf(const Decimal &nato)
{
    return QString::number(nato.toInteger()).left(4);
}

QList<Row> FiscalPosting::selected(const QString &empr, const InvoiceBounds &bounds) const
{
    Filter filter;
    filter.equal(f("empr"), empr)
        .equal(f("entsaida"), book_ == Book::Outgoing ? f("S") : f("E"))
        .equal(f("impressa"), true);
    if (bounds.from.isValid())
        filter.add(f("emissao"), Filter::Op::GreaterOrEqual, bounds.from);
    if (bounds.to.isValid())
        filter.add(f("emissao"), Filter::Op::LessOrEqual, bounds.to);
    if (const QString first = boundText(bounds.first); !first.isEmpty())
        filter.add(f("nota"), Filter::Op::GreaterOrEqual, first);
    if (const QString last = boundText(bounds.last); !last.isEmpty())
        filter.add(f("nota"), Filter::Op::LessOrEqual, last);
    return data::Table(db_, NotaTable).rows(filter);
}

QString FiscalPosting::stateOf(qint64 partner)
{
    auto it = states_.find(partner);
    if (it != states_.end())
        return *it;
    const QString table = book_ == Book::Outgoing ? QStringLiteral("geral.clientes") : QStringLiteral("geral.forneced");
    const QString code = book_ == Book::Outgoing ? f("clie") : f("forn");
    QString state;
    if (db_.dictionary().contains(table))
        if (const auto r = data::Table(db_, table).first(Filter().equal(code, QVariant::fromValue(Decimal(partner))).limit(1)))
            state = r->text(f("esta"));
    states_.insert(partner, state);
    return state;
}

QPair<QString, QString> FiscalPosting::taxCodesOf(const Decimal &nato)
{
    const qint64 key = nato.toInteger();
    auto it = taxCodes_.find(key);
    if (it != taxCodes_.end())
        return *it;
    QPair<QString, QString> codes;
    const QString natopera = QStringLiteral("geral.natopera");
    const QString tributac = QStringLiteral("geral.tributac");
    if (db_.dictionary().contains(natopera) && db_.dictionary().contains(tributac))
        if (const auto n = data::Table(db_, natopera).first(Filter().equal(f("nato"), QVariant::fromValue(nato)).limit(1))) {
            const QString trib = n->text(f("codtrib"));
            if (!trib.trimmed().isEmpty())
                if (const auto t = data::Table(db_, tributac).first(Filter().equal(f("trib"), trib).limit(1)))
                    codes = {t->text(f("ticms")).trimmed(), t->text(f("tipi")).trimmed()};
        }
    taxCodes_.insert(key, codes);
    return codes;
}

QList<Row> FiscalPosting::bookRows(const Row &nota)
{
    const bool incoming = book_ == Book::Incoming;
    const qint64 partner = nota.decimal(incoming ? f("forn") : f("clie")).toInteger();
    Row first;
    first.set(f("empresa"), nota.text(f("empr")));
    first.setDecimal(data::FiscalGateway::partnerField(book_), Decimal(partner));
    first.setDecimal(f("nota"), Decimal(fiscalNumber(nota.text(f("nota"))).value_or(0)));
    first.set(f("serie"), nota.text(f("serie")).trimmed().left(3));
    if (incoming)
        first.set(f("entrada"), nota.date(f("dsaida")));
    first.set(f("estado"), stateOf(partner));
    first.set(f("especie"), f("NF"));
    first.set(f("emissao"), nota.date(f("emissao")));
    if (nota.logical(f("cancela"))) {
        // A cancelled invoice is recorded as such, without nature or amounts.
        first.set(f("observ"), Cancelled);
        return {first};
    }
    const Row ids = first;
    const std::pair<const char *, const char *> amounts[] = {
        {"vlcontabil", "totnota"},   {"baseicms", "baseicms"},     {"aliqicms", "icms"},
        {"vlicms", "toticms"},       {"isentasicms", "isentaicms"}, {"outrasicms", "outrasicms"},
        {"baseipi", "baseipi"},      {"vlipi", "totipi"},           {"isentasipi", "isentaipi"},
        {"outrasipi", "outrasipi"},
    };
    for (const auto &[to, from] : amounts)
        first.setDecimal(f(to), nota.decimal(f(from)));
    first.set(f("cfo"), cfoOf(nota.decimal(f("nato"))));
    QList<Row> out{first};

    const Decimal nato2 = nota.decimal(f("nato2"));
    if (nato2.isZero())
        return out;
    Row second;
    if (incoming && direct_) {
        // The books take the second row's amounts by the first nature's tax situation.
        second = ids;
        second.setDecimal(f("vlcontabil"), nota.decimal(f("totnota")));
        const auto [ticms, tipi] = taxCodesOf(nota.decimal(f("nato")));
        const Decimal totprod = nota.decimal(f("totprod"));
        if (ticms == u"1") {
            second.setDecimal(f("baseicms"), nota.decimal(f("baseicms")));
            second.setDecimal(f("aliqicms"), nota.decimal(f("icms")));
            second.setDecimal(f("vlicms"), nota.decimal(f("toticms")));
        } else if (ticms == u"2") {
            second.setDecimal(f("isentasicms"), totprod);
        } else if (ticms == u"3") {
            second.setDecimal(f("outrasicms"), totprod);
        }
        if (tipi == u"1") {
            second.setDecimal(f("baseipi"), nota.decimal(f("baseipi")));
            second.setDecimal(f("vlipi"), nota.decimal(f("totipi")));
        } else if (tipi == u"2") {
            second.setDecimal(f("isentasipi"), totprod);
        } else if (tipi == u"3") {
            second.setDecimal(f("outrasipi"), totprod);
        }
    } else {
        // The header has no totals per nature: the second row repeats them.
        second = first;
    }
    second.set(f("cfo"), cfoOf(nato2));
    out << second;
    return out;
}

FiscalRunResult FiscalPosting::post(const QString &empr, const InvoiceBounds &bounds,
                                    const std::function<void(int, int)> &progress)
{
    FiscalRunResult result;
    using Target = data::FiscalGateway::Target;
    const Target target = direct_ ? Target::Books : Target::Staging;
    try {
        const QList<Row> invoices = selected(empr, bounds);
        data::Transaction tx(db_);
        int done = 0;
        for (const Row &nota : invoices) {
            const QString number = nota.text(f("nota"));
            const std::optional<qint64> fiscal = fiscalNumber(number);
            if (!fiscal) {
                result.skipped.append({number, QStringLiteral("número com mais de seis dígitos")});
            } else {
                const qint64 partner = nota.decimal(book_ == Book::Incoming ? f("forn") : f("clie")).toInteger();
                const QString serie = nota.text(f("serie")).trimmed().left(3);
                if (gateway_.find(book_, target, empr, *fiscal, partner, serie)) {
                    result.skipped.append({number, QStringLiteral("já integrada")});
                } else {
                    const QList<Row> rows = bookRows(nota);
                    for (const Row &r : rows)
                        gateway_.append(book_, target, r);
                    result.rows += int(rows.size());
                    ++result.invoices;
                }
            }
            if (progress)
                progress(++done, int(invoices.size()));
        }
        if (!tx.commit()) {
            result = FiscalRunResult();
            result.ok = false;
            result.error = tx.error();
        }
    } catch (const data::DataError &e) {
        result = FiscalRunResult();
        result.ok = false;
        result.error = e.message();
    }
    return result;
}

} // namespace fat::integration
