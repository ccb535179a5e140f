#include "masters/masterwindows.h"

#include "masters/mastercontrols.h"
#include "masters/pcliente.h"
#include "masters/pcomissi.h"
#include "masters/pfornece.h"
#include "masters/pmateria.h"
#include "masters/pesqpartner.h"
#include "shell/windowregistry.h"

namespace fat::masters {

namespace {
template <class W>
void add(shell::WindowRegistry &registry, const char *name)
{
    // The right is checked here, whatever opens the window (menu, toolbar, another window).
    registry.add(QString::fromLatin1(name), [](QWidget *parent) -> ui::WorkWindow * {
        if (!cadastrosPermitidos(parent))
            return nullptr;
        return new W(parent);
    });
}
} // namespace

void registerMasterWindows(shell::WindowRegistry &registry)
{
    add<Pmateria>(registry, "pmateria");
    add<Pfornece>(registry, "pfornece");
    add<Pcomissi>(registry, "pcomissi");
    add<Pcliente>(registry, "pcliente");
    PartnerSearch::registerSearches();
}

} // namespace fat::masters
