#pragma once

#include "reports/layout.h"

#include <QMap>
#include <functional>
#include <optional>

namespace fat::reports {

// The one place where report layouts are found by name.
class ReportRegistry
{
public:
    using Factory = std::function<ReportLayout()>;

    // The registry, holding the system's own layouts from the first call on.
    static ReportRegistry &instance();

    // Registers (or replaces) the layout `name`.
    void add(const QString &name, Factory factory);
    bool contains(const QString &name) const { return factories_.contains(name); }
    // A fresh layout, or nothing when no layout has that name.
    std::optional<ReportLayout> find(const QString &name) const;
    QStringList names() const { return factories_.keys(); }

private:
    ReportRegistry() = default;
    QMap<QString, Factory> factories_;
};

} // namespace fat::reports
