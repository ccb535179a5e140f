/*
 * Registers the subsystem's windows by name, through a template that makes one building function
 * for each window class. registerLookup is the full set: the code tables first, then the eight
 * windows listed here.
 */
#include "lookup/lookuptables.h"

#include "lookup/codetables.h"

#include "lookup/bancos.h"
#include "lookup/cadmensa.h"
#include "lookup/pcustos.h"
#include "lookup/pestados.h"
#include "lookup/pnatoper.h"
#include "lookup/ptranspo.h"
#include "lookup/ptributa.h"
#include "lookup/punidade.h"
#include "shell/windowregistry.h"

namespace fat::lookup {

namespace {
// W needs a constructor taking the parent widget and must derive from ui::WorkWindow, or the
// conversion in the lambda does not compile.
template <class W>
void add(shell::WindowRegistry &registry, const char *name)
{
    registry.add(QString::fromLatin1(name), [](QWidget *parent) -> ui::WorkWindow * { return new W(parent); });
}
} // namespace

void registerLookupWindows2(shell::WindowRegistry &registry)
{
    add<Ptributa>(registry, "ptributa");
    add<Pnatoper>(registry, "pnatoper");
    add<Punidade>(registry, "punidade");
    add<Pestados>(registry, "pestados");
    add<Ptranspo>(registry, "ptranspo");
    add<Bancos>(registry, "bancos");
    add<Cadmensa>(registry, "cadmensa");
    add<Pcustos>(registry, "pcustos");
}

void registerLookup(shell::WindowRegistry &registry)
{
    registerCodeTableWindows(registry);
    registerLookupWindows2(registry);
}

} // namespace fat::lookup
