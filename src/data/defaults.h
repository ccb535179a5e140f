#pragma once

namespace fat::data {

class Database;

// Writes the records that a fresh installation starts with (the parameter records and the
// like). Called by Installation::create inside one transaction, after every table exists.
// Defined in defaults.cpp.
void seedFreshInstallation(Database &db);

} // namespace fat::data
