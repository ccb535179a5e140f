/*
 * Builds the drop-down entries of the selection windows from database tables and turns a chosen
 * entry back into its code. Entries are plain text with the code in a fixed number of leading
 * characters, and reading back goes by position alone, so the widths used on both sides must
 * change together.
 */
#include "reports/selectionlists.h"

#include "data/database.h"
#include "data/table.h"

namespace fat::reports {

using data::Filter;

QStringList natureEntries(data::Database &db)
{
    QStringList out;
    // A dictionary without the table gives an empty list instead of a query.
    if (!db.dictionary().contains(QStringLiteral("geral.natopera")))
        return out;
    for (const data::Row &r : db.table(QStringLiteral("geral.natopera")).rows(Filter().orderBy({QStringLiteral("nato")})))
        out << QString::number(r.decimal(QStringLiteral("nato")).toInteger()).rightJustified(5, u' ')
                   + QStringLiteral(" - ") + r.text(QStringLiteral("nome")).trimmed();
    return out;
}

QStringList partnerEntries(data::Database &db, const QString &table, const QString &codeField, const QString &all)
{
    QStringList out{all};
    if (!db.dictionary().contains(table))
        return out;
    // Code 42 becomes "    42 - name", read back with entryNumber(entry, 6). Justifying does not
    // cut longer codes, so they must fit in six characters.
    for (const data::Row &r : db.table(table).rows(Filter().orderBy({codeField})))
        out << QString::number(r.decimal(codeField).toInteger()).rightJustified(6, u' ') + QStringLiteral(" - ")
                   + r.text(QStringLiteral("nome")).trimmed();
    return out;
}

QStringList costCentreEntries(data::Database &db)
{
    QStringList out{allCostCentres()};
    if (!db.dictionary().contains(QStringLiteral("geral.custos")))
        return out;
    for (const data::Row &r : db.table(QStringLiteral("geral.custos")).rows(Filter().orderBy({QStringLiteral("custo")}))) {
        // Padding keeps the dots in place for short codes; "12345678901" becomes "12345.678.901".
        const QString c = r.text(QStringLiteral("custo")).leftJustified(11, u' ');
        out << c.left(5) + u'.' + c.mid(5, 3) + u'.' + c.mid(8, 3) + QStringLiteral(" - ")
                   + r.text(QStringLiteral("nome")).trimmed();
    }
    return out;
}

int entryNumber(const QString &entry, int width)
{
    bool ok = false;
    const int n = entry.left(width).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString entryCostCentre(const QString &entry)
{
    if (entry.startsWith(u'<'))
        return {};
    QString digits;
    // Thirteen is 5 + 1 + 3 + 1 + 3, the code with its dots; digits in the name are thus left out.
    for (QChar c : entry.left(13))
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace fat::reports
