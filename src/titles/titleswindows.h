#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::titles {

// Everything the subsystem registers: its report layouts, the installment dialogs the invoice
// windows find, the print, title, position and report windows.
void registerTitles(shell::WindowRegistry &registry);

} // namespace fat::titles
