#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

// The positions of the duplicata form's items: item k is the k-th row in table order.
TableDef parpduplTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parpdupl");
    t.fields = {number("numero", 3), text("campo", 35), number("linha", 2), number("coluna", 3), logical("imprimir")};
    t.key = {QStringLiteral("numero")};
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("parpdupl"), t.key, false}};
    return t;
}

// The positions of the bank-slip items, 27 per bank model.
TableDef parpbloqTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parpbloq");
    t.fields = {text("banco", 20),  number("numero", 3), text("campo", 35),
                number("linha", 2), number("coluna", 3), logical("imprimir")};
    t.key = {QStringLiteral("banco"), QStringLiteral("numero")};
    t.indexes = {{QStringLiteral("parpbloq"), t.key, true}};
    return t;
}

// The texts every bank slip carries; one record shared by all companies.
TableDef instrucaoTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("instrucao");
    t.fields = {text("locpag", 43),   text("instruc1", 43),      text("instruc2", 43), text("instruc3", 43),
                text("instruc4", 43), text("instruc5", 43),      number("percdesc", 6, 2), date("dlimite"),
                number("permanenc", 6, 2)};
    return t; // one record, no key
}

QList<TableDef> formPositionTables() { return {parpduplTable(), parpbloqTable(), instrucaoTable()}; }

} // namespace fat::data::tables
