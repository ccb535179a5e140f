/*
 * Fills one WindowRegistry with the program's work windows by passing it to one registration
 * function per subsystem. Shell later asks that registry by name, both to decide which toolbar
 * buttons stay enabled and to create a window on demand. The registry therefore has to be filled
 * before Shell::openBars() runs, because the buttons are checked there once and not again. Two of
 * the calls take no registry and set up links between subsystems instead.
 */
#include "shell/windowregistry.h"

#include "cancellation/cancellationwindows.h"
#include "invoices_out/invoicesoutwindows.h"
#include "lookup/codetables.h"
#include "shell/admin/adminwindows.h"
#include "shell/datacare/datacarewindows.h"
#include "lookup/lookuptables.h"
#include "titles/installmentdialog.h"
#include "titles/printwindows.h"
#include "titles/titlewindow.h"
#include "titles/configpos.h"
#include "masters/masterwindows.h"
#include "integration/accountshandoff.h"
#include "integration/integrationwindows.h"
#include "invoices_out/printpartnota.h"
#include "invoices_out/notafisc.h"
#include "orderviews/orderviewwindows.h"
#include "periodic/periodicwindows.h"
#include "invoices_in/invoicesinwindows.h"
#include "complementary/complementarywindows.h"
#include "orders/pedidos.h"

namespace fat::shell {

// One call per subsystem that has windows, e.g. registerLookupWindows(registry);
void registerAllWindows(WindowRegistry &registry)
{
    // Shell looks a window up by the string its button maps to, such as "duplicat" for main button
    // 9. When no window is registered under that string, openBars() leaves the button disabled.
    fat::invoices_out::registerInvoiceOutWindows(registry);
    fat::lookup::registerCodeTableWindows(registry);
    fat::datacare::registerDataCareWindows(registry);
    fat::lookup::registerLookupWindows2(registry);
    fat::admin::registerAdminWindows(registry);
    // The invoice windows find their installment dialogs through this registry.
    fat::titles::registerInstallmentDialogs();
    fat::masters::registerMasterWindows(registry);
    // What a document's first save, delete or cancellation hands to the stock and accounts systems.
    fat::integration::installIntegrationHandoff();
    fat::invoices_out::registerPrintWindows(registry);
    fat::titles::registerTitlePrintWindows(registry);
    fat::integration::registerIntegrationWindows(registry);
    fat::invoices_out::registerBatchWindows(registry);
    fat::titles::registerTitleWindows(registry);
    fat::titles::registerTitleConfigWindows(registry);
    fat::orderviews::registerOrderViewWindows(registry);
    fat::periodic::registerPeriodicWindows(registry);
    fat::cancellation::registerCancellationWindows(registry);
    fat::invoices_in::registerInvoiceInWindows(registry);
    fat::complementary::registerComplementaryWindows(registry);
    fat::orders::registerOrderWindows(registry);
}

} // namespace fat::shell
