#include "data/statements_p.h"

#include "data/database.h"
#include "data/error.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <dlfcn.h>
#include <sqlite3.h>

namespace fat::data {

namespace {

// Kept statements beyond this are all dropped: the write path uses a few per table.
constexpr int MaxKept = 400;

bool isNullValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    default: return false;
    }
}

bool isDuplicateCode(const QString &code)
{
    return code == u"23505" || code == u"2067" || code == u"1555";
}

// A column of the current row as the write path hands it over.
QVariant sqliteValue(sqlite3_stmt *stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
        return QString::fromUtf8(t, sqlite3_column_bytes(stmt, c));
    }
    case SQLITE_BLOB: {
        const auto *b = static_cast<const char *>(sqlite3_column_blob(stmt, c));
        return QByteArray(b, sqlite3_column_bytes(stmt, c));
    }
    default:
        return QVariant();
    }
}

} // namespace

struct StatementCache::Sqlite
{
    sqlite3 *db = nullptr;
    QHash<QString, sqlite3_stmt *> kept;
    // Counts forget(): a statement out of the cache while its rows are read goes back only
    // when nothing was forgotten meanwhile.
    quint64 generation = 0;

    ~Sqlite() { forget(); }

    void forget()
    {
        for (sqlite3_stmt *s : std::as_const(kept))
            sqlite3_finalize(s);
        kept.clear();
        ++generation;
    }

    void fail(const QString &sql, int code, SqlFailure *failure) const
    {
        if (!failure)
            return;
        failure->nativeCode = QString::number(code);
        failure->message = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" [") + failure->nativeCode
                           + QStringLiteral("] (") + sql + u')';
        failure->duplicate = (code & 0xff) == SQLITE_CONSTRAINT && isDuplicateCode(failure->nativeCode);
        if (Database::isBusyCode(failure->nativeCode))
            failure->message = Database::busyText();
    }

    void drop(const QString &sql)
    {
        if (sqlite3_stmt *s = kept.take(sql))
            sqlite3_finalize(s);
    }

    // A new statement for `sql`, or nullptr with `failure` set.
    sqlite3_stmt *prepare(const QString &sql, SqlFailure *failure) const
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                          nullptr);
        if (rc != SQLITE_OK) {
            fail(sql, sqlite3_extended_errcode(db), failure);
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return stmt;
    }

    // Binds `values`; texts are bound as UTF-8 without a further copy, so `utf8` must hold
    // them until the statement is reset. On failure the statement is reset and cleared.
    bool bind(sqlite3_stmt *stmt, const QString &sql, const QVariantList &values, QVarLengthArray<QByteArray, 64> &utf8,
              SqlFailure *failure) const
    {
        if (sqlite3_bind_parameter_count(stmt) != values.size()) {
            if (failure) {
                failure->message = QStringLiteral("Parameter count mismatch (%1)").arg(sql);
                failure->nativeCode.clear();
                failure->duplicate = false;
            }
            return false;
        }
        utf8.reserve(values.size());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            int rc;
            if (isNullValue(v)) {
                rc = sqlite3_bind_null(stmt, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::QString: {
                    utf8.append(static_cast<const QString *>(v.constData())->toUtf8());
                    rc = sqlite3_bind_text(stmt, i + 1, utf8.last().constData(), int(utf8.last().size()), SQLITE_STATIC);
                    break;
                }
                case QMetaType::LongLong:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::Short:
                    rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                    break;
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(stmt, i + 1, v.toBool() ? 1 : 0);
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray *b = static_cast<const QByteArray *>(v.constData());
                    rc = sqlite3_bind_blob(stmt, i + 1, b->constData(), int(b->size()), SQLITE_STATIC);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK) {
                fail(sql, rc, failure);
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
                return false;
            }
        }
        return true;
    }

    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure)
    {
        sqlite3_stmt *stmt = kept.value(sql);
        if (!stmt) {
            if (kept.size() >= MaxKept)
                forget();
            stmt = prepare(sql, failure);
            if (!stmt)
                return false;
            kept.insert(sql, stmt);
        }
        QVarLengthArray<QByteArray, 64> utf8;
        if (!bind(stmt, sql, values, utf8, failure))
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!rows)
                continue;
            const int n = sqlite3_column_count(stmt);
            QVariantList row;
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row.append(sqliteValue(stmt, c));
            rows->append(row);
        }
        const bool ok = rc == SQLITE_DONE;
        if (!ok)
            fail(sql, sqlite3_extended_errcode(db), failure);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (!ok)
            drop(sql);
        return ok;
    }

    bool select(const Database &database, const QString &sql, const QVariantList &values,
                const std::function<void(const ResultRow &)> &each, SqlFailure *failure)
    {
        // Out of the cache while its rows are handed over: `each` may run it again.
        sqlite3_stmt *stmt = kept.take(sql);
        if (!stmt && !(stmt = prepare(sql, failure)))
            return false;
        const quint64 since = generation;
        QVarLengthArray<QByteArray, 64> utf8;
        bool failed = false;
        // Whatever way the read ends (an exception of `each` included), the statement is
        // reset and goes back unless it failed, something was forgotten meanwhile or a
        // statement of the same text was kept meanwhile.
        struct Return
        {
            Sqlite &cache;
            const QString &sql;
            sqlite3_stmt *stmt;
            quint64 since;
            const bool &failed;
            ~Return()
            {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
                if (failed || cache.generation != since || cache.kept.contains(sql)) {
                    sqlite3_finalize(stmt);
                    return;
                }
                if (cache.kept.size() >= MaxKept)
                    cache.forget();
                cache.kept.insert(sql, stmt);
            }
        } back{*this, sql, stmt, since, failed};
        if (!bind(stmt, sql, values, utf8, failure)) {
            failed = true;
            return false;
        }
        ResultRow row;
        row.db_ = &database;
        row.stmt_ = stmt;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            each(row);
        if (rc != SQLITE_DONE) {
            fail(sql, sqlite3_extended_errcode(db), failure);
            failed = true;
            return false;
        }
        return true;
    }
};

struct StatementCache::Driver
{
    QSqlDatabase connection;
    QHash<QString, std::shared_ptr<QSqlQuery>> kept;
    // Failed statements wait for the next statement that succeeds (a rollback at the
    // latest): freeing them inside a spoilt PostgreSQL transaction would fail.
    QList<std::shared_ptr<QSqlQuery>> retired;
    qint64 changes = 0;

    void forget() { kept.clear(); }

    void fail(const QString &sql, const QSqlError &e, SqlFailure *failure) const
    {
        if (!failure)
            return;
        failure->nativeCode = e.nativeErrorCode();
        failure->message = e.text() + QStringLiteral(" [") + e.nativeErrorCode() + QStringLiteral("] (") + sql + u')';
        failure->duplicate = isDuplicateCode(e.nativeErrorCode());
        if (Database::isBusyCode(failure->nativeCode))
            failure->message = Database::busyText();
    }

    // Prepares (or takes the kept statement), binds and runs `sql`; its rows are still to be
    // fetched. Nullptr with `failure` set when it failed.
    // `whole`: the driver fetches the whole result at once (its row by row fetching costs a
    // result per row), kept apart from the statement of the same text read row by row.
    std::shared_ptr<QSqlQuery> start(const QString &sql, const QVariantList &values, SqlFailure *failure,
                                     bool whole = false)
    {
        if (streaming) {
            // The driver would drop the rows still to come of the streamed read.
            streamBroken = true;
            if (failure) {
                failure->message = QStringLiteral("Comando executado durante uma leitura que não os admite (%1)").arg(sql);
                failure->nativeCode.clear();
                failure->duplicate = false;
            }
            return nullptr;
        }
        const QString key = whole ? QStringLiteral("\u0001whole ") + sql : sql;
        std::shared_ptr<QSqlQuery> q = kept.value(key);
        bool ok = true;
        if (!q && values.isEmpty() && !whole) {
            // transaction control cannot be prepared on the server: sent as it is
            q = std::make_shared<QSqlQuery>(connection);
            q->setForwardOnly(true);
            ok = q->exec(sql);
        } else {
            if (!q) {
                if (kept.size() >= MaxKept)
                    forget();
                q = std::make_shared<QSqlQuery>(connection);
                q->setForwardOnly(!whole);
                ok = q->prepare(sql);
                if (ok)
                    kept.insert(key, q);
            }
            if (ok) {
                for (int i = 0; i < values.size(); ++i)
                    q->bindValue(i, values[i]);
                ok = q->exec();
            }
        }
        if (!ok) {
            fail(sql, q->lastError(), failure);
            if (kept.remove(key))
                retired.append(q);
            return nullptr;
        }
        retired.clear();
        changes = q->numRowsAffected();
        return q;
    }

    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure)
    {
        const std::shared_ptr<QSqlQuery> q = start(sql, values, failure);
        if (!q)
            return false;
        if (rows) {
            const int n = q->record().count();
            while (q->next()) {
                QVariantList row;
                row.reserve(n);
                for (int c = 0; c < n; ++c)
                    row.append(q->value(c));
                rows->append(row);
            }
        }
        q->finish();
        return true;
    }

    // Every row fetched first, the values of all rows in one list, then handed over.
    bool selectFetched(const Database &db, const QString &sql, const QVariantList &values,
                       const std::function<void(const ResultRow &)> &each, SqlFailure *failure)
    {
        QList<QVariant> all;
        int n = 0;
        {
            const std::shared_ptr<QSqlQuery> q = start(sql, values, failure);
            if (!q)
                return false;
            n = q->record().count();
            while (q->next())
                for (int c = 0; c < n; ++c)
                    all.append(q->value(c));
            q->finish();
        }
        ResultRow r;
        r.db_ = &db;
        r.count_ = n;
        for (qsizetype at = 0; n > 0 && at + n <= all.size(); at += n) {
            r.values_ = all.constData() + at;
            each(r);
        }
        return true;
    }

    // Each row handed over as the driver fetches it; `each` runs no statement meanwhile.
    bool selectStreamed(const Database &db, const QString &sql, const QVariantList &values,
                        const std::function<void(const ResultRow &)> &each, SqlFailure *failure)
    {
        const std::shared_ptr<QSqlQuery> q = start(sql, values, failure, true);
        if (!q)
            return false;
        // Whatever way the read ends, the rows left are dropped and statements may run again.
        struct End
        {
            Driver &driver;
            QSqlQuery &query;
            ~End()
            {
                driver.streaming = false;
                query.finish();
            }
        } end{*this, *q};
        streaming = true;
        streamBroken = false;
        ResultRow r;
        r.db_ = &db;
        r.query_ = q.get();
        r.count_ = q->record().count();
        while (q->next())
            each(r);
        if (streamBroken || q->lastError().isValid()) {
            if (failure && !streamBroken)
                fail(sql, q->lastError(), failure);
            else if (failure)
                failure->message = QStringLiteral("Comando executado durante uma leitura que não os admite (%1)").arg(sql);
            return false;
        }
        return true;
    }

    // A streamed read is under way: the driver cannot run another statement meanwhile.
    bool streaming = false;
    bool streamBroken = false;
};

StatementCache::StatementCache(const QSqlDatabase &connection, bool sqlite)
{
    if (sqlite) {
        const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            sqlite_ = std::make_unique<Sqlite>();
            sqlite_->db = *static_cast<sqlite3 *const *>(handle.constData());
        }
    }
    if (!sqlite_) {
        driver_ = std::make_unique<Driver>();
        driver_->connection = connection;
    }
}

StatementCache::~StatementCache() = default;

bool StatementCache::run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows,
                         SqlFailure *failure)
{
    return sqlite_ ? sqlite_->run(sql, values, rows, failure) : driver_->run(sql, values, rows, failure);
}

bool StatementCache::insert(const QString &sql, const QVariantList &values, qint64 *id, SqlFailure *failure)
{
    if (sqlite_) {
        if (!sqlite_->run(sql, values, nullptr, failure))
            return false;
        *id = sqlite3_last_insert_rowid(sqlite_->db);
        return true;
    }
    QList<QVariantList> rows;
    if (!driver_->run(sql + QStringLiteral(" RETURNING \"id\""), values, &rows, failure))
        return false;
    if (rows.isEmpty() || rows.first().isEmpty()) {
        if (failure) {
            failure->message = QStringLiteral("Inclusão sem id (%1)").arg(sql);
            failure->nativeCode.clear();
            failure->duplicate = false;
        }
        return false;
    }
    *id = rows.first().first().toLongLong();
    return true;
}

bool StatementCache::select(const Database &db, const QString &sql, const QVariantList &values,
                            const std::function<void(const ResultRow &)> &row, SqlFailure *failure,
                            RowHandler handler)
{
    if (sqlite_)
        return sqlite_->select(db, sql, values, row, failure);
    // The driver cannot run another statement while it hands rows over (it fetches them
    // one by one): unless `row` runs none, they are all fetched first.
    if (handler == RowHandler::RunsNoStatements)
        return driver_->selectStreamed(db, sql, values, row, failure);
    return driver_->selectFetched(db, sql, values, row, failure);
}

void StatementCache::forget()
{
    if (sqlite_)
        sqlite_->forget();
    else
        driver_->forget();
}

namespace {

// PostgreSQL's client library as the driver loaded it: linking it into every program would
// cost each one the library's start-up and memory for one question.
using TransactionStatusFn = int (*)(const void *connection);
constexpr int TransactionInError = 3; // PQTRANS_INERROR

TransactionStatusFn transactionStatusFn()
{
    static const TransactionStatusFn fn = [] {
        void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<TransactionStatusFn>(dlsym(lib, "PQtransactionStatus")) : nullptr;
    }();
    return fn;
}

} // namespace

bool StatementCache::transactionSpoilt() const
{
    if (sqlite_)
        return false;
    const QVariant handle = driver_->connection.driver() ? driver_->connection.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    const TransactionStatusFn status = transactionStatusFn();
    const void *conn = *static_cast<void *const *>(handle.constData());
    return status && conn && status(conn) == TransactionInError;
}

qint64 StatementCache::changes() const
{
    return sqlite_ ? sqlite3_changes64(sqlite_->db) : driver_->changes;
}

namespace {

// The current row of a streamed PostgreSQL read, read from the driver's own result: the
// typed readers then convert the text the server sent once, without the driver's QVariant.
struct PgRaw
{
    using GetValue = char *(*)(const void *, int, int);
    using GetLength = int (*)(const void *, int, int);
    using GetIsNull = int (*)(const void *, int, int);
    using FType = unsigned (*)(const void *, int);
    using Count = int (*)(const void *);
    GetValue getvalue = nullptr;
    GetLength getlength = nullptr;
    GetIsNull getisnull = nullptr;
    FType ftype = nullptr;
    Count ntuples = nullptr;
    Count nfields = nullptr;
};

const PgRaw *pgRaw()
{
    static const PgRaw fns = [] {
        PgRaw f;
        void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            return f;
        f.getvalue = reinterpret_cast<PgRaw::GetValue>(dlsym(lib, "PQgetvalue"));
        f.getlength = reinterpret_cast<PgRaw::GetLength>(dlsym(lib, "PQgetlength"));
        f.getisnull = reinterpret_cast<PgRaw::GetIsNull>(dlsym(lib, "PQgetisnull"));
        f.ftype = reinterpret_cast<PgRaw::FType>(dlsym(lib, "PQftype"));
        f.ntuples = reinterpret_cast<PgRaw::Count>(dlsym(lib, "PQntuples"));
        f.nfields = reinterpret_cast<PgRaw::Count>(dlsym(lib, "PQnfields"));
        return f;
    }();
    return fns.getvalue && fns.getlength && fns.getisnull && fns.ftype && fns.ntuples && fns.nfields ? &fns : nullptr;
}

// PostgreSQL type oids the raw readers take; any other goes through the driver.
enum PgType : unsigned { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Bpchar = 1042, Varchar = 1043,
                         Date = 1082, Numeric = 1700 };

// Column `c` of the query's current row as the server sent it; false when it cannot be read
// so (another driver, no such column).
struct PgCell
{
    const PgRaw *fns = nullptr;
    const void *result = nullptr;
    int row = 0;
    int column = 0;
    unsigned type = 0;

    bool null() const { return fns->getisnull(result, row, column) != 0; }
    const char *data() const { return fns->getvalue(result, row, column); }
    int size() const { return fns->getlength(result, row, column); }
};

bool pgCell(const QSqlQuery *q, int c, PgCell *cell)
{
    const PgRaw *fns = pgRaw();
    if (!fns || !q->result())
        return false;
    const QVariant h = q->result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "PGresult*") != 0)
        return false;
    const void *res = *static_cast<void *const *>(h.constData());
    if (!res || c < 0 || c >= fns->nfields(res))
        return false;
    // Fetched row by row, the result holds the current row alone.
    const int n = fns->ntuples(res);
    const int row = n == 1 ? 0 : q->at();
    if (row < 0 || row >= n)
        return false;
    *cell = {fns, res, row, c, fns->ftype(res, c)};
    return true;
}

// yyyy-MM-dd, without the general parser; false for anything else.
bool isoDate(const unsigned char *t, int size, QDate *out)
{
    if (size != 10)
        return false;
    auto digits = [t](int from, int n, int *v) {
        *v = 0;
        for (int i = from; i < from + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            *v = *v * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (t[4] != '-' || t[7] != '-' || !digits(0, 4, &y) || !digits(5, 2, &m) || !digits(8, 2, &d) || y <= 0)
        return false;
    *out = QDate(y, m, d);
    return true;
}

} // namespace

namespace {

// fromSql of a stored value, for the fields ResultRow reads, without a field's description.
QString storedText(const QVariant &v)
{
    QString s = v.toString();
    if (s.isNull())
        s = QStringLiteral("");
    return s;
}

} // namespace

int ResultRow::count() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : count_;
}

QVariant ResultRow::value(int c) const
{
    if (stmt_)
        return sqliteValue(stmt_, c);
    if (query_)
        return query_->value(c);
    return c >= 0 && c < count_ ? values_[c] : QVariant();
}

bool ResultRow::isNull(int c) const
{
    if (stmt_)
        return sqlite3_column_type(stmt_, c) == SQLITE_NULL;
    if (query_)
        return query_->isNull(c);
    return c >= 0 && c < count_ ? values_[c].isNull() : true;
}

QString ResultRow::text(int c) const
{
    if (stmt_ && sqlite3_column_type(stmt_, c) == SQLITE_TEXT) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
        return QString::fromUtf8(t, sqlite3_column_bytes(stmt_, c));
    }
    if (!stmt_ && !query_ && c >= 0 && c < count_)
        return storedText(values_[c]);
    PgCell cell;
    if (query_ && pgCell(query_, c, &cell)
        && (cell.type == PgType::Text || cell.type == PgType::Varchar || cell.type == PgType::Bpchar))
        return cell.null() ? QStringLiteral("") : QString::fromUtf8(cell.data(), cell.size());
    return storedText(value(c));
}

Decimal ResultRow::decimal(int c, int decimals) const
{
    // SQLite holds a number as its mantissa at the field's decimals.
    if (stmt_ && sqlite3_column_type(stmt_, c) == SQLITE_INTEGER)
        return Decimal::fromMantissa(sqlite3_column_int64(stmt_, c), decimals);
    if (!stmt_ && !query_ && c >= 0 && c < count_)
        return db_->decimalFromSql(values_[c], decimals);
    PgCell cell;
    if (query_ && pgCell(query_, c, &cell)
        && (cell.type == PgType::Numeric || cell.type == PgType::Int8 || cell.type == PgType::Int4
            || cell.type == PgType::Int2)) {
        if (cell.null())
            return Decimal::fromMantissa(0, decimals);
        // the server's digits, sign and point, as the driver's text would hold them
        const char *t = cell.data();
        const int n = cell.size();
        QVarLengthArray<char16_t, 64> wide(n);
        for (int i = 0; i < n; ++i)
            wide[i] = char16_t(static_cast<unsigned char>(t[i]));
        const auto d = Decimal::parse(QStringView(wide.constData(), n));
        if (!d)
            throw DataError(QStringLiteral("Valor numérico inválido: %1").arg(QString::fromUtf8(t, n)));
        return d->rounded(decimals);
    }
    return db_->decimalFromSql(value(c), decimals);
}

QDate ResultRow::date(int c) const
{
    QDate out;
    if (stmt_ && sqlite3_column_type(stmt_, c) == SQLITE_TEXT
        && isoDate(sqlite3_column_text(stmt_, c), sqlite3_column_bytes(stmt_, c), &out))
        return out;
    PgCell cell;
    if (query_ && pgCell(query_, c, &cell) && cell.type == PgType::Date) {
        if (cell.null())
            return QDate();
        if (isoDate(reinterpret_cast<const unsigned char *>(cell.data()), cell.size(), &out))
            return out;
    }
    return db_->fromSql(FieldDef{QString(), FieldType::Date, 8, 0}, value(c)).toDate();
}

bool ResultRow::logical(int c) const
{
    if (stmt_ && sqlite3_column_type(stmt_, c) == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt_, c) != 0;
    PgCell cell;
    if (query_ && pgCell(query_, c, &cell) && cell.type == PgType::Bool)
        return !cell.null() && cell.data()[0] == 't';
    return db_->fromSql(FieldDef{QString(), FieldType::Logical, 1, 0}, value(c)).toBool();
}

int StatementCache::size() const
{
    return int(sqlite_ ? sqlite_->kept.size() : driver_->kept.size());
}

} // namespace fat::data
