/*
 * Feeds table views from data rows through two models: one replaces its rows as a whole and only
 * shows them, the other holds rows that the user edits cell by cell. Both find values by the field
 * name of the column. An edit goes from text to a typed value, through the column's rule and the
 * window's check, and only then into the row, after which the callbacks run. A refused edit leaves
 * the row as it was and sends the user back to the cell. Rows set by the program skip the checks
 * and callbacks.
 */
#include "ui/gridmodel.h"

#include "core/text.h"
#include "ui/format.h"
#include "ui/messages.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <QDate>

namespace fat::ui {

using data::FieldDef;
using data::FieldType;
using data::Row;

QString displayValue(const QVariant &value)
{
    // The exact type is compared as well, since canConvert alone also accepts values that merely
    // convert to Decimal.
    if (value.canConvert<Decimal>() && value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toBrazilian(-1, false);
    if (value.metaType() == QMetaType::fromType<QDate>()) {
        const QDate d = value.toDate();
        return d.isNull() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return value.toString();
}

void refuseCell(QAbstractItemModel *model, const QModelIndex &index, const QString &why)
{
    // The model's parent must be the widget that contains the grid, otherwise no view is found and
    // the cell is not reopened.
    QPointer<QWidget> owner = qobject_cast<QWidget *>(model->parent());
    const QPersistentModelIndex cell(index);
    // Waits for the next turn of the event loop, so that the view can finish closing the current
    // editor before a new one opens. With the model as context, nothing runs once the model is
    // gone.
    QTimer::singleShot(0, model, [model, owner, cell, why] {
        // An empty reason means the user has already been told; only the return to the cell
        // remains.
        if (!why.isEmpty())
            messages().message(owner, QStringLiteral("Atenção !!!"), why, Messages::Icon::Critical);
        // Tested after the message, because the window may have closed or the rows been reset
        // since the edit.
        if (!owner || !cell.isValid())
            return;
        for (QAbstractItemView *view : owner->findChildren<QAbstractItemView *>())
            // The headers show the same model; only the grid itself takes the cursor.
            if (view->model() == model && view->isVisible() && !qobject_cast<QHeaderView *>(view)) {
                view->setFocus();
                view->setCurrentIndex(cell);
                view->edit(cell);
            }
    });
}

RowListModel::RowListModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void RowListModel::setRows(const QList<Row> &rows)
{
    // A reset makes the views drop their selection and current cell, so a caller that wants to
    // keep the position must restore it.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    // A table model has no child rows, so any valid parent counts zero.
    return parent.isValid() ? 0 : int(rows_.size());
}

QTableView *readOnlyGrid(const QString &name, QAbstractItemModel *model)
{
    // Made without a parent: the caller places it in a layout or deletes it. The view does not
    // take ownership of the model either.
    auto *grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QList<ColumnShare> columnShares(const data::TableDef &table, const QList<GridColumn> &columns)
{
    QList<ColumnShare> shares;
    for (const GridColumn &c : columns) {
        ColumnShare share;
        // A column computed from the whole row, or one whose field the table lacks, keeps the
        // default share.
        if (const data::FieldDef *f = c.fromRow ? nullptr : table.field(c.field)) {
            share.weight = std::max(1, f->width);
            share.text = f->type == data::FieldType::Character || f->type == data::FieldType::Memo;
            // Amounts show their thousands marks; dates ten characters.
            share.valueChars = f->type == data::FieldType::Date ? 10
                               : f->type == data::FieldType::Logical ? 3
                                                                     : f->width + (f->decimals > 0 ? f->width / 3 : 0);
        }
        shares << share;
    }
    return shares;
}

int RowListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const GridColumn &c = columns_.at(index.column());
    // A column with fromRow ignores its field and format, as it can combine several fields of the
    // row.
    if (c.fromRow)
        return c.fromRow(rows_.at(index.row()));
    const QVariant v = rows_.at(index.row()).value(c.field);
    return c.format ? c.format(v) : displayValue(v);
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columns_.size() ? columns_.at(section).header : QVariant();
    return QVariant(); // the row marker carries no number
}

WorkListModel::WorkListModel(QList<GridColumn> columns, QList<FieldDef> fields, int rowCount, QObject *parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), fields_(std::move(fields))
{
    // blankRow reads columns_ and fields_, so the rows can only be made after both are set.
    for (int i = 0; i < rowCount; ++i)
        rows_.append(blankRow());
}

const FieldDef *WorkListModel::fieldOf(const QString &name) const
{
    // The pointer leads into fields_ and must not outlive it. Null means the column has no
    // declared field, which callers treat as plain text or an unconverted value.
    for (const FieldDef &f : fields_)
        if (f.name == name)
            return &f;
    return nullptr;
}

QVariant WorkListModel::blankValue(const FieldDef &field)
{
    // Each blank has the type of its field, so a fresh cell reads like a stored one, with zero, a
    // null date or false instead of an invalid variant.
    switch (field.type) {
    case FieldType::Numeric: return QVariant::fromValue(Decimal());
    case FieldType::Date: return QDate();
    case FieldType::Logical: return false;
    case FieldType::Integer: return qint64(0);
    case FieldType::Character:
    case FieldType::Memo: break;
    }
    return QString();
}

Row WorkListModel::blankRow() const
{
    Row r;
    for (const GridColumn &c : columns_) {
        const FieldDef *f = fieldOf(c.field);
        r.set(c.field, f ? blankValue(*f) : QVariant(QString()));
    }
    return r;
}

void WorkListModel::blank()
{
    beginResetModel();
    // The number of rows stays; only their contents go.
    for (Row &r : rows_)
        r = blankRow();
    endResetModel();
}

void WorkListModel::setRow(int i, const Row &row)
{
    // Starting from a blank row clears the columns that the given row lacks. Fields without a
    // column are kept too, so they can be read back later. The index must be that of an existing
    // row.
    Row r = blankRow();
    for (const QString &f : row.fieldNames())
        r.set(f, row.value(f));
    rows_[i] = r;
    emit dataChanged(index(i, 0), index(i, columnCount() - 1));
}

void WorkListModel::resize(int rows)
{
    rows = std::max(rows, 0);
    if (rows == rows_.size())
        return;
    beginResetModel();
    while (rows_.size() < rows)
        rows_.append(blankRow());
    // Growth is already done with blank rows, so this only cuts surplus rows from the end.
    rows_.resize(rows);
    endResetModel();
}

void WorkListModel::setValue(int row, const QString &field, const QVariant &value)
{
    // Stores the value as given, with no conversion, check or callback, so the caller must pass
    // the field's own type.
    rows_[row].set(field, value);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Returns nullopt for text the field cannot hold. Blank text is no error: it gives zero or a null
// date.
std::optional<QVariant> WorkListModel::fromText(const FieldDef &field, const QString &text)
{
    switch (field.type) {
    case FieldType::Numeric: {
        const auto d = parseAmount(text);
        if (!d || !d->fitsField(field.width, field.decimals))
            return std::nullopt;
        // Surplus decimals are rounded here, but setData has already refused them through
        // amountRefusal.
        return QVariant::fromValue(d->rounded(field.decimals));
    }
    case FieldType::Integer: {
        bool ok = false;
        const qint64 v = text.trimmed().isEmpty() ? 0 : text.trimmed().toLongLong(&ok);
        // ok stays false for blank text, which was never parsed, so blankness is tested again to
        // let it through as 0.
        if (!ok && !text.trimmed().isEmpty())
            return std::nullopt;
        return QVariant(v);
    }
    case FieldType::Date: {
        if (text.trimmed().isEmpty())
            return QVariant(QDate());
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return std::nullopt;
        return QVariant(d);
    }
    // Any other text, an empty one included, is false and is not refused.
    case FieldType::Logical: return QVariant(text == QStringLiteral("S") || text == QStringLiteral("1"));
    // Text too long for the field is cut, not refused, and trailing blanks are dropped.
    case FieldType::Character: return QVariant(rtrim(cutToWidth(text, field.width)));
    case FieldType::Memo: break;
    }
    return QVariant(text);
}

QString WorkListModel::refusalText(const FieldDef &field, const QString &text, const QString &label)
{
    if (field.type == FieldType::Numeric) {
        // No column rule is applied here, so setData uses this text only when its own amount test
        // found nothing wrong.
        const QString why = amountRefusal(text, field.width, field.decimals, label);
        if (!why.isEmpty())
            return why;
    }
    return label + QStringLiteral(" - valor inválido.");
}

int WorkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int WorkListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant WorkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const GridColumn &c = columns_.at(index.column());
    const QVariant v = rows_.at(index.row()).value(c.field);
    // The edit role gets the empty text too, so the editor of a zero cell opens empty; left empty,
    // it is read back as zero.
    const FieldDef *f = fieldOf(c.field);
    // An empty number shows as a blank cell, as an empty row should look.
    if (f && f->type == FieldType::Numeric && v.value<Decimal>().isZero())
        return QString();
    return c.format ? c.format(v) : displayValue(v);
}

bool WorkListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const GridColumn &c = columns_.at(index.column());
    if (!c.editable)
        return false;
    const FieldDef *f = fieldOf(c.field);
    QVariant stored = value;
    // A column without a declared field skips the conversion and keeps the value as the editor
    // gave it.
    if (f) {
        // The cell keeps its value and the field, or the column's rule, says why.
        const QString text = value.toString();
        // The amount test comes first because it knows the column's rule, such as a maximum or no
        // negatives, which fromText does not.
        const QString why =
            f->type == FieldType::Numeric ? amountRefusal(text, f->width, f->decimals, c.header, c.rule) : QString();
        const auto v = why.isEmpty() ? fromText(*f, text) : std::nullopt;
        if (!v) {
            refuseCell(this, index, why.isEmpty() ? refusalText(*f, text, c.header) : why);
            return false;
        }
        stored = *v;
    }
    // The window's check gets the converted value while the row still holds the old one, so it can
    // compare the two.
    if (check_ && !check_(index.row(), c.field, stored)) {
        refuseCell(this, index, {}); // the window said why
        return false;
    }
    // Read before the row changes, since cellEdited_ is handed the previous value.
    const QVariant before = rows_[index.row()].value(c.field);
    rows_[index.row()].set(c.field, stored);
    // The row already holds the new value here, so a callback can work out other cells from it.
    if (onEdited_)
        onEdited_(index.row());
    if (cellEdited_)
        cellEdited_(index.row(), c.field, before);
    // Sent after the callbacks and for the whole row, so cells they changed in it are redrawn too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags WorkListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Views open an editor only with this flag; setData tests editable again for calls that come
    // from elsewhere.
    if (index.isValid() && columns_.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant WorkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columns_.size())
        return {};
    return columns_.at(section).header;
}

} // namespace fat::ui
