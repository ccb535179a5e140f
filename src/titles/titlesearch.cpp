/*
 * Finds titles by one search key and lists a company's outgoing invoices to pick from. Both
 * functions build a statement piece by piece, bind the values in the order of its question marks
 * and convert the rows by the dictionary's field definitions. They page differently: searchTitles
 * by limit and offset, pickableInvoices by continuing after the last number already seen.
 */
#include "titles/titlesearch.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"

namespace fat::titles {

using documents::TitleKind;

namespace {
// Double quotes make the database take the name as an identifier exactly as written.
QString q(const QString &name) { return u'"' + name + u'"'; }
} // namespace


// The key decides the condition, its value and sometimes the sort order; the rest of the statement
// is common. The search stays within the company empr, and a negative limit returns all hits.
QList<TitleHit> searchTitles(data::Database &db, TitleKind kind, const QString &empr, TitleSearchKey key,
                             const QString &typedRaw, int offset, int limit)
{
    const QString typed = typedRaw.trimmed();
    const QString number = documents::titleNumberField(kind);
    const data::TableDef &def = db.dictionary().require(documents::titleTable(kind));
    // Without a customers table every title is found without a trade name.
    const bool customers = db.dictionary().contains(QStringLiteral("geral.clientes"));
    const auto fd = [&def](const QString &f) { return *def.field(f); };
    const data::FieldDef numberDef = fd(number), emprDef = fd(QStringLiteral("empr")),
                         notaDef = fd(QStringLiteral("nota")), emissaoDef = fd(QStringLiteral("emissao")),
                         valorDef = fd(QStringLiteral("valor"));
    // Stands in when there is no customers table to describe fanta; its width still limits the
    // typed text and its type is used in the conversion.
    data::FieldDef fantaDef{QStringLiteral("fanta"), data::FieldType::Character, 25, 0};
    if (customers)
        if (const data::FieldDef *f = db.dictionary().require(QStringLiteral("geral.clientes")).field(QStringLiteral("fanta")))
            fantaDef = *f;

    // The company comes first here and in the text. Later conditions append text and value
    // together, which keeps the two in step.
    QVariantList binds{empr};
    QString where = QStringLiteral("t.\"empr\" = ?");
    // Invoice order; ties in the table's own key order, which its index gives.
    QString order = QStringLiteral("t.\"nota\", t.%1, t.\"id\"").arg(q(number));
    switch (key) {
    case TitleSearchKey::Numero:
        where += QStringLiteral(" AND t.%1 = ?").arg(q(number));
        // The typed number is padded on the left to the field's width before comparing, so 45 in a
        // field of 8 is sought as six blanks and 45. rtrim matters when nothing was typed: the
        // padding alone then becomes an empty text.
        binds << rtrim(alignRight(typed, numberDef.width));
        // The hits share one number, so id is enough to order them.
        order = QStringLiteral("t.\"id\"");
        break;
    case TitleSearchKey::Nota:
        where += QStringLiteral(" AND t.\"nota\" = ?");
        binds << rtrim(alignRight(typed, notaDef.width));
        order = QStringLiteral("t.\"id\"");
        break;
    case TitleSearchKey::Fantasia: {
        // Over the shorter of the stored width and the typed text; nothing typed finds all.
        const int n = int(std::min<qsizetype>(typed.size(), fantaDef.width));
        if (n > 0) {
            // Without customers no name can match. With nothing typed this is not reached, and the
            // titles are listed without names.
            if (!customers)
                return {};
            where += QStringLiteral(" AND SUBSTR(UPPER(COALESCE(c.\"fanta\", '')), 1, ?) = ?");
            // The length is bound before the text because SUBSTR's question mark comes first.
            binds << n << typed.left(n).toUpper();
        }
        break;
    }
    case TitleSearchKey::Cliente:
    case TitleSearchKey::Banco:
        where += key == TitleSearchKey::Cliente ? QStringLiteral(" AND t.\"clie\" = ?")
                                                : QStringLiteral(" AND t.\"banc\" = ?");
        binds << db.decimalToSql(Decimal(leadingNumber(typed)), 0);
        break;
    case TitleSearchKey::Emissao: {
        // Separators are skipped and eight digits are read as day, month, year: 31/12/1999 becomes
        // 31121999, split into 31, 12 and 1999. Fewer or more digits give an invalid date, and so
        // does 31/02, which QDate rejects.
        QString digits;
        for (QChar c : typedRaw)
            if (c.isDigit())
                digits += c;
        const QDate d = digits.size() == 8
                            ? QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt())
                            : QDate();
        // An incomplete or impossible date finds nothing (not the titles without a date).
        if (!d.isValid())
            return {};
        where += QStringLiteral(" AND t.\"emissao\" = ?");
        binds << db.toSql(emissaoDef, d);
        break;
    }
    }
    const QString table = kind == TitleKind::Duplicata ? QStringLiteral("\"fatura\".\"duplicat\"")
                                                       : QStringLiteral("\"fatura\".\"fichas\"");
    // Codes may repeat in imported customers: the first one answers for the code.
    const QString join = customers ? QStringLiteral(
                                         " LEFT JOIN (SELECT x.\"clie\" AS \"k\", MIN(x.\"id\") AS \"mid\" "
                                         "FROM \"geral\".\"clientes\" x GROUP BY x.\"clie\") m ON m.\"k\" = t.\"clie\""
                                         " LEFT JOIN \"geral\".\"clientes\" c ON c.\"id\" = m.\"mid\"")
                                   : QString();
    // The row callback reads these seven columns by position, so a change here has to be made
    // there as well.
    QString sql = QStringLiteral("SELECT t.\"id\", t.%1, t.\"emissao\", %2, t.\"valor\", t.\"nota\", t.\"empr\" "
                                 "FROM %3 t%4 WHERE %5 ORDER BY %6")
                      .arg(q(number), customers ? QStringLiteral("c.\"fanta\"") : QStringLiteral("NULL"), table, join,
                           where, order);
    // A negative limit leaves out the paging, and offset is then ignored. The two values are bound
    // last because their question marks end the statement.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << limit << std::max(0, offset);
    }
    QList<TitleHit> out;
    QStringList columns;
    QString error;
    db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        TitleHit h;
        h.id = v.at(0).toLongLong();
        h.numero = db.fromSql(numberDef, v.at(1)).toString();
        h.emissao = db.fromSql(emissaoDef, v.at(2)).toDate();
        // Null when the title's customer is not found or there is no customers table.
        h.fanta = v.at(3).isNull() ? QString() : db.fromSql(fantaDef, v.at(3)).toString();
        h.valor = db.decimalFromSql(v.at(4), valorDef.decimals);
        h.nota = db.fromSql(notaDef, v.at(5)).toString();
        h.empr = db.fromSql(emprDef, v.at(6)).toString();
        out.append(h);
    }, &error);
    return out;
}

// Pages by number: pass the last number of the previous page in after, or an empty text to start.
// The inner join leaves out invoices whose customer code has no customer. A failed read throws
// DataError and returns no partial list.
QList<InvoicePick> pickableInvoices(data::Database &db, const QString &empr, const QString &after, int limit)
{
    QList<InvoicePick> out;
    // If either table is missing from the dictionary there is nothing to pick, which is not
    // treated as an error.
    if (!db.dictionary().contains(QStringLiteral("fatura.nota")) || !db.dictionary().contains(QStringLiteral("geral.clientes")))
        return out;
    const data::TableDef &def = db.dictionary().require(QStringLiteral("fatura.nota"));
    const data::FieldDef notaDef = *def.field(QStringLiteral("nota")), emissaoDef = *def.field(QStringLiteral("emissao"));
    const data::FieldDef fantaDef = *db.dictionary().require(QStringLiteral("geral.clientes")).field(QStringLiteral("fanta"));
    // Codes may repeat in imported customers: the first one answers for the code. Numbers
    // repeated among the company's outgoing invoices come once, the first in key order.
    QVariantList binds{empr, QStringLiteral("S")};
    QString sql = QStringLiteral(
        "SELECT n.\"nota\", n.\"emissao\", c.\"fanta\" FROM \"fatura\".\"nota\" n "
        "JOIN \"geral\".\"clientes\" c ON c.\"id\" = (SELECT MIN(x.\"id\") FROM \"geral\".\"clientes\" x WHERE x.\"clie\" = n.\"clie\") "
        "WHERE n.\"empr\" = ? AND n.\"entsaida\" = ?");
    if (!after.isEmpty()) {
        // The strict comparison also skips further invoices with the number in after. The value is
        // bound as given, without the padding searchTitles applies, so it should be a nota
        // returned by this function.
        sql += QStringLiteral(" AND n.\"nota\" > ?");
        binds << after;
    }
    // Repeats are dropped below: read a few beyond the page so that it still fills.
    sql += QStringLiteral(" ORDER BY n.\"nota\", n.\"id\" LIMIT ?");
    // With a limit of 20, up to 40 rows are read and at most 20 kept.
    binds << limit * 2;
    QString error;
    QStringList columns;
    const bool ok = db.selectRows(sql, binds, &columns, [&](const QVariantList &v) {
        const QString nota = db.fromSql(notaDef, v.at(0)).toString();
        // Sorting by nota puts repeats next to each other, so a comparison with the last kept
        // number is enough, and the row kept is the one with the lowest id.
        if (out.size() >= limit || (!out.isEmpty() && out.last().nota == nota))
            return;
        out.append({nota, db.fromSql(emissaoDef, v.at(1)).toDate(), db.fromSql(fantaDef, v.at(2)).toString()});
    }, &error);
    if (!ok)
        throw data::DataError(error);
    return out;
}

} // namespace fat::titles
