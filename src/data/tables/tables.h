#pragma once

#include "data/dictionary.h"

// The table declarations of each subsystem. Adding a table or a field is a matter of
// declaring it here; builtin.cpp hands every list to the dictionary.
namespace fat::data {
class Database;
}

namespace fat::data::tables {

// Shell and administration: senhas, parametr, parcomum, empresa, recupera.
QList<TableDef> shellTables();
TableDef parametrTable();
TableDef parcomumTable();

// Code tables and the other lookup tables.
QList<TableDef> lookupTables();

// Documents: invoices, their lines, titles, commissions, orders.
QList<TableDef> documentTables();
TableDef comissaoTable();

// Integration with the sibling systems.
QList<TableDef> integrationTables();
TableDef parintegTable();
// The sibling stock system's tables, the material compositions and the stock staging tables.
QList<TableDef> stockTables();
TableDef composicTable();

// Master records as far as the legacy import and the one-off programs write and read them.
// The master-record subsystem will own `clientes` and `forneced`; until then they are not
// among the built-in tables and are created on demand.
TableDef clientesTable();
TableDef fornecedTable();
// The stock balance per company and material: keys and `ulpc` (stockTables() adds the rest).
TableDef estoqueTable();
// Creates `geral.clientes` and `geral.forneced` where the installation lacks them.
void ensureLegacyTables(Database &db);

// Every table above, in declaration order.
QList<TableDef> allTables();

} // namespace fat::data::tables
