/*
 * Lets controls other than text boxes start an edit of the shown row when the user enters them
 * while browsing. watchControl registers a control and routes its events through eventFilter,
 * which calls startEditFrom when the focus came by key or mouse. starting_ keeps the focus moves
 * made during such a start from beginning another one. The quick search moves the current row, and
 * only while browsing.
 */
#include "ui/lookupwindow.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace fat::ui {

void LookupWindow::watchControl(QWidget *control, bool locks)
{
    controls_ << control;
    if (!locks)
        lockless_ << control;
    control->installEventFilter(this);
}

void LookupWindow::revertIfBrowsing()
{
    if (browsing())
        showCurrent();
}

bool LookupWindow::startEditFrom(QWidget *control)
{
    // An edit already running counts as success and gives true; browsing without a row, or during
    // a start still under way, gives false.
    if (!browsing() || !currentRow() || starting_)
        return !browsing();
    starting_ = true;
    oitoBotoes(2); // the edit button: locks in network mode, then puts the focus in the key box
    starting_ = false;
    if (browsing())
        return false;
    // OtherFocusReason is not among the reasons eventFilter takes as entering, so this move does
    // not start an edit again.
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

QLineEdit *LookupWindow::addQuickSearch(QuickFind find)
{
    auto *search = new QLineEdit(listPage());
    search->setObjectName(QStringLiteral("Text1"));
    if (QLayout *l = listPage()->layout()) {
        l->addWidget(new QLabel(QStringLiteral("Pesquisa "), listPage()));
        l->addWidget(new QLabel(QStringLiteral("Rápida "), listPage()));
        l->addWidget(search);
    }
    connect(search, &QLineEdit::textChanged, this, [this, search, find](const QString &text) {
        if (!browsing())
            return;
        const int at = find(listedRows(), text);
        if (at < 0)
            return;
        setCurrent(at);
        search->setFocus(Qt::OtherFocusReason);
    });
    return search;
}

bool LookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !controls_.contains(control))
        return ui::TelaCadastro::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !starting_) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus that comes back for another reason, such as the window becoming active or a popup
        // closing, starts no edit.
        const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (lockless_.contains(control)) {
            // No lock of its own; the edit button's lock is taken when the edit starts.
            if (entered && browsing() && currentRow())
                startEditFrom(control);
            return false;
        }
        const bool result = ui::TelaCadastro::eventFilter(watched, event);
        // The base filter has run first and may have moved the focus, so the edit starts only if
        // the control still holds it.
        if (entered && browsing() && currentRow() && control->hasFocus())
            startEditFrom(control);
        return result;
    }
    if (event->type() == QEvent::MouseButtonPress && lockless_.contains(control))
        return false;
    return ui::TelaCadastro::eventFilter(watched, event);
}

} // namespace fat::ui
