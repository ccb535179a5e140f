/*
 * Changes tables, columns and indexes on SQLite or PostgreSQL and records the result as rows in
 * three bookkeeping tables kept in each database. A change to a known table starts from a copy of
 * its definition in db_.dictionary(), edits the copy, runs the SQL and hands the copy to
 * writeStored, which rewrites the stored rows and then the dictionary in memory. SQL, stored rows
 * and commit share one Transaction. The bookkeeping tables must exist first, so
 * ensureStoredDictionary comes before anything that writes.
 */
#include "data/schema.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSqlQuery>

namespace fat::data {

namespace {

// Reserved index name for a table's key: the key is stored and built like an index, and alterField
// recognises it by this name when rebuilding.
const QString KeyIndexName = QStringLiteral("chave");

// Index names share one namespace per SQLite database or PostgreSQL schema, so the table name goes
// in front: index "chave" of table "nota" becomes "nota__chave", and other tables can have a
// "chave" too.
QString physicalIndexName(const QString &table, const QString &index)
{
    return table + QStringLiteral("__") + index;
}

// Converts an application value of `from` into one for `to`, as a type change must.
QVariant convertValue(const FieldDef &from, const FieldDef &to, const QVariant &v)
{
    // With the type unchanged only width or decimals can differ, and normalisedValue fits the
    // value to the new definition.
    if (from.type == to.type)
        return Table::normalisedValue(to, v);
    switch (to.type) {
    case FieldType::Character:
    case FieldType::Memo: {
        QString text;
        switch (from.type) {
        case FieldType::Numeric:
            // right-aligned in the width, as codes that were numbers are kept
            text = v.value<Decimal>().toString(from.decimals);
            // Only fixed-width text is padded; a memo takes the bare digits. The number 7 going
            // into width 4 becomes three spaces and "7". rightJustified does not cut here, so a
            // longer number reaches normalisedValue whole.
            if (to.type == FieldType::Character)
                text = text.rightJustified(to.width, u' ');
            break;
        case FieldType::Integer:
            text = QString::number(v.toLongLong());
            if (to.type == FieldType::Character)
                text = text.rightJustified(to.width, u' ');
            break;
        case FieldType::Date:
            text = v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
            break;
        case FieldType::Logical:
            text = v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
            break;
        default:
            text = v.toString();
        }
        return Table::normalisedValue(to, text);
    }
    // Both number types go through Decimal. A date has no branch here, so it leaves d at its
    // default.
    case FieldType::Numeric:
    case FieldType::Integer: {
        Decimal d;
        if (from.type == FieldType::Numeric)
            d = v.value<Decimal>();
        else if (from.type == FieldType::Integer)
            d = Decimal(v.toLongLong());
        else if (from.type == FieldType::Logical)
            d = Decimal(v.toBool() ? 1 : 0);
        else if (from.type == FieldType::Character || from.type == FieldType::Memo) {
            const QString t = v.toString().trimmed();
            bool tooLarge = false, tooLargeBr = false;
            auto p = Decimal::parse(t, Decimal::Format::Plain, &tooLarge);
            // The Brazilian form is tried only when the plain one fails, so a text that both
            // accept is read as plain. Text that neither can read, without being too large,
            // becomes the default Decimal instead of stopping the conversion.
            if (!p)
                p = Decimal::parseBr(t, &tooLargeBr);
            // A number too large is refused rather than turned into zero.
            if (!p && (tooLarge || tooLargeBr))
                throw DataError(QStringLiteral("O valor %1 excede a capacidade de um número").arg(t));
            d = p.value_or(Decimal());
        }
        if (to.type == FieldType::Integer)
            return QVariant::fromValue<qlonglong>(d.rounded(0).toInteger());
        // Rounds to the new decimals but does not check the width; alterField does that with
        // fitsField.
        return QVariant::fromValue(d.rounded(to.decimals));
    }
    case FieldType::Date: {
        if (from.type == FieldType::Character || from.type == FieldType::Memo) {
            const QString t = v.toString().trimmed();
            // The formats are tried in turn: "31/01/2024" matches the first, "20240131" the second
            // and "2024-01-31" the third. Text matching none gives a null date, not an error.
            QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
            if (!d.isValid())
                d = QDate::fromString(t, Qt::ISODate);
            return d.isValid() ? d : QDate();
        }
        return QDate();
    }
    // Any nonzero number counts as true, so 0.01 does as well; other types go as text to
    // normalisedValue.
    case FieldType::Logical:
        if (from.type == FieldType::Numeric)
            return !v.value<Decimal>().isZero();
        if (from.type == FieldType::Integer)
            return v.toLongLong() != 0;
        return Table::normalisedValue(to, v.toString());
    }
    return Table::blankValue(to);
}

} // namespace

// Gives the full column declaration. alterField compares these strings to decide whether a column
// must be replaced, so editing one changes that decision too. The NOT NULL DEFAULT parts let ADD
// COLUMN fill existing rows; dates are nullable because their blank is NULL. COLLATE "C" makes
// PostgreSQL compare text by bytes, as SQLite does by default. Width and decimals do not appear,
// so the engine does not enforce them.
QString Schema::columnType(const FieldDef &f) const
{
    const bool pg = db_.isPostgres();
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return pg ? QStringLiteral("TEXT COLLATE \"C\" NOT NULL DEFAULT ''") : QStringLiteral("TEXT NOT NULL DEFAULT ''");
    case FieldType::Numeric:
        return pg ? QStringLiteral("NUMERIC NOT NULL DEFAULT 0") : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case FieldType::Date:
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case FieldType::Logical:
        return pg ? QStringLiteral("BOOLEAN NOT NULL DEFAULT FALSE") : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case FieldType::Integer:
        return QStringLiteral("BIGINT NOT NULL DEFAULT 0");
    }
    return QStringLiteral("TEXT");
}

QString Schema::blankLiteralSql(const FieldDef &f) const
{
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return QStringLiteral("''");
    case FieldType::Date:
        return QStringLiteral("NULL");
    case FieldType::Logical:
        return db_.isPostgres() ? QStringLiteral("FALSE") : QStringLiteral("0");
    default:
        return QStringLiteral("0");
    }
}

// Can be repeated, since existing tables are left alone. The tables have no unique constraint: a
// single set of rows per table depends on writeStored deleting the old rows before inserting.
void Schema::ensureStoredDictionary(const QString &database)
{
    const QString db = sql::id(database);
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (tabela TEXT NOT NULL, campo TEXT NOT NULL, "
                            "tipo TEXT NOT NULL, largura INTEGER NOT NULL, decimais INTEGER NOT NULL, "
                            "posicao INTEGER NOT NULL, codigoitem INTEGER NOT NULL DEFAULT 0)")
                 .arg(db, sql::id(StoredFieldsTable)));
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (tabela TEXT NOT NULL, nome TEXT NOT NULL, "
                            "campos TEXT NOT NULL, unico INTEGER NOT NULL, chave INTEGER NOT NULL, "
                            "posicao INTEGER NOT NULL)")
                 .arg(db, sql::id(StoredIndexesTable)));
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (tabela TEXT NOT NULL, ordem INTEGER NOT NULL, "
                            "tabelafilha TEXT NOT NULL, campos TEXT NOT NULL, campospai TEXT NOT NULL)")
                 .arg(db, sql::id(StoredRulesTable)));
}

// The stored rows live in the same database as the table they describe and hold its bare name: for
// "fatura.nota", the rows with tabela "nota" are deleted from the three tables in "fatura".
void Schema::removeStored(const QString &table)
{
    const auto [db, t] = splitQualified(table);
    for (const QString &stored : {StoredFieldsTable, StoredIndexesTable, StoredRulesTable})
        db_.exec(QStringLiteral("DELETE FROM %1.%2 WHERE tabela = ?").arg(sql::id(db), sql::id(stored)), {t});
}

// Replaces everything stored about the table instead of patching it, so callers must pass the
// complete definition. The callers hold a Transaction open around this, which keeps the deletes,
// the inserts and their own table changes together.
void Schema::writeStored(const TableDef &def)
{
    Dictionary::validate(def);
    // statements prepared for the old layout must not outlive it (PostgreSQL keeps their types)
    db_.forgetStatements();
    removeStored(def.qualifiedName());
    const QString db = sql::id(def.database);
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields[i];
        // Positions are stored from 1, and the order is that of def.fields, not of the physical
        // columns. The last value flags fields listed in itemCodeFields.
        db_.exec(QStringLiteral("INSERT INTO %1.%2 (tabela, campo, tipo, largura, decimais, posicao, codigoitem) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(db, sql::id(StoredFieldsTable)),
                 {def.name, f.name, QString(typeLetter(f.type)), f.width, f.decimals, i + 1,
                  def.itemCodeFields.contains(f.name) ? 1 : 0});
    }
    const QString insertIndex = QStringLiteral("INSERT INTO %1.%2 (tabela, nome, campos, unico, chave, posicao) "
                                               "VALUES (?, ?, ?, ?, ?, ?)")
                                    .arg(db, sql::id(StoredIndexesTable));
    // The key is stored as an index row with chave 1 and posicao 0; the ordinary indexes follow
    // with chave 0 and positions from 1. Field lists are joined with commas in their order, which
    // matters for a composite index.
    if (!def.key.isEmpty())
        db_.exec(insertIndex, {def.name, KeyIndexName, def.key.join(u','), def.uniqueKey ? 1 : 0, 1, 0});
    for (int i = 0; i < def.indexes.size(); ++i) {
        const IndexDef &x = def.indexes[i];
        db_.exec(insertIndex, {def.name, x.name, x.fields.join(u','), x.unique ? 1 : 0, 0, i + 1});
    }
    for (int i = 0; i < def.deleteRules.size(); ++i) {
        const DeleteRule &r = def.deleteRules[i];
        db_.exec(QStringLiteral("INSERT INTO %1.%2 (tabela, ordem, tabelafilha, campos, campospai) VALUES (?, ?, ?, ?, ?)")
                     .arg(db, sql::id(StoredRulesTable)),
                 {def.name, i + 1, r.table, r.fields.join(u','), r.parentFields.join(u',')});
    }
    // Comes last, so that a throw from the statements above leaves the dictionary in memory with
    // the old definition.
    db_.dictionary().add(def);
}

// Asks the engine itself, unlike field() and fieldPosition(), which answer from the dictionary in
// memory. The hasDatabase test comes first because on SQLite the database name is part of the SQL,
// and an unattached one would be an error instead of a plain "no". On PostgreSQL,
// information_schema lists only what the connected role may access.
bool Schema::tableExists(const QString &table) const
{
    const auto [db, t] = splitQualified(table);
    if (!db_.hasDatabase(db))
        return false;
    QSqlQuery q = db_.isPostgres()
                      ? db_.exec(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? "
                                                "AND table_name = ?"),
                                 {db, t})
                      : db_.exec(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                                     .arg(sql::id(db)),
                                 {t});
    return q.next();
}

bool Schema::fieldExists(const QString &table, const QString &field) const
{
    const auto [db, t] = splitQualified(table);
    if (!db_.hasDatabase(db))
        return false;
    QSqlQuery q = db_.isPostgres()
                      ? db_.exec(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = ? "
                                                "AND table_name = ? AND column_name = ?"),
                                 {db, t, field})
                      : db_.exec(QStringLiteral("SELECT 1 FROM pragma_table_info(?, ?) WHERE name = ?"), {t, db, field});
    return q.next();
}

// Returns a copy, so changing it does not touch the dictionary; an unknown table and an unknown
// field both give nullopt.
std::optional<FieldDef> Schema::field(const QString &table, const QString &field) const
{
    const TableDef *def = db_.dictionary().table(table);
    if (!def)
        return std::nullopt;
    const FieldDef *f = def->field(field);
    if (!f)
        return std::nullopt;
    return *f;
}

int Schema::fieldPosition(const QString &table, const QString &field) const
{
    const TableDef *def = db_.dictionary().table(table);
    return def ? def->position(field) : 0;
}

// For the key, uniqueness comes from def.uniqueKey and index.unique is ignored. A unique index
// fails to build if the rows already hold duplicates.
void Schema::createIndexPhysical(const TableDef &def, const IndexDef &index, bool isKey)
{
    QStringList cols;
    for (const QString &f : index.fields)
        cols.append(sql::id(f));
    const QString unique = (isKey ? def.uniqueKey : index.unique) ? QStringLiteral("UNIQUE ") : QString();
    const QString idx = sql::id(physicalIndexName(def.name, index.name));
    // The two engines qualify different names: PostgreSQL places an index in its table's schema
    // and accepts no schema on the index name, while SQLite wants the database on the index and a
    // bare table name.
    if (db_.isPostgres())
        db_.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(unique, idx, sql::table(def.qualifiedName()), cols.join(u',')));
    else
        db_.exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                     .arg(unique, sql::id(def.database), idx, sql::id(def.name), cols.join(u',')));
}

void Schema::createTable(const TableDef &def)
{
    Dictionary::validate(def);
    if (!db_.hasDatabase(def.database))
        throw DataError(QStringLiteral("Base de dados ausente: %1").arg(def.database));
    Transaction t(db_);
    // The primary key is the added "id"; the table's own key is only an index, so def.fields must
    // not contain an "id". BY DEFAULT lets PostgreSQL accept explicit ids on insert, and
    // AUTOINCREMENT keeps SQLite from reusing the ids of deleted rows.
    QStringList cols{db_.isPostgres() ? QStringLiteral("\"id\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                      : QStringLiteral("\"id\" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const FieldDef &f : def.fields)
        cols.append(sql::id(f.name) + u' ' + columnType(f));
    db_.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(sql::table(def.qualifiedName()), cols.join(QStringLiteral(", "))));
    if (!def.key.isEmpty())
        createIndexPhysical(def, {KeyIndexName, def.key, def.uniqueKey}, true);
    for (const IndexDef &i : def.indexes)
        createIndexPhysical(def, i, false);
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::dropTable(const QString &table)
{
    Transaction t(db_);
    // Prepared statements are discarded before the DROP, as they may still refer to the table. Its
    // indexes go with it, so only the stored rows and the dictionary entry remain to be removed.
    db_.forgetStatements();
    db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sql::table(table)));
    removeStored(table);
    db_.dictionary().remove(table);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::addField(const QString &table, const FieldDef &field, int position)
{
    TableDef def = db_.dictionary().require(table);
    if (def.field(field.name))
        throw DataError(QStringLiteral("Campo %1 já existe em %2").arg(field.name, table));
    // Positions count from 1. With five fields, position 2 inserts at list index 1 and shifts the
    // old second field to third, while 0 or 6 appends. Only the dictionary follows this: ADD
    // COLUMN puts the physical column at the end.
    if (position <= 0 || position > def.fields.size())
        def.fields.append(field);
    else
        def.fields.insert(position - 1, field);
    Dictionary::validate(def);
    Transaction t(db_);
    db_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(sql::table(table), sql::id(field.name), columnType(field)));
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::alterField(const QString &table, const QString &fieldName, const FieldDef &newDefIn)
{
    TableDef def = db_.dictionary().require(table);
    const int pos = def.position(fieldName);
    if (pos == 0)
        throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(fieldName, table));
    const FieldDef oldDef = def.fields[pos - 1];
    FieldDef newDef = newDefIn;
    // The field keeps its name whatever newDefIn says; this method does not rename.
    newDef.name = fieldName;
    def.fields[pos - 1] = newDef;
    Dictionary::validate(def);

    Transaction t(db_);
    // Read every value through the old definition, convert, and check before writing anything.
    QList<QPair<qint64, QVariant>> values;
    {
        // The inner block destroys the query before the schema changes below, because SQLite can
        // refuse to drop an index while a SELECT is still open on the connection. All the
        // converted values are held in memory meanwhile.
        QSqlQuery q = db_.exec(QStringLiteral("SELECT \"id\", %1 FROM %2").arg(sql::id(fieldName), sql::table(table)));
        while (q.next()) {
            const QVariant v = convertValue(oldDef, newDef, db_.fromSql(oldDef, q.value(1)));
            // Only numeric targets are checked for fit, and one value that does not fit stops the
            // whole change. Text has already been through normalisedValue.
            if (newDef.type == FieldType::Numeric && !v.value<Decimal>().fitsField(newDef.width, newDef.decimals))
                throw DataError(QStringLiteral("%1.%2: o valor %3 não cabe em (%4,%5)")
                                    .arg(table, fieldName, v.value<Decimal>().toString())
                                    .arg(newDef.width)
                                    .arg(newDef.decimals));
            values.append({q.value(0).toLongLong(), v});
        }
    }
    QString column = fieldName;
    // Depends on the backend. Numeric to Logical keeps the column on SQLite, where both are
    // declared INTEGER, but swaps it on PostgreSQL. A change of width or decimals alone never
    // swaps; the values are then rewritten in place.
    const bool swap = columnType(oldDef) != columnType(newDef);
    const TableDef oldTable = db_.dictionary().require(table);
    QList<IndexDef> touched;
    if (swap) {
        // A new column of the new type takes the converted values; the old one goes.
        for (const IndexDef &i : oldTable.indexes)
            if (i.fields.contains(fieldName))
                touched.append(i);
        if (oldTable.key.contains(fieldName))
            touched.append({KeyIndexName, oldTable.key, oldTable.uniqueKey});
        // These indexes must go before the column does, since SQLite refuses to drop an indexed
        // column and PostgreSQL would drop its indexes silently.
        for (const IndexDef &i : std::as_const(touched))
            db_.exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                         .arg(sql::id(def.database), sql::id(physicalIndexName(def.name, i.name))));
        column = fieldName + QStringLiteral("__novo");
        db_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(sql::table(table), sql::id(column), columnType(newDef)));
    }
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"id\" = ?").arg(sql::table(table), sql::id(column));
    // Every row is written even without a swap, so that each value takes the form toSql gives it
    // under the new definition.
    for (const auto &[id, v] : std::as_const(values))
        db_.exec(update, {db_.toSql(newDef, v), QVariant::fromValue<qlonglong>(id)});
    if (swap) {
        db_.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(sql::table(table), sql::id(fieldName)));
        db_.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                     .arg(sql::table(table), sql::id(column), sql::id(fieldName)));
        // Rebuilt only after the rename, when the field name refers to the converted column.
        // Conversion can create duplicates: texts "1" and "01" both become the number 1, and a
        // unique index over them then fails, which stops the change before the commit.
        for (const IndexDef &i : std::as_const(touched))
            createIndexPhysical(def, i, i.name == KeyIndexName);
    }
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::dropField(const QString &table, const QString &field)
{
    TableDef def = db_.dictionary().require(table);
    const int pos = def.position(field);
    if (pos == 0)
        throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(field, table));
    if (def.key.contains(field))
        throw DataError(QStringLiteral("O campo %1 faz parte da chave de %2").arg(field, table));
    Transaction t(db_);
    // Runs backwards because removeAt shifts the later entries. An index is removed whole even if
    // the field is just one of several in it, and this must precede DROP COLUMN, which SQLite
    // refuses on an indexed column.
    for (qsizetype i = def.indexes.size() - 1; i >= 0; --i) {
        if (def.indexes[i].fields.contains(field)) {
            db_.exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                         .arg(sql::id(def.database), sql::id(physicalIndexName(def.name, def.indexes[i].name))));
            def.indexes.removeAt(i);
        }
    }
    def.fields.removeAt(pos - 1);
    def.itemCodeFields.removeAll(field);
    // The rules checked are those of this table, where parentFields names its own columns.
    for (DeleteRule &r : def.deleteRules)
        if (r.parentFields.contains(field))
            throw DataError(QStringLiteral("O campo %1 é usado por uma regra de exclusão de %2").arg(field, table));
    db_.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(sql::table(table), sql::id(field)));
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::createIndex(const QString &table, const IndexDef &index)
{
    TableDef def = db_.dictionary().require(table);
    for (const IndexDef &i : def.indexes)
        if (i.name == index.name)
            throw DataError(QStringLiteral("Índice %1 já existe em %2").arg(index.name, table));
    def.indexes.append(index);
    Dictionary::validate(def);
    Transaction t(db_);
    // A unique index over rows with duplicates fails here, before anything is stored.
    createIndexPhysical(def, index, false);
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

void Schema::dropIndex(const QString &table, const QString &index)
{
    TableDef def = db_.dictionary().require(table);
    Transaction t(db_);
    for (qsizetype i = def.indexes.size() - 1; i >= 0; --i)
        if (def.indexes[i].name == index)
            def.indexes.removeAt(i);
    // A name missing from the definition is not an error, as IF EXISTS lets the statement pass.
    // The name comes straight from the caller, so checkedIdentifier sees it before it is joined to
    // the table name.
    db_.exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                 .arg(sql::id(def.database), sql::id(physicalIndexName(def.name, checkedIdentifier(index)))));
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

// Touches only the bookkeeping: no constraint or trigger is created in the database. The list
// replaces the old one whole, so an empty list clears the rules.
void Schema::setDeleteRules(const QString &table, const QList<DeleteRule> &rules)
{
    TableDef def = db_.dictionary().require(table);
    def.deleteRules = rules;
    Transaction t(db_);
    writeStored(def);
    if (!t.commit())
        throw DataError(t.error());
}

} // namespace fat::data
