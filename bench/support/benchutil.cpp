/*
 * Sets up and tears down the throwaway installation a benchmark runs on, reads rows through the Qt
 * SQL driver alone for comparison, and prints the figures. PostgreSQL administration goes through
 * one helper that opens a short-lived connection for each statement, so creating, probing and
 * dropping a database never reuse the connection being measured. Failures surface as DataError,
 * except during teardown, where they go to stderr.
 */
#include "benchutil.h"

#include "data/database.h"
#include "data/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

using namespace fat::data;

namespace fatbench {

namespace {

// Runs `sql` on a connection made from `pgAdmin`; true when it gave a row.
bool adminExec(const QString &pgAdmin, const QString &sql)
{
    const ConnectionSettings s = ConnectionSettings::fromConnectionString(pgAdmin);
    const QString name = QStringLiteral("bench-admin");
    bool found = false;
    {
        // The inner block ends the lifetime of the connection handle and the query before
        // removeDatabase(), because Qt requires that nothing still uses a connection when it is
        // removed.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        c.setHostName(s.values.value(QStringLiteral("host")));
        if (s.values.contains(QStringLiteral("port")))
            c.setPort(s.values.value(QStringLiteral("port")).toInt());
        c.setDatabaseName(s.values.value(QStringLiteral("dbname"), QStringLiteral("postgres")));
        c.setUserName(s.values.value(QStringLiteral("user")));
        if (!c.open())
            throw DataError(QStringLiteral("PostgreSQL: %1").arg(c.lastError().text()));
        QSqlQuery q(c);
        if (!q.exec(sql))
            throw DataError(QStringLiteral("PostgreSQL: %1").arg(q.lastError().text()));
        // CREATE and DROP DATABASE return no rows, so next() is false after them; the result
        // matters only to holdsInstallation().
        found = q.next();
        q.finish();
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace

bool holdsInstallation(const QString &connection)
{
    return adminExec(connection, QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname IN ('geral', 'fatura')"));
}

void writeConnectionSettings(const QString &root, const QString &connection)
{
    const Installation inst = Installation::atRoot(root);
    if (!QDir().mkpath(inst.programFolder()))
        throw DataError(QStringLiteral("Não foi possível criar a pasta %1").arg(inst.programFolder()));
    ConnectionSettings::fromConnectionString(connection).write(inst.connectionSettingsFile());
}

ScratchInstallation::ScratchInstallation(const QString &pgAdmin) : pgAdmin_(pgAdmin)
{
    if (!dir_.isValid())
        throw DataError(QStringLiteral("Sem pasta temporária"));
    if (!pgAdmin.isEmpty()) {
        // Process id plus a random number in hex keeps parallel runs apart: pid 4242 and 255 give
        // fat_bench_4242_ff.
        pgName_ = QStringLiteral("fat_bench_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate(), 0, 16);
        adminExec(pgAdmin, QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_));
        ConnectionSettings mine = ConnectionSettings::fromConnectionString(pgAdmin);
        mine.values.insert(QStringLiteral("dbname"), pgName_);
        // The settings naming the new database must be in the folder before Installation::create()
        // runs on it below.
        const Installation inst = Installation::atRoot(dir_.path());
        QDir().mkpath(inst.programFolder());
        mine.write(inst.connectionSettingsFile());
    }
    installation_ = Installation::create(dir_.path());
}

ScratchInstallation::~ScratchInstallation()
{
    if (!pgName_.isEmpty()) {
        // An exception leaving a destructor would end the program, so a failed drop is only
        // reported. FORCE ends sessions still open on the database, which would otherwise block
        // the drop.
        try {
            adminExec(pgAdmin_, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
        } catch (const DataError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
}

BareSelect::BareSelect(Database &db, const QString &sql) : query_(db.connection())
{
    // Set before the query runs, so that the driver need not keep rows already passed.
    query_.setForwardOnly(true);
    if (!query_.prepare(sql))
        throw DataError(query_.lastError().text());
}

int BareSelect::run(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values[i]);
    if (!query_.exec())
        throw DataError(query_.lastError().text());
    int rows = 0;
    const int columns = query_.record().count();
    while (query_.next()) {
        // The values are discarded, but fetching them makes the bare read pay for column
        // conversion too.
        for (int c = 0; c < columns; ++c)
            (void)query_.value(c);
        ++rows;
    }
    query_.finish();
    return rows;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    // Sorts its own copy, so the caller's order stays; 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printVersus(const QString &label, double seconds, double bareSeconds, qint64 rows)
{
    // Microseconds per row: 2.31 s over 50000 rows is 46.2; zero rows print 0 instead of dividing.
    const double perRow = rows > 0 ? seconds * 1e6 / double(rows) : 0;
    const double barePerRow = rows > 0 ? bareSeconds * 1e6 / double(rows) : 0;
    std::printf("%-40s %8.3f s (%7.1f µs/row) | bare SQL %8.3f s (%7.1f µs/row) | %5.2f×\n", qPrintable(label), seconds,
                perRow, bareSeconds, barePerRow, bareSeconds > 0 ? seconds / bareSeconds : 0.0);
    std::fflush(stdout);
}

void printMsVersus(const QString &label, double ms, double bareMs, const char *bare)
{
    std::printf("%-40s %10.3f ms | %s %10.3f ms | %5.2f×\n", qPrintable(label), ms, bare, bareMs,
                bareMs > 0 ? ms / bareMs : 0.0);
    std::fflush(stdout);
}

void printSpread(const char *what, const std::vector<double> &ms)
{
    // Needs sorted, non-empty input, as timeRuns() returns for at least one run. With 200 values
    // it reads indexes 100, 198 and 199.
    std::printf("%-36s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", what, ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.back());
}

} // namespace fatbench
