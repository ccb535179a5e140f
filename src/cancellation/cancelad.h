#pragma once

#include "cancellation/invoiceviewer.h"

namespace fat::cancellation {

// cancelad: the company's cancelled outgoing invoices, header and totals, read-only. Its
// twin cancelen shows the incoming ones. Nothing opens either of them.
class Cancelad : public InvoiceViewer
{
    Q_OBJECT
public:
    explicit Cancelad(QWidget *parent = nullptr) : Cancelad(documents::Saida, parent) {}

protected:
    Cancelad(const QString &entsaida, QWidget *parent);
};

// cancelen: the incoming twin of cancelad (the supplier in place of the customer).
class Cancelen : public Cancelad
{
    Q_OBJECT
public:
    explicit Cancelen(QWidget *parent = nullptr) : Cancelad(documents::Entrada, parent) {}
};

} // namespace fat::cancellation
