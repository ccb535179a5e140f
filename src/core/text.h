#pragma once

#include <QString>
#include <QStringView>

namespace fat {

// The first `width` characters of the text (all of it when shorter).
QString cutToWidth(QStringView text, int width);

// The text without its blanks at both ends, padded with blanks on the left to `width`
// (right-aligned codes: " 7" in 3 -> "  7"), or cut to `width` when longer.
QString alignRight(QStringView text, int width);
// The same, padded on the right.
QString alignLeft(QStringView text, int width);

// The explicit "begins with" test, case-sensitive.
bool beginsWith(QStringView text, QStringView prefix);

// Byte-wise, case-sensitive comparison in the order of the texts' UTF-8 bytes, as the
// databases compare stored texts; <0, 0 or >0. Trailing blanks are significant.
int compareText(QStringView a, QStringView b);

// The text without its trailing blanks (leading blanks kept), as text fields are stored.
QString rtrim(QStringView text);

// Replaces each of the 49 accented letters (and º) by its plain letter; length unchanged.
QString TiraAcento(QStringView campoentrada);

// The characters 0..9 of the text, in their order.
QString SoDigito(QStringView numero);

// The number a typed text begins with: blanks, then the digits 0..9 up to the first other
// character ("12a" is 12); 0 when none. Digits past the 18th are not read.
qint64 leadingNumber(QStringView text);

} // namespace fat
