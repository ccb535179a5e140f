#pragma once

#include <QStringList>

namespace fat::data {

class Database;

// The shipped contents of parpdupl (18 items), parpbloq (27 items for each bank model) and
// instrucao (one record), read from the data file built into the program. Seeds a fresh
// installation, and at every start puts back what is missing: the items beyond the rows
// parpdupl has, each model's absent items, the instrucao record when there is none. Rows
// that are there are never changed. Tables not installed are left alone.
void seedFormPositions(Database &db, QStringList *changes = nullptr);
// True when nothing would be added.
bool formPositionsInPlace(Database &db);

// The bank-slip model names of the data file, in their order.
QStringList shippedSlipModels();

} // namespace fat::data
