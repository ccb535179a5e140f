/*
 * Builds the order listings and the detailed order report, from the selection to laid-out pages.
 * orderReportPages has readOrderReport run the statement of orderReportSql and decode it into a
 * dataset, then lays that out with the registered layout that orderReportLayout names. The column
 * lists here drive both the SELECT and its decoding, so they tie the two together by position. The
 * layouts group and count adjacent rows, and so rely on the sort order the query sets.
 */
#include "orderviews/orderreports.h"

#include "data/database.h"
#include "printing/masks.h"
#include "reports/registry.h"

namespace fat::orderviews {

using reports::Column;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }

struct Flavour
{
    const char *layout;
    const char *title;
};

// Indexed by the value of OrderReportOrder: number, issue date, customer. The entries must stay in
// the order of that enum.
const Flavour Relacao[] = {{"Rpedidos", "RELAÇÃO DE PEDIDOS POR NÚMERO"},
                           {"Rpedemis", "RELAÇÃO DE PEDIDOS POR DATA DE EMISSÃO"},
                           {"Rpedclie", "RELAÇÃO DE PEDIDOS POR CLIENTE"}};
const Flavour Detalhado = {"Rpeddeta", "PEDIDO DETALHADO"};

// The order of the names is the order of the selected columns, and readOrderReport decodes by the
// same position. DetailHeader and DetailLine must share no name, since a row holds its values by
// field name and the later one would overwrite the earlier.
const QStringList HeaderColumns = {f("nped"), f("emissao"), f("clie"), f("totpedi"), f("situacao"), f("empr")};
const QStringList DetailHeader = {f("nped"), f("emissao"), f("hora"), f("clie"), f("totpedi"), f("situacao")};
const QStringList DetailLine = {f("item"), f("qtde"), f("qtda"), f("punit"), f("percdesc"), f("valodesc"), f("nomeitem")};

Column col(const char *field, const char *heading, int width, Column::Kind kind = Column::Kind::Text, int decimals = 0)
{
    Column c;
    c.field = f(field);
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

QString cell(const reports::Row &r, const char *field) { return r.value(f(field)).toString(); }

// The code is right-aligned in six places so that codes line up down the column: 42 gets four
// spaces before it. Headings trim the result to drop that padding.
QString customerText(const reports::Row &r)
{
    return QStringLiteral("%1 - %2").arg(r.value(f("clie")).toInt(), 6).arg(cell(r, "nome").trimmed());
}

QString money(const Decimal &d) { return printing::formatNumber(d, u"9,999,999,999.99").trimmed(); }

// Adds the order value once per row, which is right only where each row is a whole order, as in
// the listings. The detailed rows repeat totpedi on every line of an order.
Decimal sum(const QList<const reports::Row *> &rows)
{
    Decimal total;
    for (const reports::Row *r : rows)
        total = total + r->value(f("totpedi")).value<Decimal>();
    return total;
}

reports::ReportLayout relacaoLayout(int order)
{
    // An order value outside 0 to 2 is clamped to the nearest listing instead of reading past the
    // table.
    const Flavour &fl = Relacao[qBound(0, order, 2)];
    reports::ReportLayout l;
    l.name = f(fl.layout);
    l.title = QString::fromUtf8(fl.title);
    l.format = {66, 100};
    using K = Column::Kind;
    Column nped = col("nped", "Pedido", 10);
    Column clie = col("clie", "Cliente", 40);
    clie.text = customerText;
    Column situacao = col("situacao", "Situação", 21);
    situacao.text = [](const reports::Row &r) { return situacaoLabel(cell(r, "situacao")); };
    l.columns = {nped, col("emissao", "Emissão", 10, K::Date), clie, situacao, col("totpedi", "Valor", 14, K::Number, 2)};
    // Only the customer listing has groups. Its query sorts by p.clie first, which keeps one
    // customer's orders together under a single heading and subtotal.
    if (OrderReportOrder(order) == OrderReportOrder::Cliente) {
        l.groupField = f("clie");
        l.groupHeader = [](const reports::BandContext &ctx) {
            return QStringList{QStringLiteral("Cliente: ") + customerText(*ctx.row).trimmed()};
        };
        // The empty second string leaves a blank line after each customer's total.
        l.groupFooter = [](const reports::BandContext &ctx) {
            return QStringList{reports::fitRight(QStringLiteral("Total do cliente: ") + money(sum(ctx.groupRows)), 99),
                               QString()};
        };
    }
    // The row count serves as the number of orders because the listing query yields one row per
    // order.
    l.summary = [](const reports::BandContext &ctx) {
        QList<const reports::Row *> all;
        for (const reports::Row &r : ctx.data->rows)
            all << &r;
        const int w = ctx.format.width;
        return QStringList{QString(w, u'-'),
                           reports::spread(QStringLiteral("Pedidos: %1").arg(ctx.data->size()),
                                           QStringLiteral("Total: ") + reports::fitRight(money(sum(all)), 16), w - 1)};
    };
    return l;
}

reports::ReportLayout detalhadoLayout()
{
    reports::ReportLayout l;
    l.name = f(Detalhado.layout);
    l.title = QString::fromUtf8(Detalhado.title);
    l.format = {66, 132};
    using K = Column::Kind;
    l.columns = {col("item", "Material", 15),
                 col("nomeitem", "Nome", 40),
                 col("qtde", "Qtde", 14, K::Number, 3),
                 col("qtda", "Atendida", 14, K::Number, 3),
                 col("punit", "Pr. unitário", 16, K::Number, 2),
                 col("percdesc", "% desc.", 7, K::Number, 2),
                 col("valodesc", "Desconto", 14, K::Number, 2)};
    // One block per order: its header, then its lines.
    l.groupField = f("nped");
    // The order's own fields are repeated on each of its line rows, so the row at hand is enough
    // to fill the heading.
    l.groupHeader = [](const reports::BandContext &ctx) {
        const reports::Row &r = *ctx.row;
        const QDate d = r.value(f("emissao")).toDate();
        return QStringList{
            QStringLiteral("Pedido: %1  Emissão: %2  Hora: %3  Cliente: %4  Situação: %5  Valor: %6")
                .arg(cell(r, "nped").trimmed(), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                     cell(r, "hora"), customerText(r).trimmed(), situacaoLabel(cell(r, "situacao")),
                     money(r.value(f("totpedi")).value<Decimal>()))};
    };
    l.groupFooter = [](const reports::BandContext &) { return QStringList{QString()}; };
    l.summary = [](const reports::BandContext &ctx) {
        QStringList orders;
        // Counts an order when its number differs from the last one noted. Rows numbered 101, 101,
        // 102 give 2 orders and 3 items. This needs the lines of an order to be adjacent, as the
        // query sorts them.
        for (const reports::Row &r : ctx.data->rows)
            if (orders.isEmpty() || orders.last() != cell(r, "nped"))
                orders << cell(r, "nped");
        const int w = ctx.format.width;
        return QStringList{QString(w, u'-'),
                           QStringLiteral("Pedidos: %1   Itens: %2").arg(orders.size()).arg(ctx.data->size())};
    };
    return l;
}

} // namespace

// A letter other than A, P or N, lower case included, is shown as it is, and an empty one stays
// empty.
QString situacaoLabel(const QString &letter)
{
    if (letter == u"A")
        return QStringLiteral("Totalmente atendido");
    if (letter == u"P")
        return QStringLiteral("parcialmente atendido");
    if (letter == u"N")
        return QStringLiteral("Não atendido");
    return letter;
}

QString orderReportLayout(OrderReportKind kind, OrderReportOrder order)
{
    // The detailed report has a single layout; the chosen order then changes only the sorting of
    // its rows.
    if (kind == OrderReportKind::Detalhado)
        return f(Detalhado.layout);
    return f(Relacao[qBound(0, int(order), 2)].layout);
}

// Returns the statement with a ? for each value and puts the values into `bound`, if given, in the
// same sequence. Each condition must therefore add its text and its value together.
QString orderReportSql(data::Database &db, const OrderReportSelection &s, QVariantList *bound)
{
    const data::TableDef &def = db.dictionary().require(f("fatura.pedidos"));
    const bool detail = s.kind == OrderReportKind::Detalhado;
    QStringList cols;
    for (const QString &c : detail ? DetailHeader : HeaderColumns)
        cols << QStringLiteral("p.") + c;
    if (detail)
        for (const QString &c : DetailLine)
            cols << QStringLiteral("l.") + c;
    const bool customers = db.dictionary().contains(f("geral.clientes"));
    // The name column is selected even without a customer table, as NULL, because the reader
    // expects it right after the listed columns.
    cols << (customers ? QStringLiteral("c.nome") : QStringLiteral("NULL"));
    QString from = QStringLiteral("fatura.pedidos p");
    // A line belongs to the order of its company and number.
    if (detail)
        from += QStringLiteral(" JOIN fatura.compedi l ON l.empr = p.empr AND l.nped = p.nped");
    // Codes may repeat in imported customers: the first one answers for the code.
    if (customers)
        from += QStringLiteral(" LEFT JOIN geral.clientes c ON c.id = "
                               "(SELECT MIN(x.id) FROM geral.clientes x WHERE x.clie = p.clie)");
    QVariantList binds{s.empr};
    QStringList where{QStringLiteral("p.empr = ?")};
    const data::FieldDef &emissao = *def.field(f("emissao"));
    // Either date may be left invalid to keep that end open. Both ends are inclusive, and once one
    // is set an order with a null issue date drops out.
    if (s.dataini.isValid()) {
        where << QStringLiteral("p.emissao >= ?");
        binds << db.toSql(emissao, s.dataini);
    }
    if (s.datafim.isValid()) {
        where << QStringLiteral("p.emissao <= ?");
        binds << db.toSql(emissao, s.datafim);
    }
    // A negative code means all customers; 0 is a real filter that selects the orders holding code
    // 0.
    if (s.clie >= 0) {
        where << QStringLiteral("p.clie = ?");
        binds << db.decimalToSql(Decimal(s.clie), 0);
    }
    if (!s.situacao.isEmpty()) {
        where << QStringLiteral("p.situacao = ?");
        binds << s.situacao;
    }
    // The ids at the end settle ties, so orders with equal sort values keep a fixed sequence.
    QString order;
    switch (s.order) {
    case OrderReportOrder::Numero: order = QStringLiteral("p.nped, p.id"); break;
    case OrderReportOrder::Emissao: order = QStringLiteral("p.emissao, p.nped, p.id"); break;
    case OrderReportOrder::Cliente: order = QStringLiteral("p.clie, p.nped, p.id"); break;
    }
    if (detail)
        order += QStringLiteral(", l.id");
    if (bound)
        *bound = binds;
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(cols.join(QStringLiteral(", ")), from, where.join(QStringLiteral(" AND ")), order);
}

bool readOrderReport(data::Database &db, const OrderReportSelection &s, reports::Dataset &out, QString *error)
{
    // Both tables are required, even for the listings, which read only the orders. Past this point
    // the require calls below find their tables.
    if (!db.dictionary().contains(f("fatura.pedidos")) || !db.dictionary().contains(f("fatura.compedi"))) {
        if (error)
            *error = QStringLiteral("As tabelas de pedidos não estão instaladas.");
        return false;
    }
    QVariantList binds;
    const QString sql = orderReportSql(db, s, &binds);
    const bool detail = s.kind == OrderReportKind::Detalhado;
    const data::TableDef &ped = db.dictionary().require(f("fatura.pedidos"));
    const data::TableDef &lin = db.dictionary().require(f("fatura.compedi"));
    QList<const data::FieldDef *> defs;
    // Rows are gathered in a local dataset and moved to `out` only on success, so a failed read
    // leaves the caller's data as it was.
    reports::Dataset d;
    // These loops must pick the lists just as orderReportSql does: defs.at(k) describes the
    // selected column k.
    for (const QString &c : detail ? DetailHeader : HeaderColumns) {
        d.columns << c;
        defs << ped.field(c);
    }
    if (detail)
        for (const QString &c : DetailLine) {
            d.columns << c;
            defs << lin.field(c);
        }
    d.columns << f("nome");
    QStringList names;
    const bool ok = db.selectRows(sql, binds, &names, [&](const QVariantList &v) {
        reports::Row r;
        r.reserve(d.columns.size());
        for (int k = 0; k < defs.size(); ++k) {
            const data::FieldDef &fd = *defs.at(k);
            // Tested before the numeric case so that the customer code is stored as a plain int,
            // which customerText reads back with toInt.
            if (fd.name == u"clie")
                r.insert(fd.name, int(db.decimalFromSql(v.at(k), 0).toInteger()));
            else if (fd.type == data::FieldType::Numeric)
                r.insert(fd.name, QVariant::fromValue(db.decimalFromSql(v.at(k), fd.decimals)));
            else
                r.insert(fd.name, db.fromSql(fd, v.at(k)));
        }
        // The name follows the described columns, so its index equals their count. It has no field
        // definition here and is read directly, with NULL becoming an empty text.
        const QVariant name = v.at(defs.size());
        r.insert(f("nome"), name.isNull() ? QString() : name.toString());
        d.rows.append(std::move(r));
    }, error);
    if (ok)
        out = std::move(d);
    return ok;
}

bool orderReportPages(data::Database &db, const OrderReportSelection &s, reports::ReportPages &pages, QString *error,
                      QDate date)
{
    reports::Dataset data;
    // Reading comes first, so on failure `pages` is left untouched and the reason is in `error`.
    if (!readOrderReport(db, s, data, error))
        return false;
    const QString name = orderReportLayout(s.kind, s.order);
    auto layout = reports::ReportRegistry::instance().find(name);
    // Registers the layouts on first need, so the report works even if nobody registered them
    // beforehand. The second find must then succeed, as its result is used unchecked: each name
    // orderReportLayout returns has to be registered below.
    if (!layout) {
        registerOrderReportLayouts(reports::ReportRegistry::instance());
        layout = reports::ReportRegistry::instance().find(name);
    }
    pages = layout->layOut(data, date);
    return true;
}

void registerOrderReportLayouts(reports::ReportRegistry &registry)
{
    for (int order = 0; order < 3; ++order)
        registry.add(f(Relacao[order].layout), [order] { return relacaoLayout(order); });
    registry.add(f(Detalhado.layout), detalhadoLayout);
}

} // namespace fat::orderviews
