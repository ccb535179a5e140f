#include "invoices_in/printentrada.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/database.h"
#include "invoices_out/printinvoice.h"
#include "printing/masks.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"

#include <algorithm>

namespace fat::invoices_in {

using data::Filter;
using data::Row;
using documents::Compnota;
using invoices_out::blockRefusal;
using invoices_out::fiscalCode;
using invoices_out::LayoutResult;
using invoices_out::LumbrenaFirst;
using invoices_out::LumbrenaLast;
using invoices_out::placeMessage;
using invoices_out::placeLumbrenaFoot;
using invoices_out::placeZambrelitoFoot;
using invoices_out::PrintInput;
using invoices_out::PrintMaterial;
using invoices_out::ZambrelitoFirst;
using invoices_out::ZambrelitoLast;
using printing::formatNumber;
using printing::formatTextMask;
using printing::formatWhole;
using printing::Letters;
using printing::MaskOptions;
using printing::PrintJob;
using printing::TextPage;
using ui::Messages;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

const MaskOptions Blank{true, false};
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

std::optional<PrintInput> loadIncomingPrintInput(data::Database &db, const documents::InvoiceKey &key)
{
    std::optional<PrintInput> in = invoices_out::loadPrintInput(db, key);
    if (!in)
        return in;
    // An incoming invoice has no titles of its own: those under its number are another's.
    in->impfatura = {};
    in->cliente = Row();
    const QString forneced = f("geral.forneced");
    if (in->nota.forn != 0 && db.dictionary().contains(forneced))
        in->cliente = db.table(forneced)
                          .first(Filter().equal(f("forn"), QVariant::fromValue(Decimal(in->nota.forn))).limit(1))
                          .value_or(Row());
    return in;
}

QString incomingFormLayoutOf(const QString &cliente)
{
    const QString c = printing::formName(cliente);
    if (c == u"lumbrena" || c == u"zambrelito")
        return c + QStringLiteral("_comprimido");
    return {};
}

LayoutResult lumbrenaEntrada(const PrintInput &in)
{
    LayoutResult r;
    const QString name = QStringLiteral("lumbrena_comprimido");
    r.refusal = blockRefusal(in, LumbrenaLast - LumbrenaFirst + 1, name);
    if (!r.ok())
        return r;
    const documents::Nota &n = in.nota;
    const Row &s = in.cliente;
    PrintJob job = PrintJob::form(name);
    TextPage &p = job.page;

    p.place(1, 169, n.nota.trimmed());
    if (n.entsaida == u"E")
        p.place(7, 129, QStringLiteral("X"));
    p.place(7, 157, n.nota.trimmed());
    p.place(12, 0, in.natopera.text(f("nome")), Letters::Plain);
    p.place(12, 68, fiscalCode(n));
    p.place(15, 0, s.text(f("nome")), Letters::Plain);
    p.place(15, 130, formatTextMask(s.text(f("cgc")), printing::CnpjMask));
    p.place(15, 174, dateText(n.emissao));
    p.place(17, 0, s.text(f("logra")), Letters::Plain);
    p.place(17, 90, s.text(f("esta")));
    p.place(17, 98, s.text(f("bair")), Letters::Plain);
    p.place(17, 150, formatTextMask(s.text(f("cep")), printing::CepMask));
    p.place(17, 174, dateText(n.dsaida));
    p.place(19, 0, s.text(f("cida")), Letters::Plain);
    p.place(19, 90, formatTextMask(s.text(f("fone1")), printing::PhoneMask));
    p.place(19, 129, s.text(f("insc")));
    p.place(19, 174, n.hsaida);
    p.place(24, 0, Extenso(n.totnota, 190, 190, 1).valext1);

    const bool icms = !n.toticms.isZero();
    const bool ipi = !n.totipi.isZero();
    const QString natCodtrib = in.natopera.text(f("codtrib"));
    int row = LumbrenaFirst;
    for (const Compnota &l : in.lines) {
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 0, l.item.trimmed());
        p.place(row, 25, l.nomeitem, Letters::Plain);
        if (m)
            p.place(row, 87, m->redfis);
        p.place(row, 91, natCodtrib);
        p.place(row, 98, l.unid);
        p.place(row, 106, formatWhole(l.qtde, u"9,9999,999", Blank));
        p.place(row, 124, formatNumber(l.punit, u"999,999.99", Blank));
        p.place(row, 147, formatNumber(l.ptotal, u"999,999.99", Blank));
        if (icms)
            p.place(row, 162, formatWhole(n.icms, u"999", Blank));
        if (ipi) {
            p.place(row, 167, formatWhole(l.ipi, u"999", Blank));
            p.place(row, 182, formatNumber(documents::percentOf(l.qtde * l.punit, l.ipi).rounded(2), u"99,999.99", Blank));
        }
        ++row;
    }
    placeMessage(p, row, LumbrenaLast, n.mensagem);

    placeLumbrenaFoot(p, in);
    r.jobs.append(job);
    return r;
}

LayoutResult zambrelitoEntrada(const PrintInput &in)
{
    LayoutResult r;
    const QString name = QStringLiteral("zambrelito_comprimido");
    r.refusal = blockRefusal(in, ZambrelitoLast - ZambrelitoFirst + 1, name);
    if (!r.ok())
        return r;
    const documents::Nota &n = in.nota;
    const Row &s = in.cliente;
    PrintJob job = PrintJob::form(name);
    TextPage &p = job.page;

    p.place(1, 125, n.nota.rightJustified(10, u' '));
    if (n.entsaida == u"E")
        p.place(3, 129, QStringLiteral("X"));
    p.place(8, 1, in.natopera.text(f("nome")), Letters::Plain);
    p.place(8, 50, fiscalCode(n));
    p.place(11, 1, s.text(f("nome")), Letters::Plain);
    p.place(11, 94, formatTextMask(s.text(f("cgc")), printing::CnpjMask));
    p.place(11, 126, dateText(n.emissao));
    QString street = s.text(f("logra")).trimmed() + QStringLiteral(", ") + s.text(f("nume")).trimmed();
    if (!s.text(f("compl")).trimmed().isEmpty())
        street += u'/' + s.text(f("compl")).trimmed();
    p.place(13, 1, street, Letters::Plain);
    p.place(13, 85, s.text(f("bair")), Letters::Plain);
    p.place(13, 109, formatTextMask(s.text(f("cep")), printing::CepMask));
    p.place(13, 126, dateText(n.dsaida));
    p.place(15, 1, s.text(f("cida")), Letters::Plain);
    p.place(15, 69, formatTextMask(s.text(f("fone1")), printing::PhoneMask));
    p.place(15, 90, s.text(f("esta")));
    p.place(15, 94, s.text(f("insc")));
    p.place(15, 126, n.hsaida);

    const QString natCodtrib = in.natopera.text(f("codtrib"));
    int row = ZambrelitoFirst;
    for (const Compnota &l : in.lines) {
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 1, l.item.trimmed());
        QString nome = l.nomeitem.left(40).leftJustified(40, u' ') + QStringLiteral("   ");
        if (m)
            nome += m->classifiNome.trimmed();
        p.place(row, 11, nome, Letters::Plain);
        p.place(row, 76, in.parametr.codtrib == u'N' ? natCodtrib : (m ? m->trib : QString()));
        p.place(row, 80, l.unid);
        p.place(row, 86, formatWhole(l.qtde, u"9,9999,999", Blank));
        p.place(row, 99, formatNumber(l.punit, u"9,999,999.99", Blank));
        p.place(row, 118, formatNumber(l.ptotal, u"99,999,999.99", Blank));
        p.place(row, 133, formatWhole(l.icms, u"999"));
        ++row;
    }
    placeMessage(p, row, ZambrelitoLast, n.mensagem);

    placeZambrelitoFoot(p, in);
    r.jobs.append(job);
    return r;
}

// ---- The blank sheet -------------------------------------------------------------------------

namespace {

const QStringList NotafolhaeColumns = {
    f("empr"),   f("nota"),     f("entsaida"), f("nato"),   f("nato2"),      f("forn"),    f("emissao"),
    f("dsaida"), f("item"),     f("nomeitem"), f("qtde"),   f("punit"),      f("icms"),    f("peso"),
    f("unid"),   f("ipi"),      f("baseicms"), f("toticms"), f("totprod"),   f("frete"),   f("seguro"),
    f("totipi"), f("totnota"),  f("transp"),   f("rfret"),  f("qtdevolume"), f("especie"), f("marca"),
    f("volume"), f("pesoliq"),  f("pesobrut"), f("mensagem"), f("observa"),  f("despaces"), f("cfis"),
    f("hsaida"),
};

void putHeader(reports::Row &r, const documents::Nota &n)
{
    // The partner of an incoming invoice is its supplier; the customer column stays empty.
    invoices_out::putInvoiceHeader(r, n);
    r.insert(f("clie"), QVariant());
    r.insert(f("forn"), n.forn);
}

QString text(const reports::Row &r, const char *field) { return r.value(f(field)).toString(); }
Decimal number(const reports::Row &r, const char *field)
{
    const QVariant v = r.value(f(field));
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::parse(v.toString().trimmed()).value_or(Decimal());
}

reports::ReportLayout notafolhaeLayout()
{
    using namespace reports;
    ReportLayout l;
    l.name = QStringLiteral("Notafolhae");
    l.title = QStringLiteral("NOTA FISCAL DE ENTRADA");
    l.format = {66, 132};
    const int w = l.format.width;
    l.pageHeader = [w](const BandContext &ctx) {
        QStringList out;
        if (!ctx.data || ctx.data->isEmpty())
            return out;
        const reports::Row &r = ctx.data->rows.first();
        const QString cfop = fiscalCode(r.value(f("nato")).toInt(), r.value(f("nato2")).toInt());
        out << spread(text(r, "empresa.razao"), QStringLiteral("NOTA FISCAL Nº ") + text(r, "nota").trimmed(), w);
        out << spread(QString(), QStringLiteral("ENTRADA"), w);
        out << QString(w, u'=');
        out << QStringLiteral("Natureza da operação: ") + text(r, "natopera.nome").trimmed() + QStringLiteral("  CFOP: ") + cfop;
        out << spread(QStringLiteral("Fornecedor: ") + text(r, "forneced.nome").trimmed(),
                      QStringLiteral("CNPJ: ") + formatTextMask(text(r, "forneced.cgc"), printing::CnpjMask), w);
        out << spread(QStringLiteral("Endereço: ") + text(r, "forneced.logra").trimmed() + QStringLiteral(" - ")
                          + text(r, "forneced.bair").trimmed() + QStringLiteral(" - ") + text(r, "forneced.cida").trimmed()
                          + u'/' + text(r, "forneced.esta"),
                      QStringLiteral("Emissão: ") + dateText(r.value(f("emissao")).toDate()), w);
        out << spread(QStringLiteral("Inscrição estadual: ") + text(r, "forneced.insc"),
                      QStringLiteral("Saída: ") + dateText(r.value(f("dsaida")).toDate()) + u' ' + text(r, "hsaida"), w);
        out << QString(w, u'-');
        out << QStringLiteral("CÓDIGO          DESCRIÇÃO                                CF UN        QTDE     "
                              "VL.UNIT     VL.TOTAL ICMS  IPI");
        out << QString(w, u'-');
        return out;
    };
    l.detail = [](const BandContext &ctx) {
        const reports::Row &r = *ctx.row;
        if (text(r, "item").trimmed().isEmpty())
            return QStringList{QString()};
        return QStringList{fitLeft(text(r, "item"), 15) + u' ' + fitLeft(text(r, "nomeitem"), 40) + u' '
                           + fitLeft(text(r, "cfis"), 2) + u' ' + fitLeft(text(r, "unid"), 3)
                           + formatNumber(number(r, "qtde"), u"9,999,999.999") + u' '
                           + formatNumber(number(r, "punit"), u"999,999.99") + u' '
                           + formatNumber(number(r, "ptotal"), u"9,999,999.99") + u' '
                           + formatWhole(number(r, "icms"), u"999") + u' ' + formatWhole(number(r, "ipi"), u"999")};
    };
    l.summary = [w](const BandContext &ctx) {
        QStringList out;
        if (!ctx.data || ctx.data->isEmpty())
            return out;
        const reports::Row &r = ctx.data->rows.first();
        const auto amt = [](const Decimal &v) { return formatNumber(v, u"9,999,999,999.99").trimmed(); };
        out << QString(w, u'-');
        out << QStringLiteral("Base ICMS %1  Valor ICMS %2  Total produtos %3")
                   .arg(amt(number(r, "baseicms")), amt(number(r, "toticms")), amt(number(r, "totprod")));
        out << QStringLiteral("Frete %1  Seguro %2  Despesas %3  Total IPI %4  TOTAL DA NOTA %5")
                   .arg(amt(number(r, "frete")), amt(number(r, "seguro")), amt(number(r, "despaces")),
                        amt(number(r, "totipi")), amt(number(r, "totnota")));
        out << QString(w, u'-');
        out << spread(QStringLiteral("Transportadora: ") + text(r, "transpor.nome").trimmed(),
                      QStringLiteral("Frete por conta: ") + text(r, "rfret"), w);
        out << QStringLiteral("Volumes: %1  Espécie: %2  Marca: %3  Número: %4  Peso bruto: %5  Peso líquido: %6")
                   .arg(text(r, "qtdevolume"), text(r, "especie").trimmed(), text(r, "marca").trimmed(),
                        text(r, "volume").trimmed(), formatNumber(number(r, "pesobrut"), u"9,999,999.999").trimmed(),
                        formatNumber(number(r, "pesoliq"), u"9,999,999.999").trimmed());
        QString classes;
        for (int k = 0; k < 8; ++k) {
            const QString num = r.value(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1)).toString();
            if (!num.isEmpty())
                classes += QStringLiteral("  %1 - %2").arg(num, r.value(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1)).toString());
        }
        if (!classes.isEmpty())
            out << QStringLiteral("Classificação fiscal:") + classes;
        if (!text(r, "mensagem").isEmpty()) {
            out << QString();
            out << printing::memoLines(text(r, "mensagem"), w);
        }
        if (!text(r, "observa").isEmpty()) {
            out << QStringLiteral("Observações:");
            out << printing::memoLines(text(r, "observa"), w);
        }
        return out;
    };
    return l;
}

} // namespace

void registerNotafolhae()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    reports::ReportRegistry::instance().add(QStringLiteral("Notafolhae"), [] { return notafolhaeLayout(); });
}

reports::Dataset notafolhaeRows(const PrintInput &in, int nproduto, invoices_out::VetFiscal *vetfiscal)
{
    reports::Dataset ds;
    ds.columns = NotafolhaeColumns;
    for (const Compnota &l : in.lines) {
        reports::Row r;
        putHeader(r, in.nota);
        r.insert(f("nato2"), in.nota.nato2);
        r.insert(f("hsaida"), in.nota.hsaida);
        r.insert(f("item"), l.item);
        r.insert(f("nomeitem"), l.nomeitem);
        r.insert(f("qtde"), dec(l.qtde));
        r.insert(f("punit"), dec(l.punit));
        r.insert(f("icms"), dec(l.icms));
        r.insert(f("peso"), dec(l.peso));
        r.insert(f("unid"), l.unid);
        r.insert(f("ipi"), dec(l.ipi));
        r.insert(f("ptotal"), dec(l.ptotal)); // for the layout; not a column of the rows
        r.insert(f("cfis"), QString());
        invoices_out::relateRow(r, f("forneced"), in.cliente);
        invoices_out::relateRow(r, f("natopera"), in.natopera);
        invoices_out::relateRow(r, f("natopera2"), in.nato2);
        invoices_out::relateRow(r, f("transpor"), in.transpor);
        if (const PrintMaterial *m = in.material(l.item)) {
            r.insert(f("material.item"), m->item);
            r.insert(f("material.nome"), m->nome);
            r.insert(f("material.cfis"), m->cfis);
            r.insert(f("material.clas"), m->clas);
        }
        ds.rows.append(r);
    }
    // The classes are numbered over the item rows, before the fillers.
    const invoices_out::VetFiscal v = invoices_out::classfiscal(ds, in);
    if (vetfiscal)
        *vetfiscal = v;
    const int n = ds.size();
    if (n <= nproduto)
        for (int k = 0; k < nproduto - n + 1; ++k) {
            reports::Row r;
            putHeader(r, in.nota);
            invoices_out::relateRow(r, f("forneced"), in.cliente);
            invoices_out::relateRow(r, f("natopera"), in.natopera);
            invoices_out::relateRow(r, f("transpor"), in.transpor);
            ds.rows.append(r);
        }
    return ds;
}

reports::ReportPages notafolhaePages(const PrintInput &in, int nproduto, invoices_out::VetFiscal *vetfiscal)
{
    registerNotafolhae();
    invoices_out::VetFiscal v{};
    reports::Dataset ds = notafolhaeRows(in, nproduto, &v);
    if (vetfiscal)
        *vetfiscal = v;
    for (reports::Row &r : ds.rows) {
        invoices_out::relateRow(r, f("empresa"), in.empresa);
        for (int k = 0; k < 8; ++k) {
            r.insert(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1), v[size_t(k)].cfis);
            r.insert(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1), v[size_t(k)].numero);
        }
    }
    const auto layout = reports::ReportRegistry::instance().find(QStringLiteral("Notafolhae"));
    return layout->layOut(ds);
}

// ---- The print flow --------------------------------------------------------------------------

void IncomingPrinter::refuse(const QString &text)
{
    ui::messages().message(parent_, QStringLiteral("Atenção !!!"), text, Messages::Icon::Warning);
}

IncomingPrinter::Outcome IncomingPrinter::confirm(const documents::InvoiceKey &key, bool printed)
{
    if (ui::messages().question(parent_, QStringLiteral("Atenção !!!"), invoices_out::InvoicePrinter::confirmQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return printed ? Outcome::Printed : Outcome::NotPrinted;
    QString error;
    if (!invoices_out::storeImpressa(db_, key, &error)) {
        refuse(QStringLiteral("A nota fiscal não foi marcada como impressa.\n") + error);
        return printed ? Outcome::Printed : Outcome::NotPrinted;
    }
    return Outcome::Issued;
}

IncomingPrinter::Outcome IncomingPrinter::formcontinuo(const documents::InvoiceKey &key)
{
    const invoices_out::PrintParameters par = invoices_out::printParameters(db_);
    const QString layout = incomingFormLayoutOf(par.cliente);
    // A name that names no layout is refused before the printer is asked for.
    if (layout.isEmpty()) {
        refuse(QStringLiteral("O layout de impressão \"%1\" dos parâmetros de nota fiscal não existe. "
                              "A nota não foi impressa.")
                   .arg(par.cliente));
        return Outcome::NotPrinted;
    }
    bool printed = false;
    if (ui::messages().question(parent_, QString(), invoices_out::InvoicePrinter::preparedQuestion(),
                                Messages::Buttons::YesNo, Messages::Answer::Yes)
        == Messages::Answer::Yes) {
        const std::optional<PrintInput> in = loadIncomingPrintInput(db_, key);
        if (!in) {
            refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
            return Outcome::NotPrinted;
        }
        const LayoutResult r = layout == u"lumbrena_comprimido" ? lumbrenaEntrada(*in) : zambrelitoEntrada(*in);
        if (!r.ok()) {
            refuse(r.refusal);
            return Outcome::NotPrinted;
        }
        for (const PrintJob &job : r.jobs) {
            QString error;
            if (!printing::sendForm(db_.installation(), job, &error)) {
                refuse(QStringLiteral("A impressão falhou: ") + error);
                return Outcome::NotPrinted;
            }
        }
        printed = true;
    }
    // Asked whatever the printer answer: a form printed elsewhere can be confirmed here.
    return confirm(key, printed);
}

IncomingPrinter::Outcome IncomingPrinter::folhabranco(const documents::InvoiceKey &key)
{
    const std::optional<PrintInput> in = loadIncomingPrintInput(db_, key);
    if (!in) {
        refuse(QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído."));
        return Outcome::NotPrinted;
    }
    const invoices_out::PrintParameters par = invoices_out::printParameters(db_);
    const reports::ReportPages pages =
        invoices_out::namedForInvoice(notafolhaePages(*in, par.nproduto, &vetfiscal_), key.nota);
    reports::ReportOutput::instance().preview(pages, parent_);
    return confirm(key, true);
}

} // namespace fat::invoices_in
