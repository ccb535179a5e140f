#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"

#include <QDate>
#include <QString>

namespace fat::data {
class Database;
}

// The issued-invoice report: its selection read by one query (item lines of the uncancelled
// invoices of one direction, with the names of their links and the totals summed by the
// database) and its five layouts.
namespace fat::invoices_out {

enum class RnotasOrder { Numero, Emissao, Parceiro, Custo };

struct RnotasCriteria
{
    int naturini = 1;
    int naturfim = 99999;
    QDate dataini, datafim;
    QChar entsaida = u'S';
    int clie = 0;      // outgoing only; 0: all
    int forn = 0;      // incoming only; 0: all
    QString custo;     // eleven digits; empty: all
    RnotasOrder order = RnotasOrder::Numero;
};

// The statement and its bound values (exposed so the benchmark can time the bare SQL).
QString rnotasSql(data::Database &db, const RnotasCriteria &c, QVariantList &values);
// The rows: nota, emissao, parceiro, item, punit, qtde, ptotal, totnota, custo, the names
// nomeparceiro, nomeitem, nomecusto and the sums totgrupo (of the order's group) and, on the
// first row only, totgeral.
bool rnotasRows(data::Database &db, const RnotasCriteria &c, reports::Dataset &out, QString *error = nullptr);
// The layout of an order and direction: Rnotas, Rnotadat, Rnotacli, Rnotafor or Rnotacst.
QString rnotasLayoutName(RnotasOrder order, QChar entsaida);
void registerRnotasLayouts();
// Rows laid out through the order's layout.
reports::ReportPages rnotasPages(const reports::Dataset &rows, const RnotasCriteria &c,
                                 QDate date = QDate::currentDate());

} // namespace fat::invoices_out
