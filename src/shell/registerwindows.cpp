#include "shell/windowregistry.h"

#include "lookup/codetables.h"
#include "shell/admin/adminwindows.h"
#include "shell/datacare/datacarewindows.h"
#include "lookup/lookuptables.h"
#include "titles/installmentdialog.h"
#include "masters/masterwindows.h"
#include "integration/integrationwindows.h"
#include "integration/stockhandoff.h"

namespace fat::shell {

// One call per subsystem that has windows, e.g. registerLookupWindows(registry);
void registerAllWindows(WindowRegistry &registry)
{
    fat::lookup::registerCodeTableWindows(registry);
    fat::datacare::registerDataCareWindows(registry);
    fat::lookup::registerLookupWindows2(registry);
    fat::admin::registerAdminWindows(registry);
    // The invoice windows find their installment dialogs through this registry.
    fat::titles::registerInstallmentDialogs();
    fat::masters::registerMasterWindows(registry);
    fat::integration::registerIntegrationWindows(registry);
    // What a document's first save, delete or cancellation hands to the stock system.
    fat::integration::installStockHandoff();
}

} // namespace fat::shell
