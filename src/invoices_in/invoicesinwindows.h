#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::invoices_in {

// The incoming invoice window "pnotaent" and its cancellation "cancentr".
void registerInvoiceInWindows(shell::WindowRegistry &registry);

} // namespace fat::invoices_in
