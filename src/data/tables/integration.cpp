/*
 * Declares the one-record parinteg table and joins every subsystem's table list into the single
 * list that declareBuiltinTables adds to the dictionary.
 */
#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

TableDef parintegTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parinteg");
    // The delete rules of tipomov and natopera in lookupTables name tmov and natopera here, so a
    // rename must reach those rules too.
    t.fields = {
        number("tipodeb", 2), number("refex", 2),   text("numr", 9),  text("descricao", 40),
        number("tipocobr", 2), text("grup", 15),    text("cctp", 5),  text("tmov", 3),
        text("tdoc", 3),      number("natopera", 5), number("frete", 1), number("numeos", 10),
    };
    return t; // one record, no key
}

QList<TableDef> integrationTables() { return {parintegTable()}; }

QList<TableDef> allTables()
{
    // Tables enter the dictionary in this order.
    return shellTables() + lookupTables() + masterTables() + documentTables() + integrationTables() + stockTables()
        + formPositionTables() + accountsTables() + fiscalTables() + invoicePrintTables();
}

} // namespace fat::data::tables
