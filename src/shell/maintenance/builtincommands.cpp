/*
 * Fills the command table by calling the registration functions of the admin, data care and
 * PostgreSQL groups in turn.
 */
#include "shell/maintenance/commands.h"
#include "shell/maintenance/admincommands.h"
#include "shell/maintenance/datacarecommands.h"
#include "shell/maintenance/postgrescommands.h"

namespace fat::maintenance {

void registerBuiltinCommands()
{
    registerAdminCommands();
    registerDataCareCommands();
    registerPostgresCommands();
}

} // namespace fat::maintenance
