#include "invoices_out/invoicesoutwindows.h"

#include "invoices_out/pnota.h"
#include "invoices_out/pnotaped.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::invoices_out {

namespace {
// The right is checked here, whatever opens the window (menu or toolbar).
template <class Window>
ui::WorkWindow *withNotasRight(QWidget *parent)
{
    if (!ui::Session::instance().right(QStringLiteral("notas"))) {
        ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                               QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                               ui::Messages::Icon::Information);
        return nullptr;
    }
    return new Window(parent);
}
} // namespace

void registerInvoiceOutWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pnota"), &withNotasRight<Pnota>);
    registry.add(QStringLiteral("pnotaped"), &withNotasRight<Pnotaped>);
}

} // namespace fat::invoices_out
