#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::lookup {

// The windows of the seven code tables, by their names.
void registerCodeTableWindows(shell::WindowRegistry &registry);

} // namespace fat::lookup
