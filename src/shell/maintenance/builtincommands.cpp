#include "shell/maintenance/commands.h"
#include "shell/maintenance/admincommands.h"
#include "shell/maintenance/datacarecommands.h"

namespace fat::maintenance {

void registerBuiltinCommands()
{
    registerAdminCommands();
    registerDataCareCommands();
}

} // namespace fat::maintenance
