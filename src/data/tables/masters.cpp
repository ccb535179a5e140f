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
    // The fields the legacy import writes come first, in the order it made them, at the
    // widths the customer window types; the rest follow.
    t.fields = {
        number("clie", 6),  text("nome", 50),   text("fanta", 20),  text("contato", 25),
        text("fone1", 12),  text("fax1", 12),   text("logra", 70),  text("bair", 30),
        text("cida", 25),   text("esta", 2),    text("cep", 8),     text("cgc", 14),
        text("insc", 20),   text("lograe", 70), text("baire", 30),  text("cidae", 25),
        text("estae", 2),   text("cepe", 8),    text("cgce", 14),   text("insce", 20),
        text("lograc", 70), text("bairc", 30),  text("cidac", 25),  text("estac", 2),
        text("cepc", 8),    text("cgcc", 14),   text("inscc", 20),  text("cpf", 11),
        number("vend", 4),  date("dinc"),       date("duco"),       date("dmco"),
        money("saldo"),     money("credito"),   money("vuco"),      money("vmco"),
        text("email", 70),  text("home", 70),   number("descmax", 6, 2), number("descmini", 6, 2),
        text("fone2", 12),  text("fax2", 12),
        text("nume", 6),    text("compl", 15),  text("inscm", 20),
        text("numee", 6),   text("comple", 15), text("inscme", 20),
        text("numec", 6),   text("complc", 15), text("inscmc", 20),
        text("ramo", 3),    text("tipo", 3),    number("nato", 5),  number("transp", 3),
        number("nparc", 3), number("ndias", 3), number("modopag", 1), logical("avista"),
        number("ativo", 1),
    };
    // Legacy codes come as they are, repeated ones included: the customer window refuses a
    // code another customer holds when it commits.
    t.key = {QStringLiteral("clie")};
    t.uniqueKey = false;
    // ativo: the customer window lists the active customers in code order.
    t.indexes = {{QStringLiteral("clie"), t.key, false},
                 {QStringLiteral("nome"), {QStringLiteral("nome")}, false},
                 {QStringLiteral("ativo"), {QStringLiteral("ativo"), QStringLiteral("clie")}, false},
                 // The order search by trade name.
                 {QStringLiteral("fanta"), {QStringLiteral("fanta")}, false}};
    // A customer named by a document or a title stays; its usual materials go with it (the
    // window deletes them in the same transaction).
    const QStringList clie = {QStringLiteral("clie")};
    t.deleteRules = {heldBy(QStringLiteral("fatura.nota"), clie, clie), heldBy(QStringLiteral("fatura.pedidos"), clie, clie),
                     heldBy(QStringLiteral("fatura.duplicat"), clie, clie), heldBy(QStringLiteral("fatura.fichas"), clie, clie),
                     heldBy(QStringLiteral("fatura.prodclie"), clie, clie)};
    // So do its commissions and, when those systems are installed, its receivable titles and
    // stock exits: none may be left naming no one.
    t.deleteRules += {heldBy(QStringLiteral("fatura.comissao"), clie, clie),
                      heldBy(QStringLiteral("contasbd.debito"), clie, clie),
                      heldBy(QStringLiteral("estoque.saidas"), clie, clie)};
    return t;
}

TableDef prodclieTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("prodclie");
    t.fields = {number("clie", 6), text("item", 15)};
    // A customer's rows in the order they were written (ties by id).
    t.key = {QStringLiteral("clie")};
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("prodclie"), t.key, false}};
    t.itemCodeFields = {QStringLiteral("item")};
    return t;
}

TableDef fornecedTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("forneced");
    // The fields the legacy import writes come first, in the order it made them; a code is
    // a number, phones are stored as typed.
    t.fields = {
        number("forn", 6),  text("nome", 50),   text("fanta", 20),  text("contato", 25),
        text("fone1", 12),  text("fax1", 12),   text("logra", 40),  text("bair", 25),
        text("cida", 25),   text("esta", 2),    text("cep", 8),     text("cpf", 11),
        text("cgc", 14),    text("insc", 20),   number("saldo", 15, 2), date("dinc"),
        text("email", 70),  text("home", 70),
        text("ramo", 3),    text("tipo", 3),    text("fone2", 12),  text("fax2", 12),
        text("nume", 6),    text("compl", 15),  text("inscm", 20),
        text("lograe", 40), text("numee", 6),   text("comple", 15), text("baire", 25),
        text("cidae", 25),  text("estae", 2),   text("cepe", 8),    text("cgce", 14),
        text("insce", 20),  text("inscme", 20),
        text("lograc", 40), text("numec", 6),   text("complc", 15), text("bairc", 25),
        text("cidac", 25),  text("estac", 2),   text("cepc", 8),    text("cgcc", 14),
        text("inscc", 20),  text("inscmc", 20),
        date("duco"),       money("vuco"),      date("dmco"),       money("vmco"),
    };
    t.key = {QStringLiteral("forn")};
    t.indexes = {{QStringLiteral("forneced"), t.key, true}, {QStringLiteral("nome"), {QStringLiteral("nome")}, false}};
    // A supplier named by a material's supplier rows stays.
    // So do its payable titles and stock entries, when those systems are installed.
    const QStringList forn = {QStringLiteral("forn")};
    t.deleteRules = {heldBy(QStringLiteral("geral.fornmate"), forn, forn),
                     heldBy(QStringLiteral("contasbd.credito"), forn, forn),
                     heldBy(QStringLiteral("estoque.entradas"), forn, forn)};
    return t;
}

TableDef materialTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("material");
    t.fields = {
        text("item", 15),   text("nome", 60),   text("clas", 8),      text("cate", 5),
        text("unid", 3),    text("emba", 3),    text("trib", 3),      text("ccon", 15),
        text("cfis", 10),   text("redfis", 2),  number("ipi", 6, 2),  number("icms", 6, 2),
        number("peso", 9, 3),
        number("ativo", 1), // the last field: the upgrade adds it to older tables
    };
    t.key = {QStringLiteral("item")};
    t.indexes = {{QStringLiteral("matitem"), t.key, true}, {QStringLiteral("matnome"), {QStringLiteral("nome")}, false}};
    t.itemCodeFields = {QStringLiteral("item")};
    const QStringList item = {QStringLiteral("item")};
    // Its suppliers go with it (the window deletes them in the same transaction).
    t.deleteRules = {heldBy(QStringLiteral("fatura.compnota"), item, item),
                     heldBy(QStringLiteral("fatura.compedi"), item, item),
                     heldBy(QStringLiteral("fatura.prodclie"), item, item)};
    return t;
}

TableDef fornmateTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("fornmate");
    t.fields = {text("item", 15), number("forn", 6), text("ref", 15)};
    // Each supplier once per material.
    t.key = {QStringLiteral("item"), QStringLiteral("forn")};
    t.indexes = {{QStringLiteral("fornmate"), t.key, true}};
    // Realigned with the materials, so the rows keep matching their material.
    t.itemCodeFields = {QStringLiteral("item")};
    return t;
}

TableDef comissioTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("comissio");
    t.fields = {
        number("vend", 4),   text("nome", 40),    text("fone", 12),  text("fax", 12),
        text("celular", 12), text("ende", 40),    text("bair", 25),  text("cida", 25),
        text("cep", 8),      text("esta", 2),     number("perc", 6, 2), text("tipo", 3),
        date("nasc"),        text("ident", 15),   text("cpf", 11),
        text("empr", 3),     text("usuario", 8),
        // A salted one-way hash string (Argon2id), never the password itself.
        text("senha", 128),
    };
    t.key = {QStringLiteral("vend")};
    // nome: the window's quick search by name.
    t.indexes = {{QStringLiteral("vend"), t.key, true},
                 {QStringLiteral("login"), {QStringLiteral("usuario")}, false},
                 {QStringLiteral("nome"), {QStringLiteral("nome")}, false}};
    // Commission rows of any company keep their agent.
    t.deleteRules = {heldBy(QStringLiteral("fatura.comissao"), {QStringLiteral("vend")}, {QStringLiteral("vend")})};
    return t;
}

QList<TableDef> masterTables()
{
    return {materialTable(), fornmateTable(), fornecedTable(), comissioTable(), clientesTable(), prodclieTable()};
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
