#include "masters/masterwindows.h"

#include "masters/mastercontrols.h"
#include "masters/pcliente.h"
#include "masters/pcomissi.h"
#include "masters/pfornece.h"
#include "masters/pmateria.h"
#include "masters/pesqpartner.h"
#include "masters/prelcli.h"
#include "masters/rmateria.h"
#include "reports/registry.h"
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
    // The listings are reports: the relats right of the menu guards them, not cadastros.
    registerMaterialLayouts(reports::ReportRegistry::instance());
    registerPartnerLayouts(reports::ReportRegistry::instance());
    registry.add(QStringLiteral("rmateria"), [](QWidget *parent) -> ui::WorkWindow * { return new Rmateria(parent); });
    registry.add(QStringLiteral("prelcli"), [](QWidget *parent) -> ui::WorkWindow * { return new Prelcli(false, parent); });
    registry.add(QStringLiteral("prelfor"), [](QWidget *parent) -> ui::WorkWindow * { return new Prelcli(true, parent); });
}

} // namespace fat::masters
