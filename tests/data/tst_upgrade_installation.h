#pragma once

// A temporary installation for the table and upgrade tests, on SQLite or on a PostgreSQL
// database of its own (made on the server that FATURAMENTO_TEST_PG names, dropped at the end).

#include "data/database.h"
#include "data/installation.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace upgradetest {

inline QString pgServer() { return qEnvironmentVariable("FATURAMENTO_TEST_PG"); }

inline QHash<QString, QString> parseConnection(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq > 0)
            out.insert(part.left(eq), part.mid(eq + 1));
    }
    return out;
}

// Runs one statement on the server's maintenance database (CREATE / DROP DATABASE).
inline bool onServer(const QString &sql, QString *error)
{
    const QHash<QString, QString> c = parseConnection(pgServer());
    const QString name = QStringLiteral("upgradetest-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(c.value(QStringLiteral("host")));
        admin.setPort(c.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        admin.setUserName(c.value(QStringLiteral("user")));
        admin.setDatabaseName(c.value(QStringLiteral("dbname")));
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
        } else if (error) {
            *error = admin.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

class TempInstallation
{
public:
    ~TempInstallation()
    {
        if (!pgDatabase_.isEmpty())
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_), nullptr);
    }

    // Makes the folders and, for PostgreSQL, a database of its own with the settings file
    // that points at it; then creates the installation. False with `why` when it cannot.
    bool create(bool postgres, QString *why)
    {
        if (!dir_.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        root_ = dir_.path();
        if (postgres) {
            pgDatabase_ = QStringLiteral("fat_c_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            if (!onServer(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_), why)) {
                pgDatabase_.clear();
                return false;
            }
            QHash<QString, QString> c = parseConnection(pgServer());
            c.insert(QStringLiteral("dbname"), pgDatabase_);
            QString text;
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                text += it.key() + u'=' + it.value() + u' ';
            const fat::data::Installation at = fat::data::Installation::atRoot(root_);
            QDir().mkpath(at.programFolder());
            fat::data::ConnectionSettings::fromConnectionString(text.trimmed()).write(at.connectionSettingsFile());
        }
        installation_ = fat::data::Installation::create(root_);
        return true;
    }

    const fat::data::Installation &installation() const { return installation_; }
    QString root() const { return root_; }

private:
    QTemporaryDir dir_;
    QString root_;
    QString pgDatabase_;
    fat::data::Installation installation_;
};

// Data rows "sqlite" and "postgres" for a backend column.
inline void backendRows()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgres") << true;
}

#define UPGRADETEST_INSTALL(inst, postgres)                                                            \
    do {                                                                                           \
        if ((postgres) && upgradetest::pgServer().isEmpty())                                       \
            QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");                        \
        QString why_;                                                                              \
        QVERIFY2((inst).create((postgres), &why_), qPrintable(why_));                              \
    } while (false)

} // namespace upgradetest
