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

TableDef nota()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("nota");
    // The fields an earlier layout had come first: an installation made then gets the others
    // appended by the schema upgrade, so both keep one order.
    t.fields = {
        text("empr", 3),   text("nota", 10),  text("serie", 10), text("entsaida", 1),
        date("emissao"),   number("clie", 6), number("vend", 4), number("nato", 5),
        number("nato2", 5), number("transp", 3), text("ufplaca", 2), text("nped", 10),
        text("custo", 11), money("totprod"),  money("totnota"),  money("baseicms"),
        number("banc", 3),
        date("dsaida"),           text("hsaida", 8),        number("forn", 6),        number("pcomi", 6, 2),
        number("rfret", 1),       text("placa", 8),         number("qtdevolume", 8),  text("especie", 10),
        text("volume", 10),       text("marca", 10),        number("pesobrut", 14, 3), number("pesoliq", 14, 3),
        number("icms", 6, 2),     number("percdesc", 6, 2), money("valodesc"),        money("frete"),
        money("seguro"),          money("despaces"),        money("toticms"),         money("baseipi"),
        money("totipi"),          money("basesub"),         money("icmssub"),         money("isentaipi"),
        money("outrasipi"),       money("isentaicms"),      money("outrasicms"),      number("nparc", 3),
        number("ndias", 3),       number("modopag", 1),     logical("avista"),        number("nsaida", 7),
        memo("mensagem"),         memo("observa"),          logical("cancela"),       logical("impressa"),
        number("mensage2", 2),    number("mensage3", 2),    number("mensage4", 2),
        // The window that included the invoice ("pnota", ...): only that window edits it.
        text("origem", 10),
    };
    // Table order is company and number; an outgoing and an incoming invoice may share a
    // number, two invoices of one company and direction never do.
    t.key = names({"empr", "nota"});
    t.uniqueKey = false;
    // `notaper`: one company's invoices of one direction over a period (the fiscal posting).
    t.indexes = {{QStringLiteral("nota"), t.key, false},
                 {QStringLiteral("emissao"), names({"emissao"}), false},
                 {NotaDirectionIndex, names({"empr", "entsaida", "nota"}), true},
                 {QStringLiteral("notaper"), names({"empr", "entsaida", "emissao"}), false}};
    return t;
}

TableDef compnota()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("compnota");
    // Stored order matters: older layouts are recognised by it. The line value keeps three
    // decimals and every amount a money field holds. The direction follows, so that a line
    // belongs to company, direction and number; then what the line took from its order line.
    t.fields = {
        text("empr", 3),          text("nota", 10),         text("item", 15),    number("qtde", 14, 3),
        number("punit", PriceWidth, 6),   number("ptotal", 15, 3),  number("percdesc", 6, 2), money("valodesc"),
        number("icms", 6, 2),     number("substrib", 6, 2), text("nomeitem", 60), text("unid", 3),
        number("peso", 9, 3),     number("ipi", 6, 2),      text("nped", 10),    text("entsaida", 1),
        number("qtdeped", 14, 3),
    };
    t.key = names({"empr", "nota", "item"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("compnota"), t.key, false}};
    t.itemCodeFields = names({"item"});
    return t;
}

TableDef duplicat()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("duplicat");
    t.fields = {
        text("empr", 3),  text("dupl", 11),   text("nota", 10),        date("emissao"),
        date("vcto"),     money("valor"),     number("clie", 6),       number("banc", 3),
        number("desconto", 6, 2), date("dlim"), text("praca", 40),     text("cesp", 40),
        logical("emitida"), number("ndias", 3),
    };
    // The installment dialogs do not test title numbers for uniqueness. The title number
    // ends in the letter, and texts order byte-wise, so an invoice's titles follow their
    // letters ("A" .. "Z", "[" .. "~"). The schema upgrade finds ndias by name: no padding columns.
    t.key = names({"empr", "nota", "dupl"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("duplicat"), t.key, false}};
    return t;
}

TableDef fichas()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("fichas");
    t.fields = {
        text("empr", 3), text("ficha", 11), text("nota", 10),  date("emissao"), date("vcto"),
        money("valor"),  number("clie", 6), number("banc", 3), logical("emitida"), number("ndias", 3),
    };
    // As duplicat: key order is letter order.
    t.key = names({"empr", "nota", "ficha"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("fichas"), t.key, false}};
    return t;
}

TableDef pedidos()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("pedidos");
    t.fields = {
        text("empr", 3),      text("nped", 10),        date("emissao"),        date("entrega"),
        number("clie", 6),    number("vend", 4),       number("pcomi", 6, 2),  number("nato", 5),
        number("transp", 3),  number("nparc", 3),      number("ndias", 3),     number("modopag", 1),
        logical("avista"),    number("rfret", 1),      logical("bloq"),        number("totqtde", 14, 3),
        number("saldo", 14, 3), number("totqtda", 14, 3), date("dfat"),        text("situacao", 1),
        text("formapag", 1),  logical("entregaped"),
        // Appended after the fields of an earlier layout, which the upgrade completes.
        text("hora", 8),      text("responsa", 10),    memo("observa"),        money("totpedi"),
        money("totipi"),      money("totgeral"),       number("totpeso", 14, 3),
    };
    t.key = names({"empr", "nped"});
    // clie: a customer's orders (the order search by the customer's code or trade name).
    t.indexes = {{QStringLiteral("pedidos"), t.key, true}, {QStringLiteral("clie"), {QStringLiteral("clie")}, false}};
    return t;
}

TableDef compedi()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("compedi");
    t.fields = {
        text("empr", 3),        text("nped", 10),       text("item", 15),       text("nomeitem", 60),
        text("unid", 3),        number("qtde", 14, 3),  number("qtda", 14, 3),  number("peso", 9, 3),
        number("punit", PriceWidth, 6), money("ptotal"),        number("ipi", 6, 2),    number("percdesc", 6, 2),
        money("valodesc"),
    };
    t.key = names({"empr", "nped", "item", "nomeitem"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("compedi"), t.key, false}};
    t.itemCodeFields = names({"item"});
    return t;
}

// An order's planned installments.
TableDef condicao()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("condicao");
    t.fields = {text("empr", 3), text("nped", 10), date("vcto"), money("valor")};
    t.key = names({"empr", "nped"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("condicao"), t.key, false}};
    return t;
}

TableDef partnota()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("partnota");
    t.fields = {number("nproduto", 2), number("lin_extenso", 1), number("col_extenso", 3), text("cliente", 20)};
    return t; // one record, no key
}

} // namespace

// ---- comissao: an agent's commission on an outgoing invoice --------------------------------
TableDef comissaoTable()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("comissao");
    t.fields = {
        text("empr", 3),          number("vend", 4), number("pcomi", 6, 2), number("valor", 12, 2),
        text("nota", 10),         number("totnota", 12, 2), number("clie", 6), date("emissao"),
        logical("paga"),          date("datapag"),
    };
    t.key = names({"empr", "vend", "nota"});
    t.uniqueKey = false;
    t.indexes = {{QStringLiteral("comissao"), t.key, false}};
    return t;
}
// ---- end of comissao -------------------------------------------------------------------------

QList<TableDef> documentTables()
{
    return {nota(), compnota(), comissaoTable(), duplicat(), fichas(), pedidos(), compedi(), condicao(), partnota()};
}

QList<std::pair<QString, DeleteRule>> invoiceHolds()
{
    const QStringList vend = names({"vend"});
    const QStringList item = names({"item"});
    return {{QStringLiteral("geral.comissio"), heldBy(QStringLiteral("fatura.nota"), vend, vend)},
            {QStringLiteral("geral.material"), heldBy(QStringLiteral("fatura.compnota"), item, item)}};
}

} // namespace fat::data::tables
