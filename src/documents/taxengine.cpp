/*
 * Computes the discounts, taxes, weight and totals of an invoice from plain copies of its header
 * and lines. A computation first checks the input, then zeroes the figures, walks the lines once
 * in order while adding to the header, applies the freight and finally checks that the figures fit
 * their fields. It ends either with a complete result or with the input figures unchanged and a
 * refusal text. The parameters and options pick the rules, and the engine keeps nothing between
 * two computations. Line order matters, because the first counted line can carry the whole
 * discount and the last one sets the rate and tax row for the freight.
 */
#include "documents/taxengine.h"

namespace fat::documents {

namespace {

constexpr int MoneyDecimals = 2;
constexpr int WeightDecimals = 3;
constexpr int RateDecimals = 2;

// The origin rate of the tax substitution is fixed by law, not the issuer's state rate.
const Decimal StOriginRate(18);

Decimal zero(int decimals) { return Decimal::fromMantissa(0, decimals); }

// A header total is a stored field: every single addition of an exact figure is rounded once
// to its decimals.
void accumulate(Decimal &total, const WideDecimal &value, int decimals = MoneyDecimals)
{
    // Rounding at each step differs from rounding the sum: 0.333 added twice gives 0.33, then
    // 0.66, where the exact sum 0.666 would give 0.67.
    total = (total + value).rounded(decimals);
}

QString lineLabel(qsizetype i, const QString &caption)
{
    // The index is 0-based and shown from 1. The caption goes in last, so a percent sign in a
    // label such as "% IPI" is not read as a placeholder.
    return QStringLiteral("Linha %1: %2").arg(i + 1).arg(caption);
}

// Thrown inside the line loop of compute to abandon it, and caught there to name the line.
struct DiscountBeyondValue
{
    qsizetype line;
};

// The invoice keeps the figures it had; the caller tells the user and refuses the save.
TaxResult failedResult(const NotaFields &nota, const QList<CompnotaFields> &lines, const Decimal &perc_icms,
                       const QString &refusal)
{
    TaxResult failed;
    failed.nota = nota;
    failed.lines = lines;
    failed.counted = QList<bool>(lines.size(), false);
    failed.perc_icms = perc_icms;
    // Set for every refusal, including negative input and excessive discounts, because saveRefusal
    // returns the text only when this flag is on.
    failed.overflow = true;
    failed.refusal = refusal;
    return failed;
}

} // namespace

QString overflowText(const QString &label, int width, int decimals)
{
    QString out = label + QStringLiteral(" - valor não cabe no campo");
    try {
        out += QStringLiteral(" (máximo %1)").arg(Decimal::fieldMaximum(width, decimals).toBrazilian(decimals, decimals > 0));
    } catch (const DecimalError &) {
        // A field that holds no value at all: nothing to name as its maximum.
    }
    return out + u'.';
}

QString negativeText(const QString &label)
{
    return label + QStringLiteral(" - valor negativo não é aceito.");
}

QString aboveText(const QString &label, const Decimal &maximum)
{
    return label + QStringLiteral(" - valor acima de %1.").arg(maximum.toBrazilian(2));
}

QString TaxEngine::unfitInput(const NotaFields &nota, const QList<CompnotaFields> &lines,
                              const TaxLookups &lookups) const
{
    const Decimal hundred(100);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CompnotaFields &l = lines.at(i);
        // compute skips lines whose material is not found, so a bad value in them does not block
        // the invoice.
        if (!lookups.material(l.item))
            continue;
        // The order of this table decides which value is named when several are negative.
        const std::pair<const char *, const Decimal *> values[] = {
            {"Qtde", &l.qtde},   {"Peso", &l.peso},          {"Pr.Unitário", &l.punit}, {"%", &l.percdesc},
            {"Desconto", &l.valodesc}, {"% IPI", &l.ipi}, {"% S.T.", &l.substrib},
        };
        for (const auto &[label, value] : values)
            if (value->isNegative())
                return lineLabel(i, negativeText(QString::fromUtf8(label)));
        // Checked whatever the discount mode; exactly 100 is accepted.
        if (l.percdesc > hundred)
            return lineLabel(i, aboveText(QStringLiteral("%"), hundred));
    }
    const std::pair<const char *, const Decimal *> header[] = {
        {"Frete", &nota.frete}, {"Seguro", &nota.seguro}, {"Despesas acessórias", &nota.despaces},
        {"Desconto", &nota.valodesc}, {"% Desconto", &nota.percdesc},
    };
    // The address comparison picks out the header discount. A negative one matters only when the
    // user typed it, since otherwise compute zeroes it before use.
    for (const auto &[label, value] : header)
        if (value->isNegative() && (value != &nota.valodesc || keepsTypedDiscount()))
            return negativeText(QString::fromUtf8(label));
    if (nota.percdesc > hundred)
        return aboveText(QStringLiteral("% Desconto"), hundred);
    return {};
}

WideDecimal percentOf(const WideDecimal &x, const WideDecimal &p)
{
    return x.percent(p);
}

QString TaxResult::saveRefusal() const
{
    // Comes first because a failed result carries its own text and an empty missingWeight list.
    if (overflow)
        return refusal;
    if (!missingWeight.isEmpty())
        return missingWeightText(missingWeight.first(), lines.value(missingWeight.first()).item);
    return {};
}

QString missingWeightText(int line, const QString &item)
{
    return QStringLiteral("Peso não informado: a linha %1 (material %2) é calculada pelo peso e ficaria com valor zero.")
        .arg(line + 1)
        .arg(item.trimmed());
}

// Drops only trailing blanks: "AB " finds "AB", while " AB" stays a different code. Rows are
// stored and searched through this same function, so both sides agree.
QString TaxLookups::key(const QString &code)
{
    qsizetype n = code.size();
    while (n > 0 && code.at(n - 1) == u' ')
        --n;
    return n == code.size() ? code : code.left(n);
}

TaxOptions TaxOptions::outgoing(bool storedLines)
{
    TaxOptions o;
    o.setsHeaderRate = storedLines;
    return o;
}

TaxOptions TaxOptions::fromOrders()
{
    TaxOptions o;
    o.discount = Discount::LineOnly;
    o.destaca = Destaca::LineWithoutIcms;
    o.totprodNetOfDiscount = true;
    // With this and substitution off, those header figures are neither zeroed nor added to; they
    // leave compute as they came in.
    o.exemptAndOther = false;
    o.substitution = false;
    o.freightPayer = 1;
    o.freightNeedsTaxedRow = true;
    return o;
}

TaxOptions TaxOptions::incoming(bool storedLines)
{
    TaxOptions o;
    o.discount = Discount::None;
    o.destaca = Destaca::LineWithoutIcms;
    o.substitution = false;
    // This one number sets both the rounding of ptotal and the decimals of its field check.
    o.ptotalDecimals = storedLines ? 3 : 2;
    o.freightPayer = 1;
    o.freightNeedsTaxedRow = true;
    return o;
}

// When true, the header valodesc is input: compute does not zero it or add to it, and does not
// compare the discount with each line's value, only with the whole at the end.
bool TaxEngine::keepsTypedDiscount() const
{
    return opt_.discount == TaxOptions::Discount::Table && par_.desconto == u'N' && par_.mododesc == u'V';
}

// Returns the exact discount, unrounded. writesLine is set only where a line percentage produced
// it, since a typed line amount is already in valodesc.
WideDecimal TaxEngine::lineDiscount(const NotaFields &nota, const CompnotaFields &line, const WideDecimal &v,
                                    bool firstCounted, bool *writesLine) const
{
    *writesLine = false;
    const bool percent = par_.mododesc == u'P';
    const bool amount = par_.mododesc == u'V';
    switch (opt_.discount) {
    case TaxOptions::Discount::None:
        return {};
    case TaxOptions::Discount::LineOnly:
        if (percent) {
            *writesLine = true;
            return v.percent(line.percdesc);
        }
        // Any mode other than percentage ends here and uses the amount typed on the line.
        return line.valodesc;
    case TaxOptions::Discount::Table:
        break;
    }
    if (par_.desconto == u'N') {
        if (percent)
            return v.percent(nota.percdesc);
        if (amount)
            return firstCounted ? WideDecimal(nota.valodesc) : WideDecimal();
    } else if (par_.desconto == u'M') {
        if (percent) {
            *writesLine = true;
            return v.percent(line.percdesc);
        }
        if (amount)
            return line.valodesc;
    }
    // No discount for any other desconto or mododesc value.
    return {};
}

TaxResult TaxEngine::compute(const NotaFields &nota, const QList<CompnotaFields> &lines, const TaxLookups &lookups,
                             const Decimal &perc_icms) const
{
    TaxResult r;
    r.nota = nota;
    r.lines = lines;
    r.counted = QList<bool>(lines.size(), false);
    r.perc_icms = perc_icms;
    qsizetype current = -1; // the line being worked, for the name of a figure that does not fit
    WideDecimal discountTaken; // what the lines' discounts took, against the products' value
    WideDecimal valueTaken;

    // Runs before anything is zeroed or computed, on the values as given.
    r.refusal = unfitInput(nota, lines, lookups);
    if (!r.refusal.isEmpty())
        return failedResult(nota, lines, perc_icms, r.refusal);
    try {
        NotaFields &n = r.nota;
        const bool discounts = opt_.discount != TaxOptions::Discount::None;

        // Zeroing.
        for (Decimal *f : {&n.totnota, &n.totprod, &n.baseipi, &n.totipi, &n.baseicms, &n.toticms})
            *f = zero(MoneyDecimals);
        n.pesoliq = zero(WeightDecimals);
        if (opt_.exemptAndOther)
            for (Decimal *f : {&n.isentaipi, &n.outrasipi, &n.isentaicms, &n.outrasicms})
                *f = zero(MoneyDecimals);
        if (opt_.substitution)
            n.basesub = n.icmssub = zero(MoneyDecimals);
        if (!keepsTypedDiscount())
            n.valodesc = zero(MoneyDecimals);
        for (CompnotaFields &l : r.lines) {
            // Done for uncounted lines too, which therefore end with a value of zero.
            l.ptotal = zero(opt_.ptotalDecimals);
            // In percentage mode valodesc is a result; in amount mode it is what the user typed
            // and must survive.
            if (discounts && par_.mododesc == u'P')
                l.valodesc = zero(MoneyDecimals);
        }

        // Recompute.
        const EstadoRow *state = nullptr;
        if (lookups.cliente)
            state = lookups.estado(lookups.cliente->esta);
        // A partner or state that is not found means a rate of 0, not a refusal.
        const Decimal stateRate = state ? state->icms : Decimal();
        const TributacRow *natureRow = nullptr;
        if (n.nato != 0 && lookups.natopera)
            natureRow = lookups.tributac(lookups.natopera->codtrib);

        // Keeps the caller's rate unless a line counts.
        Decimal rate = perc_icms;
        const TributacRow *inForce = nullptr;
        bool destacaSeen = false;

        for (qsizetype i = 0; i < r.lines.size(); ++i) {
            current = i;
            CompnotaFields &l = r.lines[i];
            const MaterialRow *mat = lookups.material(l.item);
            if (!mat)
                continue;
            // Must be read before the counter goes up; lineDiscount uses it to place the invoice
            // amount.
            const bool first = r.countedLines == 0;
            r.counted[i] = true;
            ++r.countedLines;

            // Every figure of the line is exact until the field that receives it rounds it.
            const UnidadeRow *unit = lookups.unidade(l.unid);
            // A unit that is not found counts as by weight. For quantity 10, weight 2.5 and price
            // 4, multip 1 gives 40 and anything else gives 10.
            const bool byWeight = !(unit && unit->multip == 1);
            const WideDecimal v = byWeight ? WideDecimal(l.peso) * l.punit : WideDecimal(l.qtde) * l.punit;
            // Noted but not refused here: the computation goes on with a value of 0, and
            // saveRefusal reports the line.
            if (byWeight && l.peso.isZero() && !l.qtde.isZero() && !l.punit.isZero())
                r.missingWeight.append(int(i));

            const TributacRow *t = par_.codtrib == u'N' ? natureRow : lookups.tributac(mat->trib);
            // Also replaced by null, so a last counted line without a tax row leaves no row in
            // force for the freight.
            inForce = t;

            // The unrounded rate is used in the calculations; only the stored copies are rounded.
            const Decimal a = par_.calc_icms == u'E' ? stateRate : mat->icms;
            l.icms = a.rounded(RateDecimals);
            rate = a;
            if (opt_.setsHeaderRate)
                n.icms = a.rounded(RateDecimals);

            bool writesLine = false;
            const WideDecimal d = lineDiscount(nota, l, v, first, &writesLine);
            if (writesLine)
                l.valodesc = d.rounded(MoneyDecimals);
            // A line's own discount beyond its value would make it worth less than nothing.
            if (!keepsTypedDiscount() && (d - v).sign() > 0)
                throw DiscountBeyondValue{i};
            // Summed exactly for the comparison after the loop, the only one that covers a typed
            // invoice discount.
            discountTaken = discountTaken + d;
            valueTaken = valueTaken + v;
            if (opt_.discount == TaxOptions::Discount::Table && !keepsTypedDiscount())
                accumulate(n.valodesc, d);

            // For quantity 10 and weight 2.5 the line adds 25 with multipeso and 2.5 without.
            accumulate(n.pesoliq, par_.multipeso ? WideDecimal(l.qtde) * l.peso : WideDecimal(l.peso), WeightDecimals);
            l.ptotal = v.rounded(opt_.ptotalDecimals);

            // The ICMS taken out is that of the value before discount. With value 100, rate 18 and
            // discount 10, net is 82 and the invoice total gains 72; the products total gains 82,
            // or 72 when kept net of discount.
            const WideDecimal net = (t && t->destaca) ? v - v.percent(a) : v;
            accumulate(n.totprod, opt_.totprodNetOfDiscount ? net - d : net);
            accumulate(n.totnota, net - d);

            // Without a nature the line has already entered the weight and totals, but adds no
            // IPI, ICMS or substitution.
            if (n.nato == 0)
                continue;

            const WideDecimal vd = v - d;
            if (t) {
                if (t->tipi == u'1') {
                    accumulate(n.baseipi, vd);
                    // IPI raises the invoice total, unlike the ICMS below. A value of 90 after
                    // discount at 10% adds 9 to both totipi and totnota.
                    const WideDecimal ipi = vd.percent(l.ipi);
                    accumulate(n.totipi, ipi);
                    accumulate(n.totnota, ipi);
                } else if (opt_.exemptAndOther && t->tipi == u'2') {
                    accumulate(n.isentaipi, vd);
                } else if (opt_.exemptAndOther && t->tipi == u'3') {
                    accumulate(n.outrasipi, vd);
                }

                if (t->ticms == u'1') {
                    // Under the other option the line does enter base and ICMS here, and the flag
                    // it sets clears both after the loop.
                    if (!(t->destaca && opt_.destaca == TaxOptions::Destaca::LineWithoutIcms)) {
                        const bool reduced = !t->redicms.isZero();
                        const WideDecimal rv = reduced ? v - v.percent(t->redicms) : v;
                        WideDecimal ipiShare;
                        // The IPI share comes from the reduced value before discount when there is
                        // a reducer, otherwise from the value after discount.
                        if (t->icms_ipi && !l.ipi.isZero())
                            ipiShare = (reduced ? rv : vd).percent(l.ipi);
                        // Value 100, discount 10, reducer 20 and IPI 5 give 80 - 10 + 4 = 74, and
                        // 13.32 of ICMS at 18%. Without the reducer the base is 100 - 10 + 4.5 =
                        // 94.5.
                        const WideDecimal base = rv - d + ipiShare;
                        accumulate(n.baseicms, base);
                        accumulate(n.toticms, base.percent(a));
                        if (t->destaca)
                            destacaSeen = true;
                    }
                } else if (opt_.exemptAndOther && t->ticms == u'2') {
                    accumulate(n.isentaicms, vd);
                } else if (opt_.exemptAndOther && t->ticms == u'3') {
                    accumulate(n.outrasicms, vd);
                }
            }

            // Needs no tax row and ignores the discount.
            if (opt_.substitution && !l.substrib.isZero()) {
                const WideDecimal base = v + v.percent(l.substrib);
                accumulate(n.basesub, base);
                // Value 100 with markup 40 gives a base of 140, whose 18% is 25.20. Less the
                // line's own 12.00 at a rate of 12, 13.20 is charged and added to the invoice
                // total.
                WideDecimal st = base.percent(StOriginRate) - v.percent(a);
                // A rate above the origin rate would make the customer pay less than the goods.
                if (st.isNegative())
                    st = WideDecimal();
                accumulate(n.icmssub, st);
                accumulate(n.totnota, st);
            }
        }
        // From here on a figure that does not fit is reported against the invoice total, not a
        // line.
        current = -1;

        // Whichever line carries it, destaca leaves the invoice without ICMS base and ICMS.
        if (destacaSeen)
            n.baseicms = n.toticms = zero(MoneyDecimals);

        // Runs after the destaca reset, so ICMS on freight stays in the base even when the lines'
        // ICMS was cleared.
        if (opt_.freightInRecompute && par_.somafret && n.rfret == opt_.freightPayer) {
            const bool taxed = inForce && inForce->ticms == u'1';
            if (taxed || !opt_.freightNeedsTaxedRow) {
                accumulate(n.totnota, n.frete);
                if (par_.freteicms && taxed && n.nato != 0) {
                    accumulate(n.baseicms, n.frete);
                    // Uses the last counted line's rate: freight of 50 at 18 adds 9.00.
                    accumulate(n.toticms, WideDecimal(n.frete).percent(rate));
                }
            }
        }

        r.perc_icms = rate;
        // Copied by value, so the result does not depend on the lookups staying alive.
        if (inForce)
            r.tributac = *inForce;
        // A discount equal to the products' value is accepted.
        if ((discountTaken - valueTaken).sign() > 0)
            r.refusal = QStringLiteral("Desconto - maior que o total dos produtos.");
        else
            r.refusal = unfitFigure(r);
    } catch (const DiscountBeyondValue &e) {
        r.refusal = lineLabel(e.line, QStringLiteral("Desconto - maior que o valor da linha."));
    } catch (const DecimalError &) {
        // Arithmetic that cannot hold a value throws, and current tells which line was being
        // worked.
        r.refusal = current >= 0 ? lineLabel(current, QStringLiteral("valor não cabe no campo."))
                                 : QStringLiteral("Total da nota - valor não cabe no campo.");
    }
    if (r.refusal.isEmpty())
        return r;
    // Drops the partly computed result and keeps only its refusal text.
    return failedResult(nota, lines, perc_icms, r.refusal);
}

// Looks at the lines first, then the header, and stops at the first figure that does not fit, so
// the user is told of one at a time.
QString TaxEngine::unfitFigure(const TaxResult &r) const
{
    for (qsizetype i = 0; i < r.lines.size(); ++i) {
        const CompnotaFields &l = r.lines.at(i);
        if (!l.ptotal.fitsField(opt_.ptotalWidth, opt_.ptotalDecimals))
            return lineLabel(i, overflowText(QStringLiteral("Total"), opt_.ptotalWidth, opt_.ptotalDecimals));
        if (!l.valodesc.fitsField(opt_.moneyWidth, MoneyDecimals))
            return lineLabel(i, overflowText(QStringLiteral("Desconto"), opt_.moneyWidth, MoneyDecimals));
    }
    const NotaFields &n = r.nota;
    // Includes figures the options switch off, which are then checked with the values they came in
    // with.
    const std::pair<const char *, const Decimal *> money[] = {
        {"Total de produtos", &n.totprod},   {"Total da nota", &n.totnota},     {"Desconto", &n.valodesc},
        {"Base IPI", &n.baseipi},            {"IPI isento", &n.isentaipi},      {"Outras IPI", &n.outrasipi},
        {"Total IPI", &n.totipi},            {"Base ICMS", &n.baseicms},        {"ICMS isento", &n.isentaicms},
        {"Outras ICMS", &n.outrasicms},      {"ICMS", &n.toticms},              {"Base ICMS substituição", &n.basesub},
        {"ICMS substituição", &n.icmssub},
    };
    for (const auto &[label, value] : money)
        if (!value->fitsField(opt_.moneyWidth, MoneyDecimals))
            return overflowText(QString::fromUtf8(label), opt_.moneyWidth, MoneyDecimals);
    // Kept out of the money table because weight has its own width and three decimals.
    if (!n.pesoliq.fitsField(opt_.weightWidth, WeightDecimals))
        return overflowText(QStringLiteral("Peso Líquido"), opt_.weightWidth, WeightDecimals);
    return {};
}

} // namespace fat::documents
