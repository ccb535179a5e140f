/*
 * Decides, from the switches in fatura.parametr and the direction of an invoice, whether its
 * installments go to the accounts system, and opens the dialog that sends them. After a save,
 * control runs from the invoice row to the switches, then to Contapag for incoming invoices or
 * Contarec for outgoing ones; while the accounts database is absent, the titles are staged
 * instead. Cancellation passes the same switches on its way to the gateway's removals. The
 * customer consult has two entrances, the hand-off's own method and a callback registered for the
 * title windows, both closed while integrarec is off.
 */
#include "integration/accountshandoff.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "integration/accountsdialogs.h"
#include "integration/pconcli.h"
#include "ui/customerconsult.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::integration {

using data::AccountsGateway;

namespace {

// The session's database comes first; Database::current() serves when the session has none.
data::Database &sessionDb()
{
    if (data::Database *db = ui::Session::instance().database())
        return *db;
    return data::Database::current();
}

// The title windows' consult caller, as the consult knows its callers.
class ConsultBridge : public documents::AccountConsultCaller
{
public:
    // Keeps a reference, so `caller` has to outlive the bridge.
    explicit ConsultBridge(ui::CustomerConsultCaller &caller) : caller_(caller) {}
    int consultCustomer() const override { return caller_.consultCustomer(); }
    void setConsultCallerEnabled(bool on) override { caller_.setConsultCallerEnabled(on); }

private:
    ui::CustomerConsultCaller &caller_;
};

} // namespace

AccountsSwitches AccountsSwitches::read(data::Database &db)
{
    // With no row in parametr the three switches stay false, which turns both integrations off.
    AccountsSwitches s;
    if (std::optional<data::Row> p = data::Table(db, QStringLiteral("fatura.parametr")).first()) {
        s.integrarec = p->logical(QStringLiteral("integrarec"));
        s.integrapag = p->logical(QStringLiteral("integrapag"));
        s.feriado = p->logical(QStringLiteral("feriado"));
    }
    return s;
}

std::optional<data::AccountsInvoice> accountsInvoice(data::Database &db, qint64 id, QString *entsaida)
{
    const std::optional<data::Row> r = data::Table(db, QStringLiteral("fatura.nota")).byId(id);
    // On a missing row `entsaida` is left as the caller set it.
    if (!r)
        return std::nullopt;
    data::AccountsInvoice i;
    i.id = r->id();
    i.empr = r->text(QStringLiteral("empr"));
    i.nota = r->text(QStringLiteral("nota"));
    i.emissao = r->date(QStringLiteral("emissao"));
    i.totnota = r->decimal(QStringLiteral("totnota"));
    i.clie = int(r->decimal(QStringLiteral("clie")).toInteger());
    i.forn = int(r->decimal(QStringLiteral("forn")).toInteger());
    i.banc = int(r->decimal(QStringLiteral("banc")).toInteger());
    i.custo = r->text(QStringLiteral("custo"));
    if (entsaida)
        *entsaida = r->text(QStringLiteral("entsaida"));
    return i;
}

void IntegrationHandoff::afterInvoiceAccounts(QWidget *caller, const QString &callerName, qint64 notaId,
                                              const QString &kind)
{
    data::Database &db = sessionDb();
    QString entsaida;
    std::optional<data::AccountsInvoice> invoice;
    // A database error here ends the hand-off without a message, just as a missing row does.
    try {
        invoice = accountsInvoice(db, notaId, &entsaida);
    } catch (const data::DataError &) {
        return;
    }
    if (!invoice)
        return;
    const AccountsSwitches s = AccountsSwitches::read(db);
    const AccountsGateway gateway(db);
    // Either sign is enough: an invoice coming from pnotaent is treated as incoming whatever its
    // entsaida holds. `kind` plays no part on this side.
    if (entsaida == u"E" || callerName == u"pnotaent") {
        if (!s.integrapag)
            return;
        // Without the accounts system the titles wait in intpagar for a transfer.
        Contapag dialog(db, *invoice, !gateway.isPresent(), s.feriado, caller);
        // Has to come before exec(), which blocks until the user answers. The dialog opens
        // whatever stageFirst() returns.
        dialog.stageFirst();
        dialog.exec();
        return;
    }
    if (!s.integrarec || kind.trimmed().isEmpty())
        return;
    if (!gateway.isPresent()) {
        // The titles wait in intreceb for the transfer, unclassified.
        QString text = QStringLiteral("%1\nIntegração com Contas a Receber não efetuada.").arg(AccountsGateway::absentMessage());
        // The empty braces are the classification, which nobody has chosen yet. The warning
        // appears in either case; the line about staging is added when the post reports ok.
        if (AccountsGateway(db).post(AccountsGateway::Target::StagedReceivables, *invoice,
                                     Contarec::installmentsOf(db, *invoice, kind), {}, QDate::currentDate())
                .ok)
            text += u'\n' + AccountsGateway::stagedMessage();
        ui::messages().message(caller, QStringLiteral("Atenção !!!"), text, ui::Messages::Icon::Warning);
        return;
    }
    Contarec dialog(db, *invoice, kind, caller);
    dialog.stageFirst();
    dialog.exec();
}

data::WriteResult IntegrationHandoff::invoiceTitlesRemoving(data::Database &db, const QString &entsaida,
                                                            const QString &empr, const QString &nota)
{
    const AccountsSwitches s = AccountsSwitches::read(db);
    AccountsGateway gateway(db);
    // Direction comes from entsaida alone here. With the matching switch off the gateway is not
    // called and a default WriteResult goes back.
    if (entsaida == u"E")
        return s.integrapag ? gateway.removePayables(empr, nota) : data::WriteResult();
    return s.integrarec ? gateway.removeReceivables(empr, nota) : data::WriteResult();
}

QWidget *IntegrationHandoff::openAccountConsult(documents::AccountConsultCaller &caller, QWidget *parent)
{
    data::Database &db = sessionDb();
    if (!AccountsSwitches::read(db).integrarec)
        return nullptr;
    auto *consult = new Pconcli(db, ui::Session::instance().companyNumero(), &caller, parent);
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    consult->setAttribute(Qt::WA_DeleteOnClose);
    consult->show();
    return consult;
}

void installIntegrationHandoff()
{
    // Static because install() is handed its address, which has to stay valid for the rest of the
    // run.
    static IntegrationHandoff integration;
    documents::Handoff::install(&integration);
    // The title windows open the same consult through their own registry.
    ui::registerCustomerConsult([](ui::CustomerConsultCaller &caller, QWidget *parent) -> QWidget * {
        data::Database &db = sessionDb();
        if (!AccountsSwitches::read(db).integrarec)
            return nullptr;
        // Created after the switch check, so a refusal leaves nothing to free. QObject emits
        // destroyed from its own destructor, after Pconcli's has run, so the bridge is still there
        // while Pconcli is torn down.
        auto *bridge = new ConsultBridge(caller);
        auto *consult = new Pconcli(db, ui::Session::instance().companyNumero(), bridge, parent);
        // The consult calls its caller up to its own end, so the bridge goes after it.
        QObject::connect(consult, &QObject::destroyed, [bridge] { delete bridge; });
        return consult;
    });
}

} // namespace fat::integration
