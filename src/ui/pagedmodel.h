#pragma once

#include "ui/gridmodel.h"

#include <QHash>
#include <optional>

namespace fat::ui {

// The rows of a table in key order for a read-only grid, read a page at a time as they come
// into view (pages near the end are read from the end, so the last row costs no more than
// the first); only a few pages are held, whatever the size of the table. The owner names the
// rows (table and filter) and calls refresh after every change.
class PagedRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 64;
    static constexpr int HeldPages = 3;

    explicit PagedRowModel(QList<GridColumn> columns, QObject *parent = nullptr);

    // `table` qualified; the filter's conditions and order; its limit and bounds are the model's.
    void setSource(const QString &table, const data::Filter &filter);
    // Counts the rows again and drops the held pages. Throws DataError when the read fails
    // (the model is then empty).
    void refresh();
    // No rows, until the next refresh.
    void clear();

    // The row at `index` of the order; none outside it. Throws DataError.
    std::optional<data::Row> rowAt(int index) const;
    // The number of rows before `row` in the order (its position when it is listed). Throws DataError.
    int positionOf(const data::Row &row) const;
    // The listed row of `id`, read by itself; none when it is not listed. Throws DataError.
    std::optional<data::Row> listedRow(qint64 id) const;
    // Rows held in memory now.
    int heldRows() const;

    const QList<GridColumn> &columns() const { return columns_; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QList<data::Row> &page(int number) const;

    QList<GridColumn> columns_;
    QString table_;
    data::Filter filter_;
    int count_ = 0;
    mutable QHash<int, QList<data::Row>> pages_;
    mutable QList<int> recent_; // most recently used first
};

} // namespace fat::ui
