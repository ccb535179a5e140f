#include "reports/dataset.h"

#include "data/database.h"

#include <QCoreApplication>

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

bool Dataset::fromSql(fat::data::Database &db, const QString &sql, const QVariantList &bound,
                      Dataset &out, QString *error)
{
    Dataset d;
    int n = 0;
    const bool ok = db.selectRows(sql, bound, &d.columns, [&d, &n](const QVariantList &values) {
        Row r;
        for (int i = 0; i < d.columns.size(); ++i)
            r.insert(d.columns.at(i), values.at(i));
        d.rows.append(r);
        // Large tables: keep the window painting while the rows come in.
        if (++n % 2000 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }, error);
    if (ok)
        out = std::move(d);
    return ok;
}

} // namespace fat::reports
