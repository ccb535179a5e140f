/*
 * Builds one SQL statement for the chosen statistic, reads its rows into memory and turns them
 * into the dataset that a named report layout prints. A share needs the totals of all rows, so
 * salesStats works in two passes: the first reads and sums, the second divides. statsLayout gives
 * the name under which registerStatsLayouts enters the matching layout in the shared registry, so
 * the registration must come before a layout is looked up there. The field names are plain strings
 * repeated in statsDataset, in the layouts' columns and in the summary band, and have to be
 * changed together.
 */
#include "periodic/salesstats.h"

#include "data/database.h"
#include "reports/layout.h"
#include "reports/registry.h"

namespace fat::periodic {

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }
QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Gives the fallback when the dictionary lacks the table or the field, so salesStats can ask for
// the stock table's decimals without first checking that the table is there.
int decimalsOf(data::Database &db, const char *table, const char *field, int fallback)
{
    const data::TableDef *t = db.dictionary().table(f(table));
    const data::FieldDef *fd = t ? t->field(f(field)) : nullptr;
    return fd ? fd->decimals : fallback;
}

// Multiplies before dividing, so rounding happens once: 1 of 3 gives 100 / 3 = 33.33. Each share
// is rounded on its own, and three such rows add up to 99.99, not 100.
Decimal share(const Decimal &part, const Decimal &total)
{
    // No share of a zero total.
    return total.isZero() ? Decimal() : (part * Decimal(100)).divided(total, 2);
}

} // namespace

// Returns false only when the read fails, and `out` then keeps what it held before.
bool salesStats(data::Database &db, StatsKind kind, const StatsSelection &s, bool withStock, StatsResult &out,
                QString *error)
{
    const data::Dictionary &dict = db.dictionary();
    // Every statement joins the material table. Where the dictionary does not have it, the result
    // is an empty success and not an error.
    if (!dict.contains(f("geral.material"))) {
        out = StatsResult();
        return true;
    }
    // Used both to bind the period's ends and to read the issue date back, so the two conversions
    // agree.
    const data::FieldDef emissao{f("emissao"), data::FieldType::Date, 8, 0};
    // The placeholders are positional: each condition added to `where` needs its value added to
    // `binds` at the same point.
    QStringList where{QStringLiteral("n.empr = ?"), QStringLiteral("n.entsaida = ?"), QStringLiteral("n.nato >= ?"),
                      QStringLiteral("n.nato <= ?")};
    QVariantList binds{s.empr, QStringLiteral("S"), db.decimalToSql(Decimal(s.naturini), 0),
                       db.decimalToSql(Decimal(s.naturfim), 0)};
    // Both ends of the period are inclusive, and an invalid date adds no condition.
    if (s.dataini.isValid()) {
        where << QStringLiteral("n.emissao >= ?");
        binds << db.toSql(emissao, s.dataini);
    }
    if (s.datafim.isValid()) {
        where << QStringLiteral("n.emissao <= ?");
        binds << db.toSql(emissao, s.datafim);
    }
    // Tests for null, not for empty: an empty string that is not null still filters, on the empty
    // category.
    if (!s.cate.isNull()) {
        where << QStringLiteral("m.cate = ?");
        binds << s.cate;
    }
    // The join takes the direction as well as company and number, so a line is not matched to an
    // invoice of the other direction with the same number. A line whose item has no material row
    // drops out of the rows and of the totals.
    const QString from = QStringLiteral(" FROM fatura.compnota c JOIN fatura.nota n ON n.empr = c.empr AND "
                                        "n.nota = c.nota AND n.entsaida = c.entsaida "
                                        "JOIN geral.material m ON m.item = c.item");
    const QString cond = QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    const bool stock = kind == StatsKind::Margem && withStock && dict.contains(f("estoque.estoque"));
    QString sql;
    // The row reader below goes by position. All three statements must return company, item,
    // category, name, quantity and value as columns 0 to 5, and Margem adds columns 6 to 11.
    switch (kind) {
    case StatsKind::Produto:
        sql = QStringLiteral("SELECT c.empr, c.item, m.cate, m.nome, SUM(c.qtde), SUM(c.ptotal)") + from + cond
              + QStringLiteral(" GROUP BY c.empr, c.item, m.cate, m.nome ORDER BY c.empr, c.item");
        break;
    case StatsKind::Categoria: {
        const bool names = dict.contains(f("geral.categori"));
        // The grouping is by category alone, so company and name need an aggregate. The condition
        // on n.empr leaves a single company, which MIN then returns.
        sql = QStringLiteral("SELECT MIN(c.empr), NULL, m.cate, %1, SUM(c.qtde), SUM(c.ptotal)")
                  .arg(names ? QStringLiteral("MIN(k.nome)") : QStringLiteral("NULL"))
              + from + (names ? QStringLiteral(" LEFT JOIN geral.categori k ON k.cate = m.cate") : QString()) + cond
              + QStringLiteral(" GROUP BY m.cate ORDER BY m.cate");
        break;
    }
    case StatsKind::Margem: {
        const bool customers = dict.contains(f("geral.clientes"));
        // Not grouped: one row per invoice line. The customer is joined through the lowest id with
        // that code, because a code held by two customer rows would otherwise repeat the line and
        // inflate the totals.
        sql = QStringLiteral("SELECT c.empr, c.item, m.cate, m.nome, c.qtde, c.ptotal, c.punit, n.clie, n.nota, "
                             "n.emissao, %1, %2")
                  .arg(customers ? QStringLiteral("cl.nome") : QStringLiteral("NULL"),
                       stock ? QStringLiteral("e.ulpc") : QStringLiteral("NULL"))
              + from
              + (customers ? QStringLiteral(" LEFT JOIN geral.clientes cl ON cl.id = (SELECT MIN(x.id) FROM "
                                            "geral.clientes x WHERE x.clie = n.clie)")
                           : QString())
              + (stock ? QStringLiteral(" LEFT JOIN estoque.estoque e ON e.empr = c.empr AND e.item = c.item") : QString())
              + cond + QStringLiteral(" ORDER BY c.empr, c.item, n.clie, n.nota, c.id");
        break;
    }
    }
    const int dq = decimalsOf(db, "fatura.compnota", "qtde", 3), dt = decimalsOf(db, "fatura.compnota", "ptotal", 3),
              du = decimalsOf(db, "fatura.compnota", "punit", 6), dl = decimalsOf(db, "estoque.estoque", "ulpc", 6);
    // Collected in a local result and moved to `out` only after both passes.
    StatsResult r;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        StatRow row;
        row.empr = textOf(v.at(0));
        row.item = textOf(v.at(1));
        row.cate = textOf(v.at(2));
        row.nome = textOf(v.at(3));
        // A sum over nothing but NULLs is itself NULL and counts as zero.
        row.qtde = v.at(4).isNull() ? Decimal() : db.decimalFromSql(v.at(4), dq);
        row.ptotal = v.at(5).isNull() ? Decimal() : db.decimalFromSql(v.at(5), dt);
        if (kind == StatsKind::Margem) {
            row.punit = db.decimalFromSql(v.at(6), du);
            row.clie = int(db.decimalFromSql(v.at(7), 0).toInteger());
            row.nota = textOf(v.at(8));
            row.emissao = db.fromSql(emissao, v.at(9)).toDate();
            row.nomeclie = textOf(v.at(10));
            if (!v.at(11).isNull()) {
                const Decimal ulpc = db.decimalFromSql(v.at(11), dl);
                // The profit is an amount of money, not a percentage: 10 units at 5.50 with a last
                // purchase price of 4.00 give 15.00. At a purchase price of 6.00 the product is
                // -5.00 and the field stays zero, so losses do not reduce totlucro.
                const WideDecimal profit = WideDecimal(row.qtde) * (row.punit - ulpc);
                // A loss, no gain or no last purchase price: no profit.
                if (!ulpc.isZero() && profit.sign() > 0)
                    row.perclucro = profit.rounded(2);
            }
        }
        r.totqtde += row.qtde;
        r.totvalor += row.ptotal;
        r.totlucro += row.perclucro;
        r.rows.append(row);
    }, error);
    if (!ok)
        return false;
    for (StatRow &row : r.rows) {
        row.pvalor = share(row.ptotal, r.totvalor);
        row.pqtde = share(row.qtde, r.totqtde);
    }
    out = std::move(r);
    return true;
}

QString statsLayout(StatsKind kind)
{
    switch (kind) {
    case StatsKind::Produto: return QStringLiteral("Estatpro");
    case StatsKind::Categoria: return QStringLiteral("Estatcat");
    case StatsKind::Margem: return QStringLiteral("Estatluc");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

reports::Dataset statsDataset(StatsKind kind, const StatsResult &r)
{
    reports::Dataset d;
    d.columns = {f("empr"), f("item"), f("cate"), f("nome"), f("qtde"), f("ptotal"), f("pqtde"), f("pvalor")};
    if (kind == StatsKind::Margem)
        d.columns << f("punit") << f("clie") << f("nomeclie") << f("nota") << f("emissao") << f("perclucro");
    // Decimals travel as QVariant holding a Decimal, because the summary band takes them back out
    // with value<Decimal>().
    const auto dec = [](const Decimal &v) { return QVariant::fromValue(v); };
    for (const StatRow &s : r.rows) {
        reports::Row row{{f("empr"), s.empr},        {f("item"), s.item},          {f("cate"), s.cate},
                         {f("nome"), s.nome},        {f("qtde"), dec(s.qtde)},     {f("ptotal"), dec(s.ptotal)},
                         {f("pqtde"), dec(s.pqtde)}, {f("pvalor"), dec(s.pvalor)}};
        // Must cover the same kind and the same fields as the extra columns declared above.
        if (kind == StatsKind::Margem) {
            row.insert(f("punit"), dec(s.punit));
            row.insert(f("clie"), s.clie);
            row.insert(f("nomeclie"), s.nomeclie);
            row.insert(f("nota"), s.nota);
            row.insert(f("emissao"), s.emissao);
            row.insert(f("perclucro"), dec(s.perclucro));
        }
        d.rows.append(row);
    }
    return d;
}

namespace {

reports::Column column(const char *name, const char *heading, int width, reports::Column::Kind kind, int decimals = 0)
{
    reports::Column c;
    c.field = f(name);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

// Adds up the dataset itself, since a band is given only its context and not the StatsResult. A
// row without the field adds zero.
Decimal total(const reports::Dataset &d, const char *field)
{
    Decimal t;
    for (const reports::Row &r : d.rows)
        t += r.value(f(field)).value<Decimal>();
    return t;
}

// The totals under the rows: quantity and value, and the profit where there is one.
reports::Band summary(bool profit)
{
    // Captures by value because the band runs long after this call has ended. It returns two
    // lines: a full-width rule and the totals fitted to the right edge.
    return [profit](const reports::BandContext &ctx) {
        QString line = QStringLiteral("Quantidade total: %1   Valor total: %2")
                           .arg(total(*ctx.data, "qtde").toBrazilian(3), total(*ctx.data, "ptotal").toBrazilian(2));
        if (profit)
            line += QStringLiteral("   Lucro total: %1").arg(total(*ctx.data, "perclucro").toBrazilian(2));
        return QStringList{QString(ctx.format.width, u'-'), reports::fitRight(line, ctx.format.width)};
    };
}

} // namespace

void registerStatsLayouts()
{
    // Later calls return at once, so each name is registered a single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    using K = reports::Column::Kind;
    auto &reg = reports::ReportRegistry::instance();
    reg.add(f("Estatpro"), [] {
        reports::ReportLayout l;
        l.name = f("Estatpro");
        l.title = QStringLiteral("ESTATÍSTICA DE VENDAS - POR PRODUTO");
        l.format = {66, 132};
        l.columns = {column("item", "Material", 15, K::Text),        column("nome", "Descrição", 40, K::Text),
                     column("cate", "Categ.", 6, K::Text),           column("qtde", "Quantidade", 16, K::Number, 3),
                     column("pqtde", "% Qtde", 8, K::Number, 2),     column("ptotal", "Valor", 18, K::Number, 2),
                     column("pvalor", "% Valor", 8, K::Number, 2)};
        l.summary = summary(false);
        return l;
    });
    reg.add(f("Estatcat"), [] {
        reports::ReportLayout l;
        l.name = f("Estatcat");
        l.title = QStringLiteral("ESTATÍSTICA DE VENDAS - POR CATEGORIA");
        l.format = {66, 132};
        l.columns = {column("cate", "Categ.", 6, K::Text),           column("nome", "Nome", 40, K::Text),
                     column("qtde", "Quantidade", 16, K::Number, 3), column("pqtde", "% Qtde", 8, K::Number, 2),
                     column("ptotal", "Valor", 18, K::Number, 2),    column("pvalor", "% Valor", 8, K::Number, 2)};
        l.summary = summary(false);
        return l;
    });
    reg.add(f("Estatluc"), [] {
        reports::ReportLayout l;
        l.name = f("Estatluc");
        l.title = QStringLiteral("ESTATÍSTICA DE VENDAS - MARGEM DE LUCRO POR PRODUTO");
        l.format = {66, 160};
        reports::Column clie = column("clie", "Cliente", 24, K::Text);
        // Joins two fields in one column: code 42 with name SILVA prints as "    42 SILVA". Code
        // and blank take 7 of the 24 characters, leaving 17 for the name.
        clie.text = [](const reports::Row &r) {
            return QStringLiteral("%1 %2").arg(r.value(f("clie")).toInt(), 6).arg(r.value(f("nomeclie")).toString().trimmed());
        };
        // These widths add up to 149, against 111 for the product layout and 96 for the category
        // one.
        l.columns = {column("item", "Material", 15, K::Text),        column("nome", "Descrição", 20, K::Text),
                     clie,                                           column("nota", "Nota", 10, K::Text),
                     column("emissao", "Emissão", 10, K::Date),      column("qtde", "Quantidade", 14, K::Number, 3),
                     column("punit", "Unitário", 14, K::Number, 2),  column("ptotal", "Valor", 14, K::Number, 2),
                     column("pqtde", "% Qtde", 7, K::Number, 2),     column("pvalor", "% Valor", 7, K::Number, 2),
                     column("perclucro", "Lucro", 14, K::Number, 2)};
        l.summary = summary(true);
        return l;
    });
}

} // namespace fat::periodic
