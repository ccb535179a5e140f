/*
 * Prepares a database and session for tests of the outgoing invoice window and opens that window.
 * Env must be built first, since it logs in the user and selects the company the window works
 * under. Helpers then seed the tables: invoices go through the invoice store, other records are
 * inserted directly, and parameters are changed in a row that already exists. The installment
 * dialogs, partner searches, session and work windows are shared by the whole process, so Env
 * clears the first two at both ends of its life and resets the work windows when it goes.
 */
#include "pnota_fixture.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/tables/fields.h"
#include "data/tables/tables.h"
#include "documents/installmentcontext.h"
#include "invoices_out/invoicesoutwindows.h"
#include "shell/windowregistry.h"
#include "ui/partnersearch.h"
#include "ui/session.h"
#include "ui/workwindow.h"

namespace pnotat {

using namespace fat;

// The user's row is inserted before the login and the companies before the selection, so the
// session is pointed only at records that exist.
Env::Env(const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"notas", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Empresa Um"}});
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Empresa Dois"}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    documents::clearInstallmentDialogs();
    ui::clearPartnerSearches();
}

// This body runs before the `env` member is destroyed, so the work windows are reset while the
// test database is still there.
Env::~Env()
{
    documents::clearInstallmentDialogs();
    ui::clearPartnerSearches();
    ui::WorkWindows::instance().reset();
}

// Lines are numbered from 1 without padding: three lines give MAT1, MAT2 and MAT3 with quantities
// 1, 2 and 3, and no prices. A refused save is only logged, so the returned id means something
// only when no warning appears.
qint64 Env::addInvoice(const InvoiceSpec &wanted)
{
    documents::Invoice inv;
    inv.nota = documents::newNota(wanted.empr, wanted.entsaida, wanted.origem);
    inv.nota.nota = documents::alignedNumber(wanted.nota);
    inv.nota.impressa = wanted.impressa;
    inv.nota.cancela = wanted.cancela;
    inv.nota.clie = wanted.clie;
    for (int i = 0; i < wanted.lines; ++i) {
        documents::Compnota l;
        l.item = QStringLiteral("MAT%1").arg(i + 1);
        l.nomeitem = QStringLiteral("Material %1").arg(i + 1);
        l.qtde = Decimal(i + 1);
        inv.lines.append(l);
    }
    documents::InvoiceStore store(db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("invoice %s refused: %s", qPrintable(wanted.nota), qPrintable(w.detail));
    return inv.id;
}

// Changes the first parameter row, which must exist, and then reloads the session's parameters so
// the new value is seen. QVERIFY returns only from this helper: on failure the test is marked
// failed but its next statements still run.
void Env::setParam(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    ui::Session::instance().reloadParameters();
}

// Works like setParam on the print parameters record, but without a session reload. The record
// must already be there.
void Env::setPartnotaField(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.partnota"));
    auto row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
}

// Can be called again without harm, as each step first looks in the dictionary. Call it before
// adding customers or usual materials.
void Env::declareCustomerTables()
{
    using namespace data::fields;
    data::Schema schema(db());
    const QString clientes = QStringLiteral("geral.clientes");
    // A table that exists in the database but is unknown to the dictionary is dropped with its
    // rows and created anew, so that both agree on its fields.
    if (!db().dictionary().contains(clientes)) {
        if (schema.tableExists(clientes))
            schema.dropTable(clientes);
        schema.createTable(data::tables::clientesTable());
    }
    // Adds only the billing fields still missing. require() needs the customer table in the
    // dictionary, which the step above ensures.
    for (const data::FieldDef &f : {number(QStringLiteral("nparc"), 3), number(QStringLiteral("ndias"), 3),
                                    number(QStringLiteral("modopag"), 1), logical(QStringLiteral("avista")),
                                    number(QStringLiteral("nato"), 5), number(QStringLiteral("transp"), 3)})
        if (!db().dictionary().require(clientes).field(f.name))
            schema.addField(clientes, f);
    // The key is the customer alone and not unique, because one customer may have several usual
    // materials.
    if (!db().dictionary().contains(QStringLiteral("fatura.prodclie"))) {
        data::TableDef t;
        t.database = QStringLiteral("fatura");
        t.name = QStringLiteral("prodclie");
        t.fields = {number(QStringLiteral("clie"), 6), text(QStringLiteral("item"), 15)};
        t.key = {QStringLiteral("clie")};
        t.uniqueKey = false;
        t.indexes = {{QStringLiteral("prodclie"), t.key, false}};
        schema.createTable(t);
    }
}

void Env::addCustomer(int clie, const QString &nome, int vend)
{
    env->insert(QStringLiteral("geral.clientes"),
                {{"clie", dec(clie)}, {"nome", nome}, {"cgc", "12345678000195"}, {"vend", dec(vend)}, {"esta", "SP"}});
}

// Needs declareCustomerTables for the fields and an existing customer for the row; an unknown
// `clie` fails the test here.
void Env::setCustomerDefaults(int clie, int nparc, int ndias, int modopag, bool avista, int nato, int transp)
{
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

void Env::addMaterial(const QString &item, const QString &nome, const QString &unid)
{
    env->insert(QStringLiteral("geral.material"), {{"item", item}, {"nome", nome}, {"unid", unid}});
}

// The percentage comes as text to keep it an exact decimal. It must parse, because the result is
// used without a check.
void Env::addAgent(int vend, const QString &nome, const QString &perc)
{
    env->insert(QStringLiteral("geral.comissio"),
                {{"vend", dec(vend)}, {"nome", nome}, {"perc", QVariant::fromValue(*Decimal::parse(perc))}});
}

// Creates the window by name through a registry of its own and starts its work before showing it.
// The window has no parent, so the caller owns it. A window that cannot be shown active is deleted
// and nullptr returned, so callers should check the result.
invoices_out::Pnota *openPnota()
{
    shell::WindowRegistry registry;
    invoices_out::registerInvoiceOutWindows(registry);
    auto *w = qobject_cast<invoices_out::Pnota *>(registry.create(QStringLiteral("pnota"), nullptr));
    if (w)
        w->openWork();
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

} // namespace pnotat
