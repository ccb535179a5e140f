/*
 * Runs checks, reindexing, compaction and copies on whole databases. For SQLite files a SqliteFile
 * opens a separate named connection, and its methods look that connection up by name each time.
 * The free functions work on the caller's Database instead, either on PostgreSQL schemas or on
 * databases attached to a SQLite connection. Table and database names put into statement text are
 * quoted as identifiers, while paths and looked-up names are bound as values.
 */
#include "data/maintenance.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/error.h"
#include "data/sql_p.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace fat::data {

namespace {

// Numbers the connections, since Qt replaces a connection added under a name in use. Atomic, so
// two threads cannot draw the same number.
QAtomicInt g_serial;

// An identifier quoted here rather than by the driver, which passes through as "already
// quoted" a name that begins or ends with a quote: every quote inside is doubled, so the
// name can never end the identifier and start a statement of its own.
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool run(const QSqlDatabase &c, const QString &sqlText, QString *error)
{
    QSqlQuery q(c);
    if (q.exec(sqlText))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

SqliteFile::SqliteFile(const QString &file, bool readOnly, int busyTimeoutMs)
    : name_(QStringLiteral("manutencao-%1").arg(g_serial.fetchAndAddRelaxed(1)))
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    c.setDatabaseName(file);
    const QString timeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    // Without the read-only option SQLite creates a file that is missing; with it the open fails.
    // The timeout is how long a statement waits for another connection's lock.
    c.setConnectOptions(readOnly ? timeout + QStringLiteral(";QSQLITE_OPEN_READONLY") : timeout);
    open_ = c.open();
    if (!open_)
        error_ = c.lastError().text();
}

SqliteFile::~SqliteFile()
{
    {
        // The handle lives in its own block because removeDatabase() needs every handle to the
        // connection gone. The false argument keeps Qt from opening the connection again on
        // lookup.
        QSqlDatabase c = QSqlDatabase::database(name_, false);
        c.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool SqliteFile::integrityCheck(QStringList *problems, QString *error) const
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!open_ || !q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // `problems` must not be null, though `error` may be. True means that the check ran; the file
    // is intact only if the list stays empty.
    problems->clear();
    while (q.next())
        if (q.value(0).toString() != u"ok")
            *problems << q.value(0).toString();
    return true;
}

QStringList SqliteFile::tableNames() const
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    QStringList tables;
    // An underscore is a wildcard in LIKE, hence the escape: sqlite_sequence is left out, while a
    // table named sqlitex is kept.
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid")))
        while (q.next())
            tables << q.value(0).toString();
    return tables;
}

QStringList SqliteFile::columnNames(const QString &table) const
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    QStringList columns;
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            columns << q.value(0).toString();
    return columns;
}

bool SqliteFile::storedTables(QMap<QString, QStringList> *tables, QString *error) const
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    tables->clear();
    if (!open_ || !q.exec(QStringLiteral("SELECT tabela, campo FROM %1 ORDER BY tabela, posicao")
                               .arg(quoted(StoredFieldsTable)))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Rows come sorted by position within a table, so appending keeps the fields in order.
    while (q.next())
        (*tables)[q.value(0).toString()] << q.value(1).toString();
    return true;
}

bool SqliteFile::reindexTable(const QString &table, QString *error) const
{
    return run(QSqlDatabase::database(name_, false), QStringLiteral("REINDEX ") + quoted(table), error);
}

bool SqliteFile::compact(QString *error) const
{
    return run(QSqlDatabase::database(name_, false), QStringLiteral("VACUUM"), error);
}

bool SqliteFile::snapshotTo(const QString &target, QString *error) const
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    // An SQLite without VACUUM INTO already rejects the statement here and throws; a failure to
    // write this particular copy shows up in exec() and returns false.
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        throw DataError(q.lastError().text());
    q.addBindValue(target);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool tableNames(Database &db, const QString &database, QStringList *tables, QString *error)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                             "AND table_type = 'BASE TABLE' ORDER BY table_name"));
    q.addBindValue(database);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Cleared only after the query succeeded, so a failure leaves the caller's list as it was.
    tables->clear();
    while (q.next())
        *tables << q.value(0).toString();
    return true;
}

bool reindexTable(Database &db, const QString &database, const QString &table, QString *error)
{
    return run(db.connection(), QStringLiteral("REINDEX TABLE ") + quoted(database) + u'.' + quoted(table), error);
}

bool compactTable(Database &db, const QString &database, const QString &table, QString *error)
{
    // PostgreSQL refuses VACUUM inside a transaction block, so none may be open on the connection.
    return run(db.connection(), QStringLiteral("VACUUM ANALYZE ") + quoted(database) + u'.' + quoted(table), error);
}

bool detachDatabase(Database &db, const QString &database, QString *error)
{
    // SQLite refuses this while a transaction is open on the attached database.
    return run(db.connection(), QStringLiteral("DETACH DATABASE ") + sql::id(database), error);
}

bool attachDatabase(Database &db, const QString &database, QString *error)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + sql::id(database));
    q.addBindValue(db.installation().databaseFile(database));
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool useRollbackJournal(Database &db, const QString &database, QString *error)
{
    // SQLite commits across attached files as one unit only with rollback journals; in WAL mode
    // each file is atomic by itself.
    return run(db.connection(), QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(sql::id(database)), error);
}

} // namespace fat::data
