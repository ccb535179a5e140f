/*
 * Holds two item grids in one stack, a read-only one over the stored rows and an editable one over
 * the work list, and shows one at a time. The build step comes first: the later methods find grids
 * and models through the stack's pages and look materials up through the database pointer kept
 * there. Rows arrive from the caller as a whole list, while typed cells pass through the check and
 * edit callbacks given to the work model. The cell check and the material fill share one look-up,
 * by item code.
 */
#include "docwindow/itemgrid.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/itemgridshape.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>

namespace fat::docwindow {

using data::Row;

std::optional<Row> materialRow(data::Database &db, const QString &item)
{
    const QString table = QStringLiteral("geral.material");
    // A blank code or a dictionary without the table gives no row and runs no query, so callers
    // see the same result as for an unknown item.
    if (item.trimmed().isEmpty() || !db.dictionary().contains(table))
        return std::nullopt;
    return db.table(table).first(data::Filter().equal(QStringLiteral("item"), item).limit(1));
}

ItemGrid::ItemGrid(QWidget *window, QWidget *page, QBoxLayout *layout) : QObject(window), window_(window)
{
    stack_ = new QStackedWidget(page);
    stack_->setMinimumHeight(160);
    layout->addWidget(stack_, 1);
}

void ItemGrid::build(data::Database &db, const ItemGridDecl &decl, Check check, Edited edited)
{
    db_ = &db;
    rules_ = decl.rules;
    const data::TableDef &def = db.dictionary().require(decl.table);
    QList<data::FieldDef> fields;
    // Only columns the table defines get a typed field; the work model still receives the full
    // column list.
    for (const ui::GridColumn &c : decl.work)
        if (const data::FieldDef *fd = def.field(c.field))
            fields.append(ui::cellField(*fd, decl.priceDecimals)); // typed as the grid shows it

    // A second build replaces the first. All four pointers are taken before anything is deleted,
    // because the models are reached through their grids, and the grids go before the models they
    // display. The models have the window as parent, so deleting the grids alone would leave them
    // behind.
    if (storedGrid()) {
        QObject *const old[] = {storedGrid(), workGrid(), stored(), work()};
        for (QObject *o : old)
            delete o;
    }
    // The models belong to the window: a refused cell is told there and put back into its grid.
    auto *stored = new ui::RowListModel(decl.stored, window_);
    QTableView *grid1 = ui::readOnlyGrid(QStringLiteral("Grid1"), stored);
    auto *work = new ui::WorkListModel(decl.work, fields, decl.rows, window_);
    work->setCellCheck(std::move(check));
    work->setOnCellEdited(std::move(edited));
    auto *grid2 = new QTableView(stack_);
    grid2->setObjectName(QStringLiteral("Grid2"));
    grid2->setModel(work);
    // The order matters: the stored grid becomes page 0 and the work grid page 1, the indexes used
    // by the accessors and by showWork.
    stack_->addWidget(grid1);
    stack_->addWidget(grid2);
    grid1->installEventFilter(window_);
    grid2->installEventFilter(window_);
    stack_->setCurrentWidget(grid1);
    // Each heading reads whole; a grid narrower than its columns scrolls sideways, so the
    // window fits a small screen.
    for (QTableView *g : {grid1, grid2}) {
        QHeaderView *h = g->horizontalHeader();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Interactive);
        const int digit = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString field = decl.work.value(c).field;
            const int chars = field == u"nomeitem" ? 30 : field == u"item" ? 15 : 10;
            // The wider of heading and content estimate wins. With a digit 7 pixels wide, nomeitem
            // gets at least 30 * 7 + 8 = 218 pixels, item 113 and the others 78.
            h->resizeSection(c, std::max(ui::headingWidth(g, c), chars * digit + 8));
        }
    }
}

// Null until the first build, since the stack has no pages yet; build relies on this to tell
// whether there are old grids to remove.
QTableView *ItemGrid::storedGrid() const { return qobject_cast<QTableView *>(stack_->widget(0)); }

QTableView *ItemGrid::workGrid() const { return qobject_cast<QTableView *>(stack_->widget(1)); }

ui::RowListModel *ItemGrid::stored() const { return static_cast<ui::RowListModel *>(storedGrid()->model()); }

ui::WorkListModel *ItemGrid::work() const { return static_cast<ui::WorkListModel *>(workGrid()->model()); }

void ItemGrid::showWork(bool work) { stack_->setCurrentIndex(work ? 1 : 0); }

void ItemGrid::showStored(const QList<Row> &rows, bool selectFirst)
{
    stored()->setRows(rows);
    if (selectFirst && !rows.isEmpty())
        storedGrid()->selectRow(0);
}

void ItemGrid::load(int size, const QList<Row> &rows)
{
    // A document stored with more lines than the list has rows shows them all.
    ui::WorkListModel *w = work();
    // With size 10 and 12 rows the list grows to 12; with 3 rows it stays at 10 and the last 7 are
    // blank.
    w->resize(std::max(size, int(rows.size())));
    w->blank();
    // A row without fields is skipped but keeps its place, leaving a blank line there and the
    // following rows at their own positions.
    for (int i = 0; i < rows.size(); ++i)
        if (!rows.at(i).fieldNames().isEmpty())
            w->setRow(i, rows.at(i));
}

bool ItemGrid::checkCell(int row, const QString &field, QVariant &value, bool including) const
{
    using ui::messages;
    using ui::Messages;
    const QString attention = QStringLiteral("Atenção ...");
    if (field == u"item" || field == u"unid") {
        // The value is changed in place, so the caller gets the upper-case text back. Units are
        // not looked up, and a blank item passes, which lets a line be cleared.
        value = value.toString().toUpper();
        if (field == u"unid" || value.toString().trimmed().isEmpty())
            return true;
        bool found = false;
        try {
            // A look-up that throws leaves found false, so the cell is refused with the same
            // message as an unknown material.
            found = materialRow(*db_, value.toString()).has_value();
        } catch (const data::DataError &) {
        }
        if (!found) {
            messages().message(window_, attention, rules_.materialMissing, Messages::Icon::Critical);
            return false;
        }
        return true;
    }
    // Zero is refused only while including and only on a line that already has an item: a zero
    // qtde beside a blank item passes.
    if (including && rules_.required.contains(field) && value.value<Decimal>().isZero()
        && !work()->row(row).text(QStringLiteral("item")).trimmed().isEmpty()) {
        messages().message(window_, attention,
                           field == u"qtde" ? QStringLiteral("A quantidade não foi informada.")
                                            : QStringLiteral("O preço unitário não foi informado."),
                           Messages::Icon::Critical);
        return false;
    }
    return true;
}

bool ItemGrid::itemChanged(int row, const QVariant &before) const
{
    // Outer spaces do not count as a change: "A1 " and "A1" are equal, though "a1" and "A1"
    // differ.
    return before.toString().trimmed() != work()->row(row).text(QStringLiteral("item")).trimmed();
}

std::optional<Row> ItemGrid::fillMaterial(int row)
{
    ui::WorkListModel *w = work();
    std::optional<Row> m;
    try {
        m = materialRow(*db_, w->row(row).text(QStringLiteral("item")));
    } catch (const data::DataError &) {
    }
    // Name, unit and IPI are overwritten together, or left as they were when no material is found
    // or the look-up fails. The row is returned so the caller can take further fields without a
    // second query.
    if (m) {
        w->setValue(row, QStringLiteral("nomeitem"), m->text(QStringLiteral("nome")));
        w->setValue(row, QStringLiteral("unid"), m->text(QStringLiteral("unid")));
        w->setValue(row, QStringLiteral("ipi"), QVariant::fromValue(m->decimal(QStringLiteral("ipi"))));
    }
    return m;
}

} // namespace fat::docwindow
