// Writing rows through the storage layer (Table::insert, update and remove, every check
// included) against the bare SQL of the same INSERT, UPDATE and DELETE statements, each
// prepared once, in the same run and on the same connection. Both write the same rows into
// the same emptied table inside one transaction per phase; the rounds alternate bare and
// layer and the medians are printed.

#include "benchutil.h"
#include "generator.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>

using namespace fat::data;
using fat::Decimal;
using namespace fatbench;

namespace {

// The rows of `table` the benchmark inserts.
QList<Row> makeRows(const TableDef &def, int count)
{
    // A new default RowMaker on each call, so the rows of one table do not depend on which tables
    // were made before it.
    RowMaker maker;
    QList<Row> rows;
    rows.reserve(count);
    const QString table = def.qualifiedName();
    for (int i = 0; i < count; ++i) {
        if (table == u"geral.forneced")
            rows.append(maker.supplier(def, i));
        else if (table == u"geral.clientes")
            rows.append(maker.customer(def, i));
        else if (table == u"geral.material")
            rows.append(maker.material(def, i));
        else {
            // a table keyed on one number or text: the key counts the rows
            Row r = maker.generic(def);
            // Only the first key column is numbered. Row 0 gets Decimal(1) or the text "1", row 1
            // gets 2, and so on, which keeps the keys distinct within the emptied table. Without a
            // matching field the generic row is used as it came.
            const FieldDef *key = def.field(def.key.value(0));
            if (key)
                r.set(key->name, key->type == FieldType::Numeric ? QVariant::fromValue(Decimal(i + 1))
                                                                 : QVariant(QString::number(i + 1)));
            rows.append(r);
        }
    }
    return rows;
}

// Turns a false return from the driver into a DataError, so a failed BEGIN or COMMIT stops the run
// instead of giving a meaningless time.
void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw DataError(q.lastError().text());
}

// Called outside the timed phases, so emptying the table does not count in either result.
void clear(Database &db, const QString &table)
{
    db.exec(QStringLiteral("DELETE FROM ") + fat::data::sql::table(table));
}

// SQLite's own interface: prepare once, bind, step, reset.
double bareSqlite(Database &db, const QString &sql, const QList<QVariantList> &values, QList<qint64> *ids = nullptr)
{
    // The QVariant holds a sqlite3 pointer, so constData gives the address of that pointer and one
    // more dereference is needed. The handle still belongs to the Qt connection and must not be
    // closed here.
    const QVariant handle = db.connection().driver()->handle();
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    Stopwatch watch;
    const auto check = [h](int rc, int want) {
        if (rc != want)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(h)));
    };
    // IMMEDIATE takes the write lock at once instead of at the first write. BEGIN, the prepare and
    // COMMIT all fall within the measured time, as the transaction does in layer().
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr), SQLITE_OK);
    for (const QVariantList &row : values) {
        // SQLite numbers parameters from 1, so row[0] goes to parameter 1.
        for (int i = 0; i < row.size(); ++i) {
            const QVariant &v = row[i];
            // A null QString becomes SQL NULL in the next branch, while an empty but non-null one
            // is stored as empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, which is
            // needed because t is gone before the statement is stepped.
            if (v.typeId() == QMetaType::QString && !v.toString().isNull()) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::QString) {
                sqlite3_bind_null(stmt, i + 1);
            } else if (v.typeId() == QMetaType::Bool) {
                sqlite3_bind_int64(stmt, i + 1, v.toBool() ? 1 : 0);
            } else {
                // All that is neither text nor bool is bound as a 64-bit integer, including the
                // row ids that run() appends for UPDATE and DELETE.
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            }
        }
        // These statements return no rows, so SQLITE_DONE is the one good result; a constraint
        // failure, for example, throws with SQLite's message.
        check(sqlite3_step(stmt), SQLITE_DONE);
        // Has to be read before the next insert on this connection replaces it. For UPDATE and
        // DELETE no list is passed and the value is dropped.
        const qint64 id = sqlite3_last_insert_rowid(h);
        if (ids)
            ids->append(id);
        // A statement must be reset before new values can be bound. The old bindings survive the
        // reset, but each row binds all its parameters again.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    return watch.seconds();
}

// The same INSERT the layer issues, prepared once, values already in stored form: SQLite's
// own interface (the id from the connection), or on PostgreSQL the driver's prepared
// statement with RETURNING "id".
double bareInsert(Database &db, const TableDef &def, const QList<QVariantList> &values, QList<qint64> *ids)
{
    // Columns and marks follow def.fields, the same order in which run() lays out each value list;
    // changing one order without the other would put values in the wrong columns. Three fields
    // give "VALUES (?,?,?)".
    QStringList cols, marks;
    for (const FieldDef &f : def.fields) {
        cols.append(fat::data::sql::id(f.name));
        marks.append(QStringLiteral("?"));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(fat::data::sql::table(def.qualifiedName()), cols.join(u','), marks.join(u','));
    if (!db.isPostgres())
        return bareSqlite(db, sql, values, ids);
    Stopwatch watch;
    // BEGIN and COMMIT run on their own query object, so the prepared statement in q is left
    // alone.
    QSqlQuery tx(db.connection());
    exec(tx, db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    // RETURNING makes each insert produce one row, which is why a missing row counts as a failure
    // below, just like a failed exec.
    if (!q.prepare(sql + QStringLiteral(" RETURNING \"id\"")))
        throw DataError(q.lastError().text());
    for (const QVariantList &row : values) {
        // Unlike SQLite's own interface, bindValue counts positions from 0.
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        if (!q.exec() || !q.next())
            throw DataError(q.lastError().text());
        ids->append(q.value(0).toLongLong());
        // Releases the result of this row but keeps the statement prepared for the next one.
        q.finish();
    }
    exec(tx, QStringLiteral("COMMIT"));
    return watch.seconds();
}

// Any other statement of the same work, prepared once and run per row in one transaction.
double bareStatements(Database &db, const QString &sql, const QList<QVariantList> &values)
{
    // Each value list must match the question marks of the statement in number and order. No ids
    // come back from here, since UPDATE and DELETE work on ids collected by bareInsert.
    if (!db.isPostgres())
        return bareSqlite(db, sql, values);
    Stopwatch watch;
    QSqlQuery tx(db.connection());
    exec(tx, QStringLiteral("BEGIN"));
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DataError(q.lastError().text());
    for (const QVariantList &row : values) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        if (!q.exec())
            throw DataError(q.lastError().text());
    }
    exec(tx, QStringLiteral("COMMIT"));
    return watch.seconds();
}

// Through the storage layer, one transaction around all the rows: each row's write is
// what a window's save does inside its caller's transaction.
template<typename Write>
double layer(Database &db, const QString &table, QList<Row> &rows, Write write)
{
    // Looking up the table, opening the transaction and committing it are all inside the measured
    // time. The rows are taken by non-const reference so that what a write changes in a row, such
    // as its id, stays with the caller for the later phases. The first failed write throws, and
    // the commit is then never reached.
    Stopwatch watch;
    Table t = db.table(table);
    Transaction tx(db);
    for (Row &row : rows) {
        const WriteResult r = write(t, row);
        if (!r)
            throw DataError(r.detail);
    }
    if (!tx.commit())
        throw DataError(tx.error());
    return watch.seconds();
}

// The rows as an edit leaves them: every field given, the name changed.
QList<Row> edited(QList<Row> rows, const QString &field)
{
    // The list is a copy, so the caller's rows keep their old names. At most 20 characters of the
    // old text plus the 11 of the suffix give 31 at the longest; rows without the field stay as
    // they are.
    for (Row &r : rows)
        if (r.contains(field))
            r.set(field, r.text(field).left(20) + QStringLiteral(" (alterado)"));
    return rows;
}

// For each table the rows are made once and reused in all rounds, so both ways write identical
// data. Preparing rows and values happens outside the timed functions.
void run(const QString &pgAdmin, const QStringList &tables, int count, int rounds)
{
    // Declared before the database, so it is destroyed after it: the connection closes first, then
    // the scratch installation goes.
    ScratchInstallation scratch(pgAdmin);
    Database db(scratch.installation());
    tables::ensureLegacyTables(db);
    std::printf("%s, %d rows, %d rounds (medians):\n", qPrintable(scratch.backendName()), count, rounds);
    for (const QString &table : tables) {
        // An undeclared table is reported and skipped, so the remaining tables are still measured.
        if (!db.dictionary().contains(table)) {
            std::printf("%-40s not declared in this installation\n", qPrintable(table));
            continue;
        }
        const TableDef def = db.dictionary().require(table);
        const QList<Row> rows = makeRows(def, count);
        QList<QVariantList> stored;
        stored.reserve(rows.size());
        // Fields a row lacks get the blank value, so each question mark has a value. Converting
        // here keeps this work out of the bare timings.
        for (const Row &r : rows) {
            QVariantList v;
            for (const FieldDef &f : def.fields)
                v.append(db.toSql(f, r.contains(f.name) ? r.value(f.name) : Table::blankValue(f)));
            stored.append(v);
        }
        // The same edit by bare SQL: every column set, by id.
        const QString nameField = def.field(QStringLiteral("nome")) ? QStringLiteral("nome") : def.fields.first().name;
        QStringList sets;
        for (const FieldDef &f : def.fields)
            sets.append(fat::data::sql::id(f.name) + QStringLiteral(" = ?"));
        // The id is the last parameter, after all the columns: with three fields it is the fourth.
        // The loop that builds the updates appends it in that place.
        const QString updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = ?")
                                      .arg(fat::data::sql::table(table), sets.join(u','));
        const QString deleteSql = QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?").arg(fat::data::sql::table(table));
        QList<double> insLayer, insBare, updLayer, updBare, delLayer, delBare;
        for (int round = 0; round < rounds; ++round) {
            clear(db, table);
            QList<qint64> ids;
            // ids[i] is the id of row i, because bareInsert appends them in row order; the updates
            // and deletes below rely on this.
            insBare.append(bareInsert(db, def, stored, &ids));
            QList<QVariantList> updates, deletes;
            // Rebuilt in each round because the inserted rows are given their ids anew.
            const QList<Row> changed = edited(rows, nameField);
            for (int i = 0; i < changed.size(); ++i) {
                QVariantList v;
                for (const FieldDef &f : def.fields)
                    v.append(db.toSql(f, changed[i].contains(f.name) ? changed[i].value(f.name) : Table::blankValue(f)));
                v.append(QVariant::fromValue<qlonglong>(ids[i]));
                updates.append(v);
                deletes.append({QVariant::fromValue<qlonglong>(ids[i])});
            }
            // The update has to come before the delete, since both address the same rows by id.
            updBare.append(bareStatements(db, updateSql, updates));
            delBare.append(bareStatements(db, deleteSql, deletes));

            clear(db, table);
            // A copy, so the ids and other changes of this round never reach the shared rows. The
            // insert works on the copy, edited() carries its rows on, and the update and remove
            // then find them by id.
            QList<Row> mine = rows;
            insLayer.append(layer(db, table, mine, [](Table &t, Row &r) { return t.insert(r); }));
            QList<Row> mineChanged = edited(mine, nameField);
            updLayer.append(layer(db, table, mineChanged, [](Table &t, Row &r) { return t.update(r); }));
            delLayer.append(layer(db, table, mineChanged, [](Table &t, Row &r) { return t.remove(r.id()); }));
        }
        // Each list holds one time per round, so with three rounds the middle one counts and a
        // single slow round does not distort the result.
        printVersus(QStringLiteral("insert %1").arg(table), median(insLayer), median(insBare), count);
        printVersus(QStringLiteral("update %1").arg(table), median(updLayer), median(updBare), count);
        printVersus(QStringLiteral("delete %1").arg(table), median(delLayer), median(delBare), count);
    }
}

} // namespace

// Without options only SQLite is measured; with --pg PostgreSQL follows it, and --pg-only leaves
// out the SQLite part. A DataError in either run ends the program with code 1, so a failure on
// SQLite also keeps the PostgreSQL run from starting.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Inserts rows through the storage layer and by bare SQL of the same statements, and prints both."));
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows per table (50000)."),
                                        QStringLiteral("n"), QStringLiteral("50000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds of each (3)."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption tableOption(QStringLiteral("table"),
                                         QStringLiteral("Qualified table (repeatable; default geral.forneced, "
                                                        "geral.natopera, geral.material)."),
                                         QStringLiteral("table"));
    const QCommandLineOption pgOption(QStringLiteral("pg"),
                                      QStringLiteral("Also on PostgreSQL: a libpq connection string of a user that "
                                                     "may create databases (a scratch database is made and dropped)."),
                                      QStringLiteral("conninfo"));
    const QCommandLineOption onlyPgOption(QStringLiteral("pg-only"), QStringLiteral("Skip the SQLite run."));
    parser.addOptions({rowsOption, roundsOption, tableOption, pgOption, onlyPgOption});
    parser.process(app);

    QStringList tables = parser.values(tableOption);
    if (tables.isEmpty())
        tables = {QStringLiteral("geral.forneced"), QStringLiteral("geral.natopera"), QStringLiteral("geral.material")};
    // Zero, a negative number or text that is not a number becomes 1, so there is at least one row
    // to write and one time to take a median of.
    const int count = std::max(1, parser.value(rowsOption).toInt());
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    try {
        if (!parser.isSet(onlyPgOption))
            run(QString(), tables, count, rounds);
        if (parser.isSet(pgOption))
            run(parser.value(pgOption), tables, count, rounds);
    } catch (const DataError &e) {
        std::fprintf(stderr, "bench-insert: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
