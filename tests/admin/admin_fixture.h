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
    ~AdminInstallation();

    fat::data::Table table(const QString &name) { return fat::data::Table(*db, name); }
    fat::data::Row parametr();
    void setParametr(const QString &field, const QVariant &value);

    QTemporaryDir dir;
    fat::data::Installation installation;
    std::unique_ptr<fat::data::Database> db;
    fat::ui::RecordingMessages messages;
};
