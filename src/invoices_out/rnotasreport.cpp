/*
 * Turns the criteria into one SQL statement, reads its result into a Dataset and lays that out
 * with one of five registered layouts. The column order of the SELECT in rnotasSql() is the order
 * rnotasRows() reads by position, and the names given there are the ones the layouts look up. Sums
 * come from the database on the rows themselves, so the layouts print them and add nothing.
 * Partition, sort order and layout group all follow RnotasOrder and must be changed together.
 */
#include "invoices_out/rnotasreport.h"

#include "data/database.h"
#include "printing/masks.h"
#include "reports/registry.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fat::invoices_out {

using reports::Column;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

// The group each order sums over, as SQL over the joined rows.
QString groupExpr(RnotasOrder o, const QString &partner)
{
    switch (o) {
    // An invoice is identified by company and number together, so equal numbers of two companies
    // are summed apart. The layout of this order has no group bands and does not print this sum.
    case RnotasOrder::Numero: return QStringLiteral("n.empr, n.nota");
    case RnotasOrder::Emissao: return QStringLiteral("n.emissao");
    case RnotasOrder::Parceiro: return partner;
    case RnotasOrder::Custo: return QStringLiteral("n.custo");
    }
    return {};
}

// Each order begins with the columns its group is made of, which keeps the rows of a group next to
// each other for the layout's group bands. Number, company and item then keep the lines of one
// invoice together.
QString orderExpr(RnotasOrder o, const QString &partner)
{
    switch (o) {
    case RnotasOrder::Numero: return QStringLiteral("n.nota, n.empr, c.item");
    case RnotasOrder::Emissao: return QStringLiteral("n.emissao, n.nota, n.empr, c.item");
    case RnotasOrder::Parceiro: return partner + QStringLiteral(", n.nota, n.empr, c.item");
    case RnotasOrder::Custo: return QStringLiteral("n.custo, n.nota, n.empr, c.item");
    }
    return {};
}

} // namespace

// Builds the text and the bound values side by side: each question mark needs its value at the
// same position in the list. Earlier content of values is replaced.
QString rnotasSql(data::Database &db, const RnotasCriteria &c, QVariantList &values)
{
    // Any direction other than 'E' is read as outgoing. It decides the partner column, the table
    // its name comes from and which partner filter may apply.
    const bool saida = c.entsaida != u'E';
    const QString partner = saida ? QStringLiteral("n.clie") : QStringLiteral("n.forn");
    const QString partnerTable = saida ? QStringLiteral("geral.clientes") : QStringLiteral("geral.forneced");
    const QString partnerCode = saida ? QStringLiteral("clie") : QStringLiteral("forn");
    const bool withPartner = db.dictionary().contains(partnerTable);
    const data::FieldDef dateField{QStringLiteral("emissao"), data::FieldType::Date, 8, 0};

    QString sql = QStringLiteral("SELECT n.nota, n.emissao, %1, c.item, c.punit, c.qtde, c.ptotal, n.totnota, n.custo, ")
                      .arg(partner);
    // When the dictionary lacks the partner table, an empty text takes the place of the name, so
    // the later columns keep their positions; the join below is left out on the same condition.
    sql += withPartner ? QStringLiteral("p.nome, ") : QStringLiteral("'', ");
    // The window sums leave every item line as its own row and cover only the rows that pass the
    // WHERE. With lines of 10 and 5 in one group and 20 in another, the rows carry 15, 15 and 20
    // as group sum and 35 as grand total. The join includes entsaida, so an incoming and an
    // outgoing invoice with the same number stay apart.
    sql += QStringLiteral("m.nome, cc.nome, SUM(c.ptotal) OVER (PARTITION BY %1), SUM(c.ptotal) OVER () "
                          "FROM fatura.nota n JOIN fatura.compnota c "
                          "ON c.empr = n.empr AND c.nota = n.nota AND c.entsaida = n.entsaida ")
               .arg(groupExpr(c.order, partner));
    if (withPartner)
        sql += QStringLiteral("LEFT JOIN %1 p ON p.%2 = %3 ").arg(partnerTable, partnerCode, partner);
    // Left joins keep an item line whose material or cost centre is not registered; its name comes
    // out empty. They count on one match per code, as a second one would repeat the line and raise
    // the sums.
    sql += QStringLiteral("LEFT JOIN geral.material m ON m.item = c.item "
                          "LEFT JOIN geral.custos cc ON cc.custo = UPPER(n.custo) "
                          "WHERE n.nato >= ? AND n.nato <= ? AND n.emissao >= ? AND n.emissao <= ? "
                          "AND n.cancela = ? AND n.entsaida = ?");
    // Six values for the six question marks above, in their order. The optional conditions below
    // append text and value together.
    values = {db.decimalToSql(Decimal(c.naturini), 0), db.decimalToSql(Decimal(c.naturfim), 0),
              db.toSql(dateField, c.dataini), db.toSql(dateField, c.datafim),
              db.toSql(data::FieldDef{QStringLiteral("cancela"), data::FieldType::Logical, 1, 0}, false),
              QString(saida ? u'S' : u'E')};
    // A customer counts only for outgoing invoices and a supplier only for incoming ones, so a
    // choice left in the other list has no effect.
    if (saida && c.clie != 0) {
        sql += QStringLiteral(" AND n.clie = ?");
        values << db.decimalToSql(Decimal(c.clie), 0);
    }
    if (!saida && c.forn != 0) {
        sql += QStringLiteral(" AND n.forn = ?");
        values << db.decimalToSql(Decimal(c.forn), 0);
    }
    if (!c.custo.isEmpty()) {
        sql += QStringLiteral(" AND n.custo = ?");
        values << c.custo;
    }
    sql += QStringLiteral(" ORDER BY ") + orderExpr(c.order, partner);
    return sql;
}

// Returns false with the driver's text if the statement cannot be prepared or executed; out then
// has its columns but no rows. The error pointer may be null.
bool rnotasRows(data::Database &db, const RnotasCriteria &c, reports::Dataset &out, QString *error)
{
    QVariantList values;
    const QString sql = rnotasSql(db, c, values);
    out = reports::Dataset();
    out.columns = {f("nota"), f("emissao"), f("parceiro"), f("item"), f("punit"), f("qtde"), f("ptotal"),
                   f("totnota"), f("custo"), f("nomeparceiro"), f("nomeitem"), f("nomecusto"),
                   f("totgrupo"), f("totgeral")};
    // Keys and the date's field made once, values read straight from the statement: a year
    // reads hundreds of thousands of rows.
    const QStringList &k = out.columns;
    const data::FieldDef dateField{f("emissao"), data::FieldType::Date, 8, 0};
    // Decimal places by column position: punit 6, qtde and ptotal 3, totnota 2. A -1 marks a
    // column that is not a decimal. The date and the partner code, positions 1 and 2, are handled
    // before this table is consulted.
    static const int decimals[] = {-1, -1, 0, -1, 6, 3, 3, 2, -1, -1, -1, -1, 3, 3};
    QSqlQuery q = db.query();
    // Rows are read once from first to last, so the driver need not keep those already passed. It
    // has to be set before exec().
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        reports::Row r;
        r.reserve(14);
        // The grand total is the same on every row: the first one carries it.
        const int fields = out.rows.isEmpty() ? 14 : 13;
        // Position 13 is totgeral. The summary band takes it from the first row, so that row must
        // stay first after reading.
        for (int i = 0; i < fields; ++i) {
            const QVariant v = q.value(i);
            // The date passes through the field definition, so the layouts get a date value
            // whatever form the database stores it in.
            if (i == 1)
                r.insert(k.at(i), db.fromSql(dateField, v));
            else if (i == 2)
                r.insert(k.at(i), db.decimalFromSql(v, 0).toInteger());
            else if (decimals[i] >= 0)
                r.insert(k.at(i), QVariant::fromValue(db.decimalFromSql(v, decimals[i])));
            else
                r.insert(k.at(i), v.toString());
        }
        out.rows.append(std::move(r));
    }
    return true;
}

// Only the partner order depends on the direction. The names must match those in
// registerRnotasLayouts(), because rnotasPages() uses the layout it finds without a test.
QString rnotasLayoutName(RnotasOrder order, QChar entsaida)
{
    switch (order) {
    case RnotasOrder::Numero: return QStringLiteral("Rnotas");
    case RnotasOrder::Emissao: return QStringLiteral("Rnotadat");
    case RnotasOrder::Parceiro: return entsaida == u'E' ? QStringLiteral("Rnotafor") : QStringLiteral("Rnotacli");
    case RnotasOrder::Custo: return QStringLiteral("Rnotacst");
    }
    return {};
}

namespace {

// The sums are held with three decimals; the mask shows two.
QString money(const QVariant &v) { return printing::formatNumber(v.value<Decimal>(), u"999,999,999.99"); }

// Splits the code into groups of 5, 3 and 3: "12345678901" becomes "12345.678.901". A shorter code
// is padded with spaces first, so the points keep their places. A blank code gives an empty text,
// which the cost-centre header tests for.
QString custoText(const QString &c)
{
    if (c.trimmed().isEmpty())
        return {};
    const QString s = c.leftJustified(11, u' ');
    return s.left(5) + u'.' + s.mid(5, 3) + u'.' + s.mid(8, 3);
}

// Headings are decoded as UTF-8 because some carry accents; the field names are plain ASCII.
Column textColumn(const char *field, const char *heading, int width)
{
    Column c;
    c.field = f(field);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    return c;
}

Column numberColumn(const char *field, const char *heading, int width, int decimals)
{
    Column c = textColumn(field, heading, width);
    c.kind = Column::Kind::Number;
    c.decimals = decimals;
    return c;
}

// The common body: one line per item line; the group's sum under each group and the
// total at the end.
reports::ReportLayout base(const QString &name, const QString &title, const QString &groupField,
                           const std::function<QString(const reports::Row &)> &groupTitle)
{
    reports::ReportLayout l;
    l.name = name;
    l.title = title;
    // The nine column widths below add up to 124, which leaves 8 of the 132 positions, one for
    // each gap between columns. The dashes of the summary fill the same 132.
    l.format = {66, 132};
    Column nota = textColumn("nota", "Nota", 10);
    nota.text = [](const reports::Row &r) { return r.value(f("nota")).toString().trimmed().rightJustified(10, u' '); };
    Column partner = textColumn("parceiro", "Parceiro", 26);
    // Code and separator take 9 of the 26 positions, so 17 are left for the name: code 42 gives
    // four spaces, "42 - " and the name.
    partner.text = [](const reports::Row &r) {
        return QString::number(r.value(f("parceiro")).toLongLong()).rightJustified(6, u' ') + QStringLiteral(" - ")
               + r.value(f("nomeparceiro")).toString().trimmed();
    };
    Column custo = textColumn("custo", "C. custo", 13);
    custo.text = [](const reports::Row &r) { return custoText(r.value(f("custo")).toString()); };
    Column emissao = textColumn("emissao", "Emissão", 10);
    emissao.kind = Column::Kind::Date;
    l.columns = {nota, emissao, partner, textColumn("item", "Item", 15), textColumn("nomeitem", "Descrição", 16),
                 numberColumn("qtde", "Qtde", 11, 3), numberColumn("punit", "Unitário", 11, 2),
                 numberColumn("ptotal", "Total", 12, 2), custo};
    l.groupField = groupField;
    // Without a group field no bands are set, so the empty groupTitle that Rnotas passes is never
    // called. Otherwise the header keeps its own copy, since it runs after this function has
    // returned.
    if (!groupField.isEmpty()) {
        l.groupHeader = [groupTitle](const reports::BandContext &ctx) { return QStringList{groupTitle(*ctx.row)}; };
        // Any row of the group will do here, as each one carries the group's sum. The empty second
        // line separates the groups.
        l.groupFooter = [](const reports::BandContext &ctx) {
            return QStringList{reports::fitRight(QStringLiteral("Total: ") + money(ctx.row->value(f("totgrupo"))), 120),
                               QString()};
        };
    }
    l.summary = [](const reports::BandContext &ctx) {
        // An empty selection has no first row to read the total from, so zero is printed.
        const QString total = ctx.data->isEmpty() ? money(QVariant::fromValue(Decimal()))
                                                  : money(ctx.data->rows.first().value(f("totgeral")));
        return QStringList{QString(132, u'-'), reports::fitRight(QStringLiteral("Total geral: ") + total, 120)};
    };
    return l;
}

QString dateOf(const reports::Row &r)
{
    const QDate d = r.value(f("emissao")).toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

void registerRnotasLayouts()
{
    // rnotasPages() calls this every time; the flag makes later calls return at once, so each
    // layout is added a single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &reg = reports::ReportRegistry::instance();
    reg.add(f("Rnotas"), [] {
        return base(f("Rnotas"), QStringLiteral("NOTAS FISCAIS EMITIDAS POR NÚMERO"), QString(), {});
    });
    reg.add(f("Rnotadat"), [] {
        return base(f("Rnotadat"), QStringLiteral("NOTAS FISCAIS EMITIDAS POR DATA DE EMISSÃO"), f("emissao"),
                    [](const reports::Row &r) { return QStringLiteral("Emissão: ") + dateOf(r); });
    });
    // Returns the header function with its own copy of the label, which is still needed when the
    // bands are drawn. Code 42 under "Cliente: " gives "Cliente: 42 - " and the name.
    const auto partner = [](const QString &label) {
        return [label](const reports::Row &r) {
            return label + QString::number(r.value(f("parceiro")).toLongLong()) + QStringLiteral(" - ")
                   + r.value(f("nomeparceiro")).toString().trimmed();
        };
    };
    // Customer and supplier layouts group on the same field, parceiro, since the query puts the
    // code of either one there.
    reg.add(f("Rnotacli"), [partner] {
        return base(f("Rnotacli"), QStringLiteral("NOTAS FISCAIS EMITIDAS POR CLIENTE"), f("parceiro"),
                    partner(QStringLiteral("Cliente: ")));
    });
    reg.add(f("Rnotafor"), [partner] {
        return base(f("Rnotafor"), QStringLiteral("NOTAS FISCAIS EMITIDAS POR FORNECEDOR"), f("parceiro"),
                    partner(QStringLiteral("Fornecedor: ")));
    });
    reg.add(f("Rnotacst"), [] {
        return base(f("Rnotacst"), QStringLiteral("NOTAS FISCAIS EMITIDAS POR CENTRO DE CUSTO"), f("custo"),
                    [](const reports::Row &r) {
                        const QString custo = custoText(r.value(f("custo")).toString());
                        // Invoices without a cost centre form a group of their own and get a
                        // readable title instead of a bare label.
                        if (custo.isEmpty())
                            return QStringLiteral("Centro de custo: nenhum");
                        return QStringLiteral("Centro de custo: ") + custo + QStringLiteral(" - ")
                               + r.value(f("nomecusto")).toString().trimmed();
                    });
    });
}

// The criteria must be those the rows were read with: another order would pick a layout whose
// groups do not match the sort and the sums in the rows.
reports::ReportPages rnotasPages(const reports::Dataset &rows, const RnotasCriteria &c, QDate date)
{
    registerRnotasLayouts();
    const auto layout = reports::ReportRegistry::instance().find(rnotasLayoutName(c.order, c.entsaida));
    return layout->layOut(rows, date);
}

} // namespace fat::invoices_out
