#pragma once

#include <QString>
#include <stdexcept>

namespace fat::data {

// A fault of the storage layer itself (no connection, unknown table, bad identifier,
// failed schema change). Refused writes are not errors: they come back as WriteResult.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// Whether `name` may be used as an SQL identifier: [a-z_][a-z0-9_]*.
bool isValidIdentifier(const QString &name);
// Throws DataError unless `name` is a valid identifier.
const QString &checkedIdentifier(const QString &name);

} // namespace fat::data
