#pragma once

#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace fattest {

// A fresh installation in a temporary folder with its databases open, the customers,
// suppliers and stock balances declared.
class CareFixture
{
public:
    // On PostgreSQL (`postgres`) the installation gets a database of its own on the server
    // that FATURAMENTO_TEST_PG names, dropped at the end; see hasPostgres().
    explicit CareFixture(bool postgres = false);
    static bool hasPostgres() { return !qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"); }
    ~CareFixture();

    fat::data::Installation inst;
    std::unique_ptr<fat::data::Database> db;

    QString root() const { return dir_.path(); }
    QString scratch(const QString &name) const; // an empty folder outside the installation

    void close();
    void reopen();

    // Inserts a row; values are application values (QString, Decimal via dec(), QDate, bool).
    qint64 insert(const QString &table, const QVariantMap &values);
    // The rows of a table as "field=value;..." texts of the given fields, in key order.
    QStringList dump(const QString &table, const QStringList &fields) const;

private:
    void adminExec(const QString &sql);
    QTemporaryDir dir_;
    QString pgName_;
    QString pgAdmin_;
};

QVariant dec(const char *text);

} // namespace fattest
