/*
 * Registers the factories that build the order windows, keyed by window name. Each factory checks
 * the session's right at the moment of opening and gives null when it is missing, so no window is
 * built; "pedaten" explains the refusal in a message, while the two report windows refuse
 * silently. The same call installs the order search and adds the order and order report layouts to
 * the shared report registry.
 */
#include "orderviews/orderviewwindows.h"

#include "data/database.h"
#include "orderviews/orderprint.h"
#include "orderviews/orderreports.h"
#include "orderviews/pedaten.h"
#include "orderviews/pesqpedi.h"
#include "orderviews/rpedidos.h"
#include "reports/registry.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::orderviews {

using ui::Session;

void registerOrderViewWindows(shell::WindowRegistry &registry)
{
    // The right is checked here, whatever opens the window.
    registry.add(QStringLiteral("pedaten"), [](QWidget *parent) -> ui::WorkWindow * {
        if (!Session::instance().right(QStringLiteral("pedidos"))) {
            ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Usuário sem permissão para acessar esta opção."),
                                   ui::Messages::Icon::Information);
            return nullptr;
        }
        // The database is looked up on opening, not on registration, so registering needs no
        // current database.
        return new Pedaten(data::Database::current(), parent);
    });
    registry.add(QStringLiteral("rpedidos"), [](QWidget *parent) -> ui::WorkWindow * {
        return Session::instance().right(QStringLiteral("relats")) ? new Rpedidos(parent) : nullptr;
    });
    registry.add(QStringLiteral("rpedetal"), [](QWidget *parent) -> ui::WorkWindow * {
        return Session::instance().right(QStringLiteral("relats")) ? new Rpedetal(parent) : nullptr;
    });
    registerOrderSearchWindow();
    registerOrderLayout(reports::ReportRegistry::instance());
    registerOrderReportLayouts(reports::ReportRegistry::instance());
}

} // namespace fat::orderviews
