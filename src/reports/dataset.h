#pragma once

#include "reports/row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fat::data {
class Database;
}

namespace fat::reports {

// The rows a report runs over, in the order they are printed.
class Dataset
{
public:
    QStringList columns;
    QList<Row> rows;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }

    // Rows given as lists of values in the order of `columns`.
    static Dataset fromList(const QStringList &columns, const QList<QVariantList> &values);
    // Prepares `sql`, binds `bound` positionally and reads every row. Only bound values
    // carry data into the statement. On failure returns false and says why in `error`.
    static bool fromSql(fat::data::Database &db, const QString &sql, const QVariantList &bound,
                        Dataset &out, QString *error = nullptr);
};

} // namespace fat::reports
