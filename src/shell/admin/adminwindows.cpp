/*
 * Registers a factory for each of three administration windows under a text name; a factory call
 * creates a new window with the given parent, so nothing is built at the time of registration.
 */
#include "shell/admin/adminwindows.h"

#include "shell/admin/empresa.h"
#include "shell/admin/parametros.h"
#include "shell/admin/psenhas.h"
#include "shell/windowregistry.h"

namespace fat::admin {

void registerAdminWindows(fat::shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("empresa"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Empresa(parent); });
    registry.add(QStringLiteral("parametr"),
                 [](QWidget *parent) -> fat::ui::WorkWindow * { return new Parametros(parent); });
    registry.add(QStringLiteral("psenhas"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Psenhas(parent); });
}

} // namespace fat::admin
