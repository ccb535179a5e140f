/*
 * Ties the menu names of the cancellation windows to the functions that build them. The right is
 * checked at each opening, not at registration, and a null window is the answer when it is
 * missing.
 */
#include "cancellation/cancellationwindows.h"

#include "cancellation/cancelanf.h"
#include "cancellation/cancelledqueries.h"
#include "cancellation/emitidas.h"
#include "cancellation/pesqcanc.h"
#include "cancellation/rnotcanc.h"
#include "shell/windowregistry.h"
#include "ui/invoicerights.h"
#include "ui/session.h"

namespace fat::cancellation {

void registerCancellationWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("cancelanf"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Cancelanf(parent) : nullptr;
    });
    registry.add(QStringLiteral("emitidas"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Emitidas(parent) : nullptr;
    });
    registry.add(QStringLiteral("pesqcanc"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::mayOpenInvoices(parent) ? new Pesqcanc(parent) : nullptr;
    });
    // The report asks for the right relats of the session, unlike the three windows above, which
    // share mayOpenInvoices().
    registry.add(QStringLiteral("rnotcanc"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::Session::instance().right(QStringLiteral("relats")) ? new Rnotcanc(parent) : nullptr;
    });
    registerRnotcancLayouts();
}

} // namespace fat::cancellation
