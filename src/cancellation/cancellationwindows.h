#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::cancellation {

// cancelanf, emitidas, pesqcanc and rnotcanc under their menu names, and the report layouts
// Cancnota, Cancdata and Cancnome. The cancelled-invoice viewers cancelad and cancelen are
// opened by no menu entry and are not registered.
void registerCancellationWindows(shell::WindowRegistry &registry);

} // namespace fat::cancellation
