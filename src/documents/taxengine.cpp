#include "documents/taxengine.h"

namespace fat::documents {

namespace {

constexpr int MoneyDecimals = 2;
constexpr int WeightDecimals = 3;
constexpr int RateDecimals = 2;

// The origin rate of the tax substitution is fixed by law, not the issuer's state rate.
const Decimal StOriginRate(18);

Decimal zero(int decimals) { return Decimal::fromMantissa(0, decimals); }

// A header total is a stored field: every single addition is rounded to its decimals.
void accumulate(Decimal &total, const Decimal &value, int decimals = MoneyDecimals)
{
    total = (total + value).rounded(decimals);
}

} // namespace

Decimal percentOf(const Decimal &x, const Decimal &p)
{
    const Decimal product = x * p;
    return product.divided(Decimal(100), std::min(product.scale() + 2, Decimal::MaxScale));
}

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
    o.ptotalDecimals = storedLines ? 3 : 2;
    o.freightPayer = 1;
    o.freightNeedsTaxedRow = true;
    return o;
}

bool TaxEngine::keepsTypedDiscount() const
{
    return opt_.discount == TaxOptions::Discount::Table && par_.desconto == u'N' && par_.mododesc == u'V';
}

Decimal TaxEngine::lineDiscount(const NotaFields &nota, const CompnotaFields &line, const Decimal &v,
                                bool firstCounted, bool *writesLine) const
{
    *writesLine = false;
    const bool percent = par_.mododesc == u'P';
    const bool amount = par_.mododesc == u'V';
    switch (opt_.discount) {
    case TaxOptions::Discount::None:
        return Decimal();
    case TaxOptions::Discount::LineOnly:
        if (percent) {
            *writesLine = true;
            return percentOf(v, line.percdesc);
        }
        return line.valodesc;
    case TaxOptions::Discount::Table:
        break;
    }
    if (par_.desconto == u'N') {
        if (percent)
            return percentOf(v, nota.percdesc);
        if (amount)
            return firstCounted ? nota.valodesc : Decimal();
    } else if (par_.desconto == u'M') {
        if (percent) {
            *writesLine = true;
            return percentOf(v, line.percdesc);
        }
        if (amount)
            return line.valodesc;
    }
    return Decimal();
}

TaxResult TaxEngine::compute(const NotaFields &nota, const QList<CompnotaFields> &lines, const TaxLookups &lookups,
                             const Decimal &perc_icms) const
{
    TaxResult r;
    r.nota = nota;
    r.lines = lines;
    r.counted = QList<bool>(lines.size(), false);
    r.perc_icms = perc_icms;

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
            l.ptotal = zero(opt_.ptotalDecimals);
            if (discounts && par_.mododesc == u'P')
                l.valodesc = zero(MoneyDecimals);
        }

        // Recompute.
        const EstadoRow *state = nullptr;
        if (lookups.cliente)
            state = lookups.estado(lookups.cliente->esta);
        const Decimal stateRate = state ? state->icms : Decimal();
        const TributacRow *natureRow = nullptr;
        if (n.nato != 0 && lookups.natopera)
            natureRow = lookups.tributac(lookups.natopera->codtrib);

        Decimal rate = perc_icms;
        const TributacRow *inForce = nullptr;
        bool destacaSeen = false;

        for (qsizetype i = 0; i < r.lines.size(); ++i) {
            CompnotaFields &l = r.lines[i];
            const MaterialRow *mat = lookups.material(l.item);
            if (!mat)
                continue;
            const bool first = r.countedLines == 0;
            r.counted[i] = true;
            ++r.countedLines;

            const UnidadeRow *unit = lookups.unidade(l.unid);
            const Decimal v = (unit && unit->multip == 1) ? l.qtde * l.punit : l.peso * l.punit;

            const TributacRow *t = par_.codtrib == u'N' ? natureRow : lookups.tributac(mat->trib);
            inForce = t;

            const Decimal a = par_.calc_icms == u'E' ? stateRate : mat->icms;
            l.icms = a.rounded(RateDecimals);
            rate = a;
            if (opt_.setsHeaderRate)
                n.icms = a.rounded(RateDecimals);

            bool writesLine = false;
            const Decimal d = lineDiscount(nota, l, v, first, &writesLine);
            if (writesLine)
                l.valodesc = d.rounded(MoneyDecimals);
            if (opt_.discount == TaxOptions::Discount::Table && !keepsTypedDiscount())
                accumulate(n.valodesc, d);

            accumulate(n.pesoliq, par_.multipeso ? l.qtde * l.peso : l.peso, WeightDecimals);
            l.ptotal = v.rounded(opt_.ptotalDecimals);

            const Decimal net = (t && t->destaca) ? v - percentOf(v, a) : v;
            accumulate(n.totprod, opt_.totprodNetOfDiscount ? net - d : net);
            accumulate(n.totnota, net - d);

            if (n.nato == 0)
                continue;

            const Decimal vd = v - d;
            if (t) {
                if (t->tipi == u'1') {
                    accumulate(n.baseipi, vd);
                    const Decimal ipi = percentOf(vd, l.ipi);
                    accumulate(n.totipi, ipi);
                    accumulate(n.totnota, ipi);
                } else if (opt_.exemptAndOther && t->tipi == u'2') {
                    accumulate(n.isentaipi, vd);
                } else if (opt_.exemptAndOther && t->tipi == u'3') {
                    accumulate(n.outrasipi, vd);
                }

                if (t->ticms == u'1') {
                    if (!(t->destaca && opt_.destaca == TaxOptions::Destaca::LineWithoutIcms)) {
                        const bool reduced = !t->redicms.isZero();
                        const Decimal rv = reduced ? v - percentOf(v, t->redicms) : v;
                        Decimal ipiShare;
                        if (t->icms_ipi && !l.ipi.isZero())
                            ipiShare = percentOf(reduced ? rv : vd, l.ipi);
                        const Decimal base = rv - d + ipiShare;
                        accumulate(n.baseicms, base);
                        accumulate(n.toticms, percentOf(base, a));
                        if (t->destaca)
                            destacaSeen = true;
                    }
                } else if (opt_.exemptAndOther && t->ticms == u'2') {
                    accumulate(n.isentaicms, vd);
                } else if (opt_.exemptAndOther && t->ticms == u'3') {
                    accumulate(n.outrasicms, vd);
                }
            }

            if (opt_.substitution && !l.substrib.isZero()) {
                const Decimal base = v + percentOf(v, l.substrib);
                accumulate(n.basesub, base);
                Decimal st = percentOf(base, StOriginRate) - percentOf(v, a);
                // A rate above the origin rate would make the customer pay less than the goods.
                if (st.isNegative())
                    st = Decimal();
                accumulate(n.icmssub, st);
                accumulate(n.totnota, st);
            }
        }

        // Whichever line carries it, destaca leaves the invoice without ICMS base and ICMS.
        if (destacaSeen)
            n.baseicms = n.toticms = zero(MoneyDecimals);

        if (opt_.freightInRecompute && par_.somafret && n.rfret == opt_.freightPayer) {
            const bool taxed = inForce && inForce->ticms == u'1';
            if (taxed || !opt_.freightNeedsTaxedRow) {
                accumulate(n.totnota, n.frete);
                if (par_.freteicms && taxed && n.nato != 0) {
                    accumulate(n.baseicms, n.frete);
                    accumulate(n.toticms, percentOf(n.frete, rate));
                }
            }
        }

        r.perc_icms = rate;
        if (inForce)
            r.tributac = *inForce;
    } catch (const DecimalError &) {
        TaxResult failed;
        failed.nota = nota;
        failed.lines = lines;
        failed.counted = QList<bool>(lines.size(), false);
        failed.perc_icms = perc_icms;
        failed.overflow = true;
        return failed;
    }
    return r;
}

} // namespace fat::documents
