#include "invoices_in/invoicesinwindows.h"

#include "invoices_in/cancentr.h"
#include "invoices_in/pnotaent.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::invoices_in {

namespace {
// The right is checked here, whatever opens the window.
bool mayOpen(QWidget *parent)
{
    if (ui::Session::instance().right(QStringLiteral("notas")))
        return true;
    ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                           ui::Messages::Icon::Information);
    return false;
}
} // namespace

void registerInvoiceInWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pnotaent"), [](QWidget *parent) -> ui::WorkWindow * {
        return mayOpen(parent) ? new Pnotaent(parent) : nullptr;
    });
    registry.add(QStringLiteral("cancentr"), [](QWidget *parent) -> ui::WorkWindow * {
        return mayOpen(parent) ? new Cancentr(parent) : nullptr;
    });
    registry.add(QStringLiteral("emitdent"), [](QWidget *parent) -> ui::WorkWindow * {
        return mayOpen(parent) ? new Emitdent(parent) : nullptr;
    });
}

} // namespace fat::invoices_in
