#include "masters_fixture.h"

#include "core/taxpayer.h"
#include "ui/session.h"

namespace masterst {

Env::Env(bool cadastros, const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"cadastros", cadastros}});
    fat::ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
}

fat::ui::WorkWindow *create(const char *name)
{
    fat::shell::WindowRegistry registry;
    fat::masters::registerMasterWindows(registry);
    return registry.create(QString::fromLatin1(name), nullptr);
}

QString cpfFrom(const QString &nine) { return fat::CPF(nine); }
QString cnpjFrom(const QString &twelve) { return fat::CGC(twelve); }

} // namespace masterst
