#pragma once

#include "core/decimal.h"
#include "data/database.h"
#include "data/installation.h"
#include "data/stockgateway.h"
#include "data/table.h"
#include "ui/messages.h"

#include <QDate>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace fattest {

// Stock tests run once per backend: initTestCase_data() { fattest::addStockBackendRows(); } and
// each test starts with STOCK_BACKEND(var). Without FATURAMENTO_TEST_PG the PostgreSQL run is
// skipped with a message saying so.
void addStockBackendRows();

fat::Decimal dec(const char *text);

// A fresh installation (every database unless told otherwise) with the connection made
// current, the session reading through it and the messages recorded.
class StockInstallation
{
public:
    explicit StockInstallation(const QString &backend,
                               const QStringList &databases = fat::data::Installation::allDatabases());
    ~StockInstallation();

    fat::data::Database &db() { return *db_; }
    fat::ui::RecordingMessages &messages() { return messages_; }
    QString root() const { return dir_.path(); }
    bool isPostgres() const { return !pgName_.isEmpty(); }

    // Sets fields of the parameter record (integramat, cancmat, precomat, baixaprod).
    void setParametr(const QList<QPair<QString, QVariant>> &values);
    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values);
    // A balance row.
    void balance(const QString &empr, const QString &item, const char *sdis, const char *pata = "0",
                 const char *pvar = "0");
    // A stored invoice header; the returned document carries its row and the given lines.
    fat::data::StockDocument invoice(const QString &empr, const QString &nota, const QString &entsaida,
                                     const QList<fat::data::StockLine> &lines = {});
    qint64 nsaidaOf(const fat::data::StockDocument &doc);

    std::optional<fat::data::Row> balanceOf(const QString &empr, const QString &item);
    fat::Decimal sdis(const QString &empr, const QString &item);
    // Rows of a table as "field=value;..." lines in key order (only the fields named).
    QStringList dump(const QString &table, const QStringList &fields);
    qint64 count(const QString &table);

    // Starts this test program again as a helper that posts `n` exits to company `empr`.
    std::unique_ptr<QProcess> startPoster(const QString &empr, int n) const;

private:
    QTemporaryDir dir_;
    QString pgName_;
    QString pgAdmin_;
    std::unique_ptr<fat::data::Database> db_;
    fat::ui::RecordingMessages messages_;
};

// The helper side of startPoster: its exit code when this run is the helper, else -1.
int runStockHelper(int argc, char **argv);

// Starts this test program again as a helper: `variable` set in its environment, given
// `arguments`.
std::unique_ptr<QProcess> startHelper(const char *variable, const QStringList &arguments);
// Waits for each poster and gathers the numbers it printed, one a line; false, with its
// error output in `error`, when one did not finish or failed.
bool collectPosted(std::vector<std::unique_ptr<QProcess>> &posters, QList<qint64> &numbers, QByteArray *error);

} // namespace fattest

#define STOCK_BACKEND(var)                                                                     \
    QFETCH_GLOBAL(QString, backend);                                                           \
    if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG")) \
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                       \
    fattest::StockInstallation var(backend)

// A test program that may be started again as one of its helpers (`runHelper`).
#define HELPER_TEST_MAIN(TestClass, runHelper)                                                 \
    int main(int argc, char **argv)                                                            \
    {                                                                                          \
        const int helper = runHelper(argc, argv);                                              \
        if (helper >= 0)                                                                       \
            return helper;                                                                     \
        QApplication app(argc, argv);                                                          \
        TestClass tc;                                                                          \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }

#define STOCK_TEST_MAIN(TestClass) HELPER_TEST_MAIN(TestClass, fattest::runStockHelper)
