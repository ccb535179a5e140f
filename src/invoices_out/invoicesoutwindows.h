#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::invoices_out {

// The outgoing-invoice windows, for the shell's registry.
void registerInvoiceOutWindows(shell::WindowRegistry &registry);

// Everything the subsystem registers: the invoice windows, the print-parameter windows and the
// batch windows.
void registerInvoicesOut(shell::WindowRegistry &registry);

} // namespace fat::invoices_out
