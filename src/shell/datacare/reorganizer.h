#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::datacare {

// One finding of a reorganisation, by database and (when it concerns one) table.
struct ReorgFinding
{
    QString database;
    QString table;   // empty for the database as a whole
    bool ok = true;
    QString message; // Portuguese
};

// The reorganisation of the databases: check their integrity, rebuild every index of the
// tables the dictionary declares and compact them. What it cannot reach (a missing file, a database in use elsewhere, a table
// that cannot be rebuilt) is reported by name and the work goes on with the rest.
class Reorganizer
{
public:
    explicit Reorganizer(fat::data::Database &db) : db_(db) {}

    // How long a database in use elsewhere is waited for (SQLite).
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

    // (step, steps, what is being done now); may process events to keep a window alive.
    using Progress = std::function<void(int step, int steps, const QString &what)>;

    QList<ReorgFinding> run(const QStringList &databases, const Progress &progress = {});

    // Whether every finding is ok.
    static bool allOk(const QList<ReorgFinding> &findings);
    // One line per finding that is not ok.
    static QStringList problems(const QList<ReorgFinding> &findings);

private:
    QList<ReorgFinding> runSqlite(const QString &database, const Progress &progress, int &step, int steps);
    // The tables of `catalogue` that the dictionary declares, in catalogue order; the rest
    // and the declared tables that are missing become findings.
    QStringList reachable(const QString &database, const QStringList &catalogue, QList<ReorgFinding> *findings) const;
    QList<ReorgFinding> runPostgres(const QString &database, const Progress &progress, int &step, int steps);

    fat::data::Database &db_;
    int busyTimeoutMs_ = 15000;
};

} // namespace fat::datacare
