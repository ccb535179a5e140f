#pragma once

#include "orders/order.h"
#include "reports/layout.h"

namespace fat::data {
class Database;
}

namespace fat::orders {

// The print rows of an order: one per stored line with the order's fields, the line's and
// those of its customer, material, unit and agent; then, for an order of n lines, one row per
// count from n to `nproduto` holding only the order's fields, so that it fills the form.
// `logotipo` and `cabecnota` (the pictures' paths) ride on every row.
reports::Dataset pedidoRows(data::Database &db, const Order &order, int nproduto, const QString &logotipo,
                            const QString &cabecnota);

// The layout "Pedido", registered once.
void registerPedidoLayout();
reports::ReportPages pedidoPages(data::Database &db, const Order &order, int nproduto, const QString &programDir);

} // namespace fat::orders
