/*
 * Builds and runs the SQL that reads and writes one table of the dictionary, turning application
 * values into bound parameters and result columns back into a Row. A read goes from a Filter
 * through whereClause and orderClause to readRow, and reports failure by throwing DataError. The
 * writes catch DataError and answer with a WriteResult; insert and update normalise the row, ask
 * the rule of code, look for duplicates, run the statement and then commit. Placeholders, bound
 * values and result columns are matched by position alone, so the loops that produce them must
 * keep the same field order. Statement texts and checks are made on first use and kept in the
 * Table.
 */
#include "data/table.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"
#include "data/statements_p.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fat::data {

QString Row::text(const QString &field) const { return value(field).toString(); }

// Takes a Decimal as it is and otherwise accepts what converts to a whole number. Text "12" gives
// 12, while "12.5" fails the conversion and gives zero; nothing is thrown, unlike toDecimal on the
// write path.
Decimal Row::decimal(const QString &field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    // An unset field arrives as an invalid QVariant, which counts as null and ends here.
    if (v.isNull())
        return Decimal();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? Decimal(n) : Decimal();
}

QDate Row::date(const QString &field) const { return value(field).toDate(); }
bool Row::logical(const QString &field) const { return value(field).toBool(); }
qint64 Row::integer(const QString &field) const
{
    // Numeric fields come back as Decimal, which QVariant cannot convert on its own.
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toInteger();
    return v.toLongLong();
}

namespace {

// Cuts first and strips afterwards, because the cut can expose a blank: "ABCD EF" at width 5
// becomes "ABCD " and then "ABCD". A width of zero or less means no cut, and of trailing white
// space just the space character is removed.
QString cutText(const QString &text, int width)
{
    QString s = width > 0 ? text.left(width) : text;
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    // A null QString becomes an empty one, the same form blankValue gives, so blank text has a
    // single form.
    if (s.isNull())
        s = QStringLiteral("");
    return s;
}

// Converts what can be turned into a Decimal exactly; null and blank text count as zero. A type
// not listed in the switch, such as double or an unsigned 64-bit integer, reaches the throw at the
// end, as does text that does not parse.
Decimal toDecimal(const FieldDef &field, const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    if (value.isNull() || !value.isValid())
        return Decimal();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return Decimal(value.toLongLong());
    case QMetaType::Bool:
        return Decimal(value.toBool() ? 1 : 0);
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return Decimal();
        if (auto d = Decimal::parse(t))
            return *d;
        break;
    }
    default:
        break;
    }
    // A double would carry binary rounding into money: refuse it.
    throw DataError(QStringLiteral("Valor não numérico para o campo %1: %2").arg(field.name, value.toString()));
}

// Null and blank text give the null QDate, which stands for the empty date. A QDateTime is neither
// of the two accepted types and is refused.
QDate toDate(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return QDate();
        // ISO form is tried first, then day/month/year, so "2024-03-05" and "05/03/2024" both give
        // 5 March 2024.
        QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    }
    throw DataError(QStringLiteral("Data inválida para o campo %1: %2").arg(field.name, value.toString()));
}

// Each operator text holds one placeholder, so the caller must append exactly one value to its
// binds. BeginsWith has no operator and yields an empty text; whereClause deals with it before
// calling here.
QString sqlOp(Filter::Op op)
{
    switch (op) {
    case Filter::Op::Equal: return QStringLiteral(" = ?");
    case Filter::Op::NotEqual: return QStringLiteral(" <> ?");
    case Filter::Op::Less: return QStringLiteral(" < ?");
    case Filter::Op::LessOrEqual: return QStringLiteral(" <= ?");
    case Filter::Op::Greater: return QStringLiteral(" > ?");
    case Filter::Op::GreaterOrEqual: return QStringLiteral(" >= ?");
    case Filter::Op::BeginsWith: break;
    }
    return QString();
}

} // namespace

// The least text greater than every text that begins with `prefix`, in byte order (which is
// code-point order in UTF-8): its last character raised by one, after dropping trailing
// characters that cannot be raised. Empty when there is none.
QString prefixSuccessor(const QString &prefix)
{
    // Works on whole code points, since raising one half of a UTF-16 surrogate pair could give
    // invalid text.
    std::u32string points = prefix.toStdU32String();
    while (!points.empty()) {
        char32_t &last = points.back();
        // "AB" becomes "AC", so every text beginning with "AB" lies at or above "AB" and below
        // "AC". A last character of U+10FFFF cannot be raised, so it is dropped and the one before
        // it is raised instead.
        if (last < 0x10FFFF) {
            ++last;
            if (last >= 0xD800 && last <= 0xDFFF)
                last = 0xE000; // no surrogate is a character of its own
            return QString::fromStdU32String(points);
        }
        points.pop_back();
    }
    return {};
}

// Gives the same forms as normalisedValue, so a field left unset and one given an empty value are
// stored alike. The numeric zero carries the field's own number of decimals.
QVariant Table::blankValue(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return QStringLiteral("");
    case FieldType::Numeric:
        return QVariant::fromValue(Decimal::fromMantissa(0, field.decimals));
    case FieldType::Date:
        return QDate();
    case FieldType::Logical:
        return false;
    case FieldType::Integer:
        return QVariant::fromValue<qlonglong>(0);
    }
    return {};
}

QVariant Table::normalisedValue(const FieldDef &field, const QVariant &value)
{
    switch (field.type) {
    case FieldType::Character:
        return cutText(value.toString(), field.width);
    // A memo has no width to be cut to, and its trailing blanks are kept, unlike those of a
    // Character field.
    case FieldType::Memo: {
        QString s = value.toString();
        if (s.isNull())
            s = QStringLiteral("");
        return s;
    }
    case FieldType::Numeric:
        return QVariant::fromValue(toDecimal(field, value).rounded(field.decimals));
    case FieldType::Date:
        return toDate(field, value);
    case FieldType::Logical:
        // Text is judged by this list instead of QVariant's own conversion, which would take "N"
        // for true because it is neither empty, "0" nor "false". Case and surrounding blanks do
        // not matter, and text outside the list is false.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toUpper();
            return t == u"S" || t == u"T" || t == u".T." || t == u"Y" || t == u"1";
        }
        return value.toBool();
    case FieldType::Integer:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return QVariant::fromValue<qlonglong>(value.value<Decimal>().toInteger());
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    }
    return value;
}

// The definition is copied, so the statement texts kept later stay in step with it for the life of
// this object. The database is held by reference and must outlive the Table.
Table::Table(Database &db, const QString &qualifiedName) : db_(db), def_(db.dictionary().require(qualifiedName)) {}

QVariant Table::normalised(const QString &field, const QVariant &value) const
{
    const FieldDef *f = def_.field(field);
    if (!f)
        throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(field, name()));
    return normalisedValue(*f, value);
}

Row Table::blankRow() const
{
    Row r;
    for (const FieldDef &f : def_.fields)
        r.set(f.name, blankValue(f));
    return r;
}

// The id comes first and the fields follow in definition order. Both readRow overloads rely on
// this: column 0 is the id and column i + 1 is def_.fields[i].
QString Table::selectList() const
{
    QStringList cols{sql::id(QStringLiteral("id"))};
    for (const FieldDef &f : def_.fields)
        cols.append(sql::id(f.name));
    return cols.join(QStringLiteral(", "));
}

// Joins the conditions with AND, appending to `binds` in the same order as the placeholders appear
// in the text. Values already in `binds` are left in front, which add relies on for its SET part.
// Order, limit and offset are not handled here.
QString Table::whereClause(const Filter &filter, QVariantList &binds) const
{
    QStringList parts;
    for (const Filter::Condition &c : filter.conditions) {
        // The id is not looked up among the dictionary's fields, so it is treated before that
        // look-up and bound as a plain integer.
        if (c.field == u"id") {
            if (c.op == Filter::Op::BeginsWith)
                throw DataError(QStringLiteral("Busca por início no campo id"));
            parts.append(sql::id(c.field) + sqlOp(c.op));
            binds.append(QVariant::fromValue<qlonglong>(c.value.toLongLong()));
            continue;
        }
        const FieldDef *f = def_.field(c.field);
        if (!f)
            throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(c.field, name()));
        // The prefix keeps its trailing blanks, unlike a value compared with Equal. "AB " becomes
        // the range from "AB " up to "AB!", so a stored "AB" does not match it.
        if (c.op == Filter::Op::BeginsWith) {
            if (f->type != FieldType::Character && f->type != FieldType::Memo)
                throw DataError(QStringLiteral("Busca por início num campo que não é texto: %1").arg(c.field));
            QString prefix = c.value.toString();
            if (f->type == FieldType::Character)
                prefix = prefix.left(f->width);
            if (prefix.isEmpty())
                continue; // every text begins with nothing
            // A range on the stored bytes, so the field's index answers it (the text columns
            // compare byte-wise on both backends).
            parts.append(sql::id(f->name) + QStringLiteral(" >= ?"));
            binds.append(prefix);
            // Without a successor there is no upper limit to give, and the lower bound alone
            // already picks the right rows.
            if (const QString above = prefixSuccessor(prefix); !above.isEmpty()) {
                parts.append(sql::id(f->name) + QStringLiteral(" < ?"));
                binds.append(above);
            }
            continue;
        }
        // The value is normalised before the test so that null, blank text and a null QDate all
        // count as the empty date. Text that is no date throws here.
        if (f->type == FieldType::Date && normalisedValue(*f, c.value).toDate().isNull()) {
            // the empty date is NULL, which = never matches
            if (c.op == Filter::Op::Equal)
                parts.append(sql::id(f->name) + QStringLiteral(" IS NULL"));
            else if (c.op == Filter::Op::NotEqual)
                parts.append(sql::id(f->name) + QStringLiteral(" IS NOT NULL"));
            else
                throw DataError(QStringLiteral("Comparação com data vazia: %1").arg(c.field));
            continue;
        }
        parts.append(sql::id(f->name) + sqlOp(c.op));
        binds.append(db_.toSql(*f, c.value));
    }
    // Comes after the conditions because its values must follow theirs in `binds`.
    if (filter.bound != Filter::Bound::None)
        parts.append(boundClause(filter, binds));
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Picks the rows past filter.boundRow in the order's own terms, which lets a list continue from a
// known row without counting over the earlier ones. The boundRow must carry its id and a value for
// each order field.
QString Table::boundClause(const Filter &filter, QVariantList &binds) const
{
    // (a > ?) OR (a = ? AND b > ?) OR ... OR (a = ? AND b = ? AND id > ?), the order's
    // fields then id, so the order's index answers it.
    const QString op = filter.bound == Filter::Bound::After ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    QStringList fields;
    // An "id" named in the order is taken out and put back once at the end, so the comparison ends
    // on a unique value and rows with equal order fields are neither repeated nor passed over.
    for (const QString &f : filter.order.isEmpty() ? def_.key : filter.order)
        if (f != u"id")
            fields.append(f);
    fields.append(QStringLiteral("id"));
    // Must be called right after its term is written, in the same sequence, since nothing but
    // position ties a value to its placeholder.
    const auto bind = [&](const QString &field) {
        if (field == u"id")
            binds.append(QVariant::fromValue<qlonglong>(filter.boundRow.id()));
        else {
            const FieldDef *f = def_.field(field);
            if (!f)
                throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(field, name()));
            binds.append(db_.toSql(*f, filter.boundRow.value(field)));
        }
    };
    QStringList alternatives;
    // Alternative i fixes the first i fields as equal and compares the next one. With the order a,
    // b this makes three alternatives over a, b and id, taking 1 + 2 + 3 = 6 bound values, with
    // the value of a bound three times.
    for (int i = 0; i < fields.size(); ++i) {
        QStringList terms;
        for (int k = 0; k < i; ++k) {
            terms.append(sql::id(fields[k]) + QStringLiteral(" = ?"));
            bind(fields[k]);
        }
        terms.append(sql::id(fields[i]) + op);
        bind(fields[i]);
        alternatives.append(u'(' + terms.join(QStringLiteral(" AND ")) + u')');
    }
    return u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
}

// The direction applies to every field and to id alike, so descending is the exact reverse of
// ascending. The bound keeps its ascending sense: before(row) read in descending order starts with
// the rows nearest to that row.
QString Table::orderClause(const Filter &filter) const
{
    const QStringList fields = filter.order.isEmpty() ? def_.key : filter.order;
    const QString dir = filter.desc ? QStringLiteral(" DESC") : QString();
    QStringList parts;
    for (const QString &f : fields) {
        if (f != u"id" && !def_.field(f))
            throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(f, name()));
        if (f != u"id")
            parts.append(sql::id(f) + dir);
    }
    // The unique id at the end makes the order total, so pages cut by LIMIT and OFFSET do not
    // depend on how the database arranges ties.
    parts.append(sql::id(QStringLiteral("id")) + dir);
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

Row Table::readRow(const QSqlQuery &q) const
{
    Row r;
    r.setId(q.value(0).toLongLong());
    for (int i = 0; i < def_.fields.size(); ++i)
        r.set(def_.fields[i].name, db_.fromSql(def_.fields[i], q.value(i + 1)));
    return r;
}

// Same layout as above, for rows already fetched by Database::run.
Row Table::readRow(const QVariantList &values) const
{
    Row r;
    r.setId(values.value(0).toLongLong());
    for (int i = 0; i < def_.fields.size(); ++i)
        r.set(def_.fields[i].name, db_.fromSql(def_.fields[i], values.value(i + 1)));
    return r;
}

std::optional<Row> Table::fetchById(qint64 id, bool forUpdate) const
{
    // The locked form is made from this text, so the plain one has to exist first even when the
    // first call asks for the lock.
    if (byIdSql_.isEmpty())
        byIdSql_ = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + sql::table(name())
                   + QStringLiteral(" WHERE \"id\" = ?");
    // PostgreSQL: the row stays locked to the end of the transaction, so a field another
    // station commits between this read and the update is not written back over.
    const bool lock = forUpdate && db_.isPostgres();
    if (lock && byIdLockedSql_.isEmpty())
        byIdLockedSql_ = byIdSql_ + QStringLiteral(" FOR UPDATE");
    QList<QVariantList> rows;
    SqlFailure failure;
    // A failed statement throws, while a row that does not exist is an ordinary empty answer;
    // callers turn the latter into "gone".
    if (!db_.run(lock ? byIdLockedSql_ : byIdSql_, {QVariant::fromValue<qlonglong>(id)}, &rows, &failure))
        throw DataError(failure.message);
    if (rows.isEmpty())
        return std::nullopt;
    return readRow(rows.first());
}

QList<Row> Table::rows(const Filter &filter) const
{
    QVariantList binds;
    // whereClause fills `binds` while the text is being built, so `binds` is complete once the
    // statement runs. The LIMIT and OFFSET numbers are ints and are written straight into the
    // text.
    QString s = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + sql::table(name())
                + whereClause(filter, binds) + orderClause(filter);
    // A negative max means no limit; zero is a real limit and returns no rows.
    if (filter.max >= 0)
        s += QStringLiteral(" LIMIT %1").arg(filter.max);
    // An offset without a limit is ignored, because SQLite's grammar has no OFFSET without LIMIT.
    if (filter.max >= 0 && filter.offset > 0)
        s += QStringLiteral(" OFFSET %1").arg(filter.offset);
    QSqlQuery q = db_.exec(s, binds);
    QList<Row> out;
    while (q.next())
        out.append(readRow(q));
    return out;
}

std::optional<Row> Table::first(const Filter &filter) const
{
    // Works on a copy so that the caller's limit is replaced without touching their filter. The
    // offset stays in force: with skip(5) this is the sixth row.
    Filter f = filter;
    f.max = 1;
    const QList<Row> r = rows(f);
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

std::optional<Row> Table::find(const QVariantList &keyValues) const
{
    // A partial key is refused rather than answered with the first row that happens to match. A
    // table with no key cannot be searched this way at all.
    if (keyValues.size() != def_.key.size() || def_.key.isEmpty())
        throw DataError(QStringLiteral("Chave de %1 com %2 valores").arg(name()).arg(keyValues.size()));
    Filter f;
    for (int i = 0; i < keyValues.size(); ++i)
        f.equal(def_.key[i], keyValues[i]);
    return first(f);
}

std::optional<Row> Table::byId(qint64 id) const
{
    return fetchById(id);
}

// Counts by conditions and bound; limit, offset and direction play no part. A filter with
// limit(10) that matches 250 rows gives 250.
qint64 Table::count(const Filter &filter) const
{
    QVariantList binds;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COUNT(*) FROM ") + sql::table(name()) + whereClause(filter, binds),
                           binds);
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool Table::needsOwnLevel(bool ruleRuns) const
{
    return ruleRuns || db_.transactionDepth() == 0 || db_.isPostgres();
}

// Replaces the values in `row` by their normalised forms as it goes and stops at the first field
// refused, so after a refusal the row may be partly normalised and `stored` partly filled.
// `stored` follows def_.fields, the order in which insert and update list their columns. Names in
// the row that the definition lacks are ignored.
WriteResult Table::checkRow(Row &row, QVariantList *stored) const
{
    if (stored) {
        stored->clear();
        stored->reserve(def_.fields.size());
    }
    for (const FieldDef &f : def_.fields) {
        // one look-up per field: this loop is a large part of a row's write
        auto it = row.values_.find(f.name);
        QVariant v;
        try {
            // An absent field becomes blank. That suits an insert; update must fill absent fields
            // from the stored row before calling.
            v = normalisedValue(f, it != row.values_.end() ? *it : blankValue(f));
        } catch (const DataError &e) {
            // Caught here rather than in the calling write, because this is where the field
            // concerned is still known.
            return WriteResult::refused(WriteResult::Kind::Other, e.message(), f.name);
        } catch (const DecimalError &e) {
            return WriteResult::refused(WriteResult::Kind::Other, QString::fromUtf8(e.what()), f.name);
        }
        // Tested after rounding, since rounding can add a digit: 99.996 with two decimals becomes
        // 100.00.
        if (f.type == FieldType::Numeric && !v.value<Decimal>().fitsField(f.width, f.decimals))
            return WriteResult::refused(WriteResult::Kind::Other,
                                        QStringLiteral("O valor %1 não cabe no campo %2 (%3,%4)")
                                            .arg(v.value<Decimal>().toString())
                                            .arg(f.name)
                                            .arg(f.width)
                                            .arg(f.decimals),
                                        f.name);
        // Has to come before the value is moved into the row below, which leaves `v` without its
        // contents.
        if (stored)
            stored->append(db_.storedForm(f, v));
        if (it != row.values_.end())
            *it = std::move(v);
        else
            row.values_.insert(f.name, std::move(v));
    }
    return {};
}

const QList<Table::UniqueCheck> &Table::uniqueChecks() const
{
    // The optional tells "not built yet" from "built, and the table has no unique lists", so an
    // empty list is not worked out again.
    if (!uniqueChecks_) {
        QList<QStringList> lists;
        if (def_.uniqueKey && !def_.key.isEmpty())
            lists.append(def_.key);
        // A unique index over the same fields in the same order as the key would ask the same
        // question twice, so it is left out.
        for (const IndexDef &i : def_.indexes)
            if (i.unique && !lists.contains(i.fields))
                lists.append(i.fields);
        QList<UniqueCheck> checks;
        for (const QStringList &fields : std::as_const(lists)) {
            QStringList parts;
            for (const QString &f : fields)
                parts.append(sql::id(f) + QStringLiteral(" = ?"));
            const QString base = QStringLiteral("SELECT 1 FROM ") + sql::table(name()) + QStringLiteral(" WHERE ")
                                 + parts.join(QStringLiteral(" AND "));
            // On an update the row being written would find itself, so its own id is excluded.
            // That id is the last placeholder.
            checks.append({fields, base + QStringLiteral(" LIMIT 1"), base + QStringLiteral(" AND \"id\" <> ? LIMIT 1")});
        }
        uniqueChecks_ = checks;
    }
    return *uniqueChecks_;
}

// Answers with the first unique list already taken by another row. An id of 0 means the row is not
// stored yet, so any match counts; otherwise the row itself is excepted.
WriteResult Table::checkUnique(const Row &row) const
{
    // Asked before the write, not left to the unique indexes: an empty date is NULL, which
    // an index lets repeat, and the refusal names the fields.
    for (const UniqueCheck &check : uniqueChecks()) {
        const auto emptyDate = [&](const FieldDef *f) {
            return f->type == FieldType::Date && normalisedValue(*f, row.value(f->name)).toDate().isNull();
        };
        bool anyNull = false;
        for (const QString &fieldName : check.fields)
            anyNull = anyNull || emptyDate(def_.field(fieldName));
        QVariantList binds;
        QString text;
        // The kept statement serves when no date in the list is empty. Otherwise a text is built
        // for this row alone, because IS NULL takes no placeholder and the set of empty dates
        // varies from row to row.
        if (!anyNull) {
            for (const QString &fieldName : check.fields) {
                const FieldDef *f = def_.field(fieldName);
                binds.append(db_.toSql(*f, row.value(f->name)));
            }
            text = row.id() != 0 ? check.sqlUpdate : check.sqlInsert;
        } else {
            // the empty date is NULL, which = never matches
            QStringList parts;
            for (const QString &fieldName : check.fields) {
                const FieldDef *f = def_.field(fieldName);
                if (emptyDate(f)) {
                    parts.append(sql::id(f->name) + QStringLiteral(" IS NULL"));
                    continue;
                }
                parts.append(sql::id(f->name) + QStringLiteral(" = ?"));
                binds.append(db_.toSql(*f, row.value(f->name)));
            }
            text = QStringLiteral("SELECT 1 FROM ") + sql::table(name()) + QStringLiteral(" WHERE ")
                   + parts.join(QStringLiteral(" AND ")) + (row.id() != 0 ? QStringLiteral(" AND \"id\" <> ?") : QString())
                   + QStringLiteral(" LIMIT 1");
        }
        // Both forms of the statement put the id condition after the fields, so its value is bound
        // last.
        if (row.id() != 0)
            binds.append(QVariant::fromValue<qlonglong>(row.id()));
        QList<QVariantList> found;
        SqlFailure failure;
        if (!db_.run(text, binds, &found, &failure))
            throw DataError(failure.message);
        if (!found.isEmpty())
            return WriteResult::refused(WriteResult::Kind::DuplicateKey,
                                        QStringLiteral("%1: chave duplicada (%2)").arg(name(), check.fields.join(u',')),
                                        check.fields.value(0));
    }
    return {};
}

// Prepares one look-up per delete rule, without asking whether the holder is installed;
// checkDeleteRules asks that on each call. Each rule must name at least as many parent fields as
// holder fields, because they are paired by index.
const QList<Table::HolderCheck> &Table::holderChecks() const
{
    if (!holderChecks_) {
        QList<HolderCheck> checks;
        for (const DeleteRule &rule : def_.deleteRules) {
            HolderCheck c;
            // A holder written without a database belongs to this table's own: "ITEMS" seen from
            // database "shop" becomes "shop.ITEMS".
            c.table = rule.table.contains(u'.') ? rule.table : def_.database + u'.' + rule.table;
            c.database = splitQualified(c.table).first;
            c.fields = rule.fields;
            QStringList parts;
            for (int i = 0; i < rule.fields.size(); ++i) {
                parts.append(sql::id(rule.fields[i]) + QStringLiteral(" = ?"));
                // The subtraction turns the dictionary's position into an index that can be used
                // directly on def_.fields.
                c.parentFields.append(def_.position(rule.parentFields[i]) - 1);
            }
            c.sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                        .arg(sql::table(c.table), parts.join(QStringLiteral(" AND ")));
            checks.append(c);
        }
        holderChecks_ = checks;
    }
    return *holderChecks_;
}

WriteResult Table::checkDeleteRules(const Row &row) const
{
    // Every installed holder asked in one statement, one column each in rule order: the
    // first that answers names the refusal, as asking them one by one would.
    QStringList parts;
    // Points into the list kept by holderChecks, which is built once and so stays put during this
    // call. Entries match the columns of the statement, not the rule numbers, since some rules may
    // be skipped.
    QList<const HolderCheck *> asked;
    QVariantList binds;
    for (const HolderCheck &c : holderChecks()) {
        if (!db_.hasDatabase(c.database) || !db_.dictionary().contains(c.table))
            continue; // a holder that is not installed holds nothing
        const TableDef &holder = db_.dictionary().require(c.table);
        bool installed = true;
        for (const QString &f : c.fields)
            installed = installed && holder.field(f);
        if (!installed)
            continue; // nor one whose field the upgrade has not added yet
        // The parentheses make each look-up a scalar subselect, so the whole statement returns one
        // row with one column per holder asked.
        parts.append(u'(' + c.sql + u')');
        asked.append(&c);
        for (int p : c.parentFields)
            binds.append(db_.toSql(def_.fields[p], row.value(def_.fields[p].name)));
    }
    // With no holder to ask, the SELECT would have no columns and be invalid.
    if (asked.isEmpty())
        return {};
    QList<QVariantList> found;
    SqlFailure failure;
    if (!db_.run(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")), binds, &found, &failure))
        throw DataError(failure.message);
    // A subselect that finds nothing gives NULL. Answers of NULL, 1, 1 therefore refuse the delete
    // in the name of the second holder asked.
    const QVariantList answers = found.value(0);
    for (int i = 0; i < asked.size(); ++i)
        if (!answers.value(i).isNull())
            return WriteResult::refused(WriteResult::Kind::DeleteRefused,
                                        QStringLiteral("%1 ainda é usado em %2").arg(name(), asked[i]->table));
    return {};
}

// Needs at least one delete rule, since without one the column list would be empty; remove tests
// for that before calling. The row returned lacks every other field, so it is fit for
// checkDeleteRules but not for a rule of code.
std::optional<Row> Table::holderFields(qint64 id) const
{
    // Collects each parent field once, in rule order. The list is worked out on every call, even
    // when the statement is already kept, because it also tells which column belongs to which
    // field when the answer is read.
    QList<int> fields;
    for (const HolderCheck &c : holderChecks())
        for (int p : c.parentFields)
            if (!fields.contains(p))
                fields.append(p);
    if (holderFieldsSql_.isEmpty()) {
        QStringList cols;
        for (int p : std::as_const(fields))
            cols.append(sql::id(def_.fields[p].name));
        holderFieldsSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE \"id\" = ?").arg(cols.join(u','), sql::table(name()));
    }
    QList<QVariantList> rows;
    SqlFailure failure;
    if (!db_.run(holderFieldsSql_, {QVariant::fromValue<qlonglong>(id)}, &rows, &failure))
        throw DataError(failure.message);
    if (rows.isEmpty())
        return std::nullopt;
    Row r;
    r.setId(id);
    for (int i = 0; i < fields.size(); ++i)
        r.set(def_.fields[fields[i]].name, db_.fromSql(def_.fields[fields[i]], rows.first().value(i)));
    return r;
}

WriteResult Table::gone(qint64 id) const
{
    return WriteResult::refused(WriteResult::Kind::Other,
                                QStringLiteral("%1: registro %2 não encontrado").arg(name()).arg(id));
}

WriteResult Table::refusalOrGone(qint64 id, const WriteResult &refusal) const
{
    return fetchById(id) ? refusal : gone(id);
}

// The caller chooses the kind and the database's message becomes the detail; the native code does
// not influence the result.
WriteResult Table::mapError(const QString &error, const QString &nativeCode, WriteResult::Kind fallback) const
{
    Q_UNUSED(nativeCode);
    return WriteResult::refused(fallback, error);
}

// The row is changed even when the insert is refused: its id becomes 0 and its values may already
// be normalised.
WriteResult Table::insert(Row &row)
{
    try {
        const WriteRule *rule = db_.insertRule(name());
        std::optional<Transaction> t;
        // Opened before the checks, so that they, the rule and the INSERT share one level. A
        // return before commit leaves this level uncommitted.
        if (needsOwnLevel(rule != nullptr))
            t.emplace(db_);
        // The zero makes checkUnique look for any row with the same key, and it stays if the
        // insert is refused.
        row.setId(0);
        QVariantList binds;
        // The values to be stored are fixed here, so the rule that follows judges a row already
        // cut and rounded.
        if (WriteResult r = checkRow(row, &binds); !r)
            return r;
        if (rule) {
            // The null pointer stands for the old row, which an insert does not have. An empty
            // answer is consent; anything else is the text of the refusal.
            const QString why = (*rule)(db_, row, nullptr);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::InsertRefused, why);
        }
        if (WriteResult r = checkUnique(row); !r)
            return r;
        if (insertSql_.isEmpty()) {
            QStringList cols, marks;
            for (const FieldDef &f : def_.fields) {
                cols.append(sql::id(f.name));
                marks.append(QStringLiteral("?"));
            }
            insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(sql::table(name()), cols.join(u','), marks.join(u','));
        }
        qint64 id = 0;
        SqlFailure failure;
        // A unique index can still refuse a key that checkUnique found free, for instance when
        // another station commits it in between. The failure's own flag keeps that reported as a
        // duplicate key.
        if (!db_.runInsert(insertSql_, binds, &id, &failure))
            return mapError(failure.message, failure.nativeCode,
                            failure.duplicate ? WriteResult::Kind::DuplicateKey : WriteResult::Kind::Other);
        if (t && !t->commit())
            return WriteResult::refused(WriteResult::Kind::Other, t->error());
        // The new id is handed over after the commit, so a failed commit does not leave the row
        // looking stored. Inside a caller's transaction the insert still depends on that
        // transaction.
        row.setId(id);
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

WriteResult Table::update(Row &row)
{
    try {
        const WriteRule *rule = db_.updateRule(name());
        std::optional<Transaction> t;
        if (needsOwnLevel(rule != nullptr))
            t.emplace(db_);
        // With every field given and no rule to show the old row to, the row is not read
        // first: the update itself says whether it is still there.
        bool whole = !rule;
        for (const FieldDef &f : def_.fields)
            whole = whole && row.contains(f.name);
        std::optional<Row> old;
        if (!whole) {
            old = fetchById(row.id(), true);
            if (!old)
                return gone(row.id());
            // The UPDATE sets every column, and checkRow would turn an absent field into a blank,
            // wiping what is stored. Filling from the row just read keeps those fields as they
            // were.
            for (const FieldDef &f : def_.fields)
                if (!row.contains(f.name))
                    row.set(f.name, old->value(f.name));
        }
        QVariantList binds;
        // When the row was not read first, its absence is not known yet, so a refusal is checked
        // against that; otherwise the read above has settled it.
        if (WriteResult r = checkRow(row, &binds); !r)
            return whole ? refusalOrGone(row.id(), r) : r;
        if (rule) {
            // `old` holds a row here, because a rule makes `whole` false and the read above has
            // succeeded.
            const QString why = (*rule)(db_, row, &*old);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::UpdateRefused, why);
        }
        if (WriteResult r = checkUnique(row); !r)
            return whole ? refusalOrGone(row.id(), r) : r;
        if (updateSql_.isEmpty()) {
            QStringList sets;
            for (const FieldDef &f : def_.fields)
                sets.append(sql::id(f.name) + QStringLiteral(" = ?"));
            updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                             .arg(sql::table(name()), sets.join(u','), sql::id(QStringLiteral("id")));
        }
        // The id belongs to the WHERE part, so it follows the values of all the SET columns.
        binds.append(QVariant::fromValue<qlonglong>(row.id()));
        SqlFailure failure;
        if (!db_.run(updateSql_, binds, nullptr, &failure))
            return mapError(failure.message, failure.nativeCode,
                            failure.duplicate ? WriteResult::Kind::DuplicateKey : WriteResult::Kind::Other);
        // For a whole row this is the first sign that the id no longer exists.
        if (db_.changedRows() == 0)
            return gone(row.id());
        if (t && !t->commit())
            return WriteResult::refused(WriteResult::Kind::Other, t->error());
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

// Finding no row to change is still a success, unlike in update and remove; a caller who needs to
// know must pass `changed` and see whether it is empty.
WriteResult Table::add(const QList<QPair<QString, Decimal>> &deltas, const Filter &where, QList<Row> *changed,
                       const QStringList &returning)
{
    try {
        if (deltas.isEmpty())
            throw DataError(QStringLiteral("%1: nada a somar").arg(name()));
        QStringList sets;
        QVariantList binds;
        for (const auto &[field, delta] : deltas) {
            const FieldDef *f = def_.field(field);
            if (!f || (f->type != FieldType::Numeric && f->type != FieldType::Integer))
                throw DataError(QStringLiteral("%1.%2 não é um campo numérico").arg(name(), field));
            // Both %1 marks receive the same column name. The sum is made by the database from the
            // value it holds at that moment, not from one read earlier.
            sets.append(QStringLiteral("%1 = %1 + ?").arg(sql::id(f->name)));
            // The delta is rounded to the field's decimals before it is added, so 0.004 on a field
            // with two decimals adds nothing. Several small deltas should be summed before the
            // call.
            if (f->type == FieldType::Numeric)
                binds.append(db_.decimalToSql(delta.rounded(f->decimals), f->decimals));
            else
                binds.append(QVariant::fromValue<qlonglong>(delta.rounded(0).toInteger()));
        }
        QList<const FieldDef *> back;
        // The id leads the list, so RETURNING has a column even when the caller names no fields,
        // and the fields asked for start at column 1.
        QStringList cols{sql::id(QStringLiteral("id"))};
        for (const QString &field : returning) {
            const FieldDef *f = def_.field(field);
            if (!f)
                throw DataError(QStringLiteral("Campo %1 não existe em %2").arg(field, name()));
            back.append(f);
            cols.append(sql::id(f->name));
        }
        // Just the conditions are carried over, so a limit, an order or a bound set in `where`
        // does not narrow the update. With no conditions, the UPDATE reaches every row of the
        // table.
        Filter conditions;
        conditions.conditions = where.conditions;
        // `binds` already holds the deltas, and the values of the conditions go in behind them, as
        // SET comes before WHERE in the statement.
        const QString whereSql = whereClause(conditions, binds);
        const QString text = QStringLiteral("UPDATE %1 SET %2%3 RETURNING %4")
                                 .arg(sql::table(name()), sets.join(u','), whereSql, cols.join(u','));
        std::optional<Transaction> t;
        if (needsOwnLevel(false))
            t.emplace(db_);
        QList<QVariantList> rows;
        SqlFailure failure;
        if (!db_.run(text, binds, &rows, &failure))
            return mapError(failure.message, failure.nativeCode, WriteResult::Kind::UpdateRefused);
        // Until this point a refusal leaves `changed` as the caller passed it. It is filled before
        // the commit, so its contents count only when the result is ok.
        if (changed) {
            changed->clear();
            for (const QVariantList &values : std::as_const(rows)) {
                Row r;
                r.setId(values.value(0).toLongLong());
                for (int i = 0; i < back.size(); ++i)
                    r.set(back[i]->name, db_.fromSql(*back[i], values.value(i + 1)));
                changed->append(r);
            }
        }
        if (t && !t->commit())
            return WriteResult::refused(WriteResult::Kind::Other, t->error());
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

// A rule of code is asked first, then the delete rules, then the row is deleted; the first refusal
// ends it.
WriteResult Table::remove(qint64 id)
{
    try {
        const DeleteCheck *check = db_.deleteCheck(name());
        std::optional<Transaction> t;
        if (needsOwnLevel(check != nullptr))
            t.emplace(db_);
        // A rule of code sees the whole row; the delete rules read only their own fields.
        std::optional<Row> old;
        if (check) {
            old = fetchById(id);
            if (!old)
                return gone(id);
            const QString why = (*check)(db_, *old);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::DeleteRefused, why);
        } else if (!holderChecks().isEmpty()) {
            // Without a rule of code there is no need to fetch the whole row, so this reads the
            // few fields the holders are looked up by.
            old = holderFields(id);
            if (!old)
                return gone(id);
        }
        // `old` stays empty when the table has neither a rule of code nor delete rules. The DELETE
        // then runs without a read, and the number of changed rows below shows whether the id
        // existed.
        if (old) {
            if (WriteResult r = checkDeleteRules(*old); !r)
                return r;
        }
        if (deleteSql_.isEmpty())
            deleteSql_ = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(sql::table(name()), sql::id(QStringLiteral("id")));
        SqlFailure failure;
        if (!db_.run(deleteSql_, {QVariant::fromValue<qlonglong>(id)}, nullptr, &failure))
            return mapError(failure.message, failure.nativeCode, WriteResult::Kind::Other);
        if (db_.changedRows() == 0)
            return gone(id);
        if (t && !t->commit())
            return WriteResult::refused(WriteResult::Kind::Other, t->error());
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

} // namespace fat::data
