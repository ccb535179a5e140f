#pragma once

#include <QString>
#include <cstdio>

namespace fat::data {
class Database;
}

namespace fat::maintenance {

// Reads a password from `in`: without echo when it is a terminal (asked twice, both must
// match), else one line. Empty when nothing could be read or the two differ.
QString readPassword(std::FILE *in, std::FILE *prompt);

// Adds a maker-support user (support and master, every right). Empty on success, else why.
QString createSupportUser(fat::data::Database &db, const QString &login, const QString &password);

// Sets the installation's locking mode, parametr.redemono: "S", "R" or "N" (no explicit
// locks). Empty on success, else why.
QString setRedemono(fat::data::Database &db, const QString &letter);

// Registers "cria-suporte <login>" and "redemono <S|R|N>" in the command table.
void registerAdminCommands();

} // namespace fat::maintenance
