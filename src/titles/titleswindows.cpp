/*
 * Calls the subsystem's registration functions one after another; the layouts and installment
 * dialogs take no argument, while the window groups all receive the caller's registry.
 */
#include "titles/titleswindows.h"

#include "titles/configpos.h"
#include "titles/installmentdialog.h"
#include "titles/printreport.h"
#include "titles/printwindows.h"
#include "titles/titlewindow.h"

namespace fat::titles {

void registerTitles(shell::WindowRegistry &registry)
{
    registerTitleLayouts();
    registerInstallmentDialogs();
    registerTitlePrintWindows(registry);
    registerTitleWindows(registry);
    registerTitleConfigWindows(registry);
}

} // namespace fat::titles
