/*
 * Supplies the treatment entries and finds an entry by the first character of a stored code.
 */
#include "lookup/tributacao.h"

namespace fat::lookup {

QStringList Tributacao::entradasIpi()
{
    return {QStringLiteral("1- Tributado"), QStringLiteral("2- Isento"), QStringLiteral("3- Outros"),
            QStringLiteral("4- Não utiliza")};
}

QStringList Tributacao::entradasIcms()
{
    return {QStringLiteral("1- Tributado"), QStringLiteral("2- Isento"), QStringLiteral("3- Outros")};
}

int Tributacao::indiceDe(const QStringList &entries, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return -1;
    // Only the first character counts: "2" gives index 1, and "4" gives 3 for IPI but -1 for ICMS.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(c.left(1)))
            return i;
    return -1;
}

} // namespace fat::lookup
