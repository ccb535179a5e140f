/*
 * Builds a throwaway installation inside a temporary folder and gives tests a short way to write
 * and read its rows. The constructor optionally creates a private PostgreSQL database and writes
 * its connection settings, then creates the installation, opens it and fills in the tables. Rows
 * travel through db, so insert and dump need it open; tests that hand the files to other code call
 * close first and reopen afterwards. The destructor undoes this in reverse, ending with the
 * private database.
 */
#include "datacare_fixture.h"

#include "core/decimal.h"
#include "core/dates.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "data/tables/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace fattest {

using namespace fat::data;

CareFixture::CareFixture(bool postgres)
{
    if (postgres) {
        ConnectionSettings s = ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        // Process id plus object address in hex keeps parallel test processes and fixtures alive
        // together apart: pid 4242 at 0x7f10 gives fat_cuidado_4242_7f10.
        pgName_ = QStringLiteral("fat_cuidado_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this), 0, 16);
        pgAdmin_ = QStringLiteral("admin-") + pgName_;
        // This connection stays on the server's own database until the destructor, because
        // PostgreSQL cannot drop the database a session is connected to.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), pgAdmin_);
        c.setHostName(s.values.value(QStringLiteral("host")));
        c.setPort(s.values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
        c.setUserName(s.values.value(QStringLiteral("user")));
        if (!c.open())
            qFatal("PostgreSQL test server unreachable: %s", qPrintable(c.lastError().text()));
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
        adminExec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_));
        // Only dbname changes; host, port and user stay as given. The file is written before the
        // installation is created and opened.
        s.values.insert(QStringLiteral("dbname"), pgName_);
        QDir().mkpath(QDir(dir_.path()).filePath(QStringLiteral("FATURA")));
        s.write(Installation::atRoot(dir_.path()).connectionSettingsFile());
    }
    inst = Installation::create(dir_.path());
    reopen();
    fat::data::tables::ensureLegacyTables(*db);
    if (!Schema(*db).tableExists(QStringLiteral("estoque.estoque")))
        Schema(*db).createTable(fat::data::tables::estoqueTable());
}

CareFixture::~CareFixture()
{
    close();
    if (!pgName_.isEmpty()) {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
        // The handle is a temporary that dies with this statement, so removeDatabase finds no copy
        // still in use.
        QSqlDatabase::database(pgAdmin_).close();
        QSqlDatabase::removeDatabase(pgAdmin_);
    }
}

void CareFixture::adminExec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(pgAdmin_));
    // qFatal ends the process, so callers need no result to check.
    if (!q.exec(sql))
        qFatal("%s failed: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QString CareFixture::scratch(const QString &name) const
{
    const QString p = QDir(dir_.path()).filePath(QStringLiteral("outros/") + name);
    // A second call with the same name wipes what the first one left there.
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

void CareFixture::close()
{
    db.reset();
}

void CareFixture::reopen()
{
    // The old database is closed before the new one opens; assigning directly would have both open
    // on the same files for a moment.
    db.reset();
    db = std::make_unique<Database>(inst);
    Database::setCurrent(db.get());
}

qint64 CareFixture::insert(const QString &table, const QVariantMap &values)
{
    Table t = db->table(table);
    Row row = t.blankRow();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.set(it.key(), it.value());
    const WriteResult r = t.insert(row);
    if (!r.ok())
        qFatal("insert into %s failed: %s", qPrintable(table), qPrintable(r.detail));
    return row.id();
}

QStringList CareFixture::dump(const QString &table, const QStringList &fields) const
{
    QStringList out;
    for (const Row &row : db->table(table).rows()) {
        QStringList parts;
        for (const QString &f : fields) {
            // The variant's own type picks the format, and padding is kept: empr "  1" and nota
            // "5" become "empr=  1;nota=5".
            const QVariant v = row.value(f);
            QString text;
            if (v.metaType() == QMetaType::fromType<fat::Decimal>())
                text = v.value<fat::Decimal>().toString();
            else if (v.metaType() == QMetaType::fromType<QDate>())
                text = fat::formatDate(v.toDate());
            else
                text = v.toString();
            parts << f + u'=' + text;
        }
        out << parts.join(u';');
    }
    return out;
}

QVariant dec(const char *text)
{
    // The text must be a number that Decimal::parse accepts, as the result is dereferenced
    // directly.
    return QVariant::fromValue(*fat::Decimal::parse(QString::fromLatin1(text)));
}

} // namespace fattest
