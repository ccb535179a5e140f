#include "shell/windowregistry.h"

#include "lookup/codetables.h"

namespace fat::shell {

// One call per subsystem that has windows, e.g. registerLookupWindows(registry);
void registerAllWindows(WindowRegistry &registry)
{
    fat::lookup::registerCodeTableWindows(registry);
}

} // namespace fat::shell
