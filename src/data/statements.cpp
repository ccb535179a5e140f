#include "data/statements_p.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

} // namespace

struct StatementCache::Sqlite
{
    sqlite3 *db = nullptr;
    QHash<QString, sqlite3_stmt *> kept;

    ~Sqlite() { forget(); }

    void forget()
    {
        for (sqlite3_stmt *s : std::as_const(kept))
            sqlite3_finalize(s);
        kept.clear();
    }

    void fail(const QString &sql, int code, SqlFailure *failure) const
    {
        if (!failure)
            return;
        failure->nativeCode = QString::number(code);
        failure->message = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" [") + failure->nativeCode
                           + QStringLiteral("] (") + sql + u')';
        failure->duplicate = (code & 0xff) == SQLITE_CONSTRAINT && isDuplicateCode(failure->nativeCode);
    }

    void drop(const QString &sql)
    {
        if (sqlite3_stmt *s = kept.take(sql))
            sqlite3_finalize(s);
    }

    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure)
    {
        sqlite3_stmt *stmt = kept.value(sql);
        if (!stmt) {
            if (kept.size() >= MaxKept)
                forget();
            const QByteArray text = sql.toUtf8();
            const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                              nullptr);
            if (rc != SQLITE_OK) {
                fail(sql, sqlite3_extended_errcode(db), failure);
                sqlite3_finalize(stmt);
                return false;
            }
            kept.insert(sql, stmt);
        }
        if (sqlite3_bind_parameter_count(stmt) != values.size()) {
            if (failure) {
                failure->message = QStringLiteral("Parameter count mismatch (%1)").arg(sql);
                failure->nativeCode.clear();
                failure->duplicate = false;
            }
            return false;
        }
        // Texts are bound as UTF-8 without a further copy: `utf8` holds them until the reset.
        QVarLengthArray<QByteArray, 64> utf8;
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
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!rows)
                continue;
            const int n = sqlite3_column_count(stmt);
            QVariantList row;
            row.reserve(n);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.append(QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    row.append(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT: {
                    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                    row.append(QString::fromUtf8(t, sqlite3_column_bytes(stmt, c)));
                    break;
                }
                case SQLITE_BLOB: {
                    const auto *b = static_cast<const char *>(sqlite3_column_blob(stmt, c));
                    row.append(QByteArray(b, sqlite3_column_bytes(stmt, c)));
                    break;
                }
                default:
                    row.append(QVariant());
                }
            }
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
};

struct StatementCache::Driver
{
    QSqlDatabase connection;
    QHash<QString, std::shared_ptr<QSqlQuery>> kept;
    // Failed statements wait for the next statement that succeeds (a rollback at the
    // latest): freeing them inside a spoilt PostgreSQL transaction would fail.
    QList<std::shared_ptr<QSqlQuery>> retired;
    qint64 changes = 0;

    bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows, SqlFailure *failure)
    {
        std::shared_ptr<QSqlQuery> q = kept.value(sql);
        bool ok = true;
        if (!q && values.isEmpty()) {
            // transaction control cannot be prepared on the server: sent as it is
            q = std::make_shared<QSqlQuery>(connection);
            q->setForwardOnly(true);
            ok = q->exec(sql);
        } else {
            if (!q) {
                if (kept.size() >= MaxKept)
                    kept.clear();
                q = std::make_shared<QSqlQuery>(connection);
                q->setForwardOnly(true);
                ok = q->prepare(sql);
                if (ok)
                    kept.insert(sql, q);
            }
            if (ok) {
                for (int i = 0; i < values.size(); ++i)
                    q->bindValue(i, values[i]);
                ok = q->exec();
            }
        }
        if (!ok) {
            const QSqlError e = q->lastError();
            if (failure) {
                failure->nativeCode = e.nativeErrorCode();
                failure->message = e.text() + QStringLiteral(" [") + e.nativeErrorCode() + QStringLiteral("] (") + sql + u')';
                failure->duplicate = isDuplicateCode(e.nativeErrorCode());
            }
            if (kept.remove(sql))
                retired.append(q);
            return false;
        }
        retired.clear();
        changes = q->numRowsAffected();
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

void StatementCache::forget()
{
    if (sqlite_)
        sqlite_->forget();
    else
        driver_->kept.clear();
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

int StatementCache::size() const
{
    return int(sqlite_ ? sqlite_->kept.size() : driver_->kept.size());
}

} // namespace fat::data
