#pragma once

#include <QList>
#include <QScrollArea>
#include <QSize>

class QTableView;
class QWidget;

namespace fat::ui {

// A page whose boxes may be more than the screen holds: it scrolls up and down inside its
// window instead of making the window taller, and never scrolls sideways.
class ScrollPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollPage(QWidget *content, QWidget *parent = nullptr);
    // The whole content, so a window with room shows every box without scrolling.
    QSize sizeHint() const override;
    // The content's width, a few rows high.
    QSize minimumSizeHint() const override;
    // How much taller than its minimum the page is when it shows everything.
    int hiddenHeight() const;
};

// The size a work window may take: the work area of the main window that holds it less the
// frame around it, or the screen's free area when it stands alone.
QSize workRoom(const QWidget *window);

// What a list column asks of its grid's width.
struct ColumnShare
{
    int weight = 10;    // a text column's field width: its part of the room left over
    bool text = true;   // false: as wide as its heading or its values, never wider
    int valueChars = 0; // the widest value in characters (non-text columns)
};

// Sizes the grid's columns whenever it is resized: each at least as wide as its heading,
// non-text columns as wide as their values, and the text columns share the rest of the
// width by weight. A grid too narrow for the headings scrolls sideways.
void fitColumns(QTableView *grid, const QList<ColumnShare> &shares);
// The width a heading needs to be read whole.
int headingWidth(const QTableView *grid, int column);

// Keeps a dialog centred on the window it belongs to (its parent's window; the screen when it
// has none) while it first shows, also when it sizes itself only then (message boxes).
void centreOnOwner(QWidget *dialog);

} // namespace fat::ui
