#pragma once

// The item grid of a document window: the stored lines (Grid1, read-only) and the work list
// (Grid2, typed into) in one stack, built from a column declaration, one of them shown at a
// time. The rules every item cell keeps run here; what a window adds (a stock look-up, the
// order a line came from) it does in its own cell hooks around them.
#include "data/table.h"
#include "ui/gridmodel.h"

#include <QObject>
#include <functional>
#include <optional>

class QBoxLayout;
class QStackedWidget;
class QTableView;

namespace fat::data {
class Database;
}

namespace fat::docwindow {

// The cell rules the windows share.
struct CellRules
{
    // Said when the material cell names no registered material.
    QString materialMissing = QStringLiteral("Código de material não encontrado.");
    // The figures ("qtde", "punit") a line with a material needs while including.
    QStringList required = {QStringLiteral("qtde")};
};

// Both grids of a window.
struct ItemGridDecl
{
    QString table;                // the child table whose fields the work cells take
    QList<ui::GridColumn> stored; // Grid1
    QList<ui::GridColumn> work;   // Grid2; its editable columns are typed into
    int priceDecimals = 2;        // of the unit-price cell
    int rows = 0;                 // of the work list
    CellRules rules;
};

// The material row of `item`; none for a blank item or without the material table.
std::optional<data::Row> materialRow(data::Database &db, const QString &item);

class ItemGrid : public QObject
{
    Q_OBJECT
public:
    // Asked before a typed value is stored (false keeps the cell as it was), told after.
    using Check = std::function<bool(int row, const QString &field, QVariant &value)>;
    using Edited = std::function<void(int row, const QString &field, const QVariant &before)>;

    // The stack goes into `layout` of the window's page; the window filters both grids' events.
    ItemGrid(QWidget *window, QWidget *page, QBoxLayout *layout);

    // (Re)builds both grids, the stored lines shown.
    void build(data::Database &db, const ItemGridDecl &decl, Check check, Edited edited);

    // The stack holds the stored lines' grid first, then the work list's; none before build.
    QStackedWidget *stack() const { return stack_; }
    QTableView *storedGrid() const;
    QTableView *workGrid() const;
    ui::RowListModel *stored() const;
    ui::WorkListModel *work() const;

    // The work list while it is edited, else the stored lines.
    void showWork(bool work);
    // The stored lines, the first selected when asked.
    void showStored(const QList<data::Row> &rows, bool selectFirst);
    // The work list of `size` rows, `rows` from the first, the others blank.
    void load(int size, const QList<data::Row> &rows);

    // The rules every item cell keeps: the material and the unit upper case, a material that
    // is registered, and while `including` the required figures of a line with a material.
    // False with the reason said.
    bool checkCell(int row, const QString &field, QVariant &value, bool including) const;
    // Whether the material cell of `row` no longer holds `before`.
    bool itemChanged(int row, const QVariant &before) const;
    // The material of the row's cell: its name, unit and IPI into the row. None when it is not
    // registered or cannot be read.
    std::optional<data::Row> fillMaterial(int row);

private:
    QWidget *window_;
    data::Database *db_ = nullptr;
    CellRules rules_;
    QStackedWidget *stack_ = nullptr;
};

} // namespace fat::docwindow
