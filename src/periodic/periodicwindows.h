#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::periodic {

// The period reports, the commission settlement, the customer position and the fiscal file.
void registerPeriodicWindows(shell::WindowRegistry &registry);

} // namespace fat::periodic
