#pragma once

namespace fat::maintenance {

// Registers "instala-pg", "junta-pg" and "migra-pg": an installation on PostgreSQL for
// several stations, another station joined to it, and a single-station installation moved
// there whole.
void registerPostgresCommands();

} // namespace fat::maintenance
