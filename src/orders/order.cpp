/*
 * Turns order lines and payment terms into totals and planned installments, and stores orders with
 * their lines, installments and stock reservations. TotalsLookups::load reads the lookup tables
 * first, so that computeTotals works on plain values and reports a bad figure as text in its
 * result. The writes run inside guarded, which turns a storage fault into a refusal. Header, lines
 * and installments are tied by company and number, not by row id, so both must be stored in the
 * same padded form throughout. Writes that touch lines lock them before reading what invoices
 * billed, then move reservations by the difference.
 */
#include "orders/order.h"

#include "core/dates.h"
#include "documents/taxengine.h"
#include "data/counters.h"
#include "data/database.h"
#include "data/error.h"
#include "data/gatewaywrites.h"
#include "data/stockgateway.h"
#include "data/transaction.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace fat::orders {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

const QString PedidosTable = QStringLiteral("fatura.pedidos");
const QString CompediTable = QStringLiteral("fatura.compedi");
const QString CondicaoTable = QStringLiteral("fatura.condicao");
const QString ParametrTable = QStringLiteral("fatura.parametr");
const QString PlaceholderPrefix = QStringLiteral("PE");

QString f(const char *name) { return QString::fromLatin1(name); }

WriteResult failure(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

// Runs `work` in one transaction; a storage fault is a refusal with its text.
template <typename F>
WriteResult guarded(data::Database &db, F &&work)
{
    // A refused result leaves before commit is reached, so a step may return its refusal at once
    // without undoing the steps before it. The catch covers DataError only; other exceptions pass
    // through to the caller.
    try {
        data::Transaction t(db);
        if (WriteResult w = work(); !w)
            return w;
        // The commit itself can fail after work has succeeded, so callers may rely on a write only
        // once guarded returns success.
        if (!t.commit())
            return failure(t.error());
        return {};
    } catch (const data::DataError &e) {
        return failure(e.message());
    }
}

Filter orderOf(const QString &empr, const QString &nped)
{
    // The one key shared by header, lines and installments. The match is on the stored text, so
    // nped has to come in as orderNumber or newPlaceholder builds it.
    return Filter().equal(f("empr"), empr).equal(f("nped"), nped);
}

QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

// Locks the order's stored lines to the end of the transaction, so what invoices billed of
// them (qtda) cannot move between the reading here and the write.
WriteResult lockLines(Table &compedi, const Filter &lines)
{
    // Adding zero leaves qtda as it is, but it is still an update, and the update is what takes
    // the row locks.
    return compedi.add({{f("qtda"), Decimal()}}, lines);
}

} // namespace

QString billedAboveText(const Decimal &billed)
{
    return QStringLiteral("Quantidade menor que a já faturada (%1).").arg(billed.toBrazilian(3));
}

QString billedOrderText()
{
    return QStringLiteral("Este pedido possui itens faturados e não pode ser excluído.");
}

WriteResult carryBilled(const QList<Row> &stored, QList<OrderLine> &lines)
{
    // Each stored line meets the first new line of its item and name not met yet (the balance
    // rule's own matching); the invoices' qtda is the stored one, never the window's copy.
    QList<Row> sorted = stored;
    // Sorting by item, name and then id makes the pairing repeatable when two stored lines share
    // item and name: the older id is matched first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row &a, const Row &b) {
        const auto ka = std::make_tuple(a.text(f("item")), a.text(f("nomeitem")), a.id());
        const auto kb = std::make_tuple(b.text(f("item")), b.text(f("nomeitem")), b.id());
        return ka < kb;
    });
    // Marks new lines already paired, so that twins do not take the same billed quantity twice.
    // With stored twins billed 3 and 0 and new twins of 5 and 2, the first gets qtda 3 and the
    // second 0.
    QList<bool> met(lines.size(), false);
    for (OrderLine &l : lines)
        l.qtda = Decimal();
    for (const Row &r : std::as_const(sorted)) {
        const Decimal billed = r.decimal(f("qtda"));
        int at = -1;
        for (int i = 0; i < lines.size() && at < 0; ++i)
            if (!met[i] && !lines[i].isEmpty() && lines[i].item == r.text(f("item"))
                && lines[i].nomeitem == r.text(f("nomeitem")))
                at = i;
        // Changing a line's item or name also lands here: the stored line finds no partner, and
        // the new line starts with qtda zero.
        if (at < 0)
            continue; // a line taken away goes as a line delete does
        met[at] = true;
        // Equality is allowed: a line billed for 4 may be cut to 4, which leaves nothing open, but
        // not to 3. On refusal the list is left partly filled, which is why save passes its own
        // copy.
        if (lines[at].qtde < billed)
            return WriteResult::told(WriteResult::Kind::UpdateRefused, billedAboveText(billed), f("qtde"));
        lines[at].qtda = billed;
    }
    return {};
}

Decimal OrderLine::reserved() const
{
    // Ordered 10 and billed 4 reserves 6. Ordered 10 and billed 12 would give -2, which is
    // returned as zero so that an overbilled line does not lower the item's reservation.
    const Decimal open = qtde - qtda;
    return open.isNegative() ? Decimal() : open;
}

Pedido newPedido(const QString &empr, const QDateTime &now)
{
    // Date and time come from the same instant, so an order begun around midnight cannot mix two
    // days. The number stays empty here; it is typed, provisional or taken in save.
    Pedido p;
    p.empr = empr;
    p.emissao = now.date();
    p.hora = now.time().toString(QStringLiteral("HH:mm:ss"));
    p.rfret = 1;
    p.bloq = false;
    p.situacao = QStringLiteral("N");
    return p;
}

QString orderNumber(const QString &typed)
{
    // A typed "123" becomes seven spaces and 123, the form used as a key. Blank input stays empty
    // instead of becoming ten spaces. Text longer than ten characters is not cut, since
    // rightJustified truncates only when told to.
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(10, u' ');
}

QString newPlaceholder(data::Database &db, const QString &empr)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        QString p = PlaceholderPrefix;
        for (int k = 0; k < 8; ++k)
            p += QChar::fromLatin1(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
        try {
            // Installments are checked as well as orders because they can exist without a header:
            // they are written under the placeholder before the order is saved, and remove leaves
            // them behind.
            if (db.table(PedidosTable).count(orderOf(empr, p)) > 0 || db.table(CondicaoTable).count(orderOf(empr, p)) > 0)
                continue;
        } catch (const data::DataError &) {
        }
        return p;
    }
}

// Judges by form alone, prefix and length after trimming, with no look at the database. It has to
// change together with newPlaceholder.
bool isPlaceholder(const QString &nped) { return nped.trimmed().startsWith(PlaceholderPrefix) && nped.trimmed().size() == 10; }

// ---- Totals -----------------------------------------------------------------------------------

TotalsLookups TotalsLookups::load(data::Database &db, const Pedido &pedido, const QList<OrderLine> &lines)
{
    TotalsLookups l;
    // Parameters come from the first row of parametr; a table without rows gives an empty Row, so
    // loading goes on.
    const Row par = [&] {
        const std::optional<Row> r = db.table(ParametrTable).first(Filter().limit(1));
        return r ? *r : Row();
    }();
    l.byMaterial = par.text(f("codtrib")).trimmed() == u"M";
    l.multipeso = par.logical(f("multipeso"));
    // Each lookup table is optional, and a missing one leaves its map empty. That has effects in
    // computeTotals: without geral.material no line is valued, and without geral.unidade each
    // valued line is priced by weight.
    const auto has = [&](const QString &t) { return db.dictionary().contains(t); };
    if (has(QStringLiteral("geral.material"))) {
        Table material = db.table(QStringLiteral("geral.material"));
        for (const OrderLine &line : lines) {
            // The key is the item exactly as the line holds it, not trimmed, and computeTotals
            // looks it up the same way. A code with no row stays out of the map, which is how a
            // line is known not to be a material.
            if (line.isEmpty() || l.materials.contains(line.item))
                continue;
            if (const std::optional<Row> m = material.first(Filter().equal(f("item"), line.item).limit(1)))
                l.materials.insert(line.item, {m->text(f("trib"))});
        }
    }
    if (has(QStringLiteral("geral.unidade"))) {
        Table unidade = db.table(QStringLiteral("geral.unidade"));
        for (const OrderLine &line : lines) {
            if (line.isEmpty() || l.multip.contains(line.unid))
                continue;
            if (const std::optional<Row> u = unidade.first(Filter().equal(f("unid"), line.unid).limit(1)))
                l.multip.insert(line.unid, int(u->decimal(f("multip")).toInteger()));
        }
    }
    // The nature of operation matters only when the tax code does not come from the material. With
    // nato zero natureTrib stays empty.
    if (!l.byMaterial && pedido.nato != 0 && has(QStringLiteral("geral.natopera")))
        if (const std::optional<Row> n =
                db.table(QStringLiteral("geral.natopera")).first(Filter().equal(f("nato"), pedido.nato).limit(1)))
            l.natureTrib = n->text(f("codtrib"));
    if (has(QStringLiteral("geral.tributac"))) {
        Table tributac = db.table(QStringLiteral("geral.tributac"));
        // The set reads each distinct code once, however many materials share it. By nature there
        // is a single code for the whole order.
        QSet<QString> codes;
        if (l.byMaterial)
            for (const Material &m : std::as_const(l.materials))
                codes.insert(m.trib);
        else
            codes.insert(l.natureTrib);
        for (const QString &c : std::as_const(codes))
            if (const std::optional<Row> t = tributac.first(Filter().equal(f("trib"), c).limit(1)))
                l.tipi.insert(c, t->text(f("tipi")));
    }
    return l;
}

OrderTotals computeTotals(QList<OrderLine> &lines, const TotalsLookups &lookups)
{
    OrderTotals t;
    const Decimal hundred(100);
    // Declared outside the try so that the catch can still tell which line was being worked on
    // when a decimal overflowed.
    qsizetype at = 0;
    try {
        for (; at < lines.size(); ++at) {
            OrderLine &line = lines[at];
            // Cleared before the skip below, so a row whose item was erased or is unknown does not
            // keep the figures of an earlier computation.
            line.valodesc = Decimal();
            line.ptotal = Decimal();
            const auto m = lookups.materials.constFind(line.item);
            if (line.isEmpty() || m == lookups.materials.cend())
                continue;
            const std::pair<const char *, const Decimal *> typed[] = {
                {"Qtde", &line.qtde}, {"Peso", &line.peso}, {"Pr.Unitário", &line.punit}, {"%", &line.percdesc},
                {"% IPI", &line.ipi}};
            // Checked before any arithmetic, so a negative entry is refused by its column label
            // and not hidden in a total. Messages count lines from 1, hence at + 1.
            for (const auto &[label, value] : typed)
                if (value->isNegative()) {
                    t.refusal = QStringLiteral("Linha %1: %2").arg(at + 1).arg(documents::negativeText(QString::fromUtf8(label)));
                    return t;
                }
            // A discount of exactly 100 is accepted and makes the line worth zero; anything higher
            // would turn ptotal negative.
            if (line.percdesc > hundred) {
                t.refusal = QStringLiteral("Linha %1: %2").arg(at + 1).arg(documents::aboveText(QStringLiteral("%"), hundred));
                return t;
            }
            // A unit that is not known prices by weight. Every figure stays exact (and wide)
            // until the field that receives it rounds it.
            const bool byQuantity = lookups.multip.value(line.unid, 0) == 1;
            // Only one of quantity and weight enters the price. With quantity 3, weight 7.5 and
            // unit price 2.00, the product is 6.00 for a unit whose multip is 1 and 15.00 for any
            // other.
            const WideDecimal product = WideDecimal(byQuantity ? line.qtde : line.peso) * line.punit;
            // Noted, not refused: the line goes on with a product of zero, and the caller can warn
            // from the list. Positions here count from 0, unlike those in the messages.
            if (!byQuantity && line.peso.isZero() && !line.qtde.isZero() && !line.punit.isZero())
                t.missingWeight.append(int(at));
            // For 3 at 9.99 with 5% off, the product is 29.97 and the discount 1.4985, stored as
            // 1.50. ptotal subtracts the rounded discount and gives 28.47, so the stored figures
            // add up again to the product.
            line.valodesc = product.percent(line.percdesc).rounded(2);
            line.ptotal = (product - line.valodesc).rounded(2);
            t.totpedi = (t.totpedi + line.ptotal).rounded(2);
            const QString trib = lookups.byMaterial ? m->trib : lookups.natureTrib;
            // Only a treatment of "1" adds IPI; an unknown code yields an empty text and adds
            // none. Rounding after each line affects the sum: two lines of 0.004 each leave the
            // total at 0.00, where one rounding at the end would give 0.01.
            if (lookups.tipi.value(trib).trimmed() == u"1")
                // The discount before its rounding; the running total kept to the cent.
                t.totipi = (t.totipi + (product - product.percent(line.percdesc)).percent(line.ipi)).rounded(2);
            // With multipeso set, peso is the weight of one unit: quantity 3 and weight 2.5 add
            // 7.5. Without it peso is already the weight of the line and adds 2.5. The price above
            // does not depend on this setting.
            t.totpeso = (t.totpeso + (lookups.multipeso ? WideDecimal(line.qtde) * line.peso : WideDecimal(line.peso)))
                            .rounded(3);
            // Tested line by line so that the message can name the line; the order's own totals
            // are tested after the loop.
            for (const auto &[label, value] : {std::pair{"Total", &line.ptotal}, {"Desconto", &line.valodesc}})
                if (!value->fitsField(14, 2)) {
                    t.refusal = QStringLiteral("Linha %1: %2").arg(at + 1).arg(documents::overflowText(QString::fromUtf8(label), 14, 2));
                    return t;
                }
        }
        // From here on a DecimalError belongs to the grand total and not to a line, and the catch
        // tells the two apart by this -1.
        at = -1;
        t.totgeral = t.totpedi + t.totipi;
    } catch (const DecimalError &) {
        t.refusal = at >= 0 ? QStringLiteral("Linha %1: valor não cabe no campo.").arg(at + 1)
                            : QStringLiteral("Total geral - valor não cabe no campo.");
        return t;
    }
    // Each line can fit its field while the sum does not, so the sums need their own test. The
    // first figure that fails gives the message.
    for (const auto &[label, value] :
         {std::pair{"Total do pedido", &t.totpedi}, {"Total IPI", &t.totipi}, {"Total geral", &t.totgeral}})
        if (!value->fitsField(14, 2)) {
            t.refusal = documents::overflowText(QString::fromUtf8(label), 14, 2);
            return t;
        }
    if (!t.totpeso.fitsField(14, 3))
        t.refusal = documents::overflowText(QStringLiteral("Peso"), 14, 3);
    return t;
}

// ---- Planned installments -----------------------------------------------------------------

QList<PlannedInstallment> plannedInstallments(const QDate &emissao, int nparc, int ndias, int modopag, bool avista,
                                              const Decimal &totgeral, bool feriado)
{
    QList<PlannedInstallment> out;
    // No installments means no rows, and returning here also keeps zero out of the division below.
    if (nparc <= 0)
        return out;
    // Every row gets the same value, so 100.00 over 3 gives 33.33 on each. revalueInstallments
    // relies on this when it writes one value to all rows.
    const Decimal valor = totgeral.divided(Decimal(nparc), 2);
    int offset = 0;
    // Modes outside 1 to 3 leave the offset at zero, as mode 1 does. The difference shows only in
    // the cash row, which goes through Eferiado when a mode is chosen.
    const bool chosen = modopag >= 1 && modopag <= 3;
    if (modopag == 2)
        offset = Calc_Semana(emissao);
    else if (modopag == 3)
        offset = Calc_Quinzena(emissao);
    // The cash row counts as one of the nparc. Three installments every 30 days fall at 30, 60 and
    // 90 days; with avista they are the cash row, 30 and 60, before offset and holidays.
    int rest = nparc;
    if (avista) {
        // Without a mode the cash row falls on the issue date itself.
        out.append({chosen ? Eferiado(emissao.addDays(offset), feriado) : emissao, valor});
        rest = nparc - 1;
    }
    // With ndias zero the remaining rows are not planned at all, so the list may hold fewer than
    // nparc rows: just the cash row, or nothing.
    if (ndias != 0)
        for (int i = 1; i <= rest; ++i)
            out.append({Eferiado(emissao.addDays(qint64(i) * ndias + offset), feriado), valor});
    return out;
}

// ---- Storage --------------------------------------------------------------------------------

Row OrderStore::toRow(const Pedido &p, bool withBalances)
{
    Row r;
    r.set(f("empr"), p.empr);
    r.set(f("nped"), p.nped);
    r.set(f("emissao"), p.emissao);
    r.set(f("hora"), p.hora);
    r.set(f("entrega"), p.entrega);
    r.set(f("clie"), dec(p.clie));
    r.set(f("vend"), dec(p.vend));
    r.set(f("pcomi"), dec(p.pcomi));
    r.set(f("nato"), dec(p.nato));
    r.set(f("transp"), dec(p.transp));
    r.set(f("rfret"), dec(p.rfret));
    r.set(f("responsa"), p.responsa);
    r.set(f("observa"), p.observa);
    r.set(f("nparc"), dec(p.nparc));
    r.set(f("ndias"), dec(p.ndias));
    r.set(f("modopag"), dec(p.modopag));
    r.set(f("avista"), p.avista);
    r.set(f("totpedi"), dec(p.totpedi));
    r.set(f("totipi"), dec(p.totipi));
    r.set(f("totgeral"), dec(p.totgeral));
    r.set(f("totpeso"), dec(p.totpeso));
    // These columns go into the row only when a header is inserted. An update leaves them out, so
    // balances written by invoicing while the order window was open are not overwritten by the
    // window's older copy.
    if (withBalances) {
        r.set(f("totqtda"), dec(p.totqtda));
        r.set(f("saldo"), dec(p.saldo));
        r.set(f("totqtde"), dec(p.totqtde));
        r.set(f("dfat"), p.dfat);
        r.set(f("bloq"), p.bloq);
        r.set(f("situacao"), p.situacao);
    }
    return r;
}

Pedido OrderStore::pedidoFrom(const Row &r)
{
    Pedido p;
    p.empr = r.text(f("empr"));
    p.nped = r.text(f("nped"));
    p.emissao = r.date(f("emissao"));
    p.hora = r.text(f("hora"));
    p.entrega = r.date(f("entrega"));
    p.clie = int(r.decimal(f("clie")).toInteger());
    p.vend = int(r.decimal(f("vend")).toInteger());
    p.pcomi = r.decimal(f("pcomi"));
    p.nato = int(r.decimal(f("nato")).toInteger());
    p.transp = int(r.decimal(f("transp")).toInteger());
    p.rfret = int(r.decimal(f("rfret")).toInteger());
    p.responsa = r.text(f("responsa"));
    p.observa = r.text(f("observa"));
    p.nparc = int(r.decimal(f("nparc")).toInteger());
    p.ndias = int(r.decimal(f("ndias")).toInteger());
    p.modopag = int(r.decimal(f("modopag")).toInteger());
    p.avista = r.logical(f("avista"));
    p.totpedi = r.decimal(f("totpedi"));
    p.totipi = r.decimal(f("totipi"));
    p.totgeral = r.decimal(f("totgeral"));
    p.totpeso = r.decimal(f("totpeso"));
    p.totqtda = r.decimal(f("totqtda"));
    p.saldo = r.decimal(f("saldo"));
    p.totqtde = r.decimal(f("totqtde"));
    p.dfat = r.date(f("dfat"));
    p.bloq = r.logical(f("bloq"));
    p.situacao = r.text(f("situacao"));
    return p;
}

Row OrderStore::toRow(const OrderLine &l, const QString &empr, const QString &nped)
{
    Row r;
    r.set(f("empr"), empr);
    r.set(f("nped"), nped);
    r.set(f("item"), l.item);
    r.set(f("nomeitem"), l.nomeitem);
    r.set(f("unid"), l.unid);
    r.set(f("qtde"), dec(l.qtde));
    r.set(f("peso"), dec(l.peso));
    r.set(f("percdesc"), dec(l.percdesc));
    r.set(f("punit"), dec(l.punit));
    r.set(f("ipi"), dec(l.ipi));
    r.set(f("ptotal"), dec(l.ptotal));
    // On an edit this is the value carryBilled took from the stored line, not the one the window
    // showed.
    r.set(f("qtda"), dec(l.qtda));
    r.set(f("valodesc"), dec(l.valodesc));
    return r;
}

OrderLine OrderStore::lineFrom(const Row &r)
{
    OrderLine l;
    l.item = r.text(f("item"));
    l.nomeitem = r.text(f("nomeitem"));
    l.unid = r.text(f("unid"));
    l.qtde = r.decimal(f("qtde"));
    l.peso = r.decimal(f("peso"));
    l.percdesc = r.decimal(f("percdesc"));
    l.punit = r.decimal(f("punit"));
    l.ipi = r.decimal(f("ipi"));
    l.ptotal = r.decimal(f("ptotal"));
    l.qtda = r.decimal(f("qtda"));
    l.valodesc = r.decimal(f("valodesc"));
    return l;
}

QList<Row> OrderStore::lineRows(const QString &empr, const QString &nped) const
{
    return db_.table(CompediTable).rows(orderOf(empr, nped));
}

QList<OrderLine> OrderStore::lines(const QString &empr, const QString &nped) const
{
    QList<OrderLine> out;
    for (const Row &r : lineRows(empr, nped))
        out.append(lineFrom(r));
    return out;
}

std::optional<Order> OrderStore::load(qint64 id) const
{
    const std::optional<Row> r = db_.table(PedidosTable).byId(id);
    // An id that is gone gives no order, which is distinct from an order found with an empty line
    // list.
    if (!r)
        return std::nullopt;
    Order o;
    o.id = id;
    o.pedido = pedidoFrom(*r);
    o.lines = lines(o.pedido.empr, o.pedido.nped);
    return o;
}

bool OrderStore::exists(const QString &empr, const QString &nped) const
{
    return db_.table(PedidosTable).count(orderOf(empr, nped)) > 0;
}

WriteResult OrderStore::reserve(const QString &empr, const QHash<QString, Decimal> &delta)
{
    data::StockGateway gateway(db_);
    // Deltas are signed: positive reserves more, negative gives back. Callers run this inside
    // their own guarded, so the stock balances change together with the lines, and a DataError
    // raised here ends the whole write.
    for (auto it = delta.cbegin(); it != delta.cend(); ++it)
        gateway.moveReservation(empr, it.key(), it.value());
    return {};
}

WriteResult OrderStore::save(Order &order, Lines lines, bool number)
{
    // All work is done on a copy, because the number, the id, qtda and the line list change on the
    // way and a refusal must leave the caller's order untouched.
    Order saving = order;
    Pedido &p = saving.pedido;
    const WriteResult w = guarded(db_, [&]() -> WriteResult {
        Table pedidos = db_.table(PedidosTable);
        Table compedi = db_.table(CompediTable);
        if (saving.id == 0 && number) {
            // The counter holds the next number to give; a number held already is passed over.
            QString taken;
            // The number used is one below what takeNext returns: 59 coming back means order 58,
            // stored as eight spaces and 58. If 58 is held, the loop takes again and tries 59.
            do {
                const qint64 next = data::takeNext(db_, ParametrTable, f("numeroped"));
                taken = orderNumber(QString::number(next - 1));
            } while (exists(p.empr, taken));
            // Installments planned before the save sit under the provisional number. The move has
            // to come before p.nped is replaced, since p.nped is the key that finds them.
            if (!p.nped.trimmed().isEmpty() && p.nped != taken) {
                Table condicao = db_.table(CondicaoTable);
                for (Row r : condicao.rows(orderOf(p.empr, p.nped))) {
                    // Only the id and nped are set, so due date and value stay as planned.
                    Row moved;
                    moved.setId(r.id());
                    moved.set(f("nped"), taken);
                    if (WriteResult u = condicao.update(moved); !u)
                        return u;
                }
            }
            p.nped = taken;
        }
        Row header = toRow(p, saving.id == 0);
        if (saving.id == 0) {
            if (WriteResult i = pedidos.insert(header); !i)
                return i;
            // The new row's id is needed by the caller, who gets it through the copy back after
            // the commit. From here on saving.id no longer tells an inclusion from an edit.
            saving.id = header.id();
        } else {
            header.setId(saving.id);
            if (WriteResult u = pedidos.update(header); !u)
                return u;
        }
        if (lines == Lines::Keep)
            return {};
        // What the stored lines reserved comes off, what the new ones reserve goes on; no line
        // goes below what invoices billed of it, whatever the window's copy says.
        if (WriteResult l = lockLines(compedi, orderOf(p.empr, p.nped)); !l)
            return l;
        const QList<Row> stored = compedi.rows(orderOf(p.empr, p.nped));
        // Tests the caller's order.id, still zero on an inclusion, because saving.id was filled by
        // the insert above. It must run before the old lines are removed and the new ones written,
        // as it sets the qtda that reserved() uses.
        if (order.id != 0)
            if (WriteResult b = carryBilled(stored, saving.lines); !b)
                return b;
        // Net movement for each item. A stored line of 10 with 4 billed takes off 6; saved again
        // as 12 it puts on 8, so the item moves by 2. An item no longer present keeps only its
        // negative part.
        QHash<QString, Decimal> delta;
        for (const Row &r : stored) {
            const OrderLine old = lineFrom(r);
            if (!old.isEmpty())
                delta[old.item] -= old.reserved();
            if (WriteResult d = compedi.remove(r.id()); !d)
                return d;
        }
        // Rows without an item are not stored, so after the save the caller's list matches what
        // was written. All lines are inserted anew, so row ids read before the save no longer
        // apply.
        QList<OrderLine> kept;
        for (const OrderLine &l : std::as_const(saving.lines)) {
            if (l.isEmpty())
                continue;
            Row r = toRow(l, p.empr, p.nped);
            if (WriteResult i = compedi.insert(r); !i)
                return i;
            delta[l.item] += l.reserved();
            kept.append(l);
        }
        saving.lines = kept;
        return reserve(p.empr, delta);
    });
    // Copied back only after guarded has committed, so the caller does not see an id or number
    // from a write that was refused.
    if (w)
        order = saving;
    return w;
}

WriteResult OrderStore::remove(qint64 id)
{
    return guarded(db_, [&]() -> WriteResult {
        Table pedidos = db_.table(PedidosTable);
        const std::optional<Row> h = pedidos.byId(id);
        if (!h)
            return WriteResult::refused(WriteResult::Kind::DeleteRefused, QStringLiteral("O pedido não existe mais."));
        const Pedido p = pedidoFrom(*h);
        if (p.bloq)
            return WriteResult::refused(WriteResult::Kind::DeleteRefused, QStringLiteral("Este pedido está bloqueado."));
        Table compedi = db_.table(CompediTable);
        // Billed lines keep the order: its number typed again must not meet their invoices.
        if (WriteResult l = lockLines(compedi, orderOf(p.empr, p.nped)); !l)
            return l;
        const QList<Row> stored = compedi.rows(orderOf(p.empr, p.nped));
        // One billed line is enough to keep the whole order. The test runs over all lines before
        // the first is removed.
        for (const Row &r : stored)
            if (r.decimal(f("qtda")) > Decimal())
                return WriteResult::told(WriteResult::Kind::DeleteRefused, billedOrderText());
        QHash<QString, Decimal> delta;
        for (const Row &r : stored) {
            const OrderLine l = lineFrom(r);
            if (!l.isEmpty())
                delta[l.item] -= l.reserved();
            if (WriteResult d = compedi.remove(r.id()); !d)
                return d;
        }
        if (WriteResult r = reserve(p.empr, delta); !r)
            return r;
        return pedidos.remove(id);
    });
}

WriteResult OrderStore::removeLine(qint64 orderId, qint64 lineId, const OrderTotals &totals)
{
    return guarded(db_, [&]() -> WriteResult {
        Table pedidos = db_.table(PedidosTable);
        Table compedi = db_.table(CompediTable);
        const std::optional<Row> h = pedidos.byId(orderId);
        const std::optional<Row> line = compedi.byId(lineId);
        // Both ids come from the caller and may be out of date, so the line must still carry the
        // header's company and number before anything is deleted.
        if (!h || !line || line->text(f("empr")) != h->text(f("empr")) || line->text(f("nped")) != h->text(f("nped")))
            return WriteResult::refused(WriteResult::Kind::DeleteRefused,
                                        QStringLiteral("O item não pertence mais a este pedido."));
        // Locked and read again: the reservation given back is what the line holds now.
        if (WriteResult l = lockLines(compedi, Filter().equal(f("id"), lineId)); !l)
            return l;
        const OrderLine l = lineFrom(*compedi.byId(lineId));
        if (WriteResult d = compedi.remove(lineId); !d)
            return d;
        // Only the open part goes back: a line of 10 with 4 billed moves the item's reservation by
        // -6.
        if (WriteResult r = reserve(h->text(f("empr")), {{l.item, Decimal() - l.reserved()}}); !r)
            return r;
        // A partial row: the four totals are written and the other header columns are left alone.
        // The caller must have computed them without the deleted line, since nothing is
        // recalculated here.
        Row t;
        t.setId(orderId);
        t.set(f("totpedi"), dec(totals.totpedi));
        t.set(f("totipi"), dec(totals.totipi));
        t.set(f("totgeral"), dec(totals.totgeral));
        t.set(f("totpeso"), dec(totals.totpeso));
        return pedidos.update(t);
    });
}

QList<PlannedInstallment> OrderStore::installments(const QString &empr, const QString &nped) const
{
    QList<PlannedInstallment> out;
    // Ordering by id gives the order of insertion, so the cash row comes first even when dates
    // coincide.
    for (const Row &r : db_.table(CondicaoTable).rows(Filter(orderOf(empr, nped)).orderBy({f("id")})))
        out.append({r.date(f("vcto")), r.decimal(f("valor"))});
    return out;
}

WriteResult OrderStore::rebuildInstallments(const QString &empr, const QString &nped,
                                            const QList<PlannedInstallment> &rows)
{
    return guarded(db_, [&]() -> WriteResult {
        // The old plan goes before the new one is inserted, or the two would mix under the same
        // number. An empty list therefore just clears the plan. removeInstallments opens its own
        // Transaction within this one, so Transaction has to allow nesting.
        if (WriteResult w = removeInstallments(empr, nped); !w)
            return w;
        Table condicao = db_.table(CondicaoTable);
        for (const PlannedInstallment &i : rows) {
            Row r;
            r.set(f("empr"), empr);
            r.set(f("nped"), nped);
            r.set(f("vcto"), i.vcto);
            r.set(f("valor"), dec(i.valor));
            if (WriteResult w = condicao.insert(r); !w)
                return w;
        }
        return {};
    });
}

WriteResult OrderStore::revalueInstallments(const QString &empr, const QString &nped, const Decimal &valor)
{
    return guarded(db_, [&]() -> WriteResult {
        Table condicao = db_.table(CondicaoTable);
        // Changes values and keeps due dates, for a total that changed while the terms did not.
        // The value passed is that of one installment, already divided, not the order's total.
        for (const Row &r : condicao.rows(orderOf(empr, nped))) {
            Row v;
            v.setId(r.id());
            v.set(f("valor"), dec(valor));
            if (WriteResult w = condicao.update(v); !w)
                return w;
        }
        return {};
    });
}

WriteResult OrderStore::removeInstallments(const QString &empr, const QString &nped)
{
    return guarded(db_, [&]() -> WriteResult {
        Table condicao = db_.table(CondicaoTable);
        // An order without planned rows passes through as success, so callers need not check
        // first.
        for (const Row &r : condicao.rows(orderOf(empr, nped)))
            if (WriteResult w = condicao.remove(r.id()); !w)
                return w;
        return {};
    });
}

} // namespace fat::orders
