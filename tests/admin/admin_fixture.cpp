/*
 * Builds a throwaway installation in a temporary directory, opens a database on it and makes that
 * database and a message recorder the current ones for the whole process. For the "postgresql"
 * backend it first creates a server database of its own and writes the connection settings, so
 * that they are in place when Installation::create runs. The destructor detaches the globals
 * before it destroys the connection and drops the server database.
 */
#include "admin_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

AdminInstallation::AdminInstallation(const QStringList &databases)
{
    installation = fat::data::Installation::create(dir.path(), databases);
    db = std::make_unique<fat::data::Database>(installation);
    fat::data::Database::setCurrent(db.get());
    fat::ui::Messages::install(&messages);
}

AdminInstallation::AdminInstallation(const QString &backend)
{
    using fat::data::ConnectionSettings;
    if (backend == u"postgresql") {
        ConnectionSettings s = ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        // The process id and the object's address keep the names of fixtures alive at the same
        // time apart: process 4242 and address 0x7f10 give "fat_admin_4242_7f10".
        pgName_ = QStringLiteral("fat_admin_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this), 0, 16);
        pgAdmin_ = QStringLiteral("admin-") + pgName_;
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), pgAdmin_);
        c.setHostName(s.values.value(QStringLiteral("host")));
        c.setPort(s.values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
        c.setUserName(s.values.value(QStringLiteral("user")));
        if (!c.open())
            qFatal("PostgreSQL test server unreachable: %s", qPrintable(c.lastError().text()));
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
        adminExec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_));
        // The same settings now name the new database; the other values stay as the environment
        // variable gave them.
        s.values.insert(QStringLiteral("dbname"), pgName_);
        QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("FATURA")));
        s.write(fat::data::Installation::atRoot(dir.path()).connectionSettingsFile());
    }
    installation = fat::data::Installation::create(dir.path());
    db = std::make_unique<fat::data::Database>(installation);
    fat::data::Database::setCurrent(db.get());
    fat::ui::Messages::install(&messages);
}

AdminInstallation::~AdminInstallation()
{
    // The recorder is a member of this fixture, so it must be uninstalled before it is destroyed.
    fat::ui::Messages::install(nullptr);
    // Cleared only while it is still this fixture's database, so one set current later by other
    // code stays.
    if (fat::data::Database::hasCurrent() && &fat::data::Database::current() == db.get())
        fat::data::Database::setCurrent(nullptr);
    db.reset();
    if (!pgName_.isEmpty()) {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
        // The handle here is a temporary, gone by the end of the statement; removeDatabase needs
        // that no handle or query still uses the connection.
        QSqlDatabase::database(pgAdmin_).close();
        QSqlDatabase::removeDatabase(pgAdmin_);
    }
}

void AdminInstallation::adminExec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(pgAdmin_));
    // qFatal ends the whole test program, so no test runs on a half-prepared server.
    if (!q.exec(sql))
        qFatal("%s failed: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

void addBackendColumn()
{
    QTest::addColumn<QString>("backend");
}

fat::data::Row AdminInstallation::parametr()
{
    // Needs at least one row in the table, because the result of first() is dereferenced directly.
    return *table(QStringLiteral("fatura.parametr")).first();
}

void AdminInstallation::setParametr(const QString &field, const QVariant &value)
{
    fat::data::Row row;
    row.setId(parametr().id());
    row.set(field, value);
    // On failure QVERIFY returns only from this helper: the test is marked as failed, but its body
    // goes on.
    QVERIFY(table(QStringLiteral("fatura.parametr")).update(row).ok());
}
