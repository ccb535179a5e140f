#pragma once

#include "reports/dataset.h"
#include "reports/layout.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace fat::data {
class Database;
}

// The cancelled-invoice query of the screen list (pesqcanc) and of the report (rnotcanc):
// one bound statement each over the stored invoices of every company, no work tables. An
// empty date bound, or a missing nature bound, leaves its side open.
namespace fat::cancellation {

enum class PesqcancOrder { Numero, Emissao, Parceiro, Custo };

struct PesqcancCriteria
{
    QDate dataini, datafim;
    QChar entsaida = u'S';
    int clie = 0; // outgoing only; 0: all
    int forn = 0; // incoming only; 0: all
    PesqcancOrder order = PesqcancOrder::Numero;
};

// Columns: nota, emissao, dsaida, hsaida, nato, nome, baseicms, toticms, basesub, icmssub,
// baseipi, totipi, totnota, totprod, custo (positions 1 to 15), then empr.
bool pesqcancRows(data::Database &db, const PesqcancCriteria &c, reports::Dataset &out, QString *error = nullptr);
// The order as the result screen is told it: the sort as result column positions.
QString pesqcancOrdem(PesqcancOrder order);
// The result screen's columns (result fields) in the order the chosen sort arranges them.
QStringList telnfcanFields(PesqcancOrder order);

enum class RnotcancOrder { Numero, Emissao, Nome };
enum class RnotcancSelection { Todas, Entrada, Saida };

struct RnotcancCriteria
{
    std::optional<int> naturini, naturfim;
    QDate dataini, datafim;
    RnotcancSelection selecao = RnotcancSelection::Todas;
    RnotcancOrder order = RnotcancOrder::Numero;
};

// Columns: nota, emissao, nome, codigo, toticms, totipi, totnota, empr; outgoing invoices
// with their customers and incoming ones with their suppliers, every row kept, in the order.
bool rnotcancRows(data::Database &db, const RnotcancCriteria &c, reports::Dataset &out, QString *error = nullptr);
// Cancnota, Cancdata or Cancnome.
QString rnotcancLayoutName(RnotcancOrder order);
void registerRnotcancLayouts();
reports::ReportPages rnotcancPages(const reports::Dataset &rows, const RnotcancCriteria &c,
                                   QDate date = QDate::currentDate());

} // namespace fat::cancellation
