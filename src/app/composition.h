#pragma once

namespace fat::shell {
class WindowRegistry;
}

// The one place that knows every subsystem: each registers its windows, reports, dialogs and
// hand-offs through its own function; the shell sees them only through its registry.
namespace fat::app {

// Every window of the program (and what the windows find through other registries).
void registerWindows(shell::WindowRegistry &registry);

// Every command of the maintenance program.
void registerCommands();

} // namespace fat::app
