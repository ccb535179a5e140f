#pragma once

#include <QString>
#include <QStringView>

namespace fat {

// The text followed by its two CPF check digits (callers pass the first 9 digits).
// A character that is not a digit counts as 0.
QString CPF(QStringView numerow);

// The text followed by its two CNPJ check digits (callers pass the first 12 digits).
QString CGC(QStringView numerow);

// Whether a typed CPF (11 digits; dots, dash and blanks ignored) carries its right check digits.
bool cpfValido(QStringView fullNumber);
// Whether a typed CNPJ (14 digits; dots, slash, dash and blanks ignored) carries its right check digits.
bool cnpjValido(QStringView fullNumber);

} // namespace fat
