#include "shell/maintenance/commands.h"
#include "shell/maintenance/admincommands.h"
#include "shell/maintenance/datacarecommands.h"
#include "shell/maintenance/integrationcommands.h"

namespace fat::maintenance {

void registerBuiltinCommands()
{
    registerAdminCommands();
    registerDataCareCommands();
    registerIntegrationCommands();
}

} // namespace fat::maintenance
