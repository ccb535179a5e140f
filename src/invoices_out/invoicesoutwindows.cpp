/*
 * Enters the outgoing-invoice windows in the shell's registry as names with factory functions, and
 * has the print and batch groups add theirs in the same call.
 */
#include "invoices_out/invoicesoutwindows.h"

#include "invoices_out/notafisc.h"
#include "invoices_out/printpartnota.h"

#include "invoices_out/pnota.h"
#include "invoices_out/pnotaped.h"
#include "shell/windowregistry.h"
#include "ui/invoicerights.h"

namespace fat::invoices_out {

namespace {
// The right is checked here, whatever opens the window (menu or toolbar).
template <class Window>
ui::WorkWindow *withNotasRight(QWidget *parent)
{
    // The window is built only once the check has passed; otherwise the caller receives null
    // instead of a window.
    return ui::mayOpenInvoices(parent) ? new Window(parent) : nullptr;
}
} // namespace

void registerInvoiceOutWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pnota"), &withNotasRight<Pnota>);
    registry.add(QStringLiteral("pnotaped"), &withNotasRight<Pnotaped>);
}

void registerInvoicesOut(shell::WindowRegistry &registry)
{
    registerInvoiceOutWindows(registry);
    registerPrintWindows(registry);
    registerBatchWindows(registry);
}

} // namespace fat::invoices_out
