#pragma once

namespace fat::maintenance {

// Registers integrap and integrar: the staged titles of a period moved into the accounts system.
void registerIntegrationCommands();

} // namespace fat::maintenance
