#include "data/transaction.h"

#include "data/database.h"
#include "data/error.h"
#include "data/statements_p.h"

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

namespace {

QString savepointName(const char *verb, int depth)
{
    return QString::fromLatin1(verb) + QStringLiteral(" sp") + QString::number(depth);
}

} // namespace

void Database::begin()
{
    SqlFailure failure;
    bool ok;
    if (depth_ == 0) {
        // IMMEDIATE takes the write lock up front: a deferred transaction that reads and then
        // writes can deadlock against another process's and fail at once.
        ok = run(backend_ == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {}, nullptr,
                 &failure);
    } else {
        QString text = savepointName("SAVEPOINT", depth_);
        if (releasePending_ > 0)
            text = savepointName("RELEASE SAVEPOINT", releasePending_) + QStringLiteral("; ") + text;
        releasePending_ = 0;
        ok = run(text, {}, nullptr, &failure);
    }
    if (!ok)
        throw DataError(failure.message);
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
    SqlFailure failure;
    if (depth_ > 0) {
        if (backend_ == Backend::Postgres && !statements_->transactionSpoilt()) {
            // a RELEASE of a sound savepoint cannot fail: sent later (it also releases the
            // savepoints made after this one, whose RELEASE may be pending)
            releasePending_ = depth_;
            return true;
        }
        releasePending_ = 0;
        if (run(savepointName("RELEASE SAVEPOINT", depth_), {}, nullptr, &failure))
            return true;
        if (error)
            *error = failure.message;
        run(savepointName("ROLLBACK TO SAVEPOINT", depth_), {}, nullptr, nullptr);
        return false;
    }
    releasePending_ = 0;
    if (statements_->transactionSpoilt()) {
        // PostgreSQL would answer the COMMIT with a rollback, and no error
        if (error)
            *error = QStringLiteral("Transação desfeita: um comando dentro dela falhou");
        run(QStringLiteral("ROLLBACK"), {}, nullptr, nullptr);
        return false;
    }
    if (run(QStringLiteral("COMMIT"), {}, nullptr, &failure))
        return true;
    if (error)
        *error = failure.message;
    run(QStringLiteral("ROLLBACK"), {}, nullptr, nullptr);
    return false;
}

void Database::rollbackLevel()
{
    if (depth_ <= 0)
        return;
    --depth_;
    // a pending RELEASE is of a savepoint made after this one: rolled back with it
    releasePending_ = 0;
    if (depth_ > 0 && backend_ == Backend::Postgres) {
        // one round trip for both
        run(savepointName("ROLLBACK TO SAVEPOINT", depth_) + QStringLiteral("; ")
                + savepointName("RELEASE SAVEPOINT", depth_),
            {}, nullptr, nullptr);
    } else if (depth_ > 0) {
        run(savepointName("ROLLBACK TO SAVEPOINT", depth_), {}, nullptr, nullptr);
        run(savepointName("RELEASE SAVEPOINT", depth_), {}, nullptr, nullptr);
    } else {
        run(QStringLiteral("ROLLBACK"), {}, nullptr, nullptr);
    }
}

} // namespace fat::data
