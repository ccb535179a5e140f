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

TableDef make(const QString &database, const char *name, QList<FieldDef> fieldList, QStringList key, bool unique,
              const char *tag)
{
    TableDef t;
    t.database = database;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fieldList);
    t.key = key;
    t.uniqueKey = unique;
    t.indexes = {{QString::fromLatin1(tag), key, unique}};
    return t;
}

// A title of the accounts system in the order the hand-offs write it; `partner`, `dated`,
// `valued` and `typed` are clie/datd/vald/tipd for receivables, forn/datc/valc/tipc for payables.
QList<FieldDef> titleFields(const char *partner, const char *dated, const char *valued, const char *typed)
{
    const auto n = [](const char *s) { return QString::fromLatin1(s); };
    return {text(n("empresa"), 3), number(n("nume"), 10),  number(n(partner), 6), date(n(dated)),
            money(n(valued)),      text(n("snum"), 10),    date(n("datp")),       money(n("valp")),
            date(n("vcto")),       date(n("datit")),       number(n(typed), 2),   text(n("nota"), 10),
            text(n("dp"), 11),     text(n("fat"), 11),     number(n("refe"), 2),  text(n("numr"), 9),
            number(n("cobr"), 2),  text(n("descr"), 40),   text(n("grup"), 15),   text(n("cctp"), 5),
            date(n("nvcto")),      money(n("saldo")),      number(n("banc"), 3),  text(n("ccusto"), 11)};
}

QList<FieldDef> receivable() { return titleFields("clie", "datd", "vald", "tipd"); }
QList<FieldDef> payable() { return titleFields("forn", "datc", "valc", "tipc"); }

// A pick list of the accounts system: a two-digit code and its description.
TableDef pickList(const char *name, const char *tag)
{
    return make(DbContas, name, {number(QStringLiteral("codigo"), 2), text(QStringLiteral("descr"), 30)},
                names({"codigo"}), true, tag);
}

} // namespace

QList<TableDef> accountsTables()
{
    // A company never has two open titles of one number: the unique key is what a second
    // workstation taking the same number runs into. The settled titles and their receipts
    // are the accounts system's; they are only read here, in number order.
    const QStringList byNumber = names({"empresa", "nume"});
    return {make(DbContas, "debito", receivable(), byNumber, true, "nume"),
            make(DbContas, "debrec", receivable(), byNumber, false, "nume"),
            make(DbContas, "titrec",
                 {text(QStringLiteral("empresa"), 3), number(QStringLiteral("nume"), 10), date(QStringLiteral("data")),
                  money(QStringLiteral("valo"))},
                 byNumber, false, "nume"),
            make(DbContas, "credito", payable(), byNumber, true, "nume"),
            pickList("tipodoc", "docto"),
            pickList("tipocobr", "tipocobr"),
            pickList("refexter", "refexter"),
            // Staged titles are numbered across companies, so the number alone is unique.
            make(DbFatura, "intpagar", payable(), names({"nume"}), true, "nume"),
            // Nothing here writes intreceb; its rows come as the transfer finds them.
            make(DbFatura, "intreceb", receivable(), names({"nume"}), false, "nume")};
}

} // namespace fat::data::tables
