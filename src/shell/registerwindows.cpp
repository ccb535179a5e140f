#include "shell/windowregistry.h"

namespace fat::shell {

// One call per subsystem that has windows, e.g. registerLookupWindows(registry);
void registerAllWindows(WindowRegistry &registry)
{
    (void)registry;
}

} // namespace fat::shell
