#include "ui/workwindow.h"

#include "ui/session.h"

#include <QCloseEvent>

namespace fat::ui {

namespace {
const Target AllTargets[] = {Target::MenuBar, Target::MainToolbar};
}

WorkWindows &WorkWindows::instance()
{
    static WorkWindows w;
    return w;
}

void WorkWindows::setTarget(Target target, QWidget *widget)
{
    widgets_.insert(int(target), widget);
    apply(target);
}

QWidget *WorkWindows::target(Target target) const
{
    return widgets_.value(int(target)).data();
}

void WorkWindows::setOptionReleaser(std::function<void(const QString &)> releaser)
{
    releaser_ = std::move(releaser);
}

bool WorkWindows::isEnabled(Target target) const
{
    return holds_.value(int(target)) == 0 && !once_.value(int(target));
}

void WorkWindows::hold(Targets targets)
{
    for (Target t : AllTargets)
        if (targets & t) {
            ++holds_[int(t)];
            apply(t);
        }
    emit stateChanged();
}

void WorkWindows::release(Targets targets)
{
    for (Target t : AllTargets)
        if (targets & t) {
            int &n = holds_[int(t)];
            if (n > 0)
                --n;
            if (n == 0)
                once_.remove(int(t));
            apply(t);
        }
    emit stateChanged();
}

void WorkWindows::disableOnce(Targets targets)
{
    for (Target t : AllTargets)
        if (targets & t) {
            once_.insert(int(t), true);
            apply(t);
        }
    emit stateChanged();
}

void WorkWindows::enable(Targets targets)
{
    for (Target t : AllTargets)
        if (targets & t) {
            once_.remove(int(t));
            apply(t);
        }
    emit stateChanged();
}

void WorkWindows::releaseOption(const QString &toolbar)
{
    if (releaser_)
        releaser_(toolbar);
}

void WorkWindows::apply(Target target)
{
    if (QWidget *w = widgets_.value(int(target)).data())
        w->setEnabled(isEnabled(target));
}

QList<WorkWindow *> WorkWindows::openWindows() const
{
    QList<WorkWindow *> list;
    for (const QPointer<WorkWindow> &w : open_)
        if (w)
            list.append(w.data());
    return list;
}

WorkWindow *WorkWindows::windowWithUnsavedWork() const
{
    for (WorkWindow *w : openWindows())
        if (w->hasUnsavedWork())
            return w;
    return nullptr;
}

void WorkWindows::reset()
{
    holds_.clear();
    once_.clear();
    open_.clear();
    for (Target t : AllTargets)
        apply(t);
    emit stateChanged();
}

void WorkWindows::windowOpened(WorkWindow *w)
{
    open_.append(w);
}

void WorkWindows::windowClosed(WorkWindow *w)
{
    open_.removeAll(QPointer<WorkWindow>(w));
    for (int i = open_.size() - 1; i >= 0; --i)
        if (!open_[i])
            open_.removeAt(i);
}

WorkWindow::WorkWindow(const QString &name, QWidget *parent) : QWidget(parent), name_(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

WorkWindow::~WorkWindow()
{
    // A window destroyed without closing still gives its holds back.
    finish(false);
}

void WorkWindow::openWork()
{
    if (open_)
        return;
    open_ = true;
    // What the window decides by the parameters is decided on their stored values.
    Session::instance().reloadParameters();
    WorkWindows &ww = WorkWindows::instance();
    ww.windowOpened(this);
    ww.hold(disables_);
}

Qt::WindowFlags WorkWindow::frameFlags() const
{
    // A window without a title gets no title bar; a titled one shows its title and no
    // close, minimise or maximise button nor a control menu.
    if (windowTitle().isEmpty())
        return Qt::FramelessWindowHint;
    return Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

void WorkWindow::closeEvent(QCloseEvent *event)
{
    // An inclusion or edit leaves only through its own save or undo, never by a close
    // from outside (a frame's shortcut, a stray close call).
    if (hasUnsavedWork()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        finish(true);
}

void WorkWindow::finish(bool notify)
{
    if (!open_)
        return;
    open_ = false;
    if (notify)
        closing();
    WorkWindows &ww = WorkWindows::instance();
    ww.windowClosed(this);
    // Each hold is given back as often as it was taken: its own and the adopted ones.
    ww.release(disables_);
    ww.release(adopted_);
    const Targets held = disables_ | adopted_;
    // Enabling what it did not hold only drops one-shot disables; other windows' holds stay.
    const Targets extra = enablesOnClose_ & ~held;
    if (extra)
        ww.enable(extra);
    if (releasesMainButton_) {
        // Another open window opened from the same button keeps it pressed.
        bool stillUsed = false;
        for (WorkWindow *w : ww.openWindows())
            if (!opener_.isNull() && w->opener() == opener_)
                stillUsed = true;
        if (!stillUsed)
            ww.releaseOption(QStringLiteral("pmprinci"));
    }
}

} // namespace fat::ui
