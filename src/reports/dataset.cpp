#include "reports/dataset.h"

#include "data/database.h"

#include <QCoreApplication>

namespace fat::reports {

namespace {

// The shared names of rows given in the order of `columns`, and where each column's value
// goes: a repeated name keeps its first place and takes the later value, as setting the
// names one by one would.
const RowKeys *shapeOf(const QStringList &columns, QList<int> &place, bool &inOrder)
{
    const RowKeys *keys = RowKeys::empty();
    place.clear();
    inOrder = true;
    for (const QString &c : columns) {
        int i = keys->indexOf(c);
        if (i < 0) {
            keys = keys->with(c);
            i = keys->size() - 1;
        }
        inOrder = inOrder && i == place.size();
        place << i;
    }
    return keys;
}

Row rowOf(const RowKeys *keys, const QList<int> &place, bool inOrder, const QVariantList &values)
{
    if (inOrder && values.size() == place.size())
        return Row(keys, values);
    QVariantList v(keys->size());
    for (int i = 0; i < place.size() && i < values.size(); ++i)
        v[place.at(i)] = values.at(i);
    return Row(keys, std::move(v));
}

} // namespace

Dataset Dataset::fromList(const QStringList &columns, const QList<QVariantList> &values)
{
    Dataset d;
    d.columns = columns;
    QList<int> place;
    bool inOrder = true;
    const RowKeys *keys = shapeOf(columns, place, inOrder);
    d.rows.reserve(values.size());
    for (const QVariantList &v : values)
        d.rows.append(rowOf(keys, place, inOrder, v));
    return d;
}

bool Dataset::fromSql(fat::data::Database &db, const QString &sql, const QVariantList &bound,
                      Dataset &out, QString *error)
{
    Dataset d;
    int n = 0;
    const RowKeys *keys = nullptr;
    QList<int> place;
    bool inOrder = true;
    const bool ok = db.selectRows(sql, bound, &d.columns, [&](const QVariantList &values) {
        if (!keys)
            keys = shapeOf(d.columns, place, inOrder);
        d.rows.append(rowOf(keys, place, inOrder, values));
        // Large tables: keep the window painting while the rows come in.
        if (++n % 2000 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }, error);
    if (ok)
        out = std::move(d);
    return ok;
}

} // namespace fat::reports
