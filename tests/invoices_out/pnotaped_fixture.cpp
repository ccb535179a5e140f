/*
 * Seeds a small set of customer orders and opens the window that invoices them. Orders holds a
 * pnotat::Env, which sets up the login and companies, and adds parameters, materials, customers
 * and orders on top. Tests then act through the window and read the stored result back with qtda()
 * and order(). Order numbers are written and looked up through aligned(), so both sides must keep
 * using it to match.
 */
#include "pnotaped_fixture.h"

#include "data/database.h"
#include "invoices_out/invoicesoutwindows.h"
#include "shell/windowregistry.h"
#include "ui/workwindow.h"

#include <QTest>

namespace pnotapedt {

using namespace fat;
using pnotat::dec;

// The text must be a valid number, as the parse result is used without a check.
QVariant money(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }
QString aligned(const char *n) { return documents::alignedNumber(QString::fromLatin1(n)); }

// The customer tables are declared before any customer is inserted, since declaring them may drop
// and recreate the table.
Orders::Orders(const QString &backend) : env(backend)
{
    env.declareCustomerTables();
    env.setParam("calc_icms", "M");
    env.setParam("codtrib", "M");
    env.setParam("desconto", "S");
    env->insert("geral.tributac", {{"trib", "T1"}, {"nome", "Tributado"}, {"tipi", "1"}, {"ticms", "1"}});
    env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
    env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Venda"}, {"codtrib", "T1"}});
    // Only A1 carries IPI, at 10 %, while all three share tax code T1 and 18 % ICMS. addOrder
    // repeats these IPI rates on the order lines, so change both together.
    for (const auto &[item, ipi] : {std::pair{"A1", "10"}, {"B2", "0"}, {"C3", "0"}})
        env->insert("geral.material", {{"item", item},
                                       {"nome", QStringLiteral("Nome %1").arg(QString::fromLatin1(item))},
                                       {"unid", "UN"},
                                       {"trib", "T1"},
                                       {"ipi", money(ipi)},
                                       {"icms", money("18")}});
    // Inserted directly and not through addCustomer, because these customers also need `fanta`.
    env->insert("geral.clientes", {{"clie", dec(5)}, {"nome", "Cliente Cinco"}, {"fanta", "CINCO"}, {"esta", "SP"}});
    env->insert("geral.clientes", {{"clie", dec(6)}, {"nome", "Cliente Seis"}, {"fanta", "SEIS"}, {"esta", "SP"}});

    // Customer 5 of company 1: orders 1 and 2 open, 4 closed, 6 open but fully invoiced.
    addOrder("  1", "1", 5, false, {{"B2", "5", "0", "7"}, {"A1", "10", "4", "5"}});
    addOrder("  1", "2", 5, false, {{"C3", "3", "0", "10"}});
    addOrder("  1", "3", 6, false, {{"A1", "2", "0", "5"}});
    addOrder("  1", "4", 5, true, {{"A1", "1", "0", "5"}});
    // The same customer also has an order in company 2, so a search by customer alone would bring
    // in one order too many.
    addOrder("  2", "5", 5, false, {{"A1", "1", "0", "5"}});
    addOrder("  1", "6", 5, false, {{"B2", "2", "2", "7"}});
}

// Writes the order and then its lines, tied together by company and aligned number. Each line
// gives item, ordered quantity, quantity already invoiced and price: {"A1", "10", "4", "5"} leaves
// 10 - 4 = 6 to invoice. A closed order gets both situacao A and bloq.
void Orders::addOrder(const QString &empr, const char *nped, int clie, bool bloq, const QList<OrderLine> &lines)
{
    env->insert("fatura.pedidos", {{"empr", empr},
                                   {"nped", aligned(nped)},
                                   {"emissao", QDate(2026, 12, 1)},
                                   {"clie", dec(clie)},
                                   {"nato", dec(5)},
                                   {"situacao", bloq ? "A" : "N"},
                                   {"bloq", bloq}});
    // The item is wrapped in a QByteArray for the IPI choice so that the text is compared; two
    // plain char pointers would compare addresses.
    for (const OrderLine &l : lines)
        env->insert("fatura.compedi", {{"empr", empr},
                                       {"nped", aligned(nped)},
                                       {"item", l.item},
                                       {"nomeitem", QStringLiteral("Nome %1").arg(QString::fromLatin1(l.item))},
                                       {"unid", "UN"},
                                       {"qtde", money(l.qtde)},
                                       {"qtda", money(l.qtda)},
                                       {"punit", money(l.punit)},
                                       {"ipi", money(QByteArray(l.item) == "A1" ? "10" : "0")}});
}

// Reads the invoiced quantity of one order line, in company 1 only. A missing line gives -1, which
// cannot be mistaken for a line with nothing invoiced yet.
Decimal Orders::qtda(const char *nped, const char *item)
{
    const auto r = env.db().table("fatura.compedi").first(data::Filter()
                                                              .equal("empr", "  1")
                                                              .equal("nped", aligned(nped))
                                                              .equal("item", QString::fromLatin1(item))
                                                              .limit(1));
    return r ? r->decimal("qtda") : Decimal(-1);
}

// An order that is not found gives an empty row, not a failure.
data::Row Orders::order(const char *nped, const QString &empr)
{
    const auto r = env.db().table("fatura.pedidos").first(data::Filter().equal("empr", empr).equal("nped", aligned(nped)).limit(1));
    return r.value_or(data::Row());
}

// The caller owns the returned window, which has no parent. The result is nullptr when the window
// cannot be created or shown active.
invoices_out::Pnotaped *openPnotaped()
{
    shell::WindowRegistry registry;
    invoices_out::registerInvoiceOutWindows(registry);
    auto *w = qobject_cast<invoices_out::Pnotaped *>(registry.create(QStringLiteral("pnotaped"), nullptr));
    if (w)
        w->openWork();
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

} // namespace pnotapedt
