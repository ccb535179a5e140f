#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::invoices_in {

// The incoming invoice window "pnotaent", its cancellation "cancentr" and the viewer of the
// printed ones "emitdent".
void registerInvoiceInWindows(shell::WindowRegistry &registry);

} // namespace fat::invoices_in
