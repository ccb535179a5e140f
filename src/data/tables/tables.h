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
// The unique index of nota on company, direction and number.
inline const QString NotaDirectionIndex = QStringLiteral("notadir");
// Width of the lines' unit prices (compedi, compnota) at six decimals: ten integer digits.
inline constexpr int PriceWidth = 17;
// Rows that invoices and their lines keep from being deleted, in tables declared elsewhere:
// (holder's parent table, rule). Added to the parent wherever it is declared.
QList<std::pair<QString, DeleteRule>> invoiceHolds();

// Integration with the sibling systems.
QList<TableDef> integrationTables();
TableDef parintegTable();
// The sibling stock system's tables, the material compositions and the stock staging tables.
QList<TableDef> stockTables();
TableDef composicTable();
QList<TableDef> accountsTables(); // the accounts system's titles and pick lists, intpagar, intreceb
// The fiscal books' tables (escrita.saidas, escrita.entradas) and their staging tables in fatura.
QList<TableDef> fiscalTables();

// Master records: materials with their suppliers, suppliers and commissioned agents.
QList<TableDef> masterTables();
TableDef materialTable();
TableDef fornmateTable();
TableDef fornecedTable();
TableDef comissioTable();
// The customers (common to every company) and their usual materials.
TableDef clientesTable();
TableDef prodclieTable();
// The stock balance per company and material: keys and `ulpc` (stockTables() adds the rest).
TableDef estoqueTable();
// Creates `geral.clientes` and `geral.forneced` where the installation lacks them.
void ensureLegacyTables(Database &db);

// The print positions of the duplicata and bank-slip forms, and the bank slips' texts.
QList<TableDef> formPositionTables();
TableDef parpduplTable();
TableDef parpbloqTable();
TableDef instrucaoTable();

// The invoice position table parpnota.
QList<TableDef> invoicePrintTables();
// Every table above, in declaration order.
QList<TableDef> allTables();

} // namespace fat::data::tables
