#pragma once

#include "data/database.h"
#include "data/installation.h"
#include "ui/messages.h"

#include <QApplication>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace fattest {

// Kills the helper process it owns when it goes.
struct ProcessKiller
{
    void operator()(QProcess *p) const
    {
        p->kill();
        p->waitForFinished();
        delete p;
    }
};
using HelperProcess = std::unique_ptr<QProcess, ProcessKiller>;

// A fresh installation for one window test: SQLite files in a temporary folder, the
// connection made current, the session reading through it, and the messages recorded.
class WindowTestEnv
{
public:
    // On SQLite, or on a PostgreSQL database made for this test alone (dropped at the end)
    // when `backend` is "postgresql" and FATURAMENTO_TEST_PG names a server.
    explicit WindowTestEnv(const QString &backend = QStringLiteral("sqlite"));
    ~WindowTestEnv();
    bool isPostgres() const { return !pgName_.isEmpty(); }
    WindowTestEnv(const WindowTestEnv &) = delete;
    WindowTestEnv &operator=(const WindowTestEnv &) = delete;

    fat::data::Database &db() { return *db_; }
    fat::ui::RecordingMessages &messages() { return messages_; }
    QString root() const { return dir_.path(); }

    // The locking mode of parametr (redemono), as the session reads it.
    void setRedemono(const QString &letter);
    // Inserts a row of text fields; returns its id (fails the test on a refusal).
    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values);
    QList<fat::data::Row> rows(const QString &table);

    // Another process holding a row lock until the returned process is killed (nullptr
    // when it could not take it).
    HelperProcess holdRowLock(const QString &table, qint64 id);
    // Another process including a row whose `field` holds the number `code`, as a record
    // window's save does (the code's lock, then the row), its transaction held open for
    // `holdMs` before it commits; nullptr when it could not start.
    HelperProcess includeElsewhere(const QString &table, const QString &field, qint64 code, int holdMs);

private:
    QTemporaryDir dir_;
    QString pgName_;
    std::unique_ptr<fat::data::Database> db_;
    fat::ui::RecordingMessages messages_;
};

// The helper side of holdRowLock: returns its exit code when this run is the helper, else -1.
int runWindowTestHelper(int argc, char **argv);

// Shows a window and waits until it is active, so focus and clicks behave as on screen.
bool showActive(QWidget *w);

} // namespace fattest

// main() of a window test: runs the lock helper when asked, the tests otherwise.
#define FAT_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char **argv)                                                            \
    {                                                                                          \
        const int helper = fattest::runWindowTestHelper(argc, argv);                           \
        if (helper >= 0)                                                                       \
            return helper;                                                                     \
        QApplication app(argc, argv);                                                          \
        TestClass tc;                                                                          \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }
