/*
 * Turns an order into printed pages by way of a flat dataset. pedidoRows copies the order, its
 * lines and the rows looked up for them into rows keyed "field" or "alias.field", and the
 * callbacks built in pedidoLayout read those same keys back by name, so a key renamed on one side
 * must be renamed on the other. The page header and the summary read just the first row, which
 * works because the order's fields are repeated on every row. pedidoPages runs the whole path: it
 * registers the layout, builds the rows, then lays them out.
 */
#include "orders/orderprint.h"

#include "data/database.h"
#include "data/error.h"
#include "reports/registry.h"
#include "ui/session.h"

#include <QDir>

namespace fat::orders {

using data::Filter;

namespace {

QString f(const char *name) { return QString::fromLatin1(name); }
// Wrapping keeps the exact Decimal in the row; readers take it back with value<Decimal>(), as the
// summary does with rfret.
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

std::optional<data::Row> firstOf(data::Database &db, const QString &table, const Filter &filter)
{
    // A database whose dictionary lacks the table counts as having no related row, so the order
    // still prints without those fields.
    if (!db.dictionary().contains(table))
        return std::nullopt;
    // The limit goes on a copy, leaving the caller's filter as it was.
    return db.table(table).first(Filter(filter).limit(1));
}

// The related row's fields under "<alias>.<field>".
void relate(reports::Row &r, const QString &alias, const std::optional<data::Row> &related)
{
    // Without a related row no "alias.field" keys are added at all, which is one reason the rows
    // of a dataset can differ in their fields.
    if (!related)
        return;
    for (const QString &field : related->fieldNames())
        r.insert(alias + u'.' + field, related->value(field));
}

QString cnpj(const QString &cgc)
{
    // Padding to 14 keeps the width constant for a short number. "12345678000195" gives "12 345
    // 678/0001 95"; an empty one gives only the slash among spaces.
    const QString c = cgc.leftJustified(14, u' ');
    return c.mid(0, 2) + u' ' + c.mid(2, 3) + u' ' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u' ' + c.mid(12, 2);
}

QString text(const reports::Row &r, const char *field) { return r.value(f(field)).toString().trimmed(); }
QString amount(const reports::Row &r, const char *field, int decimals)
{
    return reports::formatValue(r.value(f(field)), reports::Column::Kind::Number, decimals);
}

reports::ReportLayout pedidoLayout()
{
    reports::ReportLayout l;
    l.name = f("Pedido");
    l.title = f("PEDIDO");
    l.format = {66, 110};
    using K = reports::Column::Kind;
    l.columns = {
        {f("item"), f("Material"), 15, K::Text, 0, {}},
        {f("nomeitem"), QStringLiteral("Descrição"), 30, K::Text, 0, {}},
        {f("unid"), f("UN"), 3, K::Text, 0, {}},
        {f("qtde"), f("Qtde"), 12, K::Number, 3, {}},
        {f("punit"), QStringLiteral("Pr. unitário"), 13, K::Number, 2, {}},
        {f("ipi"), f("% IPI"), 6, K::Number, 2, {}},
        {f("peso"), f("Peso"), 9, K::Number, 3, {}},
        {f("ptotal"), f("Total"), 13, K::Number, 2, {}},
    };
    // The lambda takes its copy of l here, so the format and columns must already be filled in. A
    // reference would dangle once pedidoLayout returns.
    l.pageHeader = [l](const reports::BandContext &ctx) {
        const int w = ctx.format.width;
        QStringList lines;
        // The order's fields are the same on every row, so the first will do. With no rows an
        // empty row stands in and the captions print without values.
        const reports::Row *r = ctx.data && !ctx.data->rows.isEmpty() ? &ctx.data->rows.first() : nullptr;
        const reports::Row none;
        const reports::Row &o = r ? *r : none;
        lines << reports::spread(text(o, "empresa.razao"), QStringLiteral("Página %1 de %2").arg(ctx.pageNumber).arg(ctx.pageCount), w);
        lines << reports::spread(QStringLiteral("PEDIDO Nº ") + text(o, "nped"),
                                 QStringLiteral("Emissão: ") + reports::formatValue(o.value(f("emissao")), K::Date, 0)
                                     + QStringLiteral(" ") + text(o, "hora"),
                                 w);
        lines << QStringLiteral("Cliente: ") + text(o, "clie") + QStringLiteral(" - ") + text(o, "clientes.nome")
                     + QStringLiteral("  CNPJ: ") + cnpj(o.value(f("clientes.cgc")).toString());
        lines << QStringLiteral("Endereço: ") + text(o, "clientes.logra") + QStringLiteral(" - ") + text(o, "clientes.bair")
                     + QStringLiteral(" - ") + text(o, "clientes.cida") + u'/' + text(o, "clientes.esta")
                     + QStringLiteral("  Fone: ") + text(o, "clientes.fone1");
        lines << QStringLiteral("Prazo de entrega: ") + reports::formatValue(o.value(f("entrega")), K::Date, 0)
                     + QStringLiteral("  Comissionado: ") + text(o, "comissio.nome");
        lines << QString(w, u'=');
        lines << l.columnLine(nullptr);
        lines << QString(w, u'-');
        return lines;
    };
    // Both branches return a list of exactly one string, so a filler row still takes up its line
    // of the form.
    l.detail = [l](const reports::BandContext &ctx) {
        // The rows that only fill the form print blank.
        if (!ctx.row || ctx.row->value(f("item")).toString().trimmed().isEmpty())
            return QStringList{QString()};
        return QStringList{l.columnLine(ctx.row)};
    };
    l.summary = [](const reports::BandContext &ctx) {
        const int w = ctx.format.width;
        const reports::Row *r = ctx.data && !ctx.data->rows.isEmpty() ? &ctx.data->rows.first() : nullptr;
        // No rows means no order to total, and the summary is left out, rule included.
        if (!r)
            return QStringList();
        QStringList lines{QString(w, u'-')};
        // The three values on the right are fitted to 16 characters each, so that they line up
        // under one another.
        lines << reports::spread(QStringLiteral("Peso total: ") + amount(*r, "totpeso", 3),
                                 QStringLiteral("Valor total do produto: ") + reports::fitRight(amount(*r, "totpedi", 2), 16), w);
        // Only 2 means the recipient pays the freight; any other value prints as the issuer, the
        // same reading the order window gives it.
        lines << reports::spread(QStringLiteral("Frete por conta: ")
                                     + (r->value(f("rfret")).value<Decimal>() == Decimal(2) ? QStringLiteral("Destinatário")
                                                                                             : QStringLiteral("Emitente")),
                                 QStringLiteral("Valor total IPI: ") + reports::fitRight(amount(*r, "totipi", 2), 16), w);
        lines << reports::spread(QStringLiteral("Natureza da operação: ") + text(*r, "nato") + QStringLiteral(" - ")
                                     + text(*r, "natopera.nome"),
                                 QStringLiteral("Valor total do pedido: ") + reports::fitRight(amount(*r, "totgeral", 2), 16), w);
        // The text is split at its own line breaks before it is wrapped, so the breaks typed by
        // the user survive. Text of blanks alone drops the caption too.
        const QString obs = r->value(f("observa")).toString();
        if (!obs.trimmed().isEmpty()) {
            lines << QStringLiteral("Observações:");
            lines << reports::wrapToWidth(obs.split(u'\n'), w);
        }
        return lines;
    };
    return l;
}

} // namespace

// The customer, agent, operation and company are looked up once for the order, the material and
// its unit once for each line. Database errors are not caught here and reach the caller.
reports::Dataset pedidoRows(data::Database &db, const Order &order, int nproduto, const QString &logotipo,
                            const QString &cabecnota)
{
    const Pedido &p = order.pedido;
    reports::Dataset ds;
    // With full false the row goes without emissao, hora and entrega; the filler rows are made
    // that way.
    auto header = [&](reports::Row &r, bool full) {
        r.insert(f("nped"), p.nped);
        r.insert(f("clie"), p.clie);
        r.insert(f("observa"), p.observa);
        r.insert(f("totpedi"), dec(p.totpedi));
        r.insert(f("totgeral"), dec(p.totgeral));
        r.insert(f("totpeso"), dec(p.totpeso));
        r.insert(f("totipi"), dec(p.totipi));
        r.insert(f("nato"), p.nato);
        r.insert(f("vend"), p.vend);
        r.insert(f("rfret"), dec(p.rfret));
        if (full) {
            r.insert(f("emissao"), p.emissao);
            r.insert(f("hora"), p.hora);
            r.insert(f("entrega"), p.entrega);
        }
        r.insert(f("m.logotipo"), logotipo);
        r.insert(f("m.cabecnota"), cabecnota);
    };
    const std::optional<data::Row> cliente = firstOf(db, f("geral.clientes"), Filter().equal(f("clie"), p.clie));
    const std::optional<data::Row> agente = firstOf(db, f("geral.comissio"), Filter().equal(f("vend"), p.vend));
    const std::optional<data::Row> natureza = firstOf(db, f("geral.natopera"), Filter().equal(f("nato"), p.nato));
    const std::optional<data::Row> empresa = firstOf(db, f("geral.empresa"), Filter().equal(f("numero"), p.empr));
    auto related = [&](reports::Row &r) {
        relate(r, f("clientes"), cliente);
        relate(r, f("comissio"), agente);
        relate(r, f("natopera"), natureza);
        relate(r, f("empresa"), empresa);
    };
    for (const OrderLine &l : order.lines) {
        reports::Row r;
        header(r, true);
        r.insert(f("item"), l.item);
        r.insert(f("nomeitem"), l.nomeitem);
        r.insert(f("qtde"), dec(l.qtde));
        r.insert(f("punit"), dec(l.punit));
        r.insert(f("ipi"), dec(l.ipi));
        r.insert(f("peso"), dec(l.peso));
        r.insert(f("unid"), l.unid);
        r.insert(f("ptotal"), dec(l.ptotal));
        related(r);
        const std::optional<data::Row> m = firstOf(db, f("geral.material"), Filter().equal(f("item"), l.item));
        relate(r, f("material"), m);
        // The unit is found through the material's own unid, not the line's, so a line whose
        // material is unknown has no "unidade" fields.
        if (m)
            relate(r, f("unidade"), firstOf(db, f("geral.unidade"), Filter().equal(f("unid"), m->text(f("unid")))));
        ds.rows.append(r);
    }
    // One row per count from n to nproduto: n lines print nproduto + 1 rows.
    for (int k = int(order.lines.size()); k <= nproduto; ++k) {
        // With 3 lines and nproduto 5, k takes 3, 4 and 5 and three fillers follow the lines. With
        // more lines than nproduto the loop does not run and no line is dropped.
        reports::Row r;
        header(r, false);
        related(r);
        ds.rows.append(r);
    }
    // The columns are the union over all rows, in order of first appearance, because lines,
    // fillers and rows with a missing relation carry different keys.
    for (const reports::Row &r : std::as_const(ds.rows))
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (!ds.columns.contains(it.key()))
                ds.columns.append(it.key());
    return ds;
}

void registerPedidoLayout()
{
    // The flag lasts for the whole run, so calling this before each print adds the layout just
    // once.
    static bool done = false;
    if (done)
        return;
    done = true;
    reports::ReportRegistry::instance().add(f("Pedido"), [] { return pedidoLayout(); });
}

reports::ReportPages pedidoPages(data::Database &db, const Order &order, int nproduto, const QString &programDir)
{
    // Must come before find(), whose result is dereferenced below without a test.
    registerPedidoLayout();
    const data::Row &par = ui::Session::instance().parametr();
    const QDir dir(programDir);
    const QString logo = par.text(f("logotipo")).trimmed();
    const QString cabec = par.text(f("cabec")).trimmed();
    // Picture names are resolved against programDir. A blank name stays an empty string, as
    // filePath() would turn it into the path of the directory itself.
    const reports::Dataset ds = pedidoRows(db, order, nproduto, logo.isEmpty() ? QString() : dir.filePath(logo),
                                           cabec.isEmpty() ? QString() : dir.filePath(cabec));
    const std::optional<reports::ReportLayout> layout = reports::ReportRegistry::instance().find(f("Pedido"));
    return layout->layOut(ds);
}

} // namespace fat::orders
