#include "reports/registry.h"

#include "reports/tablelists.h"

namespace fat::reports {

ReportRegistry &ReportRegistry::instance()
{
    // Registered here rather than by static objects, which a static library may drop.
    static ReportRegistry *registry = [] {
        auto *r = new ReportRegistry;
        registerTableLists(*r);
        return r;
    }();
    return *registry;
}

void ReportRegistry::add(const QString &name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

std::optional<ReportLayout> ReportRegistry::find(const QString &name) const
{
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd() || !*it)
        return std::nullopt;
    ReportLayout layout = (*it)();
    if (layout.name.isEmpty())
        layout.name = name;
    return layout;
}

} // namespace fat::reports
