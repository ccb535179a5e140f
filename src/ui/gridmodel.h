#pragma once

#include "data/dictionary.h"
#include "data/table.h"
#include "ui/format.h"
#include "ui/layoutfit.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

class QTableView;

namespace fat::ui {

// A column of a grid: the field shown, its header and, when the value is not shown as
// stored, how to show it (a mask, an amount with Brazilian marks).
struct GridColumn
{
    QString field;
    QString header;
    std::function<QString(const QVariant &)> format; // none: the text as stored
    bool editable = false;
    // A read-only column computed from the whole row (its field is then only a name).
    std::function<QString(const data::Row &)> fromRow = {};
    // What a numeric cell takes besides fitting its field: by default no value below zero.
    AmountRule rule = {};
};

// Tells why a grid cell refused what was typed (nothing when `why` is empty: the window has
// said it), once the editor has closed so that no message box runs inside the view's commit,
// and puts the cursor back into the cell with its editor open.
void refuseCell(QAbstractItemModel *model, const QModelIndex &index, const QString &why);

QString displayValue(const QVariant &value);

// A read-only grid of whole rows, one selected at a time, its last column stretched.
QTableView *readOnlyGrid(const QString &name, QAbstractItemModel *model);

// How each column shares a grid's width: text fields by their widths, the others as wide
// as their values; a computed column is text of average weight.
QList<ColumnShare> columnShares(const data::TableDef &table, const QList<GridColumn> &columns);

// Read-only grid over rows held by its owner (the rows of a record window's table, the
// stored child rows of a list). The owner calls setRows after every re-read.
class RowListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowListModel(QList<GridColumn> columns, QObject *parent = nullptr);

    void setRows(const QList<data::Row> &rows);
    const QList<data::Row> &rows() const { return rows_; }
    const QList<GridColumn> &columns() const { return columns_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<GridColumn> columns_;
    QList<data::Row> rows_;
};

// An editable list of a fixed number of rows owned by its window (the work list of child
// rows). It never grows: a list holds at most its row count. Values are kept as the child
// table's fields take them (text, Decimal); display-only columns hold text.
class WorkListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    WorkListModel(QList<GridColumn> columns, QList<data::FieldDef> fields, int rowCount,
                  QObject *parent = nullptr);

    // Every row blank.
    void blank();
    int size() const { return rows_.size(); }
    const data::Row &row(int i) const { return rows_.at(i); }
    void setRow(int i, const data::Row &row);
    void setValue(int row, const QString &field, const QVariant &value);
    const QList<data::FieldDef> &fields() const { return fields_; }
    // Called after an editable cell changes, so the window can look up display columns.
    void setOnEdited(std::function<void(int row)> f) { onEdited_ = std::move(f); }
    // Asked before a typed value is stored (it may rewrite it); false keeps the cell as it was.
    void setCellCheck(std::function<bool(int row, const QString &field, QVariant &value)> f) { check_ = std::move(f); }
    // Told after a cell took a typed value, with the value it had before.
    void setOnCellEdited(std::function<void(int row, const QString &field, const QVariant &before)> f)
    {
        cellEdited_ = std::move(f);
    }
    // Blank rows are added or the last rows dropped until there are `rows`.
    void resize(int rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A typed text as the field holds it; nullopt when it is not a value of the field.
    static std::optional<QVariant> fromText(const data::FieldDef &field, const QString &text);
    // Why fromText refuses `text`, named by the column's `label` (the field's message).
    static QString refusalText(const data::FieldDef &field, const QString &text, const QString &label);
    static QVariant blankValue(const data::FieldDef &field);

private:
    const data::FieldDef *fieldOf(const QString &name) const;
    data::Row blankRow() const;

    QList<GridColumn> columns_;
    QList<data::FieldDef> fields_;
    QList<data::Row> rows_;
    std::function<void(int)> onEdited_;
    std::function<bool(int, const QString &, QVariant &)> check_;
    std::function<void(int, const QString &, const QVariant &)> cellEdited_;
};

} // namespace fat::ui
