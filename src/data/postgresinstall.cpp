/*
 * Binds a program folder to a PostgreSQL database in one of three ways: a fresh installation, a
 * station joining an existing one, or a SQLite installation copied over. Each way runs
 * checkServer() before writing connection settings, because the settings file in a program folder
 * is what makes an installation a PostgreSQL one. The move writes them to a temporary folder first
 * and touches the station's own folder last, after copying, comparing and committing. Failures are
 * reported as DataError.
 */
#include "data/postgresinstall.h"

#include "core/decimal.h"
#include "data/error.h"
#include "data/schema.h"
#include "data/sql_p.h"
#include "data/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

namespace fat::data {

namespace {

// A short-lived connection of its own for the checks, closed when it goes.
class ServerConnection
{
public:
    // A failed open is kept in error() instead of thrown, since callers differ: checkServer()
    // raises it and dropSchemas() gives up quietly. The random name keeps simultaneous connections
    // apart.
    explicit ServerConnection(const ConnectionSettings &settings)
        : name_(QStringLiteral("pg-check-%1").arg(QRandomGenerator::global()->generate64(), 0, 16))
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        settings.apply(c);
        if (!c.open())
            error_ = c.lastError().text().trimmed();
    }
    ~ServerConnection()
    {
        {
            QSqlDatabase c = QSqlDatabase::database(name_, false);
            c.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    QString error() const { return error_; }

    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw DataError(QStringLiteral("O servidor PostgreSQL recusou a verificação: %1")
                                .arg(q.lastError().text().trimmed()));
        return q;
    }
    QVariant one(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q = run(sql, values);
        // No row gives an invalid QVariant, which the checks read as 0, false or empty text.
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString name_;
    QString error_;
};

QString describe(const ConnectionSettings &s)
{
    QStringList parts;
    // Only these keys are shown, so a password in the settings stays out of the error message.
    // Keys that are not set are skipped.
    for (const QString &k : {QStringLiteral("service"), QStringLiteral("host"), QStringLiteral("port"),
                             QStringLiteral("dbname"), QStringLiteral("user")})
        if (s.values.contains(k))
            parts << k + u'=' + s.values.value(k);
    return parts.join(u' ');
}

// A program folder for a station that has none yet: named FATURA, its parent there, and no
// installation in it (no connection settings, no databases).
Installation newProgramFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        throw DataError(QStringLiteral("A pasta do programa não foi informada (--pasta=<FATURA>)."));
    // Made absolute and cleaned before the name is tested, so `FATURA/`, or `.` from inside the
    // folder, still yields the file name FATURA.
    const QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.fileName() != u"FATURA")
        throw DataError(QStringLiteral("A pasta %1 não é uma pasta de programa: ela deve se chamar FATURA.").arg(shown));
    if (info.exists() && !info.isDir())
        throw DataError(QStringLiteral("%1 não é uma pasta.").arg(shown));
    // Checked here because mkpath() in writeSettings() would create a mistyped parent along with
    // the folder.
    if (!QFileInfo(info.path()).isDir())
        throw DataError(QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(info.path())));
    const Installation inst = Installation::atRoot(info.path());
    // Past this test no settings file exists, so the one that a failed creation or join removes is
    // the one it wrote itself.
    if (inst.usesPostgres() || QFileInfo::exists(inst.databaseFile(DbGeral))
        || QFileInfo::exists(inst.databaseFile(DbFatura)))
        throw DataError(QStringLiteral("A pasta %1 já tem uma instalação; escolha uma pasta nova.").arg(shown));
    return inst;
}

// The connection settings written into the program folder; the folder is made when needed.
void writeSettings(const Installation &inst, const ConnectionSettings &settings)
{
    if (!QDir().mkpath(inst.programFolder()))
        throw DataError(QStringLiteral("Não foi possível criar a pasta %1.")
                            .arg(QDir::toNativeSeparators(inst.programFolder())));
    settings.write(inst.connectionSettingsFile());
}

// Drops the schemas a failed creation made (they were checked absent before).
void dropSchemas(const ConnectionSettings &settings, const QStringList &schemas)
{
    // Call only after checkServer() found none of these schemas: CASCADE deletes their tables,
    // rows included. It runs while another error is being handled, so a refused connection ends it
    // quietly and a refused drop moves on to the next schema; the caller then rethrows the first
    // error.
    ServerConnection c(settings);
    if (!c.error().isEmpty())
        return;
    for (const QString &s : schemas) {
        try {
            c.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(sql::id(s)));
        } catch (const DataError &) {
        }
    }
}

// One value as text that means the same on both backends.
QString canonical(const FieldDef &f, const QVariant &v)
{
    // Equal values from the two backends must give equal text, or the comparison after a move
    // fails. Numbers take the field's declared decimals, an invalid date becomes empty text, and a
    // null logical reads as F.
    switch (f.type) {
    case FieldType::Numeric:
        return v.value<Decimal>().toString(f.decimals);
    case FieldType::Date:
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default:
        return v.toString();
    }
}

QString columnList(const TableDef &def)
{
    // The order is a contract: id at position 0, field i at i + 1. eachRow() reads by these
    // positions and the move's INSERT binds by them.
    QStringList cols{QStringLiteral("\"id\"")};
    for (const FieldDef &f : def.fields)
        cols << sql::id(f.name);
    return cols.join(QStringLiteral(", "));
}

// Walks the rows of a table in id order as application values.
void eachRow(Database &db, const TableDef &def, const std::function<void(qint64, const QVariantList &)> &row)
{
    QStringList columns;
    QString error;
    // Ordering by id makes both databases deliver rows in the same sequence, on which the hash in
    // digest() depends.
    const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                               .arg(columnList(def), sql::table(def.qualifiedName()));
    const bool ok = db.selectRows(select, {}, &columns, [&](const QVariantList &stored) {
        QVariantList values;
        for (int i = 0; i < def.fields.size(); ++i)
            values << db.fromSql(def.fields.at(i), stored.value(i + 1));
        row(stored.value(0).toLongLong(), values);
    }, &error);
    if (!ok)
        throw DataError(QStringLiteral("A tabela %1 não pôde ser lida: %2").arg(def.qualifiedName(), error));
}

// Rows and a digest of every value of a table, as the application reads them.
QPair<qint64, QByteArray> digest(Database &db, const TableDef &def)
{
    // U+001F goes before each value and U+001E ends a row, so the value pairs ab, c and a, bc hash
    // differently although their joined text is the same.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 count = 0;
    eachRow(db, def, [&](qint64 id, const QVariantList &values) {
        ++count;
        QString line = QString::number(id);
        for (int i = 0; i < values.size(); ++i)
            line += u'\x1f' + canonical(def.fields.at(i), values.at(i));
        hash.addData((line + u'\x1e').toUtf8());
    });
    return {count, hash.result()};
}

// The highest id a SQLite table ever gave (deleted rows included), so ids are never reused.
qint64 highestSqliteId(Database &db, const TableDef &def)
{
    qint64 highest = 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(\"id\") FROM %1").arg(sql::table(def.qualifiedName())));
    if (q.next())
        highest = q.value(0).toLongLong();
    // MAX sees only rows still present, while sqlite_sequence also remembers deleted ones of
    // AUTOINCREMENT tables. With 12 the highest row left and 15 once given, the result is 15.
    // Without a sequence table the prepare fails and the maximum stands; an empty table with no
    // record gives 0.
    QSqlQuery seq(db.connection());
    if (seq.prepare(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?").arg(sql::id(def.database)))) {
        seq.addBindValue(def.name);
        if (seq.exec() && seq.next())
            highest = qMax(highest, seq.value(0).toLongLong());
    }
    return highest;
}

} // namespace

ServerCheck checkServer(const ConnectionSettings &settings, bool forNew)
{
    // With neither, the PostgreSQL client library may fall back to a database named after the
    // user.
    if (!settings.values.contains(QStringLiteral("dbname")) && !settings.values.contains(QStringLiteral("service")))
        throw DataError(QStringLiteral("O texto de conexão deve dizer o banco (dbname=...) ou o serviço (service=...)."));
    ServerConnection c(settings);
    if (!c.error().isEmpty())
        throw DataError(QStringLiteral("Não foi possível conectar ao PostgreSQL (%1): %2")
                            .arg(describe(settings), c.error()));
    ServerCheck out;
    const int version = c.one(QStringLiteral("SELECT current_setting('server_version_num')::int")).toInt();
    out.version = c.one(QStringLiteral("SELECT current_setting('server_version')")).toString();
    out.database = c.one(QStringLiteral("SELECT current_database()")).toString();
    out.role = c.one(QStringLiteral("SELECT current_user")).toString();
    // For version 10 and later the number is the major version times 10000 plus the minor, so
    // 100000 is the first release of version 10.
    if (version < 100000)
        throw DataError(QStringLiteral("O servidor PostgreSQL %1 é antigo demais: é preciso a versão 10 ou posterior.")
                            .arg(out.version));
    for (const QString &db : Installation::allDatabases())
        if (c.one(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {db}).toInt() > 0)
            out.schemas << db;
    if (forNew) {
        // This refusal is also what lets a failed creation or move drop the schemas: none of them
        // can have been there before.
        if (!out.schemas.isEmpty())
            throw DataError(QStringLiteral("O banco %1 não está vazio: já tem os esquemas %2. Uma instalação nova (ou "
                                           "uma mudança para o PostgreSQL) precisa de um banco sem eles.")
                                .arg(out.database, out.schemas.join(QStringLiteral(", "))));
        // CREATE SCHEMA needs this right on the database. Asking now refuses before any folder or
        // file is made.
        if (!c.one(QStringLiteral("SELECT has_database_privilege(current_user, current_database(), 'CREATE')")).toBool())
            throw DataError(QStringLiteral("O usuário %1 não pode criar esquemas no banco %2 (falta o direito CREATE "
                                           "no banco: GRANT CREATE ON DATABASE %2 TO %1).")
                                .arg(out.role, out.database));
    } else {
        // Only these two are required; the sibling systems' schemas may be missing.
        if (!out.schemas.contains(DbGeral) || !out.schemas.contains(DbFatura))
            throw DataError(QStringLiteral("O banco %1 não tem uma instalação do Faturamento (faltam os esquemas geral "
                                           "e fatura).")
                                .arg(out.database));
        for (const QString &schema : std::as_const(out.schemas)) {
            const int unusable = c.one(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = ? AND NOT "
                                                      "has_table_privilege(current_user, format('%I.%I', schemaname, "
                                                      "tablename), 'SELECT,INSERT,UPDATE,DELETE')"),
                                       {schema})
                                     .toInt();
            if (!c.one(QStringLiteral("SELECT has_schema_privilege(current_user, ?, 'USAGE')"), {schema}).toBool()
                || unusable > 0)
                throw DataError(QStringLiteral("O usuário %1 não pode ler e gravar as tabelas do esquema %2 no banco %3.")
                                    .arg(out.role, schema, out.database));
        }
    }
    return out;
}

Installation createOnPostgres(const QString &programFolder, const ConnectionSettings &settings)
{
    Installation inst = newProgramFolder(programFolder);
    checkServer(settings, true);
    // Read before writeSettings() makes the folder, so that cleanup tries to remove only a folder
    // that was not there before.
    const bool hadFolder = QFileInfo::exists(inst.programFolder());
    writeSettings(inst, settings);
    try {
        // create() finds the settings just written and puts the tables in that database, so the
        // file has to come first.
        return Installation::create(inst.root());
    } catch (const DataError &) {
        QFile::remove(inst.connectionSettingsFile());
        if (!hadFolder)
            QDir().rmdir(inst.programFolder());
        dropSchemas(settings, Installation::allDatabases());
        throw;
    }
}

Installation joinPostgres(const QString &programFolder, const ConnectionSettings &settings)
{
    Installation inst = newProgramFolder(programFolder);
    checkServer(settings, false);
    const bool hadFolder = QFileInfo::exists(inst.programFolder());
    writeSettings(inst, settings);
    try {
        // Opened as the program opens it: refused unless the schemas are an installation's.
        Database db(inst);
        return inst;
    } catch (const DataError &) {
        // Unlike after a failed creation, the schemas stay: they were there before this station
        // tried to join.
        QFile::remove(inst.connectionSettingsFile());
        if (!hadFolder)
            QDir().rmdir(inst.programFolder());
        throw;
    }
}

// Copies each table of the source's dictionary inside one PostgreSQL transaction, compares both
// sides, commits, then switches the station's settings. The copy only reads the SQLite tables, so
// the station can stay on them if a step fails. Returns, per table, the rows copied and the id its
// next row will get.
QList<MovedTable> moveToPostgres(const Installation &source, const ConnectionSettings &settings)
{
    if (source.usesPostgres())
        throw DataError(QStringLiteral("A instalação %1 já está no PostgreSQL.")
                            .arg(QDir::toNativeSeparators(source.root())));
    Database from(source);
    checkServer(settings, true);
    // Held (and never committed) for the whole move: no station writes to the SQLite files
    // while they are copied and compared, and what is compared is what was copied.
    Transaction hold(from);

    // The target is opened through settings in a folder of its own until the move is done:
    // the station's program folder gets them only after the commit.
    QTemporaryDir stage;
    if (!stage.isValid())
        throw DataError(QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(stage.errorString()));
    // `stage` is declared outside the try block, so the temporary folder outlives the target
    // connection; the settings in it are deleted with it.
    const Installation staged = Installation::atRoot(stage.path());
    writeSettings(staged, settings);
    QList<MovedTable> moved;
    try {
        Database to(staged, from.databases());
        Transaction tx(to);
        Schema schema(to);
        const Dictionary dictionary = from.dictionary();
        for (const QString &name : dictionary.tableNames()) {
            const TableDef &def = dictionary.require(name);
            schema.createTable(def);
            // One mark for id and one per field: three fields give four marks.
            QStringList marks(def.fields.size() + 1, QStringLiteral("?"));
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(sql::table(name), columnList(def), marks.join(QStringLiteral(", ")));
            MovedTable t{name, 0, 0};
            eachRow(from, def, [&](qint64 id, const QVariantList &values) {
                // Ids are carried over, not given anew. eachRow() has turned SQLite's form into
                // application values, and toSql() turns those into PostgreSQL's.
                QVariantList bound{QVariant::fromValue<qlonglong>(id)};
                for (int i = 0; i < values.size(); ++i)
                    bound << to.toSql(def.fields.at(i), values.at(i));
                QString error;
                if (!to.execKept(insert, bound, &error))
                    throw DataError(QStringLiteral("A linha %1 de %2 não pôde ser gravada: %3").arg(id).arg(name, error));
                ++t.rows;
            });
            // The table's next id follows the highest SQLite ever gave.
            const qint64 highest = highestSqliteId(from, def);
            // Inserting explicit ids does not advance the sequence, so later inserts would collide
            // without this. The last argument tells whether the value is already used: highest 15
            // gives setval(15, true) and next id 16; an empty table with no history gives
            // setval(1, false) and next id 1, because 0 lies below the sequence's minimum.
            to.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), ?, ?)"),
                    {sql::table(name), QVariant::fromValue<qlonglong>(qMax<qint64>(1, highest)), highest > 0});
            t.nextId = highest + 1;
            moved << t;
        }
        // Counted and compared, value by value, before anything is committed.
        for (const MovedTable &t : std::as_const(moved)) {
            const TableDef &def = dictionary.require(t.table);
            // The target is read through the connection that wrote it, so its uncommitted rows are
            // visible.
            const auto before = digest(from, def);
            const auto after = digest(to, def);
            if (before.first != after.first || before.second != after.second || before.first != t.rows)
                throw DataError(QStringLiteral("A tabela %1 não ficou igual no PostgreSQL (%2 linhas no SQLite, %3 no "
                                               "PostgreSQL); nada foi mudado.")
                                    .arg(t.table)
                                    .arg(before.first)
                                    .arg(after.first));
        }
        if (!tx.commit())
            throw DataError(QStringLiteral("A mudança não pôde ser gravada no PostgreSQL: %1").arg(tx.error()));
    } catch (const DataError &) {
        // Unwinding has already destroyed `tx` and `to` here, so the separate connection that
        // drops the schemas does not wait behind them.
        dropSchemas(settings, from.databases());
        throw;
    }
    // Only now does this station's program folder name the new database; when it cannot,
    // the copy is dropped again and the station goes on as it was.
    try {
        // `hold` lasts until the function returns, so no station writes to SQLite between the
        // comparison and this switch.
        settings.write(source.connectionSettingsFile());
    } catch (const DataError &) {
        dropSchemas(settings, from.databases());
        throw;
    }
    return moved;
}

} // namespace fat::data
