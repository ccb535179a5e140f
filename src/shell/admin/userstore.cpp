/*
 * Reads and writes the rows of fatura.senhas, turning them into UserRecords with a readable login
 * and turning typed values back into the stored form. Reads pass through fromRow; new users,
 * ordinary or support, pass through insertRow, which scrambles the login and hashes the password.
 * Changes to an existing user first load the stored row, so that UserRules judges what the table
 * holds and not what the caller believes. The last-master test then runs inside the transaction
 * that does the write.
 */
#include "shell/admin/userstore.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "core/text.h"
#include "data/database.h"
#include "data/transaction.h"

#include <algorithm>

namespace fat::admin {

using fat::data::Row;
using fat::data::Table;
using fat::data::WriteResult;

namespace {
const QString Scramble = QStringLiteral("C");
const QString Unscramble = QStringLiteral("D");

// The names from fieldNames() serve as column names here and in fromRow, so a right added to that
// list needs a column of the same name in the table.
void setRights(Row &row, bool smaster, const UserRights &rights)
{
    row.set(QStringLiteral("smaster"), smaster);
    for (const QString &f : UserRights::fieldNames())
        row.set(f, rights.value(f));
}
} // namespace

UserRecord UserStore::fromRow(const Row &row)
{
    UserRecord u;
    u.id = row.id();
    u.login = fat::Criptografia(row.text(QStringLiteral("login")), Unscramble);
    // A login that unscrambles to a single blank is taken as an empty one.
    if (u.login == u" ")
        u.login.clear();
    u.suporte = row.logical(QStringLiteral("suporte"));
    u.smaster = row.logical(QStringLiteral("smaster"));
    for (const QString &f : UserRights::fieldNames())
        u.rights.set(f, row.logical(f));
    return u;
}

QList<UserRecord> UserStore::visible(const UserActor &actor) const
{
    QList<UserRecord> out;
    for (const Row &row : Table(db_, SenhasTable).rows()) {
        UserRecord u = fromRow(row);
        if (UserRules::canSee(actor, u.target()))
            out.append(u);
    }
    // The sort has to be done here because the stored logins are scrambled, so ordering by that
    // column would not follow the readable names. Being stable, it leaves logins that compare
    // equal in the order the table returned them.
    std::stable_sort(out.begin(), out.end(), [](const UserRecord &a, const UserRecord &b) {
        return fat::compareText(a.login, b.login) < 0;
    });
    return out;
}

QList<StoredLogin> UserStore::allLogins() const
{
    QList<StoredLogin> out;
    // Ordered by id because presalvaUsuario stops at the first matching login. Each row is passed
    // as live, so a match found there is reported as a duplicate.
    for (const Row &row : Table(db_, SenhasTable).rows(fat::data::Filter().orderBy({QStringLiteral("id")})))
        out.append({fromRow(row).login, true});
    return out;
}

// Scrambles the login searched for instead of unscrambling every row, so the search must go
// through the same storedLogin and Scramble steps as insertRow, or a stored user would not be
// found.
std::optional<UserRecord> UserStore::byLogin(const QString &login) const
{
    const auto row = Table(db_, SenhasTable).first(
        fat::data::Filter().equal(QStringLiteral("login"), fat::Criptografia(storedLogin(login), Scramble)));
    if (!row)
        return std::nullopt;
    return fromRow(*row);
}

std::optional<UserRecord> UserStore::byId(qint64 id) const
{
    const auto row = Table(db_, SenhasTable).byId(id);
    if (!row)
        return std::nullopt;
    return fromRow(*row);
}

WriteResult UserStore::insertRow(const QString &login, const QString &password, bool suporte, bool smaster,
                                 const UserRights &rights, qint64 *newId)
{
    if (isBlankPassword(password))
        return WriteResult::refused(WriteResult::Kind::InsertRefused, QStringLiteral("Senha - não informada."));
    const QString hash = fat::hashPassword(password);
    // An empty hash means the hashing failed; stopping here keeps a row without a usable password
    // out of the table.
    if (hash.isEmpty())
        return WriteResult::refused(WriteResult::Kind::Other, QStringLiteral("password hash failed"));
    Table senhas(db_, SenhasTable);
    Row row = senhas.blankRow();
    row.set(QStringLiteral("login"), fat::Criptografia(storedLogin(login), Scramble));
    row.set(QStringLiteral("senha"), hash);
    row.set(QStringLiteral("suporte"), suporte);
    setRights(row, smaster, rights);
    WriteResult r = senhas.insert(row);
    // The caller's newId is left untouched when the insert fails, and may be null when the id is
    // not wanted.
    if (r.ok() && newId)
        *newId = row.id();
    return r;
}

WriteResult UserStore::include(const UserActor &actor, const QString &login, const QString &password, bool smaster,
                               const UserRights &rights, qint64 *newId)
{
    if (!UserRules::canInclude(actor))
        return WriteResult::refused(WriteResult::Kind::InsertRefused, NoticeNotOthers);
    return insertRow(login, password, false, smaster, rights, newId);
}

// The password is required on every call, even when only rights change, since a blank one is
// refused. For an actor who is not a master, smaster and rights are ignored without an error: he
// can reach this point only for his own row, and just the password is set.
WriteResult UserStore::update(const UserActor &actor, qint64 id, const QString &password, bool smaster,
                              const UserRights &rights)
{
    const auto stored = byId(id);
    if (!stored)
        return WriteResult::refused(WriteResult::Kind::UpdateRefused, QStringLiteral("no such user"));
    const QString refusal = UserRules::editRefusal(actor, stored->target());
    if (!refusal.isEmpty())
        return WriteResult::refused(WriteResult::Kind::UpdateRefused, refusal);
    if (isBlankPassword(password))
        return WriteResult::refused(WriteResult::Kind::UpdateRefused, QStringLiteral("Senha - não informada."));
    const QString hash = fat::hashPassword(password);
    if (hash.isEmpty())
        return WriteResult::refused(WriteResult::Kind::Other, QStringLiteral("password hash failed"));
    // Only the id and the fields to change are set; login and suporte are not touched by an edit.
    Row row;
    row.setId(id);
    row.set(QStringLiteral("senha"), hash);
    if (UserRules::canChangeRights(actor))
        setRights(row, smaster, rights);
    // Checked on the stored rows inside the write, as the delete is, so that the installation
    // always keeps a master.
    fat::data::Transaction tx(db_);
    // Needed only when the flag would really be cleared: an actor who cannot change rights has no
    // smaster in the row, whatever he passed. Returning here leaves the transaction uncommitted.
    if (!smaster && UserRules::canChangeRights(actor) && isLastMaster(id))
        return WriteResult::refused(WriteResult::Kind::UpdateRefused, NoticeLastMasterKept);
    WriteResult r = Table(db_, SenhasTable).update(row);
    // A failed commit replaces the successful result, so the caller is not told that a change was
    // stored when it was not.
    if (r.ok() && !tx.commit())
        r = WriteResult::refused(WriteResult::Kind::Other, tx.error());
    return r;
}

WriteResult UserStore::remove(const UserActor &actor, qint64 id)
{
    const auto stored = byId(id);
    if (!stored)
        return WriteResult::refused(WriteResult::Kind::DeleteRefused, QStringLiteral("no such user"));
    if (!UserRules::canDelete(actor, stored->target()))
        return WriteResult::refused(WriteResult::Kind::DeleteRefused, NoticeNotOthers);
    // Checked and deleted in one transaction, so two stations cannot each delete one of the
    // last two masters.
    fat::data::Transaction tx(db_);
    if (isLastMaster(id))
        return WriteResult::refused(WriteResult::Kind::Other, NoticeLastMaster);
    WriteResult r = Table(db_, SenhasTable).remove(id);
    if (r.ok() && !tx.commit())
        r = WriteResult::refused(WriteResult::Kind::Other, tx.error());
    return r;
}

// Gives false for an unknown id, for a user who is not a master and for a support user, because
// losing any of these takes no ordinary master away. With ordinary masters 1 and 2, asking for 1
// counts one other and gives false; once 2 is gone the count is 0 and the answer is true.
bool UserStore::isLastMaster(qint64 id) const
{
    const auto stored = byId(id);
    if (!stored || !stored->smaster || stored->suporte)
        return false;
    const qint64 others = Table(db_, SenhasTable)
                              .count(fat::data::Filter()
                                         .equal(QStringLiteral("smaster"), true)
                                         .equal(QStringLiteral("suporte"), false)
                                         .add(QStringLiteral("id"), fat::data::Filter::Op::NotEqual,
                                              QVariant::fromValue<qlonglong>(id)));
    return others == 0;
}

// Sets suporte, which include() always passes as false, and ticks all the rights through
// applyMaster, so a right added to fieldNames() is given here too.
WriteResult UserStore::includeSupport(const QString &login, const QString &password)
{
    UserRights all;
    all.applyMaster(true);
    return insertRow(login, password, true, true, all, nullptr);
}

} // namespace fat::admin
