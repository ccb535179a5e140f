#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::integration {

// integras, integrae, intfisca, intfisce, parinteg.
void registerIntegrationWindows(fat::shell::WindowRegistry &registry);

} // namespace fat::integration
