#include "core/decimal.h"

namespace fat {

namespace {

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
    am = __int128(a.m_) * pow10(s - a.s_);
    bm = __int128(b.m_) * pow10(s - b.s_);
}

std::optional<Decimal> Decimal::parse(QStringView text, Format format)
{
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

    __int128 m = 0;
    const auto limit = __int128(INT64_MAX) * 10;
    for (QChar c : intDigits) {
        m = m * 10 + (c.unicode() - '0');
        if (m > limit)
            throw DecimalError("valor decimal excede a capacidade");
    }
    int scale = 0;
    bool roundUp = false;
    for (int i = 0; i < fracDigits.size(); ++i) {
        int d = fracDigits.at(i).unicode() - '0';
        if (scale < MaxScale) {
            m = m * 10 + d;
            ++scale;
            if (m > limit)
                throw DecimalError("valor decimal excede a capacidade");
        } else {
            roundUp = d >= 5;
            break;
        }
    }
    if (roundUp)
        ++m;
    return checked(negative ? -m : m, scale);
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

Decimal Decimal::divided(const Decimal &o, int scale) const
{
    if (o.m_ == 0)
        throw DecimalError("divisão por zero");
    if (scale < 0 || scale > MaxScale)
        throw DecimalError("escala decimal fora do intervalo");
    // this/o = (m1/10^s1)/(m2/10^s2); result mantissa = m1 * 10^(scale + s2 - s1) / m2
    int e = scale + o.s_ - s_;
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
    align(*this, o, a, b, s);
    return a < b ? std::strong_ordering::less
                 : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

QString Decimal::toString(int decimals) const
{
    const Decimal v = decimals < 0 ? *this : rounded(decimals);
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
        return toString(decimals).size() <= width;
    } catch (const DecimalError &) {
        return false;
    }
}

Decimal Decimal::fieldMaximum(int width, int decimals)
{
    int intDigits = width - (decimals > 0 ? decimals + 1 : 0);
    if (intDigits < 0)
        intDigits = 0;
    return checked(pow10(intDigits + decimals) - 1, decimals);
}

} // namespace fat
