#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace fat {

// Raised when a value does not fit its 64-bit mantissa, or on division by zero.
// A value too wide for a stored field is reported by fitsField(), never wrapped.
class DecimalError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Fixed-point decimal: value = mantissa / 10^scale. Money never passes through double.
class Decimal
{
public:
    static constexpr int MaxScale = 9;

    enum class Format { Plain, Brazilian };

    constexpr Decimal() = default;
    Decimal(qint64 whole); // NOLINT: implicit on purpose, integers are exact
    static Decimal fromMantissa(qint64 mantissa, int scale);

    // Plain "1234.56" / "-0.5"; Brazilian "1.234,56" / "1234,56". Surrounding blanks are
    // allowed; an empty text, stray characters or misplaced thousands marks give nullopt,
    // and so does a number too large for the mantissa (`overflow`, when given, tells it
    // apart). More than MaxScale decimals are rounded half away from zero. Never throws.
    static std::optional<Decimal> parse(QStringView text, Format format = Format::Plain, bool *overflow = nullptr);
    static std::optional<Decimal> parseBr(QStringView text, bool *overflow = nullptr)
    {
        return parse(text, Format::Brazilian, overflow);
    }

    qint64 mantissa() const { return m_; }
    int scale() const { return s_; }

    // Rounded to d decimals, halves away from zero (1.005 -> 1.01, -1.005 -> -1.01).
    Decimal rounded(int d) const;
    // Same value written with at least d decimals (no rounding needed) or rounded to d.
    Decimal withScale(int d) const { return rounded(d); }
    // Whole part, cut toward zero.
    qint64 toInteger() const;

    bool isZero() const { return m_ == 0; }
    bool isNegative() const { return m_ < 0; }
    int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    // Exact product when its scale is at most MaxScale, else rounded to MaxScale.
    Decimal operator*(const Decimal &o) const;
    // Exact product rounded once to `scale` decimals, halves away from zero: throws only when
    // that rounded value does not fit.
    Decimal multiplied(const Decimal &o, int scale) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }
    // Quotient rounded to `scale` decimals, halves away from zero.
    Decimal divided(const Decimal &o, int scale) const;

    std::strong_ordering operator<=>(const Decimal &o) const;
    bool operator==(const Decimal &o) const { return (*this <=> o) == 0; }

    // Plain text with exactly `decimals` decimals (rounded); -1 keeps the own scale.
    QString toString(int decimals = -1) const;
    // Brazilian marks: "1.234,56" (thousands grouped unless told otherwise).
    QString toBrazilian(int decimals = -1, bool grouping = true) const;

    // Whether the value, rounded to `decimals`, fits a numeric field `width` characters
    // wide (sign and decimal point counted, as the dictionary's widths are; a zero whole
    // part needs no digit of its own, so (3,2) holds .99).
    bool fitsField(int width, int decimals) const;
    // Largest magnitude that fits such a field, e.g. (5,2) -> 99.99, (3,2) -> 0.99; for a
    // field wider than the mantissa, the largest value with those decimals. Throws for
    // decimals outside 0..MaxScale or a field with no room for them.
    static Decimal fieldMaximum(int width, int decimals);

private:
    Decimal(qint64 m, int s) : m_(m), s_(s) {}
    static Decimal checked(__int128 m, int s);
    static void align(const Decimal &a, const Decimal &b, __int128 &am, __int128 &bm, int &s);

    qint64 m_ = 0;
    int s_ = 0;
};

// An exact intermediate of a computation whose result goes into stored fields: a 128-bit
// mantissa at up to MaxScale decimals. Products and percentages of any values the fields hold
// stay exact (no rounding at nine decimals, no 64-bit overflow) until the one rounding of the
// field that receives them. Throws DecimalError only past what 128 bits hold.
class WideDecimal
{
public:
    static constexpr int MaxScale = 24;

    constexpr WideDecimal() = default;
    WideDecimal(const Decimal &d) : m_(d.mantissa()), s_(d.scale()) {} // NOLINT: widening is exact
    WideDecimal(qint64 whole) : m_(whole), s_(0) {}                    // NOLINT

    WideDecimal operator-() const;
    // Free, so that a Decimal on either side widens.
    friend WideDecimal operator+(const WideDecimal &a, const WideDecimal &b) { return a.plus(b); }
    friend WideDecimal operator-(const WideDecimal &a, const WideDecimal &b) { return a.plus(-b); }
    friend WideDecimal operator*(const WideDecimal &a, const WideDecimal &b) { return a.times(b); }
    // x × p / 100, exact.
    WideDecimal percent(const WideDecimal &p) const;

    bool isZero() const { return m_ == 0; }
    bool isNegative() const { return m_ < 0; }
    int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }

    // Rounded once to d decimals, halves away from zero; throws DecimalError when that does not
    // fit a Decimal.
    Decimal rounded(int d) const;

private:
    WideDecimal(__int128 m, int s) : m_(m), s_(s) {}
    static void align(const WideDecimal &a, const WideDecimal &b, __int128 &am, __int128 &bm, int &s);
    WideDecimal atScale(int s) const;
    WideDecimal plus(const WideDecimal &o) const;
    WideDecimal times(const WideDecimal &o) const;

    __int128 m_ = 0;
    int s_ = 0;
};

} // namespace fat

Q_DECLARE_METATYPE(fat::Decimal)
