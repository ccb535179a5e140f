#pragma once

#include "data/database.h"
#include "data/installation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fat::data {

// Installations on PostgreSQL for several stations: a new one, another station joined to it,
// and a single-station (SQLite) installation moved there whole. Each throws DataError with a
// text for the user, and on a failure leaves the database and the folders as they were.

// What the server said when it was checked.
struct ServerCheck
{
    QString version;   // "16.4"
    QString database;  // the database connected to
    QString role;      // the role connected as
    QStringList schemas; // the installation's schemas already there
};

// Connects with `settings` and checks the server (version 10 or later) and the role's rights:
// for a new installation or a move (`forNew`), the right to create schemas and no schema of an
// installation there yet; to join one, the installation's schemas and the right to read and
// write their tables.
ServerCheck checkServer(const ConnectionSettings &settings, bool forNew);

// Makes a new installation on the database: the program folder `programFolder` (a folder named
// FATURA, new or without an installation) gets a conexao.ini with `settings`, and the schemas
// and tables are created and seeded.
Installation createOnPostgres(const QString &programFolder, const ConnectionSettings &settings);

// Joins another station's program folder `programFolder` to the installation on the database.
Installation joinPostgres(const QString &programFolder, const ConnectionSettings &settings);

// One table moved: rows read, rows written and compared, and the next id it gives.
struct MovedTable
{
    QString table;
    qint64 rows = 0;
    qint64 nextId = 0;
};

// Moves the SQLite installation `source` into the empty database of `settings`: every table
// of its dictionary with every row, id and counter, in one transaction, compared row by row
// before the commit; then its program folder gets the conexao.ini. The SQLite files are only
// read.
QList<MovedTable> moveToPostgres(const Installation &source, const ConnectionSettings &settings);

} // namespace fat::data
