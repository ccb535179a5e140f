/*
 * Holds the carriers' CGC test, code display and name search as functions without state.
 */
#include "lookup/transportadoras.h"

#include "core/taxpayer.h"
#include "core/text.h"

namespace fat::lookup {

bool Transportadoras::cnpjAceito(const QString &cgc)
{
    // Cut or padded to 14 characters so that the comparison below covers the check digits too.
    const QString box = cgc.left(14).leftJustified(14, u' ');
    if (box.trimmed().isEmpty())
        return true;
    QString first12 = box.left(12);
    first12.replace(u' ', u'0');
    return CGC(first12) == box;
}

QString Transportadoras::codigo3(qint64 code)
{
    return alignRight(QString::number(code), 3);
}

int Transportadoras::quickSearch(const QList<data::Row> &rows, const QString &text)
{
    if (rows.isEmpty())
        return -1;
    const QString wanted = text.trimmed();
    int best = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i).text(QStringLiteral("nome"));
        if (!beginsWith(name, wanted))
            continue;
        // The strict comparison keeps the earlier row when two names are equal.
        if (best < 0 || compareText(name, rows.at(best).text(QStringLiteral("nome"))) < 0)
            best = i;
    }
    // No match lands on row 0.
    return best < 0 ? 0 : best;
}

} // namespace fat::lookup
