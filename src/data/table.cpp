#include "data/table.h"

#include "data/database.h"
#include "data/error.h"
#include "data/sql_p.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fat::data {

QString Row::text(const QString &field) const { return value(field).toString(); }

Decimal Row::decimal(const QString &field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.isNull())
        return Decimal();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? Decimal(n) : Decimal();
}

QDate Row::date(const QString &field) const { return value(field).toDate(); }
bool Row::logical(const QString &field) const { return value(field).toBool(); }
qint64 Row::integer(const QString &field) const { return value(field).toLongLong(); }

namespace {

QString cutText(const QString &text, int width)
{
    QString s = width > 0 ? text.left(width) : text;
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    if (s.isNull())
        s = QStringLiteral("");
    return s;
}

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
        QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    }
    throw DataError(QStringLiteral("Data inválida para o campo %1: %2").arg(field.name, value.toString()));
}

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
    std::u32string points = prefix.toStdU32String();
    while (!points.empty()) {
        char32_t &last = points.back();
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

namespace {

bool isDuplicateError(const QSqlError &e)
{
    return e.nativeErrorCode() == u"23505" || e.nativeErrorCode() == u"2067" || e.nativeErrorCode() == u"1555"
           || e.databaseText().contains(QStringLiteral("UNIQUE constraint failed"));
}

} // namespace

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

QString Table::selectList() const
{
    QStringList cols{sql::id(QStringLiteral("id"))};
    for (const FieldDef &f : def_.fields)
        cols.append(sql::id(f.name));
    return cols.join(QStringLiteral(", "));
}

QString Table::whereClause(const Filter &filter, QVariantList &binds) const
{
    QStringList parts;
    for (const Filter::Condition &c : filter.conditions) {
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
            if (const QString above = prefixSuccessor(prefix); !above.isEmpty()) {
                parts.append(sql::id(f->name) + QStringLiteral(" < ?"));
                binds.append(above);
            }
            continue;
        }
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
    if (filter.bound != Filter::Bound::None)
        parts.append(boundClause(filter, binds));
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString Table::boundClause(const Filter &filter, QVariantList &binds) const
{
    // (a > ?) OR (a = ? AND b > ?) OR ... OR (a = ? AND b = ? AND id > ?), the order's
    // fields then id, so the order's index answers it.
    const QString op = filter.bound == Filter::Bound::After ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    QStringList fields;
    for (const QString &f : filter.order.isEmpty() ? def_.key : filter.order)
        if (f != u"id")
            fields.append(f);
    fields.append(QStringLiteral("id"));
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

QList<Row> Table::rows(const Filter &filter) const
{
    QVariantList binds;
    QString s = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + sql::table(name())
                + whereClause(filter, binds) + orderClause(filter);
    if (filter.max >= 0)
        s += QStringLiteral(" LIMIT %1").arg(filter.max);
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
    Filter f = filter;
    f.max = 1;
    const QList<Row> r = rows(f);
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

std::optional<Row> Table::find(const QVariantList &keyValues) const
{
    if (keyValues.size() != def_.key.size() || def_.key.isEmpty())
        throw DataError(QStringLiteral("Chave de %1 com %2 valores").arg(name()).arg(keyValues.size()));
    Filter f;
    for (int i = 0; i < keyValues.size(); ++i)
        f.equal(def_.key[i], keyValues[i]);
    return first(f);
}

std::optional<Row> Table::byId(qint64 id) const
{
    return first(Filter().equal(QStringLiteral("id"), QVariant::fromValue<qlonglong>(id)));
}

qint64 Table::count(const Filter &filter) const
{
    QVariantList binds;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COUNT(*) FROM ") + sql::table(name()) + whereClause(filter, binds),
                           binds);
    return q.next() ? q.value(0).toLongLong() : 0;
}

WriteResult Table::checkRow(Row &row, bool inserting) const
{
    Q_UNUSED(inserting);
    for (const FieldDef &f : def_.fields) {
        QVariant v;
        try {
            v = normalisedValue(f, row.contains(f.name) ? row.value(f.name) : blankValue(f));
        } catch (const DataError &e) {
            return WriteResult::refused(WriteResult::Kind::Other, e.message(), f.name);
        } catch (const DecimalError &e) {
            return WriteResult::refused(WriteResult::Kind::Other, QString::fromUtf8(e.what()), f.name);
        }
        if (f.type == FieldType::Numeric && !v.value<Decimal>().fitsField(f.width, f.decimals))
            return WriteResult::refused(WriteResult::Kind::Other,
                                        QStringLiteral("O valor %1 não cabe no campo %2 (%3,%4)")
                                            .arg(v.value<Decimal>().toString())
                                            .arg(f.name)
                                            .arg(f.width)
                                            .arg(f.decimals),
                                        f.name);
        row.set(f.name, v);
    }
    return {};
}

WriteResult Table::checkUnique(const Row &row) const
{
    QList<IndexDef> unique;
    if (def_.uniqueKey && !def_.key.isEmpty())
        unique.append({QStringLiteral("chave"), def_.key, true});
    for (const IndexDef &i : def_.indexes)
        if (i.unique)
            unique.append(i);
    for (const IndexDef &i : unique) {
        Filter f;
        for (const QString &field : i.fields)
            f.equal(field, row.value(field));
        if (row.id() != 0)
            f.add(QStringLiteral("id"), Filter::Op::NotEqual, QVariant::fromValue<qlonglong>(row.id()));
        if (count(f) > 0)
            return WriteResult::refused(WriteResult::Kind::DuplicateKey,
                                        QStringLiteral("%1: chave duplicada (%2)").arg(name(), i.fields.join(u',')),
                                        i.fields.value(0));
    }
    return {};
}

WriteResult Table::checkDeleteRules(const Row &row) const
{
    for (const DeleteRule &rule : def_.deleteRules) {
        const QString child = rule.table.contains(u'.') ? rule.table : def_.database + u'.' + rule.table;
        const auto [childDb, childName] = splitQualified(child);
        if (!db_.hasDatabase(childDb) || !db_.dictionary().contains(child))
            continue; // a holder that is not installed holds nothing
        const TableDef &holder = db_.dictionary().require(child);
        bool installed = true;
        for (const QString &f : rule.fields)
            installed = installed && holder.field(f);
        if (!installed)
            continue; // nor one whose field the upgrade has not added yet
        QStringList parts;
        QVariantList binds;
        for (int i = 0; i < rule.fields.size(); ++i) {
            const FieldDef *pf = def_.field(rule.parentFields[i]);
            parts.append(sql::id(rule.fields[i]) + QStringLiteral(" = ?"));
            binds.append(db_.toSql(*pf, row.value(pf->name)));
        }
        QSqlQuery q = db_.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                   .arg(sql::table(child), parts.join(QStringLiteral(" AND "))),
                               binds);
        if (q.next())
            return WriteResult::refused(WriteResult::Kind::DeleteRefused,
                                        QStringLiteral("%1 ainda é usado em %2").arg(name(), child));
    }
    return {};
}

WriteResult Table::mapError(const QString &error, const QString &nativeCode, WriteResult::Kind fallback) const
{
    Q_UNUSED(nativeCode);
    return WriteResult::refused(fallback, error);
}

WriteResult Table::insert(Row &row)
{
    try {
        Transaction t(db_);
        row.setId(0);
        if (WriteResult r = checkRow(row, true); !r)
            return r;
        if (const WriteRule *rule = db_.insertRule(name())) {
            const QString why = (*rule)(db_, row, nullptr);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::InsertRefused, why);
        }
        if (WriteResult r = checkUnique(row); !r)
            return r;
        QStringList cols, marks;
        QVariantList binds;
        for (const FieldDef &f : def_.fields) {
            cols.append(sql::id(f.name));
            marks.append(QStringLiteral("?"));
            binds.append(db_.toSql(f, row.value(f.name)));
        }
        QSqlQuery q(db_.connection());
        QString error;
        if (!db_.tryExec(q,
                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                             .arg(sql::table(name()), cols.join(u','), marks.join(u','), sql::id(QStringLiteral("id"))),
                         binds, &error)) {
            const bool dup = isDuplicateError(q.lastError());
            return mapError(error, q.lastError().nativeErrorCode(),
                            dup ? WriteResult::Kind::DuplicateKey : WriteResult::Kind::Other);
        }
        if (!q.next())
            return WriteResult::refused(WriteResult::Kind::Other, QStringLiteral("Inclusão sem id"));
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        if (!t.commit())
            return WriteResult::refused(WriteResult::Kind::Other, t.error());
        row.setId(id);
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

WriteResult Table::update(Row &row)
{
    try {
        Transaction t(db_);
        const std::optional<Row> old = byId(row.id());
        if (!old)
            return WriteResult::refused(WriteResult::Kind::Other,
                                        QStringLiteral("%1: registro %2 não encontrado").arg(name()).arg(row.id()));
        for (const FieldDef &f : def_.fields)
            if (!row.contains(f.name))
                row.set(f.name, old->value(f.name));
        if (WriteResult r = checkRow(row, false); !r)
            return r;
        if (const WriteRule *rule = db_.updateRule(name())) {
            const QString why = (*rule)(db_, row, &*old);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::UpdateRefused, why);
        }
        if (WriteResult r = checkUnique(row); !r)
            return r;
        QStringList sets;
        QVariantList binds;
        for (const FieldDef &f : def_.fields) {
            sets.append(sql::id(f.name) + QStringLiteral(" = ?"));
            binds.append(db_.toSql(f, row.value(f.name)));
        }
        binds.append(QVariant::fromValue<qlonglong>(row.id()));
        QSqlQuery q(db_.connection());
        QString error;
        if (!db_.tryExec(q,
                         QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                             .arg(sql::table(name()), sets.join(u','), sql::id(QStringLiteral("id"))),
                         binds, &error)) {
            const bool dup = isDuplicateError(q.lastError());
            return mapError(error, q.lastError().nativeErrorCode(),
                            dup ? WriteResult::Kind::DuplicateKey : WriteResult::Kind::Other);
        }
        if (!t.commit())
            return WriteResult::refused(WriteResult::Kind::Other, t.error());
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

WriteResult Table::remove(qint64 id)
{
    try {
        Transaction t(db_);
        const std::optional<Row> old = byId(id);
        if (!old)
            return WriteResult::refused(WriteResult::Kind::Other,
                                        QStringLiteral("%1: registro %2 não encontrado").arg(name()).arg(id));
        if (const DeleteCheck *check = db_.deleteCheck(name())) {
            const QString why = (*check)(db_, *old);
            if (!why.isEmpty())
                return WriteResult::refused(WriteResult::Kind::DeleteRefused, why);
        }
        if (WriteResult r = checkDeleteRules(*old); !r)
            return r;
        QSqlQuery q(db_.connection());
        QString error;
        if (!db_.tryExec(q, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(sql::table(name()), sql::id(QStringLiteral("id"))),
                         {QVariant::fromValue<qlonglong>(id)}, &error))
            return mapError(error, q.lastError().nativeErrorCode(), WriteResult::Kind::Other);
        if (!t.commit())
            return WriteResult::refused(WriteResult::Kind::Other, t.error());
        return {};
    } catch (const DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

} // namespace fat::data
