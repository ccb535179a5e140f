#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fat::admin {

// The logged-in user as the users window judges him: his login (unscrambled) and the two
// privileges he logged in with.
struct UserActor
{
    QString login;
    bool master = false;
    bool suporte = false;
};

// One row of senhas as the rules see it (login unscrambled).
struct UserTarget
{
    QString login;
    bool master = false;
    bool suporte = false;
};

inline const QString NoticeNotOthers =
    QStringLiteral("Usuário NÃO tem permissão para alterar outros Usuários");
inline const QString NoticeNotOtherMaster =
    QStringLiteral("Senha Master NÃO Altera outra Senha Master");
inline const QString NoticeUserLocked = QStringLiteral("Usuário sendo utilizado por outra estação");

// The rights rules of the users window.
class UserRules
{
public:
    // A row is the user's own only when the logins are equal in full (ANA is not ANABELA).
    static bool isOwnRow(const UserActor &actor, const UserTarget &row);
    // Maker-support rows are hidden from every user who is not one.
    static bool canSee(const UserActor &actor, const UserTarget &row);
    // Empty when the edit may start, else the timed notice that refuses it.
    static QString editRefusal(const UserActor &actor, const UserTarget &row);
    static bool canInclude(const UserActor &actor) { return actor.master; }
    // A master may delete any row he sees, his own and other masters' included.
    static bool canDelete(const UserActor &actor, const UserTarget &row)
    {
        return actor.master && canSee(actor, row);
    }
    // Only masters give rights and the master flag.
    static bool canChangeRights(const UserActor &actor) { return actor.master; }
};

// The eight rights of a user, in the order of the window's frame.
struct UserRights
{
    bool notas = false;
    bool fichas = false;
    bool pedidos = false;
    bool duplicat = false;
    bool relats = false;
    bool cadastros = false;
    bool consultas = false;
    bool integra = false;

    static QStringList fieldNames();
    bool value(const QString &field) const;
    void set(const QString &field, bool on);
    // Leaving a ticked "Senha Master" ticks every right; unticking it changes none.
    void applyMaster(bool masterTicked);
    bool operator==(const UserRights &) const = default;
};

// A password of nothing but blanks is no password, for the users window and the first master alike.
bool isBlankPassword(const QString &password);

// The timed notice of a delete refused because no other master would remain.
inline const QString NoticeLastMaster =
    QStringLiteral("Usuário é o único Senha Master: não pode ser excluído.");
// Likewise for taking "Senha Master" away from the last master.
inline const QString NoticeLastMasterKept =
    QStringLiteral("Usuário é o único Senha Master: não pode deixar de ser Senha Master.");

// The form in which a typed login is stored and compared for duplicates: blanks at both ends
// dropped. The login dialog strips only trailing blanks, so a name typed with leading blanks
// is another name there.
QString storedLogin(const QString &typed);

// One stored login, unscrambled, for the duplicate test of an inclusion.
struct StoredLogin
{
    QString login;
    bool live = true;
};

// What the users window's presalva is given.
struct UserSaveInput
{
    bool including = false;
    QString newLogin;
    QString password;
    QString confirmation;
};

struct CheckMessage
{
    QString title;
    QString text;
};

// The checks of a users save, every one run and reported in order; empty means tudo_ok.
QList<CheckMessage> presalvaUsuario(const UserSaveInput &input, const QList<StoredLogin> &rows);

} // namespace fat::admin
