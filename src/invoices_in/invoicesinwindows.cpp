/*
 * Ties the three incoming-invoice windows to the shell by name, each through a factory that asks
 * the same permission check before it builds anything and returns null when the check says no.
 */
#include "invoices_in/invoicesinwindows.h"

#include "invoices_in/cancentr.h"
#include "invoices_in/pnotaent.h"
#include "shell/windowregistry.h"
#include "ui/invoicerights.h"

namespace fat::invoices_in {

void registerInvoiceInWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pnotaent"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Pnotaent(parent) : nullptr;
    });
    registry.add(QStringLiteral("cancentr"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Cancentr(parent) : nullptr;
    });
    // Emitdent has no code of its own beyond switching on Cancentr's viewer flag.
    registry.add(QStringLiteral("emitdent"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Emitdent(parent) : nullptr;
    });
}

} // namespace fat::invoices_in
