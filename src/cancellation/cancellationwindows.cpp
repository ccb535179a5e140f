#include "cancellation/cancellationwindows.h"

#include "cancellation/cancelanf.h"
#include "cancellation/cancelledqueries.h"
#include "cancellation/emitidas.h"
#include "cancellation/pesqcanc.h"
#include "cancellation/rnotcanc.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::cancellation {

namespace {

// The invoices right, checked whatever opens the window.
bool notasRight(QWidget *parent)
{
    if (ui::Session::instance().right(QStringLiteral("notas")))
        return true;
    ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                           ui::Messages::Icon::Information);
    return false;
}

} // namespace

void registerCancellationWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("cancelanf"), [](QWidget *parent) -> ui::WorkWindow * {
        return notasRight(parent) ? new Cancelanf(parent) : nullptr;
    });
    registry.add(QStringLiteral("emitidas"), [](QWidget *parent) -> ui::WorkWindow * {
        return notasRight(parent) ? new Emitidas(parent) : nullptr;
    });
    registry.add(QStringLiteral("pesqcanc"), [](QWidget *parent) -> ui::WorkWindow * {
        return notasRight(parent) ? new Pesqcanc(parent) : nullptr;
    });
    registry.add(QStringLiteral("rnotcanc"), [](QWidget *parent) -> ui::WorkWindow * {
        return ui::Session::instance().right(QStringLiteral("relats")) ? new Rnotcanc(parent) : nullptr;
    });
    registerRnotcancLayouts();
}

} // namespace fat::cancellation
