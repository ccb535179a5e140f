#pragma once

// Helpers shared by the storage sources; not part of the API.

#include "data/error.h"

#include <QString>

namespace fat::data::sql {

// A quoted identifier, after checking it: "name".
inline QString id(const QString &name)
{
    return u'"' + checkedIdentifier(name) + u'"';
}

// "db"."table" from "db.table".
QString table(const QString &qualifiedName);

} // namespace fat::data::sql
