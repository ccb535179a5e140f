#pragma once

#include "documents/handoff.h"

#include <QString>

namespace fat::data {
class Database;
}

namespace fat::integration {

// The stock switches of parametr, read when needed (another station may have changed them).
struct StockSwitches
{
    bool integramat = false;
    bool cancmat = false;
    int baixaprod = 0;
    QString precomat;

    static StockSwitches read(data::Database &db);
};

// The stock side of the hand-off: Estoque after an invoice's first save, Baixaped after a new
// order (with stock written off with the order), the reversal inside a delete or cancellation.
// The dialogs work on the session's connection.
class StockHandoff : public documents::Handoff
{
public:
    qint64 afterInvoiceIncluded(QWidget *caller, const QString &callerName, const data::StockDocument &invoice,
                                const QString &partnerName) override;
    void afterOrderIncluded(QWidget *caller, const data::StockDocument &order, const QString &partnerName) override;
    data::WriteResult invoiceRemoving(data::Database &db, const QString &entsaida, const QString &empr,
                                      qint64 nsaida) override;
    data::WriteResult invoiceLineRemoving(data::Database &db, const QString &empr, qint64 nsaida,
                                          const QString &item) override;

    // Why a delete that must reverse its stock posting is refused without the stock database.
    static QString refusedDeleteMessage();
};

// Installs the stock hand-off for the run (start-up, beside the window registration).
void installStockHandoff();

} // namespace fat::integration
