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
    for (const ui::GridColumn &c : decl.work)
        if (const data::FieldDef *fd = def.field(c.field))
            fields.append(ui::cellField(*fd, decl.priceDecimals)); // typed as the grid shows it

    delete grid1_;
    delete grid2_;
    delete stored_;
    delete work_;
    // The models belong to the window: a refused cell is told there and put back into its grid.
    stored_ = new ui::RowListModel(decl.stored, window_);
    grid1_ = ui::readOnlyGrid(QStringLiteral("Grid1"), stored_);
    work_ = new ui::WorkListModel(decl.work, fields, decl.rows, window_);
    work_->setCellCheck(std::move(check));
    work_->setOnCellEdited(std::move(edited));
    grid2_ = new QTableView(stack_);
    grid2_->setObjectName(QStringLiteral("Grid2"));
    grid2_->setModel(work_);
    stack_->addWidget(grid1_);
    stack_->addWidget(grid2_);
    grid1_->installEventFilter(window_);
    grid2_->installEventFilter(window_);
    stack_->setCurrentWidget(grid1_);
    // Each heading reads whole; a grid narrower than its columns scrolls sideways, so the
    // window fits a small screen.
    for (QTableView *g : {grid1_, grid2_}) {
        QHeaderView *h = g->horizontalHeader();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Interactive);
        const int digit = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString field = decl.work.value(c).field;
            const int chars = field == u"nomeitem" ? 30 : field == u"item" ? 15 : 10;
            h->resizeSection(c, std::max(ui::headingWidth(g, c), chars * digit + 8));
        }
    }
}

void ItemGrid::showWork(bool work) { stack_->setCurrentWidget(work ? static_cast<QWidget *>(grid2_) : grid1_); }

void ItemGrid::showStored(const QList<Row> &rows, bool selectFirst)
{
    stored_->setRows(rows);
    if (selectFirst && !rows.isEmpty())
        grid1_->selectRow(0);
}

void ItemGrid::load(int size, const QList<Row> &rows)
{
    // A document stored with more lines than the list has rows shows them all.
    work_->resize(std::max(size, int(rows.size())));
    work_->blank();
    for (int i = 0; i < rows.size(); ++i)
        if (!rows.at(i).fieldNames().isEmpty())
            work_->setRow(i, rows.at(i));
}

bool ItemGrid::checkCell(int row, const QString &field, QVariant &value, bool including) const
{
    using ui::messages;
    using ui::Messages;
    const QString attention = QStringLiteral("Atenção ...");
    if (field == u"item" || field == u"unid") {
        value = value.toString().toUpper();
        if (field == u"unid" || value.toString().trimmed().isEmpty())
            return true;
        bool found = false;
        try {
            found = materialRow(*db_, value.toString()).has_value();
        } catch (const data::DataError &) {
        }
        if (!found) {
            messages().message(window_, attention, rules_.materialMissing, Messages::Icon::Critical);
            return false;
        }
        return true;
    }
    if (including && rules_.required.contains(field) && value.value<Decimal>().isZero()
        && !work_->row(row).text(QStringLiteral("item")).trimmed().isEmpty()) {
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
    return before.toString().trimmed() != work_->row(row).text(QStringLiteral("item")).trimmed();
}

std::optional<Row> ItemGrid::fillMaterial(int row)
{
    std::optional<Row> m;
    try {
        m = materialRow(*db_, work_->row(row).text(QStringLiteral("item")));
    } catch (const data::DataError &) {
    }
    if (m) {
        work_->setValue(row, QStringLiteral("nomeitem"), m->text(QStringLiteral("nome")));
        work_->setValue(row, QStringLiteral("unid"), m->text(QStringLiteral("unid")));
        work_->setValue(row, QStringLiteral("ipi"), QVariant::fromValue(m->decimal(QStringLiteral("ipi"))));
    }
    return m;
}

} // namespace fat::docwindow
