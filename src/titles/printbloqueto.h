#pragma once

#include "core/decimal.h"
#include "documents/titles.h"
#include "printing/printjob.h"
#include "titles/printduplicata.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace fat::data {
class Database;
}

// The bank slip on the bank's pre-printed form, item by item from its model's positions.
namespace fat::titles {

// The texts of instrucao that every bank slip carries.
struct SlipTexts
{
    QString locpag;
    QString instruc[5];
    Decimal percdesc;
    QDate dlimite;
    Decimal permanenc;

    // The one record (blank texts when there is none).
    static SlipTexts read(data::Database &db);
};

// Who prints: the bank-slip window (a zero amount as 0,00, blanks after the payer's name)
// or the batch window (a zero amount as blanks).
enum class SlipCaller { Window, Batch };

// One row of a model in parpbloq, by item number.
struct SlipPosition
{
    int numero = 0;
    int linha = 0;
    int coluna = 0;
    bool imprimir = false;
};

// The texts of items 1 to 27 (index 0 is item 1).
QStringList slipItems(const documents::Title &slip, const PrintCustomer &c, const SlipTexts &texts,
                      SlipCaller caller, const QDate &today);

// One bank slip's job: the first blank, each item k printed at rows[k-1] when switched on,
// the closing blank at row 24. `rows` holds the model's 27 items in item order.
printing::PrintJob slipJob(const documents::Title &slip, const PrintCustomer &c, const SlipTexts &texts,
                           const QList<SlipPosition> &rows, SlipCaller caller, const QDate &today);

// Whether a bank account's name and a model's name agree: both trimmed and compared
// without regard to letter case over the shorter of the two.
bool modelAgrees(const QString &model, const QString &accountName);

// The model that an account's name picks: exactly one model must agree and hold its 27
// items, else `refusal` says why, naming the account (`account` as the lists show it).
struct SlipModel
{
    QString model;
    QList<SlipPosition> rows;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
SlipModel slipModel(data::Database &db, const QString &accountName, const QString &account);

} // namespace fat::titles
