#pragma once

#include "cancellation/invoiceviewer.h"

namespace fat::cancellation {

// emitidas: the company's printed, uncancelled outgoing invoices, read-only.
class Emitidas : public InvoiceViewer
{
    Q_OBJECT
public:
    explicit Emitidas(QWidget *parent = nullptr);
};

} // namespace fat::cancellation
