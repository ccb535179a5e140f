#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace fat::data {

class Database;

// Record and table locks of this process. A lock is held by the process and dies with it,
// even by a crash: PostgreSQL session advisory locks, or for SQLite byte-range locks (open
// file description locks) on a lock file beside the database. A failed attempt is retried
// (5 tries by default) with a short pause. A table lock is refused while another process
// holds a row of the table, and a row lock while another process holds the table lock. A
// lock this process already holds is granted again at once (locks are not counted: one
// unlock releases it).
class LockManager
{
public:
    explicit LockManager(Database &db);
    ~LockManager();

    // `table` is qualified ("geral.categori").
    bool lockRow(const QString &table, qint64 id);
    bool lockTable(const QString &table);
    void unlockRow(const QString &table, qint64 id);
    void unlockTable(const QString &table);
    // Every lock of this process on `table` (a window releasing its locks).
    void unlockAll(const QString &table);
    void unlockAll();

    bool holdsRow(const QString &table, qint64 id) const;
    bool holdsTable(const QString &table) const;

    void setTries(int tries) { tries_ = tries < 1 ? 1 : tries; }
    int tries() const { return tries_; }
    void setPauseMs(int ms) { pauseMs_ = ms < 0 ? 0 : ms; }
    int pauseMs() const { return pauseMs_; }

    class Backend; // one per storage backend

private:
    bool retry(const std::function<bool()> &attempt) const;

    Database &db_;
    std::unique_ptr<Backend> backend_;
    QHash<QString, QSet<qint64>> rows_;
    QSet<QString> tables_;
    int tries_ = 5;
    int pauseMs_ = 100;
};

} // namespace fat::data
