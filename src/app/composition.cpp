/*
 * Ties the program's subsystems to the shell. One function passes the caller's window registry
 * through the subsystems' registration functions, the other registers the maintenance commands.
 * Nothing is stored here: windows go into the registry passed in, while commands take no argument
 * and are found later through the maintenance functions.
 */
#include "app/composition.h"

#include "cancellation/cancellationwindows.h"
#include "complementary/complementarywindows.h"
#include "integration/integrationcommands.h"
#include "integration/integrationwindows.h"
#include "invoices_in/invoicesinwindows.h"
#include "invoices_out/invoicesoutwindows.h"
#include "lookup/lookuptables.h"
#include "masters/masterwindows.h"
#include "orders/pedidos.h"
#include "orderviews/orderviewwindows.h"
#include "periodic/periodicwindows.h"
#include "shell/admin/adminwindows.h"
#include "shell/datacare/datacarewindows.h"
#include "shell/maintenance/commands.h"
#include "shell/windowregistry.h"
#include "titles/titleswindows.h"

namespace fat::app {

// main.cpp hands this function itself to runProgram, and registerAllWindows forwards to it, so a
// change of signature reaches both.
void registerWindows(shell::WindowRegistry &registry)
{
    // The shell's own windows.
    fat::admin::registerAdminWindows(registry);
    fat::datacare::registerDataCareWindows(registry);
    // One call per subsystem.
    fat::lookup::registerLookup(registry);
    fat::masters::registerMasterWindows(registry);
    fat::invoices_out::registerInvoicesOut(registry);
    fat::titles::registerTitles(registry);
    fat::integration::registerIntegration(registry);
    fat::orders::registerOrderWindows(registry);
    fat::orderviews::registerOrderViewWindows(registry);
    fat::invoices_in::registerInvoiceInWindows(registry);
    fat::cancellation::registerCancellationWindows(registry);
    fat::complementary::registerComplementaryWindows(registry);
    fat::periodic::registerPeriodicWindows(registry);
}

// manutencao.cpp calls this before findCommand and dispatch, and before any application object
// exists, so registration here cannot rely on a QCoreApplication.
void registerCommands()
{
    fat::maintenance::registerBuiltinCommands();
    fat::integration::registerIntegrationCommands();
}

} // namespace fat::app

// Kept for the tests that still register the program's windows through the shell's name.
void fat::shell::registerAllWindows(WindowRegistry &registry) { fat::app::registerWindows(registry); }
