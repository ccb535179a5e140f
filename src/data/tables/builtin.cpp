#include "data/dictionary.h"
#include "data/tables/tables.h"

namespace fat::data {

namespace {

bool sameRule(const DeleteRule &a, const DeleteRule &b)
{
    return a.table == b.table && a.fields == b.fields && a.parentFields == b.parentFields;
}

} // namespace

void declareBuiltinTables(Dictionary &dictionary)
{
    for (const TableDef &t : tables::allTables())
        dictionary.add(t);
    // Rules whose parent is declared by another subsystem join it when it is declared.
    for (const auto &[parent, rule] : tables::invoiceHolds()) {
        const TableDef *declared = dictionary.table(parent);
        if (!declared)
            continue;
        TableDef t = *declared;
        bool present = false;
        for (const DeleteRule &r : t.deleteRules)
            present = present || sameRule(r, rule);
        if (!present) {
            t.deleteRules.append(rule);
            dictionary.add(t);
        }
    }
}

} // namespace fat::data
