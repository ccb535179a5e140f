/*
 * Reads a company's invoices for a period, turns them into a text file of fixed 126-character
 * records and writes it to disk. readFiscalData() gathers company, invoices, lines and materials
 * into a FiscalData; buildFiscalFile() works from that alone, without the database;
 * writeFiscalFile() checks the widths and stores the bytes. Values too large for their field don't
 * stop the generation: they are listed in the result's overflows and blanks take their place.
 * Records are appended in file order, and the closing totals come from counts kept while
 * appending.
 */
#include "periodic/fiscalfile.h"

#include "core/safefile.h"
#include "core/text.h"
#include "data/database.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace fat::periodic {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// Accepts ASCII digits only, since houseNumber() subtracts the code of '0' and digits of other
// scripts would give wrong values.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString withoutMarks(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (c != u'.' && c != u'/' && c != u'-' && c != u' ')
            out += c;
    return out;
}

} // namespace

namespace fiscal {

// Cuts and pads, so the result has exactly `width` characters; an empty value becomes blanks.
QString text(const QString &value, int width) { return value.left(width).leftJustified(width, u' '); }

// Pads on the left but cuts on the right: at width 6, "12" gives "000012" and "1234567" gives
// "123456". A caller that needs the last digits has to cut beforehand, as invoiceNumber() does.
QString zeroFilled(const QString &value, int width)
{
    const QString t = value.trimmed();
    if (t.size() >= width)
        return t.left(width);
    return QString(width - t.size(), u'0') + t;
}

namespace {
// Writes the digits of the absolute value with `decimals` implied into `width` places ending
// at `end`, zero-filled; false when they do not fit.
bool writeAmount(QChar *end, const Decimal &value, int width, int decimals)
{
    // The sign is dropped. For 12.5 with two decimals the digits become 1250, whatever scale
    // rounding leaves, because the loop below supplies missing places.
    const Decimal r = value.rounded(decimals).abs();
    qint64 m = r.mantissa();
    for (int s = r.scale(); s < decimals; ++s)
        m *= 10;
    QChar *begin = end - width, *p = end;
    // Digits go in from the right. At width 4, 12.50 fills it as "1250", while 123.45 still has a
    // digit left when the start is reached and fails. By then part of the buffer is overwritten,
    // so callers discard or blank it.
    for (; m > 0; m /= 10) {
        if (p == begin)
            return false;
        *--p = QChar(char16_t(u'0' + m % 10));
    }
    while (p != begin)
        *--p = u'0';
    return true;
}
} // namespace

// An empty string signals a value that does not fit; zero is a valid result and gives `width`
// zeros.
QString amount(const Decimal &value, int width, int decimals)
{
    QString out(width, u'0');
    return writeAmount(out.data() + width, value, width, decimals) ? out : QString();
}

// Sheds leading zeros only as far as needed to fit, then pads with zeros. At width 6, the digits
// 00123456 give "123456", 12 gives "000012", and 12345678 gives an empty string because nothing
// but zeros may be dropped. A source without digits gives zeros.
QString digits(const QString &source, int width)
{
    QString d = SoDigito(source);
    int lead = 0;
    while (d.size() - lead > width && d.at(lead) == u'0')
        ++lead;
    d.remove(0, lead);
    if (d.size() > width)
        return QString();
    return QString(width - d.size(), u'0') + d;
}

// An invalid date still fills its 8 places, with blanks, so the fields after it keep their
// positions.
QString date(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' '); }

// A registration without a single digit is written as the word ISENTO.
QString companyRegistration(const QString &estadual)
{
    const QString d = SoDigito(estadual);
    return d.isEmpty() ? QStringLiteral("ISENTO") : d;
}

// A partner stored as "ISENTO", or with marks only, is one.
QString partnerRegistration(const QString &insc) { return companyRegistration(insc); }

// Unlike companyRegistration(), this removes only dots, slashes, hyphens and blanks. Letters
// survive, and an empty registration stays empty, so record 90 can differ from record 10 for the
// same company.
QString companyRegistration90(const QString &estadual) { return withoutMarks(estadual); }

QString productCode(const QString &item) { return item.trimmed().left(14); }

// Keeps the last six digits: 1234567 becomes 234567, and 89 becomes 000089.
QString invoiceNumber(const QString &nota) { return zeroFilled(SoDigito(nota).right(6), 6); }

} // namespace fiscal

namespace {

using namespace fiscal;

// What a field holds, for the report of a value that does not fit; put into words only then.
class What
{
public:
    // Not explicit on purpose: it lets a plain QString be passed where a What is expected.
    What(const QString &fixed) : fixed_(fixed) {}
    // Keeps only pointers, to the invoice's number and to the field's name, so building one for
    // each value costs no text. The invoice must outlive the object, and the name should be a
    // string literal.
    What(const FiscalInvoice &n, const char *field) : nota_(&n.nota), field_(field) {}
    QString text() const
    {
        return nota_ ? QStringLiteral("nota %1, %2").arg(nota_->trimmed(), QString::fromUtf8(field_)) : fixed_;
    }

private:
    const QString *nota_ = nullptr;
    const char *field_ = nullptr;
    QString fixed_;
};

// Collects the lines of one generation and the values that did not fit.
class Builder
{
public:
    explicit Builder(FiscalFile &out) : out_(out) {}

    // A fixed-width number; an overflow is noted under `what` and filled with blanks.
    QString num(const Decimal &v, int width, int decimals, const What &what)
    {
        const QString s = amount(v, width, decimals);
        if (!s.isEmpty())
            return s;
        out_.overflows << QStringLiteral("%1: %2").arg(what.text(), v.toBrazilian(decimals));
        return QString(width, u' ');
    }
    QString count(qint64 n, int width, const What &what) { return num(Decimal(n), width, 0, what); }
    // The same, appended to a line being built.
    void put(QString &line, const Decimal &v, int width, int decimals, const What &what)
    {
        // The line grows by the full width before the digits are written, and a failed write is
        // blanked over, so later fields keep their column either way.
        const qsizetype at = line.size();
        line.resize(at + width);
        if (writeAmount(line.data() + at + width, v, width, decimals))
            return;
        out_.overflows << QStringLiteral("%1: %2").arg(what.text(), v.toBrazilian(decimals));
        std::fill(line.begin() + at, line.end(), u' ');
    }
    // The digits of a stored text; too many is an overflow, as for a number.
    QString digitsOf(const QString &source, int width, const What &what)
    {
        // digits() returns an empty string only for too many digits; a source with none comes back
        // as zeros and is not reported.
        const QString s = digits(source, width);
        if (!s.isEmpty())
            return s;
        out_.overflows << QStringLiteral("%1: %2").arg(what.text(), source.trimmed());
        return QString(width, u' ');
    }

    void line(const QString &l) { out_.lines << l; }

private:
    FiscalFile &out_;
};

QString seriesOf(const FiscalInvoice &n) { return text(n.serie.trimmed().left(3), 3); }
// Keeps the first four digits of the operation's nature: 51021 is written as 5102.
QString cfopOf(const FiscalInvoice &n) { return zeroFilled(QString::number(n.nato).left(4), 4); }

// The line's value before discount: quantity times unit price, exact until written.
Decimal lineValue(const FiscalLine &l) { return l.qtde * l.punit; }

// The whole number with which the house number begins.
qint64 houseNumber(const QString &nume)
{
    qint64 v = 0;
    int k = 0;
    while (k < nume.size() && nume.at(k) == u' ')
        ++k;
    for (; k < nume.size() && isDigit(nume.at(k)) && v < Q_INT64_C(100000000000); ++k)
        v = v * 10 + (nume.at(k).unicode() - u'0');
    return v;
}

} // namespace

// Emits records 10, 11, 50, 54, 75 and 90 in that order. Record 75 needs the bases found while
// writing 54, and 90 needs the final counts, so these steps can't be exchanged. The field widths
// of each record add up to 126, so a change to one width must be balanced by another.
FiscalFile buildFiscalFile(const FiscalData &data)
{
    FiscalFile out;
    Builder b(out);
    const FiscalCompany &c = data.company;
    FiscalCounts &n = out.counts;

    // Formatted once for records 10 and 90, so a number that does not fit is reported a single
    // time.
    const QString cnpj = b.digitsOf(c.cgc, 14, QStringLiteral("empresa, CNPJ"));

    // 10: company and period.
    b.line(QStringLiteral("10") + cnpj
           + text(companyRegistration(c.estadual), 14) + text(c.razao, 35) + text(c.cidade, 30) + text(c.uf, 2)
           + b.digitsOf(c.fax, 10, QStringLiteral("empresa, fax")) + date(data.dataini) + date(data.datafim)
           + QStringLiteral("331"));
    // 11: company address.
    b.line(QStringLiteral("11") + text(TiraAcento(c.logradouro), 34)
           + b.count(houseNumber(c.nume), 5, QStringLiteral("empresa, número do endereço"))
           + text(TiraAcento(c.complemento), 22) + text(TiraAcento(c.bairro), 15)
           + b.digitsOf(c.cep, 8, QStringLiteral("empresa, CEP")) + text(TiraAcento(c.respons), 28)
           + b.digitsOf(c.fone, 12, QStringLiteral("empresa, telefone")));

    // The partner's CNPJ as records 50 and 54 write it: zeros without one.
    QList<QString> cnpjs;
    for (const FiscalInvoice &i : data.invoices)
        cnpjs << b.digitsOf(i.partner.cgc, 14, What(i, "CNPJ do participante"));

    // 50: one per invoice, by date; an invoice of the same day keeps its place.
    QList<int> byDate(data.invoices.size());
    for (int k = 0; k < byDate.size(); ++k)
        byDate[k] = k;
    std::stable_sort(byDate.begin(), byDate.end(),
                     [&](int x, int y) { return data.invoices.at(x).emissao < data.invoices.at(y).emissao; });
    for (const int k : std::as_const(byDate)) {
        const FiscalInvoice &i = data.invoices.at(k);
        // At most one of the three flags is true. Code 1 fills the ICMS base, 2 the exempt amount
        // and 3 the other amount; without a treatment the three fields are zero, while the ICMS
        // value and rate are written regardless.
        const bool taxed = i.hasTreatment && i.ticms == u"1";
        const bool exempt = i.hasTreatment && i.ticms == u"2";
        const bool other = i.hasTreatment && i.ticms == u"3";
        b.line(QStringLiteral("50") + cnpjs.at(k) + text(partnerRegistration(i.partner.insc), 14) + date(i.emissao)
               + text(i.partner.esta, 2) + QStringLiteral("01") + seriesOf(i) + invoiceNumber(i.nota) + cfopOf(i)
               + QStringLiteral("P") + b.num(i.totnota, 13, 2, What(i, "valor total"))
               + b.num(taxed ? i.baseicms : Decimal(), 13, 2, What(i, "base do ICMS"))
               + b.num(i.toticms, 13, 2, What(i, "valor do ICMS"))
               + b.num(exempt ? i.totprod : Decimal(), 13, 2, What(i, "isenta"))
               + b.num(other ? i.totprod : Decimal(), 13, 2, What(i, "outras"))
               + b.num(i.icms, 4, 2, What(i, "alíquota")) + (i.cancela ? u'S' : u'N'));
        // Must stay paired with the line just added, because the totals of record 90 are taken
        // from these counts.
        ++n.r50;
    }

    // 54: one per item line, numbered from 1 in every invoice, in the order of partner,
    // series, number and item. Lines come in item order within their invoice, so the invoices
    // are put in order; the few that share partner, series and number have their lines merged
    // by item, each keeping its invoice order on a tie.
    QList<QString> keys(data.invoices.size());
    QList<int> byKey;
    for (int k = 0; k < data.invoices.size(); ++k) {
        const FiscalInvoice &i = data.invoices.at(k);
        // An invoice without lines has no record 54 and stays out of the ordering, though its
        // record 50 is already written.
        if (i.lines.isEmpty())
            continue;
        keys[k] = cnpjs.at(k) + seriesOf(i) + invoiceNumber(i.nota);
        byKey << k;
    }
    std::stable_sort(byKey.begin(), byKey.end(), [&](int x, int y) { return keys.at(x) < keys.at(y); });
    // Keeps the finished line together with the three values still needed later: the item number
    // for merging, and the product and base for record 75.
    struct Item
    {
        int nitem;
        QString line, product, base;
    };
    const QString zero12(12, u'0'); // the base of substitution, never filled
    const auto itemsOf = [&](int k, QList<Item> &out) {
        const FiscalInvoice &i = data.invoices.at(k);
        // What every line of the invoice repeats.
        const QString head = cnpjs.at(k) + QStringLiteral("01") + seriesOf(i) + invoiceNumber(i.nota) + cfopOf(i)
            + zeroFilled(i.hasNature ? i.codtrib : QString(), 3);
        // Restarts for each invoice, so merged invoices with equal keys both number their items
        // from 1.
        int nitem = 0;
        for (const FiscalLine &l : i.lines) {
            ++nitem;
            const Decimal value = lineValue(l);
            // Formatted before the line because the same text is used twice, here and in record
            // 75. A line with a zero ICMS rate has a zero base; otherwise the base is quantity
            // times unit price, before the discount.
            const QString base = b.num(l.icms.isZero() ? Decimal() : value, 12, 2, What(i, "base do ICMS do item"));
            // The rate is divided by 100 to four places and the product taken to two: 10% of
            // 250.00 is 0.1000 times 250.00, or 25.00.
            const Decimal ipi = l.ipi.isZero() ? Decimal() : value.multiplied(l.ipi.divided(Decimal(100), 4), 2);
            const QString product = text(productCode(l.item), 14);
            QString line;
            // Matches the record's full length, so appending the fields doesn't reallocate the
            // string.
            line.reserve(126);
            line += QStringLiteral("54");
            line += head;
            line += b.count(nitem, 3, What(i, "número do item"));
            line += product;
            b.put(line, l.qtde, 11, 3, What(i, "quantidade"));
            b.put(line, value, 12, 2, What(i, "valor do item"));
            b.put(line, l.valodesc, 12, 2, What(i, "desconto"));
            line += base;
            line += zero12;
            b.put(line, ipi, 12, 2, What(i, "valor do IPI"));
            b.put(line, l.icms, 4, 2, What(i, "alíquota do item"));
            out.append({nitem, line, product, base});
        }
    };
    // The ICMS base of each product's first record 54 as written.
    QHash<QString, QString> firstBase;
    QList<Item> group;
    for (int g = 0; g < byKey.size();) {
        // Finds the run of equal keys; sorting has made them neighbours. Two invoices in a run
        // with items 1 and 2 each come out as first 1, second 1, first 2, second 2.
        int end = g + 1;
        while (end < byKey.size() && keys.at(byKey.at(end)) == keys.at(byKey.at(g)))
            ++end;
        group.clear();
        for (int x = g; x < end; ++x)
            itemsOf(byKey.at(x), group);
        if (end - g > 1)
            std::stable_sort(group.begin(), group.end(), [](const Item &x, const Item &y) { return x.nitem < y.nitem; });
        for (const Item &it : std::as_const(group)) {
            b.line(it.line);
            ++n.r54;
            // Later lines of the same product leave the stored base alone, so the outcome depends
            // on the order in which records 54 are written.
            if (!firstBase.contains(it.product))
                firstBase.insert(it.product, it.base);
        }
        g = end;
    }

    // 75: one per product code, carrying the base of its first record 54, in code order.
    QStringList products = firstBase.keys();
    std::sort(products.begin(), products.end());
    for (const QString &code : std::as_const(products)) {
        // The key was padded to 14 places for the record, while materials are kept under the bare
        // code. A product without a material still gets its record 75, from a default
        // FiscalMaterial.
        const FiscalMaterial m = data.materials.value(code.trimmed());
        const QString product = QStringLiteral("produto %1").arg(code.trimmed());
        b.line(QStringLiteral("75") + date(data.dataini) + date(data.datafim) + code + QString(8, u' ')
               + text(TiraAcento(m.nome), 53) + text(m.unid, 6) + b.num(m.ipi, 5, 2, product + QStringLiteral(", IPI"))
               + b.num(m.icms, 4, 2, product + QStringLiteral(", ICMS"))
               + b.num(m.redicms, 5, 2, product + QStringLiteral(", redução do ICMS")) + u'0' + firstBase.value(code));
        ++n.r75;
    }

    // 90: a total for each type written, then the lines of the file under 99.
    QString totals;
    // Each total is a two-digit type and an 8-digit count, so three records 50 give "5000000003".
    // Types with no records are left out, while 99 is always written. The longest case, four
    // totals, takes 40 of the 95 places.
    const std::pair<const char *, int> types[] = {{"50", n.r50}, {"54", n.r54}, {"75", n.r75}};
    for (const auto &[type, count] : types)
        if (count > 0)
            totals += QString::fromLatin1(type) + b.count(count, 8, QStringLiteral("registros %1").arg(QString::fromLatin1(type)));
    totals += QStringLiteral("99") + b.count(n.lines(), 8, QStringLiteral("total de registros"));
    b.line(QStringLiteral("90") + cnpj + text(companyRegistration90(c.estadual), 14) + text(totals, 95) + u'1');
    return out;
}

QByteArray fiscalFileBytes(const QStringList &lines)
{
    QByteArray out;
    // 126 characters and the two line-end bytes make 128 for each record.
    out.reserve(lines.size() * 128);
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// ---- reading ----------------------------------------------------------------------------

namespace {

struct Fields
{
    data::Database &db;
    const data::TableDef *def;
    data::FieldDef operator()(const char *name) const
    {
        // A missing table or column yields a character definition with no decimals, so the reader
        // can ask for fields without checking the dictionary first.
        const data::FieldDef *fd = def ? def->field(f(name)) : nullptr;
        return fd ? *fd : data::FieldDef{f(name), data::FieldType::Character, 0, 0};
    }
};

} // namespace

// Collects everything in a local FiscalData and moves it to `out` at the very end, so a failure at
// a query leaves the caller's data as it was. Tables other than the invoices and their lines are
// optional.
bool readFiscalData(data::Database &db, const QString &empr, const QDate &dataini, const QDate &datafim,
                    FiscalData &out, QString *error)
{
    const data::Dictionary &dict = db.dictionary();
    const data::TableDef *notaDef = dict.table(f("fatura.nota"));
    const data::TableDef *lineDef = dict.table(f("fatura.compnota"));
    if (!notaDef || !lineDef) {
        if (error)
            *error = QStringLiteral("As tabelas de notas fiscais não estão instaladas.");
        return false;
    }
    const Fields nf{db, notaDef}, lf{db, lineDef};
    const Fields matf{db, dict.table(f("geral.material"))}, trf{db, dict.table(f("geral.tributac"))};
    FiscalData d;
    QStringList columns;

    // The company.
    if (dict.contains(f("geral.empresa"))) {
        QString err;
        const bool ok = db.selectRows(
            QStringLiteral("SELECT cgc, estadual, razao, cidade, ufempresa, fax, logradouro, nume, compl, bairro, cep, "
                           "respons, fone FROM geral.empresa WHERE numero = ? ORDER BY id"),
            {empr}, &columns,
            [&](const QVariantList &v) {
                // The first row by id wins. An empty stored value is turned into a non-null string
                // below, so even a nameless company marks the slot as taken.
                if (!d.company.razao.isNull())
                    return;
                FiscalCompany &c = d.company;
                // The pointers follow the SELECT list position by position, so both must change
                // together, along with the loop bound.
                QString *fields[] = {&c.cgc,        &c.estadual, &c.razao, &c.cidade, &c.uf,  &c.fax,    &c.logradouro,
                                     &c.nume,       &c.complemento,    &c.bairro, &c.cep,   &c.respons, &c.fone};
                for (int k = 0; k < 13; ++k)
                    *fields[k] = v.at(k).isNull() ? QStringLiteral("") : v.at(k).toString();
            },
            &err);
        if (!ok) {
            if (error)
                *error = err;
            return false;
        }
    }
    d.dataini = dataini;
    d.datafim = datafim;

    // The period's invoices of the company, in number order.
    QString where = QStringLiteral(" WHERE n.empr = ?");
    // The condition text and its values serve both the invoice and the line query, which is why
    // both must call the invoice table `n`.
    QVariantList binds{empr};
    // An open start adds no condition and lets undated invoices through; a start date excludes
    // them, since a comparison with NULL is not true.
    if (dataini.isValid()) {
        where += QStringLiteral(" AND n.emissao >= ?");
        binds << db.toSql(nf("emissao"), dataini);
    }
    if (datafim.isValid()) {
        // An empty date counts as earlier than every date.
        where += QStringLiteral(" AND (n.emissao IS NULL OR n.emissao <= ?)");
        binds << db.toSql(nf("emissao"), datafim);
    }
    const bool natures = dict.contains(f("geral.natopera"));
    // Treatments are reached through the nature's tax code, so they can't be joined without the
    // natures table.
    const bool treatments = natures && dict.contains(f("geral.tributac"));
    const bool customers = dict.contains(f("geral.clientes"));
    const bool suppliers = dict.contains(f("geral.forneced"));
    // An absent table contributes NULL columns in its place, so the 21 positions read below are
    // the same for each combination of tables.
    QString sql = QStringLiteral("SELECT n.nota, n.serie, n.entsaida, n.emissao, n.nato, n.totnota, n.baseicms, "
                                 "n.toticms, n.totprod, n.icms, n.cancela, ");
    sql += natures ? QStringLiteral("na.id, na.codtrib, ") : QStringLiteral("NULL, NULL, ");
    sql += treatments ? QStringLiteral("t.id, t.ticms, ") : QStringLiteral("NULL, NULL, ");
    sql += customers ? QStringLiteral("c.cgc, c.insc, c.esta, ") : QStringLiteral("NULL, NULL, NULL, ");
    sql += suppliers ? QStringLiteral("s.cgc, s.insc, s.esta") : QStringLiteral("NULL, NULL, NULL");
    sql += QStringLiteral(" FROM fatura.nota n");
    if (natures)
        sql += QStringLiteral(" LEFT JOIN geral.natopera na ON na.nato = n.nato");
    if (treatments)
        sql += QStringLiteral(" LEFT JOIN geral.tributac t ON t.trib = na.codtrib");
    // Codes may repeat in imported partners: the first one answers for the code.
    if (customers)
        sql += QStringLiteral(" LEFT JOIN geral.clientes c ON n.entsaida <> 'E' AND c.id = "
                              "(SELECT MIN(x.id) FROM geral.clientes x WHERE x.clie = n.clie)");
    if (suppliers)
        sql += QStringLiteral(" LEFT JOIN geral.forneced s ON n.entsaida = 'E' AND s.id = "
                              "(SELECT MIN(x.id) FROM geral.forneced x WHERE x.forn = n.forn)");
    sql += where + QStringLiteral(" ORDER BY n.nota, n.id");
    // Stores positions rather than pointers, because appending to the invoice list may move its
    // elements.
    QHash<QString, int> place; // entsaida + nota -> invoice
    QString err;
    const auto decimal = [](const data::ResultRow &q, int column, const data::FieldDef &field) {
        return q.isNull(column) ? Decimal() : q.decimal(column, field.decimals);
    };
    const data::FieldDef nato = nf("nato"), totnota = nf("totnota"), baseicms = nf("baseicms"), toticms = nf("toticms"),
                         totprod = nf("totprod"), icms = nf("icms");
    bool ok = db.selectKept(sql, binds, [&](const data::ResultRow &q) {
        FiscalInvoice i;
        i.nota = q.text(0);
        i.serie = q.text(1);
        const QString dir = q.text(2);
        // An empty direction becomes a blank. Only 'E' selects the supplier when the partner is
        // read.
        i.entsaida = dir.isEmpty() ? u' ' : dir.at(0);
        i.emissao = q.isNull(3) ? QDate() : q.date(3);
        i.nato = decimal(q, 4, nato).toInteger();
        i.totnota = decimal(q, 5, totnota);
        i.baseicms = decimal(q, 6, baseicms);
        i.toticms = decimal(q, 7, toticms);
        i.totprod = decimal(q, 8, totprod);
        i.icms = decimal(q, 9, icms);
        i.cancela = !q.isNull(10) && q.logical(10);
        // The joined id tells a missing nature from one that exists with an empty tax code; the
        // treatment is tested the same way.
        i.hasNature = !q.isNull(11);
        i.codtrib = q.text(12);
        i.hasTreatment = !q.isNull(13);
        i.ticms = q.text(14);
        // Customer columns start at 15 and supplier columns at 18, each in the order CNPJ,
        // registration, state.
        const int p = i.entsaida == u'E' ? 18 : 15;
        i.partner = {q.text(p), q.text(p + 1), q.text(p + 2)};
        place.insert(QString(i.entsaida) + i.nota, int(d.invoices.size()));
        d.invoices.append(std::move(i));
    }, &err, data::RowHandler::RunsNoStatements);

    // Their lines, in the order they were written.
    const data::FieldDef qtde = lf("qtde"), punit = lf("punit"), valodesc = lf("valodesc"), licms = lf("icms"),
                         lipi = lf("ipi");
    if (ok)
        ok = db.selectKept(QStringLiteral("SELECT c.entsaida, c.nota, c.item, c.qtde, c.punit, c.valodesc, c.icms, c.ipi "
                                          "FROM fatura.compnota c JOIN fatura.nota n ON n.empr = c.empr AND "
                                          "n.nota = c.nota AND n.entsaida = c.entsaida")
                               + where + QStringLiteral(" ORDER BY c.id"),
                           binds, [&](const data::ResultRow &q) {
                               // Lines arrive in id order across invoices, so the lookup sends
                               // each to its own; appending keeps that order, which later becomes
                               // the item numbering.
                               const auto it = place.constFind(q.text(0) + q.text(1));
                               if (it == place.constEnd())
                                   return;
                               FiscalLine l;
                               l.item = q.text(2);
                               l.qtde = decimal(q, 3, qtde);
                               l.punit = decimal(q, 4, punit);
                               l.valodesc = decimal(q, 5, valodesc);
                               l.icms = decimal(q, 6, licms);
                               l.ipi = decimal(q, 7, lipi);
                               d.invoices[*it].lines.append(l);
                           }, &err, data::RowHandler::RunsNoStatements);

    // The products' materials: the code stored aligned to the left or to the right.
    if (ok && dict.contains(f("geral.material"))) {
        // The set asks for each product once, however many lines use it, with the same shortened
        // code that record 54 writes.
        QSet<QString> codes;
        for (const FiscalInvoice &i : std::as_const(d.invoices))
            for (const FiscalLine &l : i.lines)
                codes.insert(productCode(l.item));
        const bool reductions = dict.contains(f("geral.tributac"));
        const data::FieldDef mipi = matf("ipi"), micms = matf("icms"), redicms = trf("redicms");
        const QString msql = QStringLiteral("SELECT m.item, m.nome, m.unid, m.ipi, m.icms, %1 FROM geral.material m%2 "
                                            "WHERE m.item = ? OR m.item = ? ORDER BY m.id")
                                 .arg(reductions ? QStringLiteral("t.redicms") : QStringLiteral("NULL"),
                                      reductions ? QStringLiteral(" LEFT JOIN geral.tributac t ON t.trib = m.trib")
                                                 : QString());
        for (const QString &code : std::as_const(codes)) {
            if (code.isEmpty() || !ok)
                continue;
            // Tries the code as it is and right-aligned to 15 places. The handler checks the
            // trimmed code again and keeps the first match by id, so later duplicates are ignored.
            ok = db.selectKept(msql, {code, alignRight(code, 15)}, [&](const data::ResultRow &q) {
                if (d.materials.contains(code) || q.text(0).trimmed() != code)
                    return;
                d.materials.insert(code, {q.text(1), q.text(2), decimal(q, 3, mipi), decimal(q, 4, micms),
                                          decimal(q, 5, redicms)});
            }, &err, data::RowHandler::RunsNoStatements);
        }
    }
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    out = std::move(d);
    return true;
}

// ---- writing ----------------------------------------------------------------------------

bool writeFiscalFile(const QByteArray &bytes, const QString &path, QString *error,
                     const std::function<bool(int, int)> &progress)
{
    // Always returns false, so a failing step can report and leave in one statement; `error` may
    // be null.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("O arquivo %1 não foi gravado.\n%2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    // The writer's own text already names the file and the system's reason.
    const auto refused = [&](const SafeFile &file) {
        if (error)
            *error = file.failureText();
        return false;
    };
    // A failure anywhere leaves nothing at the path but what was there before.
    SafeFile file(path);
    if (!file.open())
        return refused(file);
    // Written line by line, so that progress is told and asked by lines.
    const int total = int(bytes.count('\n')) + (bytes.endsWith('\n') ? 0 : 1);
    qsizetype at = 0;
    for (int k = 0; at < bytes.size(); ++k) {
        // Asked before each line with the number already written; a false answer cancels the file
        // and ends the call with an error.
        if (progress && !progress(k, total)) {
            file.cancel();
            return fail(QStringLiteral("Gravação interrompida."));
        }
        const qsizetype lf = bytes.indexOf('\n', at);
        // The piece includes its line end, or runs to the end of the bytes when none follows, so
        // `at` always advances.
        const qsizetype size = (lf < 0 ? bytes.size() : lf + 1) - at;
        // A short write counts as a failure, just like a refused one.
        if (file.write(bytes.constData() + at, size) != size) {
            file.cancel();
            return refused(file);
        }
        at += size;
    }
    if (!file.commit())
        return refused(file);
    if (progress)
        progress(total, total);
    return true;
}

bool writeFiscalFile(const QStringList &lines, const QString &path, QString *error,
                     const std::function<bool(int, int)> &progress)
{
    // The lengths are checked before the path is touched, so one wrong record keeps the whole file
    // from being written. The message gives the length found and the first two characters, which
    // are the record type.
    for (const QString &l : lines)
        if (l.size() != 126) {
            if (error)
                *error = QStringLiteral("O arquivo %1 não foi gravado.\nLinha de tamanho errado (%2 caracteres): %3")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(l.size())
                             .arg(l.left(2));
            return false;
        }
    return writeFiscalFile(fiscalFileBytes(lines), path, error, progress);
}

} // namespace fat::periodic
