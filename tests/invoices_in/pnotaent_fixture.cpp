/*
 * Prepares an installation with a logged-in user and two companies, fills it with invoices,
 * suppliers and tax rows, and opens the incoming invoice windows on it. Env owns the database
 * while the logged-in user, the selected company, the hand-off and the open windows are
 * process-wide, so its constructor sets up the session and its destructor clears what the next
 * test must not inherit. Windows opened here read that session, so an Env has to exist first.
 * RecordingHandoff takes the place of the stock and accounts integration and writes each call down
 * as text.
 */
#include "pnotaent_fixture.h"

#include "data/database.h"
#include "data/table.h"
#include "invoices_in/invoicesinwindows.h"
#include "shell/windowregistry.h"
#include "ui/partnersearch.h"
#include "ui/session.h"
#include "ui/workwindow.h"

namespace pnotaentt {

using namespace fat;

// The user and the companies are inserted before the session is pointed at them. The partner
// searches are cleared because they outlive a single test.
Env::Env(const QString &backend) : env(std::make_unique<fattest::WindowTestEnv>(backend))
{
    env->insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"notas", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Empresa Um"}});
    env->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Empresa Dois"}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    ui::clearPartnerSearches();
}

// This body runs before the env member is destroyed, so the hand-off and the windows are let go
// while the database is still open.
Env::~Env()
{
    documents::Handoff::install(nullptr);
    ui::clearPartnerSearches();
    ui::WorkWindows::instance().reset();
}

qint64 Env::addInvoice(const InvoiceSpec &wanted)
{
    documents::Invoice inv;
    inv.nota = documents::newNota(wanted.empr, wanted.entsaida, wanted.origem);
    inv.nota.nota = documents::alignedNumber(wanted.nota);
    inv.nota.impressa = wanted.impressa;
    inv.nota.cancela = wanted.cancela;
    inv.nota.forn = wanted.forn;
    inv.nota.nsaida = wanted.nsaida;
    for (int i = 0; i < wanted.lines; ++i) {
        documents::Compnota l;
        l.item = QStringLiteral("MAT%1").arg(i + 1);
        l.nomeitem = QStringLiteral("Material %1").arg(i + 1);
        l.qtde = Decimal(i + 1);
        l.punit = Decimal(2);
        inv.lines.append(l);
    }
    documents::InvoiceStore store(db());
    const data::WriteResult w = store.save(inv);
    if (!w)
        qWarning("invoice %s refused: %s", qPrintable(wanted.nota), qPrintable(w.detail));
    return inv.id;
}

// Writes the field to the parameter row and then has the session reload, since a window working
// from the session would otherwise go on with the old value. A failed QVERIFY marks the test as
// failed but leaves only this function.
void Env::setParam(const QString &field, const QVariant &value)
{
    data::Table t = db().table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    ui::Session::instance().reloadParameters();
}

// Reads the table and not the session, so it shows what was really stored. The parameter row must
// exist.
qint64 Env::counter(const char *field)
{
    return db().table(QStringLiteral("fatura.parametr")).first()->decimal(QString::fromLatin1(field)).toInteger();
}

void Env::addSupplier(int forn, const QString &nome, const QString &esta, const char *vmco)
{
    env->insert(QStringLiteral("geral.forneced"), {{"forn", dec(forn)},
                                                   {"nome", nome},
                                                   {"cgc", "12345678000195"},
                                                   {"esta", esta},
                                                   {"vmco", money(vmco)}});
}

// The supplier must exist: the result of the search is dereferenced directly.
data::Row Env::supplierRow(int forn)
{
    return *db().table(QStringLiteral("geral.forneced")).first(data::Filter().equal(QStringLiteral("forn"), dec(forn)));
}

void Env::addTaxRows()
{
    env->insert("geral.tributac", {{"trib", "T1"}, {"nome", "Tributado"}, {"tipi", "1"}, {"ticms", "1"}});
    env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
    env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Compra"}, {"codtrib", "T1"}});
    env->insert("geral.estados", {{"sigla", "SP"}, {"nome", "São Paulo"}, {"icms", money("12")}});
    env->insert("geral.estados", {{"sigla", "RJ"}, {"nome", "Rio de Janeiro"}, {"icms", money("19")}});
    env->insert("geral.material", {{"item", "A1"},
                                   {"nome", "Parafuso"},
                                   {"unid", "UN"},
                                   {"trib", "T1"},
                                   {"ipi", money("10")},
                                   {"icms", money("18")}});
}

// Creates the window through the registry, as the shell does, and hands it to the caller, who owns
// it. The result is null when the name gives no window of type W or when the window does not
// become active; in the latter case it is deleted here.
template <typename W>
static W *open(const char *name)
{
    shell::WindowRegistry registry;
    invoices_in::registerInvoiceInWindows(registry);
    auto *w = qobject_cast<W *>(registry.create(QString::fromLatin1(name), nullptr));
    if (w)
        w->openWork();
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

invoices_in::Pnotaent *openPnotaent() { return open<invoices_in::Pnotaent>("pnotaent"); }
invoices_in::Cancentr *openCancentr() { return open<invoices_in::Cancentr>("cancentr"); }

// Returns posted, which stays 0 unless the test sets it, as the number of the stock entry.
qint64 RecordingHandoff::afterInvoiceIncluded(QWidget *, const QString &caller, const data::StockDocument &doc,
                                              const QString &partner)
{
    // A second connection, as the sibling system's dialog would see it.
    data::Database other(db_.installation());
    const bool committed = other.table(QStringLiteral("fatura.nota")).byId(doc.notaId).has_value();
    calls << QStringLiteral("stock %1 %2 %3 %4 lines=%5 committed=%6")
                 .arg(caller, doc.ndoc.trimmed(), partner)
                 .arg(doc.forn)
                 .arg(doc.lines.size())
                 .arg(committed);
    return posted;
}

void RecordingHandoff::afterInvoiceAccounts(QWidget *, const QString &caller, qint64, const QString &kind)
{
    calls << QStringLiteral("accounts %1 %2").arg(caller, kind);
}

// The empty result accepts the removal, so the caller carries on; a test that needs a refusal
// overrides the method.
data::WriteResult RecordingHandoff::invoiceRemoving(data::Database &, const QString &entsaida, const QString &empr,
                                                    qint64 nsaida)
{
    calls << QStringLiteral("reverse %1 %2 %3").arg(entsaida, empr.trimmed()).arg(nsaida);
    return {};
}

data::WriteResult RecordingHandoff::invoiceTitlesRemoving(data::Database &, const QString &entsaida,
                                                          const QString &empr, const QString &nota)
{
    calls << QStringLiteral("titles %1 %2 %3").arg(entsaida, empr.trimmed(), nota.trimmed());
    return {};
}

} // namespace pnotaentt
