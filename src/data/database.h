#pragma once

#include "core/decimal.h"
#include "data/dictionary.h"
#include "data/installation.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3_stmt;
class QSqlQuery;

namespace fat::data {

class Database;
class LockManager;
class StatementCache;
struct SqlFailure;
class Row;
class Table;

enum class Backend { Sqlite, Postgres };

// One result row of Database::selectKept, valid only inside the call that hands it over.
// The typed readers give what Database::fromSql gives for a field of that type; on SQLite
// they read the library's statement directly.
class ResultRow
{
public:
    int count() const;
    // The value as stored.
    QVariant value(int column) const;
    bool isNull(int column) const;
    // Character and Memo: never null.
    QString text(int column) const;
    Decimal decimal(int column, int decimals) const;
    QDate date(int column) const;
    bool logical(int column) const;

private:
    friend class StatementCache;
    const Database *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;     // SQLite
    QSqlQuery *query_ = nullptr;       // the driver's statement, read as it goes
    const QVariant *values_ = nullptr; // otherwise: the row's values, fetched before
    int count_ = 0;
};

// What the row handler of Database::selectKept may do with the connection.
enum class RowHandler {
    // It may run other statements, the one being read included.
    RunsStatements,
    // It runs no statement of the connection until the read ends: on PostgreSQL the rows are
    // then handed over as the driver fetches them instead of all being fetched first.
    RunsNoStatements,
};

// PostgreSQL connection settings, read from the program's folder (conexao.ini, section
// [postgresql]: host, port, dbname, user, service, sslmode, sslcert, sslkey, sslrootcert,
// passfile, connect_timeout). A password is never accepted there: libpq finds it through
// its own means (password file, service file, peer or certificate authentication).
struct ConnectionSettings
{
    QHash<QString, QString> values;

    // Throws DataError on a password, an unknown key or a value that is not plain.
    static ConnectionSettings read(const QString &file);
    // From a libpq connection string "host=... port=... dbname=..." (tests).
    static ConnectionSettings fromConnectionString(const QString &text);
    // Written whole or not at all (throws DataError with the reason).
    void write(const QString &file) const;
    // Sets host, port, database, user and the other options on a QPSQL connection.
    void apply(QSqlDatabase &connection) const;
};

// An insert/update rule: returns an empty text to accept, else why the write is refused.
// `old` is nullptr for an insert.
using WriteRule = std::function<QString(Database &db, const Row &row, const Row *old)>;
// A delete rule of code: empty to accept, else why.
using DeleteCheck = std::function<QString(Database &db, const Row &row)>;

// The one connection of the process over geral, fatura and the sibling databases: SQLite
// files attached under their names, or schemas of one PostgreSQL database. SQL names tables
// as geral.x / fatura.x on both.
//
// Value representation (see toSql/fromSql):
//   Character, Memo  text (PostgreSQL: text COLLATE "C", so order is byte-wise)
//   Numeric          PostgreSQL numeric; SQLite integer holding value * 10^decimals, which is
//                    exact and sorts and compares numerically. Raw SQL over a numeric column
//                    must convert its results with decimalFromSql and bind with decimalToSql.
//   Date             PostgreSQL date; SQLite text yyyy-MM-dd; the empty date is NULL
//   Logical          PostgreSQL boolean; SQLite integer 0/1
//   Integer          bigint
class Database
{
public:
    // Opens the installation's databases (SQLite unless the program's folder holds a
    // connection settings file). The first database opened becomes current(). Throws DataError.
    explicit Database(const Installation &installation);
    // Same, first making the databases named in `create` (PostgreSQL schemas; SQLite files
    // already made by Installation::create) with their stored dictionaries.
    Database(const Installation &installation, const QStringList &create);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The process's connection. Throws DataError when none is open.
    static Database &current();
    static bool hasCurrent();
    static void setCurrent(Database *db);

    Backend backend() const { return backend_; }
    bool isPostgres() const { return backend_ == Backend::Postgres; }
    const Installation &installation() const { return installation_; }
    QSqlDatabase connection() const;
    QSqlQuery query() const { return QSqlQuery(connection()); }

    // Whether a database (geral, fatura, estoque, ...) is present. Absent is a state.
    bool hasDatabase(const QString &database) const;
    QStringList databases() const;

    // The installed layout, read from the stored dictionaries at open and kept in step by Schema.
    const Dictionary &dictionary() const { return dictionary_; }
    Dictionary &dictionary() { return dictionary_; }
    // Re-reads the stored dictionaries.
    void reloadDictionary();

    Table table(const QString &qualifiedName);
    LockManager &locks();

    // Prepares and runs `sql` with positional bound values; throws DataError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Same, returning false and the error instead of throwing.
    bool tryExec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error);
    // Prepares and runs a SELECT with positional bound values, always as one prepared
    // statement; sets `columns`, then hands over each row in order. False with the driver's
    // message in `error` instead of throwing.
    bool selectRows(const QString &sql, const QVariantList &values, QStringList *columns,
                    const std::function<void(const QVariantList &row)> &row, QString *error);
    // A SELECT repeated often (per run, per row) through a statement kept prepared for the
    // connection, as the write path keeps its own: dropped when it fails, forgotten when the
    // layout changes, the dictionary is read again or the connection closes. `row` gets each
    // result row in order; it may run other statements, this one included. False with the
    // backend's message in `error`.
    // With RowHandler::RunsNoStatements `row` promises to run no statement meanwhile; a
    // statement run through the storage layer meanwhile fails the read.
    bool selectKept(const QString &sql, const QVariantList &values, const std::function<void(const ResultRow &row)> &row,
                    QString *error, RowHandler handler = RowHandler::RunsStatements);
    // A write repeated often (row after row) through a kept statement, as Table's own
    // writes go. False with the backend's message in `error`.
    bool execKept(const QString &sql, const QVariantList &values, QString *error);

    // Conversion of application values (QString, Decimal, QDate, bool, qint64) to and from
    // what the backend stores. toSql cuts and rounds as the field says; it does not check
    // widths (Table does).
    QVariant toSql(const FieldDef &field, const QVariant &value) const;
    QVariant fromSql(const FieldDef &field, const QVariant &stored) const;
    QVariant decimalToSql(const Decimal &value, int decimals) const;
    Decimal decimalFromSql(const QVariant &stored, int decimals) const;
    // SQL expression for a literal 10^decimals step of a numeric field (counters).
    QString numericUnit(int decimals) const;

    // Rules of code, per qualified table, checked inside the write's transaction.
    void setInsertRule(const QString &table, WriteRule rule);
    void setUpdateRule(const QString &table, WriteRule rule);
    void setDeleteCheck(const QString &table, DeleteCheck check);
    const WriteRule *insertRule(const QString &table) const;
    const WriteRule *updateRule(const QString &table) const;
    const DeleteCheck *deleteCheck(const QString &table) const;

    // Inside the open transaction, on PostgreSQL: waits until no other connection holds the
    // work named `what` ("geral.clientes:7", a numbering, a month's posting), then holds it to
    // the end of this transaction (an advisory lock on a stable hash of the name). SQLite
    // writers are one at a time already: nothing to do there.
    void serialise(const QString &what);

    // A statement that waited for another connection's lock past the bound (SQLite's busy
    // timeout, PostgreSQL's lock_timeout, both 15 s) fails with this text, whatever the backend.
    static const QString &busyText();
    // Whether a backend's error code (SQLite result code, PostgreSQL SQLSTATE) is such a wait.
    static bool isBusyCode(const QString &nativeCode);
    static constexpr int LockWaitMs = 15000;

    // Transaction depth (0 = none open).
    int transactionDepth() const { return depth_; }

private:
    friend class Transaction;
    friend class Table;
    friend class Schema;
    void open(const QStringList &create);
    // Runs `sql` as a statement kept prepared for the connection (the write path's own
    // statements); rows, when given, get the result rows.
    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure);
    // Rows changed by the last statement run().
    qint64 changedRows() const;
    // Same for an INSERT, giving the new row's id.
    bool runInsert(const QString &sql, const QVariantList &values, qint64 *id, SqlFailure *failure);
    // Drops the kept statements: the layout changed or databases were detached.
    void forgetStatements();
    // toSql of a value already normalised for the field.
    QVariant storedForm(const FieldDef &field, const QVariant &normalised) const;
    void openSqlite(const QStringList &create);
    void openPostgres(const QStringList &create);
    // Throws when `database` lacks the stored dictionary and is not being made now.
    void refuseForeign(const QString &database, const QStringList &create);
    // One level of transaction: BEGIN at the outside, a savepoint inside.
    void begin();
    bool commitLevel(QString *error);
    void rollbackLevel();

    Installation installation_;
    Backend backend_ = Backend::Sqlite;
    QString connectionName_;
    QStringList databases_;
    Dictionary dictionary_;
    std::unique_ptr<LockManager> locks_;
    std::unique_ptr<StatementCache> statements_;
    QHash<QString, WriteRule> insertRules_;
    QHash<QString, WriteRule> updateRules_;
    QHash<QString, DeleteCheck> deleteChecks_;
    int depth_ = 0;
    // PostgreSQL: the savepoint whose RELEASE is still to be sent (0 = none). It goes with
    // the next savepoint's statement, or the end of the transaction makes it needless: a
    // write inside a transaction then costs one round trip less.
    int releasePending_ = 0;
};

} // namespace fat::data
