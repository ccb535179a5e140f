#pragma once

#include <QString>

namespace fat::data {
class Row;
}

// How the invoice windows show and store codes, names and times, whatever the direction.
namespace fat::ui {

// The stored exit time from what the box holds: its digits as hh:mm:ss ("143005" → "14:30:05").
QString exitTime(const QString &typed);

// "12 345 678/0001 95" from fourteen digits; a blank or shorter CNPJ laid out as far as it goes.
QString formattedCnpj(const QString &cgc);
// The customer as its list and atuacampos show it: "<name> (<code>) (<CNPJ>)".
QString customerText(const data::Row &cliente);
// "  12 - <name>", "  1 - <name>": a code in `width` characters, " - " and the name.
QString codeText(qint64 code, int width, const QString &name);
// "00001.001.001 - <name>": the cost centre laid out 5.3.3.
QString costCentreText(const QString &custo, const QString &name);

} // namespace fat::ui
