/*
 * Builds the small code tables that materials, partners, orders and invoices refer to, each with
 * the rules that stop a code from being deleted while it is in use. Two helpers give a table its
 * key and one unique index on the same columns; lookupTables then attaches the delete rules and
 * appends the table to its result. A rule names its holder only by a "database.table" string, so
 * it may point at tables declared later, as fatura.nota is.
 */
#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

namespace {

// Wraps one column name as a list, since keys and both sides of a delete rule take lists even for
// a single column.
QStringList list(const char *a) { return {QString::fromLatin1(a)}; }

// A code table: a code and a name, keyed and indexed on the code.
TableDef codeTable(const char *name, const char *code, int codeWidth, const char *nameField, int nameWidth,
                   const char *tag)
{
    TableDef t;
    t.database = DbGeral;
    t.name = QString::fromLatin1(name);
    t.fields = {text(QString::fromLatin1(code), codeWidth), text(QString::fromLatin1(nameField), nameWidth)};
    t.key = list(code);
    // The unique index is what gives each code a single row.
    t.indexes = {{QString::fromLatin1(tag), list(code), true}};
    return t;
}

// As codeTable, but for any database, column list and key, including keys of several columns; the
// index always covers exactly the key.
TableDef keyed(const QString &db, const char *name, QList<FieldDef> fieldList, QStringList key, const char *tag)
{
    TableDef t;
    t.database = db;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fieldList);
    // Copied rather than moved, because the index below needs the same columns.
    t.key = key;
    t.indexes = {{QString::fromLatin1(tag), key, true}};
    return t;
}

} // namespace

QList<TableDef> lookupTables()
{
    QList<TableDef> out;

    // A code stays while a material, a supplier or an agent carries it.
    const auto heldByOne = [](TableDef t, const char *holder, const char *field) {
        // The table's own key serves as the parent side, so the holder's field must carry the
        // whole key; this fits only tables keyed on one column.
        t.deleteRules.append(heldBy(QString::fromLatin1(holder), list(field), t.key));
        return t;
    };
    // The holder's column may have another name than the code: codigo of tipocf is matched with
    // tipo of geral.forneced, codigo of ramoativ with ramo.
    out << heldByOne(codeTable("classifi", "clas", 8, "nome", 30, "classifi"), "geral.material", "clas")
        << heldByOne(codeTable("categori", "cate", 5, "nome", 30, "categori"), "geral.material", "cate")
        << heldByOne(codeTable("embalage", "emba", 3, "nome", 30, "embalage"), "geral.material", "emba")
        << heldByOne(codeTable("tipocf", "codigo", 3, "descr", 25, "tipocf"), "geral.forneced", "tipo")
        << heldByOne(codeTable("ramoativ", "codigo", 3, "descr", 30, "ramo"), "geral.forneced", "ramo")
        << heldByOne(codeTable("tipovend", "tipovend", 3, "nome", 20, "tipovend"), "geral.comissio", "tipo");

    TableDef tipomov = codeTable("tipomov", "tmov", 3, "nome", 30, "tipomov");
    tipomov.deleteRules = {heldBy("fatura.parinteg", list("tmov"), list("tmov"))};
    out << tipomov;

    TableDef tributac = keyed(DbGeral, "tributac",
                              {text("trib", 3), text("nome", 50), text("tipi", 1), text("ticms", 1),
                               number("redicms", 6, 2), logical("icms_ipi"), logical("destaca")},
                              list("trib"), "tributac");
    // The same code is called codtrib in natopera and trib in material, hence the differing holder
    // columns.
    tributac.deleteRules = {heldBy("geral.natopera", list("codtrib"), list("trib")),
                            heldBy("geral.material", list("trib"), list("trib"))};
    out << tributac;

    TableDef natopera = keyed(DbGeral, "natopera", {number("nato", 5), text("nome", 30), text("codtrib", 3)},
                              list("nato"), "natopera");
    // An invoice carries two natures, nato and nato2, and each needs its own rule: a nature used
    // only as the second one must still be held. Listing both columns in one rule would instead
    // describe a two-column key.
    natopera.deleteRules = {heldBy("fatura.nota", list("nato"), list("nato")),
                            heldBy("fatura.nota", list("nato2"), list("nato")),
                            heldBy("fatura.pedidos", list("nato"), list("nato")),
                            heldBy("fatura.parinteg", list("natopera"), list("nato"))};
    out << natopera;

    TableDef unidade = keyed(DbGeral, "unidade", {text("unid", 3), text("nome", 20), number("multip", 1)},
                             list("unid"), "unidade");
    unidade.deleteRules = {heldBy("fatura.compnota", list("unid"), list("unid")),
                           heldBy("fatura.compedi", list("unid"), list("unid")),
                           heldBy("geral.material", list("unid"), list("unid"))};
    out << unidade;

    TableDef estados = keyed(DbGeral, "estados",
                             {text("sigla", 2), text("nome", 30), number("icms", 6, 2), number("iss", 6, 2)},
                             list("sigla"), "sigla");
    // A state is held by a carrier's address and by the plate state on an invoice.
    estados.deleteRules = {heldBy("fatura.transpor", list("esta"), list("sigla")),
                           heldBy("fatura.nota", list("ufplaca"), list("sigla"))};
    out << estados;

    TableDef transpor = keyed(DbFatura, "transpor",
                              {number("transp", 3), text("nome", 40), text("ende", 40), text("muni", 25),
                               text("esta", 2), text("cgc", 14), text("insce", 20)},
                              list("transp"), "transpor");
    transpor.deleteRules = {heldBy("fatura.nota", list("transp"), list("transp")),
                            heldBy("fatura.pedidos", list("transp"), list("transp"))};
    out << transpor;

    TableDef bancos = keyed(DbGeral, "bancos",
                            {text("empresa", 3), number("codigo", 3), text("numero", 3), text("nome", 20),
                             text("numagen", 6), text("digagen", 2), text("nomeagen", 20),
                             text("ccorrente", 12), text("dcorrente", 2), text("ccontabil", 5),
                             money("saldo")},
                            {QStringLiteral("empresa"), QStringLiteral("codigo")}, "empresa");
    const QStringList byAccount = {QStringLiteral("empr"), QStringLiteral("banc")};
    const QStringList account = {QStringLiteral("empresa"), QStringLiteral("codigo")};
    // The two lists pair by position: empr with empresa, banc with codigo. Account codes repeat
    // between companies, so an invoice of company 001 with banc 5 holds account 5 of 001 and
    // leaves account 5 of 002 free.
    bancos.deleteRules = {heldBy("fatura.nota", byAccount, account),
                          heldBy("fatura.duplicat", byAccount, account),
                          heldBy("fatura.fichas", byAccount, account)};
    out << bancos;

    TableDef mensagem = keyed(DbFatura, "mensagem", {number("codigo", 2), memo("mensagem")}, list("codigo"), "mensagem");
    // One rule for each message slot of the invoice, so a message is held whichever slot it stands
    // in.
    mensagem.deleteRules = {heldBy("fatura.nota", list("mensage2"), list("codigo")),
                            heldBy("fatura.nota", list("mensage3"), list("codigo")),
                            heldBy("fatura.nota", list("mensage4"), list("codigo"))};
    out << mensagem;

    TableDef custos = keyed(DbGeral, "custos", {text("custo", 11), text("nome", 30)}, list("custo"), "custos");
    custos.deleteRules = {heldBy("fatura.nota", list("custo"), list("custo"))};
    out << custos;

    return out;
}

} // namespace fat::data::tables
