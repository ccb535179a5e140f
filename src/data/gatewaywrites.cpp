/*
 * Wraps writes in transactions and turns a DataError thrown inside them into a failed result with
 * its message, so callers test a return value. writeNumbered adds a retry for numbers already
 * taken.
 */
#include "data/gatewaywrites.h"

#include "data/database.h"
#include "data/error.h"
#include "data/transaction.h"

namespace fat::data {

namespace {

WriteResult refusal(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

} // namespace

bool tablesPresent(const Database &db, const QStringList &tables)
{
    for (const QString &t : tables)
        if (!db.hasDatabase(t.section(u'.', 0, 0)) || !db.dictionary().contains(t))
            return false;
    return true;
}

void lockNumbering(Database &db, const QString &what)
{
    db.serialise(what);
}

NumberedWrite writeNumbered(Database &db, int attempts, const std::function<WriteResult()> &write)
{
    // Only a transaction of our own can be started again after a duplicate number.
    const bool own = db.transactionDepth() == 0;
    QString why;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            Transaction tx(db);
            const WriteResult w = write();
            if (!w) {
                tx.rollback();
                why = w.detail;
                // With 3 attempts, two duplicates and then a success give ok; three duplicates
                // return the last detail. Another refusal ends at once, as does a failed commit.
                // The function must pick its number anew on each run, or it meets the same
                // duplicate.
                if (w.kind == WriteResult::Kind::DuplicateKey && own)
                    continue;
                return {false, why};
            }
            if (!tx.commit())
                return {false, tx.error()};
            return {true, QString()};
        } catch (const DataError &e) {
            return {false, e.message()};
        }
    }
    return {false, why};
}

WriteResult inTransaction(Database &db, const std::function<WriteResult()> &work)
{
    try {
        Transaction tx(db);
        // Returning here leaves the transaction uncommitted.
        if (WriteResult w = work(); !w)
            return w;
        if (!tx.commit())
            return refusal(tx.error());
        return {};
    } catch (const DataError &e) {
        return refusal(e.message());
    }
}

} // namespace fat::data
