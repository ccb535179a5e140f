#pragma once

#include "data/table.h"

#include <QList>
#include <QString>

namespace fat::lookup {

// The rules of the carriers, kept apart from the window.
class Transportadoras
{
public:
    static QString table() { return QStringLiteral("fatura.transpor"); }

    // The CNPJ box (14 characters, digits only stored) passes when blank, or when its last
    // two characters are the check digits of the first twelve (blanks read as 0).
    static bool cnpjAceito(const QString &cgc);
    // The code as the delete question and the refusal show it: three wide, right-aligned.
    static QString codigo3(qint64 code);
    // Index in `rows` (carriers in code order) where a quick search by name lands: the
    // carrier first in name order whose name begins with the trimmed text (case counts),
    // else the first carrier; -1 with no rows.
    static int quickSearch(const QList<data::Row> &rows, const QString &text);
};

} // namespace fat::lookup
