#pragma once

#include "data/installation.h"
#include "shell/datacare/volumearchive.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::datacare {

// The two folders the backup window copies and restores.
enum class DataFolder { Dados, Comum };

// What a restore needs of the run around it: the databases of the folder are closed just
// before the files are swapped and opened again right after, whether the swap worked or not.
// A close that fails (false, with the reason) leaves the folder untouched.
struct RestoreHooks
{
    std::function<bool(QString *why)> closeDatabases;
    std::function<bool(QString *why)> reopenDatabases;
};

// Reads the SQL script of a restore (pg_restore without a target), line by line, and
// accepts only the statements a restore of the program's own dump of `schema` sends: the
// session settings, the drops of the restore's clean-up, the schema's plain tables with
// their identity, primary key, indexes and sequence values, and the COPY of their rows.
class DumpScriptCheck
{
public:
    explicit DumpScriptCheck(const QString &schema);
    void addLine(const QString &line);
    bool ok() const { return refused_.isEmpty(); }
    // Whether the script ended between statements.
    bool finished() const { return ok() && pending_.isEmpty() && !inCopy_; }
    QString refused() const { return refused_; }

private:
    bool statementAllowed(const QString &statement) const;
    QString schema_;
    QString pending_;
    QString refused_;
    bool inCopy_ = false;
    int copyColumns_ = 0;
    bool copyFirstIsId_ = false;
};

// Copies one data folder to an archive ("dados.001" / "comum.001") and restores it.
// The copy is a consistent snapshot of each database taken while the run keeps working
// (SQLite: VACUUM INTO through a connection of its own; PostgreSQL: the server's dump).
// A restore reads and checks the whole archive into a folder beside the target, checks
// each database in it (intact, holding its stored dictionary and every table and field
// that declares), and only then swaps the files in, keeping the live files aside until the
// restored databases open again; on any failure the live files are put back and the
// folder is left as it was. On PostgreSQL the dump's table of contents and the restore's
// statements are read and checked before the server is touched.
class FolderBackup
{
public:
    explicit FolderBackup(const fat::data::Installation &installation);

    static QString archiveBase(DataFolder folder); // "dados", "comum"
    QString folderPath(DataFolder folder) const;    // FATURA/DADOS, COMUM
    // The databases whose files live in the folder (fatura; geral).
    static QStringList databasesOf(DataFolder folder);
    // The entry names an archive of the folder must hold, and nothing else.
    QStringList memberNames(DataFolder folder) const;

    CareResult backup(DataFolder folder, const QString &target, const Media &media,
                      int *volumesWritten = nullptr) const;
    CareResult restore(DataFolder folder, const QString &source, const Media &media,
                       const RestoreHooks &hooks = {}) const;

    // Hooks that detach the folder's databases from the run's connection and attach them
    // again (SQLite), re-reading the dictionary; the connection itself stays open.
    static RestoreHooks runHooks(fat::data::Database &run, DataFolder folder);

    // PostgreSQL: the dump and restore programs and the connection settings
    // (host, port, dbname, user, ...). Empty program names are looked up on the path.
    // PostgreSQL: whether a dump's table of contents (pg_restore --list) holds only what the
    // program's own dump of `database` holds (the schema, its tables with their data,
    // indexes, constraints and sequences) and the database's tables.
    static CareResult checkDumpContents(const QString &toc, const QString &database);

    void setPostgres(const QHash<QString, QString> &settings, const QString &pgDump = QString(),
                     const QString &pgRestore = QString());

private:
    CareResult snapshotSqlite(const QString &database, const QString &file) const;
    CareResult checkSqlite(const QString &file, const QString &database) const;
    CareResult dumpPostgres(const QString &database, const QString &file) const;
    CareResult restorePostgres(const QStringList &files, const QStringList &databases) const;
    QStringList pgConnectionArgs() const;
    QString pgProgram(const QString &configured, const QString &name, CareResult *error) const;

    fat::data::Installation installation_;
    bool postgres_ = false;
    QHash<QString, QString> pgSettings_;
    QString pgDump_;
    QString pgRestore_;
};

} // namespace fat::datacare
