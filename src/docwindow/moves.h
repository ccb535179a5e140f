#pragma once

// The documents a window lists and the moves over them. Every move is one key query on the
// list's index (first, last, before or after a row); nothing reads the list as a whole.
#include "data/table.h"

#include <optional>

namespace fat::docwindow {

// The row of `list` after `current`, else the list's last one; none for an empty list or a
// failed read.
std::optional<data::Row> nextOrLast(const data::Table &table, const data::Filter &list,
                                    const std::optional<data::Row> &current);

// The row of `id` while `list` still holds it, else nextOrLast.
std::optional<data::Row> storedOrNext(const data::Table &table, const data::Filter &list, qint64 id,
                                      const std::optional<data::Row> &current);

// A window's list: its table under the window's filter (company, direction, origin,
// unprinted...), in the table's key order. The reads throw data::DataError.
class DocumentList
{
public:
    DocumentList(data::Table table, data::Filter filter) : table_(std::move(table)), filter_(std::move(filter)) {}

    const data::Filter &filter() const { return filter_; }
    std::optional<data::Row> first() const { return table_.first(data::Filter(filter_).limit(1)); }
    std::optional<data::Row> last() const { return table_.first(data::Filter(filter_).descending().limit(1)); }
    std::optional<data::Row> before(const data::Row &row) const
    {
        return table_.first(data::Filter(filter_).before(row).descending().limit(1));
    }
    std::optional<data::Row> after(const data::Row &row) const
    {
        return table_.first(data::Filter(filter_).after(row).limit(1));
    }
    // The listed row whose `field` holds `value` (the first in key order).
    std::optional<data::Row> with(const QString &field, const QVariant &value) const
    {
        return table_.first(data::Filter(filter_).equal(field, value).limit(1));
    }
    bool holds(qint64 id) const;
    // These two read nothing more on a failure: they give none, or the last.
    std::optional<data::Row> nextOrLast(const std::optional<data::Row> &current) const
    {
        return docwindow::nextOrLast(table_, filter_, current);
    }
    std::optional<data::Row> storedOrNext(qint64 id, const std::optional<data::Row> &current) const
    {
        return docwindow::storedOrNext(table_, filter_, id, current);
    }

private:
    data::Table table_;
    data::Filter filter_;
};

} // namespace fat::docwindow
