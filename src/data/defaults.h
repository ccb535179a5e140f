#pragma once

namespace fat::data {

class Database;

// Writes the records that a fresh installation starts with (the parameter records and the
// like). Called by Installation::create inside one transaction, after every table exists.
// Defined in defaults.cpp.
void seedFreshInstallation(Database &db);

class Row;
// The invoice print parameters an installation starts with (fatura.partnota): twenty item
// lines on the zambrelito form, which holds them, and two lines of 80 for the amount in words.
Row defaultPartnota();

} // namespace fat::data
