#pragma once

#include <QString>

namespace fat::data {

class Database;

// One transaction over every attached database. A Transaction opened while another is open
// joins it as a savepoint: its commit keeps its work for the outer commit, its rollback undoes
// only its own work. Not committed by the end of its scope means rolled back.
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(); // on Database::current()
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False (with error()) when the commit failed; the work is then rolled back.
    bool commit();
    void rollback();
    bool isOuter() const { return outer_; }
    bool isActive() const { return active_; }
    QString error() const { return error_; }

private:
    Database &db_;
    bool outer_ = false;
    bool active_ = true;
    QString error_;
};

} // namespace fat::data
