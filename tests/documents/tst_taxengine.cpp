/*
 * Checks the invoice tax computation and the split of a total into titles against fixed expected
 * figures. A test builds an Invoice, which holds parameters, options, header, lines and lookup
 * rows, changes what it needs, and calls run(), which hands it to a new TaxEngine. The result is
 * flattened to text by figures() and lineFigures(), so one string comparison covers amounts,
 * decimals and which figures stayed zero. Most scenarios sit in the cases() table, and the
 * remaining tests cover counted lines, zeroing, limits, refusals and missing weight. Invoices
 * share no state: each one gets its own copy of the standard lookups.
 */
#include "documents/taxengine.h"
#include "documents/installments.h"

#include <QTest>
#include <functional>

using fat::Decimal;
using namespace fat::documents;

namespace {

// Dereferences the parse result unchecked, so the text must be a valid decimal literal. The
// decimals written matter where a value comes back untouched, because the expected strings compare
// toString(): "0" and "0.00" are different text.
Decimal D(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Sets only item, quantity, unit price and unit; weight, discounts, IPI and ST markup keep their
// defaults until a test fills them. The default unit UN is of kind 1, so such a line is worth
// quantity times price.
CompnotaFields L(const char *item, const char *qtde, const char *punit, const char *unid = "UN")
{
    CompnotaFields l;
    l.item = QString::fromLatin1(item);
    l.qtde = D(qtde);
    l.punit = D(punit);
    l.unid = QString::fromLatin1(unid);
    return l;
}

// As the expected figures show, '1' puts the value in the taxed base, '2' in the exempt figure and
// '3' in the "outras" figure; tipi '4' puts it in no IPI figure. redicms is the percentage taken
// off the ICMS base, so 33.33 leaves 66.67 of 100.
TributacRow trib(const char *code, char tipi, char ticms, const char *redicms = "0", bool icmsIpi = false,
                 bool destaca = false)
{
    return {QString::fromLatin1(code), QChar::fromLatin1(tipi), QChar::fromLatin1(ticms), D(redicms), icmsIpi,
            destaca};
}

// Materials named after what their tax row does; the rate is the material's ICMS percentage.
TaxLookups standardLookups()
{
    TaxLookups lk;
    lk.addUnidade({QStringLiteral("UN"), 1});
    lk.addUnidade({QStringLiteral("KG"), 2});
    lk.addTributac(trib("T", '1', '1'));
    lk.addTributac(trib("ISE", '2', '2'));
    lk.addTributac(trib("OUT", '3', '3'));
    lk.addTributac(trib("NU", '4', '1'));
    lk.addTributac(trib("DES", '1', '1', "0", false, true));
    lk.addTributac(trib("R0", '1', '1', "0"));
    lk.addTributac(trib("R33", '1', '1', "33.33"));
    lk.addTributac(trib("R100", '1', '1', "100"));
    lk.addTributac(trib("II", '2', '1', "0", true));
    lk.addEstado({QStringLiteral("SP"), D("18")});
    lk.addEstado({QStringLiteral("MG"), D("12")});
    // NOTRIB points to the code ZZZ, for which no tax row is added: such a line counts in the
    // products total but reaches no tax figure. A and B share the row T and differ only in rate,
    // 18 against 12, so a result tells which rate was used.
    const struct { const char *item, *trib, *icms; } mats[] = {
        {"A", "T", "18"},     {"B", "T", "12"},     {"X25", "T", "25"}, {"ISE", "ISE", "18"},
        {"OUT", "OUT", "18"}, {"NU", "NU", "18"},   {"DES", "DES", "18"}, {"R0", "R0", "18"},
        {"R33", "R33", "18"}, {"R100", "R100", "18"}, {"II", "II", "18"}, {"NOTRIB", "ZZZ", "18"},
    };
    for (const auto &m : mats)
        lk.addMaterial({QString::fromLatin1(m.item), QString::fromLatin1(m.trib), D(m.icms)});
    lk.addMaterial({QStringLiteral("   RA"), QStringLiteral("T"), D("12")}); // right-aligned code
    // The nature's own tax row is used only when codtrib is 'N'. The invoices start with 'M',
    // which takes the row of each line's material.
    lk.natopera = NatoperaRow{5102, QStringLiteral("T")};
    lk.cliente = ClienteRow{QStringLiteral("SP")};
    return lk;
}

// One complete set of inputs for the engine. Tests alter the public members after construction;
// run() is const and leaves them as they were, so the inputs can be compared with the result or
// run again.
struct Invoice
{
    ParametrFields par;
    TaxOptions opt = TaxOptions::outgoing();
    NotaFields nota;
    QList<CompnotaFields> lines;
    TaxLookups lk = standardLookups();
    // The rate in force before the computation. It comes back unchanged in perc_icms when no line
    // counts.
    Decimal perc;

    Invoice()
    {
        // 'M' takes the ICMS rate from the material, while 'E' takes it from the customer's state.
        par.calc_icms = u'M';
        par.codtrib = u'M';
        // A nature other than zero turns the taxes on. Tests that want plain values and totals set
        // it back to 0.
        nota.nato = 5102;
    }
    TaxResult run() const { return TaxEngine(par, opt).compute(nota, lines, lk, perc); }
};

// The non-zero header figures, in a fixed order, so a failure shows every figure at once.
QString figures(const NotaFields &n)
{
    QStringList out;
    const std::pair<const char *, const Decimal *> fields[] = {
        {"totprod", &n.totprod},     {"totnota", &n.totnota},       {"valodesc", &n.valodesc},
        {"pesoliq", &n.pesoliq},     {"baseipi", &n.baseipi},       {"isentaipi", &n.isentaipi},
        {"outrasipi", &n.outrasipi}, {"totipi", &n.totipi},         {"baseicms", &n.baseicms},
        {"isentaicms", &n.isentaicms}, {"outrasicms", &n.outrasicms}, {"toticms", &n.toticms},
        {"basesub", &n.basesub},     {"icmssub", &n.icmssub},
    };
    for (const auto &[name, value] : fields)
        if (!value->isZero())
            out << QStringLiteral("%1=%2").arg(QLatin1String(name), value->toString());
    return out.join(u' ');
}

// ptotal/icms/valodesc of every line, each with the decimals it came out with.
QString lineFigures(const QList<CompnotaFields> &lines)
{
    QStringList out;
    for (const CompnotaFields &l : lines)
        out << QStringLiteral("%1/%2/%3").arg(l.ptotal.toString(), l.icms.toString(), l.valodesc.toString());
    return out.join(QStringLiteral(" | "));
}

// A row of the scenario table. The invoice is kept as a function, so it is built afresh when its
// test row runs and no row can alter another's inputs.
struct Case
{
    const char *name;
    std::function<Invoice()> build;
    const char *header;
    const char *lines = nullptr; // not checked when null
};

// 10 x 12.50 = 125.00, plus 10 % IPI of 12.50, gives 137.50; ICMS at 18 % is 22.50 and is not
// added to the total. With a markup of 30 the ST base is 125.00 x 1.30 = 162.50, 18 % of it is
// 29.25, and less the 22.50 already due leaves 6.75, for a total of 144.25.
Invoice worked(const char *substrib = "0")
{
    Invoice inv;
    auto l = L("A", "10", "12.50");
    l.ipi = D("10");
    l.substrib = D(substrib);
    inv.lines = {l};
    return inv;
}

// Quantity 1 makes the line's value equal to the given price, so the expected figures can be read
// straight from the arguments.
Invoice oneLine(const char *item, const char *value, const char *ipi = "0")
{
    Invoice inv;
    auto l = L(item, "1", value);
    l.ipi = D(ipi);
    inv.lines = {l};
    return inv;
}

// Two lines of 100.00 with material rates 18 and 12 tell the two modes apart: by material the ICMS
// is 18 + 12 = 30.00 whatever the state, by state it is 36.00 for SP and 24.00 for MG. A state
// without a row gives rate zero but still fills the ICMS base.
Invoice byState(QChar calc, const char *esta)
{
    Invoice inv;
    inv.par.calc_icms = calc;
    inv.lk.cliente = ClienteRow{QString::fromLatin1(esta)};
    inv.lines = {L("A", "100", "1"), L("B", "100", "1")};
    return inv;
}

// pos is the index of the DES line among three and must be 0 to 2. That line enters the products
// total net of its 18 % ICMS, 100 - 18 = 82, hence 282.00, while the IPI base keeps the full
// 300.00.
Invoice destacaAt(int pos)
{
    Invoice inv;
    inv.lines = {L("A", "1", "100"), L("A", "1", "100")};
    inv.lines.insert(pos, L("DES", "1", "100"));
    return inv;
}

// Two lines with every discount input filled, after a blank and an unknown row, so each
// cell of the discount table shows which inputs it takes.
Invoice discounts(char desconto, char mododesc)
{
    Invoice inv;
    inv.par.desconto = QChar::fromLatin1(desconto);
    inv.par.mododesc = QChar::fromLatin1(mododesc);
    // The four discount sources give different sums on lines worth 100 and 50, so the total shows
    // which was taken: 5 % of the invoice is 7.50, the typed invoice amount is 7.00, the line
    // percentages give 10 + 10 = 20.00 and the line amounts 5 + 3 = 8.00. With 'S' none of them is
    // applied.
    inv.nota.percdesc = D("5");
    inv.nota.valodesc = D("7.00");
    auto a = L("A", "1", "100");
    a.percdesc = D("10");
    a.valodesc = D("5.00");
    a.ipi = D("10");
    auto b = L("A", "2", "25");
    b.percdesc = D("20");
    b.valodesc = D("3.00");
    b.ipi = D("10");
    // The two uncounted rows come first so that an invoice amount placed on the first line by
    // position, rather than on the first counted line, would be lost and change the totals.
    inv.lines = {L("", "0", "0"), L("NONE", "1", "1"), a, b};
    return inv;
}

// A line of 100.00 at 18 % plus 20.00 of freight. somafret lets the freight into the invoice
// total, and freteicms also lets it into the ICMS base, where it adds 20 x 18 % = 3.60 and makes
// 21.60. For outgoing invoices both need rfret 2.
Invoice freight(int rfret, bool somafret, bool freteicms)
{
    Invoice inv = oneLine("A", "100");
    inv.nota.frete = D("20.00");
    inv.nota.rfret = rfret;
    inv.par.somafret = somafret;
    inv.par.freteicms = freteicms;
    return inv;
}

// Both invoices_data() and invoices() read this list by index, so it has to keep its order between
// the two calls. The static list is built once, on first use, and the returned reference stays
// valid for the whole run.
const QList<Case> &cases()
{
    static const QList<Case> all = {
        // The worked figures.
        {"10 x 12.50, IPI 10, rate 18", [] { return worked(); },
         "totprod=125.00 totnota=137.50 baseipi=125.00 totipi=12.50 baseicms=125.00 toticms=22.50",
         "125.000/18.00/0.00"},
        {"same with ST markup 30", [] { return worked("30"); },
         "totprod=125.00 totnota=144.25 baseipi=125.00 totipi=12.50 baseicms=125.00 toticms=22.50 "
         "basesub=162.50 icmssub=6.75"},

        // No nature: values, discount and weight only; the ST markup adds nothing.
        {"no nature",
         [] {
             Invoice inv = worked("30");
             // Only the 10 % discount acts: 125.00 - 12.50 = 112.50. The IPI of 10 and the markup
             // of 30 are still on the line and must not reach the total.
             inv.nota.nato = 0;
             // The weight counts once for the line, giving 2.000 and not 20.000, because multipeso
             // is not set.
             inv.lines[0].peso = D("2");
             inv.par.desconto = u'N';
             inv.nota.percdesc = D("10");
             return inv;
         },
         "totprod=125.00 totnota=112.50 valodesc=12.50 pesoliq=2.000", "125.000/18.00/0.00"},

        // Blank and unknown rows count for nothing and keep ptotal zero, whatever they held.
        {"blank and unknown rows",
         [] {
             Invoice inv;
             auto blank = L("", "5", "3");
             // Leftover totals from an earlier state of the row: ptotal must come back as 0.000,
             // while the rate 5 on the unknown row below is left as it was. Only 2 x 10 at 18 %
             // and 1 x 5 at 12 % are taxed, 3.60 + 0.60 = 4.20.
             blank.ptotal = D("15");
             auto unknown = L("ZZZ", "3", "7");
             unknown.ptotal = D("21");
             unknown.icms = D("5");
             // "RA" is not the right-aligned "   RA"; trailing blanks do not count.
             inv.lines = {blank, L("A   ", "2", "10"), unknown, L("   ", "1", "1"), L("RA", "1", "5"),
                          L("   RA  ", "1", "5")};
             return inv;
         },
         "totprod=25.00 totnota=25.00 baseipi=25.00 baseicms=25.00 toticms=4.20",
         "0.000/0/0.00 | 20.000/18.00/0.00 | 0.000/5/0.00 | 0.000/0/0.00 | 0.000/0/0.00 | 5.000/12.00/0.00"},

        // Value by weight: unit kind 2, a unit not found, a zero weight.
        {"value by weight",
         [] {
             Invoice inv;
             // By weight the value is weight times price and the quantity plays no part: 2.5 x 4 =
             // 10.000 here, 1.5 x 2 = 3.000 for the unknown unit, and zero for the line without
             // weight although it has a quantity of 7. The weight of the UN line still counts in
             // pesoliq.
             auto kg = L("A", "3", "4", "KG");
             kg.peso = D("2.5");
             auto unknownUnit = L("A", "3", "2", "??");
             unknownUnit.peso = D("1.5");
             auto noWeight = L("A", "7", "9", "KG");
             auto un = L("A", "2", "5");
             un.peso = D("1");
             inv.lines = {kg, unknownUnit, noWeight, un};
             return inv;
         },
         "totprod=23.00 totnota=23.00 pesoliq=5.000 baseipi=23.00 baseicms=23.00 toticms=4.14",
         "10.000/18.00/0.00 | 3.000/18.00/0.00 | 0.000/18.00/0.00 | 10.000/18.00/0.00"},
        {"value by weight, weight per unit",
         [] {
             Invoice inv;
             // multipeso multiplies the weight by the quantity for pesoliq only: 3 x 2.5 + 2 x 1 =
             // 9.500. The KG line is still worth 2.5 x 4 = 10.00, not 30.00.
             inv.par.multipeso = true;
             auto kg = L("A", "3", "4", "KG");
             kg.peso = D("2.5");
             auto un = L("A", "2", "5");
             un.peso = D("1");
             inv.lines = {kg, un};
             return inv;
         },
         "totprod=20.00 totnota=20.00 pesoliq=9.500 baseipi=20.00 baseicms=20.00 toticms=3.60"},

        // Rates by state vs by material, customers in two states.
        {"by state, customer in SP", [] { return byState(u'E', "SP"); },
         "totprod=200.00 totnota=200.00 baseipi=200.00 baseicms=200.00 toticms=36.00",
         "100.000/18.00/0.00 | 100.000/18.00/0.00"},
        {"by state, customer in MG", [] { return byState(u'E', "MG"); },
         "totprod=200.00 totnota=200.00 baseipi=200.00 baseicms=200.00 toticms=24.00",
         "100.000/12.00/0.00 | 100.000/12.00/0.00"},
        {"by state, state not found", [] { return byState(u'E', "XX"); },
         "totprod=200.00 totnota=200.00 baseipi=200.00 baseicms=200.00", "100.000/0.00/0.00 | 100.000/0.00/0.00"},
        {"by material, customer in SP", [] { return byState(u'M', "SP"); },
         "totprod=200.00 totnota=200.00 baseipi=200.00 baseicms=200.00 toticms=30.00",
         "100.000/18.00/0.00 | 100.000/12.00/0.00"},
        {"by material, customer in MG", [] { return byState(u'M', "MG"); },
         "totprod=200.00 totnota=200.00 baseipi=200.00 baseicms=200.00 toticms=30.00",
         "100.000/18.00/0.00 | 100.000/12.00/0.00"},

        // destaca: the line is net of its ICMS and the invoice has no ICMS, wherever it stands.
        {"destaca first", [] { return destacaAt(0); }, "totprod=282.00 totnota=282.00 baseipi=300.00"},
        {"destaca middle", [] { return destacaAt(1); }, "totprod=282.00 totnota=282.00 baseipi=300.00"},
        {"destaca last", [] { return destacaAt(2); }, "totprod=282.00 totnota=282.00 baseipi=300.00"},
        {"destaca, invoice from orders",
         [] {
             Invoice inv = destacaAt(1);
             // With these options only the DES line stays out of the ICMS; the two ordinary lines
             // keep their base of 200.00 and 36.00 of tax. For an outgoing invoice the same lines
             // end with no ICMS at all.
             inv.opt = TaxOptions::fromOrders();
             return inv;
         },
         "totprod=282.00 totnota=282.00 baseipi=300.00 baseicms=200.00 toticms=36.00"},

        // icms_ipi with an IPI-exempt tipi: the IPI share enters the ICMS base, no IPI charged.
        {"icms_ipi, IPI exempt", [] { return oneLine("II", "100", "10"); },
         "totprod=100.00 totnota=100.00 isentaipi=100.00 baseicms=110.00 toticms=19.80"},
        {"icms_ipi, line without IPI", [] { return oneLine("II", "100", "0"); },
         "totprod=100.00 totnota=100.00 isentaipi=100.00 baseicms=100.00 toticms=18.00"},
        {"exempt and other rows",
         [] {
             Invoice inv;
             inv.lines = {L("ISE", "1", "100"), L("OUT", "1", "50"), L("NU", "1", "30"), L("NOTRIB", "1", "20")};
             // The NU row has tipi '4', so this 10 % charges nothing and its 30.00 shows up in no
             // IPI figure, yet the same 30.00 is taxed for ICMS: 30 x 18 % = 5.40.
             inv.lines[2].ipi = D("10");
             return inv;
         },
         "totprod=200.00 totnota=200.00 isentaipi=100.00 outrasipi=50.00 baseicms=30.00 isentaicms=100.00 "
         "outrasicms=50.00 toticms=5.40"},

        // ICMS base reducer.
        {"reducer 0", [] { return oneLine("R0", "100"); },
         "totprod=100.00 totnota=100.00 baseipi=100.00 baseicms=100.00 toticms=18.00"},
        {"reducer 33.33", [] { return oneLine("R33", "100"); },
         "totprod=100.00 totnota=100.00 baseipi=100.00 baseicms=66.67 toticms=12.00"},
        {"reducer 100", [] { return oneLine("R100", "100"); },
         "totprod=100.00 totnota=100.00 baseipi=100.00"},
        {"reducer 33.33 with a line discount",
         [] {
             Invoice inv = oneLine("R33", "100");
             inv.par.desconto = u'M';
             inv.par.mododesc = u'V';
             // The reducer works on the full value and the discount comes off afterwards: 100 x
             // 66.67 % - 10 = 56.67. Taking the discount first would give 90 x 66.67 % = 60.00.
             inv.lines[0].valodesc = D("10.00");
             return inv;
         },
         "totprod=100.00 totnota=90.00 valodesc=10.00 baseipi=90.00 baseicms=56.67 toticms=10.20"},

        // Tax substitution.
        {"two ST lines",
         [] {
             Invoice inv;
             inv.lines = {L("A", "1", "100"), L("B", "1", "50")};
             // The ST tax is 18 % of the marked-up value less the line's own ICMS, worked line by
             // line. The first line gives 140 x 18 % - 18.00 = 7.20. The second, whose own rate is
             // 12, gives 65 x 18 % - 6.00 = 5.70, and together they make 12.90.
             inv.lines[0].substrib = D("40");
             inv.lines[1].substrib = D("30");
             return inv;
         },
         "totprod=150.00 totnota=162.90 baseipi=150.00 baseicms=150.00 toticms=24.00 basesub=205.00 "
         "icmssub=12.90"},
        {"ST with a rate above 18 counts zero",
         [] {
             Invoice inv;
             inv.lines = {L("X25", "1", "100"), L("A", "1", "100")};
             // 110 x 18 % = 19.80 is less than the 25.00 of ICMS already due, so the difference of
             // -5.20 counts as zero instead of lowering the other line's 7.20. The 110.00 still
             // enters the ST base, which makes 250.00.
             inv.lines[0].substrib = D("10");
             inv.lines[1].substrib = D("40");
             return inv;
         },
         "totprod=200.00 totnota=207.20 baseipi=200.00 baseicms=200.00 toticms=43.00 basesub=250.00 "
         "icmssub=7.20"},

        // Every cell of the discount table.
        {"discount S/P", [] { return discounts('S', 'P'); },
         "totprod=150.00 totnota=165.00 baseipi=150.00 totipi=15.00 baseicms=150.00 toticms=27.00",
         "0.000/0/0.00 | 0.000/0/0.00 | 100.000/18.00/0.00 | 50.000/18.00/0.00"},
        {"discount S/V", [] { return discounts('S', 'V'); },
         "totprod=150.00 totnota=165.00 baseipi=150.00 totipi=15.00 baseicms=150.00 toticms=27.00",
         "0.000/0/0 | 0.000/0/0 | 100.000/18.00/5.00 | 50.000/18.00/3.00"},
        {"discount N/P", [] { return discounts('N', 'P'); },
         "totprod=150.00 totnota=156.75 valodesc=7.50 baseipi=142.50 totipi=14.25 baseicms=142.50 toticms=25.65",
         "0.000/0/0.00 | 0.000/0/0.00 | 100.000/18.00/0.00 | 50.000/18.00/0.00"},
        {"discount N/V, typed discount on the first counted line", [] { return discounts('N', 'V'); },
         "totprod=150.00 totnota=157.30 valodesc=7.00 baseipi=143.00 totipi=14.30 baseicms=143.00 toticms=25.74",
         "0.000/0/0 | 0.000/0/0 | 100.000/18.00/5.00 | 50.000/18.00/3.00"},
        {"discount M/P", [] { return discounts('M', 'P'); },
         "totprod=150.00 totnota=143.00 valodesc=20.00 baseipi=130.00 totipi=13.00 baseicms=130.00 toticms=23.40",
         "0.000/0/0.00 | 0.000/0/0.00 | 100.000/18.00/10.00 | 50.000/18.00/10.00"},
        {"discount M/V", [] { return discounts('M', 'V'); },
         "totprod=150.00 totnota=156.20 valodesc=8.00 baseipi=142.00 totipi=14.20 baseicms=142.00 toticms=25.56",
         "0.000/0/0 | 0.000/0/0 | 100.000/18.00/5.00 | 50.000/18.00/3.00"},
        {"discount of another mode", [] { return discounts('M', 'X'); },
         "totprod=150.00 totnota=165.00 baseipi=150.00 totipi=15.00 baseicms=150.00 toticms=27.00"},
        {"discount N/P on a weight-priced line",
         [] {
             Invoice inv;
             inv.par.desconto = u'N';
             inv.nota.percdesc = D("5");
             auto l = L("A", "9", "40", "KG");
             l.peso = D("2.5");
             inv.lines = {l};
             return inv;
         },
         "totprod=100.00 totnota=95.00 valodesc=5.00 pesoliq=2.500 baseipi=95.00 baseicms=95.00 toticms=17.10",
         "100.000/18.00/0.00"},
        {"computed line discount stored to the cent, unrounded in the totals",
         [] {
             Invoice inv = oneLine("A", "10.10");
             inv.par.desconto = u'M';
             // 5 % of 10.10 is 0.505. The line and the header show 0.51, but the total takes the
             // exact amount, 10.10 - 0.505 = 9.595, which rounds to 9.60; subtracting the stored
             // 0.51 would give 9.59.
             inv.lines[0].percdesc = D("5");
             return inv;
         },
         "totprod=10.10 totnota=9.60 valodesc=0.51 baseipi=9.60 baseicms=9.60 toticms=1.73", "10.100/18.00/0.51"},

        // Freight.
        {"freight by the issuer", [] { return freight(1, true, true); },
         "totprod=100.00 totnota=100.00 baseipi=100.00 baseicms=100.00 toticms=18.00"},
        {"freight by the recipient, not added", [] { return freight(2, false, true); },
         "totprod=100.00 totnota=100.00 baseipi=100.00 baseicms=100.00 toticms=18.00"},
        {"freight by the recipient, somafret", [] { return freight(2, true, false); },
         "totprod=100.00 totnota=120.00 baseipi=100.00 baseicms=100.00 toticms=18.00"},
        {"freight by the recipient, somafret and freteicms", [] { return freight(2, true, true); },
         "totprod=100.00 totnota=120.00 baseipi=100.00 baseicms=120.00 toticms=21.60"},
        {"freight at the last counted line's rate",
         [] {
             Invoice inv = freight(2, true, true);
             // The last row has an unknown material, so the rate for the freight is that of B:
             // 18.00 + 12.00 + 20 x 12 % = 32.40.
             inv.lines << L("B", "1", "100") << L("NONE", "1", "1");
             return inv;
         },
         "totprod=200.00 totnota=220.00 baseipi=200.00 baseicms=220.00 toticms=32.40"},
        {"freight, last line not ICMS-taxed",
         [] {
             Invoice inv = freight(2, true, true);
             // The freight follows the tax treatment of the last counted line. That line is
             // exempt, so the 20.00 enters the total of 170.00 but neither the ICMS base nor the
             // exempt figure.
             inv.lines << L("ISE", "1", "50");
             return inv;
         },
         "totprod=150.00 totnota=170.00 baseipi=100.00 isentaipi=50.00 baseicms=100.00 isentaicms=50.00 "
         "toticms=18.00"},
        {"freight, no counted line",
         [] {
             Invoice inv = freight(2, true, true);
             // Freight does not depend on counted lines to reach the total, but with no line there
             // is no rate or tax row to put it in the ICMS base.
             inv.lines = {L("", "0", "0")};
             return inv;
         },
         "totnota=20.00"},
        {"freight, no nature",
         [] {
             Invoice inv = freight(2, true, true);
             inv.nota.nato = 0;
             return inv;
         },
         "totprod=100.00 totnota=120.00"},
        {"freight, invoice from orders, issuer pays",
         [] {
             Invoice inv = freight(1, true, true);
             // The meaning of rfret is reversed for these options: 1 adds the freight and 2 leaves
             // it out, the opposite of an outgoing invoice.
             inv.opt = TaxOptions::fromOrders();
             return inv;
         },
         "totprod=100.00 totnota=120.00 baseipi=100.00 baseicms=120.00 toticms=21.60"},
        {"freight, invoice from orders, recipient pays",
         [] {
             Invoice inv = freight(2, true, true);
             inv.opt = TaxOptions::fromOrders();
             return inv;
         },
         "totprod=100.00 totnota=100.00 baseipi=100.00 baseicms=100.00 toticms=18.00"},
        {"freight, incoming, last line not ICMS-taxed",
         [] {
             Invoice inv = freight(1, true, true);
             inv.opt = TaxOptions::incoming();
             // Neither the total nor any ICMS figure takes the 20.00 of freight here, although
             // both freight switches are on.
             inv.lines = {L("ISE", "1", "100")};
             return inv;
         },
         "totprod=100.00 totnota=100.00 isentaipi=100.00 isentaicms=100.00"},

        // Rounding at every accumulation.
        {"three lines of 1.005",
         [] {
             Invoice inv;
             inv.nota.nato = 0;
             // The running total is rounded to the cent after each line, halves going up: 1.005
             // becomes 1.01, 2.015 becomes 2.02 and 3.025 becomes 3.03. Rounding once at the end
             // would turn 3.015 into 3.02.
             inv.lines = {L("A", "1", "1.005"), L("A", "1", "1.005"), L("A", "1", "1.005")};
             return inv;
         },
         "totprod=3.03 totnota=3.03", "1.005/18.00/0.00 | 1.005/18.00/0.00 | 1.005/18.00/0.00"},
        {"unrounded line value enters the totals",
         [] {
             Invoice inv;
             inv.nota.nato = 0;
             // Each step adds the exact 0.3345: 0.33, then 0.6645 to 0.66, then 0.9945 to 0.99.
             // Adding the stored 0.335 would give 0.34, 0.68 and 1.02, so the line's rounded
             // ptotal must not feed the totals.
             inv.lines = {L("A", "1", "0.3345"), L("A", "1", "0.3345"), L("A", "1", "0.3345")};
             return inv;
         },
         "totprod=0.99 totnota=0.99", "0.335/18.00/0.00 | 0.335/18.00/0.00 | 0.335/18.00/0.00"},

        // The other windows' options.
        {"invoice from orders: line discounts, no exempt or ST figures",
         [] {
             Invoice inv;
             inv.opt = TaxOptions::fromOrders();
             inv.par.mododesc = u'V';
             inv.nota.valodesc = D("5.00");
             // Figures these options do not compute come back as they went in, so 1.11 and 2.22
             // survive. The typed invoice discount of 5.00 is not kept. The line discount already
             // lowers the products total, 100 - 10 + 50 = 140.00, where an outgoing invoice would
             // show it gross.
             inv.nota.isentaipi = D("1.11");
             inv.nota.basesub = D("2.22");
             auto a = L("A", "1", "100");
             a.valodesc = D("10.00");
             a.ipi = D("10");
             a.substrib = D("30");
             inv.lines = {a, L("ISE", "1", "50")};
             return inv;
         },
         "totprod=140.00 totnota=149.00 baseipi=90.00 isentaipi=1.11 totipi=9.00 baseicms=90.00 toticms=16.20 "
         "basesub=2.22",
         "100.000/18.00/10.00 | 50.000/18.00/0"},
        {"invoice from orders: percentage replaces the line discount",
         [] {
             Invoice inv;
             inv.opt = TaxOptions::fromOrders();
             auto a = L("A", "1", "100");
             a.percdesc = D("10");
             // The amount 3.00 is overwritten by 10 % of 100, so the line comes back with 10.00
             // and the total is 90.00.
             a.valodesc = D("3.00");
             inv.lines = {a};
             return inv;
         },
         "totprod=90.00 totnota=90.00 baseipi=90.00 baseicms=90.00 toticms=16.20", "100.000/18.00/10.00"},
        {"incoming: no discount, no ST, line value to the cent",
         [] {
             Invoice inv;
             inv.opt = TaxOptions::incoming();
             inv.par.desconto = u'M';
             inv.par.mododesc = u'V';
             inv.nota.valodesc = D("5.00");
             // The line value is rounded to two decimals before it is used, 100.005 to 100.01, and
             // is printed with two. The discount amounts are ignored: the header's is cleared,
             // while the line's 5.00 stays on the line without effect.
             auto a = L("A", "1", "100.005");
             a.ipi = D("10");
             a.valodesc = D("5.00");
             a.substrib = D("30");
             inv.lines = {a, L("ISE", "1", "100")};
             return inv;
         },
         "totprod=200.01 totnota=210.01 baseipi=100.01 isentaipi=100.00 totipi=10.00 baseicms=100.01 "
         "isentaicms=100.00 toticms=18.00",
         "100.01/18.00/5.00 | 100.00/18.00/0"},
    };
    return all;
}

} // namespace

// Qt Test runs each private slot as a test and, where a slot named with the suffix _data exists,
// once for each row that slot adds. The data slots hold the inputs and expected texts, and the
// matching slot does the work.
class TstTaxEngine : public QObject
{
    Q_OBJECT
private slots:
    void invoices_data()
    {
        // Only the index travels through the data table. The builder function stays in cases(), so
        // Case does not have to be known to Qt's meta-type system.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }
    void invoices()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        const Invoice inv = c.build();
        const TaxResult r = inv.run();
        // Checked first because a refused invoice keeps its old figures, and comparing those would
        // hide the real cause. A failed check leaves the slot at once.
        QVERIFY(!r.overflow);
        QCOMPARE(figures(r.nota), QString::fromLatin1(c.header));
        if (c.lines)
            QCOMPARE(lineFigures(r.lines), QString::fromLatin1(c.lines));

        // A second recompute over its own result gives the same figures: nothing is charged twice.
        const TaxResult again = TaxEngine(inv.par, inv.opt).compute(r.nota, r.lines, inv.lk, r.perc_icms);
        QCOMPARE(figures(again.nota), figures(r.nota));
        QCOMPARE(lineFigures(again.lines), lineFigures(r.lines));
    }

    // Only lines whose material is found count; the rate in force is the last counted line's.
    void countedLinesAndCurrentRate()
    {
        Invoice inv;
        // A rate that belongs to no line, so the test can tell "taken from a line" (12) from "left
        // as it was" (7).
        inv.perc = D("7");
        inv.nota.icms = D("4.00");
        inv.lines = {L("A", "1", "10"), L("B", "1", "10"), L("NONE", "1", "10"), L("", "0", "0")};
        TaxResult r = inv.run();
        // The flags run parallel to the lines, uncounted rows included. The extra parentheses keep
        // the commas in the braces from splitting the macro's arguments.
        QCOMPARE(r.counted, (QList<bool>{true, true, false, false}));
        QCOMPARE(r.countedLines, 2);
        QCOMPARE(r.perc_icms, D("12"));
        // Must hold before the next line dereferences the row; it is empty when no line counted,
        // as checked at the end.
        QVERIFY(r.tributac);
        QCOMPARE(r.tributac->trib, QStringLiteral("T"));
        QCOMPARE(r.nota.icms, D("4.00")); // the work-list form leaves the header rate alone

        inv.opt = TaxOptions::outgoing(true);
        r = inv.run();
        QCOMPARE(r.nota.icms, D("12.00")); // the stored-lines form sets it

        // The options still ask for the header rate to be set, yet without a counted line there is
        // no rate to store, so the 4.00 stays.
        inv.lines = {L("", "0", "0")};
        r = inv.run();
        QCOMPARE(r.countedLines, 0);
        QCOMPARE(r.perc_icms, D("7"));
        QVERIFY(!r.tributac);
        QCOMPARE(r.nota.icms, D("4.00"));
    }

    // With codtrib 'N' every line takes the nature's tax row, whatever the material's.
    void taxRowOfTheNature()
    {
        Invoice inv;
        inv.par.codtrib = u'N';
        inv.lk.natopera = NatoperaRow{5102, QStringLiteral("ISE")};
        // DES would normally enter net of its ICMS. The full 200.00 in the total shows that the
        // material's own row is not consulted.
        inv.lines = {L("A", "1", "100"), L("DES", "1", "100")};
        QCOMPARE(figures(inv.run().nota),
                 QStringLiteral("totprod=200.00 totnota=200.00 isentaipi=200.00 isentaicms=200.00"));

        inv.lk.natopera = NatoperaRow{5102, QStringLiteral("NOPE")}; // a code with no row: no treatment
        QCOMPARE(figures(inv.run().nota), QStringLiteral("totprod=200.00 totnota=200.00"));

        // The invoice still carries nature 5102, but with no row for it there is no tax code to
        // look up, and the result is the same as for an unknown code.
        inv.lk.natopera.reset();
        QCOMPARE(figures(inv.run().nota), QStringLiteral("totprod=200.00 totnota=200.00"));
    }

    // The zeroing keeps the typed discount only in its own mode, and zeroes computed line
    // discounts only in percentage mode.
    void zeroing()
    {
        Invoice inv = discounts('S', 'P');
        // With an unknown material as the only line nothing is computed, so whatever remains in
        // the result is what the zeroing left. The figures set below are leftovers that must
        // disappear.
        inv.lines = {L("NONE", "1", "1")};
        inv.lines[0].valodesc = D("9.00");
        inv.lines[0].ptotal = D("4");
        inv.nota.totnota = D("99.00");
        inv.nota.isentaicms = D("3.00");
        inv.nota.icmssub = D("3.00");
        TaxResult r = inv.run();
        QCOMPARE(figures(r.nota), QString());
        QCOMPARE(lineFigures(r.lines), QStringLiteral("0.000/0/0.00"));

        inv.par.desconto = u'N';
        inv.par.mododesc = u'V';
        r = inv.run();
        // Only the typed 7.00 is left: the 99.00, and the 3.00 of exempt ICMS and of ST, are
        // cleared in this mode too. The line's 9.00 was typed rather than computed, so it survives
        // as well.
        QCOMPARE(figures(r.nota), QStringLiteral("valodesc=7.00"));
        QCOMPARE(lineFigures(r.lines), QStringLiteral("0.000/0/9.00"));
    }

    void overflowLeavesTheInvoiceUntouched()
    {
        Invoice inv = worked();
        inv.nota.totnota = D("1.23");
        // The first line fits and only the second is too large, at about 10 to the 19th. The
        // unchanged texts below therefore prove that the result holds no partly computed first
        // line.
        inv.lines << L("A", "99999999999.999", "99999999.999999");
        const TaxResult r = inv.run();
        QVERIFY(r.overflow);
        QCOMPARE(r.nota.totnota, D("1.23"));
        QCOMPARE(lineFigures(r.lines), lineFigures(inv.lines));
    }

    // Values far inside the fields that nine decimals in 64 bits could not carry, and a figure
    // rounded once to its field (the ICMS below is 25.0049999995: 25.00, never 25.01).
    void referenceValues_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("punit");
        QTest::addColumn<QString>("substrib");
        QTest::addColumn<QString>("header");
        // A signed 64-bit integer with nine decimals ends near 9.22 thousand million, and
        // 93,000,000 x 100 already passes that before the division by 100. The ST part is
        // 186,000,000 x 18 % - 16,740,000 = 16,740,000, which brings the total to 109,740,000.
        QTest::newRow("93 million, 100 % ST markup")
            << "A" << "1" << "93000000" << "100"
            << "totprod=93000000.00 totnota=109740000.00 baseipi=93000000.00 baseicms=93000000.00 "
               "toticms=16740000.00 basesub=186000000.00 icmssub=16740000.00";
        QTest::newRow("93 million, 100 % reducer")
            << "R100" << "1" << "93000000" << "0" << "totprod=93000000.00 totnota=93000000.00 baseipi=93000000.00";
        // Here it is the product with the rate that passes the same bound: 520,000,000 x 18 =
        // 9,360,000,000.
        QTest::newRow("520 million at 18 %") << "A" << "1" << "520000000" << "0"
                                            << "totprod=520000000.00 totnota=520000000.00 baseipi=520000000.00 "
                                               "baseicms=520000000.00 toticms=93600000.00";
        QTest::newRow("largest line value at 18 %")
            << "A" << "10000" << "9999999.99" << "0"
            << "totprod=99999999900.00 totnota=99999999900.00 baseipi=99999999900.00 baseicms=99999999900.00 "
               "toticms=17999999982.00";
        // 0.004 x 50009.999999 = 200.039999996, and 12.5 % of that is 25.0049999995. Rounding the
        // value to 200.04 first would give 25.005 and then 25.01.
        QTest::newRow("rounded once: 25.00") << "X125" << "0.004" << "50009.999999" << "0"
                                            << "totprod=200.04 totnota=200.04 baseipi=200.04 baseicms=200.04 toticms=25.00";
    }
    void referenceValues()
    {
        QFETCH(QString, item);
        QFETCH(QString, qtde);
        QFETCH(QString, punit);
        QFETCH(QString, substrib);
        QFETCH(QString, header);
        Invoice inv;
        // Added to this invoice's own lookups, so the standard table and the other tests do not
        // see the 12.5 % material.
        inv.lk.addMaterial({QStringLiteral("X125"), QStringLiteral("T"), D("12.5")});
        CompnotaFields l = L("", "0", "0");
        l.item = item;
        l.qtde = *Decimal::parse(qtde);
        l.punit = *Decimal::parse(punit);
        l.substrib = *Decimal::parse(substrib);
        inv.lines = {l};
        const TaxResult r = inv.run();
        // Prints the refusal text on failure, which names the figure that did not fit.
        QVERIFY2(!r.overflow, qPrintable(r.refusal));
        QCOMPARE(figures(r.nota), header);
    }

    // A figure its field cannot hold is refused by name, as a cell names a typed one.
    void unfitFigureIsNamed_data()
    {
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("punit");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("refusal");
        // 1,000,000 x 100,000 is one hundred thousand million, just above the field's maximum. The
        // next row has two lines that each fit, but their sum of 120 thousand million does not, so
        // the total is named instead of a line.
        QTest::newRow("line value") << "1000000" << "100000" << 1
                                    << "Linha 1: Total - valor não cabe no campo (máximo 99.999.999.999,999).";
        QTest::newRow("products total of two lines")
            << "1" << "60000000000" << 2 << "Total de produtos - valor não cabe no campo (máximo 99.999.999.999,99).";
        // A product this large, about 10 to the 19th, is reported without a field name or a
        // maximum, only with the line's number.
        QTest::newRow("past every width") << "99999999999.999" << "99999999.999999" << 1
                                          << "Linha 1: valor não cabe no campo.";
    }
    void unfitFigureIsNamed()
    {
        QFETCH(QString, qtde);
        QFETCH(QString, punit);
        QFETCH(int, lines);
        QFETCH(QString, refusal);
        Invoice inv;
        // Without a nature no tax is computed, so the refusal can only come from the line values
        // and their total.
        inv.nota.nato = 0;
        for (int i = 0; i < lines; ++i) {
            CompnotaFields l = L("A", "0", "0");
            l.qtde = *Decimal::parse(qtde);
            l.punit = *Decimal::parse(punit);
            inv.lines << l;
        }
        const TaxResult r = inv.run();
        QVERIFY(r.overflow);
        QCOMPARE(r.refusal, refusal);
        // A refusal from the computation is also the reason given for not saving, word for word.
        QCOMPARE(r.saveRefusal(), refusal);
    }

    // What no invoice can hold is refused by name before anything is computed: negative
    // quantities, prices, rates, freight and amounts, a discount over 100 % or over the value.
    void valuesOutOfRange_data()
    {
        QTest::addColumn<char>("desconto");
        QTest::addColumn<char>("mododesc");
        // The names qtde to valodesc and frete are matched by the chain of comparisons in the
        // test. The prefix "nota." separates the header's discount fields from the line's fields
        // of the same name. An empty refusal means the value must be accepted.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("negative quantity") << 'S' << 'P' << "qtde" << "-1" << "Linha 1: Qtde - valor negativo não é aceito.";
        QTest::newRow("negative price") << 'S' << 'P' << "punit" << "-10" << "Linha 1: Pr.Unitário - valor negativo não é aceito.";
        QTest::newRow("negative weight") << 'S' << 'P' << "peso" << "-1" << "Linha 1: Peso - valor negativo não é aceito.";
        QTest::newRow("negative IPI") << 'S' << 'P' << "ipi" << "-5" << "Linha 1: % IPI - valor negativo não é aceito.";
        QTest::newRow("line discount over 100 %") << 'M' << 'P' << "percdesc" << "100.01" << "Linha 1: % - valor acima de 100,00.";
        // The limits are inclusive: 100 % is accepted and 100.01 refused, and on a line worth
        // 10.00 a discount of 10.00 is accepted and 10.01 refused.
        QTest::newRow("line discount of 100 %") << 'M' << 'P' << "percdesc" << "100" << "";
        QTest::newRow("line amount over its value") << 'M' << 'V' << "valodesc" << "10.01"
                                                    << "Linha 1: Desconto - maior que o valor da linha.";
        QTest::newRow("line amount of its value") << 'M' << 'V' << "valodesc" << "10.00" << "";
        QTest::newRow("negative freight") << 'S' << 'P' << "frete" << "-1" << "Frete - valor negativo não é aceito.";
        QTest::newRow("invoice percentage over 100") << 'N' << 'P' << "nota.percdesc" << "150" << "% Desconto - valor acima de 100,00.";
        QTest::newRow("1.000,00 off 10,00") << 'N' << 'V' << "nota.valodesc" << "1000.00"
                                            << "Desconto - maior que o total dos produtos.";
        QTest::newRow("negative invoice discount") << 'N' << 'V' << "nota.valodesc" << "-5.00" << "Desconto - valor negativo não é aceito.";
        QTest::newRow("invoice discount of the total") << 'N' << 'V' << "nota.valodesc" << "10.00" << "";
    }
    void valuesOutOfRange()
    {
        QFETCH(char, desconto);
        QFETCH(char, mododesc);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        Invoice inv;
        inv.par.desconto = QChar::fromLatin1(desconto);
        inv.par.mododesc = QChar::fromLatin1(mododesc);
        CompnotaFields l = L("A", "1", "10");
        const Decimal v = *Decimal::parse(value);
        if (field == u"qtde") l.qtde = v;
        else if (field == u"punit") l.punit = v;
        else if (field == u"peso") l.peso = v;
        else if (field == u"ipi") l.ipi = v;
        else if (field == u"percdesc") l.percdesc = v;
        else if (field == u"valodesc") l.valodesc = v;
        else if (field == u"frete") inv.nota.frete = v;
        else if (field == u"nota.percdesc") inv.nota.percdesc = v;
        else if (field == u"nota.valodesc") inv.nota.valodesc = v;
        inv.lines = {l};
        // A marker that a successful run would replace, so finding it again shows that a refused
        // invoice was not touched.
        inv.nota.totnota = D("1.23");
        const TaxResult r = inv.run();
        QCOMPARE(r.refusal, refusal);
        // The flag and the text must agree: overflow is also set for values refused before the
        // computation, not only for figures too large for their fields.
        QCOMPARE(r.overflow, !refusal.isEmpty());
        if (r.overflow)
            QCOMPARE(r.nota.totnota, D("1.23")); // the invoice keeps the figures it had
        else
            QVERIFY(!r.nota.totnota.isNegative());
    }

    // A line valued by weight with no weight is worth 0 for that reason: named for the save.
    void missingWeight_data()
    {
        QTest::addColumn<QString>("unid");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("by weight, no weight")
            << "KG" << "0" << "5"
            << "Peso não informado: a linha 2 (material B) é calculada pelo peso e ficaria com valor zero.";
        QTest::newRow("unknown unit, no weight")
            << "ZZ" << "0" << "5"
            << "Peso não informado: a linha 2 (material B) é calculada pelo peso e ficaria com valor zero.";
        QTest::newRow("by weight, weighed") << "KG" << "2" << "5" << "";
        QTest::newRow("by quantity") << "UN" << "0" << "5" << "";
        // With the quantity at zero too, the zero value is not put down to the missing weight, so
        // the save is not refused for it.
        QTest::newRow("no quantity either") << "KG" << "0" << "0" << "";
    }
    void missingWeight()
    {
        QFETCH(QString, unid);
        QFETCH(QString, peso);
        QFETCH(QString, qtde);
        QFETCH(QString, refusal);
        Invoice inv;
        CompnotaFields l = L("B", "0", "10");
        l.unid = unid;
        l.peso = *Decimal::parse(peso);
        l.qtde = *Decimal::parse(qtde);
        inv.lines = {L("A", "1", "1"), l};
        const TaxResult r = inv.run();
        // A missing weight does not stop the computation. Only saveRefusal() reports it, so the
        // invoice can still be recomputed while it is being filled in.
        QVERIFY(!r.overflow);
        QCOMPARE(r.saveRefusal(), refusal);
    }

    void shares_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shares");
        // Each share is the total divided by the count, rounded to the cent, and the last one
        // takes what is left: 100.00 - 2 x 33.33 = 33.34.
        QTest::newRow("100.00 in three") << "100.00" << 3 << "33.33 33.33 33.34";
        QTest::newRow("200.00 in three") << "200.00" << 3 << "66.67 66.67 66.66";
        QTest::newRow("a cent in three") << "0.01" << 3 << "0.00 0.00 0.01";
        // The last share can also be the smaller one: 34.375 rounds up to 34.38 three times,
        // 103.14 in all, and leaves 34.36. Negative totals split into the same amounts with the
        // sign changed.
        QTest::newRow("137.50 in four") << "137.50" << 4 << "34.38 34.38 34.38 34.36";
        QTest::newRow("one title") << "144.25" << 1 << "144.25";
        QTest::newRow("negative") << "-100.00" << 3 << "-33.33 -33.33 -33.34";
        // A count of zero gives an empty list instead of a division by zero.
        QTest::newRow("no titles") << "100.00" << 0 << "";
    }
    void shares()
    {
        QFETCH(QString, total);
        QFETCH(int, count);
        QFETCH(QString, shares);
        const QList<Decimal> got = splitTotal(*Decimal::parse(total), count);
        QStringList text;
        Decimal sum = Decimal::fromMantissa(0, 2);
        for (const Decimal &s : got) {
            text << s.toString();
            sum += s;
        }
        QCOMPARE(text.join(u' '), shares);
        // The rounded shares must add up to the total exactly. With no titles there is nothing to
        // add, so the check is skipped.
        if (count > 0)
            QCOMPARE(sum, *Decimal::parse(total));
    }
};

QTEST_APPLESS_MAIN(TstTaxEngine)
#include "tst_taxengine.moc"
