/*
 * Scans the rows in order and compares right-trimmed codes, so the first of several equal codes
 * wins.
 */
#include "core/pesqfiscal.h"

#include "core/text.h"

namespace fat {

QString Pesqfiscal(const FiscalTable &vetfiscal, QStringView clasfiscal)
{
    const QString wanted = rtrim(clasfiscal);
    for (const auto &row : vetfiscal) {
        if (rtrim(row.first) == wanted)
            return row.second;
    }
    return QStringLiteral("00");
}

} // namespace fat
