#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::orderviews {

// The fulfilled-orders browser, the order reports, the order search and the order layouts,
// for the shell's registry.
void registerOrderViewWindows(shell::WindowRegistry &registry);

} // namespace fat::orderviews
