#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace fat::ui {

// What a work window may keep disabled while it is open.
enum class Target { MenuBar = 0x1, MainToolbar = 0x2 };
Q_DECLARE_FLAGS(Targets, Target)

// A toolbar button: the toolbar's name ("pmprinci", "ferramen") and its number from 1.
struct ToolbarButton
{
    QString toolbar;
    int number = 0;
    bool isNull() const { return number == 0; }
    bool operator==(const ToolbarButton &o) const = default;
};

class WorkWindow;

// The work-window discipline of the run. Each target is disabled while any open window
// holds it, so the first of two windows to close does not enable what the other still
// needs disabled. The shell registers the widgets of the targets and how to release a
// toolbar's pressed button.
class WorkWindows : public QObject
{
    Q_OBJECT
public:
    static WorkWindows &instance();

    // The widget that stands for `target` (the menu bar, the main toolbar); may be null.
    void setTarget(Target target, QWidget *widget);
    QWidget *target(Target target) const;
    // Sets a toolbar's option group back to 0 (no button pressed).
    void setOptionReleaser(std::function<void(const QString &toolbar)> releaser);

    bool isEnabled(Target target) const;
    int holds(Target target) const { return holds_.value(int(target)); }

    // A strong hold: the target stays disabled until the matching release.
    void hold(Targets targets);
    void release(Targets targets);
    // A one-shot disable (the tools toolbar): the target is disabled until the last
    // strong hold on it is released, or until enable() is called.
    void disableOnce(Targets targets);
    // Drops the one-shot disables of `targets` (not the holds of open windows).
    void enable(Targets targets);

    void releaseOption(const QString &toolbar);

    QList<WorkWindow *> openWindows() const;
    // The first open window that holds an inclusion or an edit not yet saved.
    WorkWindow *windowWithUnsavedWork() const;

    // Forgets everything (tests, end of run).
    void reset();

signals:
    void stateChanged();

private:
    friend class WorkWindow;
    WorkWindows() = default;
    void apply(Target target);
    void windowOpened(WorkWindow *w);
    void windowClosed(WorkWindow *w);

    QHash<int, QPointer<QWidget>> widgets_;
    QHash<int, int> holds_;
    QHash<int, bool> once_;
    std::function<void(const QString &)> releaser_;
    QList<QPointer<WorkWindow>> open_;
};

// Base of every window opened from the menu bar or a toolbar. It declares what it
// disables while open and which button opened it; opening takes the holds, closing
// (or destruction) gives them back and releases the button.
class WorkWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WorkWindow(const QString &name, QWidget *parent = nullptr);
    ~WorkWindow() override;

    // The window's given name ("pcategor").
    QString name() const { return name_; }
    // What the user knows the window by: its title, else what its member says ("Estados").
    virtual QString caption() const { return windowTitle().isEmpty() ? name_ : windowTitle(); }

    // What it keeps disabled while open (default: the menu bar).
    Targets disables() const { return disables_; }
    void setDisables(Targets targets) { disables_ = targets; }
    // What it enables on closing besides what it disabled (the main toolbar a toolbar
    // button disabled before opening it, a one-shot disable of the tools toolbar).
    Targets enablesOnClose() const { return enablesOnClose_; }
    void setEnablesOnClose(Targets targets) { enablesOnClose_ = targets; }
    // Takes over a hold made before it opened (the toolbar button's disable).
    void adoptHold(Targets targets) { adopted_ |= targets; }

    // The button that opened it, and whether closing releases the main toolbar's button.
    ToolbarButton opener() const { return opener_; }
    void setOpener(const ToolbarButton &button) { opener_ = button; }
    bool releasesMainButton() const { return releasesMainButton_; }
    void setReleasesMainButton(bool on) { releasesMainButton_ = on; }

    // The flags of the frame the shell gives it in the work area.
    Qt::WindowFlags frameFlags() const;

    bool isOpen() const { return open_; }
    // Takes the holds; called by the shell when it shows the window.
    void openWork();

    // An inclusion or an edit typed and not yet saved (asked before the run ends).
    virtual bool hasUnsavedWork() const { return false; }
    // The company bar chose another company while this window is the open outgoing-invoice
    // window: it moves to its first record for that company.
    virtual void companyChosen() {}

protected:
    void closeEvent(QCloseEvent *event) override;
    // Called once when the window closes, before the holds are given back.
    virtual void closing() {}

private:
    void finish(bool notify);

    QString name_;
    Targets disables_ = Target::MenuBar;
    Targets enablesOnClose_;
    Targets adopted_;
    ToolbarButton opener_;
    bool releasesMainButton_ = false;
    bool open_ = false;
};

} // namespace fat::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(fat::ui::Targets)
