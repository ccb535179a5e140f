#pragma once

#include "cancellation/cancellation.h"
#include "cancellation/invoiceviewer.h"

namespace fat::cancellation {

// cancelanf: the company's printed, uncancelled outgoing invoices one at a time, read-only,
// with the one action of cancelling the invoice shown.
class Cancelanf : public InvoiceViewer
{
    Q_OBJECT
public:
    explicit Cancelanf(QWidget *parent = nullptr);

    // Cancela: asks, locks the header in network mode, cancels in one transaction and moves
    // to the next invoice (the last one left when there is none after it).
    void cancela();
    // What the last cancellation came to (none before the first).
    const std::optional<CancelOutcome> &lastOutcome() const { return last_; }

private:
    std::optional<CancelOutcome> last_;
};

} // namespace fat::cancellation
