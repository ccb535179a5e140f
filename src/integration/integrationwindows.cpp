/*
 * Ties window names to the factories that build them, and installs the document handoff together
 * with them. Registering opens no window.
 */
#include "integration/integrationwindows.h"

#include "integration/accountshandoff.h"

#include "integration/integras.h"
#include "integration/intfisca.h"
#include "integration/parinteg.h"
#include "shell/windowregistry.h"

namespace fat::integration {

// The lambdas name ui::WorkWindow * as their return type so that the different window classes
// reach the registry as one type.
void registerIntegrationWindows(fat::shell::WindowRegistry &registry)
{
    // A factory that returns nothing has said why the window does not open.
    registry.add(QStringLiteral("integras"), [](QWidget *parent) -> ui::WorkWindow * { return Integras::create(parent); });
    registry.add(QStringLiteral("integrae"), [](QWidget *parent) -> ui::WorkWindow * { return Integrae::create(parent); });
    registry.add(QStringLiteral("intfisca"), [](QWidget *parent) -> ui::WorkWindow * { return Intfisca::create(parent); });
    registry.add(QStringLiteral("intfisce"), [](QWidget *parent) -> ui::WorkWindow * { return Intfisce::create(parent); });
    // Parinteg has no create() with checks to pass, so this factory does not return nullptr.
    registry.add(QStringLiteral("parinteg"), [](QWidget *parent) -> ui::WorkWindow * { return new Parinteg(parent); });
}

void registerIntegration(fat::shell::WindowRegistry &registry)
{
    installIntegrationHandoff();
    registerIntegrationWindows(registry);
}

} // namespace fat::integration
