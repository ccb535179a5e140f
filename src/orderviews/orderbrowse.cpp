/*
 * Reads a stored order into plain values for display and steps through a company's closed orders.
 * An order is fetched by row id, its customer, agent, carrier and operation codes are turned into
 * names, and its lines are gathered by company and number. Tables are checked against the
 * dictionary before they are queried, so one that is not installed yields an empty name, no lines
 * or nullopt. Nothing is kept between calls.
 */
#include "orderviews/orderbrowse.h"

#include "data/database.h"

namespace fat::orderviews {

using data::Filter;

namespace {

QString f(const char *s) { return QString::fromLatin1(s); }
const QString Pedidos = QStringLiteral("fatura.pedidos");

// The name of the first row of `table` whose `field` is `code`; empty when none.
QString nameOf(data::Database &db, const QString &table, const QString &field, int code)
{
    // A zero code gives an empty name without a query, even if some row happens to hold code 0.
    if (code == 0 || !db.dictionary().contains(table))
        return {};
    Filter flt;
    // Where several rows share the code, the one with the lowest id gives the name.
    flt.equal(field, QVariant::fromValue(Decimal(code))).orderBy({f("id")}).limit(1);
    const auto row = db.table(table).first(flt);
    return row ? row->text(f("nome")) : QString();
}

int whole(const data::Row &r, const char *field) { return int(r.decimal(f(field)).toInteger()); }

} // namespace

std::optional<data::Row> orderRow(data::Database &db, qint64 id)
{
    if (id <= 0 || !db.dictionary().contains(Pedidos))
        return std::nullopt;
    return db.table(Pedidos).byId(id);
}

std::optional<OrderView> readOrderView(data::Database &db, qint64 id)
{
    const auto row = orderRow(db, id);
    if (!row)
        return std::nullopt;
    const data::Row &r = *row;
    OrderView v;
    v.id = r.id();
    v.empr = r.text(f("empr"));
    v.nped = r.text(f("nped"));
    v.hora = r.text(f("hora"));
    v.responsa = r.text(f("responsa"));
    v.observa = r.text(f("observa"));
    v.situacao = r.text(f("situacao"));
    v.emissao = r.date(f("emissao"));
    v.entrega = r.date(f("entrega"));
    v.clie = whole(r, "clie");
    v.vend = whole(r, "vend");
    v.transp = whole(r, "transp");
    v.nato = whole(r, "nato");
    v.rfret = whole(r, "rfret");
    v.pcomi = r.decimal(f("pcomi"));
    v.totpedi = r.decimal(f("totpedi"));
    v.totipi = r.decimal(f("totipi"));
    v.totgeral = r.decimal(f("totgeral"));
    v.totpeso = r.decimal(f("totpeso"));
    v.bloq = r.logical(f("bloq"));
    v.cliente = nameOf(db, f("geral.clientes"), f("clie"), v.clie);
    v.comissionado = nameOf(db, f("geral.comissio"), f("vend"), v.vend);
    v.transportadora = nameOf(db, f("fatura.transpor"), f("transp"), v.transp);
    v.natureza = nameOf(db, f("geral.natopera"), f("nato"), v.nato);
    if (db.dictionary().contains(f("fatura.compedi"))) {
        Filter lf;
        // Both fields are needed: the number alone would also bring in the lines of another
        // company's order with the same number.
        lf.equal(f("empr"), v.empr).equal(f("nped"), v.nped);
        for (const data::Row &l : db.table(f("fatura.compedi")).rows(lf)) {
            OrderLine line;
            line.item = l.text(f("item"));
            line.nomeitem = l.text(f("nomeitem"));
            line.unid = l.text(f("unid"));
            line.qtde = l.decimal(f("qtde"));
            line.peso = l.decimal(f("peso"));
            line.percdesc = l.decimal(f("percdesc"));
            line.punit = l.decimal(f("punit"));
            line.ipi = l.decimal(f("ipi"));
            line.ptotal = l.decimal(f("ptotal"));
            line.qtda = l.decimal(f("qtda"));
            v.lines.append(line);
        }
    }
    return v;
}

std::optional<data::Row> closedOrder(data::Database &db, const QString &empr, OrderMove move, const data::Row *from)
{
    if (!db.dictionary().contains(Pedidos))
        return std::nullopt;
    Filter flt;
    // The limit of 1 makes the sort direction decide which order is reached.
    flt.equal(f("empr"), empr).equal(f("bloq"), true).orderBy({f("nped")}).limit(1);
    switch (move) {
    case OrderMove::First: break;
    case OrderMove::Last: flt.descending(); break;
    case OrderMove::Next:
        if (from)
            flt.after(*from);
        break;
    case OrderMove::Previous:
        // Descending order puts the nearest lower number first. With closed orders 101, 102 and
        // 104 and `from` at 104, the move reaches 102; ascending order would put 101 first.
        flt.descending();
        if (from)
            flt.before(*from);
        break;
    }
    return db.table(Pedidos).first(flt);
}

} // namespace fat::orderviews
