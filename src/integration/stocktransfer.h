#pragma once

#include "data/stockgateway.h"

#include <QDate>
#include <QString>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::integration {

// Which staged documents of the company a transfer takes: staging date within the period
// (an empty date is open) and document number within the limits, compared right-aligned in
// ten characters (a blank limit is open).
struct StagedSelection
{
    QDate from;
    QDate to;
    QString first;
    QString last;

    bool admits(const QString &ndoc, const QDate &dlanc) const;
    // A limit or a number as compared: trimmed and right-aligned in ten (longer stays whole).
    static QString aligned(const QString &text);
};

struct StockTransferResult
{
    bool ok = true;
    QString error;         // why nothing moved
    int moved = 0;         // documents moved
    qint64 firstNumber = 0; // the stock number of the first one
};

// Moves staged exits (intsaida, intcsaid) or entries (intentra, intcentr) of a company into
// the stock system: one stock document per staged header, numbered from the larger of the
// next stock number and the highest staging number plus one, balances moved where they
// exist, and the moved headers and their items removed. One transaction: a failure moves
// nothing.
class StockTransfer
{
public:
    using Direction = data::StockGateway::Direction;

    StockTransfer(data::Database &db, Direction direction) : db_(db), direction_(direction) {}

    StockTransferResult run(const QString &empr, const StagedSelection &selection,
                            const std::function<void(int, int)> &progress = {});

    // The number the first moved document would take now.
    qint64 startingNumber(const QString &empr) const;

private:
    data::Database &db_;
    Direction direction_;
};

} // namespace fat::integration
