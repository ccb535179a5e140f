/*
 * Serves a table's rows to a Qt view in pages of 64, holding at most three of them. setSource
 * names the rows, refresh counts them inside a model reset, and from then on data asks rowAt,
 * which asks page, which reads the database only when the page is not held. The cache is mutable
 * because views read through const methods. setSource touches neither the count nor the held
 * pages, so refresh or clear has to follow it.
 */
#include "ui/pagedmodel.h"

#include "data/database.h"
#include "data/error.h"

#include <algorithm>

namespace fat::ui {

using data::Filter;
using data::Row;

PagedRowModel::PagedRowModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void PagedRowModel::setSource(const QString &table, const Filter &filter)
{
    table_ = table;
    filter_ = filter;
    // Each page read copies this filter and adds its own limit, offset, direction and bound, so
    // none may be left over here.
    filter_.max = -1;
    filter_.offset = 0;
    filter_.desc = false;
    filter_.bound = Filter::Bound::None;
}

void PagedRowModel::refresh()
{
    beginResetModel();
    pages_.clear();
    recent_.clear();
    // Zeroed before the count, so a read that throws leaves an empty model; endResetModel has to
    // run on that path too.
    count_ = 0;
    try {
        count_ = int(data::Database::current().table(table_).count(filter_));
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void PagedRowModel::clear()
{
    beginResetModel();
    pages_.clear();
    recent_.clear();
    count_ = 0;
    endResetModel();
}

const QList<Row> &PagedRowModel::page(int number) const
{
    recent_.removeOne(number);
    recent_.prepend(number);
    if (auto it = pages_.constFind(number); it != pages_.constEnd())
        return *it;
    const int first = number * PageSize;
    // With 1000 rows, page 14 covers 896 to 959: 896 rows precede it and 40 follow, so without a
    // held neighbour it is read backwards, skipping 40, and reversed. Page 15 ends at 999 and asks
    // for 40 rows only.
    const int last = std::min(first + PageSize, count_) - 1;
    Filter f = filter_;
    f.limit(last - first + 1);
    QList<Row> rows;
    data::Table table = data::Database::current().table(table_);
    // A held neighbour saves skipping rows by offset. A previous page that is not full cannot be
    // continued from, as it does not end right before this one.
    const auto before = pages_.constFind(number - 1);
    const auto after = pages_.constFind(number + 1);
    if (before != pages_.constEnd() && before->size() == PageSize) {
        // Scrolling on: the rows after the last one held, through the key's index.
        rows = table.rows(f.after(before->last()));
    } else if (after != pages_.constEnd() && !after->isEmpty()) {
        rows = table.rows(f.before(after->first()).descending());
        std::reverse(rows.begin(), rows.end());
    } else if (first <= count_ - 1 - last) {
        rows = table.rows(f.skip(first));
    } else {
        // Nearer the end: read backwards from it.
        rows = table.rows(f.descending().skip(count_ - 1 - last));
        std::reverse(rows.begin(), rows.end());
    }
    // Only a few pages are held: the least recently used goes.
    while (recent_.size() > HeldPages)
        pages_.remove(recent_.takeLast());
    // The reference holds only until the next call of page, which may drop or move pages; rowAt
    // therefore copies the row out.
    return *pages_.insert(number, rows);
}

std::optional<Row> PagedRowModel::rowAt(int index) const
{
    if (index < 0 || index >= count_)
        return std::nullopt;
    const QList<Row> &rows = page(index / PageSize);
    const int at = index % PageSize;
    if (at >= rows.size())
        return std::nullopt; // the table shrank since the count
    return rows.at(at);
}

int PagedRowModel::positionOf(const Row &row) const
{
    // A copy, so the bound stays out of the filter that page reads start from.
    Filter f = filter_;
    return int(data::Database::current().table(table_).count(f.before(row)));
}

std::optional<Row> PagedRowModel::listedRow(qint64 id) const
{
    if (id == 0)
        return std::nullopt;
    Filter f = filter_;
    f.equal(QStringLiteral("id"), id);
    return data::Database::current().table(table_).first(f);
}

int PagedRowModel::heldRows() const
{
    int n = 0;
    for (const QList<Row> &p : pages_)
        n += int(p.size());
    return n;
}

int PagedRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count_;
}

int PagedRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant PagedRowModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    std::optional<Row> row;
    try {
        row = rowAt(index.row());
    } catch (const data::DataError &) {
        return {}; // a failed read shows a blank line; the window reports it on its next read
    }
    if (!row)
        return {};
    const GridColumn &c = columns_.at(index.column());
    if (c.fromRow)
        return c.fromRow(*row);
    const QVariant v = row->value(c.field);
    return c.format ? c.format(v) : displayValue(v);
}

QVariant PagedRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columns_.size() ? columns_.at(section).header : QVariant();
    return QVariant(); // the row marker carries no number
}

} // namespace fat::ui
