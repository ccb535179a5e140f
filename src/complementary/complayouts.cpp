/*
 * Prints complementary invoices in two ways: on the firms' pre-printed forms and as a plain
 * blank-sheet report. For the forms, a Direction is turned into an InvoiceForm description that
 * the shared form printer carries out, chosen by a direct call or by name through runLayout. For
 * the blank sheet, blankSheetRows flattens the loaded invoice and its related rows into one
 * dataset row, and a layout registered under the direction's name reads that row back by field
 * name. The same Direction has to be used from loadInput to the print, because it decides whether
 * the partner row is a customer or a supplier.
 */
#include "complementary/complayouts.h"

#include "printing/invoicesheet.h"
#include "printing/masks.h"
#include "reports/registry.h"

namespace fat::complementary {

using documents::Nota;
using printing::formatNumber;
using printing::formatTextMask;
using printing::InvoiceForm;

namespace {

// Amounts show two decimals and weights three; both masks have ten places before the decimal
// point.
const QStringView Money = u"9,999,999,999.99";
const QStringView Weight = u"9,999,999,999.999";

QString f(const char *s) { return QString::fromLatin1(s); }
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The complementary forms print the invoice as typed: no refusal, what passes the block is
// dropped. Each window marks its own direction's box.
InvoiceForm lumbrenaForm(const Direction &d)
{
    // No installments and no item lines: the block holds the message; no observations.
    return {.sheet = InvoiceForm::Sheet::Lumbrena,
            .name = QStringLiteral("lumbrena_comprimido"),
            .box = d.outgoing ? InvoiceForm::Cell{7, 111} : InvoiceForm::Cell{7, 129},
            .boxFor = d.entsaida,
            .installments = false,
            .items = false,
            .refuseOverflow = false,
            .observations = false};
}

InvoiceForm zambrelitoForm(const Direction &d)
{
    // Only the outgoing window marks the box; two price decimals whatever the parameter.
    return {.sheet = InvoiceForm::Sheet::Zambrelito,
            .name = QStringLiteral("zambrelito_comprimido"),
            .box = d.outgoing ? InvoiceForm::Cell{3, 94} : InvoiceForm::Cell{},
            .boxFor = d.entsaida,
            .refuseOverflow = false,
            .price = {99, u"9,999,999.99"}};
}

// The slip's sub-total is worked back from the total and the discount percentage; a discount
// of 100 % or more leaves nothing to work back from, and both amounts stay blank.
printing::SlipTotals workedBack(const Nota &n)
{
    // The third value marks the slip as discounted. With a percentage of zero nothing is worked
    // back, and the sub-total stays at its initial Decimal().
    printing::SlipTotals t{n.totnota, Decimal(), !n.percdesc.isZero()};
    if (t.discounted) {
        const Decimal hundred(100);
        t.known = n.percdesc < hundred;
        // A total of 100.00 after 3 % gives 10000 / 97 = 103.09. The discount is then taken as the
        // difference, 3.09, and not as 3 % of the sub-total, so that sub-total less discount gives
        // the total exactly despite the rounding. The test before it also keeps the divisor above
        // zero.
        t.subtotal = t.known ? (n.totnota * hundred).divided(hundred - n.percdesc, 2) : Decimal();
        t.discount = t.subtotal - n.totnota;
    }
    return t;
}

InvoiceForm dolmesanForm(const Direction &d)
{
    // The incoming window's copy prints nothing.
    InvoiceForm form{.sheet = InvoiceForm::Sheet::Slip, .name = QStringLiteral("dolmesan_comprimido")};
    // The form has its name in both directions, so runLayout still recognises it for an incoming
    // invoice instead of answering that the layout is unknown.
    if (d.outgoing)
        form.slipTotals = workedBack;
    return form;
}

} // namespace

std::optional<PrintInput> loadInput(data::Database &db, const documents::InvoiceKey &key, const Direction &d)
{
    // Whichever partner is loaded ends up in PrintInput::cliente, where blankSheetRows picks it up
    // again by the same direction.
    return printing::loadPrintInput(db, key, d.outgoing ? printing::PrintPartner::Customer
                                                        : printing::PrintPartner::Supplier);
}

LayoutResult lumbrena_comprimido(const PrintInput &in, const Direction &d)
{
    return printing::printInvoiceForm(lumbrenaForm(d), in);
}

LayoutResult zambrelito_comprimido(const PrintInput &in, const Direction &d)
{
    return printing::printInvoiceForm(zambrelitoForm(d), in);
}

LayoutResult dolmesan_comprimido(const PrintInput &in, const Direction &d)
{
    return printing::printInvoiceForm(dolmesanForm(d), in);
}

// A new firm layout has to be added here and in runLayout: this list maps the firm's name to a
// layout name, and runLayout finds the form by that name.
QString formLayoutOf(const QString &cliente)
{
    return printing::firmLayout(cliente, {u"lumbrena", u"zambrelito", u"dolmesan"});
}

LayoutResult runLayout(const QString &layout, const PrintInput &in, const Direction &d)
{
    // Builds the forms for the direction and compares full layout names, case included. The bare
    // firm name "lumbrena" matches none of them; it has to pass through formLayoutOf first.
    for (const InvoiceForm &form : {lumbrenaForm(d), zambrelitoForm(d), dolmesanForm(d)})
        if (layout == form.name)
            return printing::printInvoiceForm(form, in);
    return printing::unknownLayout(layout);
}

// ---- the blank sheet -----------------------------------------------------------------------

reports::Dataset blankSheetRows(const PrintInput &in, const Direction &d)
{
    const Nota &n = in.nota;
    reports::Row r;
    // The shared header goes in first, so that the inserts below can add to it and, for an
    // incoming invoice, replace its clie.
    printing::putInvoiceHeader(r, n);
    // The columns of the complementary sheet besides the shared header's.
    r.insert(f("nato2"), n.nato2);
    r.insert(f("hsaida"), n.hsaida);
    if (!d.outgoing) {
        r.insert(f("clie"), QVariant()); // the partner is the supplier
        r.insert(f("forn"), n.forn);
    }
    const QString partner = d.outgoing ? f("clientes") : f("forneced");
    // Related rows are stored under a prefix, which the detail band uses to read them, as in
    // "natopera.nome". The second nature gets its own prefix, natopera1, so it does not overwrite
    // the first.
    printing::relateRow(r, partner, in.cliente);
    printing::relateRow(r, f("natopera"), in.natopera);
    printing::relateRow(r, f("natopera1"), in.nato2);
    printing::relateRow(r, f("transpor"), in.transpor);
    reports::Dataset ds;
    // Lists the invoice's own columns, with clie or forn according to the direction. The prefixed
    // fields of the related rows are in the row but not in this list; the layout reads them by
    // name.
    ds.columns = {f("empr"),     f("nota"),     f("entsaida"), f("nato"),     f("nato2"),    d.partnerField,
                  f("emissao"),  f("dsaida"),   f("baseicms"), f("toticms"),  f("totprod"),  f("frete"),
                  f("seguro"),   f("totipi"),   f("totnota"),  f("transp"),   f("rfret"),    f("qtdevolume"),
                  f("especie"),  f("marca"),    f("volume"),   f("pesoliq"),  f("pesobrut"), f("mensagem"),
                  f("observa"),  f("despaces"), f("hsaida")};
    ds.rows.append(r);
    return ds;
}

namespace {

// These readers take a field by name from the flattened row. Text is trimmed here, which matters
// for numbers and codes stored with leading blanks.
QString text(const reports::Row &r, const QString &field) { return r.value(field).toString().trimmed(); }
Decimal amount(const reports::Row &r, const QString &field) { return r.value(field).value<Decimal>(); }
QString money(const reports::Row &r, const QString &field) { return formatNumber(amount(r, field), Money).trimmed(); }
QString date(const reports::Row &r, const QString &field) { return dateText(r.value(field).toDate()); }

// Label and value in a cell of `width`.
QString cell(const QString &label, const QString &value, int width)
{
    return reports::fitLeft(label + QStringLiteral(": ") + value, width);
}

// The sheet: the invoice header as a form of labelled cells, 100 columns wide.
reports::ReportLayout blankSheetLayout(const Direction &d)
{
    reports::ReportLayout l;
    l.name = d.reportLayout;
    l.title = d.outgoing ? QStringLiteral("Nota Fiscal Complementar - Saída")
                         : QStringLiteral("Nota Fiscal Complementar - Entrada");
    l.format = {66, 100};
    // Copied into locals because the bands below are run after this function has returned; they
    // capture these copies and not the Direction.
    const QString partner = d.outgoing ? QStringLiteral("clientes") : QStringLiteral("forneced");
    const QString caption = d.partnerCaption;
    const QString partnerField = d.partnerField;
    l.pageHeader = [title = l.title](const reports::BandContext &ctx) {
        QStringList lines;
        lines << reports::spread(title, QStringLiteral("Página %1").arg(ctx.pageNumber), ctx.format.width);
        lines << QString(ctx.format.width, u'=');
        return lines;
    };
    l.detail = [partner, caption, partnerField](const reports::BandContext &ctx) {
        const reports::Row &r = *ctx.row;
        const QString p = partner + u'.';
        QStringList lines;
        // Puts two cells on a 100-column line. The left one, built for 50 columns, is refitted to
        // 49 and a blank takes the freed column: 49 + 1 + 50 = 100. Lines that join two cells with
        // a plus have no such blank between them.
        const auto two = [&](const QString &a, const QString &b) { lines << reports::fitLeft(a, 49) + u' ' + reports::fitLeft(b, 50); };
        two(cell(QStringLiteral("Nota Fiscal nº"), text(r, f("nota")), 50),
            cell(QStringLiteral("Emissão"), date(r, f("emissao")), 50));
        two(cell(QStringLiteral("Natureza da operação"),
                 text(r, f("nato")) + QStringLiteral(" - ") + text(r, f("natopera.nome")), 50),
            cell(QStringLiteral("Data saída"), date(r, f("dsaida")) + QStringLiteral(" ") + text(r, f("hsaida")), 50));
        // Without a second nature the line is left out altogether, and what follows moves up by
        // one.
        if (r.value(f("nato2")).toInt() != 0)
            lines << cell(QStringLiteral("Segunda natureza"),
                          text(r, f("nato2")) + QStringLiteral(" - ") + text(r, f("natopera1.nome")), 100);
        lines << QString();
        lines << cell(caption, text(r, partnerField) + QStringLiteral(" - ") + text(r, p + f("nome")), 100);
        lines << cell(QStringLiteral("C.N.P.J."), formatTextMask(text(r, p + f("cgc")), printing::CnpjMask), 50)
                     + cell(QStringLiteral("Inscrição"), text(r, p + f("insc")), 50);
        lines << cell(QStringLiteral("Endereço"), text(r, p + f("logra")) + QStringLiteral(", ") + text(r, p + f("nume")), 100);
        lines << cell(QStringLiteral("Bairro"), text(r, p + f("bair")), 50)
                     + cell(QStringLiteral("CEP"), formatTextMask(text(r, p + f("cep")), printing::CepMask), 50);
        lines << cell(QStringLiteral("Cidade"), text(r, p + f("cida")) + QStringLiteral(" - ") + text(r, p + f("esta")), 100);
        lines << QString();
        two(cell(QStringLiteral("Base ICMS"), money(r, f("baseicms")), 50),
            cell(QStringLiteral("ICMS"), money(r, f("toticms")), 50));
        two(cell(QStringLiteral("Total de produtos"), money(r, f("totprod")), 50),
            cell(QStringLiteral("Total IPI"), money(r, f("totipi")), 50));
        two(cell(QStringLiteral("Frete"), money(r, f("frete")), 50),
            cell(QStringLiteral("Seguro"), money(r, f("seguro")), 50));
        two(cell(QStringLiteral("Despesas acessórias"), money(r, f("despaces")), 50),
            cell(QStringLiteral("Total da nota"), money(r, f("totnota")), 50));
        lines << QString();
        lines << cell(QStringLiteral("Transportadora"),
                      text(r, f("transp")) + QStringLiteral(" - ") + text(r, f("transpor.nome")), 100);
        // Codes other than 1 and 2 print the label with nothing after it. That includes the 0 that
        // newComplementary sets until a payer is chosen.
        const int rfret = r.value(f("rfret")).toInt();
        lines << cell(QStringLiteral("Frete por conta"),
                      rfret == 1 ? QStringLiteral("Emitente") : rfret == 2 ? QStringLiteral("Destinatário") : QString(), 100);
        two(cell(QStringLiteral("Quantidade"), text(r, f("qtdevolume")), 50),
            cell(QStringLiteral("Espécie"), text(r, f("especie")), 50));
        two(cell(QStringLiteral("Marca"), text(r, f("marca")), 50),
            cell(QStringLiteral("Volume"), text(r, f("volume")), 50));
        two(cell(QStringLiteral("Peso Bruto"), formatNumber(amount(r, f("pesobrut")), Weight).trimmed(), 50),
            cell(QStringLiteral("Peso Líquido"), formatNumber(amount(r, f("pesoliq")), Weight).trimmed(), 50));
        // Blanks count just for the test: a message of spaces adds neither the separating line nor
        // text, while a real message is handed to memoLines untrimmed.
        const QString mensagem = r.value(f("mensagem")).toString();
        if (!mensagem.trimmed().isEmpty()) {
            lines << QString();
            lines << printing::memoLines(mensagem, 100);
        }
        return lines;
    };
    return l;
}

} // namespace

void registerBlankSheetLayouts()
{
    // The flag lets each caller ask for the registration without adding the layouts twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The registered functions keep the pointer d beyond this call. It stays valid because both
    // directions are static objects that live until the program ends; a temporary Direction must
    // not be registered this way.
    for (const Direction *d : {&outgoingDirection(), &incomingDirection()})
        reports::ReportRegistry::instance().add(d->reportLayout, [d] { return blankSheetLayout(*d); });
}

reports::ReportPages blankSheetPages(const PrintInput &in, const Direction &d)
{
    // Must come before the lookup, which otherwise finds nothing on the first print. The result is
    // used without a test, so d has to carry one of the two registered layout names.
    registerBlankSheetLayouts();
    const auto layout = reports::ReportRegistry::instance().find(d.reportLayout);
    return layout->layOut(blankSheetRows(in, d));
}

} // namespace fat::complementary
