/*
 * Picks the row a window lands on, using small key queries built on copies of the list's filter,
 * so the caller's filter stays as it was. storedOrNext tries the id first and hands over to
 * nextOrLast when that finds nothing or the read fails.
 */
#include "docwindow/moves.h"

#include "data/error.h"

namespace fat::docwindow {

using data::Filter;
using data::Row;

std::optional<Row> nextOrLast(const data::Table &table, const Filter &list, const std::optional<Row> &current)
{
    std::optional<Row> next;
    try {
        if (current)
            next = table.first(Filter(list).after(*current).limit(1));
        if (!next)
            next = table.first(Filter(list).descending().limit(1));
    } catch (const data::DataError &) {
    }
    // After a failed read next is still empty, so the caller cannot tell it from an empty list.
    return next;
}

std::optional<Row> storedOrNext(const data::Table &table, const Filter &list, qint64 id, const std::optional<Row> &current)
{
    try {
        if (id != 0 && table.count(Filter(list).equal(QStringLiteral("id"), id)) > 0)
            if (std::optional<Row> row = table.byId(id))
                return row;
    } catch (const data::DataError &) {
    }
    return nextOrLast(table, list, current);
}

} // namespace fat::docwindow

namespace fat::docwindow {

bool DocumentList::holds(qint64 id) const
{
    return table_.count(data::Filter(filter_).equal(QStringLiteral("id"), id)) > 0;
}

} // namespace fat::docwindow
