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
    CareFixture();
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
    QTemporaryDir dir_;
};

QVariant dec(const char *text);

} // namespace fattest
