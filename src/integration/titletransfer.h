#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::integration {

struct TitleTransferResult
{
    bool ok = true;
    QString error; // why nothing moved
    int moved = 0; // titles moved
};

// Moves the titles staged while the accounts system was absent into it: payables from
// intpagar into credito, receivables from intreceb into debito, every staged title whose
// date (datc / datd) lies in the period, of every company. Fields are copied by name; each
// title takes the next number of its company in the accounts table (staged numbers follow
// the staging table's own count and would collide); exactly the rows moved are deleted, so a
// title staged meanwhile stays for the next run. One transaction: a failure moves nothing.
class TitleTransfer
{
public:
    enum class Kind { Payables, Receivables };

    TitleTransfer(data::Database &db, Kind kind) : db_(db), kind_(kind) {}

    TitleTransferResult run(const QDate &from, const QDate &to, const std::function<void(int, int)> &progress = {});

    static QString stagingTable(Kind kind);  // fatura.intpagar, fatura.intreceb
    static QString accountsTable(Kind kind); // contasbd.credito, contasbd.debito
    static QString dateField(Kind kind);     // datc, datd

private:
    data::Database &db_;
    Kind kind_;
};

} // namespace fat::integration
