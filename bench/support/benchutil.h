#pragma once

#include "data/installation.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariantList>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

namespace fat::data {
class Database;
}

namespace fatbench {

// Writes the PostgreSQL connection settings of `connection` (a libpq "key=value ..." text,
// no password) into the program folder of the installation at `root`.
void writeConnectionSettings(const QString &root, const QString &connection);
// Whether the PostgreSQL database of `connection` already holds an installation's schemas.
bool holdsInstallation(const QString &connection);

// A fresh installation (every declared table, seeded) for one benchmark run: SQLite files
// in a temporary folder, or, given `pgAdmin` (a libpq connection string of a user that may
// create databases), a PostgreSQL database of its own, dropped at the end.
class ScratchInstallation
{
public:
    explicit ScratchInstallation(const QString &pgAdmin = QString());
    ~ScratchInstallation();
    ScratchInstallation(const ScratchInstallation &) = delete;
    ScratchInstallation &operator=(const ScratchInstallation &) = delete;

    const fat::data::Installation &installation() const { return installation_; }
    bool isPostgres() const { return !pgName_.isEmpty(); }
    QString backendName() const { return isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

private:
    QTemporaryDir dir_;
    QString pgAdmin_;
    QString pgName_;
    fat::data::Installation installation_;
};

double median(QList<double> values);

// A SELECT through the driver alone, prepared once on the connection: the bare side of a read.
// run() binds, reads every column of every row (forward only) and gives the row count.
class BareSelect
{
public:
    BareSelect(fat::data::Database &db, const QString &sql);
    int run(const QVariantList &values);

private:
    QSqlQuery query_;
};

// Seconds since construction or the last restart().
class Stopwatch
{
public:
    Stopwatch() { timer_.start(); }
    void restart() { timer_.restart(); }
    double seconds() const { return double(timer_.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer timer_;
};

// Runs `f` (given the run's number when it takes one) `runs` times: the durations in `Unit`
// (milliseconds unless told), sorted.
template<typename Unit = std::milli, typename F>
std::vector<double> timeRuns(int runs, F &&f)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> out;
    out.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        if constexpr (std::is_invocable_v<F &, int>)
            f(i);
        else
            f();
        out.push_back(std::chrono::duration<double, Unit>(Clock::now() - t0).count());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One line of sorted durations in milliseconds:
//   "<what>   median    1.23 ms   p99    2.34 ms   max    3.45 ms"
void printSpread(const char *what, const std::vector<double> &ms);

// One line of a figure beside its bare-SQL figure:
//   "<label>: 2.31 s (46.2 µs/row) | bare SQL 0.41 s (8.2 µs/row) | 5.6×"
void printVersus(const QString &label, double seconds, double bareSeconds, qint64 rows);
// The same for one piece of work timed in milliseconds (medians):
//   "<label>: 4.10 ms | bare SQL 1.20 ms | 3.42×"
void printMsVersus(const QString &label, double ms, double bareMs, const char *bare = "bare SQL");

} // namespace fatbench
