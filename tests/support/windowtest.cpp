#include "windowtest.h"

#include "data/error.h"
#include "data/lockmanager.h"
#include "data/table.h"
#include "ui/session.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace fattest {

namespace {
const char *const HelperVariable = "FAT_WINDOW_TEST_HELPER";
}

WindowTestEnv::WindowTestEnv()
{
    const auto inst = fat::data::Installation::create(dir_.path());
    db_ = std::make_unique<fat::data::Database>(inst);
    fat::data::Database::setCurrent(db_.get());
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(db_.get());
    fat::ui::Messages::install(&messages_);
}

WindowTestEnv::~WindowTestEnv()
{
    fat::ui::Messages::install(nullptr);
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(nullptr);
    fat::data::Database::setCurrent(nullptr);
}

void WindowTestEnv::setRedemono(const QString &letter)
{
    fat::data::Table t = db_->table(QStringLiteral("fatura.parametr"));
    auto row = t.first();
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
    p->setArguments({dir_.path(), table, QString::number(id)});
    p->start();
    if (!p->waitForReadyRead(20000) || !p->readAll().startsWith("locked"))
        return nullptr;
    return p;
}

int runWindowTestHelper(int argc, char **argv)
{
    const QByteArray mode = qgetenv(HelperVariable);
    if (mode.isEmpty())
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        fat::data::Database db(fat::data::Installation::atRoot(args.value(0)));
        const bool ok = mode == "lockrow" && db.locks().lockRow(args.value(1), args.value(2).toLongLong());
        std::printf(ok ? "locked\n" : "refused\n");
        std::fflush(stdout);
        if (!ok)
            return 2;
        for (;;)
            QThread::sleep(60);
    } catch (const fat::data::DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace fattest
