#pragma once

#include "data/dictionary.h"

namespace fat::data {
class Database;
}

namespace fat::datacare {

// The fields of the customers, suppliers and stock balances that the legacy import and the
// one-off programs write and read. The master-record subsystem will own `clientes` and
// `forneced`; until then they are declared here.
fat::data::TableDef clientesTable();
fat::data::TableDef fornecedTable();
// The sibling stock system's balance per company and material (only `ulpc` is written).
fat::data::TableDef estoqueTable();

// Creates `geral.clientes` and `geral.forneced` where the installation lacks them.
void ensureLegacyTables(fat::data::Database &db);

} // namespace fat::datacare
