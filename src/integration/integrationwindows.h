#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::integration {

// integras, integrae, intfisca, intfisce, parinteg.
void registerIntegrationWindows(fat::shell::WindowRegistry &registry);

// Everything the subsystem registers in the program: what a document's first save, delete or
// cancellation hands to the stock and accounts systems, and the windows above. Its
// maintenance commands are registerIntegrationCommands (integrationcommands.h).
void registerIntegration(fat::shell::WindowRegistry &registry);

} // namespace fat::integration
