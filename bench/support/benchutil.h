#pragma once

#include "data/installation.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>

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

// One line of a figure beside its bare-SQL figure:
//   "<label>: 2.31 s (46.2 µs/row) | bare SQL 0.41 s (8.2 µs/row) | 5.6×"
void printVersus(const QString &label, double seconds, double bareSeconds, qint64 rows);

} // namespace fatbench
