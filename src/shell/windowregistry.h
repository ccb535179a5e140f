#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fat::ui {
class WorkWindow;
}

namespace fat::shell {

// Work windows by their given name ("pcategor", "empresa", "pnota"). A menu entry or
// toolbar button whose window is not registered stays disabled.
class WindowRegistry
{
public:
    // Builds the window (not yet shown); it declares what it disables itself.
    using Factory = std::function<fat::ui::WorkWindow *(QWidget *parent)>;

    void add(const QString &name, Factory factory);
    bool contains(const QString &name) const { return factories_.contains(name); }
    // nullptr when `name` is not registered.
    fat::ui::WorkWindow *create(const QString &name, QWidget *parent) const;
    QStringList names() const;
    void clear() { factories_.clear(); }

private:
    QHash<QString, Factory> factories_;
};

// Every window of the program: defined by the program's composition (src/app), which calls each
// subsystem's registration; declared here only for the tests that still call it by this name.
void registerAllWindows(WindowRegistry &registry);

} // namespace fat::shell
