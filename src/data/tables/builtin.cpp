#include "data/dictionary.h"
#include "data/tables/tables.h"

namespace fat::data {

void declareBuiltinTables(Dictionary &dictionary)
{
    for (const TableDef &t : tables::allTables())
        dictionary.add(t);
}

} // namespace fat::data
