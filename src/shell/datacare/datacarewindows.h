#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::datacare {

// Registers dbackup, dreorgan, arqmorto and diagnost.
void registerDataCareWindows(fat::shell::WindowRegistry &registry);

} // namespace fat::datacare
