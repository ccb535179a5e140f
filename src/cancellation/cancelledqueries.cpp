/*
 * Fetches cancelled invoices for a screen list and a printed report, and lays that report out.
 * Both queries build their SQL text and the list of bound values side by side, so each condition
 * must add its placeholder and its value together. readRows() turns the result into a Dataset by
 * position, with parallel lists of column names and decimals. The grouped report layouts group by
 * the field the query sorts on first, so rnotcancPages() needs rows that rnotcancRows() fetched
 * with the same order.
 */
#include "cancellation/cancelledqueries.h"

#include "data/database.h"
#include "printing/masks.h"
#include "reports/registry.h"

namespace fat::cancellation {

using reports::Column;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

const data::FieldDef DateField{f("emissao"), data::FieldType::Date, 8, 0};
const data::FieldDef LogicalField{f("cancela"), data::FieldType::Logical, 1, 0};

// The emission bounds that are given, as conditions over alias n.
void periodConditions(data::Database &db, const QDate &ini, const QDate &fim, QString &sql, QVariantList &values)
{
    // Both bounds are inclusive: from 01/03 to 31/03 keeps invoices of either day. The appended
    // text starts with AND, so sql must already have a WHERE with a condition.
    if (ini.isValid()) {
        sql += QStringLiteral(" AND n.emissao >= ?");
        values << db.toSql(DateField, ini);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND n.emissao <= ?");
        values << db.toSql(DateField, fim);
    }
}

// Reads the statement's rows into `out`: dates by their field, numbers with their decimals
// (-1: text, 0: a whole number).
bool readRows(data::Database &db, const QString &sql, const QVariantList &values, const QStringList &columns,
              const QList<int> &decimals, reports::Dataset &out, QString *error)
{
    // Emptied before the query, so rows from an earlier use of the same Dataset cannot mix with
    // the new ones or survive a failure.
    out = reports::Dataset();
    out.columns = columns;
    QStringList named;
    return db.selectRows(
        sql, values, &named,
        [&](const QVariantList &v) {
            reports::Row r;
            for (int i = 0; i < columns.size(); ++i) {
                // The code -2 marks a date. A positive value such as 2 keeps the number as a
                // Decimal with that many places, while 0 stores a plain integer, which is how the
                // report later reads codigo.
                const int d = decimals.at(i);
                if (d == -2)
                    r.insert(columns.at(i), db.fromSql(DateField, v.at(i)));
                else if (d == 0)
                    r.insert(columns.at(i), db.decimalFromSql(v.at(i), 0).toInteger());
                else if (d > 0)
                    r.insert(columns.at(i), QVariant::fromValue(db.decimalFromSql(v.at(i), d)));
                else
                    r.insert(columns.at(i), v.at(i).toString());
            }
            out.rows.append(std::move(r));
        },
        error);
}

} // namespace

bool pesqcancRows(data::Database &db, const PesqcancCriteria &c, reports::Dataset &out, QString *error)
{
    const bool saida = c.entsaida != u'E';
    const QString partnerTable = saida ? f("geral.clientes") : f("geral.forneced");
    const QString code = saida ? f("clie") : f("forn");
    // These names, the decimals below and the SELECT list are matched by position, sixteen entries
    // each, and pesqcancOrdem() counts on the same positions. A new column has to go into all of
    // them at the same place.
    static const QStringList columns{f("nota"),   f("emissao"), f("dsaida"),  f("hsaida"),  f("nato"),   f("nome"),
                                     f("baseicms"), f("toticms"), f("basesub"), f("icmssub"), f("baseipi"), f("totipi"),
                                     f("totnota"), f("totprod"), f("custo"),   f("empr")};
    static const QList<int> decimals{-1, -2, -2, -1, 0, -1, 2, 2, 2, 2, 2, 2, 2, 2, -1, -1};
    if (!db.dictionary().contains(partnerTable)) {
        // No partner, no invoice listed (the join is inner).
        out = reports::Dataset();
        out.columns = columns;
        return true;
    }
    // Should several partners share a code, joining on the smallest id takes one of them, so an
    // invoice comes out once instead of once per partner. An invoice whose code matches no partner
    // is not listed.
    QString sql = QStringLiteral("SELECT n.nota, n.emissao, n.dsaida, n.hsaida, n.nato, p.nome, n.baseicms, n.toticms, "
                                 "n.basesub, n.icmssub, n.baseipi, n.totipi, n.totnota, n.totprod, n.custo, n.empr "
                                 "FROM fatura.nota n JOIN %1 p ON p.id = "
                                 "(SELECT MIN(x.id) FROM %1 x WHERE x.%2 = n.%2) WHERE n.cancela = ? AND n.entsaida = ?")
                      .arg(partnerTable, code);
    QVariantList values{db.toSql(LogicalField, true), QString(saida ? u'S' : u'E')};
    periodConditions(db, c.dataini, c.datafim, sql, values);
    const int partner = saida ? c.clie : c.forn;
    if (partner != 0) {
        sql += QStringLiteral(" AND n.%1 = ?").arg(code);
        values << db.decimalToSql(Decimal(partner), 0);
    }
    // Each sort ends in nota and empr, because the query spans all companies and two of them can
    // have an invoice of the same number; empr fixes the order between those.
    switch (c.order) {
    case PesqcancOrder::Numero: sql += QStringLiteral(" ORDER BY n.nota, n.empr"); break;
    case PesqcancOrder::Emissao: sql += QStringLiteral(" ORDER BY n.emissao, n.nota, n.empr"); break;
    case PesqcancOrder::Parceiro: sql += QStringLiteral(" ORDER BY p.nome, n.emissao, n.nota, n.empr"); break;
    case PesqcancOrder::Custo: sql += QStringLiteral(" ORDER BY n.custo, n.nota, n.empr"); break;
    }
    return readRows(db, sql, values, columns, decimals, out, error);
}

// Emissao gives "2, 1" because emissao is the second result column and nota the first. The final
// empr of the SQL sort is left out, so this text names one level less than the statement.
QString pesqcancOrdem(PesqcancOrder order)
{
    switch (order) {
    case PesqcancOrder::Numero: return f("1");
    case PesqcancOrder::Emissao: return f("2, 1");
    case PesqcancOrder::Parceiro: return f("6, 2, 1");
    case PesqcancOrder::Custo: return f("15, 1");
    }
    return {};
}

// Puts the sorted field first for date and partner, followed by a fixed tail. custo is not among
// the screen's fields, so that sort uses the same arrangement as Numero.
QStringList telnfcanFields(PesqcancOrder order)
{
    const QStringList rest{f("hsaida"), f("baseicms"), f("toticms"), f("basesub"), f("icmssub"),
                           f("baseipi"), f("totipi"),  f("totprod"), f("totnota")};
    switch (order) {
    case PesqcancOrder::Emissao: return QStringList{f("emissao"), f("nota"), f("nome")} + rest;
    case PesqcancOrder::Parceiro: return QStringList{f("nome"), f("nota"), f("emissao")} + rest;
    case PesqcancOrder::Numero:
    case PesqcancOrder::Custo: break;
    }
    return QStringList{f("nota"), f("nome"), f("emissao")} + rest;
}

bool rnotcancRows(data::Database &db, const RnotcancCriteria &c, reports::Dataset &out, QString *error)
{
    static const QStringList columns{f("nota"), f("emissao"), f("nome"), f("codigo"), f("toticms"), f("totipi"),
                                     f("totnota"), f("empr")};
    static const QList<int> decimals{-1, -2, -1, 0, 2, 2, 2, -1};
    QStringList halves;
    QVariantList values;
    // Adds one direction's SELECT. A missing partner table returns before any value is added,
    // which keeps the values in step with the placeholders of the halves that are joined.
    const auto half = [&](const QString &entsaida, const QString &table, const QString &code) {
        if (!db.dictionary().contains(table))
            return;
        QString sql = QStringLiteral("SELECT n.nota, n.emissao, p.nome, n.%2, n.toticms, n.totipi, n.totnota, n.empr "
                                     "FROM fatura.nota n JOIN %1 p ON p.id = "
                                     "(SELECT MIN(x.id) FROM %1 x WHERE x.%2 = n.%2) "
                                     "WHERE n.entsaida = ? AND n.cancela = ?")
                          .arg(table, code);
        values << entsaida << db.toSql(LogicalField, true);
        // These are optionals, so a bound of 0 is a real limit here, unlike the 0 of a partner
        // code in pesqcancRows().
        if (c.naturini) {
            sql += QStringLiteral(" AND n.nato >= ?");
            values << db.decimalToSql(Decimal(*c.naturini), 0);
        }
        if (c.naturfim) {
            sql += QStringLiteral(" AND n.nato <= ?");
            values << db.decimalToSql(Decimal(*c.naturfim), 0);
        }
        periodConditions(db, c.dataini, c.datafim, sql, values);
        halves << sql;
    };
    // Todas passes both tests and gives two halves; Saida passes only this one and Entrada only
    // the next.
    if (c.selecao != RnotcancSelection::Entrada)
        half(f("S"), f("geral.clientes"), f("clie"));
    if (c.selecao != RnotcancSelection::Saida)
        half(f("E"), f("geral.forneced"), f("forn"));
    if (halves.isEmpty()) {
        out = reports::Dataset();
        out.columns = columns;
        return true;
    }
    // UNION ALL keeps equal rows. The sort is by position because it applies to the joined result,
    // where the aliases n and p no longer exist: 3 is nome and 8 is empr.
    QString sql = halves.join(QStringLiteral(" UNION ALL "));
    switch (c.order) {
    case RnotcancOrder::Numero: sql += QStringLiteral(" ORDER BY 1, 8"); break;
    case RnotcancOrder::Emissao: sql += QStringLiteral(" ORDER BY 2, 1, 8"); break;
    case RnotcancOrder::Nome: sql += QStringLiteral(" ORDER BY 3, 1, 8"); break;
    }
    return readRows(db, sql, values, columns, decimals, out, error);
}

QString rnotcancLayoutName(RnotcancOrder order)
{
    switch (order) {
    case RnotcancOrder::Numero: return f("Cancnota");
    case RnotcancOrder::Emissao: return f("Cancdata");
    case RnotcancOrder::Nome: return f("Cancnome");
    }
    return {};
}

namespace {

QString money(const Decimal &d) { return printing::formatNumber(d, u"999,999,999.99"); }

Column textColumn(const char *field, const char *heading, int width)
{
    Column c;
    c.field = f(field);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    return c;
}

Column moneyColumn(const char *field, const char *heading)
{
    Column c = textColumn(field, heading, 15);
    c.kind = Column::Kind::Number;
    c.decimals = 2;
    c.text = [field = f(field)](const reports::Row &r) { return money(r.value(field).value<Decimal>()).rightJustified(15); };
    return c;
}

// The sums of ICMS, IPI and total of some rows, laid out under the money columns.
QString sumsLine(const QString &label, const QList<const reports::Row *> &rows, const QList<Column> &columns, int width)
{
    Decimal icms, ipi, total;
    for (const reports::Row *r : rows) {
        icms = icms + r->value(f("toticms")).value<Decimal>();
        ipi = ipi + r->value(f("totipi")).value<Decimal>();
        total = total + r->value(f("totnota")).value<Decimal>();
    }
    // The sums go into a row of their own under the field names of the money columns, so the same
    // formatting code prints them and they line up with the figures above.
    reports::Row sums;
    sums.insert(f("toticms"), QVariant::fromValue(icms));
    sums.insert(f("totipi"), QVariant::fromValue(ipi));
    sums.insert(f("totnota"), QVariant::fromValue(total));
    QList<Column> only;
    int lead = 0;
    // lead is the width of the columns before the first money column, each with one blank after
    // it: 12 + 4 + 11 + 7 + 41 = 75 for the layouts here. The label is fitted to those 75
    // characters and the sums start under ICMS.
    for (const Column &c : columns) {
        if (c.field == u"toticms" || c.field == u"totipi" || c.field == u"totnota")
            only << c;
        else if (only.isEmpty())
            lead += c.width + 1;
    }
    QString line = reports::fitLeft(label, lead) + reports::ReportLayout::columnLine(only, width - lead, &sums);
    return line;
}

// One line per cancelled invoice; with a group field, the group's sums under each group;
// the count and the sums of every invoice at the end.
reports::ReportLayout base(const QString &name, const QString &title, const QString &groupField,
                           const std::function<QString(const reports::Row &)> &groupTitle)
{
    reports::ReportLayout l;
    l.name = name;
    l.title = title;
    l.format = {66, 132};
    Column nota = textColumn("nota", "Nota fiscal", 11);
    nota.text = [](const reports::Row &r) { return r.value(f("nota")).toString().trimmed().rightJustified(10, u' '); };
    Column emissao = textColumn("emissao", "Emissão", 10);
    emissao.kind = Column::Kind::Date;
    Column codigo = textColumn("codigo", "Código", 6);
    codigo.text = [](const reports::Row &r) { return QString::number(r.value(f("codigo")).toLongLong()).rightJustified(6); };
    Column nome = textColumn("nome", "Cliente/Fornecedor", 40);
    nome.text = [](const reports::Row &r) { return r.value(f("nome")).toString().trimmed(); };
    l.columns = {nota, textColumn("empr", "Emp", 3), emissao, codigo, nome, moneyColumn("toticms", "ICMS"),
                 moneyColumn("totipi", "IPI"), moneyColumn("totnota", "Total da nota")};
    l.groupField = groupField;
    // Cancnota has no group field and gets neither header nor footer; it passes an empty
    // groupTitle, which must not be called.
    if (!groupField.isEmpty()) {
        l.groupHeader = [groupTitle](const reports::BandContext &ctx) { return QStringList{groupTitle(*ctx.row)}; };
        // Copies of the columns and the width, because l is a local and a reference to it would
        // not outlive this function.
        l.groupFooter = [cols = l.columns, width = l.format.width](const reports::BandContext &ctx) {
            return QStringList{sumsLine(QStringLiteral("Total:"), ctx.groupRows, cols, width), QString()};
        };
    }
    l.summary = [cols = l.columns, width = l.format.width](const reports::BandContext &ctx) {
        QList<const reports::Row *> all;
        for (const reports::Row &r : ctx.data->rows)
            all << &r;
        return QStringList{QString(width, u'-'),
                           sumsLine(QStringLiteral("Total geral (%1 notas):").arg(ctx.data->size()), all, cols, width)};
    };
    return l;
}

} // namespace

void registerRnotcancLayouts()
{
    // Reached both from the window registration and from rnotcancPages(); the flag keeps the
    // layouts from being added twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &reg = reports::ReportRegistry::instance();
    reg.add(f("Cancnota"), [] {
        return base(f("Cancnota"), QStringLiteral("NOTAS FISCAIS CANCELADAS POR NÚMERO"), QString(), {});
    });
    reg.add(f("Cancdata"), [] {
        return base(f("Cancdata"), QStringLiteral("NOTAS FISCAIS CANCELADAS POR DATA DE EMISSÃO"), f("emissao"),
                    [](const reports::Row &r) {
                        const QDate d = r.value(f("emissao")).toDate();
                        return QStringLiteral("Emissão: ") + (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
                    });
    });
    reg.add(f("Cancnome"), [] {
        return base(f("Cancnome"), QStringLiteral("NOTAS FISCAIS CANCELADAS POR CLIENTE/FORNECEDOR"), f("nome"),
                    [](const reports::Row &r) { return QStringLiteral("Cliente/Fornecedor: ") + r.value(f("nome")).toString().trimmed(); });
    });
}

reports::ReportPages rnotcancPages(const reports::Dataset &rows, const RnotcancCriteria &c, QDate date)
{
    // Makes sure the layouts exist even when no window registration has run, so find() can look up
    // the name of each of the three orders.
    registerRnotcancLayouts();
    const auto layout = reports::ReportRegistry::instance().find(rnotcancLayoutName(c.order));
    return layout->layOut(rows, date);
}

} // namespace fat::cancellation
