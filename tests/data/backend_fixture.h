#pragma once

#include "data/database.h"
#include "data/dictionary.h"
#include "data/installation.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace fattest {

// Storage tests run once per backend: a test class gives
//     void initTestCase_data() { fattest::addBackendRows(); }
// and each test starts with FAT_BACKEND(inst). Without FATURAMENTO_TEST_PG the PostgreSQL
// run is skipped with a message saying so.
void addBackendRows();

// A fresh installation on a temporary folder: SQLite files, or a PostgreSQL database made
// for this test alone (dropped at the end) when backend is "postgresql".
class BackendInstallation
{
public:
    explicit BackendInstallation(const QString &backend, const QStringList &databases = fat::data::Installation::allDatabases());
    ~BackendInstallation();

    bool isPostgres() const { return !pgName_.isEmpty(); }
    const fat::data::Installation &installation() const { return installation_; }
    QString root() const { return dir_.path(); }
    // The connection of this test (opened on first use).
    fat::data::Database &db();
    // Creates the tables in the installation.
    void createTables(const QList<fat::data::TableDef> &tables);

    // Starts this test program again as a helper running `mode` with `args` (see runHelper).
    std::unique_ptr<QProcess> startHelper(const QString &mode, const QStringList &args) const;

private:
    QTemporaryDir dir_;
    QString pgName_;
    QString pgAdminConnection_;
    fat::data::Installation installation_;
    std::unique_ptr<fat::data::Database> db_;
};

// The helper side: when the program was started by startHelper, runs the helper and returns
// its exit code; otherwise returns -1.
//   counter <root> <table> <field> <n>   takes n numbers, one transaction each, prints them
//   lockrow <root> <table> <id>          locks the row, prints "locked", waits to be killed
//   locktable <root> <table>             same for a table lock
int runHelper(int argc, char **argv);

} // namespace fattest

#define FAT_BACKEND(var)                                                                       \
    QFETCH_GLOBAL(QString, backend);                                                           \
    if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG")) \
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                       \
    fattest::BackendInstallation var(backend)

// main() of a storage test: runs a helper when asked, the tests otherwise.
#define FAT_BACKEND_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char **argv)                                                            \
    {                                                                                          \
        QCoreApplication app(argc, argv);                                                      \
        const int helper = fattest::runHelper(argc, argv);                                     \
        if (helper >= 0)                                                                       \
            return helper;                                                                     \
        TestClass tc;                                                                          \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }
