/*
 * Advances a counter field by one with a single UPDATE and hands back the value it then holds. The
 * row count and the field width are checked before the commit.
 */
#include "data/counters.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"
#include "data/transaction.h"

#include <QSqlQuery>

namespace fat::data {

qint64 takeNext(Database &db, const QString &table, const QString &field, const Filter &where)
{
    Table t(db, table);
    const FieldDef *f = t.def().field(field);
    if (!f || (f->type != FieldType::Numeric && f->type != FieldType::Integer))
        throw DataError(QStringLiteral("%1.%2 não é um campo numérico").arg(table, field));
    const int decimals = f->type == FieldType::Numeric ? f->decimals : 0;
    // SQLite holds numeric fields as scaled integers: with two decimals one unit is 100 there, but
    // 1 on PostgreSQL.
    const QString unit = f->type == FieldType::Numeric ? db.numericUnit(decimals) : QStringLiteral("1");

    Transaction tx(db);
    QVariantList binds;
    const QString whereSql = t.whereClause(where, binds);
    // One statement: the row stays locked for the rest of the caller's transaction, so no
    // other workstation can take the same number.
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + %3%4 RETURNING %2")
                              .arg(sql::table(table), sql::id(field), unit, whereSql),
                          binds);
    QList<QVariant> taken;
    while (q.next())
        taken.append(q.value(0));
    // SQLite refuses a COMMIT while a writing statement is still pending.
    q.finish();
    // Zero rows means the filter missed; two or more means it was too wide and several counters
    // moved.
    if (taken.size() != 1)
        throw DataError(QStringLiteral("%1.%2: %3 registros de contador (esperado 1)").arg(table, field).arg(taken.size()));
    qint64 number;
    if (f->type == FieldType::Numeric) {
        const Decimal d = db.decimalFromSql(taken.first(), decimals);
        // A field of width 3 without decimals ends at 999; taking 1000 throws.
        if (!d.fitsField(f->width, decimals))
            throw DataError(QStringLiteral("%1.%2: o contador passou do tamanho do campo").arg(table, field));
        number = d.toInteger();
    } else {
        number = taken.first().toLongLong();
    }
    if (!tx.commit())
        throw DataError(tx.error());
    return number;
}

} // namespace fat::data
