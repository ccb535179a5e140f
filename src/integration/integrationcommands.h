#pragma once

namespace fat::integration {

// Registers the maintenance commands integrap and integrar: the staged titles of a period moved into the accounts system.
void registerIntegrationCommands();

} // namespace fat::integration
