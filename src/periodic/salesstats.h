#pragma once

#include "core/decimal.h"
#include "reports/dataset.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fat::data {
class Database;
}

// The sales statistics of a period: the outgoing item lines of the selected company's invoices
// by material, by category, or line by line with the profit over the stock system's last
// purchase price, each with its share of the selected rows' totals.
namespace fat::periodic {

enum class StatsKind { Produto, Categoria, Margem };

struct StatsSelection
{
    QString empr;
    QDate dataini, datafim; // an empty end is open
    int naturini = 1, naturfim = 99999; // of the invoice's first nature only
    QString cate;           // null: every category
};

struct StatRow
{
    QString empr, item, cate;
    QString nome;     // the material's name (estatcat: the category's)
    Decimal qtde, ptotal;
    // Margem only: the line's price, invoice and customer, and the stock's last price.
    Decimal punit;
    int clie = 0;
    QString nota, nomeclie;
    QDate emissao;
    Decimal perclucro;
    // Shares of the totals, percent with two decimals.
    Decimal pqtde, pvalor;
};

struct StatsResult
{
    QList<StatRow> rows;
    Decimal totqtde, totvalor, totlucro;
};

// One statement per kind; the shares and profits computed on the rows read. `withStock`
// (Margem): the stock's last purchase prices are read; otherwise every profit is zero.
bool salesStats(data::Database &db, StatsKind kind, const StatsSelection &s, bool withStock, StatsResult &out,
                QString *error = nullptr);

// The layout's name (Estatpro, Estatcat, Estatluc) and the rows as it reads them.
QString statsLayout(StatsKind kind);
reports::Dataset statsDataset(StatsKind kind, const StatsResult &r);
void registerStatsLayouts();

} // namespace fat::periodic
