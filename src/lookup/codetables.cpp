/*
 * Ties the name of each code table's window to a function that builds it. Registering creates no
 * window; one comes into being when the registry's user calls the stored function with a parent
 * widget.
 */
#include "lookup/codetables.h"

#include "lookup/pclassif.h"
#include "lookup/pcategor.h"
#include "lookup/pembalag.h"
#include "lookup/ptipocli.h"
#include "lookup/pramosat.h"
#include "lookup/ptipoven.h"
#include "lookup/ptipomov.h"
#include "shell/windowregistry.h"

namespace fat::lookup {

void registerCodeTableWindows(shell::WindowRegistry &registry)
{
    // The return type is spelled out so that each function yields the common base pointer instead
    // of its own class, and none of them captures anything.
    registry.add(QStringLiteral("pclassif"), [](QWidget *parent) -> ui::WorkWindow * { return new Pclassif(parent); });
    registry.add(QStringLiteral("pcategor"), [](QWidget *parent) -> ui::WorkWindow * { return new Pcategor(parent); });
    registry.add(QStringLiteral("pembalag"), [](QWidget *parent) -> ui::WorkWindow * { return new Pembalag(parent); });
    registry.add(QStringLiteral("ptipocli"), [](QWidget *parent) -> ui::WorkWindow * { return new Ptipocli(parent); });
    registry.add(QStringLiteral("pramosat"), [](QWidget *parent) -> ui::WorkWindow * { return new Pramosat(parent); });
    registry.add(QStringLiteral("ptipoven"), [](QWidget *parent) -> ui::WorkWindow * { return new Ptipoven(parent); });
    registry.add(QStringLiteral("ptipomov"), [](QWidget *parent) -> ui::WorkWindow * { return new Ptipomov(parent); });
}

} // namespace fat::lookup
