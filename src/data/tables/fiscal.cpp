#include "data/tables/fields.h"
#include "data/tables/tables.h"

namespace fat::data::tables {

using namespace fields;

namespace {

// One fiscal-book row. The outgoing tables name the partner `cliente`, the incoming ones
// `fornec` and add the invoice's entry date.
TableDef bookTable(const QString &database, const char *name, bool incoming, const char *tag)
{
    TableDef t;
    t.database = database;
    t.name = QString::fromLatin1(name);
    t.fields = {text(QStringLiteral("empresa"), 3), number(incoming ? QStringLiteral("fornec") : QStringLiteral("cliente"), 6),
                number(QStringLiteral("nota"), 6), text(QStringLiteral("serie"), 3)};
    if (incoming)
        t.fields << date(QStringLiteral("entrada"));
    t.fields << text(QStringLiteral("estado"), 2) << text(QStringLiteral("especie"), 2) << date(QStringLiteral("emissao"))
             << text(QStringLiteral("cfo"), 4) << money(QStringLiteral("vlcontabil")) << money(QStringLiteral("baseicms"))
             << number(QStringLiteral("aliqicms"), 6, 2) << money(QStringLiteral("vlicms"))
             << money(QStringLiteral("isentasicms")) << money(QStringLiteral("outrasicms"))
             << money(QStringLiteral("baseipi")) << money(QStringLiteral("vlipi")) << money(QStringLiteral("isentasipi"))
             << money(QStringLiteral("outrasipi")) << text(QStringLiteral("observ"), 20);
    // Company and fiscal number: two suppliers' invoices may share a number, and an invoice
    // with a second nature has two rows.
    t.key = {QStringLiteral("empresa"), QStringLiteral("nota")};
    t.uniqueKey = false;
    t.indexes = {{QString::fromLatin1(tag), t.key, false}};
    return t;
}

} // namespace

QList<TableDef> fiscalTables()
{
    return {bookTable(DbEscrita, "saidas", false, "notafiscal"), bookTable(DbEscrita, "entradas", true, "notafiscal"),
            bookTable(DbFatura, "intlivro", false, "intlivro"), bookTable(DbFatura, "intlivre", true, "intlivre")};
}

} // namespace fat::data::tables
