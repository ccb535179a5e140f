/*
 * Provides what document windows share around their state machine: header boxes found by name, the
 * item grids, the hold while a dialog is open, and the moves between documents. Controls
 * registered under a name are reached through box and combo, and widgets given to watch send their
 * events through the window's filter. The four moves share one path, which reads a row from the
 * list and then shows it, empties the window or gives a notice. Moves and timed re-reads act only
 * in Browsing, so neither replaces a document being edited. The item grid must be added before it
 * is built.
 */
#include "docwindow/documentwindow.h"

#include "data/error.h"
#include "data/refreshtimer.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace fat::docwindow {

// Null when the name is unknown or belongs to another kind of control, so callers must use a
// registered box name.
QLineEdit *DocumentWindow::box(const QString &name) const { return qobject_cast<QLineEdit *>(controls_.value(name)); }

QLineEdit *DocumentWindow::addBox(const QString &name, int maxLength, bool upper)
{
    auto *b = new QLineEdit(body_);
    b->setObjectName(name);
    // A limit of 0 or less leaves both length and width free. Otherwise there is room for one
    // character more than the limit: 6 gives the width of seven X plus 12 pixels.
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'X')) + 12);
    }
    if (upper)
        ui::makeUpperCase(b);
    controls_.insert(name, b);
    return b;
}

// The width comes from the widest text expected, not from a length limit. The number of decimals
// travels with the box as a property.
QLineEdit *DocumentWindow::addAmount(const QString &name, int decimals, const QString &widest)
{
    QLineEdit *b = addBox(name);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(widest) + 12);
    b->setAlignment(Qt::AlignRight);
    b->setProperty("decimals", decimals);
    return b;
}

// Both steps are needed: the filter delivers the events, and eventFilter treats as header boxes
// only the widgets in header_.
void DocumentWindow::watch(QWidget *w)
{
    header_.append(w);
    w->installEventFilter(this);
}

void DocumentWindow::backToRegAtual(const QString &title, qint64 regAtual)
{
    std::optional<data::Row> back;
    try {
        if (regAtual != 0)
            back = table().byId(regAtual);
    } catch (const data::DataError &) {
    }
    // With 0 there was no earlier row, so no message is due; showRow then gets nothing to show and
    // the first document is taken.
    if (regAtual != 0 && !back)
        ui::messages().message(this, title,
                               QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você "
                                              "está sendo posicionado no começo da tabela"),
                               ui::Messages::Icon::Information);
    if (!showRow(back))
        primeiro();
}

// ---- The item grid ----

DocumentWindow::~DocumentWindow()
{
    // An open cell editor commits as the window goes: its hooks are no longer there to ask.
    if (work_) {
        work_->setCellCheck({});
        work_->setOnCellEdited({});
    }
}

// Creates the holder and its place in the layout; buildItemGrid fills it later and relies on
// itemGrid_ being set.
void DocumentWindow::addItemGrid(QBoxLayout *layout)
{
    itemGrid_ = new ItemGrid(this, body_, layout);
    grids_ = itemGrid_->stack();
}

void DocumentWindow::buildItemGrid(const ItemGridDecl &decl)
{
    // The grid calls back into this window through these two functions, which is why the
    // destructor detaches them from work_.
    itemGrid_->build(
        db(), decl, [this](int row, const QString &field, QVariant &value) { return itemCheck(row, field, value); },
        [this](int row, const QString &field, const QVariant &before) { itemEdited(row, field, before); });
    grid1_ = itemGrid_->storedGrid();
    grid2_ = itemGrid_->workGrid();
    stored_ = itemGrid_->stored();
    work_ = itemGrid_->work();
}

// Does nothing in a window without an item grid, so the state machine can call it unconditionally.
void DocumentWindow::showWork(bool work)
{
    if (itemGrid_)
        itemGrid_->showWork(work);
}

// The default accepts each value as typed; a window overrides it to refuse or alter one.
bool DocumentWindow::itemCheck(int, const QString &, QVariant &) { return true; }

void DocumentWindow::itemEdited(int, const QString &, const QVariant &) {}

// ---- Header dialogs: the window held while one of its dialogs is open

ui::PagedCombo *DocumentWindow::combo(const QString &name) const { return qobject_cast<ui::PagedCombo *>(controls_.value(name)); }

QPushButton *DocumentWindow::addCommandButton(QBoxLayout *row, const QString &name, const QString &tip,
                                              const QString &text)
{
    QPushButton *b = makeButton(name);
    b->setText(text);
    b->setToolTip(tip);
    controls_.insert(name, b);
    row->addWidget(b);
    return b;
}

// Counts holds so that nested dialogs work: two opened give 2, closing one gives 1 and still
// holds, closing the other gives 0. Stopping at 0 keeps a surplus release from cancelling the next
// hold.
bool DocumentWindow::countHold(bool enabled)
{
    hostDisabled_ = std::max(0, hostDisabled_ + (enabled ? -1 : 1));
    return hostDisabled_ == 0;
}

bool DocumentWindow::holdPage(bool enabled)
{
    const bool free = countHold(enabled);
    body_->setEnabled(free);
    commands_->setEnabled(free);
    return free;
}

// ---- Moves and their notices, the timed re-read, the searches and the company bar

void DocumentWindow::showEvent(QShowEvent *event)
{
    // A window can be shown many times; opened_ lets open run only the first time, so the timer is
    // not connected twice.
    RecordWindowBase::showEvent(event);
    if (!opened_)
        open();
}

void DocumentWindow::open()
{
    opened_ = true;
    connect(&data::RefreshTimer::instance(), &data::RefreshTimer::refresh, this, &DocumentWindow::refreshShown);
    refillLists();
}

void DocumentWindow::changeEvent(QEvent *event)
{
    RecordWindowBase::changeEvent(event);
    // The event also comes when the window loses activation, and may come before open has run;
    // both are left out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_)
        reactivated();
}

void DocumentWindow::reactivated() {}

void DocumentWindow::refillLists()
{
    for (ui::PagedCombo *c : findChildren<ui::PagedCombo *>())
        c->refill();
}

void DocumentWindow::primeiro() { move(Move::First); }
void DocumentWindow::ultimo() { move(Move::Last); }
void DocumentWindow::anterior() { move(Move::Previous); }
void DocumentWindow::posterior() { move(Move::Next); }

void DocumentWindow::move(Move which)
{
    // First and Last work with nothing shown; Previous and Next need a current row to start from.
    const bool end = which == Move::First || which == Move::Last;
    const std::optional<data::Row> current = currentRow();
    if (!browsing() || (!end && !current))
        return;
    std::optional<data::Row> found;
    // Set once a read error has been reported, so that the start or end notice does not follow it
    // and suggest that the list ran out.
    bool said = false;
    try {
        const DocumentList l = list();
        switch (which) {
        case Move::First: found = l.first(); break;
        case Move::Last: found = l.last(); break;
        case Move::Previous: found = l.before(*current); break;
        case Move::Next: found = l.after(*current); break;
        }
    } catch (const data::DataError &e) {
        if (!readErrorTitle().isEmpty()) {
            ui::messages().message(this, readErrorTitle(), e.message(), ui::Messages::Icon::Critical);
            said = true;
        }
    }
    // Previous on the first document finds nothing: the document stays and only the notice
    // appears. First or Last finding nothing empties the window instead.
    if (found)
        showRow(found);
    else if (end)
        showEmpty();
    else if (!said)
        ui::messages().notice(this, (which == Move::Previous ? QStringLiteral("Início - ") : QStringLiteral("Fim - ")) + listNoun(), 2);
    troca_figura();
    afterMove();
}

void DocumentWindow::refreshShown()
{
    // A tick is skipped while the user is busy here or in a dialog, so nothing changes under an
    // edit or an open question.
    if (!opened_ || !browsing() || !isVisible() || dialogOpen() || QApplication::activeModalWidget())
        return;
    try {
        if (!hasCurrent()) {
            // Looked up first, so an empty list is not run through primeiro and shown empty again
            // at each tick.
            if (list().first())
                primeiro();
            return;
        }
        rereadShown();
    } catch (const data::DataError &) {
        // A failed re-read leaves the document shown; the next tick tries again.
    }
}

// Goes to the document with this id or, if it is gone, to the one the list gives after the current
// row. The locks go first, as the window may land on another document.
void DocumentWindow::showStoredOrNext(qint64 id)
{
    releaseLocks();
    if (!showRow(list().storedOrNext(id, currentRow())))
        showEmpty();
    troca_figura();
}

// The current row is still the reference point here, so this must run before anything else
// replaces it.
void DocumentWindow::showNextOrLast()
{
    if (!showRow(list().nextOrLast(currentRow())))
        showEmpty();
    troca_figura();
}

} // namespace fat::docwindow
