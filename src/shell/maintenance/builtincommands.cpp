#include "shell/maintenance/commands.h"
#include "shell/maintenance/admincommands.h"

namespace fat::maintenance {

void registerBuiltinCommands()
{
    registerAdminCommands();
}

} // namespace fat::maintenance
