#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringView>

// Number and text masks of printed forms and lists, shared by every print and the windows that
// show a figure as it prints.

namespace fat {

struct MaskOptions
{
    bool blankWhenZero = false; // a value that rounds to zero prints as blanks
    bool leftAligned = false;   // the digits start at the mask's first cell
};

// A number through a mask of "9" digit positions, "," thousands marks and one "." decimal
// point, e.g. "9,999,999.99". The value is rounded to the mask's decimals and right-aligned
// in the mask's width; it prints with "." for thousands and "," for decimals, and a
// thousands mark only with a digit to its left. A negative value takes the cell left of
// its first digit for the sign. A value that does not fit prints as asterisks over the
// whole width.
QString formatNumber(const Decimal &value, QStringView mask, MaskOptions options = {});

// The same for a whole number: the value's integer part, cut toward zero (2.75 -> 2).
QString formatWhole(const Decimal &value, QStringView mask, MaskOptions options = {});

// A text through a mask whose "9" and "#" positions take the text's characters from the
// left and whose other characters print as they stand; positions beyond the text print
// as blanks. CNPJ "99 999 999/9999 99", CEP "99999-999", telephone "(####)-####.####".
QString formatTextMask(QStringView text, QStringView mask);

inline constexpr QStringView CnpjMask = u"99 999 999/9999 99";
inline constexpr QStringView CepMask = u"99999-999";
inline constexpr QStringView PhoneMask = u"(####)-####.####";

// An invoice number as 999.999: its numeric value in six digits with leading zeros and a
// point after the third (57 -> "000.057"). A number above 999999, or below zero, prints
// as "***.***". The text is read as a number is typed: blanks around it, then digits.
QString formatInvoiceNumber(QStringView nota);
QString formatInvoiceNumber(qint64 number);

} // namespace fat
