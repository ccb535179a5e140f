#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

// The invoice position table: row, column and print flag of each item of the form. Its
// rows come with the installation; no part of the system adds or removes one.
TableDef parpnotaTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parpnota");
    t.fields = {number("numero", 3), text("campo", 35), number("linha", 2), number("coluna", 3), logical("imprimir")};
    t.key = {QStringLiteral("numero")};
    t.indexes = {{QStringLiteral("parpnota"), t.key, true}};
    return t;
}

QList<TableDef> invoicePrintTables() { return {parpnotaTable()}; }

} // namespace fat::data::tables
