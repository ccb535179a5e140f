/*
 * Seeds the database an order test starts from and reads back what the test changed. Building an
 * Env gives a logged-in user and a selected company; the add methods then insert plain rows, while
 * addOrder saves through OrderStore, so balances and parts must be added before the orders that
 * reserve them. sreq and snapshot read the outcome, and openPedidos shows the order window over
 * the same session.
 */
#include "orders_fixture.h"

#include "shell/windowregistry.h"
#include "ui/session.h"
#include "ui/workwindow.h"

namespace orderst {

using namespace fat;

// The text must be a number Decimal::parse accepts, as its result is dereferenced directly. This
// overload returns a Decimal, which callers wrap for a row; the integer one in the header already
// returns a QVariant.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

Env::Env(const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"pedidos", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Empresa Um"}});
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Empresa Dois"}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
}

// Runs before the env member is destroyed, so the window state is reset while the test database
// still exists.
Env::~Env() { ui::WorkWindows::instance().reset(); }

void Env::setParam(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    // A failed QVERIFY returns from this helper only; the calling test is marked failed but
    // carries on.
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    // The row was written behind the session's back, so the session has to read it again.
    ui::Session::instance().reloadParameters();
}

void Env::addUnit(const QString &unid, int multip)
{
    env->insert(QStringLiteral("geral.unidade"), {{"unid", unid}, {"nome", unid}, {"multip", dec(multip)}});
}

void Env::addTax(const QString &trib, const QString &tipi)
{
    env->insert(QStringLiteral("geral.tributac"), {{"trib", trib}, {"tipi", tipi}, {"ticms", "1"}});
}

void Env::addNature(int nato, const QString &codtrib)
{
    env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(nato)}, {"nome", "Venda"}, {"codtrib", codtrib}});
}

void Env::addMaterial(const QString &item, const QString &nome, const QString &unid, const char *ipi, const QString &trib)
{
    env->insert(QStringLiteral("geral.material"), {{"item", item}, {"nome", nome}, {"unid", unid},
                                                   {"ipi", QVariant::fromValue(dec(ipi))}, {"trib", trib}});
}

void Env::addCustomer(int clie, const QString &nome, int vend)
{
    env->insert(QStringLiteral("geral.clientes"),
                {{"clie", dec(clie)}, {"nome", nome}, {"cgc", "12345678000195"}, {"vend", dec(vend)}, {"esta", "SP"}});
}

void Env::setCustomerTerms(int clie, int nparc, int ndias, int modopag, bool avista, int nato, int transp)
{
    // The customer must exist already, through addCustomer; this only updates its row.
    data::Table t = db().table(QStringLiteral("geral.clientes"));
    auto row = t.first(data::Filter().equal(QStringLiteral("clie"), dec(clie)));
    QVERIFY(row.has_value());
    row->set(QStringLiteral("nparc"), dec(nparc));
    row->set(QStringLiteral("ndias"), dec(ndias));
    row->set(QStringLiteral("modopag"), dec(modopag));
    row->set(QStringLiteral("avista"), avista);
    row->set(QStringLiteral("nato"), dec(nato));
    row->set(QStringLiteral("transp"), dec(transp));
    QVERIFY(t.update(*row).ok());
}

void Env::addUsual(int clie, const QString &item)
{
    env->insert(QStringLiteral("fatura.prodclie"), {{"clie", dec(clie)}, {"item", item}});
}

void Env::addAgent(int vend, const QString &nome, const char *perc)
{
    env->insert(QStringLiteral("geral.comissio"), {{"vend", dec(vend)}, {"nome", nome}, {"perc", QVariant::fromValue(dec(perc))}});
}

void Env::addBalance(const QString &item, const char *sreq, const QString &empr)
{
    env->insert(QStringLiteral("estoque.estoque"),
                {{"empr", empr}, {"item", item}, {"sreq", QVariant::fromValue(dec(sreq))}, {"sdis", dec(100)}});
}

void Env::addPart(const QString &item, const QString &part, const char *qtde)
{
    // qtde is the amount of the part in one unit of the item: with 2, an order for 4 of the item
    // reserves 8 of the part.
    env->insert(QStringLiteral("geral.composic"), {{"item", item}, {"item_compo", part}, {"qtde", QVariant::fromValue(dec(qtde))}});
}

Decimal Env::sreq(const QString &item, const QString &empr)
{
    const auto r = db().table(QStringLiteral("estoque.estoque"))
                       .first(data::Filter().equal(QStringLiteral("empr"), empr).equal(QStringLiteral("item"), item));
    // The impossible balance tells a missing row from a row that reserves zero.
    return r ? r->decimal(QStringLiteral("sreq")) : Decimal(-999999);
}

qint64 Env::addOrder(const QString &nped, const QList<LineSpec> &lines, int clie, bool bloq, const QString &empr)
{
    orders::Order o;
    // A fixed date and time keeps stored orders the same from run to run.
    o.pedido = orders::newPedido(empr, QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
    o.pedido.nped = orders::orderNumber(nped);
    o.pedido.clie = clie;
    o.pedido.bloq = bloq;
    if (bloq)
        o.pedido.situacao = QStringLiteral("A");
    for (const LineSpec &s : lines) {
        orders::OrderLine l;
        l.item = QString::fromLatin1(s.item);
        l.nomeitem = l.item;
        l.unid = QStringLiteral("UN");
        l.qtde = dec(s.qtde);
        l.punit = dec(s.punit);
        // qtda is the part already billed, and only the rest is reserved: qtde 5 with qtda 2
        // reserves 3.
        l.qtda = dec(s.qtda);
        o.lines.append(l);
    }
    orders::OrderStore store(db());
    const data::WriteResult w = store.save(o, orders::OrderStore::Lines::Replace);
    // A refusal is only logged, and the id returned is then still 0.
    if (!w)
        qWarning("order %s refused: %s", qPrintable(nped), qPrintable(w.detail));
    return o.id;
}

QStringList Env::snapshot()
{
    QStringList out;
    // A change in a table not listed here goes unnoticed by the before and after comparisons.
    for (const char *t : {"fatura.pedidos", "fatura.compedi", "fatura.condicao", "estoque.estoque", "fatura.parametr"}) {
        const QString table = QString::fromLatin1(t);
        for (const data::Row &r : db().table(table).rows()) {
            QStringList fields = r.fieldNames();
            // Sorted so that the text doesn't depend on the order of the columns.
            fields.sort();
            // With the id in the text, a row deleted and inserted again under a new id counts as a
            // change.
            QString line = table + u':' + QString::number(r.id());
            // QVariant has no built-in text for a custom type such as Decimal, so its value is
            // appended separately.
            for (const QString &f : fields)
                line += u' ' + f + u'=' + r.value(f).toString()
                        + (r.value(f).userType() == qMetaTypeId<Decimal>() ? r.decimal(f).toString() : QString());
            out.append(line);
        }
    }
    return out;
}

orders::Pedidos *openPedidos()
{
    shell::WindowRegistry registry;
    orders::registerOrderWindows(registry);
    // Created without a parent, so the caller owns the window and must delete it.
    auto *w = qobject_cast<orders::Pedidos *>(registry.create(QStringLiteral("pedidos"), nullptr));
    if (w)
        w->openWork();
    if (w && !fattest::showActive(w)) {
        // A window that doesn't become active is deleted here, leaving callers just a null to
        // check.
        delete w;
        return nullptr;
    }
    return w;
}

} // namespace orderst
