#pragma once

#include "data/dictionary.h"

// The table declarations of each subsystem. Adding a table or a field is a matter of
// declaring it here; builtin.cpp hands every list to the dictionary.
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

// Every table above, in declaration order.
QList<TableDef> allTables();

} // namespace fat::data::tables
