#pragma once

#include "data/table.h"
#include "shell/admin/userrules.h"

#include <QList>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::admin {

inline const QString SenhasTable = QStringLiteral("fatura.senhas");

// One user as the window shows it: the login unscrambled, never the password.
struct UserRecord
{
    qint64 id = 0;
    QString login;
    bool suporte = false;
    bool smaster = false;
    UserRights rights;

    UserTarget target() const { return {login, smaster, suporte}; }
};

// The users table: logins scrambled, passwords as salted one-way hashes. Every write checks
// the actor's rights again, whatever the window allowed.
class UserStore
{
public:
    explicit UserStore(fat::data::Database &db) : db_(db) {}

    static UserRecord fromRow(const fat::data::Row &row);

    // The rows the actor sees, by unscrambled login.
    QList<UserRecord> visible(const UserActor &actor) const;
    // Every stored login, unscrambled, for the duplicate test.
    QList<StoredLogin> allLogins() const;
    // The user whose stored login is storedLogin(login).
    std::optional<UserRecord> byLogin(const QString &login) const;
    std::optional<UserRecord> byId(qint64 id) const;

    // A new user (masters only): login scrambled, password hashed; suporte is never set here.
    fat::data::WriteResult include(const UserActor &actor, const QString &login, const QString &password,
                                   bool smaster, const UserRights &rights, qint64 *newId = nullptr);
    // A new password, and for masters the master flag and rights. Refused (NoticeLastMasterKept)
    // when it would untick the master flag of the last master who is not a maker-support user.
    fat::data::WriteResult update(const UserActor &actor, qint64 id, const QString &password, bool smaster,
                                  const UserRights &rights);
    // Refused (NoticeLastMaster) for the last master who is not a maker-support user.
    fat::data::WriteResult remove(const UserActor &actor, qint64 id);
    // Whether deleting this user would leave no master that is not a maker-support user.
    bool isLastMaster(qint64 id) const;

    // Maintenance: a maker-support user (support and master, every right).
    fat::data::WriteResult includeSupport(const QString &login, const QString &password);

private:
    fat::data::WriteResult insertRow(const QString &login, const QString &password, bool suporte, bool smaster,
                                     const UserRights &rights, qint64 *newId);

    fat::data::Database &db_;
};

} // namespace fat::admin
