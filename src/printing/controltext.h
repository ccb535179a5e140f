#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace fat::printing {

// Reads a stored printer-control text, never evaluating it: terms joined by "+", each a
// character code CHR(n) or a bare decimal code n (0 to 255), or a literal in single or
// double quotes; blanks around terms are allowed and CHR is read in any case.
// "CHR(27)+CHR(15)", "27+15" and "CHR(27)+'M'" give their bytes; a blank text gives no
// bytes. Anything else gives nullopt and, in `error`, a message naming the parameter.
std::optional<QByteArray> parseControlText(QStringView text, QString *error = nullptr);

// The printer-control bytes of the parameter `comptexto` ("Compressão de textos").
std::optional<QByteArray> comptextoBytes(QStringView comptexto, QString *error = nullptr);

} // namespace fat::printing
