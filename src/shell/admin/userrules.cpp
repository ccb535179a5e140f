/*
 * Decides which user rows an actor may see or edit, and checks the input of a user save. The
 * functions work on the values they are given: no database is read here, and a set of rights
 * changes only through the UserRights it belongs to. Refusals come back as the text to show, so an
 * empty string or an empty list means go ahead.
 */
#include "shell/admin/userrules.h"

namespace fat::admin {

namespace {
const QString AttentionDots = QStringLiteral("Atenção ...");
}

bool UserRules::isOwnRow(const UserActor &actor, const UserTarget &row)
{
    return row.login == actor.login;
}

bool UserRules::canSee(const UserActor &actor, const UserTarget &row)
{
    return actor.suporte || !row.suporte;
}

// The order of the tests matters. The own row is settled before the master tests, so a plain user
// may edit himself and a master is not stopped by his own master flag. Master ANA, not suporte,
// editing master BIA falls through to the last test and gets NoticeNotOtherMaster.
QString UserRules::editRefusal(const UserActor &actor, const UserTarget &row)
{
    if (!canSee(actor, row))
        return NoticeNotOthers;
    if (isOwnRow(actor, row))
        return QString();
    if (!actor.master)
        return NoticeNotOthers;
    if (actor.suporte)
        return QString();
    if (row.master)
        return NoticeNotOtherMaster;
    return QString();
}

// These names are also the keys of value() and set(): a name unknown there reads as false and is
// ignored when set.
QStringList UserRights::fieldNames()
{
    return {QStringLiteral("notas"),     QStringLiteral("fichas"),    QStringLiteral("pedidos"),
            QStringLiteral("duplicat"),  QStringLiteral("relats"),    QStringLiteral("cadastros"),
            QStringLiteral("consultas"), QStringLiteral("integra")};
}

bool UserRights::value(const QString &field) const
{
    if (field == u"notas") return notas;
    if (field == u"fichas") return fichas;
    if (field == u"pedidos") return pedidos;
    if (field == u"duplicat") return duplicat;
    if (field == u"relats") return relats;
    if (field == u"cadastros") return cadastros;
    if (field == u"consultas") return consultas;
    if (field == u"integra") return integra;
    return false;
}

void UserRights::set(const QString &field, bool on)
{
    if (field == u"notas") notas = on;
    else if (field == u"fichas") fichas = on;
    else if (field == u"pedidos") pedidos = on;
    else if (field == u"duplicat") duplicat = on;
    else if (field == u"relats") relats = on;
    else if (field == u"cadastros") cadastros = on;
    else if (field == u"consultas") consultas = on;
    else if (field == u"integra") integra = on;
}

void UserRights::applyMaster(bool masterTicked)
{
    if (!masterTicked)
        return;
    for (const QString &f : fieldNames())
        set(f, true);
}

bool isBlankPassword(const QString &password)
{
    return password.trimmed().isEmpty();
}

QString storedLogin(const QString &typed)
{
    return typed.trimmed();
}

QList<CheckMessage> presalvaUsuario(const UserSaveInput &input, const QList<StoredLogin> &rows)
{
    QList<CheckMessage> out;
    if (input.including) {
        const QString typed = storedLogin(input.newLogin);
        if (typed.isEmpty()) {
            out.append({AttentionDots, QStringLiteral("Usuário - não informado.")});
        } else {
            for (const StoredLogin &row : rows) {
                // Both sides are trimmed but case counts: a typed " ANA " matches a stored ANA,
                // not Ana.
                if (storedLogin(row.login) != typed)
                    continue;
                // Only the first row found counts.
                if (row.live)
                    out.append({AttentionDots, QStringLiteral("Usuário %1 já cadastrado.").arg(typed)});
                // A first match that is not live ends the search too, without a message.
                break;
            }
        }
    }
    // Tested apart from the confirmation below: a blank password with a different confirmation
    // gives two messages.
    if (isBlankPassword(input.password))
        out.append({AttentionDots, QStringLiteral("Senha - não informada.")});
    if (input.confirmation != input.password)
        out.append({AttentionDots, QStringLiteral("Senha de confimação diferente")});
    return out;
}

} // namespace fat::admin
