#pragma once

#include "data/table.h"

#include <QString>

namespace fat::data {

class Database;

// Takes the next number of a counter field (`numeronot` of the one row of fatura.parametr,
// say) by one atomic UPDATE ... + 1 inside the caller's transaction (or one of its own when
// none is open), and returns the number taken. `where` picks the row when the table holds
// more than one. Throws DataError when no row matches or the number no longer fits the field.
qint64 takeNext(Database &db, const QString &table, const QString &field, const Filter &where = {});

} // namespace fat::data
