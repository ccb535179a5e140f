/*
 * Puts a factory for each period window into the registry under the window's name. Nothing is
 * built at registration: a factory checks the session's right when the window is opened and
 * answers nullptr if it is missing, so its caller must be ready to get no window.
 */
#include "periodic/periodicwindows.h"

#include "periodic/comispag.h"
#include "periodic/comissao.h"
#include "periodic/estatisticas.h"
#include "periodic/iapura.h"
#include "periodic/posicli.h"
#include "shell/windowregistry.h"
#include "ui/session.h"

namespace fat::periodic {

using ui::Session;

namespace {

// A window whose menu pad asks for a right checks it again when it opens, however opened.
template<typename W>
shell::WindowRegistry::Factory guarded(const char *right)
{
    // The pointer is captured, not the text, so `right` must be a literal. With nullptr the check
    // is skipped, as for comispag.
    return [right](QWidget *parent) -> ui::WorkWindow * {
        if (right && !Session::instance().right(QString::fromLatin1(right)))
            return nullptr;
        return new W(parent);
    };
}

} // namespace

void registerPeriodicWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("iapura"), guarded<Iapura>("relats"));
    registry.add(QStringLiteral("comispag"), guarded<Comispag>(nullptr));
    registry.add(QStringLiteral("posicli"), guarded<Posicli>("consultas"));
    registry.add(QStringLiteral("comissao"), guarded<Comissao>("relats"));
    // One class serves three names, told apart by `kind`.
    for (const auto &[name, kind] : {std::pair{"estatpro", StatsKind::Produto}, std::pair{"estatcat", StatsKind::Categoria},
                                     std::pair{"estatluc", StatsKind::Margem}})
        registry.add(QString::fromLatin1(name), [kind](QWidget *parent) -> ui::WorkWindow * {
            return Session::instance().right(QStringLiteral("relats")) ? new Estatisticas(kind, parent) : nullptr;
        });
}

} // namespace fat::periodic
