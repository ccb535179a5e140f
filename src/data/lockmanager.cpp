/*
 * Grants row and table locks through a backend chosen at construction, PostgreSQL advisory locks
 * or byte ranges of a lock file, and records what was granted in `rows_` and `tables_`. A request
 * first consults that record, then tries the backend through retry(), and is recorded only on
 * success. In both backends a row holder shares the table's intent lock, which a table lock needs
 * exclusively. The record tells the backend when the first row must take the intent and when the
 * last must drop it.
 */
#include "data/lockmanager.h"

#include "data/database.h"
#include "data/error.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace fat::data {

namespace {

// Stable across processes (qHash is seeded per process).
quint32 nameHash(const QString &name)
{
    // FNV-1a over the UTF-8 bytes, wrapping modulo 2^32. Processes must compute the same number
    // for a table, or they would miss each other's locks.
    quint32 h = 2166136261u;
    for (char c : name.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

} // namespace

// `rowsHeld` and `tableHeld` describe this process's locks on the table before the call.
class LockManager::Backend
{
public:
    virtual ~Backend() = default;
    virtual bool tryRow(const QString &table, qint64 id, bool rowsHeld, bool tableHeld) = 0;
    // `otherRowsHeld` leaves out the row being released: with rows 4 and 9 held, releasing 4
    // passes true, then releasing 9 passes false.
    virtual void releaseRow(const QString &table, qint64 id, bool otherRowsHeld, bool tableHeld) = 0;
    virtual bool tryTable(const QString &table, bool rowsHeld) = 0;
    virtual void releaseTable(const QString &table, bool rowsHeld) = 0;
};

namespace {

// Session advisory locks: a row is (table, id); every row holder also holds the table's
// intent key shared, which a table lock takes exclusive. A session never conflicts with
// its own locks.
class PostgresLocks : public LockManager::Backend
{
public:
    explicit PostgresLocks(Database &db) : db_(db) {}

    bool tryRow(const QString &table, qint64 id, bool rowsHeld, bool) override
    {
        // The intent is taken once per table, with its first row: PostgreSQL counts repeated locks
        // of a session and would want as many unlocks.
        if (!rowsHeld && !call(QStringLiteral("pg_try_advisory_lock_shared(?)"), {intentKey(table)}))
            return false;
        if (call(QStringLiteral("pg_try_advisory_lock(?, ?)"), {tableKey(table), rowKey(id)}))
            return true;
        // An intent taken just for the refused row goes back, or it would block other processes'
        // table locks.
        if (!rowsHeld)
            call(QStringLiteral("pg_advisory_unlock_shared(?)"), {intentKey(table)});
        return false;
    }
    void releaseRow(const QString &table, qint64 id, bool otherRowsHeld, bool) override
    {
        call(QStringLiteral("pg_advisory_unlock(?, ?)"), {tableKey(table), rowKey(id)});
        if (!otherRowsHeld)
            call(QStringLiteral("pg_advisory_unlock_shared(?)"), {intentKey(table)});
    }
    bool tryTable(const QString &table, bool) override
    {
        return call(QStringLiteral("pg_try_advisory_lock(?)"), {intentKey(table)});
    }
    void releaseTable(const QString &table, bool) override
    {
        call(QStringLiteral("pg_advisory_unlock(?)"), {intentKey(table)});
    }

private:
    // A single 64-bit key, while rows use a pair of 32-bit keys: PostgreSQL keeps the two key
    // spaces apart, so intents and rows cannot collide.
    static QVariant intentKey(const QString &table) { return QVariant::fromValue<qlonglong>(nameHash(table)); }
    static QVariant tableKey(const QString &table)
    {
        return QVariant::fromValue<int>(static_cast<int>(nameHash(table) & 0x7fffffff));
    }
    static QVariant rowKey(qint64 id) { return QVariant::fromValue<int>(static_cast<int>(id & 0x7fffffff)); }

    bool call(const QString &fn, const QVariantList &args)
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT ") + fn, args);
        return q.next() && (q.value(0).isNull() || q.value(0).toBool());
    }
    Database &db_;
};

// Open-file-description locks on a lock file beside each database. Table t owns the bytes from
// hash(t) << 32: the first is its intent byte (read-locked by every row holder, write-locked by
// the table lock), then one byte per row id. The kernel drops them when the process ends.
class FileLocks : public LockManager::Backend
{
public:
    explicit FileLocks(Database &db) : db_(db) {}
    ~FileLocks() override
    {
        for (int fd : std::as_const(files_))
            ::close(fd);
    }

    bool tryRow(const QString &table, qint64 id, bool rowsHeld, bool tableHeld) override
    {
        const int fd = file(table);
        const off_t base = tableBase(table);
        // Under this process's table lock the intent byte is already write-locked; a read lock
        // would replace that and let other processes lock rows.
        const bool takeIntent = !rowsHeld && !tableHeld;
        if (takeIntent && !set(fd, F_RDLCK, base))
            return false;
        if (set(fd, F_WRLCK, base + 1 + (id & 0x7fffffff)))
            return true;
        if (takeIntent)
            set(fd, F_UNLCK, base);
        return false;
    }
    void releaseRow(const QString &table, qint64 id, bool otherRowsHeld, bool tableHeld) override
    {
        const int fd = file(table);
        const off_t base = tableBase(table);
        set(fd, F_UNLCK, base + 1 + (id & 0x7fffffff));
        if (!otherRowsHeld && !tableHeld)
            set(fd, F_UNLCK, base);
    }
    bool tryTable(const QString &table, bool) override
    {
        return set(file(table), F_WRLCK, tableBase(table));
    }
    void releaseTable(const QString &table, bool rowsHeld) override
    {
        // back to the shared intent while rows of the table are still held
        set(file(table), rowsHeld ? F_RDLCK : F_UNLCK, tableBase(table));
    }

private:
    static off_t tableBase(const QString &table)
    {
        // 24 bits of hash shifted by 32 stay below 2^56, within a signed 64-bit offset. Masked
        // hash 2 gives base 0x200000000 and puts row 5 at base + 6; the largest row offset, 2^31,
        // stays short of the next base.
        return static_cast<off_t>(nameHash(table) & 0xffffff) << 32;
    }
    static bool set(int fd, short type, off_t offset)
    {
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = offset;
        fl.l_len = 1;
        // Open file description locks require l_pid to be zero. F_OFD_SETLK does not wait: a
        // conflict fails at once and retry() does the waiting.
        fl.l_pid = 0;
        return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
    }
    int file(const QString &table)
    {
        const QString db = splitQualified(table).first;
        // One descriptor per database is kept until the backend goes: a second open would count as
        // another owner and conflict with the locks held here.
        auto it = files_.constFind(db);
        if (it != files_.constEnd())
            return it.value();
        const QString path = db_.installation().folderOf(db) + u'/' + db + QStringLiteral(".lck");
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw DataError(QStringLiteral("Não foi possível abrir o arquivo de bloqueios %1").arg(path));
        files_.insert(db, fd);
        return fd;
    }

    Database &db_;
    QHash<QString, int> files_;
};

} // namespace

LockManager::LockManager(Database &db) : db_(db)
{
    if (db.isPostgres())
        backend_ = std::make_unique<PostgresLocks>(db);
    else
        backend_ = std::make_unique<FileLocks>(db);
}

LockManager::~LockManager()
{
    // A release may throw, and an exception leaving a destructor would end the program.
    try {
        unlockAll();
    } catch (...) {
    }
}

bool LockManager::retry(const std::function<bool()> &attempt) const
{
    // Pauses fall between attempts, not after the last: 5 tries at 100 ms sleep 400 ms in all,
    // blocking the calling thread.
    for (int i = 0; i < tries_; ++i) {
        if (i > 0 && pauseMs_ > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs_));
        if (attempt())
            return true;
    }
    return false;
}

bool LockManager::lockRow(const QString &table, qint64 id)
{
    splitQualified(table);
    if (holdsRow(table, id))
        return true;
    const bool rowsHeld = !rows_.value(table).isEmpty();
    const bool tableHeld = tables_.contains(table);
    if (!retry([&] { return backend_->tryRow(table, id, rowsHeld, tableHeld); }))
        return false;
    rows_[table].insert(id);
    return true;
}

bool LockManager::lockTable(const QString &table)
{
    splitQualified(table);
    if (holdsTable(table))
        return true;
    const bool rowsHeld = !rows_.value(table).isEmpty();
    if (!retry([&] { return backend_->tryTable(table, rowsHeld); }))
        return false;
    tables_.insert(table);
    return true;
}

void LockManager::unlockRow(const QString &table, qint64 id)
{
    auto it = rows_.find(table);
    if (it == rows_.end() || !it->contains(id))
        return;
    it->remove(id);
    const bool others = !it->isEmpty();
    if (!others)
        rows_.erase(it);
    backend_->releaseRow(table, id, others, tables_.contains(table));
}

void LockManager::unlockTable(const QString &table)
{
    if (!tables_.remove(table))
        return;
    backend_->releaseTable(table, !rows_.value(table).isEmpty());
}

void LockManager::unlockAll(const QString &table)
{
    unlockTable(table);
    // A copy, because unlockRow() changes the set. The table lock went first, so a file lock is
    // back to the shared intent, which the last row then drops.
    const QSet<qint64> ids = rows_.value(table);
    for (qint64 id : ids)
        unlockRow(table, id);
}

void LockManager::unlockAll()
{
    // Names are copied before the loop empties the containers. A table with both kinds of lock
    // appears twice; its second pass finds nothing.
    const QStringList tables = QStringList(tables_.begin(), tables_.end()) + rows_.keys();
    for (const QString &t : tables)
        unlockAll(t);
}

bool LockManager::holdsRow(const QString &table, qint64 id) const
{
    auto it = rows_.constFind(table);
    return it != rows_.constEnd() && it->contains(id);
}

bool LockManager::holdsTable(const QString &table) const { return tables_.contains(table); }

} // namespace fat::data
