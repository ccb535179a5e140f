#include "data/transaction.h"

#include "data/database.h"
#include "data/error.h"

namespace fat::data {

Transaction::Transaction(Database &db) : db_(db)
{
    outer_ = db_.transactionDepth() == 0;
    db_.begin();
}

Transaction::Transaction() : Transaction(Database::current()) {}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

bool Transaction::commit()
{
    if (!active_) {
        error_ = QStringLiteral("Transação já encerrada");
        return false;
    }
    active_ = false;
    return db_.commitLevel(&error_);
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    db_.rollbackLevel();
}

void Database::begin()
{
    if (depth_ == 0) {
        // IMMEDIATE takes the write lock up front: a deferred transaction that reads and then
        // writes can deadlock against another process's and fail at once.
        exec(backend_ == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

bool Database::commitLevel(QString *error)
{
    if (depth_ <= 0) {
        if (error)
            *error = QStringLiteral("Nenhuma transação aberta");
        return false;
    }
    --depth_;
    QSqlQuery q(connection());
    if (depth_ > 0) {
        if (tryExec(q, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_), {}, error))
            return true;
        QSqlQuery r(connection());
        tryExec(r, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_), {}, nullptr);
        return false;
    }
    if (tryExec(q, QStringLiteral("COMMIT"), {}, error))
        return true;
    QSqlQuery r(connection());
    tryExec(r, QStringLiteral("ROLLBACK"), {}, nullptr);
    return false;
}

void Database::rollbackLevel()
{
    if (depth_ <= 0)
        return;
    --depth_;
    QSqlQuery q(connection());
    if (depth_ > 0) {
        tryExec(q, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_), {}, nullptr);
        QSqlQuery r(connection());
        tryExec(r, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_), {}, nullptr);
    } else {
        tryExec(q, QStringLiteral("ROLLBACK"), {}, nullptr);
    }
}

} // namespace fat::data
