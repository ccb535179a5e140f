/*
 * Declares five configuration and register tables as TableDef values: database, name, fields, and,
 * where rows are looked up by one, a key with its index. Nothing here touches a database;
 * shellTables() hands the declarations on, and the upgrade creates from the built-in dictionary
 * the declared tables an installation lacks. The company table also carries the delete rules that
 * tie it to the rows naming a company.
 */
#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

// The upgrade steps for this table name their fields one by one, so a field added here reaches
// only tables created afterwards unless a step adds it to existing ones. alinhamat must stay out
// of the list: the upgrade moves its value to geral.parcomum and then drops the column.
TableDef parametrTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parametr");
    t.fields = {
        text("calc_icms", 1),  text("codtrib", 1),    text("desconto", 1),   text("mododesc", 1),
        logical("substrib"),   number("nparcela", 3), logical("freteicms"),  logical("somafret"),
        logical("feriado"),    logical("multipeso"),  number("ndecimal", 1), logical("autonota"),
        logical("autopedi"),   logical("autoficha"),  logical("autodupli"),  number("numeroent", 10),
        number("numerosai", 10), number("numeroped", 10), logical("numeseq"), text("logotipo", 15),
        text("cabec", 15),     logical("integramat"), text("precomat", 1),   logical("cancmat"),
        logical("integrapag"), logical("integrarec"), logical("agrupaped"),  number("baixaprod", 1),
        memo("comptexto"),     text("redemono", 1),   number("numeroclie", 6),
    };
    return t; // one record, no key
}

// Holds one record, which upgrade step 13 inserts when it creates the table. It copies "D" or "E"
// from the old parametr column; an empty or different value there gives "E".
TableDef parcomumTable()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("parcomum");
    t.fields = {text("alinhamat", 1)};
    return t;
}

static TableDef senhas()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("senhas");
    t.fields = {
        text("login", 15),
        // A salted one-way hash string (Argon2id), not the password itself.
        text("senha", 128),
        logical("suporte"), logical("smaster"), logical("notas"), logical("pedidos"),
        logical("duplicat"), logical("fichas"), logical("cadastros"), logical("relats"),
        logical("consultas"), logical("integra"),
    };
    t.key = {QStringLiteral("login")};
    // The unique index refuses a second row with the same login.
    t.indexes = {{QStringLiteral("login"), {QStringLiteral("login")}, true}};
    return t;
}

static TableDef empresa()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("empresa");
    t.fields = {
        // Dados principais
        text("numero", 3), text("razao", 50), text("fantasia", 15), text("tipoinscr", 1),
        text("cgc", 18), text("municipal", 20), text("estadual", 20), text("logradouro", 50),
        text("nume", 6), text("compl", 15), text("bairro", 30), text("cidade", 30),
        text("ufempresa", 2), text("cep", 8), text("codimuni", 7), text("fone", 12),
        text("fax", 12), text("email", 70), text("homepage", 70), text("respons", 40),
        text("cargo", 30), text("cpfrespons", 11), text("tipoplano", 1),
        // Accounting system
        text("contador", 40), text("crc", 15), text("cpfcontador", 11), text("ufcontador", 2),
        number("escritura", 1), text("registro", 15), date("datareg"),
        // Payroll system
        text("ccor", 15), text("agen", 6), text("nomeagen", 20), text("praca", 20),
        text("ufbanco", 2), text("identi", 6), text("sequenc", 9), number("capsocial", 13, 2),
        text("natureza", 5), number("nproprie", 4), number("database", 2), logical("microemp"),
        logical("pat"), logical("peqporte"), logical("simples"), number("perterceir", 6, 2),
        number("terceiro", 4), number("codgps", 4), number("s_acidente", 6, 2), number("fpas", 3),
        text("ativiprinc", 10), text("descativ", 30), text("inicioativ", 10), text("encerra", 10),
        number("tipoestab", 1), number("numestab", 2), text("sind", 3),
    };
    // The code is three characters wide, like the empr fields of comissio and of the stock tables
    // that hold it; widening it alone would allow codes that those fields cannot take.
    t.key = {QStringLiteral("numero")};
    t.indexes = {{QStringLiteral("numero"), {QStringLiteral("numero")}, true}};
    // Every table that stamps a company code holds its company, whatever the field's name;
    // the company register also refuses a change of a held code by these rules.
    const QStringList code = {QStringLiteral("numero")};
    // The holder's field comes first in a rule, the company's second: a fatura.nota row with empr
    // "001" holds the company whose numero is "001".
    const QStringList empr = {QStringLiteral("empr")};
    // The upgrade compares installed and declared rules position by position, so adding, removing
    // or moving a name here makes it write this table's rules again.
    for (const char *holder : {"fatura.nota", "fatura.compnota", "fatura.duplicat", "fatura.fichas",
                               "fatura.pedidos", "fatura.compedi", "fatura.condicao", "fatura.comissao", "geral.comissio",
                               // the sibling stock system's documents and balances, and their staging
                               "estoque.saidas", "estoque.compsaid", "estoque.entradas", "estoque.compentr",
                               "estoque.estoque", "fatura.intsaida", "fatura.intcsaid", "fatura.intentra",
                               "fatura.intcentr"})
        t.deleteRules.append(heldBy(QString::fromLatin1(holder), empr, code));
    t.deleteRules.append(heldBy(QStringLiteral("geral.bancos"), {QStringLiteral("empresa")}, code));
    // the sibling accounts system's titles and receipts, the fiscal books, and their staging:
    // they name the company `empresa`
    for (const char *holder : {"contasbd.debito", "contasbd.debrec", "contasbd.titrec", "contasbd.credito",
                               "fatura.intpagar", "fatura.intreceb", "escrita.saidas", "escrita.entradas",
                               "fatura.intlivro", "fatura.intlivre"})
        t.deleteRules.append(heldBy(QString::fromLatin1(holder), {QStringLiteral("empresa")}, code));
    return t;
}

// Has neither key nor index, so no declared constraint keeps two rows from sharing a codigo.
static TableDef recupera()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("recupera");
    t.fields = {number("codigo", 6), memo("mensagem")};
    return t;
}

// The file-local declarations reach the dictionary only through this list. If parcomum were left
// out, for example, its upgrade step would find it undeclared and pass in silence, and the table
// would not be created.
QList<TableDef> shellTables()
{
    return {senhas(), parametrTable(), parcomumTable(), empresa(), recupera()};
}

} // namespace fat::data::tables
