/*
 * Gathers what an invoice prints into one PrintInput and lays it out at fixed rows and columns of
 * text pages. loadPrintInput does the database reading, so printInvoiceForm needs no database: it
 * picks one of three sheets, refuses what does not fit and returns the finished jobs. What varies
 * between forms, such as the price mask, the box or the slip's totals, comes in through
 * InvoiceForm, while the two larger sheets share placeBlock and placeFoot. classfiscal_continuo is
 * a step of its own that numbers fiscal classes in the material table and in the PrintInput; it
 * has to run after loading and before printing for the new numbers to appear.
 */
#include "printing/invoiceform.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/database.h"
#include "data/transaction.h"
#include "documents/titles.h"
#include "printing/controltext.h"
#include "printing/masks.h"

#include <algorithm>

namespace fat::printing {

using data::Filter;
using data::Row;
using documents::Compnota;
using documents::Nota;

namespace {

const MaskOptions Blank{true, false};
const QStringView Money = u"9,999,999,999.99";
const QStringView Weight = u"9,999,999,999.999";

// Materials are stored and looked up under this form of the code, so trailing blanks make no
// difference.
QString key(const QString &code) { return rtrim(code); }
QString f(const char *s) { return QString::fromLatin1(s); }

QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The memo lines a layout prints of a message or observations at the form's width.
QStringList memo(const QString &text) { return memoLines(text, FormMemoWidth); }

// A code written without leading blanks, cut to its first four characters.
QString code4(int code) { return QString::number(code).left(4); }

} // namespace

// ---- what a print reads ------------------------------------------------------------------

Fatura vetfatura(data::Database &db, const QString &empr, const QString &nota)
{
    const documents::Fatura rows = documents::TitlesService(db).Verfatura(empr, nota);
    Fatura out;
    // Runs to the size of the array being filled, so the titles service must give at least that
    // many rows.
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = {rows[k].numero, rows[k].valor, rows[k].vcto};
    return out;
}

// Gives nullptr for a blank code and for a material that was not found, so callers must test it.
// The pointer leads into the hash and lasts only while `materials` is not changed.
const PrintMaterial *PrintInput::material(const QString &item) const
{
    const QString k = key(item);
    if (k.isEmpty())
        return nullptr;
    auto it = materials.constFind(k);
    return it == materials.cend() ? nullptr : &it.value();
}

PrintParameters printParameters(data::Database &db)
{
    PrintParameters p;
    p.nproduto = documents::ItemList::rowsOf(db);
    const QString t = QStringLiteral("fatura.partnota");
    // Without the table, or without a row in it, `cliente` keeps its default. With several rows
    // the lowest id counts.
    if (db.dictionary().contains(t))
        if (const auto r = db.table(t).first(Filter().orderBy({QStringLiteral("id")})))
            p.cliente = formName(r->text(QStringLiteral("cliente")));
    return p;
}

// Gives nullopt only when the invoice itself cannot be loaded. A missing partner, carrier, nature
// or seller just leaves an empty row.
std::optional<PrintInput> loadPrintInput(data::Database &db, const documents::InvoiceKey &k, PrintPartner partner)
{
    documents::InvoiceStore store(db);
    auto inv = store.load(k);
    if (!inv)
        return std::nullopt;
    PrintInput in;
    in.nota = inv->nota;
    // Sorted below on this copy. Lines of the same material keep the order in which they were
    // loaded, and classfiscal_continuo later hands out its numbers in the sorted order.
    in.lines = inv->lines;
    // The line table's key order: by material code, byte-wise.
    std::stable_sort(in.lines.begin(), in.lines.end(),
                     [](const Compnota &a, const Compnota &b) { return a.item < b.item; });

    // A table missing from the dictionary and a code without a row both give an empty Row, so the
    // lookups below need no error path.
    const auto byCode = [&db](const char *table, const char *field, const QVariant &value) {
        if (!db.dictionary().contains(f(table)))
            return Row();
        return db.table(f(table)).first(Filter().equal(f(field), value)).value_or(Row());
    };
    const auto number = [](int v) { return QVariant::fromValue(Decimal(v)); };
    // A supplier is put in `cliente` too: the sheets read the partner from there whichever kind it
    // is. A zero code means none, here and in the lookups that follow.
    if (partner == PrintPartner::Supplier) {
        if (in.nota.forn != 0)
            in.cliente = byCode("geral.forneced", "forn", number(in.nota.forn));
    } else if (in.nota.clie != 0) {
        in.cliente = byCode("geral.clientes", "clie", number(in.nota.clie));
    }
    if (in.nota.nato != 0)
        in.natopera = byCode("geral.natopera", "nato", number(in.nota.nato));
    if (in.nota.nato2 != 0)
        in.nato2 = byCode("geral.natopera", "nato", number(in.nota.nato2));
    if (in.nota.transp != 0)
        in.transpor = byCode("fatura.transpor", "transp", number(in.nota.transp));
    if (in.nota.vend != 0)
        in.comissio = byCode("geral.comissio", "vend", number(in.nota.vend));
    in.empresa = byCode("geral.empresa", "numero", in.nota.empr);

    // Each material is read once, however many lines carry it.
    for (const Compnota &l : in.lines) {
        const QString item = key(l.item);
        if (item.isEmpty() || in.materials.contains(item))
            continue;
        const Row m = byCode("geral.material", "item", l.item);
        // An id of zero marks the empty Row. The item then stays out of `materials`, and
        // material() gives nullptr for it.
        if (m.id() == 0)
            continue;
        PrintMaterial pm;
        pm.item = m.text(f("item"));
        pm.nome = m.text(f("nome"));
        pm.clas = m.text(f("clas"));
        pm.cfis = m.text(f("cfis"));
        pm.redfis = m.text(f("redfis"));
        pm.trib = m.text(f("trib"));
        if (!key(pm.clas).isEmpty())
            pm.classifiNome = byCode("geral.classifi", "clas", pm.clas).text(f("nome"));
        in.materials.insert(item, pm);
    }

    if (db.dictionary().contains(f("fatura.parametr")))
        if (const auto p = db.table(f("fatura.parametr")).first(Filter().orderBy({f("id")}))) {
            // Takes the first character of the stored text, or the given default when the text is
            // empty. Without a parameter row none of this runs and the fields keep their initial
            // values.
            const auto letter = [&](const char *name, QChar fallback) {
                const QString s = p->text(f(name));
                return s.isEmpty() ? fallback : s.at(0);
            };
            in.parametr.calc_icms = letter("calc_icms", u'E');
            in.parametr.codtrib = letter("codtrib", u'N');
            in.parametr.desconto = letter("desconto", u'S');
            in.parametr.mododesc = letter("mododesc", u'P');
            in.parametr.multipeso = p->logical(f("multipeso"));
            in.parametr.somafret = p->logical(f("somafret"));
            in.parametr.freteicms = p->logical(f("freteicms"));
            // placePrice has masks for two to six decimals only, so a stored 0 becomes 2 and a
            // stored 9 becomes 6.
            in.ndecimal = std::clamp(int(p->decimal(f("ndecimal")).toInteger()), 2, 6);
            in.comptexto = p->text(f("comptexto"));
            in.logotipo = p->text(f("logotipo"));
            in.cabec = p->text(f("cabec"));
        }
    // An incoming invoice has no titles of its own: those under its number are another's.
    if (partner == PrintPartner::Customer)
        in.impfatura = vetfatura(db, in.nota);
    return in;
}

// ---- the form's rules ----------------------------------------------------------------------

QString firmLayout(const QString &cliente, std::initializer_list<QStringView> firms)
{
    // The comparison is exact after formName, so the names in `firms` must already be written as
    // formName gives them. No match gives a null string, which is no layout.
    const QString c = formName(cliente);
    for (QStringView firm : firms)
        if (c == firm)
            return c + QStringLiteral("_comprimido");
    return {};
}

LayoutResult unknownLayout(const QString &layout)
{
    LayoutResult r;
    r.refusal = QStringLiteral("O layout de impressão \"%1\" não existe. A nota não foi impressa.").arg(layout);
    return r;
}

// Natures 5102 and 6102 give "5102/6102". A zero second nature adds nothing, and a longer code
// such as 51021 is cut to "5102".
QString fiscalCode(int nato, int nato2)
{
    QString s = code4(nato);
    if (nato2 != 0)
        s += u'/' + code4(nato2);
    return s;
}

QString fiscalCode(const Nota &n) { return fiscalCode(n.nato, n.nato2); }

// Gives a null string when the block fits. The item count is checked first, so the room left for
// the message cannot come out negative.
QString blockRefusal(const PrintInput &in, int blockRows, const QString &layout)
{
    const int n = int(in.lines.size());
    if (n > blockRows)
        return QStringLiteral("Esta nota fiscal tem %1 itens e o formulário (%2) comporta %3 linhas de itens. "
                              "A nota não foi impressa.")
            .arg(n)
            .arg(layout)
            .arg(blockRows);
    const int m = in.nota.mensagem.isEmpty() ? 0 : int(memo(in.nota.mensagem).size());
    // With 10 rows and 8 items a message may have 2 lines, and a third is refused. With all 10
    // rows taken one line is still accepted, because the room never goes below 1.
    const int room = std::max(1, blockRows - n);
    if (m > room)
        return QStringLiteral("A mensagem desta nota fiscal tem %1 linhas e, com %2 itens, cabem %3 no formulário "
                              "(%4), que comporta %5 linhas de itens e mensagem. A nota não foi impressa.")
            .arg(m)
            .arg(n)
            .arg(room)
            .arg(layout)
            .arg(blockRows);
    return {};
}

void placeMessage(TextPage &p, int row, int lastRow, const QString &mensagem)
{
    if (!mensagem.isEmpty())
        p.placeMemo(row, 11, mensagem, Letters::Plain, lastRow);
}

// ---- the sheets ------------------------------------------------------------------------------

namespace {

// The tax-situation legend at the foot of the zambrelito form.
void placeTaxLegend(TextPage &p)
{
    // A null on the left leaves that half of the row empty. The loop's 9 must follow the number of
    // entries here, which fill rows 54 to 62.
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
    // Continues the entry "2- Estrangeira-adquirida no" of row 58, on a row whose left half is
    // empty.
    p.place(59, 6, QStringLiteral("mercado interno"));
}

void placeBox(TextPage &p, const InvoiceForm &form, const Nota &n)
{
    // A negative row means that the form has no box. Otherwise the X appears only when the
    // invoice's direction is the one the form marks.
    if (form.box.row >= 0 && n.entsaida == form.boxFor)
        p.place(form.box.row, form.box.column, QStringLiteral("X"));
}

// The unit price: the form's mask, or the price decimals' mask ending at the column.
void placePrice(TextPage &p, const InvoiceForm &form, const PrintInput &in, int row, const Decimal &punit)
{
    // With a mask of its own the form's column is where the price starts; without one it is where
    // the price ends.
    if (!form.price.mask.isEmpty()) {
        p.place(row, form.price.column, formatNumber(punit, form.price.mask, Blank));
        return;
    }
    static const QStringView masks[] = {u"9,999,999.99", u"9,999,999.999", u"9,999,999.9999",
                                        u"9,999,999.99999", u"9,999,999.999999"};
    // Clamped again so that the index stays within the five masks whatever the input holds.
    const QStringView mask = masks[std::clamp(in.ndecimal, 2, 6) - 2];
    // With column 100, the 12 characters of the two-decimal mask start at 89 and the 16 of the
    // six-decimal mask at 85. Both end at 100.
    p.place(row, form.price.column + 1 - int(mask.size()), formatNumber(punit, mask, Blank));
}

// The lines from `first`, then the message; a block that does not fit is refused or cut.
void placeBlock(TextPage &p, const InvoiceForm &form, const PrintInput &in, int first, int last,
                const std::function<void(int row, int index)> &line)
{
    // After the loop `row` is the first free row, and the message starts there; a form without
    // items starts it at `first`. With refuseOverflow the loop has no limit of its own, because
    // printInvoiceForm has already refused an invoice with too many lines. Otherwise the lines
    // past `last` are left out.
    int row = first;
    if (form.items)
        for (int i = 0; i < in.lines.size() && (form.refuseOverflow || row <= last); ++i, ++row)
            line(row, i);
    placeMessage(p, row, last, in.nota.mensagem);
}

// Where a form's foot prints its totals (no IPI total where the row is negative), the
// carrier and the volumes.
struct FootCells
{
    struct At
    {
        int row = -1;
        int column = 0;
    };
    At baseicms, toticms, totprod, frete, seguro, despaces, totipi, totnota;
    QStringView freightMask; // of frete and seguro
    At trNome, rfret, placa, ufplaca, trCgc, trEnde, trMuni, trEsta, trInsce;
    At qtdevolume, especie, marca, volume, pesobrut, pesoliq;
};

// Filled by position: the cells must keep the order in which FootCells declares them, with the
// freight mask between the totals and the carrier.
const FootCells LumbrenaFoot{{41, 16}, {41, 54}, {41, 175}, {43, 14}, {43, 38}, {43, 92}, {43, 131}, {43, 175},
                             u"999,999.99",
                             {46, 0}, {46, 113}, {46, 122}, {46, 142}, {46, 150}, {48, 0}, {48, 96}, {48, 141}, {48, 150},
                             {50, 5}, {50, 30}, {50, 92}, {50, 120}, {50, 142}, {50, 175}};
// The empty cell keeps the default row of -1, so this sheet prints no IPI total.
const FootCells ZambrelitoFoot{{44, 10}, {44, 40}, {44, 121}, {46, 10}, {46, 40}, {46, 66}, {}, {46, 121},
                               Money,
                               {49, 1}, {49, 86}, {49, 93}, {49, 114}, {49, 118}, {51, 3}, {51, 72}, {51, 114}, {51, 120},
                               {52, 12}, {52, 28}, {52, 49}, {52, 72}, {52, 108}, {52, 118}};

void placeFoot(TextPage &p, const FootCells &c, const PrintInput &in)
{
    const Nota &n = in.nota;
    const Row &t = in.transpor;
    // Every cell goes through here, so a cell with a negative row is skipped whatever its value.
    const auto at = [&p](FootCells::At a, const QString &text, Letters letters = Letters::AsStored) {
        if (a.row >= 0)
            p.place(a.row, a.column, text, letters);
    };
    at(c.baseicms, formatNumber(n.baseicms, Money));
    at(c.toticms, formatNumber(n.toticms, Money));
    at(c.totprod, formatNumber(n.totprod, Money));
    at(c.frete, formatNumber(n.frete, c.freightMask));
    at(c.seguro, formatNumber(n.seguro, c.freightMask));
    at(c.despaces, formatNumber(n.despaces, Money));
    at(c.totipi, formatNumber(n.totipi, Money));
    at(c.totnota, formatNumber(n.totnota, Money));

    at(c.trNome, t.text(f("nome")), Letters::Plain);
    at(c.rfret, formatWhole(n.rfret, u"9", Blank));
    at(c.placa, n.placa);
    at(c.ufplaca, n.ufplaca);
    at(c.trCgc, formatTextMask(t.text(f("cgc")), CnpjMask));
    at(c.trEnde, t.text(f("ende")), Letters::Plain);
    at(c.trMuni, t.text(f("muni")), Letters::Plain);
    at(c.trEsta, t.text(f("esta")));
    at(c.trInsce, t.text(f("insce")));

    at(c.qtdevolume, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    at(c.especie, n.especie);
    at(c.marca, n.marca);
    at(c.volume, n.volume);
    at(c.pesobrut, formatNumber(n.pesobrut, Weight, Blank));
    at(c.pesoliq, formatNumber(n.pesoliq, Weight, Blank));
}

void lumbrena(TextPage &p, const InvoiceForm &form, const PrintInput &in)
{
    const Nota &n = in.nota;
    const Row &c = in.cliente;
    const QString number = form.numberAsStored ? n.nota.trimmed() : formatInvoiceNumber(n.nota);
    // The same text is placed again on row 7, so both show the number in the form's chosen style.
    p.place(1, 169, number);
    placeBox(p, form, n);
    p.place(7, 157, number);
    p.place(12, 0, in.natopera.text(f("nome")), Letters::Plain);
    p.place(12, 68, fiscalCode(n));
    p.place(15, 0, c.text(f("nome")), Letters::Plain);
    p.place(15, 130, formatTextMask(c.text(f("cgc")), CnpjMask));
    p.place(15, 174, dateText(n.emissao));
    p.place(17, 0, c.text(f("logra")), Letters::Plain);
    p.place(17, 90, c.text(f("esta")));
    p.place(17, 98, c.text(f("bair")), Letters::Plain);
    p.place(17, 150, formatTextMask(c.text(f("cep")), CepMask));
    p.place(17, 174, dateText(n.dsaida));
    p.place(19, 0, c.text(f("cida")), Letters::Plain);
    p.place(19, 90, formatTextMask(c.text(f("fone1")), PhoneMask));
    p.place(19, 129, c.text(f("insc")));
    p.place(19, 174, n.hsaida);

    if (form.installments) {
        // The first two instalments stand side by side on one row: value, number and due date for
        // each.
        const int cols[2][3] = {{18, 35, 60}, {103, 122, 143}};
        for (int k = 0; k < 2; ++k) {
            const FaturaRow &ti = in.impfatura[size_t(k)];
            p.place(22, cols[k][0], formatNumber(ti.valor, u"9,999,999.99", Blank));
            p.place(22, cols[k][1], ti.numero.left(11));
            p.place(22, cols[k][2], dateText(ti.vcto));
        }
    }
    p.place(24, 0, Extenso(n.totnota, 190, 190, 1).valext1);

    // Both tax columns depend on the invoice's totals and not on the line: with a zero total the
    // column stays empty on all lines.
    const bool icms = !n.toticms.isZero();
    const bool ipi = !n.totipi.isZero();
    const QString natCodtrib = in.natopera.text(f("codtrib"));
    placeBlock(p, form, in, LumbrenaFirst, LumbrenaLast, [&](int row, int i) {
        const Compnota &l = in.lines.at(i);
        // Null for a line whose material was not found. The line still prints, without its class
        // number.
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 0, l.item.trimmed());
        p.place(row, 25, l.nomeitem, Letters::Plain);
        if (m)
            p.place(row, 87, m->redfis);
        p.place(row, 91, natCodtrib);
        p.place(row, 98, l.unid);
        p.place(row, 106, formatWhole(l.qtde, u"9,9999,999", Blank));
        placePrice(p, form, in, row, l.punit);
        p.place(row, 147, formatNumber(l.ptotal, u"999,999.99", Blank));
        // The rate comes from the invoice here, while the zambrelito sheet prints the line's own.
        if (icms)
            p.place(row, 162, formatWhole(n.icms, u"999", Blank));
        if (ipi) {
            p.place(row, 167, formatWhole(l.ipi, u"999", Blank));
            // `i` counts in the sorted order of in.lines, so lineIpi must index the same list.
            p.place(row, 182, formatNumber(form.lineIpi(in, i), u"99,999.99", Blank));
        }
    });

    placeFoot(p, LumbrenaFoot, in);
    if (form.observations && !n.observa.isEmpty())
        p.placeMemo(53, 0, n.observa);
    p.place(62, 56, n.nped.trimmed());
    // The blank on the last row sets where the page ends, even when the rows above it are empty.
    p.place(66, 0, QStringLiteral(" "));
}

void zambrelito(TextPage &p, const InvoiceForm &form, const PrintInput &in)
{
    const Nota &n = in.nota;
    const Row &c = in.cliente;
    // Shorter numbers are padded on the left to end at the same column; a number of more than ten
    // characters is not cut.
    p.place(1, 125, n.nota.rightJustified(10, u' '));
    placeBox(p, form, n);
    p.place(8, 1, in.natopera.text(f("nome")), Letters::Plain);
    p.place(8, 50, fiscalCode(n));
    p.place(11, 1, c.text(f("nome")), Letters::Plain);
    p.place(11, 94, formatTextMask(c.text(f("cgc")), CnpjMask));
    p.place(11, 126, dateText(n.emissao));
    // Gives for example "Rua A, 10/2B". The slash appears only with a complement, while the comma
    // stays even when there is no number.
    QString street = c.text(f("logra")).trimmed() + QStringLiteral(", ") + c.text(f("nume")).trimmed();
    if (!c.text(f("compl")).trimmed().isEmpty())
        street += u'/' + c.text(f("compl")).trimmed();
    p.place(13, 1, street, Letters::Plain);
    p.place(13, 85, c.text(f("bair")), Letters::Plain);
    p.place(13, 109, formatTextMask(c.text(f("cep")), CepMask));
    p.place(13, 126, dateText(n.dsaida));
    p.place(15, 1, c.text(f("cida")), Letters::Plain);
    p.place(15, 69, formatTextMask(c.text(f("fone1")), PhoneMask));
    p.place(15, 90, c.text(f("esta")));
    p.place(15, 94, c.text(f("insc")));
    p.place(15, 126, n.hsaida);

    if (form.installments) {
        p.place(18, 4, n.nota.trimmed());
        p.place(18, 21, formatNumber(n.totnota, Money));
        const FaturaRow &t1 = in.impfatura[0];
        const FaturaRow &t2 = in.impfatura[1];
        // The validity test comes first because two invalid dates compare equal: an instalment
        // without a due date would otherwise print as "A VISTA" on an invoice without an issue
        // date.
        if (t1.vcto.isValid())
            p.place(18, 61, t1.vcto == n.emissao ? QStringLiteral("A VISTA") : dateText(t1.vcto));
        p.place(18, 84, formatNumber(t1.valor, u"9,999,999.99", Blank));
        p.place(18, 104, dateText(t2.vcto));
        p.place(18, 124, formatNumber(t2.valor, u"9,999,999.99", Blank));
    }

    const QString natCodtrib = in.natopera.text(f("codtrib"));
    placeBlock(p, form, in, ZambrelitoFirst, ZambrelitoLast, [&](int row, int i) {
        const Compnota &l = in.lines.at(i);
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 1, l.item.trimmed());
        // Cut or padded to exactly 40 characters and followed by 3 blanks, so the class name
        // starts at column 54 on every line.
        QString nome = l.nomeitem.left(40).leftJustified(40, u' ') + QStringLiteral("   ");
        if (m)
            nome += m->classifiNome.trimmed();
        p.place(row, 11, nome, Letters::Plain);
        // With the parameter at N every line takes the code of the invoice's nature. With any
        // other letter it takes the material's own, or nothing when the material was not found.
        p.place(row, 76, in.parametr.codtrib == u'N' ? natCodtrib : (m ? m->trib : QString()));
        p.place(row, 80, l.unid);
        p.place(row, 86, formatWhole(l.qtde, u"9,9999,999", Blank));
        placePrice(p, form, in, row, l.punit);
        p.place(row, 118, formatNumber(l.ptotal, u"99,999,999.99", Blank));
        p.place(row, 133, formatWhole(l.icms, u"999"));
    });

    placeFoot(p, ZambrelitoFoot, in);
    if (!n.observa.isEmpty())
        p.placeMemo(52, 1, n.observa, Letters::Plain);

    placeTaxLegend(p);
    p.place(65, 2, n.nota.trimmed());
    p.place(71, 0, QStringLiteral(" "));
}

const QStringView SlipPhone = u"(####) ####.####";

// One copy of the order slip, ending `feed` rows below the observations.
void slipCopy(TextPage &p, const InvoiceForm &form, const PrintInput &in, int feed)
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
    // The slip shows the customer's `fanta`, where the other two sheets print `nome`.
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

    // A running row, since an item's height varies. A short name on row 17 puts the next item on
    // 19; one of 40 characters goes on to row 18, which then also carries the amounts, and the
    // next item starts on 20.
    int row = 17;
    for (int i = 0; i < in.lines.size(); ++i) {
        const Compnota &l = in.lines.at(i);
        const PrintMaterial *m = in.material(l.item);
        // The name comes from the material and not from the line's nomeitem, so an item without a
        // material row prints only its code and amounts.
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

    const QStringView mask = u"9,999,999.99";
    // The form supplies these. When they are not known the labels print without amounts, and
    // `discounted` decides whether the discount has a row at all, which moves everything below it.
    const SlipTotals totals = form.slipTotals(n);
    p.place(row, 1, rule);
    ++row;
    p.place(row, 20, QStringLiteral("Sub-Total: "));
    if (totals.known)
        p.place(row, 32, formatNumber(totals.subtotal, mask, Blank));
    ++row;
    if (totals.discounted) {
        p.place(row, 20, QStringLiteral("Desconto:"));
        if (totals.known)
            p.place(row, 32, formatNumber(totals.discount, mask, Blank));
        ++row;
    }
    p.place(row, 24, QStringLiteral("Total: "));
    // Taken from the invoice itself, so it prints even when the subtotal and the discount are not
    // known.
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

// A refusal comes back without jobs: each check returns before the first page is built.
LayoutResult printInvoiceForm(const InvoiceForm &form, const PrintInput &in)
{
    LayoutResult r;
    if (form.sheet == InvoiceForm::Sheet::Slip) {
        // slipCopy calls this function without a test, so a slip form that lacks it stops here
        // with an empty result.
        if (!form.slipTotals)
            return r;
        QString error;
        // Read once before any copy is made, so an invalid parameter stops both copies and not
        // only the second.
        const auto control = comptextoBytes(in.comptexto, &error);
        if (!control) {
            r.refusal = error;
            return r;
        }
        for (int copy = 0; copy < 2; ++copy) {
            PrintJob job = PrintJob::form(form.name);
            job.control = *control;
            // The copies differ only in the rows fed at the end: 5 after the first and 15 after
            // the second.
            slipCopy(job.page, form, in, copy == 0 ? 5 : 15);
            r.jobs.append(job);
        }
        return r;
    }
    const bool lumbrenaSheet = form.sheet == InvoiceForm::Sheet::Lumbrena;
    if (form.refuseOverflow) {
        // Both ends count, hence the + 1. These must be the constants the sheets pass to
        // placeBlock, which relies on this check to stay inside the block.
        const int rows = lumbrenaSheet ? LumbrenaLast - LumbrenaFirst + 1 : ZambrelitoLast - ZambrelitoFirst + 1;
        r.refusal = blockRefusal(in, rows, form.name);
        if (!r.ok())
            return r;
    }
    PrintJob job = PrintJob::form(form.name);
    if (lumbrenaSheet)
        lumbrena(job.page, form, in);
    else
        zambrelito(job.page, form, in);
    r.jobs.append(job);
    return r;
}

// ---- fiscal classes -------------------------------------------------------------------------

QString classNumber(VetFiscal &v, int &counter, const QString &cfis)
{
    // A class already numbered keeps its number. The test on `numero` skips unused entries, whose
    // empty class would otherwise match an empty `cfis`.
    for (const FiscalClass &c : v)
        if (!c.numero.isEmpty() && c.cfis == cfis)
            return c.numero;
    if (counter > int(v.size()))
        return {}; // more than eight classes: the rest print no number
    // The counter starts at 1 and the entries at 0: the first class becomes "01" in entry 0, the
    // second "02" in entry 1.
    const QString number = QString::number(counter).rightJustified(2, u'0');
    v[size_t(counter - 1)] = {cfis, number};
    ++counter;
    return number;
}

data::WriteResult classfiscal_continuo(data::Database &db, PrintInput &in, VetFiscal &vetfiscal)
{
    // Cleared on every call, so the numbering of each invoice starts again at 01.
    vetfiscal = VetFiscal();
    int counter = 1;
    QHash<QString, QString> numbers; // by item
    for (const Compnota &l : in.lines) {
        const PrintMaterial *m = in.material(l.item);
        if (!m)
            continue;
        // A material without a fiscal class is kept with an empty number, which is still written
        // below and so clears a number left from an earlier invoice.
        numbers.insert(key(l.item), key(m->cfis).isEmpty() ? QString() : classNumber(vetfiscal, counter, m->cfis));
    }
    data::Table material = db.table(f("geral.material"));
    data::Transaction tx(db);
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        // The material is never null here, because the keys of `numbers` come only from materials
        // found in the loop above. The row is read again to get its id.
        auto row = material.first(Filter().equal(f("item"), in.material(it.key())->item));
        if (!row)
            continue; // deleted meanwhile: nothing to number
        Row upd;
        upd.setId(row->id());
        upd.set(f("redfis"), it.value());
        const data::WriteResult w = material.update(upd);
        // Leaves before the commit and before in.materials is touched, although `vetfiscal` is
        // already filled by then.
        if (!w)
            return w;
    }
    if (!tx.commit())
        return data::WriteResult::refused(data::WriteResult::Kind::Other, tx.error());
    // Done only after the commit, so a failed write leaves the input with the numbers it was
    // loaded with. The sheet prints from this copy, not from the table.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        in.materials[it.key()].redfis = it.value();
    return {};
}

} // namespace fat::printing
