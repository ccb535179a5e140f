/*
 * Gives the master-window tests their database environment, logged-in user, windows made by name
 * and row locks held by another process.
 */
#include "masters_fixture.h"

#include "core/taxpayer.h"
#include "data/lockmanager.h"
#include "ui/session.h"

namespace masterst {

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

QString &currentBackend()
{
    // Kept for the whole run and handed out by reference, so that MASTERS_BACKEND() can switch it
    // and later Envs follow.
    static QString backend = QStringLiteral("sqlite");
    return backend;
}

Env::Env(bool cadastros, const QString &backend)
    : env(std::make_unique<fattest::WindowTestEnv>(backend.isEmpty() ? currentBackend() : backend))
{
    // Same login as the session user set below, so that the cadastros flag belongs to that user.
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"cadastros", cadastros}});
    fat::ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
}

fat::ui::WorkWindow *create(const char *name)
{
    fat::shell::WindowRegistry registry;
    fat::masters::registerMasterWindows(registry);
    return registry.create(QString::fromLatin1(name), nullptr);
}

fattest::HelperProcess lockElsewhere(Env &env, const QString &table, qint64 id)
{
    env->setRedemono(QStringLiteral("R"));
    env->db().locks().setTries(1);
    return env->holdRowLock(table, id);
}

QString cpfFrom(const QString &nine) { return fat::CPF(nine); }
QString cnpjFrom(const QString &twelve) { return fat::CGC(twelve); }

} // namespace masterst
