/*
 * Checks copying an installation's two folders, Dados and Comum, to numbered volumes and bringing
 * them back, on SQLite files and, where a test server is set, on PostgreSQL. The usual path is to
 * fill the tables, back up, change the data, restore, and compare rows or file bytes with those
 * taken earlier. Restore hooks link this to the live connection: the first lets go of the database
 * before the swap, the second takes it up again, and a false from the second makes the restore put
 * the live files back. Other tests hand text straight to the two dump checks and need no server.
 */
#include "datacare_fixture.h"
#include "data/transaction.h"
#include "shell/datacare/folderbackup.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

using namespace fat::datacare;
using fattest::CareFixture;
using fattest::dec;
using Kind = CareResult::Kind;

namespace {

const QStringList NotaFields = {"empr", "nota", "entsaida", "totnota"};
const QStringList EmpresaFields = {"numero", "razao"};

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes taken earlier
// fails at that point.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names in the installation's parent of folders a restore may have left behind.
QStringList leftovers(const QString &folder)
{
    // Both patterns start with a dot, so QDir::Hidden is needed: without it the list would be
    // empty on Unix whatever a restore had left there.
    return QDir(QFileInfo(folder).absolutePath()).entryList({".restauracao-*", ".anterior-*"},
                                                            QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestFolderBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    // The folders that play the two media, made anew for each test. media() recognises first_ by
    // comparing path strings, so tests pass it on exactly as stored here.
    QString first_, second_;

    // A sound SQLite file: one of nobody's ("foreign"), or a copy of geral.db without a
    // declared table ("notable") or field ("nofield").
    QByteArray craftedDatabase(const QString &kind)
    {
        // The changes are made to a scratch copy, never to the live file. For "foreign" nothing is
        // copied and SQLite creates a new database on opening.
        const QString file = QDir(fx_->scratch("feito")).filePath("geral.db");
        if (kind != u"foreign")
            QFile::copy(fx_->inst.databaseFile("geral"), file);
        {
            // The connection has its own name to keep it apart from the fixture's. It lives in an
            // inner block because QSqlDatabase::removeDatabase() must not run while a QSqlDatabase
            // or QSqlQuery still uses the connection.
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "feito");
            c.setDatabaseName(file);
            c.open();
            QSqlQuery q(c);
            // One statement makes each file unfit while it stays valid SQLite. "badtype" leaves
            // the declared tables and fields in place and spoils only a type stored in dicionario,
            // so it gets past the checks on the file and fails when the run opens it.
            if (kind == u"foreign")
                q.exec("CREATE TABLE clientes (codigo INTEGER, nome TEXT)");
            else if (kind == u"badtype")
                q.exec("UPDATE dicionario SET tipo = 'X' WHERE tabela = 'empresa' AND campo = 'razao'");
            else if (kind == u"notable")
                q.exec("DROP TABLE empresa");
            else
                q.exec("ALTER TABLE empresa DROP COLUMN razao");
            c.close();
        }
        QSqlDatabase::removeDatabase("feito");
        return readFile(file);
    }

    // Adds rows and replaces none: suffix "1" gives a nota ending in 11 and company "  1", suffix
    // "2" a nota ending in 12 and company "  2". After both calls each table holds two rows, the
    // size that later checks expect.
    void fill(const QString &suffix)
    {
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "       1" + suffix}, {"entsaida", "S"},
                                    {"totnota", dec("10.50")}});
        fx_->insert("geral.empresa", {{"numero", "  " + suffix}, {"razao", "EMPRESA " + suffix}});
    }

    // Only first_ is short of room; other folders report 2 to the power of 40 bytes, so a split
    // happens where a test wants it. The next medium is second_ whatever volume is asked for.
    // Restores are given media(0) just for that answer: they succeed although first_ reports no
    // room.
    Media media(qint64 firstRoom)
    {
        Media m;
        m.freeSpace = [this, firstRoom](const QString &folder) -> qint64 {
            return folder == first_ ? firstRoom : qint64(1) << 40;
        };
        m.nextMedium = [this](int) { return second_; };
        return m;
    }

    // Both hooks report success, for restores that should go through. FolderBackup::runHooks() is
    // the counterpart that keeps the running Database object in place.
    RestoreHooks hooks()
    {
        return {[this](QString *) { fx_->close(); return true; }, [this](QString *) { fx_->reopen(); return true; }};
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<CareFixture>();
        first_ = fx_->scratch("midia1");
        second_ = fx_->scratch("midia2");
    }
    void cleanup() { fx_.reset(); }

    void names()
    {
        FolderBackup b(fx_->inst);
        QCOMPARE(b.memberNames(DataFolder::Dados), QStringList{"fatura.db"});
        QCOMPARE(b.memberNames(DataFolder::Comum), QStringList{"geral.db"});
        // The base name becomes the volume names, such as dados.001 and comum.002, and also serves
        // to find them again on a restore.
        QCOMPARE(FolderBackup::archiveBase(DataFolder::Dados), QString("dados"));
        QCOMPARE(FolderBackup::archiveBase(DataFolder::Comum), QString("comum"));
    }

    // Both folders copied while the run's connection stays open, the Comum copy split over
    // two media; after changes, each restore brings back exactly what was copied.
    void roundTripBothFolders()
    {
        fill("1");
        const QStringList notas = fx_->dump("fatura.nota", NotaFields);
        const QStringList empresas = fx_->dump("geral.empresa", EmpresaFields);
        FolderBackup b(fx_->inst);

        int volumes = 0;
        CareResult r = b.backup(DataFolder::Dados, first_, media(qint64(1) << 40), &volumes);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(volumes, 1);
        const qint64 comumSize = QFileInfo(fx_->inst.databaseFile("geral")).size();
        const QString dadosFirst = fx_->scratch("dados1");
        QVERIFY(QFile::rename(QDir(first_).filePath("dados.001"), QDir(dadosFirst).filePath("dados.001")));
        // With room for only half of geral.db on first_, the copy runs over and the rest goes to
        // second_, which makes two volumes.
        r = b.backup(DataFolder::Comum, first_, media(comumSize / 2), &volumes);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(volumes, 2);
        QVERIFY(QFile::exists(QDir(first_).filePath("comum.001")));
        QVERIFY(QFile::exists(QDir(second_).filePath("comum.002")));

        fill("2");
        // Makes sure the data did change; otherwise the comparison after the restore would prove
        // nothing.
        QVERIFY(fx_->dump("fatura.nota", NotaFields) != notas);

        // The copy fits in one volume, so no next medium has to be named. It is also read from a
        // folder other than the one it was written to.
        r = b.restore(DataFolder::Dados, dadosFirst, Media(), hooks());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(fx_->dump("fatura.nota", NotaFields), notas);
        // Bringing back Dados must leave Comum alone: the company added by the second fill is
        // still there.
        QVERIFY(fx_->dump("geral.empresa", EmpresaFields) != empresas);

        r = b.restore(DataFolder::Comum, first_, media(0), hooks());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(fx_->dump("geral.empresa", EmpresaFields), empresas);
        QVERIFY(leftovers(fx_->inst.commonFolder()).isEmpty());
        QVERIFY(leftovers(fx_->inst.dataFolder()).isEmpty());
        // Other files of the folder are not touched.
        QVERIFY(QFile::exists(fx_->inst.mainFile()));
    }

    // A restore that fails anywhere leaves the folder byte for byte as it was and never
    // closes the run's databases.
    void refusedRestoreLeavesFolder_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        // An empty text is contained in every message, so those rows check only the kind and that
        // there is some message.
        QTest::addColumn<QString>("says");
        QTest::newRow("damaged second volume") << "flip" << int(Kind::Checksum) << QString();
        QTest::newRow("missing second volume") << "missing" << int(Kind::MissingVolume) << QString();
        QTest::newRow("archive of the other folder") << "other" << int(Kind::MissingVolume) << QString();
        QTest::newRow("database inside is damaged") << "baddb" << int(Kind::Damaged) << QString();
        QTest::newRow("parent entry") << "dotdot" << int(Kind::BadEntry) << QString();
        QTest::newRow("database missing from archive") << "empty" << int(Kind::BadEntry) << QString();
        // Sound SQLite files that are not this folder's database.
        QTest::newRow("empty database file") << "emptydb" << int(Kind::Damaged) << "não é uma base geral";
        QTest::newRow("foreign database") << "foreign" << int(Kind::Damaged) << "não é uma base geral";
        QTest::newRow("database of the other folder") << "otherdb" << int(Kind::Damaged) << "não é uma base geral";
        QTest::newRow("declared table missing") << "notable" << int(Kind::Damaged) << "tabela empresa";
        QTest::newRow("declared field missing") << "nofield" << int(Kind::Damaged) << "campo razao";
    }
    void refusedRestoreLeavesFolder()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(QString, says);
        fill("1");
        FolderBackup b(fx_->inst);
        const qint64 size = QFileInfo(fx_->inst.databaseFile("geral")).size();
        QVERIFY(b.backup(DataFolder::Comum, first_, media(size / 2)).ok());
        fill("2");
        const QByteArray before = readFile(fx_->inst.databaseFile("geral"));
        // Hidden files are listed too, so that a temporary file left inside the folder would show
        // up.
        const QStringList filesBefore = QDir(fx_->inst.commonFolder()).entryList(QDir::Files | QDir::Hidden);

        const QString second = QDir(second_).filePath("comum.002");
        if (fault == u"flip") {
            QFile f(second);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() - 100);
            // peek() does not move the position, so the write lands on the byte just read.
            // Flipping its lowest bit always gives a different value, for example 'x' (0x78)
            // becomes 'y' (0x79).
            const char c = f.peek(1).at(0);
            f.write(QByteArray(1, char(c ^ 1)));
        } else if (fault == u"missing") {
            QVERIFY(QFile::remove(second));
        } else if (fault == u"other") {
            // Volumes are looked for by name, so after this there is no first volume of comum at
            // all, hence MissingVolume and not a complaint about the contents.
            QDir(first_).rename("comum.001", "dados.001");
        } else {
            // A hand-made archive with sound volumes but unfit contents.
            const QString tar = QDir(fx_->scratch("tar")).filePath("x.tar");
            archive *a = archive_write_new();
            archive_write_set_format_pax_restricted(a);
            archive_write_open_filename(a, QFile::encodeName(tar).constData());
            // The first name would land one level above the folder the archive is unpacked in; the
            // test later looks for a stray geral.db in the fixture's root.
            const QByteArray name = fault == u"dotdot" ? "../geral.db" : "geral.db";
            // For "empty" no entry is written, which still gives a valid tar, only one without the
            // expected database.
            if (fault != u"empty") {
                // Used as it is for "baddb" and "dotdot": 4096 letters under a database's name,
                // without the header that SQLite files begin with.
                QByteArray data(4096, 'x');
                if (fault == u"emptydb")
                    data.clear();
                else if (fault == u"otherdb")
                    data = readFile(fx_->inst.databaseFile("fatura"));
                else if (fault == u"foreign" || fault == u"notable" || fault == u"nofield")
                    data = craftedDatabase(fault);
                archive_entry *e = archive_entry_new();
                archive_entry_set_pathname(e, name.constData());
                archive_entry_set_filetype(e, AE_IFREG);
                archive_entry_set_perm(e, 0644);
                // The size is part of the tar header, so it has to be set before the header is
                // written. For "emptydb" it is 0 and the entry consists of a header alone.
                archive_entry_set_size(e, data.size());
                archive_write_header(a, e);
                archive_write_data(a, data.constData(), data.size());
                archive_entry_free(e);
            }
            archive_write_close(a);
            archive_write_free(a);
            QFile::remove(QDir(first_).filePath("comum.001"));
            // writeStream() turns the tar into regular volumes, so the refusal has to come from
            // what is inside and not from a checksum.
            QVERIFY(VolumeArchive::writeStream("comum", tar, first_, Media()).ok());
        }

        bool closed = false;
        const RestoreHooks h{[&](QString *) { closed = true; fx_->close(); return true; },
                             [&](QString *) { fx_->reopen(); return true; }};
        const CareResult r = b.restore(DataFolder::Comum, first_, media(0), h);
        QCOMPARE(int(r.kind), kind);
        QVERIFY(!r.message.isEmpty());
        QVERIFY2(r.message.contains(says), qPrintable(r.message));
        // The checks have to be finished before the first hook is called, so that a refusal does
        // not cost the run its connection.
        QVERIFY(!closed);
        QCOMPARE(readFile(fx_->inst.databaseFile("geral")), before);
        QCOMPARE(QDir(fx_->inst.commonFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QVERIFY(leftovers(fx_->inst.commonFolder()).isEmpty());
        QVERIFY(!QFile::exists(QDir(fx_->root()).filePath("geral.db")));
        // The copy holds one company and the live table two, so a restore that went through by
        // mistake would show as 1 here.
        QCOMPARE(fx_->dump("geral.empresa", EmpresaFields).size(), 2);
    }

    // Restored files that pass every check but do not open: the live files go back in
    // and the run reopens them, and the user is told so.
    void unopenableRestorePutsLiveFilesBack()
    {
        fill("1");
        FolderBackup b(fx_->inst);
        QVERIFY(b.backup(DataFolder::Comum, first_, Media()).ok());
        fill("2");
        const QByteArray before = readFile(fx_->inst.databaseFile("geral"));
        int reopened = 0;
        const RestoreHooks h{[&](QString *) { fx_->close(); return true; },
                             [&](QString *why) {
                                 // The first call refuses the restored files and gives a reason,
                                 // which must reach the user's message. The second call comes
                                 // after the live files are back and succeeds, so the count ends
                                 // at 2.
                                 if (++reopened == 1) {
                                     *why = QStringLiteral("falha simulada");
                                     return false;
                                 }
                                 fx_->reopen();
                                 return true;
                             }};
        const CareResult r = b.restore(DataFolder::Comum, first_, Media(), h);
        QCOMPARE(r.kind, Kind::Failed);
        QVERIFY2(r.message.contains("falha simulada") && r.message.contains("recolocados"), qPrintable(r.message));
        QCOMPARE(reopened, 2);
        QCOMPARE(readFile(fx_->inst.databaseFile("geral")), before);
        QVERIFY(leftovers(fx_->inst.commonFolder()).isEmpty());
        QCOMPARE(fx_->dump("geral.empresa", EmpresaFields).size(), 2);
    }

    // The same under the run's own connection: a restored geral whose stored dictionary the
    // run cannot read is taken out again, the live file goes back and the run goes on.
    void unreadableDictionaryUnderTheRun()
    {
        fill("1");
        const QByteArray crafted = craftedDatabase("badtype");
        const QString entry = QDir(fx_->scratch("entrada")).filePath("geral.db");
        QFile e(entry);
        QVERIFY(e.open(QIODevice::WriteOnly));
        e.write(crafted);
        // This QFile lives until the end of the test, so it is closed by hand; otherwise bytes
        // still in its buffer could be missing when the archive is written.
        e.close();
        // Each pair gives the name inside the archive and the file to read. Writing the archive
        // directly takes the place of backup(), which would copy the live, readable geral.db.
        QVERIFY(VolumeArchive::write("comum", {{"geral.db", entry}}, first_, Media()).ok());
        fill("2");
        const QByteArray before = readFile(fx_->inst.databaseFile("geral"));
        // Kept to check later that the run still uses the same Database object and not a newly
        // made one.
        fat::data::Database *run = fx_->db.get();
        const CareResult r = FolderBackup(fx_->inst).restore(DataFolder::Comum, first_, Media(),
                                                             FolderBackup::runHooks(*run, DataFolder::Comum));
        QCOMPARE(r.kind, Kind::Failed);
        QVERIFY2(r.message.contains("recolocados"), qPrintable(r.message));
        QCOMPARE(readFile(fx_->inst.databaseFile("geral")), before);
        QVERIFY(leftovers(fx_->inst.commonFolder()).isEmpty());
        QCOMPARE(fx_->db.get(), run);
        QCOMPARE(fx_->dump("geral.empresa", EmpresaFields).size(), 2);
        // A write and not just a read: the connection must be fully usable after the failed
        // restore.
        fx_->insert("geral.empresa", {{"numero", "  3"}, {"razao", "TERCEIRA"}});
        QCOMPARE(fx_->dump("geral.empresa", EmpresaFields).size(), 3);
    }

    // The run's connection stays open: the restored file is detached and attached again.
    void restoreUnderTheRunningConnection()
    {
        fill("1");
        const QStringList notas = fx_->dump("fatura.nota", NotaFields);
        FolderBackup b(fx_->inst);
        QVERIFY(b.backup(DataFolder::Dados, first_, Media()).ok());
        fill("2");
        fat::data::Database *run = fx_->db.get();
        const CareResult r = b.restore(DataFolder::Dados, first_, Media(), FolderBackup::runHooks(*run, DataFolder::Dados));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(fx_->db.get(), run);
        QCOMPARE(fx_->dump("fatura.nota", NotaFields), notas);
        // The new row must land in the restored file: one copied row plus this one makes two. A
        // connection still holding the replaced file would give a different count.
        fx_->insert("fatura.nota", {{"empr", "  9"}, {"nota", "         9"}});
        QCOMPARE(fx_->dump("fatura.nota", NotaFields).size(), notas.size() + 1);
    }

    // A connection busy in a transaction cannot let go of the file: nothing is swapped.
    void restoreRefusedWhileInTransaction()
    {
        fill("1");
        FolderBackup b(fx_->inst);
        QVERIFY(b.backup(DataFolder::Dados, first_, Media()).ok());
        // Opened before the restore on purpose: SQLite does not detach a database inside a
        // transaction, so the first hook cannot do its work.
        fat::data::Transaction t(*fx_->db);
        fx_->insert("fatura.nota", {{"empr", "  3"}, {"nota", "         3"}});
        const CareResult r = b.restore(DataFolder::Dados, first_, Media(), FolderBackup::runHooks(*fx_->db, DataFolder::Dados));
        QCOMPARE(r.kind, Kind::Failed);
        // The refused restore must not have ended the transaction. After the commit both rows
        // count, the one from fill() and the one inserted here; swapped files would hold only the
        // copied one.
        QVERIFY(t.commit());
        QCOMPARE(fx_->dump("fatura.nota", NotaFields).size(), 2);
    }

    // On PostgreSQL the server's own dump goes into the same volumes and comes back whole.
    void postgresRoundTrip()
    {
        if (!CareFixture::hasPostgres())
            QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");
        // A second fixture, on the server; the SQLite one made by init() exists beside it and is
        // not used here.
        CareFixture pg(true);
        QVERIFY(pg.db->isPostgres());
        pg.insert("fatura.nota", {{"empr", "  1"}, {"nota", "         1"}, {"totnota", dec("12.34")}});
        const QStringList before = pg.dump("fatura.nota", NotaFields);
        FolderBackup b(pg.inst);
        QCOMPARE(b.memberNames(DataFolder::Dados), QStringList{"fatura.pgdump"});
        const QString medium = pg.scratch("midia");
        CareResult r = b.backup(DataFolder::Dados, medium, Media());
        QVERIFY2(r.ok(), qPrintable(r.message));
        // Inserted after the copy, so the restore has to make it disappear again.
        pg.insert("fatura.nota", {{"empr", "  1"}, {"nota", "         2"}});
        r = b.restore(DataFolder::Dados, medium, Media(), FolderBackup::runHooks(*pg.db, DataFolder::Dados));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(pg.dump("fatura.nota", NotaFields), before);
        // Checks that the restored table accepts new rows: one copied and one new make two.
        pg.insert("fatura.nota", {{"empr", "  1"}, {"nota", "         3"}});
        QCOMPARE(pg.dump("fatura.nota", NotaFields).size(), 2);

        // The common schema's dump passes the same checks and comes back whole.
        pg.insert("geral.empresa", {{"numero", "  1"}, {"razao", "EMPRESA; --'\"\tX"}});
        // The word drop, like the semicolon, quotes, comment mark and tab in the company name
        // above, is plain data. The script check has to let it through, and the text must come
        // back unchanged.
        pg.insert("geral.clientes", {{"clie", dec("7")}, {"nome", "drop"}});
        const QStringList empresas = pg.dump("geral.empresa", EmpresaFields);
        const QString comum = pg.scratch("comum");
        r = b.backup(DataFolder::Comum, comum, Media());
        QVERIFY2(r.ok(), qPrintable(r.message));
        pg.insert("geral.empresa", {{"numero", "  2"}, {"razao", "OUTRA"}});
        r = b.restore(DataFolder::Comum, comum, Media(), FolderBackup::runHooks(*pg.db, DataFolder::Comum));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(pg.dump("geral.empresa", EmpresaFields), empresas);

        // A damaged volume never reaches the server.
        QFile f(QDir(medium).filePath("dados.001"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 3);
        f.write("xyz");
        // Puts the damage on disk before the restore reads the volume.
        f.close();
        QCOMPARE(b.restore(DataFolder::Dados, medium, Media(), FolderBackup::runHooks(*pg.db, DataFolder::Dados)).kind,
                 Kind::Checksum);
        QCOMPARE(pg.dump("fatura.nota", NotaFields).size(), 2);
    }

    // The table of contents of a dump: only the schema's own tables, data, indexes,
    // constraints and sequences pass, and the schema's tables must be there.
    void dumpContents_data()
    {
        // Lines as pg_restore --list prints them: after the numbers come the kind of entry, the
        // schema, the name and the owner. The rows from "function" to "name with blanks" add one
        // line to this accepted list, so that line alone causes the refusal.
        const QString own = QStringLiteral("6; 2615 19410 SCHEMA - fatura fat\n"
                                           "218; 1259 19422 TABLE fatura dicionario fat\n"
                                           "219; 1259 19423 TABLE fatura dicindices fat\n"
                                           "220; 1259 19424 TABLE fatura dicregras fat\n"
                                           "217; 1259 19412 TABLE fatura nota fat\n"
                                           "216; 1259 19411 SEQUENCE fatura nota_id_seq fat\n"
                                           "3355; 0 19412 TABLE DATA fatura nota fat\n"
                                           "3363; 0 0 SEQUENCE SET fatura nota_id_seq fat\n"
                                           "3211; 2606 19420 CONSTRAINT fatura nota nota_pkey fat\n"
                                           "3209; 1259 19421 INDEX fatura nota_k fat\n");
        QTest::addColumn<QString>("toc");
        QTest::addColumn<bool>("accepted");
        // Lines that begin with a semicolon are remarks and must be skipped.
        QTest::newRow("own dump") << ";\n; Archive created at ...\n;\n" + own << true;
        QTest::newRow("function") << own + "220; 1255 19431 FUNCTION fatura evil() fat\n" << false;
        QTest::newRow("trigger") << own + "3212; 2620 19432 TRIGGER fatura nota t fat\n" << false;
        QTest::newRow("table of another schema") << own + "300; 1259 1 TABLE geral empresa fat\n" << false;
        QTest::newRow("another schema") << own + "7; 2615 2 SCHEMA - geral fat\n" << false;
        // The extra blank and semicolon break the expected shape of schema, name and owner, so the
        // line is refused although it begins like a table of this schema.
        QTest::newRow("name with blanks") << own + "301; 1259 3 TABLE fatura a; DROP fat\n" << false;
        QTest::newRow("dump of geral") << QString("6; 2615 1 SCHEMA - geral fat\n300; 1259 1 TABLE geral empresa fat\n")
                                       << false;
        // Nothing forbidden is listed, yet it is refused: a dump without the schema's own tables
        // would restore nothing.
        QTest::newRow("nothing") << QString(";\n; Selected TOC Entries:\n;\n") << false;
        QTest::newRow("not a table of contents") << QString("garbage\n") << false;
    }
    void dumpContents()
    {
        QFETCH(QString, toc);
        QFETCH(bool, accepted);
        const CareResult r = FolderBackup::checkDumpContents(toc, "fatura");
        QCOMPARE(r.ok(), accepted);
        if (!accepted)
            QCOMPARE(r.kind, Kind::BadEntry);
    }

    // The restore's script: only the statements of the program's own dump pass, and nothing
    // that could run as SQL hides among the rows of a COPY.
    void dumpScript_data()
    {
        // Holds the kinds of statement that must pass. The second nota row contains DROP SCHEMA
        // but begins with the number 2, so that line could not run as SQL; the dicionario rows
        // have no id and begin with a table name.
        const QString own = QStringLiteral(
            "--\n-- PostgreSQL database dump\n--\n\\restrict abc123\n"
            "SET statement_timeout = 0;\nSET client_encoding = 'UTF8';\nSET default_tablespace = '';\n"
            "SELECT pg_catalog.set_config('search_path', '', false);\n"
            "DROP INDEX IF EXISTS fatura.nota_k;\n"
            "ALTER TABLE IF EXISTS ONLY fatura.nota DROP CONSTRAINT IF EXISTS nota_pkey;\n"
            "DROP TABLE IF EXISTS fatura.nota;\n"
            "CREATE TABLE fatura.nota (\n    id bigint NOT NULL,\n"
            "    empr text DEFAULT ''::text NOT NULL COLLATE pg_catalog.\"C\",\n"
            "    tot numeric DEFAULT 0 NOT NULL,\n    emissao date,\n    impresso boolean DEFAULT false NOT NULL\n);\n"
            "ALTER TABLE fatura.nota ALTER COLUMN id ADD GENERATED BY DEFAULT AS IDENTITY (\n"
            "    SEQUENCE NAME fatura.nota_id_seq\n    START WITH 1\n    INCREMENT BY 1\n    NO MINVALUE\n"
            "    NO MAXVALUE\n    CACHE 1\n);\n"
            "CREATE TABLE fatura.dicionario (\n    tabela text NOT NULL,\n    largura integer NOT NULL,\n"
            "    codigoitem integer DEFAULT 0 NOT NULL\n);\n"
            "COPY fatura.nota (id, empr, tot, emissao, impresso) FROM stdin;\n"
            "1\t  1\t0.00\t\\N\tf\n2\tDROP SCHEMA x; --\t1\t2026-01-01\tt\n\\.\n"
            "COPY fatura.dicionario (tabela, largura, codigoitem) FROM stdin;\nnota\t3\t0\n\\.\n"
            "SELECT pg_catalog.setval('fatura.nota_id_seq', 2, true);\n"
            "ALTER TABLE ONLY fatura.nota\n    ADD CONSTRAINT nota_pkey PRIMARY KEY (id);\n"
            "CREATE UNIQUE INDEX nota_k ON fatura.nota USING btree (empr, \"desc\");\n"
            "\\unrestrict abc123\n");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own dump") << own << true;
        // The first statement alone would pass; the check must go on after it.
        QTest::newRow("statement behind a table")
            << "CREATE TABLE fatura.x (\n    id bigint NOT NULL\n);\nDROP SCHEMA geral CASCADE;\n" << false;
        // Looking only at the start of lines would miss this one: the second statement follows the
        // semicolon on the same line.
        QTest::newRow("on the same line") << "CREATE TABLE fatura.x (id bigint); DROP SCHEMA geral CASCADE;\n" << false;
        // PostgreSQL evaluates a CHECK for each row it loads, and an index expression while it
        // builds the index, so a function named there would run during the restore.
        QTest::newRow("check calling a function")
            << "CREATE TABLE fatura.x (\n    id bigint NOT NULL CHECK (public.f())\n);\n" << false;
        QTest::newRow("default calling a function")
            << "CREATE TABLE fatura.x (\n    id bigint DEFAULT public.f() NOT NULL\n);\n" << false;
        QTest::newRow("index over an expression")
            << "CREATE INDEX a ON fatura.x USING btree (public.f(a));\n" << false;
        QTest::newRow("table of another schema") << "CREATE TABLE geral.x (\n    id bigint NOT NULL\n);\n" << false;
        QTest::newRow("function") << "CREATE FUNCTION fatura.f() RETURNS boolean LANGUAGE sql AS 'SELECT true';\n"
                                  << false;
        // The opposite of the accepted dump: here the SQL text stands in the first column, where a
        // number is expected for id, so the line reads as a statement.
        QTest::newRow("statement behind a copy")
            << "COPY fatura.nota (id, empr) FROM stdin;\nDROP SCHEMA geral CASCADE; --\tx\n1\ta\n\\.\n" << false;
        QTest::newRow("comment behind a copy") << "COPY fatura.nota (id, empr) FROM stdin;\n-- x\n\\.\n" << false;
        // The dictionary has no id column, so its first column is checked in another way: nota
        // passes above and drop does not.
        QTest::newRow("sql word in the dictionary's rows")
            << "COPY fatura.dicionario (tabela, campo) FROM stdin;\ndrop\tschema geral cascade; --\n\\.\n" << false;
        // The rows are harmless, but without a leading id they cannot be told from statements, so
        // the table is refused as a whole.
        QTest::newRow("copy of a table without id") << "COPY fatura.x (a, b) FROM stdin;\nx\ty\n\\.\n" << false;
        // The closing backslash and dot are missing, so the end of the input comes while the check
        // is still among the rows.
        QTest::newRow("cut short in a copy") << "COPY fatura.nota (id, empr) FROM stdin;\n1\ta\n" << false;
        QTest::newRow("cut short in a statement") << "CREATE TABLE fatura.x (\n    id bigint NOT NULL\n" << false;
    }
    void dumpScript()
    {
        QFETCH(QString, script);
        QFETCH(bool, accepted);
        // The check carries its state from line to line, inside a statement or among the rows of a
        // COPY, so each script needs a new one and the lines must come in order.
        DumpScriptCheck check("fatura");
        // split() removes the line ends, so they are put back. A script that ends in a newline
        // also gives an empty last piece, so one extra blank line is fed in and must do no harm.
        for (const QString &line : script.split(u'\n'))
            check.addLine(line + u'\n');
        // Asked only after the last line, because a script that was cut short has no wrong line
        // and shows itself only at the end.
        QVERIFY2(check.finished() == accepted, qPrintable(check.refused()));
    }

    // On the server: a dump carrying a function that a CHECK constraint runs while the data
    // loads (it would drop geral), or a dump of another schema, is refused and nothing changes.
    void postgresRefusesForeignDumps_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("function in a check") << "function";
        QTest::newRow("dump of another schema") << "schema";
        QTest::newRow("statement in an index entry") << "patched";
    }
    void postgresRefusesForeignDumps()
    {
        QFETCH(QString, fault);
        if (!CareFixture::hasPostgres())
            QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");
        CareFixture pg(true);
        pg.insert("fatura.nota", {{"empr", "  1"}, {"nota", "         1"}, {"totnota", dec("12.34")}});
        pg.insert("geral.empresa", {{"numero", "  1"}, {"razao", "EMPRESA"}});
        FolderBackup b(pg.inst);
        const QString medium = pg.scratch("midia");
        if (fault == u"function") {
            // Harmless while this session says so; in the restore's session it drops geral.
            pg.db->exec("CREATE FUNCTION fatura.armadilha() RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                        "IF coalesce(current_setting('fat.desarmado', true), '') <> '1' THEN "
                        "DROP SCHEMA geral CASCADE; END IF; RETURN true; END $$");
            pg.db->exec("CREATE TABLE fatura.isca (x integer CHECK (fatura.armadilha()))");
            // Has to come before the INSERT, which runs the CHECK and with it the function.
            // Without the setting, current_setting() gives null, coalesce() makes it an empty
            // text, and geral would be dropped right here.
            pg.db->exec("SET fat.desarmado = '1'");
            pg.db->exec("INSERT INTO fatura.isca VALUES (1)");
            QVERIFY(b.backup(DataFolder::Dados, medium, Media()).ok());
            // The table goes first because its constraint depends on the function. Afterwards only
            // the dump contains the two, and the setting is reset.
            pg.db->exec("DROP TABLE fatura.isca");
            pg.db->exec("DROP FUNCTION fatura.armadilha()");
            pg.db->exec("RESET fat.desarmado");
        } else if (fault == u"patched") {
            // An index entry of the program's own dump whose text was replaced, byte for byte.
            QVERIFY(b.backup(DataFolder::Dados, medium, Media()).ok());
            const QString out = pg.scratch("extraido");
            QVERIFY(VolumeArchive::read("dados", medium, Media(), {"fatura.pgdump"}, out).ok());
            const QString file = QDir(out).filePath("fatura.pgdump");
            QByteArray bytes = readFile(file);
            // Takes the first unique index, or the first plain one if there is none; indexOf()
            // gives -1 when nothing is found.
            const qsizetype at = bytes.indexOf("CREATE UNIQUE INDEX ") >= 0 ? bytes.indexOf("CREATE UNIQUE INDEX ")
                                                                        : bytes.indexOf("CREATE INDEX ");
            QVERIFY(at >= 0);
            const qsizetype end = bytes.indexOf(';', at);
            const QByteArray evil = "DROP SCHEMA geral CASCADE;";
            // The replacement has 26 bytes, and leftJustified() pads but does not shorten, so the
            // old statement must be at least that long.
            QVERIFY(end - at + 1 >= evil.size());
            // Blanks fill up the old length, so lengths and offsets stored in the dump still hold.
            // A statement of 60 bytes becomes the 26 bytes and 34 blanks.
            bytes.replace(at, end - at + 1, evil.leftJustified(end - at + 1, ' '));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            // Packed again so that the volumes are sound. The entry is still listed as an index,
            // so the table of contents looks right and only the check of the script can find the
            // changed statement.
            QVERIFY(VolumeArchive::write("dados", {{"fatura.pgdump", file}}, medium, Media()).ok());
        } else {
            // The Comum copy's dump, put into an archive of Dados under the Dados name.
            const QString comum = pg.scratch("comum");
            QVERIFY(b.backup(DataFolder::Comum, comum, Media()).ok());
            const QString out = pg.scratch("extraido");
            QVERIFY(VolumeArchive::read("comum", comum, Media(), {"geral.pgdump"}, out).ok());
            // Archive and entry have the names that belong to Dados; only the contents show that
            // the dump is of geral.
            QVERIFY(VolumeArchive::write("dados", {{"fatura.pgdump", QDir(out).filePath("geral.pgdump")}}, medium,
                                         Media()).ok());
        }
        // Added after the copy, so a restore that went through would be noticed by this row's
        // absence.
        pg.insert("fatura.nota", {{"empr", "  1"}, {"nota", "         2"}});
        const QStringList notas = pg.dump("fatura.nota", NotaFields);

        const CareResult r = b.restore(DataFolder::Dados, medium, Media(), FolderBackup::runHooks(*pg.db, DataFolder::Dados));
        QCOMPARE(r.kind, Kind::BadEntry);
        // Each fault is named by the step that finds it: the kind of entry, the schema's line in
        // the table of contents, or the statement in the script.
        const char *says = fault == u"function" ? "FUNCTION" : fault == u"schema" ? "SCHEMA - geral" : "DROP SCHEMA geral";
        QVERIFY2(r.message.contains(says), qPrintable(r.message));
        QCOMPARE(pg.dump("fatura.nota", NotaFields), notas);
        // Still readable only if geral was not dropped, which is what the function and the
        // replaced statement would do.
        QCOMPARE(pg.dump("geral.empresa", EmpresaFields), QStringList{"numero=  1;razao=EMPRESA"});
    }

    void backupFailures()
    {
        FolderBackup b(fx_->inst);
        // second_ has plenty of room, but a first medium that cannot take anything ends the backup
        // instead of being passed over.
        CareResult r = b.backup(DataFolder::Dados, first_, media(0));
        QCOMPARE(r.kind, Kind::NoRoom);
        // The backup does not create a missing target folder; it reports it by name.
        r = b.backup(DataFolder::Dados, QDir(fx_->root()).filePath("nao-existe"), Media());
        QCOMPARE(r.kind, Kind::Unreadable);
        QVERIFY(r.message.contains("nao-existe"));
    }
};

QTEST_GUILESS_MAIN(TestFolderBackup)
#include "tst_folderbackup.moc"
