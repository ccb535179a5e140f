#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace fat::data {

class Database;

// Whole-database housekeeping for the reorganisation and the backup. A failure comes back
// as false with the backend's message in `error`, so that the caller can report it and go
// on with the rest.

// A connection of its own to one SQLite file, so that the run's connection stays open and
// untouched; closed and removed with the object.
class SqliteFile
{
public:
    SqliteFile(const QString &file, bool readOnly, int busyTimeoutMs = 15000);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return open_; }
    // Why the file did not open.
    QString error() const { return error_; }

    // PRAGMA integrity_check: `problems` gets every line other than "ok" (none: intact).
    // False when the check could not run.
    bool integrityCheck(QStringList *problems, QString *error = nullptr) const;
    // The file's own tables in creation order; none when they cannot be read.
    QStringList tableNames() const;
    // The columns of one table in their order; none when it is absent.
    QStringList columnNames(const QString &table) const;
    // The tables the file's stored dictionary declares, each with its fields in their
    // order. False when the dictionary cannot be read (absent: not a database of ours).
    bool storedTables(QMap<QString, QStringList> *tables, QString *error = nullptr) const;
    bool reindexTable(const QString &table, QString *error) const;
    // VACUUM of the whole file.
    bool compact(QString *error) const;
    // A consistent copy of the file written to `target` (VACUUM INTO). Throws DataError
    // when the backend cannot make such a copy at all.
    bool snapshotTo(const QString &target, QString *error) const;

private:
    QString name_;
    bool open_ = false;
    QString error_;
};

// PostgreSQL, on the run's connection: the base tables of `database` by name.
bool tableNames(Database &db, const QString &database, QStringList *tables, QString *error);
// REINDEX TABLE of database.table.
bool reindexTable(Database &db, const QString &database, const QString &table, QString *error);
// VACUUM ANALYZE of database.table.
bool compactTable(Database &db, const QString &database, const QString &table, QString *error);

// SQLite: takes an attached database off the run's connection and puts it back, the
// connection itself staying open. The dictionary is not re-read here.
bool detachDatabase(Database &db, const QString &database, QString *error);
bool attachDatabase(Database &db, const QString &database, QString *error);
// Puts an attached database in the rollback journal, as every database of the run is.
bool useRollbackJournal(Database &db, const QString &database, QString *error);

} // namespace fat::data
