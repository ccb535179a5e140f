/*
 * Tests a name character by character against a fixed ASCII set and turns a failure into a
 * DataError that quotes the name.
 */
#include "data/error.h"

namespace fat::data {

bool isValidIdentifier(const QString &name)
{
    // PostgreSQL keeps 63 bytes of an identifier; the characters accepted below take one byte
    // each, so 63 characters fit exactly.
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

const QString &checkedIdentifier(const QString &name)
{
    if (!isValidIdentifier(name))
        throw DataError(QStringLiteral("Nome inválido para a base de dados: \"%1\"").arg(name));
    // The caller's own reference comes back, so a temporary passed in lives only to the end of
    // that expression.
    return name;
}

} // namespace fat::data
