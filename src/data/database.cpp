/*
 * Connects to an installation on SQLite, with one attached file per database, or on PostgreSQL,
 * with one schema per database, so the same qualified table names serve both. Opening connects,
 * refuses databases without a stored dictionary, builds the statement cache, loads the dictionary
 * and last creates the lock manager; a failure on the way drops the connection. Statements run
 * either as plain queries (exec, tryExec, selectRows) or through the shared statement cache.
 * Values pass through storedForm on the way in and fromSql on the way out, which hide how the
 * backends differ on decimals, dates and logicals.
 */
#include "data/database.h"

#include "core/safefile.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/sql_p.h"
#include "data/statements_p.h"
#include "data/table.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace fat::data {

namespace sql {
// The two parts go through id separately, so the dot stays a separator and does not become part of
// one identifier.
QString table(const QString &qualifiedName)
{
    const auto [db, t] = splitQualified(qualifiedName);
    return id(db) + u'.' + id(t);
}
} // namespace sql

namespace {

// The connection that current() hands out, not owned here. The first Database to open takes the
// place and keeps it until it is destroyed or setCurrent changes it.
Database *g_current = nullptr;
// It only counts up, so a connection name (fat-0, fat-1, ...) is not used again after its
// connection has closed.
QAtomicInt g_connections;

const QStringList &settingKeys()
{
    static const QStringList keys = {
        QStringLiteral("host"),    QStringLiteral("hostaddr"),        QStringLiteral("port"),
        QStringLiteral("dbname"),  QStringLiteral("user"),            QStringLiteral("service"),
        QStringLiteral("sslmode"), QStringLiteral("sslcert"),         QStringLiteral("sslkey"),
        QStringLiteral("sslrootcert"), QStringLiteral("passfile"),    QStringLiteral("connect_timeout"),
        QStringLiteral("application_name")};
    return keys;
}

// read, fromConnectionString and write all pass through here, so one set of rules holds for
// settings however they arrive. The password test comes before the list of known keys to give its
// own message; it matches part of a name, so sslpassword is refused by it too.
void checkSetting(const QString &key, const QString &value, const QString &source)
{
    const QString k = key.trimmed().toLower();
    if (k.contains(QStringLiteral("password")) || k == u"senha")
        throw DataError(QStringLiteral("%1: a configuração de conexão não pode conter senha; use o arquivo "
                                       "de senhas ou a autenticação do próprio PostgreSQL").arg(source));
    if (!settingKeys().contains(k))
        throw DataError(QStringLiteral("%1: item de conexão desconhecido: %2").arg(source, key));
    // A list, quotes or escapes would be read as something else than was written (an
    // ini reader splits at commas and strips quotes); such a value is refused, never altered.
    if (value.isEmpty() || value.startsWith(u'@'))
        throw DataError(QStringLiteral("%1: valor inválido para %2").arg(source, key));
    // apply() joins options as key=value with semicolons between them, so a value holding either
    // sign would be split into other options there.
    for (QChar c : value)
        if (c.isSpace() || c == u'\'' || c == u'"' || c == u'\\' || c == u';' || c == u'=' || c == u','
            || c.unicode() < 0x20)
            throw DataError(QStringLiteral("%1: valor inválido para %2 (só um valor simples, sem listas, "
                                           "aspas ou espaços)").arg(source, key));
}

} // namespace

// Keys are trimmed and lower-cased before they are stored, so Host and host in the section are the
// same item and the second one throws. A section without any items is accepted and gives empty
// settings.
ConnectionSettings ConnectionSettings::read(const QString &file)
{
    QFile f(file);
    if (!f.exists())
        throw DataError(QStringLiteral("Arquivo de conexão não encontrado: %1").arg(file));
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Arquivo de conexão ilegível: %1").arg(file));
    // Read by hand: only the [postgresql] section counts, and every value reaches the
    // connection exactly as it stands in the file.
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left before a section header on the first line would hide its bracket, and
    // the line would be refused as unreadable.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    ConnectionSettings s;
    bool inSection = false, sawSection = false;
    int number = 0;
    for (QString line : text.split(u'\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                throw DataError(QStringLiteral("%1: linha %2 ilegível").arg(file).arg(number));
            // Case and inner blanks do not matter, so [ PostgreSQL ] counts. Any other header
            // switches the section off again, and a later [postgresql] resumes it.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(u"postgresql", Qt::CaseInsensitive) == 0;
            sawSection = sawSection || inSection;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Refuses a line without an equals sign (-1) as well as one with nothing before it (0).
        // This holds in the other sections too, although their keys are then ignored apart from
        // the password test.
        if (eq <= 0)
            throw DataError(QStringLiteral("%1: linha %2 ilegível").arg(file).arg(number));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        // A password is refused wherever it stands: it must not lie in the file at all.
        if (key.contains(QStringLiteral("password")) || key == u"senha")
            checkSetting(key, value, file);
        if (!inSection)
            continue;
        checkSetting(key, value, file);
        if (s.values.contains(key))
            throw DataError(QStringLiteral("%1: item de conexão repetido: %2").arg(file, key));
        s.values.insert(key, value);
    }
    if (!sawSection)
        throw DataError(QStringLiteral("%1: falta a seção [postgresql]").arg(file));
    return s;
}

// Takes key=value parts separated by blanks, as in "host=srv port=5433". Quotes are not
// interpreted but refused by checkSetting, so a value cannot contain a blank. For a repeated key
// the last value stands, while read() throws.
ConnectionSettings ConnectionSettings::fromConnectionString(const QString &text)
{
    ConnectionSettings s;
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0)
            throw DataError(QStringLiteral("Texto de conexão inválido: %1").arg(part));
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        checkSetting(key, value, QStringLiteral("conexão"));
        s.values.insert(key, value);
    }
    return s;
}

void ConnectionSettings::write(const QString &file) const
{
    // By hand, in the form read() reads: every value is plain, so it stands as written.
    QStringList keys = values.keys();
    // Sorted so that equal settings give the same file text.
    keys.sort();
    QByteArray text = "[postgresql]\n";
    for (const QString &key : std::as_const(keys)) {
        // The whole text is checked and built before the file is touched, so a refused setting
        // leaves an existing file as it was.
        checkSetting(key, values.value(key), file);
        text += key.toUtf8() + '=' + values.value(key).toUtf8() + '\n';
    }
    QString error;
    if (!SafeFile::writeAll(file, text, &error))
        throw DataError(error);
}

// Four settings have their own setters in QSqlDatabase; the others travel as driver options, for
// example sslmode=require;connect_timeout=5. It must run before the connection is opened, since
// the options take effect at opening.
void ConnectionSettings::apply(QSqlDatabase &c) const
{
    QStringList options;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() == u"host")
            c.setHostName(it.value());
        else if (it.key() == u"port")
            c.setPort(it.value().toInt());
        else if (it.key() == u"dbname")
            c.setDatabaseName(it.value());
        else if (it.key() == u"user")
            c.setUserName(it.value());
        else
            options.append(it.key() + u'=' + it.value());
    }
    c.setConnectOptions(options.join(u';'));
}

// Opens an installation that already exists: with an empty list, each database found must have its
// stored dictionary.
Database::Database(const Installation &installation) : installation_(installation)
{
    open({});
}

// `create` names the databases being made now, which may still lack a dictionary. On PostgreSQL
// their schemas are created here; on SQLite the files must already exist, because a missing one is
// skipped.
Database::Database(const Installation &installation, const QStringList &create)
    : installation_(installation)
{
    open(create);
}

void Database::open(const QStringList &create)
{
    if (installation_.isNull())
        throw DataError(QStringLiteral("Instalação não informada"));
    connectionName_ = QStringLiteral("fat-%1").arg(g_connections.fetchAndAddRelaxed(1));
    // A refused open leaves no main file behind in a folder that is not an installation's.
    const bool hadMainFile = installation_.usesPostgres() || QFileInfo::exists(installation_.mainFile());
    try {
        if (installation_.usesPostgres())
            openPostgres(create);
        else
            openSqlite(create);
        statements_ = std::make_unique<StatementCache>(connection(), backend_ == Backend::Sqlite);
        // The dictionary tables are ensured in each database first, because reloadDictionary
        // selects from them and throws when one is missing.
        Schema schema(*this);
        for (const QString &db : std::as_const(databases_))
            schema.ensureStoredDictionary(db);
        reloadDictionary();
        locks_ = std::make_unique<LockManager>(*this);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is taken down here.
        // The inner block ends the local QSqlDatabase copy before removeDatabase, which needs all
        // copies gone.
        statements_.reset();
        {
            QSqlDatabase c = QSqlDatabase::database(connectionName_, false);
            c.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
        // SQLite creates the main file on opening, so one that was not there before is removed
        // once the connection has let go of it. On PostgreSQL hadMainFile is true and nothing is
        // removed.
        if (!hadMainFile)
            QFile::remove(installation_.mainFile());
        throw;
    }
    // Set only after everything has succeeded, so a failed open never becomes the current
    // connection. A second connection leaves the first one in place.
    if (!g_current)
        g_current = this;
}

// The lock manager was built on this database, so it goes first, while the connection is still
// open. A transaction still open is then rolled back, and the kept statements are dropped before
// the close.
Database::~Database()
{
    locks_.reset();
    if (g_current == this)
        g_current = nullptr;
    {
        QSqlDatabase c = QSqlDatabase::database(connectionName_, false);
        if (c.isOpen() && depth_ > 0)
            QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        // a connection with statements still prepared on it cannot close
        statements_.reset();
        c.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

void Database::openSqlite(const QStringList &create)
{
    backend_ = Backend::Sqlite;
    // The main file holds no tables; it must be a real file so that a commit over several
    // attached files goes through a super-journal and stays atomic.
    QDir().mkpath(QFileInfo(installation_.mainFile()).absolutePath());
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    c.setDatabaseName(installation_.mainFile());
    c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitMs));
    if (!c.open())
        throw DataError(QStringLiteral("Não foi possível abrir %1: %2")
                            .arg(installation_.mainFile(), c.lastError().text()));
    // SQLite keeps a commit over several files atomic only with a rollback journal; in WAL mode
    // each file commits on its own. The attached files are set to the same mode below.
    exec(QStringLiteral("PRAGMA main.journal_mode=DELETE"));
    for (const QString &db : Installation::allDatabases()) {
        const QString file = installation_.databaseFile(db);
        // ATTACH would create an empty file for a missing database. Databases other than geral and
        // fatura may be absent, and hasDatabase then answers false for them.
        if (!QFileInfo::exists(file))
            continue;
        // The path is bound as a value, so quotes in a folder name need no escaping. The database
        // name is an identifier, which cannot be bound.
        exec(QStringLiteral("ATTACH DATABASE ? AS ") + sql::id(db), {file});
        databases_.append(db);
        // Checked before anything (even the journal mode) is written into the file.
        refuseForeign(db, create);
        exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(sql::id(db)));
    }
    if (!databases_.contains(DbGeral) || !databases_.contains(DbFatura))
        throw DataError(QStringLiteral("Bases de dados não encontradas em %1").arg(installation_.root()));
}

void Database::openPostgres(const QStringList &create)
{
    backend_ = Backend::Postgres;
    const ConnectionSettings s = ConnectionSettings::read(installation_.connectionSettingsFile());
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
    s.apply(c);
    // numeric columns come back as text, never as double
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!c.open())
        throw DataError(QStringLiteral("Não foi possível conectar ao PostgreSQL: %1").arg(c.lastError().text()));
    exec(QStringLiteral("SET client_min_messages TO warning"));
    // A statement waits for another connection's lock as long as SQLite's busy timeout, then
    // fails with the busy text, so no station freezes behind another.
    exec(QStringLiteral("SET lock_timeout = %1").arg(LockWaitMs));
    // Runs before the schemas are listed, so the new ones are found by the query below.
    for (const QString &db : create)
        exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + sql::id(db));
    QSqlQuery q = exec(QStringLiteral("SELECT nspname FROM pg_namespace"));
    QStringList present;
    while (q.next())
        present.append(q.value(0).toString());
    // Walks the fixed list and not the query result: the order of databases_ is the same as on
    // SQLite, and other schemas on the server are ignored.
    for (const QString &db : Installation::allDatabases())
        if (present.contains(db))
            databases_.append(db);
    if (!databases_.contains(DbGeral) || !databases_.contains(DbFatura))
        throw DataError(QStringLiteral("As bases geral e fatura não existem no PostgreSQL"));
    for (const QString &db : std::as_const(databases_))
        refuseForeign(db, create);
}

void Database::refuseForeign(const QString &database, const QStringList &create)
{
    // Only the databases being made now may lack their dictionary: one without it is not
    // this system's, and nothing is written into it.
    if (create.contains(database) || Schema(*this).tableExists(database + u'.' + StoredFieldsTable))
        return;
    throw DataError(QStringLiteral("%1 não é uma instalação do Faturamento: a base %2 (%3) não é deste sistema. "
                                   "Nada foi alterado.")
                        .arg(QDir::toNativeSeparators(installation_.root()), database,
                             isPostgres() ? QStringLiteral("esquema do PostgreSQL")
                                          : QDir::toNativeSeparators(installation_.databaseFile(database))));
}

// What tryExec reports on both backends when a lock was not released in time, in place of the
// driver's own message.
const QString &Database::busyText()
{
    static const QString text = QStringLiteral("Arquivo sendo utilizado por outra estação");
    return text;
}

bool Database::isBusyCode(const QString &nativeCode)
{
    // PostgreSQL: lock_not_available (lock_timeout). SQLite: BUSY or LOCKED, any extended code.
    if (nativeCode == u"55P03")
        return true;
    bool number = false;
    const int code = nativeCode.toInt(&number);
    // SQLite keeps the primary code in the low byte: the extended code 261 is 256 + 5, so masking
    // gives 5, BUSY.
    return number && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

// Makes transactions that name the same `what` run one after another on PostgreSQL. Call it inside
// a transaction: the lock is held until that transaction ends, and without one it is gone as soon
// as the statement finishes. SQLite lets one writer in at a time, so nothing is needed there. Two
// names with an equal hash would merely wait for each other.
void Database::serialise(const QString &what)
{
    if (!isPostgres())
        return;
    // A stable 64-bit key (FNV-1a): every station hashes the name alike.
    quint64 h = 1469598103934665603ULL;
    for (const char c : what.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    // PostgreSQL takes a signed 64-bit key. The cast keeps the bits, so hashes in the upper half
    // become negative keys, the same ones on every station.
    exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {QVariant::fromValue(qint64(h))});
}

Database &Database::current()
{
    if (!g_current)
        throw DataError(QStringLiteral("Nenhuma conexão aberta"));
    return *g_current;
}

bool Database::hasCurrent() { return g_current != nullptr; }
// Ownership does not pass, and null is allowed: hasCurrent() then answers false and current()
// throws.
void Database::setCurrent(Database *db) { g_current = db; }

QSqlDatabase Database::connection() const
{
    // The false keeps a mere lookup from opening a closed connection.
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::hasDatabase(const QString &database) const { return databases_.contains(database); }
QStringList Database::databases() const { return databases_; }

// Rebuilds the dictionary from the stored tables of every open database. The new one is built
// aside and assigned at the end, so a read that throws leaves the previous definitions in force.
void Database::reloadDictionary()
{
    // after a restore or another connection's upgrade the kept statements may name what is gone
    forgetStatements();
    Dictionary d;
    for (const QString &db : std::as_const(databases_)) {
        QHash<QString, TableDef> defs;
        // QHash has no order of its own; this list keeps the tables in the order the query gave
        // them.
        QStringList order;
        QSqlQuery f = exec(QStringLiteral("SELECT tabela, campo, tipo, largura, decimais, codigoitem FROM %1.%2 "
                                          "ORDER BY tabela, posicao")
                               .arg(sql::id(db), sql::id(StoredFieldsTable)));
        while (f.next()) {
            const QString t = f.value(0).toString();
            if (!defs.contains(t)) {
                TableDef def;
                def.database = db;
                def.name = t;
                defs.insert(t, def);
                order.append(t);
            }
            TableDef &def = defs[t];
            const QString type = f.value(2).toString();
            // An empty type letter is replaced by a question mark, because type[0] of an empty
            // string is out of range.
            FieldDef fd{f.value(1).toString(), typeFromLetter(type.isEmpty() ? QChar(u'?') : type[0]),
                        f.value(3).toInt(), f.value(4).toInt()};
            def.fields.append(fd);
            if (f.value(5).toInt() != 0)
                def.itemCodeFields.append(fd.name);
        }
        QSqlQuery i = exec(QStringLiteral("SELECT tabela, nome, campos, unico, chave FROM %1.%2 ORDER BY tabela, posicao")
                               .arg(sql::id(db), sql::id(StoredIndexesTable)));
        while (i.next()) {
            auto it = defs.find(i.value(0).toString());
            // An index row whose table has no field rows is skipped; there is no definition to
            // hang it on. The rules below are treated alike.
            if (it == defs.end())
                continue;
            const QStringList fields = i.value(2).toString().split(u',', Qt::SkipEmptyParts);
            // A row marked `chave` sets the table's key and does not enter the list of indexes.
            // Should a table have two such rows, the one with the higher `posicao` stands.
            if (i.value(4).toInt() != 0) {
                it->key = fields;
                it->uniqueKey = i.value(3).toInt() != 0;
            } else {
                it->indexes.append({i.value(1).toString(), fields, i.value(3).toInt() != 0});
            }
        }
        QSqlQuery r = exec(QStringLiteral("SELECT tabela, tabelafilha, campos, campospai FROM %1.%2 ORDER BY tabela, ordem")
                               .arg(sql::id(db), sql::id(StoredRulesTable)));
        while (r.next()) {
            auto it = defs.find(r.value(0).toString());
            if (it == defs.end())
                continue;
            it->deleteRules.append({r.value(1).toString(), r.value(2).toString().split(u',', Qt::SkipEmptyParts),
                                    r.value(3).toString().split(u',', Qt::SkipEmptyParts)});
        }
        for (const QString &t : std::as_const(order))
            d.add(defs.value(t));
    }
    dictionary_ = d;
}

Table Database::table(const QString &qualifiedName) { return Table(*this, qualifiedName); }

LockManager &Database::locks() { return *locks_; }

bool Database::run(const QString &sqlText, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure)
{
    return statements_->run(sqlText, values, rows, failure);
}

bool Database::runInsert(const QString &sqlText, const QVariantList &values, qint64 *id, SqlFailure *failure)
{
    return statements_->insert(sqlText, values, id, failure);
}

qint64 Database::changedRows() const
{
    return statements_->changes();
}

void Database::forgetStatements()
{
    if (statements_)
        statements_->forget();
}

// The throwing form of tryExec. The query comes back positioned before its first row, so the
// caller starts with next().
QSqlQuery Database::exec(const QString &sqlText, const QVariantList &values)
{
    QSqlQuery q(connection());
    QString error;
    if (!tryExec(q, sqlText, values, &error))
        throw DataError(error);
    return q;
}

bool Database::tryExec(QSqlQuery &q, const QString &sqlText, const QVariantList &values, QString *error)
{
    // Must be set before execution. The driver then need not keep past rows, and the caller can
    // only move forward through the result.
    q.setForwardOnly(true);
    bool ok;
    // Text without values is sent unprepared. PostgreSQL does not prepare statements such as SET
    // or CREATE SCHEMA, so these depend on this branch.
    if (values.isEmpty()) {
        ok = q.exec(sqlText);
    } else {
        ok = q.prepare(sqlText);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    // A busy lock yields the plain busy text alone; other failures carry the driver's text, its
    // native code and the SQL. With a null `error` the caller learns just the false result.
    if (!ok && error && isBusyCode(q.lastError().nativeErrorCode())) {
        *error = busyText();
    } else if (!ok && error) {
        const QSqlError e = q.lastError();
        *error = e.text() + QStringLiteral(" [") + e.nativeErrorCode() + QStringLiteral("] (") + sqlText + u')';
    }
    return ok;
}

// Column names are filled in before the first row is delivered, so they are there even when the
// result is empty. On failure `row` is not called, and `error` gets the driver's text as it is,
// without the busy wording of tryExec.
bool Database::selectRows(const QString &sqlText, const QVariantList &values, QStringList *columns,
                          const std::function<void(const QVariantList &row)> &row, QString *error)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sqlText);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    QStringList unnamed;
    // The list also gives the width of each row, so it is needed even when the caller does not
    // want the names.
    if (!columns)
        columns = &unnamed;
    const QSqlRecord rec = q.record();
    columns->clear();
    for (int i = 0; i < rec.count(); ++i)
        columns->append(rec.fieldName(i));
    while (q.next()) {
        QVariantList v;
        v.reserve(columns->size());
        for (int i = 0; i < columns->size(); ++i)
            v.append(q.value(i));
        row(v);
    }
    return true;
}

bool Database::selectKept(const QString &sqlText, const QVariantList &values,
                          const std::function<void(const ResultRow &row)> &row, QString *error,
                          RowHandler handler)
{
    SqlFailure failure;
    if (statements_->select(*this, sqlText, values, row, &failure, handler))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

bool Database::execKept(const QString &sqlText, const QVariantList &values, QString *error)
{
    SqlFailure failure;
    if (statements_->run(sqlText, values, nullptr, &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

namespace {

// Qt binds a null QString as SQL NULL, but an empty one as an empty text.
QString nonNull(QString s)
{
    if (s.isNull())
        s = QStringLiteral("");
    return s;
}

QString pow10Text(int decimals)
{
    return u'1' + QString(decimals, u'0');
}

} // namespace

// The backends store the same value differently: 12.5 in a field with two decimals is the integer
// 1250 on SQLite and the text 12.50 on PostgreSQL. Neither passes through floating point.
QVariant Database::decimalToSql(const Decimal &value, int decimals) const
{
    const Decimal r = value.rounded(decimals);
    if (backend_ == Backend::Sqlite)
        return QVariant::fromValue<qlonglong>(r.mantissa());
    return r.toString(decimals);
}

// The reverse of decimalToSql, and it needs the same `decimals`: a stored 1250 is 12.50 with two,
// but would read as 1.250 with three. NULL reads as zero.
Decimal Database::decimalFromSql(const QVariant &stored, int decimals) const
{
    if (stored.isNull())
        return Decimal::fromMantissa(0, decimals);
    const int type = stored.typeId();
    // A double may already have lost digits, so it is refused even when its value looks exact.
    if (type == QMetaType::Double || type == QMetaType::Float)
        throw DataError(QStringLiteral("Valor numérico lido como ponto flutuante"));
    if (backend_ == Backend::Sqlite) {
        bool ok = false;
        const qlonglong m = stored.toLongLong(&ok);
        if (!ok)
            throw DataError(QStringLiteral("Valor numérico inválido: %1").arg(stored.toString()));
        return Decimal::fromMantissa(m, decimals);
    }
    const auto d = Decimal::parse(stored.toString());
    if (!d)
        throw DataError(QStringLiteral("Valor numérico inválido: %1").arg(stored.toString()));
    return d->rounded(decimals);
}

// The number one as SQL text in the stored form, for arithmetic inside a statement such as the
// increment in takeNext: 100 for two decimals on SQLite.
QString Database::numericUnit(int decimals) const
{
    return backend_ == Backend::Sqlite ? pow10Text(decimals) : QStringLiteral("1");
}

QVariant Database::toSql(const FieldDef &field, const QVariant &value) const
{
    return storedForm(field, Table::normalisedValue(field, value));
}

namespace {

// yyyy-MM-dd without the general formatter, which is a large part of a row's write
QString isoDate(const QDate &d)
{
    const int y = d.year();
    // The array below has room for exactly four year digits, so other years go through Qt.
    if (y < 1 || y > 9999)
        return d.toString(Qt::ISODate);
    const int m = d.month(), day = d.day();
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',                          char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),       u'-',                          char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace

// Expects a value already normalised for the field, as toSql passes it; a numeric one must hold a
// Decimal, because value<Decimal>() gives a default for a type it cannot convert.
QVariant Database::storedForm(const FieldDef &field, const QVariant &v) const
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return nonNull(v.toString());
    case FieldType::Numeric:
        return decimalToSql(v.value<Decimal>(), field.decimals);
    case FieldType::Date: {
        const QDate d = v.toDate();
        // An invalid date becomes NULL, typed as the column is: text on SQLite, date on
        // PostgreSQL.
        if (!d.isValid())
            return QVariant(backend_ == Backend::Sqlite ? QMetaType::fromType<QString>() : QMetaType::fromType<QDate>());
        // ISO text sorts in date order, so comparisons and ORDER BY work on the stored column.
        if (backend_ == Backend::Sqlite)
            return isoDate(d);
        return d;
    }
    case FieldType::Logical:
        if (backend_ == Backend::Sqlite)
            return QVariant::fromValue<qlonglong>(v.toBool() ? 1 : 0);
        return v.toBool();
    case FieldType::Integer:
        return QVariant::fromValue<qlonglong>(v.toLongLong());
    }
    return v;
}

// NULL does not reach the caller for any of these types: it reads as an empty text, zero, a null
// date or false.
QVariant Database::fromSql(const FieldDef &field, const QVariant &stored) const
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return nonNull(stored.toString());
    case FieldType::Numeric:
        return QVariant::fromValue(decimalFromSql(stored, field.decimals));
    case FieldType::Date:
        if (stored.isNull())
            return QDate();
        if (backend_ == Backend::Sqlite)
            return QDate::fromString(stored.toString(), Qt::ISODate);
        return stored.toDate();
    case FieldType::Logical:
        return stored.isNull() ? false : stored.toBool();
    case FieldType::Integer:
        return QVariant::fromValue<qlonglong>(stored.toLongLong());
    }
    return stored;
}

// One rule or check is kept per table, so setting another replaces it. The name is the key as
// given, and lookups must spell it the same way.
void Database::setInsertRule(const QString &t, WriteRule r) { insertRules_.insert(t, std::move(r)); }
void Database::setUpdateRule(const QString &t, WriteRule r) { updateRules_.insert(t, std::move(r)); }
void Database::setDeleteCheck(const QString &t, DeleteCheck c) { deleteChecks_.insert(t, std::move(c)); }

// Null when the table has no rule. The pointer leads into the container, so it should not be kept
// across a later setInsertRule; the same goes for the two lookups below.
const WriteRule *Database::insertRule(const QString &t) const
{
    auto it = insertRules_.constFind(t);
    return it == insertRules_.constEnd() ? nullptr : &it.value();
}
const WriteRule *Database::updateRule(const QString &t) const
{
    auto it = updateRules_.constFind(t);
    return it == updateRules_.constEnd() ? nullptr : &it.value();
}
const DeleteCheck *Database::deleteCheck(const QString &t) const
{
    auto it = deleteChecks_.constFind(t);
    return it == deleteChecks_.constEnd() ? nullptr : &it.value();
}

} // namespace fat::data
