#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::datacare {

// The archive purge: for every company, deletes every invoice (either direction, any state)
// whose issue date falls in the reference year or earlier, with its item lines, duplicatas
// and bank slips, and every order whose delivery date does, with its lines. The whole table
// is looked at, whatever the numbers; an empty date counts as year 0. Each invoice or order
// goes with its children in one transaction.
class ArchivePurge
{
public:
    static constexpr int MinYear = 1990;
    static constexpr int MaxYear = 2099;

    struct Progress
    {
        int company = 0;   // 1-based
        int companies = 0;
        QString numero;    // company code as stored
        int invoices = 0;  // deleted so far, all companies
        int orders = 0;
    };
    // Called after each company and every few deletions; may process events.
    using ProgressFn = std::function<void(const Progress &)>;

    struct Result
    {
        int invoices = 0;
        int orders = 0;
        QStringList failures; // documents that could not be deleted, and why
        bool ok() const { return failures.isEmpty(); }
    };

    explicit ArchivePurge(fat::data::Database &db) : db_(db) {}

    // Whether a document dated `date` goes in a purge of `year` (empty date: year 0).
    static bool falls(const QDate &date, int year) { return !date.isValid() || date.year() <= year; }

    Result run(int year, const ProgressFn &progress = {});

private:
    struct Kind;
    void purge(const Kind &kind, const QString &numero, int year, Result &result, Progress &p,
               const ProgressFn &progress);

    fat::data::Database &db_;
};

} // namespace fat::datacare
