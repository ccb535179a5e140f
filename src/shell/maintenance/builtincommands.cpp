#include "shell/maintenance/commands.h"

namespace fat::maintenance {

void registerBuiltinCommands()
{
}

} // namespace fat::maintenance
