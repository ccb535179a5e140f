#include "invoices_out/invoicesoutwindows.h"

#include "invoices_out/pnota.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::invoices_out {

void registerInvoiceOutWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("pnota"), [](QWidget *parent) -> ui::WorkWindow * {
        // The right is checked here, whatever opens the window (menu or toolbar).
        if (!ui::Session::instance().right(QStringLiteral("notas"))) {
            ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                                   ui::Messages::Icon::Information);
            return nullptr;
        }
        return new Pnota(parent);
    });
}

} // namespace fat::invoices_out
