#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::complementary {

// pnotainf and pnotinfe.
void registerComplementaryWindows(shell::WindowRegistry &registry);

} // namespace fat::complementary
