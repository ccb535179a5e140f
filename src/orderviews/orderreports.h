#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"

#include <QDate>
#include <QString>

namespace fat::data {
class Database;
}
namespace fat::reports {
class ReportRegistry;
}

// The order reports: a company's orders of an issue period, by customer and service state,
// one row per order (Relação de pedidos) or per order line (Pedido detalhado), in three
// orders, each read by one bound statement.
namespace fat::orderviews {

enum class OrderReportKind { Relacao, Detalhado };
enum class OrderReportOrder { Numero, Emissao, Cliente };

struct OrderReportSelection
{
    OrderReportKind kind = OrderReportKind::Relacao;
    QString empr;
    // An empty bound is an open end; an order without an issue date passes only open sides.
    QDate dataini, datafim;
    int clie = -1;     // below 0: every customer
    QString situacao;  // "A", "P", "N"; empty: every order
    OrderReportOrder order = OrderReportOrder::Numero;
};

// The layout a selection runs: Rpedidos, Rpedemis, Rpedclie; Rpeddeta for every order of
// the detailed report.
QString orderReportLayout(OrderReportKind kind, OrderReportOrder order);

// The statement of the work cursor and its bound values.
//  Relacao: nped, emissao, clie, totpedi, situacao, empr;
//  Detalhado: nped, emissao, hora, clie, totpedi, situacao, item, qtde, qtda, punit,
//             percdesc, valodesc, nomeitem (orders without lines left out);
// then the customer's name (the first customer of the code).
QString orderReportSql(data::Database &db, const OrderReportSelection &s, QVariantList *bound);
// The work cursor, with the customer's name as "nome". False, with the reason, on failure.
bool readOrderReport(data::Database &db, const OrderReportSelection &s, reports::Dataset &out,
                     QString *error = nullptr);
// Reads the selection and lays it out with its layout.
bool orderReportPages(data::Database &db, const OrderReportSelection &s, reports::ReportPages &pages,
                      QString *error = nullptr, QDate date = QDate::currentDate());

// The label of a service state letter in the selection lists.
QString situacaoLabel(const QString &letter);

void registerOrderReportLayouts(reports::ReportRegistry &registry);

} // namespace fat::orderviews
