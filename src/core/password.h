#pragma once

#include <QString>

namespace fat {

// Salted one-way hash of a password (Argon2id, libsodium's encoded form "$argon2id$...").
// Empty when hashing failed (out of memory); never store an empty hash.
QString hashPassword(const QString &password);

// Whether `password` matches `hash`; false for an empty or malformed hash.
bool verifyPassword(const QString &password, const QString &hash);

} // namespace fat
