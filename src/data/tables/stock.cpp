#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

namespace {

QStringList names(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromLatin1(s);
    return out;
}

FieldDef quantity(const QString &name) { return number(name, 14, 3); }
FieldDef price(const QString &name) { return number(name, 14, 6); }

TableDef make(const QString &database, const char *name, QList<FieldDef> fieldList, QStringList key,
              bool unique, const char *tag)
{
    TableDef t;
    t.database = database;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fieldList);
    t.key = key;
    t.uniqueKey = unique;
    if (!key.isEmpty())
        t.indexes = {{QString::fromLatin1(tag), key, unique}};
    return t;
}

// Document texts hold an invoice or order number (ten characters) or a staged text; the
// dialog shows up to fifteen.
constexpr int DocTextWidth = 15;

TableDef saidas()
{
    // A company never has two exits of one number: the unique key is what a second
    // workstation taking the same number runs into.
    return make(DbEstoque, "saidas",
                {text("empr", 3), number("numero", 7), number("clie", 6), date("dlanc"), text("tdoc", 3),
                 text("ndoc", DocTextWidth), text("tmov", 3), number("vend", 4), number("pcomi", 6, 2)},
                names({"empr", "numero"}), true, "saidas");
}

TableDef compsaid()
{
    // Two lines of one material are two items: not unique.
    TableDef t = make(DbEstoque, "compsaid",
                      {text("empr", 3), number("numero", 7), text("item", 15), quantity("qtde"), price("punit")},
                      names({"empr", "numero", "item"}), false, "compsaid");
    t.itemCodeFields = names({"item"});
    return t;
}

TableDef entradas()
{
    return make(DbEstoque, "entradas",
                {text("empr", 3), number("numero", 7), date("dlanc"), text("ndoc", DocTextWidth), text("tdoc", 3),
                 text("tmov", 3), number("forn", 6), number("clie", 6)},
                names({"empr", "numero"}), true, "entradas");
}

TableDef compentr()
{
    TableDef t = make(DbEstoque, "compentr",
                      {text("empr", 3), number("numero", 7), text("ndoc", DocTextWidth), text("item", 15),
                       quantity("qtde"), price("punit")},
                      names({"empr", "numero", "item"}), false, "compentr");
    t.itemCodeFields = names({"item"});
    return t;
}

// The balance table as declared before, with the fields the postings read and write.
TableDef estoque()
{
    TableDef t = estoqueTable();
    for (const FieldDef &f : {number("sdis", 11, 3), number("sreq", 11, 3), price("pata"), price("pvar"),
                              date("duco"), money("valuco"), date("duve"), money("valuve")})
        if (!t.field(f.name))
            t.fields.append(f);
    return t;
}

TableDef tdocumen()
{
    return make(DbEstoque, "tdocumen", {text("tdoc", 3), text("nome", 30)}, names({"tdoc"}), true, "tdocumen");
}

// Item tables of the stock system of which only the codes are realigned here.
TableDef itemOnly(const char *name)
{
    TableDef t = make(DbEstoque, name, {text("item", 15)}, {}, false, "");
    t.itemCodeFields = names({"item"});
    return t;
}

TableDef staged(const char *name, const char *tag)
{
    return make(DbFatura, name,
                {text("empr", 3), number("numero", 7), date("dlanc"), text("ndoc", DocTextWidth), text("tdoc", 3),
                 text("tmov", 3), number("clie", 6)},
                names({"empr", "numero"}), false, tag);
}

TableDef stagedItems(const char *name, const char *tag, bool entry)
{
    QList<FieldDef> f = {text("empr", 3), number("numero", 7), text("item", 15), quantity("qtde"), price("punit")};
    if (entry)
        f << text("ndoc", DocTextWidth) << date("dlanc");
    TableDef t = make(DbFatura, name, f, names({"empr", "numero"}), false, tag);
    // Staged entries are realigned as staged exits are, or a transfer would miss their codes.
    t.itemCodeFields = names({"item"});
    return t;
}

} // namespace

TableDef composicTable()
{
    // Kept by the stock system; read here in `item` order (ties in table order).
    return make(DbGeral, "composic", {text("item", 15), text("item_compo", 15), quantity("qtde")}, names({"item"}),
                false, "composic");
}

QList<TableDef> stockTables()
{
    return {saidas(),
            compsaid(),
            entradas(),
            compentr(),
            estoque(),
            tdocumen(),
            itemOnly("comporde"),
            itemOnly("compreq"),
            composicTable(),
            staged("intsaida", "intsaida"),
            stagedItems("intcsaid", "intcsaida", false),
            staged("intentra", "intentra"),
            stagedItems("intcentr", "intcentr", true)};
}

} // namespace fat::data::tables
