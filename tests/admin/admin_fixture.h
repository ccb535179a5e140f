#pragma once

#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "ui/messages.h"

#include <QTemporaryDir>
#include <memory>

// A fresh installation per test, with its connection open and messages recorded.
struct AdminInstallation
{
    explicit AdminInstallation(const QStringList &databases = fat::data::Installation::allDatabases());
    // On PostgreSQL (backend "postgresql") the installation gets a database of its own on the
    // server that FATURAMENTO_TEST_PG names, dropped at the end.
    explicit AdminInstallation(const QString &backend);
    static bool hasPostgres() { return !qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"); }
    ~AdminInstallation();

    fat::data::Table table(const QString &name) { return fat::data::Table(*db, name); }
    fat::data::Row parametr();
    void setParametr(const QString &field, const QVariant &value);

    QTemporaryDir dir;
    fat::data::Installation installation;
    std::unique_ptr<fat::data::Database> db;
    fat::ui::RecordingMessages messages;

private:
    void adminExec(const QString &sql);
    QString pgName_;
    QString pgAdmin_;
};

// Rows "sqlite" and "postgresql" of a column "backend" for a data function; each test then
// starts with ADMIN_BACKEND(inst).
void addBackendColumn();
#define ADMIN_BACKEND(var)                                                                    \
    QFETCH(QString, backend);                                                                 \
    if (backend == QLatin1String("postgresql") && !AdminInstallation::hasPostgres())          \
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                      \
    auto var = std::make_unique<AdminInstallation>(backend)
