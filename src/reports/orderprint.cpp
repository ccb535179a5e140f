/*
 * Reads one order from the database and shows it through the "Pedido" report layout. printOrder
 * runs the whole path: printRowCount and orderPictures supply settings, orderPrintRows builds the
 * dataset, orderPages lays it out and ReportOutput previews it. The dataset is flat: fields of the
 * order and its customer are repeated from row to row, so the page header and summary read them
 * from the first one. Joined fields carry a prefix such as "clientes.", and the layout must use
 * the same names.
 */
#include "reports/orderprint.h"

#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "core/masks.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QDir>

namespace fat::reports {

using data::Filter;
using reports::Column;

namespace {

// The names passed here are plain ASCII, so Latin-1 decoding suits them; headings with accents go
// through fromUtf8 in col.
QString f(const char *s) { return QString::fromLatin1(s); }

// orderPrintRows copies these lists field by field and builds the dataset's columns from them. A
// new order field that filler rows need as well must also go into FillerFields.
const QStringList HeaderFields = {f("nped"), f("clie"), f("emissao"), f("hora"), f("entrega"), f("rfret"), f("observa"),
                                  f("totpedi"), f("totgeral"), f("totipi"), f("totpeso"), f("nato"), f("vend")};
const QStringList LineFields = {f("item"), f("nomeitem"), f("qtde"), f("punit"), f("ipi"), f("peso"), f("unid"),
                                f("ptotal")};
// What a filler row keeps of the order.
const QStringList FillerFields = {f("nped"), f("clie"), f("observa"), f("totpedi"), f("totgeral"),
                                  f("totpeso"), f("totipi"), f("nato"), f("vend"), f("rfret")};
const QStringList CustomerFields = {f("nome"), f("fanta"), f("logra"), f("nume"), f("compl"), f("bair"),
                                    f("cida"), f("esta"), f("cep"), f("cgc"), f("insc"), f("fone1")};

std::optional<data::Row> firstOf(data::Database &db, const QString &table, const QString &field, const QVariant &value)
{
    if (!db.dictionary().contains(table))
        return std::nullopt;
    // Ordering by id makes the choice steady when several rows share the value.
    Filter flt;
    flt.equal(field, value).orderBy({f("id")}).limit(1);
    return db.table(table).first(flt);
}

QVariant code(int n) { return QVariant::fromValue(Decimal(n)); }

QString text(const reports::Row &r, const QString &field) { return r.value(field).toString(); }

QString dateText(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString amount(const reports::Row &r, const char *field, const char16_t *mask = u"9,999,999,999.99")
{
    // A row without the field gives an empty text, and nothing goes through the mask.
    if (!r.contains(f(field)))
        return {};
    return formatNumber(r.value(f(field)).value<Decimal>(), mask).trimmed();
}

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

// A CNPJ through its mask; a CPF or anything else as stored.
QString taxpayer(const QString &code)
{
    return code.size() == 14 ? formatTextMask(code, CnpjMask) : code;
}

QStringList orderHeading(const reports::BandContext &ctx, const QList<Column> &columns)
{
    const int w = ctx.format.width;
    // Serves as the first row when the dataset is empty; it must live as long as r, which may
    // refer to it until the end.
    const reports::Row empty;
    const reports::Row &r = ctx.data->isEmpty() ? empty : ctx.data->rows.first();
    const auto whole = [&r](const char *field) { return r.value(f(field)).value<Decimal>().toInteger(); };
    // The 4 standard lines and the 10 added below make 14 when none wraps, leaving 52 of the
    // layout's 66 for rows and summary.
    QStringList lines = reports::ReportLayout::standardHeading(ctx);
    lines << reports::spread(QStringLiteral("Pedido nº: ") + text(r, f("nped")).trimmed(),
                             QStringLiteral("Emissão: %1  Hora: %2").arg(dateText(r.value(f("emissao"))), text(r, f("hora"))), w);
    QString customer = QStringLiteral("Cliente: ");
    if (whole("clie") != 0)
        customer += QString::number(whole("clie")) + QStringLiteral(" - ") + text(r, f("clientes.nome")).trimmed();
    lines << customer;
    // Only filled parts bring a comma: "Rua A", "10" and an empty third part give "Rua A, 10".
    QString address = text(r, f("clientes.logra")).trimmed();
    for (const char *part : {"clientes.nume", "clientes.compl"})
        if (const QString p = text(r, f(part)).trimmed(); !p.isEmpty())
            address += (address.isEmpty() ? QString() : QStringLiteral(", ")) + p;
    lines << QStringLiteral("Endereço: ") + address;
    // With bair "Centro", cida "Santos" and esta "sp" the line reads "Centro - Santos/SP".
    QString city = text(r, f("clientes.bair")).trimmed();
    const QString cida = text(r, f("clientes.cida")).trimmed();
    if (!cida.isEmpty())
        city += (city.isEmpty() ? QString() : QStringLiteral(" - ")) + cida;
    if (const QString uf = text(r, f("clientes.esta")).trimmed().toUpper(); !uf.isEmpty())
        city += u'/' + uf;
    const QString cep = text(r, f("clientes.cep")).trimmed();
    lines << QStringLiteral("Bairro/Cidade: ") + city
                 + (cep.isEmpty() ? QString() : QStringLiteral("  CEP: ") + formatTextMask(cep, CepMask));
    lines << QStringLiteral("CNPJ/CPF: %1  Inscrição estadual: %2  Fone: %3")
                 .arg(taxpayer(text(r, f("clientes.cgc")).trimmed()), text(r, f("clientes.insc")).trimmed(),
                      text(r, f("clientes.fone1")).trimmed());
    QString agent = QStringLiteral("Comissionado: ");
    if (whole("vend") != 0)
        agent += QString::number(whole("vend")) + QStringLiteral(" - ") + text(r, f("comissio.nome")).trimmed();
    const int rfret = int(whole("rfret"));
    // A code other than 1 or 2 leaves the label without a name.
    const QString freight = rfret == 1 ? QStringLiteral("Emitente") : rfret == 2 ? QStringLiteral("Destinatário") : QString();
    lines << reports::spread(agent, QStringLiteral("Natureza da operação: %1").arg(whole("nato") ? QString::number(whole("nato")) : QString()), w);
    lines << reports::spread(QStringLiteral("Prazo de entrega: ") + dateText(r.value(f("entrega"))),
                             QStringLiteral("Frete por conta: ") + freight, w);
    lines << QString(w, u'=');
    lines << reports::ReportLayout::columnLine(columns, w, nullptr);
    lines << QString(w, u'-');
    return lines;
}

reports::ReportLayout pedidoLayout()
{
    reports::ReportLayout l;
    l.name = f("Pedido");
    l.title = QStringLiteral("PEDIDO");
    l.format = {66, 132};
    using K = Column::Kind;
    Column unid = col("unid", "UN", 3);
    unid.text = [](const reports::Row &r) { return text(r, f("unid")).toUpper(); };
    // The widths add up to 120 and the 7 separating blanks make 127, within the page's 132; a sum
    // above that would wrap the detail lines.
    l.columns = {col("item", "Material", 15),          col("nomeitem", "Nome", 40),
                 unid,                                 col("qtde", "Qtde", 14, K::Number, 3),
                 col("peso", "Peso", 10, K::Number, 3), col("punit", "Pr. unitário", 16, K::Number, 2),
                 col("ipi", "% IPI", 6, K::Number, 2),  col("ptotal", "Total", 16, K::Number, 2)};
    // The header holds its own copy, since l is returned and may be copied again. Later changes to
    // the layout's columns reach the detail lines but not these headings, so a width changed there
    // would put them out of line; orderPages changes only decimals, which headings don't use.
    const QList<Column> columns = l.columns;
    l.pageHeader = [columns](const reports::BandContext &ctx) { return orderHeading(ctx, columns); };
    l.summary = [](const reports::BandContext &ctx) {
        const int w = ctx.format.width;
        const reports::Row empty;
        const reports::Row &r = ctx.data->isEmpty() ? empty : ctx.data->rows.first();
        QStringList lines{QString(w, u'-'),
                          QStringLiteral("Valor total do produto: %1   Valor total IPI: %2   Valor total do pedido: %3   "
                                         "Peso total: %4")
                              .arg(amount(r, "totpedi"), amount(r, "totipi"), amount(r, "totgeral"),
                                   amount(r, "totpeso"))};
        const QString obs = text(r, f("observa"));
        if (!obs.trimmed().isEmpty()) {
            lines << QStringLiteral("Observações:");
            // Splitting at LF and dropping CR leaves no stray character from CR LF. The two
            // leading blanks are repeated by wrapToWidth when a line goes on below.
            for (const QString &line : obs.split(u'\n'))
                lines << QStringLiteral("  ") + QString(line).remove(u'\r');
        }
        return lines;
    };
    return l;
}

} // namespace

int printRowCount(data::Database &db)
{
    if (!db.dictionary().contains(f("fatura.partnota")))
        return 0;
    const auto row = db.table(f("fatura.partnota")).first(Filter().orderBy({f("id")}).limit(1));
    // A table without rows gives 0, the same as a dictionary without the table.
    return row ? int(row->decimal(f("nproduto")).toInteger()) : 0;
}

OrderPictures orderPictures(data::Database &db)
{
    const data::Row &par = ui::Session::instance().parametr();
    const QDir dir(db.installation().programFolder());
    const auto path = [&](const char *field) {
        const QString name = par.text(f(field)).trimmed();
        // An empty name stays empty, as filePath would turn it into the folder's own path.
        return name.isEmpty() ? QString() : dir.filePath(name);
    };
    return {path("logotipo"), path("cabec")};
}

bool orderPrintRows(data::Database &db, const QString &empr, const QString &nped, int nproduto, reports::Dataset &out,
                    QString *error, const OrderPictures &pictures)
{
    // Filled aside and moved to `out` only at the end, so a failure leaves the caller's dataset as
    // it was.
    reports::Dataset d;
    d.columns = HeaderFields + LineFields;
    for (const QString &c : CustomerFields)
        d.columns << f("clientes.") + c;
    d.columns << f("comissio.nome") << f("material.nome") << f("unidade.nome") << f("m.logotipo") << f("m.cabecnota");
    try {
        Filter hf;
        hf.equal(f("empr"), empr).equal(f("nped"), nped).limit(1);
        const auto header = db.table(f("fatura.pedidos")).first(hf);
        reports::Row head;
        // The layout reads the pictures from any row, the filler rows too.
        head.insert(f("m.logotipo"), pictures.logotipo);
        head.insert(f("m.cabecnota"), pictures.cabecnota);
        // An order that isn't found is no error: the filler rows then hold the pictures alone and
        // the function still returns true.
        if (header) {
            for (const QString &field : HeaderFields)
                head.insert(field, header->value(field));
            const int clie = int(header->decimal(f("clie")).toInteger());
            const int vend = int(header->decimal(f("vend")).toInteger());
            if (const auto c = firstOf(db, f("geral.clientes"), f("clie"), code(clie)))
                for (const QString &field : CustomerFields)
                    head.insert(f("clientes.") + field, c->value(field));
            if (const auto a = firstOf(db, f("geral.comissio"), f("vend"), code(vend)))
                head.insert(f("comissio.nome"), a->value(f("nome")));
        }
        int lines = 0;
        if (header) {
            Filter lf;
            lf.equal(f("empr"), empr).equal(f("nped"), nped);
            for (const data::Row &l : db.table(f("fatura.compedi")).rows(lf)) {
                // Starting from a copy of head gives each line's row the order's fields, which the
                // page header and summary need from the first row.
                reports::Row r = head;
                for (const QString &field : LineFields)
                    r.insert(field, l.value(field));
                if (const auto m = firstOf(db, f("geral.material"), f("item"), l.value(f("item")))) {
                    r.insert(f("material.nome"), m->value(f("nome")));
                    // unidade.nome follows the material's own unid, not the one stored on the
                    // order line.
                    if (const auto u = firstOf(db, f("geral.unidade"), f("unid"), m->value(f("unid"))))
                        r.insert(f("unidade.nome"), u->value(f("nome")));
                }
                d.rows.append(r);
                ++lines;
            }
        }
        // Taken from head, so a filler row never carries an item or its figures; of the order's
        // own fields it keeps those in FillerFields.
        reports::Row filler;
        for (auto it = head.cbegin(); it != head.cend(); ++it)
            if (FillerFields.contains(it.key()) || it.key().startsWith(f("clientes.")) || it.key().startsWith(f("m."))
                || it.key() == f("comissio.nome"))
                filler.insert(it.key(), it.value());
        // Fills up to nproduto + 1 rows: with nproduto 10 and 3 lines, k runs from 3 to 10 and
        // adds 8. More lines than nproduto add none, and with nproduto 0 an order without lines
        // still gets one row for the heading to read.
        for (int k = lines; k <= nproduto; ++k)
            d.rows.append(filler);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    out = std::move(d);
    return true;
}

reports::ReportPages orderPages(const reports::Dataset &rows, int priceDecimals, QDate date)
{
    // The layout built here serves when the registry has none by that name. l is a separate copy,
    // so the decimals set below don't touch the registered one.
    reports::ReportLayout l = pedidoLayout();
    if (const auto found = reports::ReportRegistry::instance().find(f("Pedido")))
        l = *found;
    // Only the price column follows the setting, held between 2 and 6: 0 becomes 2, 4 stays 4 and
    // 8 becomes 6.
    for (Column &c : l.columns)
        if (c.field == u"punit")
            c.decimals = qBound(2, priceDecimals, 6);
    return l.layOut(rows, date);
}

// Passes the function itself, not a built layout, under the name that orderPages looks up.
void registerOrderLayout(reports::ReportRegistry &registry) { registry.add(f("Pedido"), pedidoLayout); }

bool printOrder(data::Database &db, const QString &empr, const QString &nped, QWidget *parent)
{
    reports::Dataset rows;
    QString error;
    // The rows are read before anything is shown, so a failed read ends in a message without a
    // preview.
    if (!orderPrintRows(db, empr, nped, printRowCount(db), rows, &error, orderPictures(db))) {
        ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                               QStringLiteral("O pedido não pôde ser lido.\n") + error, ui::Messages::Icon::Warning);
        return false;
    }
    const int decimals = int(ui::Session::instance().parametr().decimal(f("ndecimal")).toInteger());
    reports::ReportOutput::instance().preview(orderPages(rows, decimals), parent);
    // True means that the pages were handed to the preview, not that they were printed.
    return true;
}

} // namespace fat::reports
