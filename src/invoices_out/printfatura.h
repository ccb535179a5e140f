#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <array>

namespace fat::data {
class Database;
}

namespace fat::invoices_out {

// One row of the installment table: title number (ten blanks when empty), value, due date.
struct FaturaRow
{
    QString numero = QString(10, u' ');
    Decimal valor;
    QDate vcto;
};
using Fatura = std::array<FaturaRow, 6>;

// vetfatura: six rows, the invoice's slips from row 1, then its duplicatas over them, through
// the titles service's Verfatura.
Fatura vetfatura(data::Database &db, const QString &empr, const QString &nota);

} // namespace fat::invoices_out
