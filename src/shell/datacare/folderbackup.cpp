/*
 * Copies the database of a data folder into a volume archive and puts one back. A backup first
 * makes a snapshot, or a pg_dump file for a server, in a temporary folder and then writes the
 * archive. A restore extracts to a folder beside the live one, checks what it got, and only then
 * renames files into place, or runs pg_restore after two passes over the dump. Hooks close and
 * reopen the running databases around the swap. DumpScriptCheck decides line by line which SQL a
 * dump may send.
 */
#include "shell/datacare/folderbackup.h"

#include "data/database.h"
#include "data/dictionary.h"
#include "data/error.h"
#include "data/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fat::datacare {

using fat::data::Installation;
using Kind = CareResult::Kind;

namespace {

QString nativePath(const QString &p) { return QDir::toNativeSeparators(p); }

struct Move
{
    QString from, to;
};

// Renames every pair in order; on a failure puts back what was already moved.
bool renameAll(const QList<Move> &moves, QString *failed)
{
    // Order matters both ways, since QFile::rename refuses a target that exists: the live file
    // must leave before the new one takes its name, and undoing runs backwards for the same
    // reason. With live to aside and then staged to live, a failure of the second move leaves one
    // entry to undo, aside to live.
    QList<Move> done;
    for (const Move &m : moves) {
        if (!QFile::rename(m.from, m.to)) {
            *failed = m.from;
            for (auto it = done.crbegin(); it != done.crend(); ++it)
                QFile::rename(it->to, it->from);
            return false;
        }
        done.append(m);
    }
    return true;
}

} // namespace

FolderBackup::FolderBackup(const Installation &installation)
    : installation_(installation), postgres_(installation.usesPostgres())
{
    if (postgres_) {
        try {
            pgSettings_ = fat::data::ConnectionSettings::read(installation.connectionSettingsFile()).values;
        } catch (const fat::data::DataError &) {
            // Left empty: the dump program then reports what it cannot reach.
        }
    }
}

QString FolderBackup::archiveBase(DataFolder folder)
{
    return folder == DataFolder::Dados ? QStringLiteral("dados") : QStringLiteral("comum");
}

QString FolderBackup::folderPath(DataFolder folder) const
{
    return folder == DataFolder::Dados ? installation_.dataFolder() : installation_.commonFolder();
}

// One database for each folder, in a list that memberNames() follows entry by entry. backup() and
// restore() pair the two lists by index, so their order and length must stay equal.
QStringList FolderBackup::databasesOf(DataFolder folder)
{
    return {folder == DataFolder::Dados ? fat::data::DbFatura : fat::data::DbGeral};
}

QStringList FolderBackup::memberNames(DataFolder folder) const
{
    QStringList names;
    // On a server a member is the database's name with .pgdump; otherwise it is the live file's
    // own name without its folder, which restore() also uses as the name to put back.
    for (const QString &db : databasesOf(folder))
        names << (postgres_ ? db + QStringLiteral(".pgdump") : QFileInfo(installation_.databaseFile(db)).fileName());
    return names;
}

// Switches this object to the server way whatever the installation says. An empty program path is
// allowed: pgProgram() then searches for the program itself.
void FolderBackup::setPostgres(const QHash<QString, QString> &settings, const QString &pgDump,
                               const QString &pgRestore)
{
    postgres_ = true;
    pgSettings_ = settings;
    pgDump_ = pgDump;
    pgRestore_ = pgRestore;
}

CareResult FolderBackup::snapshotSqlite(const QString &database, const QString &file) const
{
    const QString source = installation_.databaseFile(database);
    if (!QFileInfo::exists(source))
        return CareResult::failure(Kind::Unreadable, QStringLiteral("O arquivo %1 não foi encontrado.")
                                                         .arg(nativePath(source)));
    const fat::data::SqliteFile c(source, true);
    if (!c.isOpen())
        return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível abrir %1: %2")
                                                         .arg(nativePath(source), c.error()));
    QString error;
    try {
        if (!c.snapshotTo(file, &error))
            return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível copiar %1: %2")
                                                         .arg(nativePath(source), error));
    } catch (const fat::data::DataError &e) {
        return CareResult::failure(Kind::Failed, e.message());
    }
    return CareResult::success();
}

// The tests build on each other: the file must pass the integrity check, then hold the dictionary
// tables, then give a readable dictionary, and then match it. Messages carry just the file name,
// because the path lies in a temporary folder.
CareResult FolderBackup::checkSqlite(const QString &file, const QString &database) const
{
    const QString name = QFileInfo(file).fileName();
    const fat::data::SqliteFile c(file, true);
    QStringList problems;
    if (!c.integrityCheck(&problems))
        return CareResult::failure(Kind::Damaged, QStringLiteral("O arquivo %1 da cópia está danificado.").arg(name));
    if (!problems.isEmpty())
        return CareResult::failure(Kind::Damaged, QStringLiteral("O arquivo %1 da cópia está danificado: %2")
                                                      .arg(name, problems.first()));
    // An empty or foreign database passes the integrity check: it must also hold the stored
    // dictionary of this database and every table and field that dictionary declares.
    const CareResult foreign = CareResult::failure(
        Kind::Damaged, QStringLiteral("O arquivo %1 da cópia não é uma base %2 do sistema.").arg(name, database));
    const QStringList present = c.tableNames();
    for (const QString &t : {fat::data::StoredFieldsTable, fat::data::StoredIndexesTable, fat::data::StoredRulesTable})
        if (!present.contains(t))
            return foreign;
    QMap<QString, QStringList> declared;
    if (!c.storedTables(&declared) || declared.isEmpty())
        return foreign;
    // Names from the built-in dictionary carry the database in front, so a declared table t is
    // looked up as database.t. One match is enough to show whose copy it is: a copy that also
    // declares tables unknown here still passes, provided it holds them with their fields.
    const QStringList own = fat::data::Dictionary::builtin().tableNames(database);
    bool ofThisDatabase = false;
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        ofThisDatabase = ofThisDatabase || own.contains(database + u'.' + it.key());
        if (!present.contains(it.key()))
            return CareResult::failure(Kind::Damaged, QStringLiteral("O arquivo %1 da cópia não contém a tabela %2.")
                                                          .arg(name, it.key()));
        const QStringList columns = c.columnNames(it.key());
        for (const QString &field : it.value())
            if (!columns.contains(field))
                return CareResult::failure(Kind::Damaged, QStringLiteral("O arquivo %1 da cópia não contém o campo %2 "
                                                                         "da tabela %3.")
                                                              .arg(name, field, it.key()));
    }
    if (!ofThisDatabase)
        return foreign;
    return CareResult::success();
}

CareResult FolderBackup::backup(DataFolder folder, const QString &target, const Media &media,
                                int *volumesWritten) const
{
    // The pointer may be null. When given, the count is zeroed first, so that a failure before the
    // archive is begun counts no volumes.
    if (volumesWritten)
        *volumesWritten = 0;
    QTemporaryDir snap;
    if (!snap.isValid())
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível criar uma pasta temporária."));
    QList<ArchiveMember> members;
    const QStringList dbs = databasesOf(folder);
    const QStringList names = memberNames(folder);
    // Every snapshot is made before the archive is begun, so a database that cannot be read leaves
    // the medium untouched. snap removes its files when it goes out of scope, after write() has
    // returned.
    for (int i = 0; i < dbs.size(); ++i) {
        const QString file = snap.filePath(names[i]);
        const CareResult r = postgres_ ? dumpPostgres(dbs[i], file) : snapshotSqlite(dbs[i], file);
        if (!r.ok())
            return r;
        members.append({names[i], file});
    }
    return VolumeArchive::write(archiveBase(folder), members, target, media, volumesWritten);
}

// Works in four steps for SQLite files: extract, check, swap, reopen. Until the swap the live
// folder is not changed, so the early returns need no undoing; after it, a failing return must
// first have put the old files back or kept them for the user.
CareResult FolderBackup::restore(DataFolder folder, const QString &source, const Media &media,
                                 const RestoreHooks &hooks) const
{
    const QString targetDir = folderPath(folder);
    const QString parent = QFileInfo(targetDir).absolutePath();
    // Beside the target, on the same file system, so that the swap is a rename.
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".restauracao-XXXXXX")));
    // Holds the live files during the swap. Its destructor deletes them on success, when they are
    // no longer needed.
    QTemporaryDir aside(QDir(parent).filePath(QStringLiteral(".anterior-XXXXXX")));
    if (!staging.isValid() || !aside.isValid())
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível criar uma pasta temporária em %1.")
                                                     .arg(nativePath(parent)));
    const QStringList names = memberNames(folder);
    QStringList extracted;
    if (CareResult r = VolumeArchive::read(archiveBase(folder), source, media, names, staging.path(), &extracted);
        !r.ok())
        return r;
    for (const QString &n : names)
        if (!extracted.contains(n))
            return CareResult::failure(Kind::BadEntry, QStringLiteral("A cópia não contém o arquivo %1.").arg(n));

    QString why;
    if (postgres_) {
        QStringList files;
        for (const QString &n : names)
            files << staging.filePath(n);
        const CareResult r = restorePostgres(files, databasesOf(folder));
        // The hook runs whether or not the restore worked, as it stands before r.ok() in the
        // condition. Its failure is reported only after a good restore; otherwise the restore's
        // own error is the one returned.
        if (hooks.reopenDatabases && !hooks.reopenDatabases(&why) && r.ok())
            return CareResult::failure(Kind::Failed, QStringLiteral("A base foi restaurada, mas não foi possível "
                                                                    "lê-la novamente (%1); saia do sistema e entre de novo.")
                                                         .arg(why));
        return r;
    }

    const QStringList dbs = databasesOf(folder);
    for (int i = 0; i < names.size(); ++i)
        if (CareResult r = checkSqlite(staging.filePath(names[i]), dbs[i]); !r.ok())
            return r;

    // Everything is read and checked: swap the files in. A leftover journal of an old file
    // must never meet the new one, so it is moved aside with it. The live files stay aside
    // until the restored databases have been opened again.
    QList<Move> moves;
    // For a database file f with a journal the list becomes f to aside, f-journal to aside, staged
    // f to f: three moves, or two without a journal. Files that do not exist are left out, since a
    // failed rename would stop the swap.
    for (const QString &n : names) {
        for (const QString &suffix : {QString(), QStringLiteral("-journal")}) {
            const QString current = QDir(targetDir).filePath(n + suffix);
            if (QFileInfo::exists(current))
                moves.append({current, aside.filePath(n + suffix)});
        }
        moves.append({staging.filePath(n), QDir(targetDir).filePath(n)});
    }
    if (hooks.closeDatabases && !hooks.closeDatabases(&why))
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível fechar as bases de dados (%1); "
                                                                "a pasta %2 ficou como estava.")
                                                     .arg(why, nativePath(targetDir)));
    QString failed;
    if (!renameAll(moves, &failed)) {
        QString again;
        if (hooks.reopenDatabases && !hooks.reopenDatabases(&again))
            return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível substituir %1; a pasta %2 ficou "
                                                                    "como estava, mas não foi possível abrir as bases "
                                                                    "de dados novamente (%3); saia do sistema e entre "
                                                                    "de novo.")
                                                         .arg(nativePath(failed), nativePath(targetDir), again));
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível substituir %1; a pasta %2 ficou como estava.")
                                                     .arg(nativePath(failed), nativePath(targetDir)));
    }
    // Without a reopen hook the swap itself counts as success; with one, the files count as
    // restored only when the run can open them.
    if (!hooks.reopenDatabases || hooks.reopenDatabases(&why))
        return CareResult::success();

    // The restored databases do not open: the live files go back in.
    QString ignored;
    // The failed reopening may have attached some of the databases, so they are closed again
    // before their files move. The text goes to ignored, so that why keeps the reason for the
    // failed opening.
    if (hooks.closeDatabases)
        hooks.closeDatabases(&ignored);
    // The list is reversed and the ends of each pair exchanged: f to aside, staged to f becomes f
    // to staged, aside to f. The restored file must go first to free the name for the old one.
    QList<Move> back;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        back.append({it->to, it->from});
    if (!renameAll(back, &failed)) {
        // The old files are still in the aside folder, and its destructor would delete them; with
        // automatic removal off they stay where the message says.
        aside.setAutoRemove(false);
        return CareResult::failure(Kind::Failed, QStringLiteral("As bases restauradas não puderam ser abertas (%1) e "
                                                                "não foi possível recolocar os arquivos anteriores "
                                                                "(%2); eles estão guardados em %3. Saia do sistema e "
                                                                "chame o suporte.")
                                                     .arg(why, nativePath(failed), nativePath(aside.path())));
    }
    QString again;
    if (hooks.reopenDatabases && !hooks.reopenDatabases(&again))
        return CareResult::failure(Kind::Failed, QStringLiteral("As bases restauradas não puderam ser abertas (%1); os "
                                                                "arquivos anteriores foram recolocados na pasta %2, mas "
                                                                "não foi possível abri-los novamente (%3); saia do "
                                                                "sistema e entre de novo.")
                                                     .arg(why, nativePath(targetDir), again));
    return CareResult::failure(Kind::Failed, QStringLiteral("As bases restauradas não puderam ser abertas (%1); os "
                                                            "arquivos anteriores foram recolocados e a pasta %2 ficou "
                                                            "como estava.")
                                                 .arg(why, nativePath(targetDir)));
}

// The hooks keep a reference to run, so it must outlive them, while the database names are copied
// into each lambda. closeDatabases stays empty for a server, and callers test for that.
RestoreHooks FolderBackup::runHooks(fat::data::Database &run, DataFolder folder)
{
    if (run.isPostgres()) {
        // The server swaps the tables itself; the run only reads their layout again.
        RestoreHooks h;
        h.reopenDatabases = [&run](QString *why) {
            try {
                run.reloadDictionary();
            } catch (const fat::data::DataError &e) {
                *why = e.message();
                return false;
            }
            return true;
        };
        return h;
    }
    const QStringList dbs = databasesOf(folder);
    RestoreHooks h;
    h.closeDatabases = [&run, dbs](QString *why) {
        QStringList detached;
        for (const QString &db : dbs) {
            // All or nothing: if a later detach fails, the ones already detached are attached
            // again. Those calls get a null for their reason, so that why keeps the text of the
            // failed detach.
            if (!fat::data::detachDatabase(run, db, why)) {
                for (const QString &back : std::as_const(detached))
                    fat::data::attachDatabase(run, back, nullptr);
                return false;
            }
            detached << db;
        }
        return true;
    };
    h.reopenDatabases = [&run, dbs](QString *why) {
        bool ok = true;
        // One failure does not stop the loop, so the other databases are still tried; ok stays
        // false once it has been cleared. The journal setting is tried only after a successful
        // attach, because || stops at the first failure.
        for (const QString &db : dbs)
            if (!fat::data::attachDatabase(run, db, why) || !fat::data::useRollbackJournal(run, db, why))
                ok = false;
        try {
            run.reloadDictionary();
        } catch (const fat::data::DataError &e) {
            *why = e.message();
            ok = false;
        }
        // Opened means the run sees the database's tables again.
        for (const QString &db : dbs)
            if (ok && run.dictionary().tableNames(db).isEmpty()) {
                *why = QStringLiteral("a base %1 não tem tabelas").arg(db);
                ok = false;
            }
        return ok;
    };
    return h;
}

// An empty return means that *error is filled, and the callers return that. A configured path is
// taken as it is, with no search; either way the result must be an executable file.
QString FolderBackup::pgProgram(const QString &configured, const QString &name, CareResult *error) const
{
    const QString p = configured.isEmpty() ? QStandardPaths::findExecutable(name) : configured;
    if (p.isEmpty() || !QFileInfo(p).isExecutable()) {
        *error = CareResult::failure(Kind::Unavailable,
                                     QStringLiteral("O programa %1 do PostgreSQL não está instalado neste computador; "
                                                    "a cópia de segurança da base no servidor não pode ser feita aqui.")
                                         .arg(name));
        return {};
    }
    return p;
}

QStringList FolderBackup::pgConnectionArgs() const
{
    // Every value reaches the program as one argument of its own; nothing goes through a shell.
    QStringList args;
    // A port of 5433, for instance, becomes the argument --port=5433, while the remaining
    // key=value pairs are joined into one connection string behind --dbname=. A key that is absent
    // gives no option of its own.
    const QList<QPair<QString, QString>> options = {{QStringLiteral("host"), QStringLiteral("--host=")},
                                                    {QStringLiteral("port"), QStringLiteral("--port=")},
                                                    {QStringLiteral("user"), QStringLiteral("--username=")}};
    for (const auto &[key, option] : options)
        if (pgSettings_.contains(key))
            args << option + pgSettings_.value(key);
    QStringList conninfo;
    for (auto it = pgSettings_.cbegin(); it != pgSettings_.cend(); ++it)
        if (it.key() != u"host" && it.key() != u"port" && it.key() != u"user")
            conninfo << it.key() + u'=' + it.value();
    // The settings come from a hash with no fixed order; sorting gives the same string every time.
    conninfo.sort();
    args << QStringLiteral("--dbname=") + conninfo.join(u' ');
    // Without a prompt the program fails instead of waiting for an answer that nobody can type,
    // which matters because the callers wait without a time limit.
    args << QStringLiteral("--no-password");
    return args;
}

// The database's name doubles as the schema's name on the server. The custom format is one that
// pg_restore can list and turn into a script, as restorePostgres() needs; a plain SQL dump would
// not do.
CareResult FolderBackup::dumpPostgres(const QString &database, const QString &file) const
{
    CareResult error;
    const QString program = pgProgram(pgDump_, QStringLiteral("pg_dump"), &error);
    if (program.isEmpty())
        return error;
    QProcess p;
    p.setProgram(program);
    p.setArguments(pgConnectionArgs() + QStringList{QStringLiteral("--format=custom"),
                                                    QStringLiteral("--schema=") + database,
                                                    QStringLiteral("--file=") + file});
    p.start();
    // The wait has no limit, since a large dump may take long, and it blocks its thread, so it
    // belongs on a worker. A program that fails to start makes waitForFinished return false and
    // ends here as well.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return CareResult::failure(Kind::Failed, QStringLiteral("A cópia da base %1 no servidor falhou: %2")
                                                     .arg(database, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return CareResult::success();
}

// Makes three passes: the first lists each dump's contents, the second checks the SQL it would
// send, and only the third connects to the server. Each pass goes through all files before the
// next starts, so a dump refused by a check stops the restore before any other has changed
// anything.
CareResult FolderBackup::restorePostgres(const QStringList &files, const QStringList &databases) const
{
    CareResult error;
    const QString program = pgProgram(pgRestore_, QStringLiteral("pg_restore"), &error);
    if (program.isEmpty())
        return error;
    for (int i = 0; i < files.size(); ++i) {
        // Read the whole table of contents first: an unreadable dump, or one holding anything
        // but what the program's own dumps hold, is refused before the server is touched.
        QProcess list;
        list.start(program, {QStringLiteral("--list"), files[i]});
        if (!list.waitForFinished(-1) || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0)
            return CareResult::failure(Kind::Damaged, QStringLiteral("A cópia da base %1 está danificada.")
                                                          .arg(databases[i]));
        if (CareResult r = checkDumpContents(QString::fromUtf8(list.readAllStandardOutput()), databases[i]); !r.ok())
            return r;
    }
    // Used for the checked script and for the real run alike: an option given to only one of them
    // could make the statements checked differ from the ones sent. --clean with --if-exists drops
    // the old tables first and accepts that some are absent.
    auto restoreOptions = [](const QString &database) {
        return QStringList{QStringLiteral("--clean"),    QStringLiteral("--if-exists"),
                           QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                           QStringLiteral("--schema=") + database};
    };
    for (int i = 0; i < files.size(); ++i) {
        // The statements themselves, as the restore would send them: an entry of an allowed
        // kind may still carry any SQL text in a hand-made dump.
        QProcess script;
        script.setReadChannel(QProcess::StandardOutput);
        script.start(program, restoreOptions(databases[i]) << QStringLiteral("--file=-") << files[i]);
        DumpScriptCheck check(databases[i]);
        // The script is checked while it arrives, so a large one need not be held in memory whole.
        // The inner loop takes complete lines only; a last line without a line break is picked up
        // by readAll once the process has ended.
        for (;;) {
            const bool more = script.waitForReadyRead(-1);
            while (check.ok() && script.canReadLine())
                check.addLine(QString::fromUtf8(script.readLine()));
            if (!check.ok())
                break;
            if (!more && script.state() == QProcess::NotRunning) {
                const QByteArray rest = script.readAll();
                if (!rest.isEmpty())
                    check.addLine(QString::fromUtf8(rest));
                break;
            }
        }
        if (!check.ok()) {
            // Reading stopped early, so the program may still be writing; it is ended and waited
            // for before script is destroyed.
            script.kill();
            script.waitForFinished(-1);
            return CareResult::failure(Kind::BadEntry, QStringLiteral("A cópia da base %1 contém um comando que não "
                                                                      "pertence a ela e foi recusada: %2")
                                                           .arg(databases[i], check.refused().left(200)));
        }
        if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0 || !check.finished())
            return CareResult::failure(Kind::Damaged, QStringLiteral("A cópia da base %1 está danificada.")
                                                          .arg(databases[i]));
    }
    for (int i = 0; i < files.size(); ++i) {
        QProcess p;
        p.setProgram(program);
        // The single transaction is what lets the message say the restore was undone: the first
        // error ends the program and the server rolls everything back, the drops included.
        p.setArguments(pgConnectionArgs() + restoreOptions(databases[i])
                       + QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"), files[i]});
        p.start();
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return CareResult::failure(Kind::Failed,
                                       QStringLiteral("A restauração da base %1 no servidor falhou e foi desfeita: %2")
                                           .arg(databases[i], QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    }
    return CareResult::success();
}

// The name is escaped because it is pasted into patterns, where a dot, say, would otherwise match
// any character.
DumpScriptCheck::DumpScriptCheck(const QString &schema) : schema_(QRegularExpression::escape(schema)) {}

// Answers true only for the forms listed here; a statement of another form is refused. Expects the
// shape addLine() makes: one line, single blanks, none just inside parentheses. For a schema s,
// DROP TABLE IF EXISTS s.t; passes and DROP TABLE IF EXISTS u.t; does not.
bool DumpScriptCheck::statementAllowed(const QString &statement) const
{
    const QString id = QStringLiteral("(?:[a-z_][a-z0-9_]*|\"[a-z_][a-z0-9_]*\")");
    const QString table = schema_ + QStringLiteral("\\.") + id;
    const QString ids = id + QStringLiteral("(?:, ") + id + u')' + u'*';
    // Both ends are anchored, so a second statement behind an allowed one fails the match. A
    // pattern with alternatives must keep them inside a group, or ^ and $ would each hold for one
    // alternative only.
    auto whole = [&](const QString &pattern) {
        return QRegularExpression(u'^' + pattern + u'$').match(statement).hasMatch();
    };
    if (whole(QStringLiteral("SET [a-z_]+ = (?:[a-z0-9_]+|'[A-Za-z0-9_-]*');"))
        || whole(QStringLiteral("SELECT pg_catalog\\.set_config\\('search_path', '', false\\);"))
        || whole(QStringLiteral("DROP (?:TABLE|INDEX|SEQUENCE) IF EXISTS ") + table + u';')
        || whole(QStringLiteral("ALTER TABLE IF EXISTS ONLY ") + table + QStringLiteral(" DROP CONSTRAINT IF EXISTS ")
                 + id + u';')
        || whole(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + id
                 + QStringLiteral(" ADD GENERATED BY DEFAULT AS IDENTITY \\(SEQUENCE NAME ") + table
                 + QStringLiteral("(?: (?:START WITH|INCREMENT BY|MINVALUE|MAXVALUE|CACHE) -?\\d+| NO MINVALUE| "
                                  "NO MAXVALUE| NO CYCLE)*\\);"))
        || whole(QStringLiteral("SELECT pg_catalog\\.setval\\('") + schema_ + QStringLiteral("\\.[a-z_][a-z0-9_]*', "
                                                                                            "\\d+, (?:true|false)\\);"))
        || whole(QStringLiteral("ALTER TABLE ONLY ") + table + QStringLiteral(" ADD CONSTRAINT ") + id
                 + QStringLiteral(" PRIMARY KEY \\(") + id + QStringLiteral("\\);"))
        || whole(QStringLiteral("CREATE (?:UNIQUE )?INDEX ") + id + QStringLiteral(" ON ") + table
                 + QStringLiteral(" USING btree \\(") + ids + QStringLiteral("\\);")))
        return true;
    // A table: plain columns of the types the program creates, with their blank defaults.
    const QRegularExpressionMatch create =
        QRegularExpression(QStringLiteral("^CREATE TABLE ") + table + QStringLiteral(" \\((.*)\\);$")).match(statement);
    if (!create.hasMatch())
        return false;
    const QRegularExpression column(u'^' + id
                                    + QStringLiteral(" (?:text|numeric|date|boolean|bigint|integer)"
                                                     "(?: DEFAULT (?:''::text|0|false|true))?(?: NOT NULL)?"
                                                     "(?: COLLATE pg_catalog\\.\"C\")?$"));
    // The capture is greedy up to the last closing parenthesis, so text after the table's own one
    // lands among the columns and fails there. Splitting at each comma works because no allowed
    // column has one: numeric(10,2) would fall into two pieces and be refused.
    for (const QString &c : create.captured(1).split(u','))
        if (!column.match(c.trimmed()).hasMatch())
            return false;
    return true;
}

// Takes one line at a time and keeps its state between calls: inCopy_ while table rows are
// passing, pending_ for an unfinished statement. The first refusal is final, and refused_ keeps
// its text for the message.
void DumpScriptCheck::addLine(const QString &raw)
{
    if (!refused_.isEmpty())
        return;
    QString line = raw;
    // Only the line break goes; a trim would also drop tabs at the end, and with them the empty
    // last columns of a row.
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (inCopy_) {
        // Rows go to the server as data of the COPY. But text that a hand-made dump put
        // behind the COPY statement is shown here among them and would run as SQL: every
        // row must have the COPY's columns and begin with what no statement begins with (an
        // id, or a table name that is no SQL word).
        if (line == u"\\.") {
            inCopy_ = false;
            return;
        }
        // COPY writes a tab inside a value as \t, so a real tab separates columns. With
        // copyColumns_ at 3, a row of two or four fields is refused.
        const QStringList fields = line.split(u'\t');
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]*$"));
        static const QStringList statementWords = {
            QStringLiteral("abort"),      QStringLiteral("alter"),    QStringLiteral("analyze"),
            QStringLiteral("begin"),      QStringLiteral("call"),     QStringLiteral("checkpoint"),
            QStringLiteral("close"),      QStringLiteral("cluster"),  QStringLiteral("comment"),
            QStringLiteral("commit"),     QStringLiteral("copy"),     QStringLiteral("create"),
            QStringLiteral("deallocate"), QStringLiteral("declare"),  QStringLiteral("delete"),
            QStringLiteral("discard"),    QStringLiteral("do"),       QStringLiteral("drop"),
            QStringLiteral("end"),        QStringLiteral("execute"),  QStringLiteral("explain"),
            QStringLiteral("fetch"),      QStringLiteral("grant"),    QStringLiteral("import"),
            QStringLiteral("insert"),     QStringLiteral("listen"),   QStringLiteral("load"),
            QStringLiteral("lock"),       QStringLiteral("merge"),    QStringLiteral("move"),
            QStringLiteral("notify"),     QStringLiteral("prepare"),  QStringLiteral("reassign"),
            QStringLiteral("refresh"),    QStringLiteral("reindex"),  QStringLiteral("release"),
            QStringLiteral("reset"),      QStringLiteral("revoke"),   QStringLiteral("rollback"),
            QStringLiteral("savepoint"),  QStringLiteral("security"), QStringLiteral("select"),
            QStringLiteral("set"),        QStringLiteral("show"),     QStringLiteral("start"),
            QStringLiteral("table"),      QStringLiteral("truncate"), QStringLiteral("unlisten"),
            QStringLiteral("update"),     QStringLiteral("vacuum"),   QStringLiteral("values"),
            QStringLiteral("with")};
        // An empty line splits into one empty field, so first() exists; that field matches neither
        // pattern and the line is refused.
        const bool first = copyFirstIsId_ ? digits.match(fields.first()).hasMatch()
                                          : name.match(fields.first()).hasMatch()
                                                && !statementWords.contains(fields.first());
        if (fields.size() != copyColumns_ || !first)
            refused_ = line;
        return;
    }
    const QString trimmed = line.trimmed();
    // Comments and blank lines are skipped only between statements. Inside one, a line starting
    // with -- is joined to the rest and has to fit an allowed form like any other text.
    if (pending_.isEmpty()
        && (trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("--")) || trimmed.startsWith(QStringLiteral("\\restrict "))
            || trimmed.startsWith(QStringLiteral("\\unrestrict "))))
        return;
    pending_ += (pending_.isEmpty() ? QString() : QStringLiteral(" ")) + trimmed;
    // A statement ends at a line that ends in a semicolon. A semicolon in the middle of a line
    // does not end it, so two statements on one line are judged as one and fail.
    if (!trimmed.endsWith(u';'))
        return;
    // One statement, its blanks made alike whatever its line breaks were.
    QString statement = pending_.simplified();
    pending_.clear();
    // One pattern can then match either layout: ( id bigint NOT NULL ) becomes (id bigint NOT
    // NULL).
    statement.replace(QStringLiteral("( "), QStringLiteral("(")).replace(QStringLiteral(" )"), QStringLiteral(")"));
    const QString id = QStringLiteral("(?:[a-z_][a-z0-9_]*|\"[a-z_][a-z0-9_]*\")");
    const QRegularExpressionMatch copy =
        QRegularExpression(QStringLiteral("^COPY ") + schema_ + QStringLiteral("\\.(") + id + QStringLiteral(") \\((") + id
                           + QStringLiteral("(?:, ") + id + QStringLiteral(")*)\\) FROM stdin;$"))
            .match(statement);
    if (copy.hasMatch()) {
        // The program's tables begin with their id; only the stored dictionary's do not.
        const QStringList columns = copy.captured(2).split(QStringLiteral(", "));
        const QString table = copy.captured(1);
        // For COPY s.t (id, nome) FROM stdin; the count is 2 and the first column is id, so the
        // rows that follow must have two fields and begin with digits.
        copyColumns_ = int(columns.size());
        copyFirstIsId_ = columns.first() == u"id";
        const bool dictionary = table == fat::data::StoredFieldsTable || table == fat::data::StoredIndexesTable
                                || table == fat::data::StoredRulesTable;
        if (!copyFirstIsId_ && (!dictionary || columns.first() != u"tabela"))
            refused_ = statement;
        inCopy_ = true;
        return;
    }
    if (!statementAllowed(statement))
        refused_ = statement;
}

// Takes the text that pg_restore --list prints and refuses the whole dump at the first entry that
// is of an unlisted kind, in another schema or oddly named. At the end the tables collected on the
// way must show that the dump is one of this database.
CareResult FolderBackup::checkDumpContents(const QString &toc, const QString &database)
{
    // The kinds of entry a dump of one of the program's schemas holds; the longer names
    // first, since an entry's kind may have several words.
    static const QStringList kinds = {QStringLiteral("TABLE DATA"), QStringLiteral("SEQUENCE OWNED BY"),
                                      QStringLiteral("SEQUENCE SET"), QStringLiteral("SCHEMA"),
                                      QStringLiteral("TABLE"), QStringLiteral("INDEX"),
                                      QStringLiteral("CONSTRAINT"), QStringLiteral("SEQUENCE")};
    static const QRegularExpression entryLine(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    auto refuse = [&](const QString &entry) {
        return CareResult::failure(Kind::BadEntry, QStringLiteral("A cópia da base %1 contém um item que não "
                                                                  "pertence a ela e foi recusada: %2")
                                                       .arg(database, entry));
    };
    QStringList tables;
    for (const QString &raw : toc.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const QRegularExpressionMatch m = entryLine.match(line);
        if (!m.hasMatch())
            return refuse(line);
        const QString rest = m.captured(1);
        QString kind;
        for (const QString &k : kinds)
            if (rest.startsWith(k + u' ')) {
                kind = k;
                break;
            }
        if (kind.isEmpty())
            return refuse(rest);
        // <kind> <schema> <name...> <owner>; a schema's own entry has "-" for its schema.
        QStringList words = rest.mid(kind.size() + 1).split(u' ');
        if (words.size() < 3)
            return refuse(rest);
        const QString schema = words.takeFirst();
        words.removeLast();
        if (kind == u"SCHEMA") {
            if (schema != u"-" || words != QStringList{database})
                return refuse(rest);
            continue;
        }
        // A constraint's entry names its table and itself, as in CONSTRAINT s t t_pkey dono, so
        // two words may remain; the other kinds may leave only one.
        if (schema != database || words.size() > (kind == u"CONSTRAINT" ? 2 : 1))
            return refuse(rest);
        for (const QString &w : std::as_const(words))
            if (!name.match(w).hasMatch())
                return refuse(rest);
        if (kind == u"TABLE")
            tables << words.first();
    }
    // A dump of another schema, or of nothing, restores nothing: refused as well.
    bool ofThisDatabase = false;
    // Built-in names have the form database.t, while the list holds bare names, so only the part
    // after the dot is compared.
    for (const QString &t : fat::data::Dictionary::builtin().tableNames(database))
        ofThisDatabase = ofThisDatabase || tables.contains(t.section(u'.', 1));
    // The order of the two loops matters: the first needs one known table, the second then demands
    // all three dictionary tables and can only turn the answer to false.
    for (const QString &t : {fat::data::StoredFieldsTable, fat::data::StoredIndexesTable, fat::data::StoredRulesTable})
        ofThisDatabase = ofThisDatabase && tables.contains(t);
    if (!ofThisDatabase)
        return CareResult::failure(Kind::BadEntry, QStringLiteral("A cópia não contém as tabelas da base %1.").arg(database));
    return CareResult::success();
}

} // namespace fat::datacare
