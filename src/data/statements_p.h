#pragma once

// The storage layer's own statements; not part of the API.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace fat::data {

class Database;
class ResultRow;
enum class RowHandler;

// Why a statement failed, as the backend says it.
struct SqlFailure
{
    QString message;    // the backend's text followed by the statement
    QString nativeCode; // SQLite extended result code, PostgreSQL SQLSTATE
    bool duplicate = false; // a unique index refused the row
};

// The prepared statements of one connection, kept by their SQL text so that a write
// repeated (a row after row, a savepoint after savepoint) is prepared once. On SQLite the
// statements are the library's own, bound and stepped directly: the generic driver layer
// costs several times the statement itself. A statement that fails is dropped, so that
// the next use prepares it anew; SQLite prepares a kept statement again by itself when
// the schema changes, and schema operations of this connection forget every statement
// (forget()) so PostgreSQL never runs a plan made for an older layout.
class StatementCache
{
public:
    StatementCache(const QSqlDatabase &connection, bool sqlite);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Runs `sql` with positional values; appends each result row to `rows` when given.
    // On SQLite `sql` is one statement; on PostgreSQL a text without values may hold several.
    // False with `failure` set when it failed.
    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure);
    // Runs a SELECT through a kept statement, handing each row to `row`: on SQLite as it is
    // read, the statement being out of the cache meanwhile, so that `row` may run it again
    // (a statement of its own) or forget every statement; elsewhere once all are fetched,
    // unless `handler` says `row` runs no statement: then as the driver fetches them.
    bool select(const Database &db, const QString &sql, const QVariantList &values,
                const std::function<void(const ResultRow &)> &row, SqlFailure *failure, RowHandler handler);
    // Runs an INSERT and gives the new row's id: on SQLite the statement as it is, the id
    // being the connection's last row id (RETURNING costs SQLite a temporary table per
    // row); elsewhere the statement followed by RETURNING "id".
    bool insert(const QString &sql, const QVariantList &values, qint64 *id, SqlFailure *failure);
    // Whether a failed statement has spoilt the open transaction, so that its COMMIT would
    // only roll it back (PostgreSQL; SQLite undoes a failed statement alone).
    bool transactionSpoilt() const;
    // Rows changed by the last statement that ran.
    qint64 changes() const;
    // Drops every kept statement (schema changed, databases detached, connection closing).
    void forget();

    int size() const;

private:
    struct Sqlite;
    struct Driver;
    std::unique_ptr<Sqlite> sqlite_;
    std::unique_ptr<Driver> driver_;
};

} // namespace fat::data
