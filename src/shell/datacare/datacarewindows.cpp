/*
 * Fills the window registry with four names, each tied to a factory that builds its window for a
 * given parent.
 */
#include "shell/datacare/datacarewindows.h"

#include "shell/datacare/arqmorto.h"
#include "shell/datacare/dbackup.h"
#include "shell/datacare/diagnost.h"
#include "shell/datacare/dreorgan.h"
#include "shell/windowregistry.h"

namespace fat::datacare {

void registerDataCareWindows(fat::shell::WindowRegistry &registry)
{
    // The return type is spelled out so that each lambda yields the common base pointer, not its
    // window's own type.
    registry.add(QStringLiteral("dbackup"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Dbackup(parent); });
    registry.add(QStringLiteral("dreorgan"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Dreorgan(parent); });
    registry.add(QStringLiteral("arqmorto"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Arqmorto(parent); });
    registry.add(QStringLiteral("diagnost"), [](QWidget *parent) -> fat::ui::WorkWindow * { return new Diagnost(parent); });
}

} // namespace fat::datacare
