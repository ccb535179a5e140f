#pragma once

#include "data/table.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {

class Database;

// What the gateways to the sibling systems (accounts, stock) do the same way.

// Every table named ("base.table") is in the dictionary and its database is attached.
bool tablesPresent(const Database &db, const QStringList &tables);

// Inside the open transaction: on PostgreSQL, waits for the station that holds the numbering
// named `what` until it commits (SQLite serialises writers already), so stations rarely meet
// at the unique key.
void lockNumbering(Database &db, const QString &what);

// Writes numbered rows in a transaction: `write` runs in a fresh one each attempt and is run
// again after a duplicate number, up to `attempts` times, when the transaction is our own
// (an outer one cannot be started again).
struct NumberedWrite
{
    bool ok = false;
    QString why;
};
NumberedWrite writeNumbered(Database &db, int attempts, const std::function<WriteResult()> &write);

// Runs `work` in a transaction and commits it; a failed step or commit is a refusal with its
// detail, the work rolled back.
WriteResult inTransaction(Database &db, const std::function<WriteResult()> &work);

} // namespace fat::data
