#pragma once

#include "core/decimal.h"

#include <QString>

namespace fat {

// The lines of an amount spelled out for a printed form.
struct ExtensoLines
{
    QString valext1, valext2, valext3, valext4, valext5;

    // Line k, 1..5 (an empty text for any other k).
    QString line(int k) const;
    bool operator==(const ExtensoLines &) const = default;
};

// The largest amount spelled out: 999.999.999.999,99.
Decimal extensoMaximum();

// Spells `vlr` in Portuguese words in upper case, filled with asterisks to l_retw * tamw2
// characters and cut into a first line of tamw and further lines of tamw2 characters
// (l_retw lines, 1 to 5; lines beyond it are empty). Zero gives five lines of tamw blanks.
// An amount that cannot be spelled (negative, or 1.000.000.000.000,00 and more) gives
// its l_retw lines entirely of asterisks, so that no amount can be read from them.
// The result is also kept as the run's last result (lastExtenso()).
ExtensoLines Extenso(const Decimal &vlr, int tamw, int tamw2, int l_retw);

// The words alone, before fill and cut ("UM MIL E CINCO REAIS"); empty for zero and for
// amounts that cannot be spelled.
QString extensoWords(const Decimal &vlr);

// The lines of the last call of Extenso in this run, read by the print layouts right after it.
const ExtensoLines &lastExtenso();

} // namespace fat
