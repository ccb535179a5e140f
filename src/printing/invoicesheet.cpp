/*
 * Builds the printed invoice in two stages: a dataset with one row per invoice line, then a text
 * layout that turns those rows into a page header, detail lines and a closing summary.
 * invoiceSheetPages drives it: it registers the layout, builds the rows, has classfiscal number
 * them, copies the company, installments and class table onto every row, and lays the result out.
 * The bands see nothing but the rows, so whatever they print must first be stored under the exact
 * field name they read. Header and summary take their values from the first row, which is why
 * invoice-wide data is repeated on each one.
 */
#include "printing/invoicesheet.h"

#include "core/text.h"
#include "printing/masks.h"
#include "reports/registry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace fat::printing {

using documents::Compnota;

namespace {

// Latin-1 is enough for the plain ASCII field names passed here; captions with accents go through
// QStringLiteral instead.
QString f(const char *s) { return QString::fromLatin1(s); }
// Keeps the amount as a Decimal inside the variant, so that number() can take it back without a
// detour through text.
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// Leaves out nato2 and hsaida, which invoiceSheetRows adds to the rows of real lines only. Amounts
// go in through dec(); a new amount should do the same.
void putInvoiceHeader(reports::Row &r, const documents::Nota &n)
{
    r.insert(f("empr"), n.empr);
    r.insert(f("nota"), n.nota);
    r.insert(f("entsaida"), n.entsaida);
    r.insert(f("nato"), n.nato);
    r.insert(f("clie"), n.clie);
    r.insert(f("emissao"), n.emissao);
    r.insert(f("dsaida"), n.dsaida);
    r.insert(f("baseicms"), dec(n.baseicms));
    r.insert(f("toticms"), dec(n.toticms));
    r.insert(f("totprod"), dec(n.totprod));
    r.insert(f("frete"), dec(n.frete));
    r.insert(f("seguro"), dec(n.seguro));
    r.insert(f("totipi"), dec(n.totipi));
    r.insert(f("totnota"), dec(n.totnota));
    r.insert(f("transp"), n.transp);
    r.insert(f("rfret"), n.rfret);
    r.insert(f("qtdevolume"), n.qtdevolume);
    r.insert(f("especie"), n.especie);
    r.insert(f("marca"), n.marca);
    r.insert(f("volume"), n.volume);
    r.insert(f("pesoliq"), dec(n.pesoliq));
    r.insert(f("pesobrut"), dec(n.pesobrut));
    r.insert(f("mensagem"), n.mensagem);
    r.insert(f("observa"), n.observa);
    r.insert(f("despaces"), dec(n.despaces));
    r.insert(f("basesub"), dec(n.basesub));
    r.insert(f("icmssub"), dec(n.icmssub));
    r.insert(f("placa"), n.placa);
    r.insert(f("ufplaca"), n.ufplaca);
}

// The dot and the prefix form the key the bands look up: field "nome" under prefix "transpor"
// becomes "transpor.nome". A row without fields adds nothing.
void relateRow(reports::Row &r, const QString &prefix, const data::Row &row)
{
    for (const QString &field : row.fieldNames())
        r.insert(prefix + u'.' + field, row.value(field));
}

QString pictureInProgramDir(const QString &programDir, const QString &parameter)
{
    // Only the base name: a stored path or ".." reaches no other folder.
    QString name = parameter.trimmed();
    // QFileInfo takes a backslash as a separator only on Windows, so elsewhere "C:\img\logo.bmp"
    // would count as one long name. With slashes it reduces to "logo.bmp".
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    // fileName() gives an empty name for a path that ends in a slash and hands "." and ".." back
    // unchanged, so all three cases are caught here, before the join with the folder.
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    return QDir(programDir).filePath(name);
}

// Needs the rows from invoiceSheetRows, since it finds each material through the row's "item". It
// numbers in row order, so the material-code sort decides which classification comes first. The
// table it returns is what the summary prints as the key to those numbers.
VetFiscal classfiscal(reports::Dataset &rows, const PrintInput &in)
{
    VetFiscal v;
    int counter = 1;
    for (reports::Row &r : rows.rows) {
        // A row whose material is not found is skipped without using up a number.
        const PrintMaterial *m = in.material(r.value(f("item")).toString());
        if (!m)
            continue;
        // A classification of blanks only gives an empty cfis and never reaches classNumber, so it
        // takes no entry in the table.
        r.insert(f("cfis"), rtrim(m->cfis).isEmpty() ? QString() : classNumber(v, counter, m->cfis));
    }
    return v;
}

// Each line row gets the header fields, the line's own fields and the related records, and
// header-only rows then fill up the sheet. The class column is left for classfiscal, which has to
// run afterwards.
reports::Dataset invoiceSheetRows(const InvoiceSheet &sheet, const PrintInput &in, int nproduto)
{
    reports::Dataset ds;
    ds.columns = sheet.columns;
    const auto header = [&](reports::Row &r) {
        putInvoiceHeader(r, in.nota);
        // partnerColumns may be left unset in the declaration; calling an empty std::function
        // would throw.
        if (sheet.partnerColumns)
            sheet.partnerColumns(r, in.nota);
    };
    // Ordered by material code (one invoice).
    QList<Compnota> lines = in.lines;
    // Sorts a copy, so the caller's lines keep their order. The stable sort leaves lines with the
    // same material code in the order they were entered.
    std::stable_sort(lines.begin(), lines.end(), [](const Compnota &a, const Compnota &b) { return a.item < b.item; });
    for (const Compnota &l : lines) {
        reports::Row r;
        header(r);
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
        // Gives the column a blank value from the start, which stays for a line whose material is
        // missing because classfiscal skips that row.
        r.insert(f("cfis"), QString());
        relateRow(r, sheet.partner, in.cliente);
        relateRow(r, f("natopera"), in.natopera);
        relateRow(r, f("natopera2"), in.nato2);
        relateRow(r, f("transpor"), in.transpor);
        // Without a material the row simply has no "material." fields; the line itself is still
        // printed from its own item, name and unit.
        if (const PrintMaterial *m = in.material(l.item)) {
            r.insert(f("material.item"), m->item);
            r.insert(f("material.nome"), m->nome);
            r.insert(f("material.cfis"), m->cfis);
            r.insert(f("material.clas"), m->clas);
        }
        ds.rows.append(r);
    }
    const int n = ds.size();
    // Brings the total to nproduto + 1. With nproduto 20, an invoice of 3 lines gets 18 more rows
    // and one of 20 lines gets 1, both ending at 21; an invoice of 21 lines gets none. So for an
    // nproduto of zero or more the dataset is never empty, and the bands have a first row to read.
    if (n <= nproduto)
        for (int k = 0; k < nproduto - n + 1; ++k) {
            // Has no "item", and detail() recognises a filler row by exactly that.
            reports::Row r;
            header(r);
            relateRow(r, sheet.partner, in.cliente);
            relateRow(r, f("natopera"), in.natopera);
            relateRow(r, f("transpor"), in.transpor);
            ds.rows.append(r);
        }
    return ds;
}

// ---- the layout ------------------------------------------------------------------------------

namespace {

QString text(const reports::Row &r, const QString &field) { return r.value(field).toString(); }
QString text(const reports::Row &r, const char *field) { return text(r, f(field)); }
// Accepts a stored Decimal as it is and parses anything else as text. An absent field or text that
// does not parse yields a default Decimal, so a band never fails over a bad amount.
Decimal number(const reports::Row &r, const QString &field)
{
    const QVariant v = r.value(field);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::parse(v.toString().trimmed()).value_or(Decimal());
}
Decimal number(const reports::Row &r, const char *field) { return number(r, f(field)); }

QStringList pageHeader(const InvoiceSheet &s, const reports::Row &r, int w)
{
    using reports::spread;
    // Uses the same prefix under which invoiceSheetRows related the partner, so one header serves
    // customers and suppliers alike.
    const auto partner = [&](const char *field) { return text(r, s.partner + u'.' + f(field)); };
    QStringList out;
    out << spread(text(r, "empresa.razao"), QStringLiteral("NOTA FISCAL Nº ") + text(r, "nota").trimmed(), w);
    const QString address = !s.companyAddress
                                ? QString()
                                : text(r, "empresa.logradouro").trimmed() + QStringLiteral(", ")
                                      + text(r, "empresa.nume").trimmed() + QStringLiteral(" - ")
                                      + text(r, "empresa.bairro").trimmed() + QStringLiteral(" - ")
                                      + text(r, "empresa.cidade").trimmed() + u'/' + text(r, "empresa.ufempresa");
    // Only the exact value "S" prints as SAÍDA; anything else, blank included, prints as ENTRADA.
    // The direction stays on this line even when the sheet omits the company address.
    out << spread(address, text(r, "entsaida") == u"S" ? QStringLiteral("SAÍDA") : QStringLiteral("ENTRADA"), w);
    out << QString(w, u'=');
    out << QStringLiteral("Natureza da operação: ") + text(r, "natopera.nome").trimmed() + QStringLiteral("  CFOP: ")
               + fiscalCode(r.value(f("nato")).toInt(), r.value(f("nato2")).toInt());
    out << spread(s.partnerCaption + partner("nome").trimmed(),
                  QStringLiteral("CNPJ: ") + formatTextMask(partner("cgc"), CnpjMask), w);
    out << spread(QStringLiteral("Endereço: ") + partner("logra").trimmed() + QStringLiteral(" - ")
                      + partner("bair").trimmed() + QStringLiteral(" - ") + partner("cida").trimmed() + u'/'
                      + partner("esta"),
                  QStringLiteral("Emissão: ") + dateText(r.value(f("emissao")).toDate()), w);
    out << spread(QStringLiteral("Inscrição estadual: ") + partner("insc"),
                  QStringLiteral("Saída: ") + dateText(r.value(f("dsaida")).toDate()) + u' ' + text(r, "hsaida"), w);
    if (s.installments) {
        QString fatura = QStringLiteral("Fatura:");
        for (int k = 0; k < 6; ++k) {
            // Slots are numbered from 1, as invoiceSheetPages writes them: k = 0 reads
            // "m.impfatura1.numero". Both loops must keep the same count and names.
            const QString slot = QStringLiteral("m.impfatura%1.").arg(k + 1);
            const QString num = text(r, slot + f("numero"));
            if (num.trimmed().isEmpty())
                continue;
            // Passing the three values in one arg() call fills the places in a single pass, so a
            // "%" inside an installment number is not taken for a place marker.
            fatura += QStringLiteral("  %1 %2 %3")
                          .arg(num.trimmed(), dateText(r.value(slot + f("vcto")).toDate()),
                               formatNumber(number(r, slot + f("valor")), u"9,999,999.99").trimmed());
        }
        out << fatura;
    }
    out << QString(w, u'-');
    // These headings are spaced by hand over the cells that detail() prints; change the widths
    // there and this text together.
    out << QStringLiteral("CÓDIGO          DESCRIÇÃO                                CF UN        QTDE     "
                          "VL.UNIT     VL.TOTAL ICMS  IPI");
    out << QString(w, u'-');
    return out;
}

QStringList detail(const reports::Row &r)
{
    using reports::fitLeft;
    // Returns one empty line rather than an empty list, so a filler row still takes up its line on
    // the sheet.
    if (text(r, "item").trimmed().isEmpty())
        return QStringList{QString()};
    // Amounts are not trimmed here, unlike in the summary, because their leading blanks keep the
    // columns aligned.
    return QStringList{fitLeft(text(r, "item"), 15) + u' ' + fitLeft(text(r, "nomeitem"), 40) + u' '
                       + fitLeft(text(r, "cfis"), 2) + u' ' + fitLeft(text(r, "unid"), 3)
                       + formatNumber(number(r, "qtde"), u"9,999,999.999") + u' '
                       + formatNumber(number(r, "punit"), u"999,999.99") + u' '
                       + formatNumber(number(r, "ptotal"), u"9,999,999.99") + u' '
                       + formatWhole(number(r, "icms"), u"999") + u' ' + formatWhole(number(r, "ipi"), u"999")};
}

// Totals are the ones stored in the invoice header, not sums over the detail rows, so the filler
// rows cannot affect them.
QStringList summary(const InvoiceSheet &s, const reports::Row &r, int w)
{
    const auto amt = [&](const char *field) { return formatNumber(number(r, field), u"9,999,999,999.99").trimmed(); };
    QStringList out;
    out << QString(w, u'-');
    if (s.substitution)
        out << QStringLiteral("Base ICMS %1  Valor ICMS %2  Base subst. %3  ICMS subst. %4  Total produtos %5")
                   .arg(amt("baseicms"), amt("toticms"), amt("basesub"), amt("icmssub"), amt("totprod"));
    else
        out << QStringLiteral("Base ICMS %1  Valor ICMS %2  Total produtos %3")
                   .arg(amt("baseicms"), amt("toticms"), amt("totprod"));
    out << QStringLiteral("Frete %1  Seguro %2  Despesas %3  Total IPI %4  TOTAL DA NOTA %5")
               .arg(amt("frete"), amt("seguro"), amt("despaces"), amt("totipi"), amt("totnota"));
    out << QString(w, u'-');
    out << reports::spread(QStringLiteral("Transportadora: ") + text(r, "transpor.nome").trimmed(),
                           QStringLiteral("Frete por conta: ") + text(r, "rfret"), w);
    out << QStringLiteral("Volumes: %1  Espécie: %2  Marca: %3  Número: %4  Peso bruto: %5  Peso líquido: %6")
               .arg(text(r, "qtdevolume"), text(r, "especie").trimmed(), text(r, "marca").trimmed(),
                    text(r, "volume").trimmed(), formatNumber(number(r, "pesobrut"), u"9,999,999.999").trimmed(),
                    formatNumber(number(r, "pesoliq"), u"9,999,999.999").trimmed());
    QString classes;
    for (int k = 0; k < 8; ++k) {
        const QString num = r.value(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1)).toString();
        // Unused entries of the class table have an empty number and are passed over; if all eight
        // are empty, the caption below is left out too.
        if (!num.isEmpty())
            classes += QStringLiteral("  %1 - %2").arg(num, r.value(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1)).toString());
    }
    if (!classes.isEmpty())
        out << QStringLiteral("Classificação fiscal:") + classes;
    if (!text(r, "mensagem").isEmpty()) {
        out << QString();
        out << memoLines(text(r, "mensagem"), w);
    }
    if (!text(r, "observa").isEmpty()) {
        out << QStringLiteral("Observações:");
        out << memoLines(text(r, "observa"), w);
    }
    return out;
}

reports::ReportLayout sheetLayout(const InvoiceSheet &s)
{
    using namespace reports;
    ReportLayout l;
    l.name = s.name;
    l.title = s.title;
    l.format = {66, 132};
    const int w = l.format.width;
    // The bands capture this pointer, not a copy, so the declaration must live as long as any
    // layout made from it. The width is captured by value.
    const InvoiceSheet *sheet = &s;
    // Both bands read the invoice from its first row.
    l.pageHeader = [sheet, w](const BandContext &ctx) {
        // first() must not be called on an empty list, so a missing or empty dataset prints no
        // header; the summary has the same guard.
        return !ctx.data || ctx.data->isEmpty() ? QStringList() : pageHeader(*sheet, ctx.data->rows.first(), w);
    };
    l.detail = [](const BandContext &ctx) { return detail(*ctx.row); };
    l.summary = [sheet, w](const BandContext &ctx) {
        return !ctx.data || ctx.data->isEmpty() ? QStringList() : summary(*sheet, ctx.data->rows.first(), w);
    };
    return l;
}

} // namespace

void registerInvoiceSheet(const InvoiceSheet &sheet)
{
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    // Makes repeated calls harmless, one per printed invoice. The first declaration under a name
    // stays in force: a different sheet registered later with the same name would be ignored.
    if (!registry.contains(sheet.name))
        registry.add(sheet.name, [s = &sheet] { return sheetLayout(*s); });
}

reports::ReportPages invoiceSheetPages(const InvoiceSheet &sheet, const PrintInput &in, int nproduto,
                                       const QString &programDir, VetFiscal *vetfiscal)
{
    // Has to come before the lookup at the end, which dereferences the found layout without a
    // test.
    registerInvoiceSheet(sheet);
    reports::Dataset ds = invoiceSheetRows(sheet, in, nproduto);
    // Runs before the loop below, which copies the finished table onto the rows.
    const VetFiscal v = classfiscal(ds, in);
    if (vetfiscal)
        *vetfiscal = v;
    // What the layout reads beside the rows: the company, the class table (and the installment
    // table and the pictures), on every row.
    for (reports::Row &r : ds.rows) {
        relateRow(r, f("empresa"), in.empresa);
        // The same flag makes pageHeader read these fields, so a sheet without installments
        // neither stores nor prints them.
        if (sheet.installments)
            for (int k = 0; k < 6; ++k) {
                const FaturaRow &t = in.impfatura[size_t(k)];
                r.insert(QStringLiteral("m.impfatura%1.numero").arg(k + 1), t.numero);
                r.insert(QStringLiteral("m.impfatura%1.valor").arg(k + 1), dec(t.valor));
                r.insert(QStringLiteral("m.impfatura%1.vcto").arg(k + 1), t.vcto);
            }
        for (int k = 0; k < 8; ++k) {
            r.insert(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1), v[size_t(k)].cfis);
            r.insert(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1), v[size_t(k)].numero);
        }
        if (sheet.installments) {
            r.insert(f("m.logotipo"), pictureInProgramDir(programDir, in.logotipo));
            r.insert(f("m.cabecnota"), pictureInProgramDir(programDir, in.cabec));
        }
    }
    return reports::ReportRegistry::instance().find(sheet.name)->layOut(ds);
}

} // namespace fat::printing
