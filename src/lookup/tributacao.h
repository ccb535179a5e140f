#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>

namespace fat::lookup {

// The treatment codes of a tax-situation code and the limit of its ICMS base reduction.
class Tributacao
{
public:
    // The entries of the combos; the first character of an entry is the stored code.
    static QStringList entradasIpi();  // 1- Tributado, 2- Isento, 3- Outros, 4- Não utiliza
    static QStringList entradasIcms(); // 1- Tributado, 2- Isento, 3- Outros
    // Index of the entry of `code` in `entries`; -1 for a code that matches none (blank too).
    static int indiceDe(const QStringList &entries, const QString &code);

    // A reduction above 100 % would make the ICMS base negative.
    static bool redutorAceito(const Decimal &redicms) { return redicms <= Decimal(100); }
    static QString redutorRecusado() { return QStringLiteral("Redutor de ICMS - não pode ser maior que 100."); }
};

} // namespace fat::lookup
