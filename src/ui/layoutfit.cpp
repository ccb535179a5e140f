/*
 * Fits pages, grids and dialogs to the room they have. A scroll page asks for its content's full
 * size but accepts a few rows, and workRoom tells how large a window may become. Column widths and
 * dialog positions are kept up by two event filters, each a named child of the widget it serves,
 * so it dies with that widget and a later call can find it. The column filter recomputes at every
 * viewport resize, while the centring filter stops following once the dialog has been shown.
 */
#include "ui/layoutfit.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace fat::ui {

namespace {
constexpr int MinimumRows = 4;
constexpr int TextColumnChars = 12;
}

ScrollPage::ScrollPage(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scrollPage"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    // A box that gets the focus by any way (a check sending it back, the window placing the
    // cursor) is scrolled into sight, not only one reached by Tab.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus changes are reported for the whole application, so those outside this page's
        // content are ignored.
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

QSize ScrollPage::sizeHint() const
{
    const QWidget *w = widget();
    if (!w)
        return QScrollArea::sizeHint();
    const QMargins m = contentsMargins();
    // Room for the vertical bar is always included: the horizontal bar is off, so a bar appearing
    // later would otherwise cover content that could not be scrolled to.
    return w->minimumSizeHint().expandedTo(w->sizeHint()) + QSize(m.left() + m.right(), m.top() + m.bottom())
           + QSize(verticalScrollBar()->sizeHint().width(), 0);
}

// Keeps the full width, as only height can be scrolled. With a font 16 pixels high the least
// height is 4 * (16 + 12) = 112, or the content's own height when that is smaller.
QSize ScrollPage::minimumSizeHint() const
{
    const QWidget *w = widget();
    if (!w)
        return QScrollArea::minimumSizeHint();
    const QSize full = sizeHint();
    const int rows = MinimumRows * (fontMetrics().height() + 12);
    return QSize(full.width(), std::min(full.height(), rows));
}

// The height that can be given up to scrolling: a page asking 500 with a minimum of 112 gives 388,
// and a short page gives 0.
int ScrollPage::hiddenHeight() const
{
    return std::max(0, sizeHint().height() - minimumSizeHint().height());
}

// The size the window itself may take, without its frame when it sits in an MDI area. A 600x400
// window in a 616x440 subwindow has a 16x40 frame, so a 1000x700 area leaves 984x660.
QSize workRoom(const QWidget *window)
{
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(window->parentWidget())) {
        if (const QMdiArea *area = sub->mdiArea()) {
            // The frame is what the subwindow adds around the window it holds.
            const QSize frame = sub->size() - window->size();
            // A window momentarily larger than its subwindow would give a negative frame, which
            // counts as none; the result is at least 1x1.
            const QSize room = area->size() - frame.expandedTo(QSize(0, 0));
            return room.expandedTo(QSize(1, 1));
        }
    }
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1366, 768);
}

int headingWidth(const QTableView *grid, int column)
{
    const QHeaderView *header = grid->horizontalHeader();
    QFont font = header->font();
    font.setBold(true); // a header draws its labels bold while a row is selected
    const QString text = grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(font).horizontalAdvance(text) + 2 * margin + 8;
}

namespace {
// Shares a grid's width among its columns and does so again whenever the viewport is resized.
// Being a child of the grid, it needs no other owner.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTableView *grid, QList<ColumnShare> shares) : QObject(grid), grid_(grid), shares_(std::move(shares))
    {
        setObjectName(QStringLiteral("columnFitter"));
        grid->viewport()->installEventFilter(this);
        // The header must not stretch or size sections by itself, or it would override the widths
        // set in fit. A user may drag a column, but the next resize shares the width out anew.
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // The grid is never narrower than its columns' headings and values ask.
        int total = 0;
        for (const int w : minimumWidths())
            total += w;
        if (total > 0) {
            const int chrome = grid->verticalHeader()->sizeHint().width() + grid->verticalScrollBar()->sizeHint().width()
                               + 2 * grid->frameWidth() + 4;
            // Only ever raises the minimum, so a larger one set by the caller stands.
            grid->setMinimumWidth(std::max(grid->minimumWidth(), total + chrome));
        }
        fit();
    }

    QList<int> minimumWidths() const
    {
        const int count = grid_->model() ? grid_->model()->columnCount() : 0;
        const int charWidth = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QList<int> widths(count);
        for (int c = 0; c < count; ++c) {
            // A column without a share of its own gets a default one.
            const ColumnShare s = shares_.value(c);
            widths[c] = headingWidth(grid_, c);
            // A text column shows at least a short word of its values.
            const int chars = s.text ? std::min(std::max(1, s.weight), TextColumnChars) : s.valueChars;
            widths[c] = std::max(widths[c], chars * charWidth + 12);
        }
        return widths;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == grid_->viewport() && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

    // Non-text columns take their minimum first and text columns divide the rest. Say 400 pixels
    // remain for weights 30, 8 and 2, each with a minimum of 60. The first shares are 300, 80 and
    // 20, so the third is fixed at 60. The other two then divide 340 as 268 and 71, and the pixel
    // lost to rounding goes to the last open column, making it 72.
    void fit()
    {
        const int count = grid_->model() ? grid_->model()->columnCount() : 0;
        if (count == 0)
            return;
        QList<int> widths = minimumWidths();
        QList<bool> open(count, false);
        int fixed = 0;
        for (int c = 0; c < count; ++c) {
            open[c] = shares_.value(c).text;
            if (!open[c])
                fixed += widths[c];
        }
        // The text columns share what is left by weight; one that would get less than its
        // heading keeps the heading's width and leaves the others the rest.
        int room = grid_->viewport()->width() - fixed;
        bool changed = true;
        // Each fixed column changes both the room and the weights, so the shares are tried again.
        // Every repeat follows the closing of at least one column, so the loop ends.
        while (changed) {
            changed = false;
            int weights = 0;
            for (int c = 0; c < count; ++c)
                if (open[c])
                    weights += std::max(1, shares_.value(c).weight);
            if (weights == 0)
                break;
            for (int c = 0; c < count; ++c) {
                if (!open[c])
                    continue;
                const int share = room * std::max(1, shares_.value(c).weight) / weights;
                if (share < widths[c]) {
                    open[c] = false;
                    room -= widths[c];
                    changed = true;
                }
            }
        }
        int weights = 0;
        for (int c = 0; c < count; ++c)
            if (open[c])
                weights += std::max(1, shares_.value(c).weight);
        int given = 0, last = -1;
        for (int c = 0; c < count; ++c)
            if (open[c]) {
                widths[c] = std::max(widths[c], room * std::max(1, shares_.value(c).weight) / weights);
                given += widths[c];
                last = c;
            }
        if (last >= 0 && given < room)
            widths[last] += room - given; // the rounding's rest
        QHeaderView *header = grid_->horizontalHeader();
        for (int c = 0; c < count; ++c)
            header->resizeSection(c, widths[c]);
    }

private:
    QTableView *grid_;
    QList<ColumnShare> shares_;
};
} // namespace

namespace {
// Centres a dialog when it is shown and again on resizes while it is still settling, then leaves
// it where the user puts it. Its filter returns false throughout, so the dialog still handles its
// own events.
class Centring : public QObject
{
public:
    explicit Centring(QWidget *dialog) : QObject(dialog), dialog_(dialog)
    {
        setObjectName(QStringLiteral("centring"));
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != dialog_)
            return false;
        if (event->type() == QEvent::Show) {
            centre();
            // Later moves are the user's.
            QMetaObject::invokeMethod(this, [this] { done_ = true; }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Resize && !done_ && dialog_->isVisible()) {
            centre();
        } else if (event->type() == QEvent::Hide) {
            // The next showing starts afresh and may follow its first resizes again.
            done_ = false;
        }
        return false;
    }

private:
    void centre()
    {
        if (dialog_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return; // the screen places it
        QRect over;
        if (const QWidget *p = dialog_->parentWidget())
            over = p->window()->frameGeometry();
        else if (const QScreen *s = dialog_->screen())
            over = s->availableGeometry();
        if (!over.isValid())
            return;
        // Before the window system has added a frame the frame geometry may be no larger than the
        // dialog, so the dialog's size is the least used.
        const QSize frame = dialog_->frameGeometry().size().expandedTo(dialog_->size());
        QPoint at = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
        if (const QScreen *s = dialog_->screen()) {
            const QRect room = s->availableGeometry();
            // The left and top limits are applied last, so a dialog larger than the screen keeps
            // its upper left corner in sight. On a screen spanning 0 to 1919, a frame 400 wide
            // goes no further right than 1519.
            at.setX(std::max(room.left(), std::min(at.x(), room.right() - frame.width())));
            at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - frame.height())));
        }
        dialog_->move(at);
    }

    QWidget *dialog_;
    bool done_ = false;
};
} // namespace

void centreOnOwner(QWidget *dialog)
{
    // A repeated call for the same dialog keeps the filter it has, so the dialog is not centred
    // twice for each event.
    if (!dialog->findChild<QObject *>(QStringLiteral("centring"), Qt::FindDirectChildrenOnly))
        new Centring(dialog);
}

void fitColumns(QTableView *grid, const QList<ColumnShare> &shares)
{
    // The old fitter must go first, or two would set different widths at each resize. Deleting
    // null is harmless, so the first call needs no check.
    delete grid->findChild<QObject *>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly);
    new ColumnFitter(grid, shares);
}

} // namespace fat::ui
