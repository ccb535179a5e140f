// Several stations on PostgreSQL through the maintenance program: a single-station (SQLite)
// installation with invoices, titles and counters moves into an empty database whole, a second
// station joined to it takes the next number, and a new installation is made on another empty
// database. Runs on the server that FATURAMENTO_TEST_PG names.
#include "core/decimal.h"
#include "data/counters.h"
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/transaction.h"
#include "shell/maintenance/commands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace fat::data;
using namespace fat::maintenance;

namespace {

const QString Parametr = QStringLiteral("fatura.parametr");

// Every row of every table of the installation's dictionary, as the program reads it.
QMap<QString, QStringList> everyRow(Database &db)
{
    QMap<QString, QStringList> out;
    for (const QString &name : db.dictionary().tableNames()) {
        const TableDef &def = db.dictionary().require(name);
        QStringList rows;
        // Ordering by id gives both database engines the same row order, so the lists can be
        // compared entry by entry.
        for (const Row &row : Table(db, name).rows(Filter().orderBy({QStringLiteral("id")}))) {
            // The id is part of the text, so a move that renumbered rows would show up as a
            // difference.
            QStringList values{QString::number(row.id())};
            for (const FieldDef &f : def.fields) {
                const QVariant v = row.value(f.name);
                // Numbers are written with the decimals of their field, so 1234.5 and 1234.50 from
                // two engines count as equal.
                values << (v.canConvert<fat::Decimal>() && f.type == FieldType::Numeric
                               ? v.value<fat::Decimal>().toString(f.decimals)
                               : v.toString());
            }
            rows << values.join(u'|');
        }
        // A table without rows gets an entry too, so comparing the keys also notices a table that
        // is missing.
        out.insert(name, rows);
    }
    return out;
}

// Maps each database file under the folder to a hash of its contents. Equal maps before and after
// a command mean that no such file was changed, added or removed; other files, such as the
// connection settings, are not covered.
QMap<QString, QByteArray> databaseFiles(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

} // namespace

// The tests share an administrative connection, known by the name in admin_, which creates and
// drops databases on the server. made_ lists the databases to drop at the end, and out_ and err_
// hold the output of the latest run call.
class TestPostgresStations : public QObject
{
    Q_OBJECT

    QString admin_ = QStringLiteral("pg-stations-admin");
    QStringList made_;
    QString out_, err_;

    // Runs a maintenance command inside the test process and returns its exit code. The buffers
    // are emptied first, so checks on out_ and err_ see the text of this command alone.
    int run(const QStringList &args)
    {
        out_.clear();
        err_.clear();
        QTextStream out(&out_), err(&err_);
        return dispatch(args, out, err);
    }

    // A failure here ends the whole test program. A QVERIFY would merely return from this helper,
    // and the caller would go on without its database.
    void adminExec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(admin_));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    // A new empty database; its connection text (no password in it).
    QString emptyDatabase()
    {
        // The process id and a random number keep runs that share a server from choosing the same
        // name.
        const QString name = QStringLiteral("fat_st_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate64(), 0, 16);
        // A database name cannot be a bound parameter, so it is put into the statement as a quoted
        // identifier.
        adminExec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        made_ << name;
        // Host, user and the other settings come from the environment variable; the database name
        // alone is replaced.
        auto s = ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        s.values.insert(QStringLiteral("dbname"), name);
        QStringList parts;
        for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
            parts << it.key() + u'=' + it.value();
        return parts.join(u' ');
    }

private slots:
    void initTestCase()
    {
        registerBuiltinCommands();
        // Skipping in initTestCase skips every test of the class. The administrative connection
        // does not exist then, which cleanupTestCase has to allow for.
        if (qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        const auto s = ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin_);
        s.apply(c);
        QVERIFY2(c.open(), qPrintable(c.lastError().text()));
    }
    void cleanupTestCase()
    {
        // Runs even after a skip, when there is no connection to close and no database to drop.
        if (!QSqlDatabase::contains(admin_))
            return;
        // PostgreSQL refuses to drop a database that still has sessions; FORCE ends them first.
        // The statements go through the administrative connection, because a session cannot drop
        // the database it is connected to.
        for (const QString &name : std::as_const(made_))
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        // The handle is a temporary that is gone by the end of this statement; removeDatabase must
        // not be called while one is still alive.
        QSqlDatabase::database(admin_).close();
        QSqlDatabase::removeDatabase(admin_);
    }

    // Follows one installation through its life: filled on SQLite, moved to PostgreSQL, then
    // shared with a second station. The steps build on each other, so their order matters.
    void moveJoinAndNumber()
    {
        QTemporaryDir first, second;
        const Installation sqlite = Installation::create(first.path());
        QMap<QString, QStringList> before;
        qint64 lastInvoice = 0, gapId = 0;
        {
            // The block closes the SQLite database before its files are hashed and moved.
            Database db(sqlite);
            Transaction tx(db);
            Table nota(db, QStringLiteral("fatura.nota"));
            Table duplicat(db, QStringLiteral("fatura.duplicat"));
            for (int k = 0; k < 4; ++k) {
                lastInvoice = takeNext(db, Parametr, QStringLiteral("numerosai"));
                Row n = nota.blankRow();
                n.set(QStringLiteral("empr"), QStringLiteral("  1"));
                // Invoice numbers are right-aligned in ten characters, so 1 is stored as nine
                // blanks and a 1.
                n.set(QStringLiteral("nota"), QString::number(lastInvoice).rightJustified(10));
                n.set(QStringLiteral("entsaida"), QStringLiteral("S"));
                n.set(QStringLiteral("emissao"), QDate(2026, 12, 1 + k));
                n.setDecimal(QStringLiteral("totnota"), *fat::Decimal::parse(u"1234.56"));
                QVERIFY(nota.insert(n).ok());
                Row d = duplicat.blankRow();
                d.set(QStringLiteral("empr"), QStringLiteral("  1"));
                d.set(QStringLiteral("nota"), QString::number(lastInvoice).rightJustified(10));
                d.set(QStringLiteral("dupl"), QString::number(lastInvoice).rightJustified(10) + u'A');
                d.setDecimal(QStringLiteral("valor"), *fat::Decimal::parse(u"617.28"));
                d.set(QStringLiteral("vcto"), QDate(2027, 1, 1 + k));
                QVERIFY(duplicat.insert(d).ok());
                // The insert has put the new id into the row. After the loop gapId is the id of
                // the fourth invoice, the one deleted next.
                gapId = n.id();
            }
            // The last invoice deleted: its id is never given again.
            QVERIFY(nota.remove(gapId).ok());
            QVERIFY(tx.commit());
            // Taken after the commit, this is the state that the PostgreSQL copy must match row by
            // row.
            before = everyRow(db);
        }
        const auto files = databaseFiles(first.path());
        const QString target = emptyDatabase();

        // A password never comes in the connection text.
        QCOMPARE(run({"migra-pg", target + " password=x", "--pasta=" + sqlite.programFolder()}), 1);
        // The refusal must come before anything is written, since the next command needs the same
        // target still empty.
        QVERIFY2(err_.contains("senha"), qPrintable(err_));

        QCOMPARE(run({"migra-pg", target, "--pasta=" + sqlite.programFolder()}), 0);
        QVERIFY2(out_.contains("copiadas e conferidas"), qPrintable(out_ + err_));
        // The move only reads the old database: its files must be identical byte for byte.
        QCOMPARE(databaseFiles(first.path()), files);
        // This object was made before the move, yet it has to answer for the new state.
        QVERIFY(sqlite.usesPostgres());
        QFile ini(sqlite.connectionSettingsFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("password"));

        {
            Database pg(sqlite);
            QVERIFY(pg.isPostgres());
            const auto after = everyRow(pg);
            // Comparing the table names first makes a missing table fail here, not as an empty
            // list further down.
            QCOMPARE(after.keys(), before.keys());
            for (const QString &t : before.keys())
                QCOMPARE(after.value(t), before.value(t));
            // A new row takes the id after the highest SQLite gave, the deleted one's included.
            Table nota(pg, QStringLiteral("fatura.nota"));
            Row n = nota.blankRow();
            n.set(QStringLiteral("empr"), QStringLiteral("  2"));
            n.set(QStringLiteral("nota"), QStringLiteral("         1"));
            QVERIFY(nota.insert(n).ok());
            // The deleted invoice had the highest id. With ids 1 to 4 and 4 deleted, counting on
            // from the rows that were copied would give 4 again; the expected id is 5, so the last
            // id given has to move along with the rows.
            QCOMPARE(n.id(), gapId + 1);
        }

        // A database that holds an installation already is not moved into again.
        QTemporaryDir third;
        const Installation other = Installation::create(third.path());
        QCOMPARE(run({"migra-pg", target, "--pasta=" + other.programFolder()}), 1);
        QVERIFY2(err_.contains("não está vazio"), qPrintable(err_));
        // The refused installation must stay on its own SQLite database.
        QVERIFY(!other.usesPostgres());

        // The second station, joined through the first one's program folder, takes the next number.
        const QString station = QDir(second.path()).filePath(QStringLiteral("FATURA"));
        // Here the first argument is the program folder of an installation that is already
        // connected, not a connection text; the last call of this test passes the text instead.
        QCOMPARE(run({"junta-pg", sqlite.programFolder(), "--pasta=" + station}), 0);
        QVERIFY2(out_.contains("Estação ligada"), qPrintable(out_ + err_));
        const Installation joined = Installation::atRoot(second.path());
        {
            // Both stations are open at once and draw from one counter. If the last invoice was 4,
            // the second station gets 5 and the first then gets 6, so the counter also continued
            // from its SQLite value.
            Database one(sqlite);
            Database two(joined);
            QCOMPARE(takeNext(two, Parametr, QStringLiteral("numerosai")), lastInvoice + 1);
            QCOMPARE(takeNext(one, Parametr, QStringLiteral("numerosai")), lastInvoice + 2);
        }
        // A folder that is an installation already is not joined.
        QCOMPARE(run({"junta-pg", target, "--pasta=" + other.programFolder()}), 1);
        QVERIFY2(err_.contains("já tem uma instalação"), qPrintable(err_));
    }

    void newInstallation()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("FATURA"));
        const QString target = emptyDatabase();
        // The program folder has to be the FATURA folder itself; its parent is refused with a
        // message that says so.
        QCOMPARE(run({"instala-pg", target, "--pasta=" + dir.path()}), 1);
        QVERIFY2(err_.contains("FATURA"), qPrintable(err_));
        // Through the program itself, as a maintainer runs it.
        const QString program = QStringLiteral(FAT_BINARY_DIR "/faturamento-manutencao");
        // With the program built, the command runs as a separate process and its real exit code
        // and output are checked; otherwise the same command runs inside the test.
        if (QFileInfo(program).isExecutable()) {
            QProcess p;
            p.start(program, {"instala-pg", target, "--pasta=" + folder});
            // Allows two minutes, because creating the installation on a server may take longer
            // than the 30 seconds QProcess waits by default.
            QVERIFY(p.waitForFinished(120000));
            // Both channels are joined so that a failure message shows the errors along with the
            // normal output.
            const QString said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            QCOMPARE(p.exitCode(), 0);
            QVERIFY2(said.contains("Instalação criada"), qPrintable(said));
        } else {
            QCOMPARE(run({"instala-pg", target, "--pasta=" + folder}), 0);
            QVERIFY2(out_.contains("Instalação criada"), qPrintable(out_ + err_));
        }
        // atRoot takes the folder above FATURA, not the program folder given to the command.
        const Installation inst = Installation::atRoot(dir.path());
        {
            Database db(inst);
            QVERIFY(db.isPostgres());
            // A new installation starts with exactly one parameter row.
            QCOMPARE(Table(db, Parametr).count(), qint64(1));
        }
        // Not twice on one database; a database without an installation is not joined.
        QTemporaryDir again;
        QCOMPARE(run({"instala-pg", target, "--pasta=" + QDir(again.path()).filePath("FATURA")}), 1);
        QVERIFY2(err_.contains("não está vazio"), qPrintable(err_));
        // A refused command must not leave connection settings behind, or the folder would point
        // to a database it was never joined to.
        QVERIFY(!QFileInfo::exists(QDir(again.path()).filePath("FATURA/conexao.ini")));
        // The same folder can be used again because the refusal before left no settings in it.
        // This time the database is empty, so there is nothing to join.
        QCOMPARE(run({"junta-pg", emptyDatabase(), "--pasta=" + QDir(again.path()).filePath("FATURA")}), 1);
        QVERIFY2(err_.contains("não tem uma instalação"), qPrintable(err_));
        QVERIFY(!QFileInfo::exists(QDir(again.path()).filePath("FATURA/conexao.ini")));
    }
};

QTEST_GUILESS_MAIN(TestPostgresStations)
#include "tst_postgresstations.moc"
