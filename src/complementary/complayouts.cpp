#include "complementary/complayouts.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/database.h"
#include "printing/controltext.h"
#include "printing/masks.h"
#include "reports/registry.h"

namespace fat::complementary {

using data::Filter;
using data::Row;
using documents::Compnota;
using documents::Nota;
using printing::formatNumber;
using printing::formatTextMask;
using printing::formatWhole;
using printing::Letters;
using printing::MaskOptions;
using printing::PrintJob;
using printing::TextPage;

namespace {

const MaskOptions Blank{true, false};
const QStringView Money = u"9,999,999,999.99";
const QStringView Weight = u"9,999,999,999.999";

QString f(const char *s) { return QString::fromLatin1(s); }
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The operation codes: each code without leading blanks, cut to four characters.
QString fiscalCode(const Nota &n)
{
    QString s = QString::number(n.nato).left(4);
    if (n.nato2 != 0)
        s += u'/' + QString::number(n.nato2).left(4);
    return s;
}

QStringList memo(const QString &text) { return printing::memoLines(text, printing::FormMemoWidth); }

} // namespace

std::optional<PrintInput> loadInput(data::Database &db, const documents::InvoiceKey &key, const Direction &d)
{
    std::optional<PrintInput> in = invoices_out::loadPrintInput(db, key);
    if (!in || d.outgoing)
        return in;
    in->cliente = Row();
    if (in->nota.forn != 0 && db.dictionary().contains(d.partnerTable))
        in->cliente = db.table(d.partnerTable)
                          .first(Filter().equal(f("forn"), QVariant::fromValue(Decimal(in->nota.forn))).limit(1))
                          .value_or(Row());
    return in;
}

// ---- lumbrena_comprimido -------------------------------------------------------------------

LayoutResult lumbrena_comprimido(const PrintInput &in, const Direction &d)
{
    LayoutResult r;
    const Nota &n = in.nota;
    const Row &c = in.cliente;
    const Row &t = in.transpor;
    PrintJob job = PrintJob::form(QStringLiteral("lumbrena_comprimido"));
    TextPage &p = job.page;

    const QString number = printing::formatInvoiceNumber(n.nota);
    p.place(1, 169, number);
    if (d.outgoing && n.entsaida == documents::Saida)
        p.place(7, 111, QStringLiteral("X"));
    if (!d.outgoing && n.entsaida == documents::Entrada)
        p.place(7, 129, QStringLiteral("X"));
    p.place(7, 157, number);
    p.place(12, 0, in.natopera.text(f("nome")), Letters::Plain);
    p.place(12, 68, fiscalCode(n));
    p.place(15, 0, c.text(f("nome")), Letters::Plain);
    p.place(15, 130, formatTextMask(c.text(f("cgc")), printing::CnpjMask));
    p.place(15, 174, dateText(n.emissao));
    p.place(17, 0, c.text(f("logra")), Letters::Plain);
    p.place(17, 90, c.text(f("esta")));
    p.place(17, 98, c.text(f("bair")), Letters::Plain);
    p.place(17, 150, formatTextMask(c.text(f("cep")), printing::CepMask));
    p.place(17, 174, dateText(n.dsaida));
    p.place(19, 0, c.text(f("cida")), Letters::Plain);
    p.place(19, 90, formatTextMask(c.text(f("fone1")), printing::PhoneMask));
    p.place(19, 129, c.text(f("insc")));
    p.place(19, 174, n.hsaida);
    p.place(24, 0, Extenso(n.totnota, 190, 190, 1).valext1);
    // No item lines on this form: the message takes rows 28 to 38, the rest is dropped.
    const QStringList message = n.mensagem.isEmpty() ? QStringList() : memo(n.mensagem);
    for (int k = 0; k < message.size() && k < 11; ++k)
        p.place(28 + k, 11, message.at(k), Letters::Plain);

    p.place(41, 16, formatNumber(n.baseicms, Money));
    p.place(41, 54, formatNumber(n.toticms, Money));
    p.place(41, 175, formatNumber(n.totprod, Money));
    p.place(43, 14, formatNumber(n.frete, u"999,999.99"));
    p.place(43, 38, formatNumber(n.seguro, u"999,999.99"));
    p.place(43, 92, formatNumber(n.despaces, Money));
    p.place(43, 131, formatNumber(n.totipi, Money));
    p.place(43, 175, formatNumber(n.totnota, Money));

    p.place(46, 0, t.text(f("nome")), Letters::Plain);
    p.place(46, 113, formatWhole(n.rfret, u"9", Blank));
    p.place(46, 122, n.placa);
    p.place(46, 142, n.ufplaca);
    p.place(46, 150, formatTextMask(t.text(f("cgc")), printing::CnpjMask));
    p.place(48, 0, t.text(f("ende")), Letters::Plain);
    p.place(48, 96, t.text(f("muni")), Letters::Plain);
    p.place(48, 141, t.text(f("esta")));
    p.place(48, 150, t.text(f("insce")));
    p.place(50, 5, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    p.place(50, 30, n.especie);
    p.place(50, 92, n.marca);
    p.place(50, 120, n.volume);
    p.place(50, 142, formatNumber(n.pesobrut, Weight, Blank));
    p.place(50, 175, formatNumber(n.pesoliq, Weight, Blank));
    p.place(62, 56, n.nped.trimmed());
    p.place(66, 0, QStringLiteral(" "));
    r.jobs.append(job);
    return r;
}

// ---- zambrelito_comprimido -----------------------------------------------------------------

LayoutResult zambrelito_comprimido(const PrintInput &in, const Direction &d)
{
    constexpr int First = 22, Last = 42;
    LayoutResult r;
    const Nota &n = in.nota;
    const Row &c = in.cliente;
    const Row &t = in.transpor;
    PrintJob job = PrintJob::form(QStringLiteral("zambrelito_comprimido"));
    TextPage &p = job.page;

    p.place(1, 125, n.nota.rightJustified(10, u' '));
    if (d.outgoing && n.entsaida == documents::Saida)
        p.place(3, 94, QStringLiteral("X"));
    p.place(8, 1, in.natopera.text(f("nome")), Letters::Plain);
    p.place(8, 50, fiscalCode(n));
    p.place(11, 1, c.text(f("nome")), Letters::Plain);
    p.place(11, 94, formatTextMask(c.text(f("cgc")), printing::CnpjMask));
    p.place(11, 126, dateText(n.emissao));
    QString street = c.text(f("logra")).trimmed() + QStringLiteral(", ") + c.text(f("nume")).trimmed();
    if (!c.text(f("compl")).trimmed().isEmpty())
        street += u'/' + c.text(f("compl")).trimmed();
    p.place(13, 1, street, Letters::Plain);
    p.place(13, 85, c.text(f("bair")), Letters::Plain);
    p.place(13, 109, formatTextMask(c.text(f("cep")), printing::CepMask));
    p.place(13, 126, dateText(n.dsaida));
    p.place(15, 1, c.text(f("cida")), Letters::Plain);
    p.place(15, 69, formatTextMask(c.text(f("fone1")), printing::PhoneMask));
    p.place(15, 90, c.text(f("esta")));
    p.place(15, 94, c.text(f("insc")));
    p.place(15, 126, n.hsaida);

    p.place(18, 4, n.nota.trimmed());
    p.place(18, 21, formatNumber(n.totnota, Money));
    const invoices_out::FaturaRow &t1 = in.impfatura[0];
    const invoices_out::FaturaRow &t2 = in.impfatura[1];
    if (t1.vcto.isValid())
        p.place(18, 61, t1.vcto == n.emissao ? QStringLiteral("A VISTA") : dateText(t1.vcto));
    p.place(18, 84, formatNumber(t1.valor, u"9,999,999.99", Blank));
    p.place(18, 104, dateText(t2.vcto));
    p.place(18, 124, formatNumber(t2.valor, u"9,999,999.99", Blank));

    const QString natCodtrib = in.natopera.text(f("codtrib"));
    int row = First;
    for (int i = 0; i < in.lines.size() && row <= Last; ++i, ++row) {
        const Compnota &l = in.lines.at(i);
        const invoices_out::PrintMaterial *m = in.material(l.item);
        p.place(row, 1, l.item.trimmed());
        QString nome = l.nomeitem.left(40).leftJustified(40, u' ') + QStringLiteral("   ");
        if (m)
            nome += m->classifiNome.trimmed();
        p.place(row, 11, nome, Letters::Plain);
        p.place(row, 76, in.parametr.codtrib == u'N' ? natCodtrib : (m ? m->trib : QString()));
        p.place(row, 80, l.unid);
        p.place(row, 86, formatWhole(l.qtde, u"9,9999,999", Blank));
        // Two decimals on this form whatever the price decimals set.
        p.place(row, 99, formatNumber(l.punit, u"9,999,999.99", Blank));
        p.place(row, 118, formatNumber(l.ptotal, u"99,999,999.99", Blank));
        p.place(row, 133, formatWhole(l.icms, u"999"));
    }
    if (!n.mensagem.isEmpty())
        p.placeMemo(row, 11, n.mensagem, Letters::Plain, Last);

    p.place(44, 10, formatNumber(n.baseicms, Money));
    p.place(44, 40, formatNumber(n.toticms, Money));
    p.place(44, 121, formatNumber(n.totprod, Money));
    p.place(46, 10, formatNumber(n.frete, Money));
    p.place(46, 40, formatNumber(n.seguro, Money));
    p.place(46, 66, formatNumber(n.despaces, Money));
    p.place(46, 121, formatNumber(n.totnota, Money));

    p.place(49, 1, t.text(f("nome")), Letters::Plain);
    p.place(49, 86, formatWhole(n.rfret, u"9", Blank));
    p.place(49, 93, n.placa);
    p.place(49, 114, n.ufplaca);
    p.place(49, 118, formatTextMask(t.text(f("cgc")), printing::CnpjMask));
    p.place(51, 3, t.text(f("ende")), Letters::Plain);
    p.place(51, 72, t.text(f("muni")), Letters::Plain);
    p.place(51, 114, t.text(f("esta")));
    p.place(51, 120, t.text(f("insce")));
    p.place(52, 12, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    p.place(52, 28, n.especie);
    p.place(52, 49, n.marca);
    p.place(52, 72, n.volume);
    p.place(52, 108, formatNumber(n.pesobrut, Weight, Blank));
    p.place(52, 118, formatNumber(n.pesoliq, Weight, Blank));
    if (!n.observa.isEmpty())
        p.placeMemo(52, 1, n.observa, Letters::Plain);

    static const char *const legend[][2] = {
        {"Codigo de Situacao Tributaria", "Tabela B - Tributacao pelo ICMS"},
        {"Tabela A - Origem da mercadoria", "0- Tributada integralmente"},
        {"0- Nacional", "1- Tributada c/cobrança ICMS p/subst."},
        {"1- Estrangeira-Importacao direta", "2- com reducao da base de calculo"},
        {"2- Estrangeira-adquirida no", "3- Isenta/nao trib.c/cobr.ICMS p/Subs.Trib."},
        {nullptr, "4- Isenta ou nao tributada"},
        {nullptr, "5- Com suspensao ou deferimento"},
        {nullptr, "6- ICMS cobrado anteriorm.p/Subst.Trib."},
        {nullptr, "7- Outras"},
    };
    for (int k = 0; k < 9; ++k) {
        if (legend[k][0])
            p.place(54 + k, 1, QString::fromUtf8(legend[k][0]));
        p.place(54 + k, 34, QString::fromUtf8(legend[k][1]));
    }
    p.place(59, 6, QStringLiteral("mercado interno"));
    p.place(65, 2, n.nota.trimmed());
    p.place(71, 0, QStringLiteral(" "));
    r.jobs.append(job);
    return r;
}

// ---- dolmesan_comprimido: the order slip ---------------------------------------------------

namespace {

const QStringView SlipPhone = u"(####) ####.####";

void slipCopy(TextPage &p, const PrintInput &in, int feed)
{
    const Nota &n = in.nota;
    const Row &e = in.empresa;
    const Row &c = in.cliente;
    const QString rule(47, u'-');
    const auto plain = [](const QString &s) { return TiraAcento(s.trimmed()); };

    p.place(0, 1, e.text(f("razao")));
    QString addr = plain(e.text(f("logradouro"))) + QStringLiteral(", ") + e.text(f("nume")).trimmed();
    if (!e.text(f("compl")).trimmed().isEmpty())
        addr += u'/' + e.text(f("compl")).trimmed();
    addr += QStringLiteral(" - ") + plain(e.text(f("bairro")));
    p.place(1, 1, addr);
    p.place(2, 1,
            plain(e.text(f("cidade"))) + QStringLiteral(" - ") + e.text(f("ufempresa")) + QStringLiteral(" / Tel:")
                + formatTextMask(e.text(f("fone")), SlipPhone));
    p.place(3, 19, QStringLiteral("P E D I D O"));
    p.place(3, 43, n.nota.trimmed());
    p.place(4, 1, rule);
    p.place(6, 1, QStringLiteral("Cliente: ") + plain(c.text(f("fanta"))) + QStringLiteral(" / ") + QString::number(n.clie));
    QString street = QStringLiteral("Endereco: ") + plain(c.text(f("logra"))) + QStringLiteral(", ")
                     + c.text(f("nume")).trimmed();
    if (!c.text(f("compl")).trimmed().isEmpty())
        street += u'/' + c.text(f("compl")).trimmed();
    p.place(7, 1, street);
    p.place(8, 1, QStringLiteral("Bairro: ") + plain(c.text(f("bair"))));
    p.place(9, 1, QStringLiteral("Cidade: ") + plain(c.text(f("cida"))) + QStringLiteral(" / ") + c.text(f("esta")));
    p.place(10, 1, QStringLiteral("Telefone: ") + formatTextMask(c.text(f("fone1")), SlipPhone));
    p.place(12, 1,
            QStringLiteral("Vendedor: ") + plain(in.comissio.text(f("nome"))) + QStringLiteral(" / ")
                + QString::number(n.vend));
    p.place(13, 1, dateText(n.emissao) + QStringLiteral(", ") + n.hsaida);
    p.place(14, 1, rule);
    p.place(15, 1,
            QStringLiteral("ITEM CODIGO        PRODUTO / FABRICANTE         QTDE     UN      VAL.UNIT  DESC% "
                           "PRECO TOTAL"));
    p.place(16, 1, rule);

    int row = 17;
    for (int i = 0; i < in.lines.size(); ++i) {
        const Compnota &l = in.lines.at(i);
        const invoices_out::PrintMaterial *m = in.material(l.item);
        const QString nome = m ? m->nome : QString();
        p.place(row, 1, QString::number(i + 1).rightJustified(3, u'0'));
        p.place(row, 6, l.item.trimmed());
        p.place(row, 20, nome.left(28), Letters::Plain);
        if (const QString rest = nome.mid(28); !rest.trimmed().isEmpty()) {
            ++row;
            p.place(row, 20, rest, Letters::Plain);
        }
        p.place(row, 50, QString::number(l.qtde.toInteger()));
        p.place(row, 58, l.unid);
        p.place(row, 62, formatNumber(l.punit, u"999,999.99"));
        p.place(row, 75, formatWhole(l.percdesc, u"999"));
        p.place(row, 82, formatNumber(l.ptotal, u"999,999.99"));
        row += 2;
    }

    // The sub-total is worked back from the total and the discount percentage; a discount
    // of 100 % or more leaves nothing to work back from, and both amounts stay blank.
    const QStringView mask = u"9,999,999.99";
    const bool discounted = !n.percdesc.isZero();
    const Decimal hundred(100);
    Decimal subtotal = n.totnota;
    bool known = true;
    if (discounted) {
        known = n.percdesc < hundred;
        subtotal = known ? (n.totnota * hundred).divided(hundred - n.percdesc, 2) : Decimal();
    }
    p.place(row, 1, rule);
    ++row;
    p.place(row, 20, QStringLiteral("Sub-Total: "));
    if (known)
        p.place(row, 32, formatNumber(subtotal, mask, Blank));
    ++row;
    if (discounted) {
        p.place(row, 20, QStringLiteral("Desconto:"));
        if (known)
            p.place(row, 32, formatNumber(subtotal - n.totnota, mask, Blank));
        ++row;
    }
    p.place(row, 24, QStringLiteral("Total: "));
    p.place(row, 32, formatNumber(n.totnota, mask, Blank));
    row += 2;
    p.place(row, 1, QStringLiteral("Assinatura: ") + QString(35, u'_'));
    row += 2;
    p.place(row, 1, QStringLiteral("Cond. Pagto:"));
    if (!n.mensagem.isEmpty())
        p.place(row, 14, memo(n.mensagem).value(0), Letters::Plain);
    ++row;
    p.place(row, 1, QStringLiteral("Obs: "));
    if (!n.observa.isEmpty())
        p.place(row, 5, memo(n.observa).value(0));
    row += feed;
    p.place(row, 0, QStringLiteral(" "));
}

} // namespace

LayoutResult dolmesan_comprimido(const PrintInput &in, const Direction &d)
{
    LayoutResult r;
    if (!d.outgoing)
        return r; // the incoming window's copy prints nothing
    QString error;
    const auto control = printing::comptextoBytes(in.comptexto, &error);
    if (!control) {
        r.refusal = error;
        return r;
    }
    for (int copy = 0; copy < 2; ++copy) {
        PrintJob job = PrintJob::form(QStringLiteral("dolmesan_comprimido"));
        job.control = *control;
        slipCopy(job.page, in, copy == 0 ? 5 : 15);
        r.jobs.append(job);
    }
    return r;
}

LayoutResult runLayout(const QString &layout, const PrintInput &in, const Direction &d)
{
    if (layout == QStringLiteral("lumbrena_comprimido"))
        return lumbrena_comprimido(in, d);
    if (layout == QStringLiteral("zambrelito_comprimido"))
        return zambrelito_comprimido(in, d);
    if (layout == QStringLiteral("dolmesan_comprimido"))
        return dolmesan_comprimido(in, d);
    LayoutResult r;
    r.refusal = QStringLiteral("O layout de impressão \"%1\" não existe. A nota não foi impressa.").arg(layout);
    return r;
}

// ---- the blank sheet -----------------------------------------------------------------------

reports::Dataset blankSheetRows(const PrintInput &in, const Direction &d)
{
    const Nota &n = in.nota;
    reports::Row r;
    invoices_out::putInvoiceHeader(r, n);
    // The columns of the complementary sheet besides the shared header's.
    r.insert(f("nato2"), n.nato2);
    r.insert(f("hsaida"), n.hsaida);
    if (!d.outgoing) {
        r.insert(f("clie"), QVariant()); // the partner is the supplier
        r.insert(f("forn"), n.forn);
    }
    const QString partner = d.outgoing ? f("clientes") : f("forneced");
    invoices_out::relateRow(r, partner, in.cliente);
    invoices_out::relateRow(r, f("natopera"), in.natopera);
    invoices_out::relateRow(r, f("natopera1"), in.nato2);
    invoices_out::relateRow(r, f("transpor"), in.transpor);
    reports::Dataset ds;
    ds.columns = {f("empr"),     f("nota"),     f("entsaida"), f("nato"),     f("nato2"),    d.partnerField,
                  f("emissao"),  f("dsaida"),   f("baseicms"), f("toticms"),  f("totprod"),  f("frete"),
                  f("seguro"),   f("totipi"),   f("totnota"),  f("transp"),   f("rfret"),    f("qtdevolume"),
                  f("especie"),  f("marca"),    f("volume"),   f("pesoliq"),  f("pesobrut"), f("mensagem"),
                  f("observa"),  f("despaces"), f("hsaida")};
    ds.rows.append(r);
    return ds;
}

namespace {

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
        const auto two = [&](const QString &a, const QString &b) { lines << reports::fitLeft(a, 49) + u' ' + reports::fitLeft(b, 50); };
        two(cell(QStringLiteral("Nota Fiscal nº"), text(r, f("nota")), 50),
            cell(QStringLiteral("Emissão"), date(r, f("emissao")), 50));
        two(cell(QStringLiteral("Natureza da operação"),
                 text(r, f("nato")) + QStringLiteral(" - ") + text(r, f("natopera.nome")), 50),
            cell(QStringLiteral("Data saída"), date(r, f("dsaida")) + QStringLiteral(" ") + text(r, f("hsaida")), 50));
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
        const int rfret = r.value(f("rfret")).toInt();
        lines << cell(QStringLiteral("Frete por conta"),
                      rfret == 1 ? QStringLiteral("Emitente") : rfret == 2 ? QStringLiteral("Destinatário") : QString(), 100);
        two(cell(QStringLiteral("Quantidade"), text(r, f("qtdevolume")), 50),
            cell(QStringLiteral("Espécie"), text(r, f("especie")), 50));
        two(cell(QStringLiteral("Marca"), text(r, f("marca")), 50),
            cell(QStringLiteral("Volume"), text(r, f("volume")), 50));
        two(cell(QStringLiteral("Peso Bruto"), formatNumber(amount(r, f("pesobrut")), Weight).trimmed(), 50),
            cell(QStringLiteral("Peso Líquido"), formatNumber(amount(r, f("pesoliq")), Weight).trimmed(), 50));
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
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const Direction *d : {&outgoingDirection(), &incomingDirection()})
        reports::ReportRegistry::instance().add(d->reportLayout, [d] { return blankSheetLayout(*d); });
}

reports::ReportPages blankSheetPages(const PrintInput &in, const Direction &d)
{
    registerBlankSheetLayouts();
    const auto layout = reports::ReportRegistry::instance().find(d.reportLayout);
    return layout->layOut(blankSheetRows(in, d));
}

} // namespace fat::complementary
