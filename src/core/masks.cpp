/*
 * Renders numbers and text through picture masks. Masks are written with a comma for thousands and
 * a point for decimals, and the output swaps the two: 1234.5 under "999,999.99" gives "
 * 1.234,50". Numbers are rounded to the mask's decimals and placed outward from the point; one
 * that does not fit becomes asterisks across the mask's width. Invoice numbers have a fixed
 * six-digit layout of their own.
 */
#include "core/masks.h"

namespace fat {

namespace {

int maskDecimals(QStringView mask)
{
    const qsizetype point = mask.indexOf(u'.');
    if (point < 0)
        return 0;
    int d = 0;
    for (qsizetype k = point + 1; k < mask.size(); ++k)
        if (mask[k] == u'9')
            ++d;
    return d;
}

} // namespace

QString formatNumber(const Decimal &value, QStringView mask, MaskOptions options)
{
    const int width = int(mask.size());
    const int decimals = maskDecimals(mask);
    const QString stars(width, u'*');
    Decimal v;
    try {
        // Throws when the rounded value outgrows the mantissa or the mask asks for more than
        // MaxScale decimals.
        v = value.rounded(decimals);
    } catch (const DecimalError &) {
        return stars;
    }
    // Tested after rounding, so 0.004 under a two-decimal mask is blank as well.
    if (v.isZero() && options.blankWhenZero)
        return QString(width, u' ');

    // The digits of |v| with exactly `decimals` decimals, split at the point.
    const QString plain = v.abs().toString(decimals);
    const qsizetype dot = plain.indexOf(u'.');
    const QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);

    QString out(width, u' ');
    const qsizetype point = mask.indexOf(u'.');
    const qsizetype intEnd = point < 0 ? width : point; // cells [0, intEnd) are the integer part

    // Fraction digits from the left of the decimal part.
    if (point >= 0) {
        out[point] = u',';
        qsizetype f = 0;
        for (qsizetype k = point + 1; k < width; ++k) {
            if (mask[k] == u'9')
                out[k] = f < fraction.size() ? fraction[f++] : u'0';
            else
                out[k] = mask[k] == u',' ? u'.' : mask[k];
        }
    }

    // Integer digits from the right; a thousands mark only between two digits.
    qsizetype w = whole.size() - 1;
    qsizetype firstDigit = -1;
    // Stops once the digits run out, which leaves the cells further left blank: 123 under
    // "999,999" gets no thousands mark.
    for (qsizetype k = intEnd - 1; k >= 0 && w >= 0; --k) {
        const QChar m = mask[k];
        if (m == u'9') {
            out[k] = whole[w--];
            firstDigit = k;
        } else if (m == u',') {
            out[k] = u'.';
        } else {
            out[k] = m;
        }
    }
    // Digits left over mean the mask is too narrow. A zero whole part is one digit too, so 0.50
    // under ".99" gives asterisks.
    if (w >= 0)
        return stars;
    if (v.isNegative()) {
        // The minus needs a cell left of the first digit. It may take that of an unused thousands
        // mark: -123 under "999,999" gives "  -123" preceded by one more blank.
        if (firstDigit <= 0)
            return stars;
        out[firstDigit - 1] = u'-';
    }
    if (options.leftAligned) {
        qsizetype lead = 0;
        while (lead < out.size() && out[lead] == u' ')
            ++lead;
        out = out.mid(lead) + QString(lead, u' ');
    }
    return out;
}

QString formatWhole(const Decimal &value, QStringView mask, MaskOptions options)
{
    return formatNumber(Decimal(value.toInteger()), mask, options);
}

QString formatTextMask(QStringView text, QStringView mask)
{
    QString out;
    out.reserve(mask.size());
    qsizetype t = 0;
    for (const QChar m : mask) {
        // Missing characters become blanks and surplus ones are dropped: "12" under "99/99" gives
        // "12/  ".
        if (m == u'9' || m == u'#')
            out.append(t < text.size() ? text[t++] : QChar(u' '));
        else
            out.append(m);
    }
    return out;
}

QString formatInvoiceNumber(qint64 number)
{
    if (number < 0 || number > 999999)
        return QStringLiteral("***.***");
    const QString six = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
    return six.left(3) + u'.' + six.mid(3);
}

QString formatInvoiceNumber(QStringView nota)
{
    qsizetype k = 0;
    while (k < nota.size() && nota[k] == u' ')
        ++k;
    bool negative = false;
    if (k < nota.size() && (nota[k] == u'-' || nota[k] == u'+'))
        negative = nota[k++] == u'-';
    qint64 n = 0;
    for (; k < nota.size() && nota[k].isDigit() && nota[k].unicode() < 0x80; ++k) {
        n = n * 10 + (nota[k].unicode() - u'0');
        // Stops before a long text can overflow n; the value is already out of range and gives
        // asterisks.
        if (n > 999999)
            return formatInvoiceNumber(n);
    }
    // Reading ends at the first non-digit, so "12A" gives 000.012 and a text without digits
    // 000.000. A negative number gives asterisks.
    return formatInvoiceNumber(negative ? -n : n);
}

} // namespace fat
