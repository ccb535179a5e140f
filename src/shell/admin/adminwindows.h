#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::admin {

// The users, system parameters and company windows.
void registerAdminWindows(fat::shell::WindowRegistry &registry);

} // namespace fat::admin
