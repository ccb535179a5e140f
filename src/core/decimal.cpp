/*
 * Performs fixed-point arithmetic in two widths: a 64-bit mantissa for stored values and a 128-bit
 * one for long computations. Decimal operations align or combine the scales, work in 128 bits and
 * pass the result to checked(), which throws once it no longer fits 64 bits. WideDecimal has no
 * wider type to work in, so its products and sums go through overflow-detecting builtins, and its
 * rounded() leads back to Decimal. Both share pow10() and divRound().
 */
#include "core/decimal.h"

namespace fat {

namespace {

// 10^n fits a signed 128-bit integer up to n = 38; the callers here stay at 24 or below. Zero or a
// negative n gives 1.
__int128 pow10(int n)
{
    __int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides rounding halves away from zero.
__int128 divRound(__int128 num, __int128 den)
{
    // With the divisor made positive, the sign of num is the sign of the quotient. q itself cannot
    // tell it: -5 / 10 gives q = 0 and must still round to -1.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    if (2 * r >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

} // namespace

Decimal::Decimal(qint64 whole) : m_(whole), s_(0) {}

Decimal Decimal::fromMantissa(qint64 mantissa, int scale)
{
    if (scale < 0 || scale > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    return Decimal(mantissa, scale);
}

Decimal Decimal::checked(__int128 m, int s)
{
    if (m > INT64_MAX || m < INT64_MIN)
        throw DecimalError("valor decimal excede a capacidade");
    return Decimal(static_cast<qint64>(m), s);
}

void Decimal::align(const Decimal &a, const Decimal &b, __int128 &am, __int128 &bm, int &s)
{
    s = std::max(a.s_, b.s_);
    // A 64-bit mantissa times at most 10^9 stays far inside 128 bits, so neither the alignment nor
    // a sum of the two results can overflow.
    am = __int128(a.m_) * pow10(s - a.s_);
    bm = __int128(b.m_) * pow10(s - b.s_);
}

std::optional<Decimal> Decimal::parse(QStringView text, Format format, bool *overflow)
{
    if (overflow)
        *overflow = false;
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    const QChar decimalMark = format == Format::Brazilian ? u',' : u'.';
    const QChar groupMark = u'.';
    QString intDigits, fracDigits;
    bool inFraction = false;
    int groupLen = -1; // digits since last thousands mark; -1 before the first mark
    int firstGroup = 0;
    for (QChar c : t) {
        // isDigit() also accepts digits of other scripts, which subtracting '0' below would turn
        // into wrong values.
        if (c.isDigit() && c.unicode() < 128) {
            if (inFraction)
                fracDigits += c;
            else {
                intDigits += c;
                if (groupLen >= 0)
                    ++groupLen;
                else
                    ++firstGroup;
            }
        } else if (c == decimalMark && !inFraction) {
            if (groupLen >= 0 && groupLen != 3)
                return std::nullopt;
            inFraction = true;
        } else if (format == Format::Brazilian && c == groupMark && !inFraction) {
            // The first mark needs one to three digits before it, a later one exactly three since
            // the previous mark: "1.234.567" passes, "1234.567" and "1.23.456" do not.
            if ((groupLen < 0 && (firstGroup == 0 || firstGroup > 3)) || (groupLen >= 0 && groupLen != 3))
                return std::nullopt;
            groupLen = 0;
        } else {
            return std::nullopt;
        }
    }
    if (groupLen >= 0 && groupLen != 3)
        return std::nullopt;
    if (intDigits.isEmpty() && fracDigits.isEmpty())
        return std::nullopt;

    // Typed text reaches here from boxes and grid cells: too large a number is no value,
    // never an exception through the event loop.
    const auto tooLarge = [overflow]() -> std::optional<Decimal> {
        if (overflow)
            *overflow = true;
        return std::nullopt;
    };
    __int128 m = 0;
    // Bounds m while digits are appended, so a very long text cannot overflow 128 bits. Whatever
    // exceeds this limit is already past 64 bits, and further digits would only enlarge it.
    const auto limit = __int128(INT64_MAX) * 10;
    for (QChar c : intDigits) {
        m = m * 10 + (c.unicode() - '0');
        if (m > limit)
            return tooLarge();
    }
    int scale = 0;
    bool roundUp = false;
    for (int i = 0; i < fracDigits.size(); ++i) {
        int d = fracDigits.at(i).unicode() - '0';
        if (scale < MaxScale) {
            m = m * 10 + d;
            ++scale;
            if (m > limit)
                return tooLarge();
        } else {
            // The first dropped digit settles the rounding: 5 or more means at least half a unit,
            // whatever digits follow.
            roundUp = d >= 5;
            break;
        }
    }
    if (roundUp)
        ++m;
    if (negative)
        m = -m;
    // Tested after the sign is applied, since the lowest 64-bit value has a magnitude one above
    // the highest.
    if (m > INT64_MAX || m < INT64_MIN)
        return tooLarge();
    return Decimal(static_cast<qint64>(m), scale);
}

Decimal Decimal::rounded(int d) const
{
    if (d < 0 || d > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    if (d == s_)
        return *this;
    if (d > s_)
        return checked(__int128(m_) * pow10(d - s_), d);
    return checked(divRound(m_, pow10(s_ - d)), d);
}

qint64 Decimal::toInteger() const
{
    return static_cast<qint64>(__int128(m_) / pow10(s_));
}

Decimal Decimal::abs() const
{
    return m_ < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    // Widened before negating: the lowest 64-bit value has no positive counterpart, so checked()
    // throws for it, also through abs().
    return checked(-__int128(m_), s_);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    __int128 a, b;
    int s;
    align(*this, o, a, b, s);
    return checked(a + b, s);
}

Decimal Decimal::operator-(const Decimal &o) const
{
    __int128 a, b;
    int s;
    align(*this, o, a, b, s);
    return checked(a - b, s);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    __int128 p = __int128(m_) * __int128(o.m_);
    int s = s_ + o.s_;
    if (s > MaxScale) {
        p = divRound(p, pow10(s - MaxScale));
        s = MaxScale;
    }
    return checked(p, s);
}

Decimal Decimal::multiplied(const Decimal &o, int scale) const
{
    if (scale < 0 || scale > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    // Both mantissas are 64-bit, so the exact product fits 128 bits whatever its scale.
    __int128 p = __int128(m_) * __int128(o.m_);
    // Rounding once from the exact product matters: 0.499999995 * 0.01 is 0.00499999995, which
    // gives 0.00 at two decimals. Going through operator* would first make it 0.005000000, and
    // that rounds to 0.01.
    const int s = s_ + o.s_;
    if (s > scale)
        p = divRound(p, pow10(s - scale));
    else if (s < scale) {
        // At most MaxScale digits more, on a value that must fit 64 bits at the end.
        if (p > __int128(INT64_MAX) || p < __int128(INT64_MIN))
            throw DecimalError("valor decimal excede a capacidade");
        p *= pow10(scale - s);
    }
    return checked(p, scale);
}

Decimal Decimal::divided(const Decimal &o, int scale) const
{
    if (o.m_ == 0)
        throw DecimalError("divisão por zero");
    if (scale < 0 || scale > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    // this/o = (m1/10^s1)/(m2/10^s2); result mantissa = m1 * 10^(scale + s2 - s1) / m2
    int e = scale + o.s_ - s_;
    // A negative e scales the divisor instead, so no digit is lost before the rounding: 1.2345 / 2
    // at scale 2 has e = -2, and 12345 / 200 rounds to 62, that is 0.62. With e at most 18, num
    // stays within 128 bits.
    __int128 num = m_;
    __int128 den = o.m_;
    if (e >= 0)
        num *= pow10(e);
    else
        den *= pow10(-e);
    return checked(divRound(num, den), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    __int128 a, b;
    int s;
    // Compares values, not representations: 1.5 and 1.50 are equal although their mantissas,
    // scales and toString() texts differ.
    align(*this, o, a, b, s);
    return a < b ? std::strong_ordering::less
                 : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

QString Decimal::toString(int decimals) const
{
    const Decimal v = decimals < 0 ? *this : rounded(decimals);
    // Widened so that the lowest mantissa can be negated. The sign is read after rounding, so
    // -0.004 at two decimals prints 0.00 without a minus.
    __int128 m = v.m_;
    const bool neg = m < 0;
    if (neg)
        m = -m;
    QString digits;
    if (m == 0)
        digits = QStringLiteral("0");
    while (m > 0) {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    }
    if (v.s_ > 0) {
        // Pads until one digit stands before the point: mantissa 5 at scale 3 becomes "0005", then
        // "0.005".
        while (digits.size() <= v.s_)
            digits.prepend(u'0');
        digits.insert(digits.size() - v.s_, u'.');
    }
    return neg ? QStringLiteral("-") + digits : digits;
}

QString Decimal::toBrazilian(int decimals, bool grouping) const
{
    QString plain = toString(decimals);
    const bool neg = plain.startsWith(u'-');
    // The minus must be off before grouping, or it would count as a digit and -123 would become
    // "-.123".
    if (neg)
        plain.remove(0, 1);
    const qsizetype dot = plain.indexOf(u'.');
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    if (grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    }
    QString out = neg ? QStringLiteral("-") + whole : whole;
    if (!frac.isEmpty())
        out += u',' + frac;
    return out;
}

bool Decimal::fitsField(int width, int decimals) const
{
    try {
        const Decimal v = rounded(decimals);
        qsizetype size = v.toString().size();
        // "0.99" is written ".99" when the field has no room for the zero.
        if (decimals > 0 && v.toInteger() == 0)
            --size;
        return size <= width;
    } catch (const DecimalError &) {
        return false;
    }
}

Decimal Decimal::fieldMaximum(int width, int decimals)
{
    if (decimals < 0 || decimals > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    // The decimal point takes one position; a zero whole part needs none of its own.
    const int intDigits = width - (decimals > 0 ? decimals + 1 : 0);
    if (intDigits < 0 || (decimals == 0 && intDigits == 0))
        throw DecimalError("campo sem espaço para o valor");
    // 18 nines is the widest all-nines mantissa; beyond it the mantissa's own limit rules.
    if (intDigits + decimals > 18)
        return Decimal(INT64_MAX, decimals);
    // (5,2) leaves 5 - 3 = 2 whole digits, so 10^4 - 1 = 9999 reads 99.99. No position is set
    // aside for a minus.
    return Decimal(static_cast<qint64>(pow10(intDigits + decimals) - 1), decimals);
}

// ---- WideDecimal ----------------------------------------------------------------------------

namespace {

[[noreturn]] void wideOverflow() { throw DecimalError("valor decimal excede a capacidade"); }

__int128 wideMul(__int128 a, __int128 b)
{
    __int128 r;
    // The builtin returns true when the exact product does not fit, so a wrapped r is never
    // returned.
    if (__builtin_mul_overflow(a, b, &r))
        wideOverflow();
    return r;
}

__int128 wideAdd(__int128 a, __int128 b)
{
    __int128 r;
    if (__builtin_add_overflow(a, b, &r))
        wideOverflow();
    return r;
}

} // namespace

WideDecimal WideDecimal::atScale(int s) const
{
    if (s == s_)
        return *this;
    // Gaining decimals is exact or throws; losing them rounds, so callers reduce the scale as late
    // as they can.
    if (s > s_)
        return WideDecimal(wideMul(m_, pow10(s - s_)), s);
    return WideDecimal(divRound(m_, pow10(s_ - s)), s);
}

void WideDecimal::align(const WideDecimal &a, const WideDecimal &b, __int128 &am, __int128 &bm, int &s)
{
    s = std::max(a.s_, b.s_);
    am = a.atScale(s).m_;
    bm = b.atScale(s).m_;
}

WideDecimal WideDecimal::operator-() const
{
    return WideDecimal(wideMul(m_, -1), s_);
}

WideDecimal WideDecimal::plus(const WideDecimal &o) const
{
    __int128 a, b;
    int s;
    align(*this, o, a, b, s);
    return WideDecimal(wideAdd(a, b), s);
}

WideDecimal WideDecimal::times(const WideDecimal &o) const
{
    __int128 p;
    int s = s_ + o.s_;
    // Two operands of 24 decimals give up to 48; the exact product is formed first and then
    // rounded once to 24.
    if (!__builtin_mul_overflow(m_, o.m_, &p)) {
        WideDecimal r(p, s);
        return s > MaxScale ? r.atScale(MaxScale) : r;
    }
    // Only past any field's magnitude: give up decimals beyond what a field keeps, then try again.
    const WideDecimal a = atScale(std::min(s_, Decimal::MaxScale));
    const WideDecimal b = o.atScale(std::min(o.s_, Decimal::MaxScale));
    WideDecimal r(wideMul(a.m_, b.m_), a.s_ + b.s_);
    return r.s_ > MaxScale ? r.atScale(MaxScale) : r;
}

WideDecimal WideDecimal::percent(const WideDecimal &p) const
{
    WideDecimal r = *this * p;
    // Dividing by 100 is exact two decimals further, within the kept scale.
    if (r.s_ + 2 <= MaxScale)
        return WideDecimal(r.m_, r.s_ + 2);
    // Reached at scale 23 or 24, where the shift would pass MaxScale by one or two digits; those
    // are rounded off instead.
    return WideDecimal(divRound(r.m_, pow10(r.s_ + 2 - MaxScale)), MaxScale);
}

Decimal WideDecimal::rounded(int d) const
{
    if (d < 0 || d > Decimal::MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    const __int128 m = atScale(d).m_;
    if (m > INT64_MAX || m < INT64_MIN)
        wideOverflow();
    return Decimal::fromMantissa(static_cast<qint64>(m), d);
}

} // namespace fat
