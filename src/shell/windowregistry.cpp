/*
 * Keeps window factories by name and builds a window on request; adding a name again replaces its
 * factory, and an unknown name or empty factory gives nullptr.
 */
#include "shell/windowregistry.h"

#include "ui/workwindow.h"

#include <algorithm>

namespace fat::shell {

void WindowRegistry::add(const QString &name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

fat::ui::WorkWindow *WindowRegistry::create(const QString &name, QWidget *parent) const
{
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd() || !*it)
        return nullptr;
    return (*it)(parent);
}

QStringList WindowRegistry::names() const
{
    QStringList list = factories_.keys();
    // QHash has no fixed order.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace fat::shell
