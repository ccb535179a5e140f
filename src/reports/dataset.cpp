#include "reports/dataset.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace fat::reports {

Dataset Dataset::fromList(const QStringList &columns, const QList<QVariantList> &values)
{
    Dataset d;
    d.columns = columns;
    d.rows.reserve(values.size());
    for (const QVariantList &v : values) {
        Row r;
        for (int i = 0; i < columns.size(); ++i)
            r.insert(columns.at(i), i < v.size() ? v.at(i) : QVariant());
        d.rows.append(r);
    }
    return d;
}

Dataset Dataset::fromQuery(QSqlQuery &query)
{
    Dataset d;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        d.columns.append(rec.fieldName(i));
    int n = 0;
    while (query.next()) {
        Row r;
        for (int i = 0; i < d.columns.size(); ++i)
            r.insert(d.columns.at(i), query.value(i));
        d.rows.append(r);
        // Large tables: keep the window painting while the rows come in.
        if (++n % 2000 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return d;
}

bool Dataset::fromSql(const QSqlDatabase &db, const QString &sql, const QVariantList &bound,
                      Dataset &out, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    out = fromQuery(q);
    return true;
}

} // namespace fat::reports
