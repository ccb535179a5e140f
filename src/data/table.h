#pragma once

#include "core/decimal.h"
#include "data/dictionary.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlQuery;

namespace fat::data {

class Database;

// The outcome of a write. Whatever the backend, a refusal is one of these kinds.
struct WriteResult
{
    enum class Kind { Ok, DuplicateKey, InsertRefused, UpdateRefused, DeleteRefused, Other };
    Kind kind = Kind::Ok;
    QString detail; // why (the rule's text, the index, the database's message)
    QString field;  // the field concerned, when one is (a number too wide for its field)
    bool forUser = false; // the detail is a text of the system's own, shown as it is

    bool ok() const { return kind == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    static WriteResult refused(Kind kind, const QString &detail, const QString &field = {})
    {
        return {kind, detail, field};
    }
    // A refusal whose detail is the message the user is told, whatever the window.
    static WriteResult told(Kind kind, const QString &text, const QString &field = {})
    {
        return {kind, text, field, true};
    }
};

// One row of a table: its surrogate id (0 until inserted) and application values by field
// name: QString (Character, Memo), Decimal (Numeric), QDate (Date), bool (Logical),
// qint64 (Integer).
class Row
{
public:
    Row() = default;
    qint64 id() const { return id_; }
    void setId(qint64 id) { id_ = id; }

    bool contains(const QString &field) const { return values_.contains(field); }
    QVariant value(const QString &field) const { return values_.value(field); }
    void set(const QString &field, const QVariant &value) { values_.insert(field, value); }
    void setDecimal(const QString &field, const Decimal &value) { set(field, QVariant::fromValue(value)); }

    QString text(const QString &field) const;
    Decimal decimal(const QString &field) const; // zero when unset
    QDate date(const QString &field) const;
    bool logical(const QString &field) const;
    qint64 integer(const QString &field) const;

    QStringList fieldNames() const { return values_.keys(); }

private:
    friend class Table; // normalises the values in place on a write
    qint64 id_ = 0;
    QHash<QString, QVariant> values_;
};

// The least text above every text that begins with `prefix` (byte order); empty when none.
QString prefixSuccessor(const QString &prefix);

// Conditions of a read. Values are application values, normalised as the field stores them
// (text cut to width and without trailing blanks), always bound as parameters.
class Filter
{
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, BeginsWith };
    struct Condition
    {
        QString field;
        Op op;
        QVariant value;
    };

    Filter &equal(const QString &field, const QVariant &value) { return add(field, Op::Equal, value); }
    // Explicit prefix search: the stored text starts with `prefix` (byte-wise).
    Filter &beginsWith(const QString &field, const QString &prefix) { return add(field, Op::BeginsWith, prefix); }
    Filter &add(const QString &field, Op op, const QVariant &value)
    {
        conditions.append({field, op, value});
        return *this;
    }
    // Order by these fields instead of the key (id breaks ties); "id" alone is table order.
    Filter &orderBy(const QStringList &fields) { order = fields; return *this; }
    Filter &descending(bool d = true) { desc = d; return *this; }
    Filter &limit(int n) { max = n; return *this; }
    // Leaves out the first n rows of the order (a page of a list); needs a limit.
    Filter &skip(int n) { offset = n; return *this; }
    // Only the rows that come after, or before, `row` in the ascending order (its order
    // fields, then id), whichever way the rows are read: a key query on the order's index.
    enum class Bound { None, After, Before };
    Filter &after(const Row &row) { return bounded(Bound::After, row); }
    Filter &before(const Row &row) { return bounded(Bound::Before, row); }
    Filter &bounded(Bound b, const Row &row)
    {
        bound = b;
        boundRow = row;
        return *this;
    }

    QList<Condition> conditions;
    QStringList order;
    bool desc = false;
    int max = -1;
    int offset = 0;
    Bound bound = Bound::None;
    Row boundRow;
};

// Access to one table of the installed dictionary. Reads are in key order; writes are checked
// against the dictionary (texts cut, numbers rounded, too-wide numbers refused), the unique
// keys, the delete rules and the rules of code, in one transaction joined with the caller's.
class Table
{
public:
    // Throws DataError when the table is not in db.dictionary().
    Table(Database &db, const QString &qualifiedName);

    const TableDef &def() const { return def_; }
    QString name() const { return def_.qualifiedName(); }

    // A row with every field blank (empty text, zero, empty date, false).
    Row blankRow() const;

    QList<Row> rows(const Filter &filter = {}) const;
    std::optional<Row> first(const Filter &filter = {}) const;
    // By the whole key, values in key order.
    std::optional<Row> find(const QVariantList &keyValues) const;
    std::optional<Row> byId(qint64 id) const;
    // Same, the row locked until the caller's transaction ends (PostgreSQL; on SQLite the
    // transaction's first write excludes the other writers).
    std::optional<Row> byIdForUpdate(qint64 id) const { return fetchById(id, true); }
    qint64 count(const Filter &filter = {}) const;

    // Inserts `row` (fields not set take blank values) and sets its id.
    WriteResult insert(Row &row);
    // Writes every field set in `row` to the row of row.id(); the values are normalised in `row`.
    WriteResult update(Row &row);
    WriteResult remove(qint64 id);
    // Adds each delta to its numeric field on the rows `where` picks (its conditions only) by
    // one UPDATE (field = field + delta), so that a change another station makes to the same
    // row meanwhile is never lost; the rows stay locked for the caller's transaction. `changed`
    // gets the rows changed: their id and the `returning` fields as they are after the change
    // (all zero deltas lock and read). Widths are not checked: the caller keeps values in range.
    WriteResult add(const QList<QPair<QString, Decimal>> &deltas, const Filter &where, QList<Row> *changed = nullptr,
                    const QStringList &returning = {});

    // The value as the field stores it: text cut to width without trailing blanks, numbers
    // rounded to the decimals. Throws DataError for an unknown field.
    QVariant normalised(const QString &field, const QVariant &value) const;
    // Same for a field definition; a value of the wrong kind (a double for a number, a text
    // that is no date) throws DataError. Widths of numbers are not checked here.
    static QVariant normalisedValue(const FieldDef &field, const QVariant &value);
    static QVariant blankValue(const FieldDef &field);

    // " WHERE ..." (or empty) for `filter`, appending the bound values to `binds`.
    QString whereClause(const Filter &filter, QVariantList &binds) const;

private:
    QString selectList() const;
    QString orderClause(const Filter &filter) const;
    QString boundClause(const Filter &filter, QVariantList &binds) const;
    Row readRow(const QSqlQuery &q) const;
    Row readRow(const QVariantList &values) const;
    // The row of `id` read through the write path's kept statement; `forUpdate` keeps it
    // locked for the transaction (PostgreSQL; SQLite's writer already excludes the others).
    std::optional<Row> fetchById(qint64 id, bool forUpdate = false) const;
    // The unique field lists (key and unique indexes), each once, with their statements.
    struct UniqueCheck
    {
        QStringList fields;
        QString sqlInsert; // no field NULL, any row
        QString sqlUpdate; // no field NULL, a row other than ?
    };
    const QList<UniqueCheck> &uniqueChecks() const;
    // Normalises and checks every field of `row`; `stored` gets the values as bound.
    WriteResult checkRow(Row &row, QVariantList *stored) const;
    // Whether a write needs a transaction level of its own: at the outside, on PostgreSQL
    // (a failed statement there spoils the whole transaction) and when a rule of code runs
    // (it may write). A single statement of SQLite inside a transaction is undone alone.
    bool needsOwnLevel(bool ruleRuns) const;
    WriteResult checkUnique(const Row &row) const;
    WriteResult checkDeleteRules(const Row &row) const;
    // A refusal of an update made without reading the row first: a row that is gone is
    // reported as gone, as when it is read first.
    WriteResult refusalOrGone(qint64 id, const WriteResult &refusal) const;
    WriteResult gone(qint64 id) const;
    struct HolderCheck
    {
        QString table;     // qualified holder
        QString database;
        QStringList fields; // the holder's fields
        QString sql;       // SELECT 1 FROM holder WHERE its fields = ? ... LIMIT 1
        QList<int> parentFields; // positions in def_.fields
    };
    const QList<HolderCheck> &holderChecks() const;
    // The row of `id` with only the fields its delete rules read.
    std::optional<Row> holderFields(qint64 id) const;
    WriteResult mapError(const QString &error, const QString &nativeCode, WriteResult::Kind fallback) const;

    Database &db_;
    TableDef def_;
    // Statement texts of the write path, made on first use.
    mutable QString insertSql_, updateSql_, deleteSql_, byIdSql_, byIdLockedSql_;
    mutable std::optional<QList<UniqueCheck>> uniqueChecks_;
    mutable std::optional<QList<HolderCheck>> holderChecks_;
    mutable QString holderFieldsSql_; // the fields the delete rules read, by id
};

} // namespace fat::data
