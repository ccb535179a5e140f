/*
 * Prints outgoing-window batches of invoices: selectBatch turns the user's criteria into an
 * ordered list of keys, which then goes down one of two paths. On the continuous path
 * runContinuous loads, lays out and sends one pre-printed form per invoice, with batchForm placing
 * each value at the cells of a BatchPlacement. On the blank-sheet path blankSheetRows gathers a
 * dataset per invoice and a list of fiscal classes shared by the whole batch, and listnfolhaPages
 * lays them out afterwards. The rows must all be gathered before the layout, since the class
 * numbers come from the finished list.
 */
#include "invoices_out/batchprint.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/database.h"
#include "printing/masks.h"
#include "printing/textpage.h"
#include "reports/registry.h"

#include <algorithm>

namespace fat::invoices_out {

using data::Filter;
using documents::Compnota;
using documents::InvoiceKey;
using printing::formatNumber;
using printing::formatTextMask;
using printing::formatWhole;
using printing::Letters;
using printing::MaskOptions;
using printing::PrintJob;
using printing::TextPage;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }
const MaskOptions Blank{true, false};

// An invalid date prints as nothing, so an unset departure or due date leaves its box empty.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Operation codes are four digits today: the code without leading blanks, four characters.
QString code4(int code) { return QString::number(code).left(4); }

// The second nature is added only when it is not zero: 5102 and 0 give "5102", 5102 and 6102 give
// "5102/6102".
QString natureCode(const documents::Nota &n)
{
    QString s = code4(n.nato);
    if (n.nato2 != 0)
        s += u'/' + code4(n.nato2);
    return s;
}

// A negative row means the form has no place for the value, and it is skipped. Header and footer
// values go through here, so a placement can switch one off, as lumbrena does with nped.
void put(TextPage &p, const Cell &c, const QString &text, Letters letters = Letters::AsStored)
{
    if (c.row >= 0)
        p.place(c.row, c.column, text, letters);
}

// Cells are {row, column} on the form's text grid and must match the pre-printed paper. The item
// columns have no row of their own: batchForm counts it down from BatchFirstItemRow.
BatchPlacement lumbrenaPlacement()
{
    BatchPlacement b;
    b.name = QStringLiteral("lumbrena");
    // The invoice number is printed at two places on this form; batchForm writes it to each cell
    // in the list.
    b.numero = {{1, 85}, {7, 78}};
    b.saida = {7, 55};
    b.natoNome = {12, 0};
    b.natoCodigo = {12, 34};
    b.cliNome = {15, 0};
    b.cliCgc = {15, 65};
    b.emissao = {15, 86};
    b.cliLogra = {16, 0};
    b.cliEsta = {17, 47};
    b.cliBair = {17, 49};
    b.cliCep = {17, 75};
    b.dsaida = {17, 86};
    b.cliCida = {19, 0};
    b.cliFone = {19, 44};
    b.cliInsc = {19, 67};
    b.hsaida = {19, 86};
    b.slotValor[0] = {22, 3};
    b.slotNumero[0] = {22, 16};
    b.slotVcto[0] = {22, 29};
    b.slotValor[1] = {22, 44};
    b.slotNumero[1] = {22, 59};
    b.slotVcto[1] = {22, 70};
    b.extenso = {23, 9};
    // The two widths are handed to Extenso with the invoice total, so they have to follow the
    // space this form leaves for the amount in words.
    b.extensoWidth = 87;
    b.extensoWidth2 = 96;
    b.itCodigo = 0, b.itNome = 12, b.itRedfis = 43, b.itCodtrib = 46, b.itUnid = 49, b.itQtde = 48;
    b.itPunit = 57, b.itPtotal = 69, b.itIcms = 80, b.itIpi = 83, b.itValorIpi = 88;
    b.baseicms = {41, 0};
    b.toticms = {41, 24};
    b.totprod = {41, 78};
    b.frete = {43, 0};
    b.seguro = {43, 13};
    b.despaces = {43, 27};
    b.totipi = {43, 57};
    b.totnota = {43, 78};
    b.trNome = {46, 0};
    b.rfret = {46, 56};
    b.placa = {46, 62};
    b.ufplaca = {46, 70};
    b.trCgc = {46, 75};
    b.trEnde = {48, 0};
    b.trMuni = {48, 48};
    b.trEsta = {48, 70};
    b.trInsce = {48, 74};
    b.qtdevolume = {50, 0};
    b.especie = {50, 14};
    b.marca = {50, 45};
    b.volume = {50, 59};
    b.pesobrut = {50, 70};
    b.pesoliq = {50, 84};
    // Row -1: this form has no place for nped, and put skips it.
    b.nped = {-1, 0};
    return b;
}

// The same fields as lumbrenaPlacement on a wider form, with columns up to 182 and a single place
// for the number. Here nped does have a cell.
BatchPlacement zambrelitoPlacement()
{
    BatchPlacement b;
    b.name = QStringLiteral("zambrelito");
    b.numero = {{1, 149}};
    b.saida = {3, 111};
    b.natoNome = {8, 1};
    b.natoCodigo = {8, 57};
    b.cliNome = {11, 1};
    b.cliCgc = {11, 115};
    b.emissao = {11, 147};
    b.cliLogra = {13, 1};
    b.cliEsta = {13, 98};
    b.cliBair = {17, 98};
    b.cliCep = {17, 150};
    b.dsaida = {17, 174};
    b.cliCida = {19, 0};
    b.cliFone = {19, 90};
    b.cliInsc = {19, 129};
    b.hsaida = {19, 174};
    b.slotValor[0] = {22, 18};
    b.slotNumero[0] = {22, 35};
    b.slotVcto[0] = {22, 60};
    b.slotValor[1] = {22, 103};
    b.slotNumero[1] = {22, 122};
    b.slotVcto[1] = {22, 143};
    b.extenso = {24, 0};
    b.extensoWidth = 109;
    b.extensoWidth2 = 190;
    b.itCodigo = 0, b.itNome = 25, b.itRedfis = 87, b.itCodtrib = 91, b.itUnid = 98, b.itQtde = 106;
    b.itPunit = 124, b.itPtotal = 147, b.itIcms = 162, b.itIpi = 167, b.itValorIpi = 182;
    b.baseicms = {41, 16};
    b.toticms = {41, 54};
    b.totprod = {41, 175};
    b.frete = {43, 14};
    b.seguro = {43, 38};
    b.despaces = {43, 92};
    b.totipi = {43, 131};
    b.totnota = {43, 175};
    b.trNome = {46, 0};
    b.rfret = {46, 113};
    b.placa = {46, 122};
    b.ufplaca = {46, 142};
    b.trCgc = {46, 150};
    b.trEnde = {48, 0};
    b.trMuni = {48, 96};
    b.trEsta = {48, 141};
    b.trInsce = {48, 150};
    b.qtdevolume = {50, 5};
    b.especie = {50, 30};
    b.marca = {50, 92};
    b.volume = {50, 120};
    b.pesobrut = {50, 142};
    b.pesoliq = {50, 175};
    b.nped = {62, 56};
    return b;
}

// The rows one invoice takes in the item block: each line, its name's continuation and
// the message lines.
int blockRows(const PrintInput &in)
{
    // This count must advance exactly as the item loop of batchForm does, or a form that passes
    // the check could run over its footer. Two lines, one with a 45-character name, and a message
    // of three memo lines take 1 + 2 + 3 = 6 rows. A trimmed name of exactly 30 characters still
    // takes one row.
    int rows = 0;
    for (const Compnota &l : in.lines)
        rows += l.nomeitem.trimmed().size() > 30 ? 2 : 1;
    if (!in.nota.mensagem.isEmpty())
        rows += int(printing::memoLines(in.nota.mensagem, printing::DefaultMemoWidth).size());
    return rows;
}

// Names an invoice in the leftOut messages shown to the user, with the padding of the stored keys
// trimmed off.
QString invoiceLabel(const InvoiceKey &k)
{
    return QStringLiteral("empresa %1, nota %2").arg(k.empr.trimmed(), k.nota.trimmed());
}

} // namespace

// Fills keys with the invoices whose nature and issue date lie within the ranges, both ends
// included. What keys held before is dropped even if the query then fails; the result and the
// error text are those of selectRows.
bool selectBatch(data::Database &db, const BatchCriteria &c, QList<InvoiceKey> &keys, QString *error)
{
    keys.clear();
    const data::FieldDef dateField{QStringLiteral("emissao"), data::FieldType::Date, 8, 0};
    // Only nato is compared; an invoice whose second nature alone falls in the range is not
    // selected. A null emissao meets neither bound, so such an invoice stays out too.
    QString sql = QStringLiteral("SELECT empr, entsaida, nota FROM fatura.nota WHERE nato >= ? AND nato <= ? "
                                 "AND emissao >= ? AND emissao <= ?");
    // The values are bound by position. The optional conditions below must append their text and
    // their value together, in the same order.
    QVariantList values{db.decimalToSql(Decimal(c.naturini), 0), db.decimalToSql(Decimal(c.naturfim), 0),
                        db.toSql(dateField, c.dataini), db.toSql(dateField, c.datafim)};
    // A null entsaida means both directions, and a clie of 0 below means every customer.
    if (!c.entsaida.isNull()) {
        sql += QStringLiteral(" AND entsaida = ?");
        values << QString(c.entsaida);
    }
    if (c.clie != 0) {
        sql += QStringLiteral(" AND clie = ?");
        values << db.decimalToSql(Decimal(c.clie), 0);
    }
    // This order is the order of printing: by company, then number, then direction.
    sql += QStringLiteral(" ORDER BY empr, nota, entsaida");
    QStringList columns;
    return db.selectRows(sql, values, &columns,
                         [&keys](const QVariantList &r) {
                             // Columns are read by position, so the select list has to keep the
                             // field order of InvoiceKey: empr, entsaida, nota. The ORDER BY
                             // differs on purpose and does not affect it.
                             keys.append({r.at(0).toString(), r.at(1).toString(), r.at(2).toString()});
                         },
                         error);
}

// Gives the placement for a layout name, ignoring trailing blanks, or nullptr for an unknown name,
// which the caller must check. The placements are static, so the pointer stays valid for the rest
// of the run and must not be deleted.
const BatchPlacement *batchPlacement(const QString &name)
{
    static const BatchPlacement lumbrena = lumbrenaPlacement();
    static const BatchPlacement zambrelito = zambrelitoPlacement();
    const QString n = rtrim(name);
    if (n == lumbrena.name)
        return &lumbrena;
    if (n == zambrelito.name)
        return &zambrelito;
    return nullptr;
}

// Adds to the loaded invoice the units its lines use, keyed by the code without trailing blanks.
// Readers must trim the code the same way before looking it up.
BatchInput loadBatchInput(data::Database &db, const PrintInput &in)
{
    BatchInput b{in, {}};
    // Without the unit table the map stays empty, and the unit column prints blank instead of
    // stopping the batch.
    if (!db.dictionary().contains(f("geral.unidade")))
        return b;
    data::Table unidade = db.table(f("geral.unidade"));
    for (const Compnota &l : in.lines) {
        const QString code = rtrim(l.unid);
        // Each code is read once per invoice, however many lines share it.
        if (code.isEmpty() || b.units.contains(code))
            continue;
        const auto row = unidade.first(Filter().equal(f("unid"), l.unid));
        // An unknown code is stored too, as an empty text, so that later lines with it do not
        // query again.
        b.units.insert(code, row ? row->text(f("unid")) : QString());
    }
    return b;
}

// Lays one invoice out as a single print job. The result holds either a refusal and no job, or
// exactly one job, which runContinuous relies on when it takes the first.
LayoutResult batchForm(const BatchInput &input, const BatchPlacement &b)
{
    const PrintInput &in = input.in;
    LayoutResult r;
    // Both end rows belong to the block, hence the + 1. The check comes before the job is made, so
    // an invoice that does not fit is refused whole and never cut short.
    const int room = BatchLastItemRow - BatchFirstItemRow + 1;
    const int need = blockRows(in);
    if (need > room) {
        r.refusal = QStringLiteral("%1 linhas de itens e mensagem; o formulário comporta %2").arg(need).arg(room);
        return r;
    }
    const documents::Nota &n = in.nota;
    const data::Row &c = in.cliente;
    const data::Row &t = in.transpor;
    PrintJob job = PrintJob::form(b.name);
    TextPage &p = job.page;

    for (const Cell &cell : b.numero)
        put(p, cell, n.nota.trimmed());
    // Only the outgoing box is marked; an incoming invoice leaves it empty.
    if (n.entsaida == u"S")
        put(p, b.saida, QStringLiteral("X"));
    put(p, b.natoNome, in.natopera.text(f("nome")), Letters::Plain);
    put(p, b.natoCodigo, natureCode(n));
    put(p, b.cliNome, c.text(f("nome")), Letters::Plain);
    put(p, b.cliCgc, formatTextMask(c.text(f("cgc")), printing::CnpjMask));
    put(p, b.emissao, dateText(n.emissao));
    put(p, b.cliLogra, c.text(f("logra")), Letters::Plain);
    put(p, b.cliEsta, c.text(f("esta")), Letters::Plain);
    put(p, b.cliBair, c.text(f("bair")), Letters::Plain);
    put(p, b.cliCep, formatTextMask(c.text(f("cep")), printing::CepMask));
    put(p, b.dsaida, dateText(n.dsaida));
    put(p, b.cliCida, c.text(f("cida")), Letters::Plain);
    put(p, b.cliFone, formatTextMask(c.text(f("fone1")), printing::PhoneMask));
    put(p, b.cliInsc, c.text(f("insc")));
    put(p, b.hsaida, n.hsaida);
    // The form has room for two installments, so only the first two of impfatura are printed. The
    // blank sheet carries six.
    for (int k = 0; k < 2; ++k) {
        const FaturaRow &slot = in.impfatura[size_t(k)];
        put(p, b.slotValor[k], formatNumber(slot.valor, u"9,999,999.99", Blank));
        put(p, b.slotNumero[k], slot.numero);
        put(p, b.slotVcto[k], dateText(slot.vcto));
    }
    put(p, b.extenso, Extenso(n.totnota, b.extensoWidth, b.extensoWidth2, 1).valext1);

    // The tax code comes from the invoice's nature of operation and is therefore the same on each
    // line, unlike redfis, which comes from the line's material.
    const QString codtrib = in.natopera.text(f("codtrib"));
    int row = BatchFirstItemRow;
    for (const Compnota &l : in.lines) {
        // The material may be missing, so it is tested before use; the line then prints without
        // redfis, its name coming from the invoice itself.
        const PrintMaterial *m = in.material(l.item);
        p.place(row, b.itCodigo, l.item.trimmed());
        const QString nome = l.nomeitem.trimmed();
        p.place(row, b.itNome, nome.left(30), Letters::Plain);
        if (m)
            p.place(row, b.itRedfis, m->redfis);
        p.place(row, b.itCodtrib, codtrib);
        p.place(row, b.itUnid, input.units.value(rtrim(l.unid)));
        p.place(row, b.itQtde, formatWhole(l.qtde, u"9,9999,999", Blank));
        p.place(row, b.itPunit, formatNumber(l.punit, u"999,999.99", Blank));
        p.place(row, b.itPtotal, formatNumber(l.ptotal, u"999,999.99", Blank));
        p.place(row, b.itIcms, formatWhole(n.icms, u"999", Blank));
        // The line's own rate, as it was when the invoice was issued.
        p.place(row, b.itIpi, formatWhole(l.ipi, u"999", Blank));
        // The tax is on the gross quantity times price and is rounded once, to cents: 10 units at
        // 2.50 with a rate of 5 give 25.00 and 1.25.
        const Decimal ipi = documents::percentOf(WideDecimal(l.qtde) * l.punit, l.ipi).rounded(2);
        p.place(row, b.itValorIpi, formatNumber(ipi, u"99,999.99", Blank));
        // row moves on before the name's continuation, which takes a row of its own under the same
        // column. A 45-character name prints 30 characters, then 15; anything past 60 is not
        // printed. Changing this means changing blockRows as well.
        ++row;
        if (nome.size() > 30)
            p.place(row++, b.itNome, nome.mid(30, 30), Letters::Plain);
    }
    // The message starts on the row after the last item line, which is why blockRows counts its
    // lines against the same block.
    if (!n.mensagem.isEmpty())
        p.placeMemo(row, 0, n.mensagem);

    // The totals are formatted without Blank, unlike the installment and item values above.
    const QStringView money = u"9,999,999,999.99";
    put(p, b.baseicms, formatNumber(n.baseicms, money));
    put(p, b.toticms, formatNumber(n.toticms, money));
    put(p, b.totprod, formatNumber(n.totprod, money));
    put(p, b.frete, formatNumber(n.frete, u"999,999.99"));
    put(p, b.seguro, formatNumber(n.seguro, u"999,999.99"));
    put(p, b.despaces, formatNumber(n.despaces, money));
    put(p, b.totipi, formatNumber(n.totipi, money));
    put(p, b.totnota, formatNumber(n.totnota, money));
    put(p, b.trNome, t.text(f("nome")), Letters::Plain);
    put(p, b.rfret, formatWhole(n.rfret, u"9", Blank));
    put(p, b.placa, n.placa);
    put(p, b.ufplaca, n.ufplaca);
    put(p, b.trCgc, formatTextMask(t.text(f("cgc")), printing::CnpjMask));
    put(p, b.trEnde, t.text(f("ende")), Letters::Plain);
    put(p, b.trMuni, t.text(f("muni")), Letters::Plain);
    put(p, b.trEsta, t.text(f("esta")));
    put(p, b.trInsce, t.text(f("insce")));
    put(p, b.qtdevolume, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    put(p, b.especie, n.especie);
    put(p, b.marca, n.marca);
    put(p, b.volume, n.volume);
    put(p, b.pesobrut, formatNumber(n.pesobrut, u"9,999,999,999.999", Blank));
    put(p, b.pesoliq, formatNumber(n.pesoliq, u"9,999,999,999.999", Blank));
    // The observation has a fixed row outside the item block, so blockRows does not count it.
    if (!n.observa.isEmpty())
        p.placeMemo(BatchObservationRow, 0, n.observa);
    put(p, b.nped, n.nped.trimmed());
    p.place(66, 0, QStringLiteral(" "));
    r.jobs.append(job);
    return r;
}

// Prints the keys one by one and goes on after a failure: an invoice that is gone, does not fit or
// cannot be sent is noted in leftOut with its reason. It does not mark the invoices as printed.
ContinuousRun runContinuous(data::Database &db, const QList<InvoiceKey> &keys, const BatchPlacement &placement,
                            const BatchProgress &progress)
{
    ContinuousRun run;
    int done = 0;
    for (const InvoiceKey &k : keys) {
        // progress is called before each invoice with the number already handled, so three keys
        // give 0, 1 and 2. When it returns false the loop stops, and the remaining keys are
        // neither counted in printed nor listed in leftOut. An empty progress runs the batch
        // through.
        if (progress && !progress(done++, int(keys.size())))
            break;
        const std::optional<PrintInput> in = loadPrintInput(db, k);
        if (!in) {
            run.leftOut << invoiceLabel(k) + QStringLiteral(": excluída por outra estação");
            continue;
        }
        const LayoutResult r = batchForm(loadBatchInput(db, *in), placement);
        if (!r.ok()) {
            run.leftOut << invoiceLabel(k) + QStringLiteral(": ") + r.refusal;
            continue;
        }
        QString error;
        if (!printing::sendForm(db.installation(), r.jobs.first(), &error)) {
            run.leftOut << invoiceLabel(k) + QStringLiteral(": ") + error;
            continue;
        }
        ++run.printed;
    }
    return run;
}

// ---- blank sheets ----------------------------------------------------------------------------

namespace {

// Keeps the value as a Decimal inside the variant, so amounts do not pass through a floating-point
// type.
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }



// The columns each invoice's dataset declares. The rows hold more than these, such as ptotal and
// the related columns named like "material.cfis". The same list serves the page of an empty run.
const QStringList ListnfolhaColumns = {
    f("empr"), f("nota"), f("entsaida"), f("nato"), f("nato2"), f("clie"), f("emissao"), f("dsaida"),
    f("item"), f("nomeitem"), f("qtde"), f("punit"), f("icms"), f("peso"), f("unid"), f("ipi"),
    f("baseicms"), f("toticms"), f("totprod"), f("frete"), f("seguro"), f("totipi"), f("totnota"),
    f("transp"), f("rfret"), f("qtdevolume"), f("especie"), f("marca"), f("volume"), f("pesoliq"),
    f("pesobrut"), f("mensagem"), f("observa"), f("despaces"), f("placa"), f("ufplaca"), f("hsaida"), f("cfis"),
    f("doc1"), f("valor1"), f("vcto1"), f("doc2"), f("valor2"), f("vcto2"), f("doc3"), f("valor3"), f("vcto3"),
    f("doc4"), f("valor4"), f("vcto4"), f("doc5"), f("valor5"), f("vcto5"), f("doc6"), f("valor6"), f("vcto6"),
};

} // namespace

// Counts filler rows as well as item rows, so it is not the number of invoice lines.
int BlankSheetRun::rowCount() const
{
    int n = 0;
    for (const reports::Dataset &d : invoices)
        n += d.size();
    return n;
}

// Builds one dataset per invoice, with a row for each item line followed by fillers, and collects
// the fiscal classes on the way. Stopping through progress keeps the invoices gathered so far.
BlankSheetRun blankSheetRows(data::Database &db, const QList<InvoiceKey> &keys, int nproduto,
                             const BatchProgress &progress)
{
    BlankSheetRun run;
    // Eight slots of ten blanks each, so a class can be written by index. classes is the next free
    // slot; both live outside the loop because the numbering runs over the whole batch, not per
    // invoice.
    run.vetfiscal = QStringList(8, QString(10, u' '));
    int classes = 0;
    int done = 0;
    for (const InvoiceKey &k : keys) {
        if (progress && !progress(done++, int(keys.size())))
            break;
        const std::optional<PrintInput> in = loadPrintInput(db, k);
        if (!in || in->lines.isEmpty())
            continue; // an invoice without item lines yields no row
        const BatchInput bi = loadBatchInput(db, *in);
        reports::Dataset ds;
        ds.columns = ListnfolhaColumns;
        for (const Compnota &l : in->lines) {
            reports::Row r;
            putInvoiceHeader(r, in->nota);
            r.insert(f("nato2"), in->nota.nato2);
            r.insert(f("hsaida"), in->nota.hsaida);
            r.insert(f("item"), l.item);
            r.insert(f("nomeitem"), l.nomeitem);
            r.insert(f("qtde"), dec(l.qtde));
            r.insert(f("punit"), dec(l.punit));
            r.insert(f("ptotal"), dec(l.ptotal));
            r.insert(f("icms"), dec(l.icms));
            r.insert(f("peso"), dec(l.peso));
            r.insert(f("unid"), l.unid);
            r.insert(f("ipi"), dec(l.ipi));
            // Left empty here: the class number is set by listnfolhaPages, once the list is
            // complete.
            r.insert(f("cfis"), QString());
            // All six installments are repeated on each row of the invoice, numbered from 1 while
            // impfatura counts from 0.
            for (int s = 0; s < 6; ++s) {
                const FaturaRow &slot = in->impfatura[size_t(s)];
                r.insert(QStringLiteral("doc%1").arg(s + 1), slot.numero);
                r.insert(QStringLiteral("valor%1").arg(s + 1), dec(slot.valor));
                r.insert(QStringLiteral("vcto%1").arg(s + 1), slot.vcto);
            }
            relateRow(r, f("clientes"), in->cliente);
            relateRow(r, f("natopera"), in->natopera);
            relateRow(r, f("natopera2"), in->nato2);
            relateRow(r, f("transpor"), in->transpor);
            relateRow(r, f("empresa"), in->empresa);
            r.insert(f("unidade.unid"), bi.units.value(rtrim(l.unid)));
            if (const PrintMaterial *m = in->material(l.item)) {
                r.insert(f("material.item"), m->item);
                r.insert(f("material.nome"), m->nome);
                r.insert(f("material.cfis"), m->cfis);
                r.insert(f("material.redfis"), m->redfis);
                // The list keeps eight classes; a ninth is not listed.
                const QString cfis = m->cfis.leftJustified(10, u' ', true);
                // The class was padded or cut to ten characters above, so equal classes compare
                // equal whatever their stored padding. Blank classes are left out, since they
                // would match the unused slots. Classes keep the order in which they first appear.
                if (!cfis.trimmed().isEmpty() && !run.vetfiscal.contains(cfis) && classes < 8)
                    run.vetfiscal[classes++] = cfis;
            }
            ds.rows.append(r);
        }
        // The fillers depend on the number of item rows, so they are added after the last line.
        const int fill = fillerRows(nproduto, ds.size());
        for (int k = 0; k < fill; ++k) {
            reports::Row r;
            // A filler repeats the header and its related rows but has no item, unit, material or
            // installment values, so its class is blank and it gets no class number.
            putInvoiceHeader(r, in->nota);
            relateRow(r, f("clientes"), in->cliente);
            relateRow(r, f("natopera"), in->natopera);
            relateRow(r, f("transpor"), in->transpor);
            relateRow(r, f("empresa"), in->empresa);
            ds.rows.append(r);
        }
        run.invoices.append(ds);
    }
    return run;
}

// Registers the layout once; later calls return at once, so it can be called before each use. The
// plain static flag has no locking.
void registerListnfolha()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The batch's blank sheet shares the invoice window's page; only its name differs.
    registerNotafolha();
    // The new layout is a renamed copy of Notafolha. The lookup is dereferenced unchecked, so
    // registerNotafolha has to come first.
    reports::ReportRegistry::instance().add(QStringLiteral("Listnfolha"), [] {
        reports::ReportLayout l = *reports::ReportRegistry::instance().find(QStringLiteral("Notafolha"));
        l.name = QStringLiteral("Listnfolha");
        return l;
    });
}

// Lays out each invoice apart and joins the pages, so no page mixes two invoices. Title and format
// come from the layout; the class list comes from the finished run.
reports::ReportPages listnfolhaPages(data::Database &db, const BlankSheetRun &run, const QString &programDir)
{
    registerListnfolha();
    const auto layout = reports::ReportRegistry::instance().find(QStringLiteral("Listnfolha"));
    QString logotipo, cabec;
    // The picture names come from the first parameter row by id. Without the table or a row both
    // stay empty.
    if (db.dictionary().contains(f("fatura.parametr")))
        if (const auto p = db.table(f("fatura.parametr")).first(Filter().orderBy({f("id")}))) {
            logotipo = p->text(f("logotipo"));
            cabec = p->text(f("cabec"));
        }
    reports::ReportPages out;
    out.title = layout->title;
    out.format = layout->format;
    // A copy on purpose: run is const, and the rows get extra columns below.
    for (reports::Dataset ds : run.invoices) {
        // What the page reads beside the rows, under the names the shared page knows.
        for (reports::Row &r : ds.rows) {
            for (int k = 0; k < 6; ++k) {
                // Renames the row's own values: doc1, valor1 and vcto1 become the numero, valor
                // and vcto of m.impfatura1.
                r.insert(QStringLiteral("m.impfatura%1.numero").arg(k + 1), r.value(QStringLiteral("doc%1").arg(k + 1)));
                r.insert(QStringLiteral("m.impfatura%1.valor").arg(k + 1), r.value(QStringLiteral("valor%1").arg(k + 1)));
                r.insert(QStringLiteral("m.impfatura%1.vcto").arg(k + 1), r.value(QStringLiteral("vcto%1").arg(k + 1)));
            }
            for (int k = 0; k < 8; ++k) {
                const QString cfis = run.vetfiscal.value(k);
                r.insert(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1), cfis);
                // A used slot is numbered with two digits, the first as "01" and the eighth as
                // "08"; an unused slot gets no number, so the page shows no bare figure for it.
                r.insert(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1),
                         cfis.trimmed().isEmpty() ? QString() : QStringLiteral("%1").arg(k + 1, 2, 10, QChar(u'0')));
            }
            r.insert(f("m.logotipo"), pictureInProgramDir(programDir, logotipo));
            r.insert(f("m.cabecnota"), pictureInProgramDir(programDir, cabec));
        }
        // Each row's class number in the list.
        for (reports::Row &r : ds.rows) {
            // Padded exactly as in blankSheetRows, or the search would miss. A class in the second
            // slot gives "02". A blank class, or one that found no free slot, is not numbered.
            const QString cfis = r.value(f("material.cfis")).toString().leftJustified(10, u' ', true);
            const int at = cfis.trimmed().isEmpty() ? -1 : int(run.vetfiscal.indexOf(cfis));
            if (at >= 0)
                r.insert(f("cfis"), QStringLiteral("%1").arg(at + 1, 2, 10, QChar(u'0')));
        }
        const reports::ReportPages pages = layout->layOut(ds);
        out.pages += pages.pages;
    }
    // When no invoice gave a page, the layout runs once over an empty dataset and its pages are
    // returned instead.
    if (out.pages.isEmpty())
        out.pages = layout->layOut(reports::Dataset{ListnfolhaColumns, {}}).pages;
    return out;
}

} // namespace fat::invoices_out
