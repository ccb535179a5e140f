/*
 * Builds a temporary installation for one storage test, on SQLite or on a PostgreSQL database
 * created for it, and can run the test program a second time as a helper process. The constructor
 * prepares the database and the folder, db() opens the connection when first asked, and the
 * destructor undoes this in reverse. startHelper() hands the mode over in an environment variable
 * and the folder as first argument; runHelper() reads both in the new process and opens the same
 * installation.
 */
#include "backend_fixture.h"

#include "data/counters.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

using namespace fat::data;

namespace fattest {

namespace {

const char *HelperVariable = "FAT_DATA_HELPER";

// Returns the connection unopened. The port is set only when given, because toInt() on a missing
// value would yield 0 instead of leaving the driver's default.
QSqlDatabase adminConnection(const QString &name, const ConnectionSettings &s)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    c.setHostName(s.values.value(QStringLiteral("host")));
    if (s.values.contains(QStringLiteral("port")))
        c.setPort(s.values.value(QStringLiteral("port")).toInt());
    c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
    c.setUserName(s.values.value(QStringLiteral("user")));
    return c;
}

} // namespace

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

BackendInstallation::BackendInstallation(const QString &backend, const QStringList &databases)
{
    if (backend == u"postgresql") {
        const ConnectionSettings env = ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        // The process id and a random 64-bit number in hexadecimal keep runs that share a server
        // from choosing the same name.
        pgName_ = QStringLiteral("fat_t_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate64(), 0, 16);
        pgAdminConnection_ = QStringLiteral("admin-") + pgName_;
        {
            QSqlDatabase admin = adminConnection(pgAdminConnection_, env);
            // The connection stays registered and open after this block, since the destructor
            // fetches it by name to drop the database.
            if (!admin.open())
                qFatal("PostgreSQL test server unreachable: %s", qPrintable(admin.lastError().text()));
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_)))
                qFatal("CREATE DATABASE failed: %s", qPrintable(q.lastError().text()));
        }
        // Same server and user as the administration connection; only the database name differs.
        ConnectionSettings mine = env;
        mine.values.insert(QStringLiteral("dbname"), pgName_);
        QDir().mkpath(QDir(dir_.path()).filePath(QStringLiteral("FATURA")));
        mine.write(Installation::atRoot(dir_.path()).connectionSettingsFile());
    }
    installation_ = Installation::createEmpty(dir_.path(), databases);
}

BackendInstallation::~BackendInstallation()
{
    // The test's own connection must close before its database is dropped. FORCE below ends
    // sessions still open, such as a helper's, which would otherwise make the DROP fail.
    db_.reset();
    if (!pgName_.isEmpty()) {
        {
            QSqlDatabase admin = QSqlDatabase::database(pgAdminConnection_);
            QSqlQuery q(admin);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
            admin.close();
        }
        // Stands outside the block so that the query and the connection handle are already
        // destroyed; Qt warns that the connection is still in use otherwise.
        QSqlDatabase::removeDatabase(pgAdminConnection_);
    }
}

Database &BackendInstallation::db()
{
    if (!db_)
        db_ = std::make_unique<Database>(installation_);
    return *db_;
}

void BackendInstallation::createTables(const QList<TableDef> &tables)
{
    Schema schema(db());
    for (const TableDef &t : tables)
        schema.createTable(t);
}

std::unique_ptr<QProcess> BackendInstallation::startHelper(const QString &mode, const QStringList &args) const
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(HelperVariable), mode);
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(QStringList{root()} + args);
    // Returns without waiting for the helper, so a caller that relies on a lock must first read
    // "locked" from its output. Destroying the QProcess kills a helper that is still running.
    p->start();
    return p;
}

int runHelper(int argc, char **argv)
{
    const QString mode = qEnvironmentVariable(HelperVariable);
    // No helper exit code is negative, so -1 tells main() to run the tests.
    if (mode.isEmpty())
        return -1;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    try {
        Database db(Installation::atRoot(args.value(0)));
        if (mode == u"counter") {
            const int n = args.value(3).toInt();
            for (int i = 0; i < n; ++i) {
                Transaction t(db);
                const qint64 number = takeNext(db, args.value(1), args.value(2));
                if (!t.commit())
                    return 3;
                // Printed after the commit, so a number whose transaction failed never appears.
                std::printf("%lld\n", static_cast<long long>(number));
            }
            std::fflush(stdout);
            return 0;
        }
        bool ok = false;
        if (mode == u"lockrow")
            ok = db.locks().lockRow(args.value(1), args.value(2).toLongLong());
        else if (mode == u"locktable")
            ok = db.locks().lockTable(args.value(1));
        std::printf(ok ? "locked\n" : "refused\n");
        // Output to a pipe is buffered and this process does not exit by itself, so without the
        // flush the parent would wait for the word in vain.
        std::fflush(stdout);
        // An unknown mode also ends here, as ok is still false.
        if (!ok)
            return 2;
        // Staying alive keeps db open, and with it the lock, until the parent kills the process.
        for (;;)
            QThread::sleep(60);
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace fattest
