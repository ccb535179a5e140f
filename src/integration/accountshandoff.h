#pragma once

#include "data/accountsgateway.h"
#include "integration/stockhandoff.h"

#include <optional>

namespace fat::integration {

// The accounts switches of parametr, read when needed (another station may have changed them).
struct AccountsSwitches
{
    bool integrarec = false;
    bool integrapag = false;
    bool feriado = false;

    static AccountsSwitches read(data::Database &db);
};

// The invoice of fatura.nota row `id` as the accounts hand-offs need it, with its direction.
std::optional<data::AccountsInvoice> accountsInvoice(data::Database &db, qint64 id, QString *entsaida = nullptr);

// The hand-off of the run: the stock steps, then the accounts steps (Contarec after an
// outgoing invoice's first save, Contapag after an incoming one's), the removal of an
// invoice's titles inside its cancellation, and the customer account consult.
class IntegrationHandoff : public StockHandoff
{
public:
    void afterInvoiceAccounts(QWidget *caller, const QString &callerName, qint64 notaId,
                              const QString &kind) override;
    data::WriteResult invoiceTitlesRemoving(data::Database &db, const QString &entsaida, const QString &empr,
                                            const QString &nota) override;
    QWidget *openAccountConsult(documents::AccountConsultCaller &caller, QWidget *parent) override;
};

// Installs the integration hand-off for the run (start-up, beside the window registration).
void installIntegrationHandoff();

} // namespace fat::integration
