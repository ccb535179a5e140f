#include "data/database.h"
#include "data/schema.h"
#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fat::data::fields;

TableDef clientesTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("clientes");
    t.fields = {
        number("clie", 6),  text("nome", 50),   text("fanta", 15),  text("contato", 15),
        text("fone1", 12),  text("fax1", 12),   text("logra", 35),  text("bair", 30),
        text("cida", 20),   text("esta", 2),    text("cep", 8),     text("cgc", 14),
        text("insc", 20),   text("lograe", 35), text("baire", 30),  text("cidae", 20),
        text("estae", 2),   text("cepe", 8),    text("cgce", 14),   text("insce", 20),
        text("lograc", 35), text("bairc", 30),  text("cidac", 20),  text("estac", 2),
        text("cepc", 8),    text("cgcc", 14),   text("inscc", 20),  text("cpf", 11),
        number("vend", 4),  date("dinc"),       date("duco"),       date("dmco"),
        money("saldo"),     money("credito"),   money("vuco"),      money("vmco"),
        text("email", 70),  text("home", 70),   number("descmax", 6, 2), number("descmini", 6, 2),
    };
    // Legacy codes come as they are, repeated ones included.
    t.key = {QStringLiteral("clie")};
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("clie"), t.key, false}};
    // A customer named by an invoice stays.
    t.deleteRules = {heldBy(QStringLiteral("fatura.nota"), t.key, t.key)};
    return t;
}

TableDef fornecedTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("forneced");
    t.fields = {
        number("forn", 6), text("nome", 50),  text("fanta", 15), text("contato", 15),
        text("fone1", 12), text("fax1", 12),  text("logra", 35), text("bair", 30),
        text("cida", 20),  text("esta", 2),   text("cep", 8),    text("cpf", 11),
        text("cgc", 14),   text("insc", 20),  money("saldo"),    date("dinc"),
        text("email", 70), text("home", 70),
    };
    t.key = {QStringLiteral("forn")};
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("forneced"), t.key, false}};
    return t;
}

TableDef estoqueTable()
{
    TableDef t;
    t.database = DbEstoque;
    t.name = QStringLiteral("estoque");
    t.fields = {text("empr", 3), text("item", 15), number("ulpc", 14, 6)};
    t.key = {QStringLiteral("empr"), QStringLiteral("item")};
    t.indexes = {{QStringLiteral("estoque"), t.key, true}};
    t.itemCodeFields = {QStringLiteral("item")};
    return t;
}

void ensureLegacyTables(Database &db)
{
    Schema schema(db);
    for (const TableDef &t : {clientesTable(), fornecedTable()})
        if (!db.dictionary().contains(t.qualifiedName()) && !schema.tableExists(t.qualifiedName()))
            schema.createTable(t);
}

} // namespace fat::data::tables
