#include "documents/handoff.h"

namespace fat::documents {

namespace {
Handoff *installed = nullptr;
}

qint64 Handoff::afterInvoiceIncluded(QWidget *, const QString &, const data::StockDocument &, const QString &)
{
    return 0;
}

void Handoff::afterOrderIncluded(QWidget *, const data::StockDocument &, const QString &) {}

data::WriteResult Handoff::invoiceRemoving(data::Database &, const QString &, const QString &, qint64)
{
    return {};
}

data::WriteResult Handoff::invoiceLineRemoving(data::Database &, const QString &, qint64, const QString &)
{
    return {};
}

Handoff &Handoff::instance()
{
    static Handoff none;
    return installed ? *installed : none;
}

void Handoff::install(Handoff *h) { installed = h; }

} // namespace fat::documents
