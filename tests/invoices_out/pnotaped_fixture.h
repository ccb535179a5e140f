#pragma once

// The invoice-from-orders window on a fresh installation: the outgoing invoice fixture's
// companies and user, materials with their tax rows, customers 5 and 6, and sales orders of
// both companies, open and closed.
#include "invoices_out/pnotaped.h"
#include "pnota_fixture.h"

#include <QList>
#include <QString>

namespace pnotapedt {

struct OrderLine
{
    const char *item;
    const char *qtde;
    const char *qtda;
    const char *punit;
};

struct Orders
{
    pnotat::Env env;
    explicit Orders(const QString &backend = QStringLiteral("sqlite"));

    void addOrder(const QString &empr, const char *nped, int clie, bool bloq, const QList<OrderLine> &lines);
    // The order line of company "  1", order `nped` and material `item`.
    fat::Decimal qtda(const char *nped, const char *item);
    fat::data::Row order(const char *nped, const QString &empr = QStringLiteral("  1"));
};

fat::invoices_out::Pnotaped *openPnotaped();

QVariant money(const char *v);
QString aligned(const char *n);

} // namespace pnotapedt
