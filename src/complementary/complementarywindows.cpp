/*
 * Makes the two complementary invoice windows available by name: each registered factory asks for
 * the notas right first, then builds its window under the given parent.
 */
#include "complementary/complementarywindows.h"

#include "complementary/pnotainf.h"
#include "complementary/pnotinfe.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::complementary {

namespace {

// The invoices right is checked here, whatever opens the window.
bool allowed(QWidget *parent)
{
    if (ui::Session::instance().right(QStringLiteral("notas")))
        return true;
    ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Usuário sem permissão para acessar as notas fiscais."),
                           ui::Messages::Icon::Information);
    return false;
}

} // namespace

void registerComplementaryWindows(shell::WindowRegistry &registry)
{
    // The right is asked each time the factory runs, not once at registration; when nullptr is
    // returned the refusal has already shown its message.
    registry.add(QStringLiteral("pnotainf"), [](QWidget *parent) -> ui::WorkWindow * {
        return allowed(parent) ? new Pnotainf(parent) : nullptr;
    });
    registry.add(QStringLiteral("pnotinfe"), [](QWidget *parent) -> ui::WorkWindow * {
        return allowed(parent) ? new Pnotinfe(parent) : nullptr;
    });
}

} // namespace fat::complementary
