#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"

#include <QDate>
#include <QString>

class QWidget;

namespace fat::data {
class Database;
}
namespace fat::reports {
class ReportRegistry;
}

// The print of one order through the report layout `Pedido`, shared by the order windows
// (orders and orderviews).
namespace fat::reports {

// The print rows of the order `empr` + `nped`: one per line of that company and number with
// the order's nped, clie, emissao, hora, entrega, rfret, observa, totpedi, totgeral, totipi,
// totpeso, nato, vend and the line's item, nomeitem, qtde, punit, ipi, peso, unid, ptotal;
// then, for every count from the number of lines up to `nproduto` inclusive, a row holding
// only the order's nped, clie, observa, totpedi, totgeral, totpeso, totipi, nato, vend and
// rfret (so c <= nproduto lines give nproduto + 1 rows, more lines no extra row). Each row
// carries its links: "clientes.*" (the first customer of the code), "comissio.nome",
// "material.nome", "unidade.nome", and the two pictures' paths ("m.logotipo", "m.cabecnota").
// An order that is not there gives the empty rows of an order without data. False, with the
// reason, when the rows could not be read.
struct OrderPictures
{
    QString logotipo; // the firm's logo
    QString cabecnota; // the letterhead
};
bool orderPrintRows(data::Database &db, const QString &empr, const QString &nped, int nproduto,
                    reports::Dataset &out, QString *error = nullptr, const OrderPictures &pictures = {});

// The program folder followed by parametr.logotipo and parametr.cabec (empty when unset).
OrderPictures orderPictures(data::Database &db);

// partnota.nproduto (0 without the record).
int printRowCount(data::Database &db);

// The rows laid out by `Pedido`; unit prices with `priceDecimals` (2 to 6).
reports::ReportPages orderPages(const reports::Dataset &rows, int priceDecimals = 2,
                                QDate date = QDate::currentDate());

void registerOrderLayout(reports::ReportRegistry &registry);

// Reads the order as stored, lays it out (`nproduto` rows, prices with `ndecimal` places) and
// shows it in the preview, from which printing asks for the printer. Changes no table. False, after saying why, when the rows could not be read.
bool printOrder(data::Database &db, const QString &empr, const QString &nped, QWidget *parent);

} // namespace fat::reports
