/*
 * Turns a company's invoices within the given bounds into rows of the fiscal books, or of the
 * staging target while the books are absent. post() does it in one transaction: it selects the
 * invoices, asks the gateway which keys the target already holds, and appends the one or two rows
 * that bookRows() builds for each remaining invoice. An invoice that is passed over is reported
 * with a reason and does not stop the run. The book and the presence of the target are settled at
 * construction, and tax codes looked up for one invoice are kept for the next.
 */
#include "integration/fiscalposting.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSet>

namespace fat::integration {

using data::FiscalBookRow;
using data::FiscalInvoice;
using data::Filter;

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }

// Written into observ as data, spacing included, so an edit here changes what gets recorded.
const QString Cancelled = QStringLiteral("C A N C E L A D A");

} // namespace

FiscalPosting::FiscalPosting(data::Database &db, Book book) : db_(db), book_(book), gateway_(db)
{
    // Tested once per object: post() picks its target and bookRows() its second-row rule from this
    // same value, so the two agree throughout a run.
    direct_ = gateway_.isPresent();
}

// Right-aligns a typed number to width 10 for the selection; blank input gives a null string, not
// padding.
QString FiscalPosting::boundText(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : alignRight(t, 10);
}

// Reads the leading digits and stops at the first other character: "001234-A" gives 1234, and a
// text with no leading digit gives 0. More than six significant digits give nullopt, so
// "000123456" passes as 123456 while "1234567" does not.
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

// Keeps the first four digits of the whole part: 510201 becomes "5102".
QString FiscalPosting::cfoOf(const Decimal &nato)
{
    return QString::number(nato.toInteger()).left(4);
}

QList<FiscalInvoice> FiscalPosting::selected(const QString &empr, const InvoiceBounds &bounds)
{
    return gateway_.invoices(book_, empr, bounds.from, bounds.to, boundText(bounds.first), boundText(bounds.last));
}

// Goes from the nature to its codtrib in natopera, and from there to the ticms and tipi of
// tributac. Both codes stay empty when a table is not in the dictionary, a row is not found or
// codtrib is blank.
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
    // Empty answers are stored too, so a nature without codes is not queried again for the next
    // invoice.
    taxCodes_.insert(key, codes);
    return codes;
}

// Gives one row for a cancelled invoice or one with a single nature, and two when nato2 is not
// zero.
QList<FiscalBookRow> FiscalPosting::bookRows(const FiscalInvoice &nota)
{
    const bool incoming = book_ == Book::Incoming;
    FiscalBookRow first;
    first.empresa = nota.empr;
    first.partner = nota.partner;
    // post() skips invoices without a fiscal number before it calls this, so the fallback to 0 is
    // not reached from there.
    first.nota = fiscalNumber(nota.nota).value_or(0);
    // The same trim and cut to three characters go into the key in post(); change both together,
    // or posted invoices stop being recognised.
    first.serie = nota.serie.trimmed().left(3);
    if (incoming)
        first.entrada = nota.dsaida;
    first.estado = nota.estado;
    first.especie = QStringLiteral("NF");
    first.emissao = nota.emissao;
    if (nota.cancela) {
        // A cancelled invoice is recorded as such, without nature or amounts.
        first.observ = Cancelled;
        return {first};
    }
    // Copied before the amounts are filled in, so that a second row built from it starts with the
    // identification alone.
    const FiscalBookRow ids = first;
    first.vlcontabil = nota.totnota;
    first.baseicms = nota.baseicms;
    first.aliqicms = nota.icms;
    first.vlicms = nota.toticms;
    first.isentasicms = nota.isentaicms;
    first.outrasicms = nota.outrasicms;
    first.baseipi = nota.baseipi;
    first.vlipi = nota.totipi;
    first.isentasipi = nota.isentaipi;
    first.outrasipi = nota.outrasipi;
    first.cfo = cfoOf(nota.nato);
    QList<FiscalBookRow> out{first};

    if (nota.nato2.isZero())
        return out;
    FiscalBookRow second;
    if (incoming && direct_) {
        // The books take the second row's amounts by the first nature's tax situation.
        second = ids;
        second.vlcontabil = nota.totnota;
        const auto [ticms, tipi] = taxCodesOf(nota.nato);
        // With totprod 1000, ticms "2" and tipi "3", the second row gets isentasicms 1000 and
        // outrasipi 1000, and its bases and taxes stay unset. A code outside 1 to 3, or an empty
        // one, leaves that tax's fields untouched.
        if (ticms == u"1") {
            second.baseicms = nota.baseicms;
            second.aliqicms = nota.icms;
            second.vlicms = nota.toticms;
        } else if (ticms == u"2") {
            second.isentasicms = nota.totprod;
        } else if (ticms == u"3") {
            second.outrasicms = nota.totprod;
        }
        if (tipi == u"1") {
            second.baseipi = nota.baseipi;
            second.vlipi = nota.totipi;
        } else if (tipi == u"2") {
            second.isentasipi = nota.totprod;
        } else if (tipi == u"3") {
            second.outrasipi = nota.totprod;
        }
    } else {
        // The header has no totals per nature: the second row repeats them.
        second = first;
    }
    second.cfo = cfoOf(nota.nato2);
    out << second;
    return out;
}

// All or nothing: a failed commit or a DataError drops the counts and the skipped list gathered so
// far and returns ok false with the error.
FiscalRunResult FiscalPosting::post(const QString &empr, const InvoiceBounds &bounds,
                                    const std::function<void(int, int)> &progress)
{
    FiscalRunResult result;
    using Target = data::FiscalGateway::Target;
    const Target target = direct_ ? Target::Books : Target::Staging;
    try {
        data::Transaction tx(db_);
        // One posting per company at a time: a second station reads what is posted only once
        // the first has committed, so the same month is never written twice.
        db_.serialise(QStringLiteral("fiscalposting:") + empr);
        const QList<FiscalInvoice> invoices = selected(empr, bounds);
        // What the target holds already is read at once over the selection's numbers.
        QList<std::optional<qint64>> numbers;
        // Starts as an empty range, recognised by high < low. Numbers 120, 95 and 300 take it to
        // 120..120, then 95..120, then 95..300; invoices without a number do not widen it.
        qint64 low = 0, high = -1;
        for (const FiscalInvoice &nota : invoices) {
            numbers << fiscalNumber(nota.nota);
            if (const auto n = numbers.last()) {
                low = high < low ? *n : std::min(low, *n);
                high = std::max(high, *n);
            }
        }
        // When no invoice has a usable number the range is still empty and the gateway is not
        // asked.
        QSet<QString> posted = high >= low ? gateway_.postedKeys(book_, target, empr, low, high) : QSet<QString>();
        int done = 0;
        for (int i = 0; i < invoices.size(); ++i) {
            const FiscalInvoice &nota = invoices[i];
            if (!numbers[i]) {
                result.skipped.append({nota.nota, QStringLiteral("número com mais de seis dígitos")});
            } else {
                // Built from the parsed number, so "001234" and "1234" of the same partner and
                // series count as one invoice.
                const QString key = data::FiscalGateway::postedKey(*numbers[i], nota.partner, nota.serie.trimmed().left(3));
                if (posted.contains(key)) {
                    result.skipped.append({nota.nota, QStringLiteral("já integrada")});
                } else {
                    const QList<FiscalBookRow> rows = bookRows(nota);
                    for (const FiscalBookRow &r : rows)
                        gateway_.append(book_, target, r);
                    // Catches a repeat inside the selection itself: a later invoice with this key
                    // is skipped as "já integrada".
                    posted.insert(key);
                    // An invoice with two natures adds 2 to rows and 1 to invoices.
                    result.rows += int(rows.size());
                    ++result.invoices;
                }
            }
            // Skipped invoices count as well, so the progress reaches the total. It is called
            // before the commit, so a full count does not yet mean the rows are kept.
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
