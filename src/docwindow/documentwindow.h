#pragma once

// The document-window framework's base: what every document window (outgoing and incoming
// invoices, invoice from orders, complementary invoices, orders) shares below its own
// declarations. The header's named controls on the scrolling page, the controls whose entry
// starts an edit, and the way back after an undone inclusion; the stored document itself is
// acted on through a StoredHold (storeddocument.h) and the moves out of a list through
// moves.h.
#include "docwindow/headerform.h"
#include "docwindow/itemgrid.h"
#include "ui/recordbase.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace fat::ui {
class PagedCombo;
}

namespace fat::docwindow {

class DocumentWindow : public ui::RecordWindowBase
{
    Q_OBJECT
public:
    using ui::RecordWindowBase::RecordWindowBase;

    // The header control of that name (its object name), none when the window has none.
    QWidget *control(const QString &name) const { return controls_.value(name); }
    QLineEdit *box(const QString &name) const;

    // The first listed document; the list's rows are the window's own.
    virtual void primeiro() = 0;

protected:
    // A text box of the header page: at most `maxLength` characters, as wide as they are (so
    // the header fits a small screen), upper case when asked.
    QLineEdit *addBox(const QString &name, int maxLength = 0, bool upper = false);
    // An amount box: right-aligned, as wide as `widest`, its decimals in the "decimals" property.
    QLineEdit *addAmount(const QString &name, int decimals, const QString &widest = QStringLiteral("999.999.999,99"));
    // A header control whose entry the window filters (an edit starts from it).
    void watch(QWidget *w);
    // Shows the listed document of `row`; false when there is none.
    virtual bool showRow(const std::optional<data::Row> &row) = 0;
    // After an undone inclusion: back to the document of `regAtual`, telling when another
    // station deleted it meanwhile (then on the first one).
    void backToRegAtual(const QString &title, qint64 regAtual);

    // header form: the scrolling page and the header controls built from declarations (headerform.h)
    // The window's layout with the scrolling page on top (into `outer`); the page's own layout.
    QVBoxLayout *startPage(QVBoxLayout *&outer);
    // Lays `fields` out on `layout` of the page, in their order (the tab order), each named
    // in controls_ and the watched ones in header_.
    void addFields(QVBoxLayout *layout, const QList<HeaderField> &fields);
    // The paged drop-down of a declared list (a window may make its own subclass).
    virtual ui::PagedCombo *newList(const HeaderField &f);
    // The header's boxes (the watched line edits) read-only unless `editable`, the ones
    // `fixed` tells always so.
    void setBoxesEditable(bool editable, const std::function<bool(const QString &)> &fixed = {});
    HeaderFields fields_; // the declared header

    QWidget *body_ = nullptr; // the scrolling page of the header and the grids
    QHash<QString, QWidget *> controls_;
    QList<QWidget *> header_; // the editable header controls

    // ---- The item grid: the stored lines and the work list from a column declaration ----
public:
    ~DocumentWindow() override;
    QTableView *grid1() const { return grid1_; }
    QTableView *grid2() const { return grid2_; }
    ui::WorkListModel *workList() const { return work_; }
    ui::RowListModel *storedList() const { return stored_; }

protected:
    // The grids' place in `layout` of the page; buildItemGrid fills it.
    void addItemGrid(QBoxLayout *layout);
    // (Re)builds both grids from `decl`; their cells call itemCheck and itemEdited.
    void buildItemGrid(const ItemGridDecl &decl);
    // The work list while the lines are edited, else the stored lines.
    void showWork(bool work) { itemGrid_->showWork(work); }
    // Asked before a typed value goes into a work cell (false keeps the cell), told after.
    virtual bool itemCheck(int row, const QString &field, QVariant &value);
    virtual void itemEdited(int row, const QString &field, const QVariant &before);

    ItemGrid *itemGrid_ = nullptr;
    // The grid's parts, for short.
    QStackedWidget *grids_ = nullptr;
    QTableView *grid1_ = nullptr;
    QTableView *grid2_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
    ui::WorkListModel *work_ = nullptr;
};

} // namespace fat::docwindow
