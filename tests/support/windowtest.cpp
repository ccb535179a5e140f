/*
 * Builds and removes the installation a window test runs on, and starts second processes that
 * compete with it for locks. The constructor makes its database, session and message recorder the
 * current ones for the whole process, so environments must not overlap; the destructor detaches
 * them again. holdRowLock and includeElsewhere start the test's own executable with a mode in an
 * environment variable. runWindowTestHelper, called first in main, finds that mode, opens the same
 * root folder and answers on standard output.
 */
#include "windowtest.h"

#include "data/error.h"
#include "data/lockmanager.h"
#include "data/table.h"
#include "data/transaction.h"
#include "ui/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace fattest {

namespace {
const char *const HelperVariable = "FAT_WINDOW_TEST_HELPER";
const QString PgAdmin = QStringLiteral("window-test-admin");

// Runs one statement on the server's own database, outside any installation.
bool onServer(const QString &sql)
{
    const auto s = fat::data::ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
    bool ok = false;
    {
        // The connection and its query live in an inner block because Qt requires them gone before
        // removeDatabase drops the connection's name.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), PgAdmin);
        c.setHostName(s.values.value(QStringLiteral("host")));
        if (s.values.contains(QStringLiteral("port")))
            c.setPort(s.values.value(QStringLiteral("port")).toInt());
        c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
        c.setUserName(s.values.value(QStringLiteral("user")));
        if (c.open()) {
            QSqlQuery q(c);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(PgAdmin);
    return ok;
}
} // namespace

WindowTestEnv::WindowTestEnv(const QString &backend)
{
    if (backend == u"postgresql") {
        // The process id and a random hexadecimal number keep runs at the same time from choosing
        // the same database.
        pgName_ = QStringLiteral("fat_w_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate64(), 0, 16);
        if (!onServer(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_)))
            qFatal("CREATE DATABASE failed");
        auto mine = fat::data::ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        mine.values.insert(QStringLiteral("dbname"), pgName_);
        // The settings file is written before Installation::create runs, so its folder has to be
        // made here.
        QDir().mkpath(fat::data::Installation::atRoot(dir_.path()).programFolder());
        mine.write(fat::data::Installation::atRoot(dir_.path()).connectionSettingsFile());
    }
    const auto inst = fat::data::Installation::create(dir_.path());
    db_ = std::make_unique<fat::data::Database>(inst);
    fat::data::Database::setCurrent(db_.get());
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(db_.get());
    fat::ui::Messages::install(&messages_);
}

WindowTestEnv::~WindowTestEnv()
{
    // The recorder, session and current database are detached while the objects they point to
    // still exist. The database object goes before the drop, and FORCE ends sessions that are
    // still connected, such as a helper's.
    fat::ui::Messages::install(nullptr);
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(nullptr);
    fat::data::Database::setCurrent(nullptr);
    db_.reset();
    if (!pgName_.isEmpty())
        onServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
}

void WindowTestEnv::setRedemono(const QString &letter)
{
    fat::data::Table t = db_->table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
    // On failure QVERIFY returns from this method alone; the calling test goes on.
    QVERIFY(row.has_value());
    row->set(QStringLiteral("redemono"), letter);
    QVERIFY(t.update(*row).ok());
    fat::ui::Session::instance().reloadParameters();
}

qint64 WindowTestEnv::insert(const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    fat::data::Table t = db_->table(table);
    fat::data::Row r;
    for (const auto &[field, value] : values)
        r.set(field, value);
    const fat::data::WriteResult w = t.insert(r);
    if (!w.ok())
        qWarning("insert into %s refused: %s", qPrintable(table), qPrintable(w.detail));
    return r.id();
}

QList<fat::data::Row> WindowTestEnv::rows(const QString &table)
{
    return db_->table(table).rows();
}

HelperProcess WindowTestEnv::holdRowLock(const QString &table, qint64 id)
{
    HelperProcess p(new QProcess);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(HelperVariable), QStringLiteral("lockrow"));
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    // The order must match what the helper reads by position: root, table, id.
    p->setArguments({dir_.path(), table, QString::number(id)});
    p->start();
    // The helper writes one word after trying the lock. Any other answer, or 20 seconds of
    // silence, gives nullptr, and the deleter of p kills the process on the way out.
    if (!p->waitForReadyRead(20000) || !p->readAll().startsWith("locked"))
        return nullptr;
    return p;
}

// A helper's exit code tells what stopped it: 2 for a refused row lock, 3 for a refused insert, 4
// for a data error, 5 for a failed commit.
int runWindowTestHelper(int argc, char **argv)
{
    const QByteArray mode = qgetenv(HelperVariable);
    if (mode.isEmpty())
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        fat::data::Database db(fat::data::Installation::atRoot(args.value(0)));
        if (mode == "include") {
            const QString table = args.value(1);
            fat::data::Transaction tx(db);
            // The lock key joins table and number, as in "table:15". It is taken inside the
            // transaction and before the insert.
            db.serialise(table + u':' + args.value(3));
            fat::data::Row r;
            r.set(args.value(2), QVariant::fromValue(fat::Decimal(args.value(3).toLongLong())));
            if (!db.table(table).insert(r).ok())
                return 3;
            std::printf("ready\n");
            // Output to a pipe is buffered; without the flush the parent would wait in vain. The
            // row is not committed yet, so the parent can act during the hold that follows.
            std::fflush(stdout);
            QThread::msleep(args.value(4).toULong());
            return tx.commit() ? 0 : 5;
        }
        const bool ok = mode == "lockrow" && db.locks().lockRow(args.value(1), args.value(2).toLongLong());
        std::printf(ok ? "locked\n" : "refused\n");
        std::fflush(stdout);
        if (!ok)
            return 2;
        // Keeps the lock until the parent kills this process through ProcessKiller.
        for (;;)
            QThread::sleep(60);
    } catch (const fat::data::DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

HelperProcess WindowTestEnv::includeElsewhere(const QString &table, const QString &field, qint64 code, int holdMs)
{
    HelperProcess p(new QProcess);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(HelperVariable), QStringLiteral("include"));
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    // Positions 0 to 4 in the helper: root, table, field, code, hold time.
    p->setArguments({dir_.path(), table, field, QString::number(code), QString::number(holdMs)});
    p->start();
    if (!p->waitForReadyRead(20000) || !p->readAll().startsWith("ready"))
        return nullptr;
    return p;
}

bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace fattest
