/*
 * Keeps table definitions in a hash by qualified name, next to a list that remembers declaration
 * order. A definition enters only after its own names, sizes and field references have been
 * checked, and the first failed check throws DataError. Lookups go to the hash, while listings
 * follow the order list, so adding and removing must change both together.
 */
#include "data/dictionary.h"

#include "data/error.h"

namespace fat::data {

std::pair<QString, QString> splitQualified(const QString &qualifiedName)
{
    const qsizetype dot = qualifiedName.indexOf(u'.');
    // Refuses a missing dot (-1), an empty database part (0) and a second dot. For "fatura.nota"
    // the dot is at 6, which gives "fatura" and "nota".
    if (dot <= 0 || qualifiedName.indexOf(u'.', dot + 1) >= 0)
        throw DataError(QStringLiteral("Tabela sem base de dados: \"%1\"").arg(qualifiedName));
    const QString db = qualifiedName.left(dot);
    const QString table = qualifiedName.mid(dot + 1);
    checkedIdentifier(db);
    checkedIdentifier(table);
    return {db, table};
}

QChar typeLetter(FieldType type)
{
    switch (type) {
    case FieldType::Character: return u'C';
    case FieldType::Numeric: return u'N';
    case FieldType::Date: return u'D';
    case FieldType::Logical: return u'L';
    case FieldType::Memo: return u'M';
    case FieldType::Integer: return u'I';
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return u'C';
}

FieldType typeFromLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'C': return FieldType::Character;
    case u'N': return FieldType::Numeric;
    case u'D': return FieldType::Date;
    case u'L': return FieldType::Logical;
    case u'M': return FieldType::Memo;
    case u'I': return FieldType::Integer;
    default: break;
    }
    throw DataError(QStringLiteral("Tipo de campo desconhecido: \"%1\"").arg(letter));
}

const Dictionary &Dictionary::builtin()
{
    // Filled on the first call and shared, read-only, by later ones.
    static const Dictionary dictionary = [] {
        Dictionary d;
        declareBuiltinTables(d);
        return d;
    }();
    return dictionary;
}

void Dictionary::validate(const TableDef &table)
{
    checkedIdentifier(table.database);
    checkedIdentifier(table.name);
    if (table.fields.isEmpty())
        throw DataError(QStringLiteral("Tabela %1 sem campos").arg(table.qualifiedName()));
    QStringList seen;
    for (const FieldDef &f : table.fields) {
        checkedIdentifier(f.name);
        if (f.name == u"id")
            throw DataError(QStringLiteral("%1: o campo id é reservado").arg(table.qualifiedName()));
        if (seen.contains(f.name))
            throw DataError(QStringLiteral("%1: campo %2 repetido").arg(table.qualifiedName(), f.name));
        seen.append(f.name);
        // Only these two types need a width; the others may leave it at 0.
        if ((f.type == FieldType::Character || f.type == FieldType::Numeric) && f.width <= 0)
            throw DataError(QStringLiteral("%1.%2: largura inválida").arg(table.qualifiedName(), f.name));
        // The 0 to 9 limit holds for every type. A numeric width also counts the decimal point, so
        // width 3 with 2 decimals passes and width 2 with 2 decimals is refused.
        if (f.decimals < 0 || f.decimals > 9 || (f.type == FieldType::Numeric && f.decimals > 0 && f.decimals >= f.width))
            throw DataError(QStringLiteral("%1.%2: decimais inválidos").arg(table.qualifiedName(), f.name));
    }
    // An empty list passes, so a table may have no key; indexes and delete rules test for
    // emptiness themselves.
    auto checkFields = [&](const QStringList &fields, const QString &what) {
        for (const QString &f : fields)
            if (!table.field(f))
                throw DataError(QStringLiteral("%1: %2 cita o campo %3, que não existe")
                                    .arg(table.qualifiedName(), what, f));
    };
    checkFields(table.key, QStringLiteral("a chave"));
    for (const IndexDef &i : table.indexes) {
        checkedIdentifier(i.name);
        if (i.fields.isEmpty())
            throw DataError(QStringLiteral("%1: índice %2 sem campos").arg(table.qualifiedName(), i.name));
        checkFields(i.fields, QStringLiteral("o índice ") + i.name);
    }
    for (const DeleteRule &r : table.deleteRules) {
        // Called only for its exceptions. A rule table without a database is checked under this
        // table's own, and the rule itself stays as written.
        splitQualified(r.table.contains(u'.') ? r.table : table.database + u'.' + r.table);
        if (r.fields.size() != r.parentFields.size() || r.fields.isEmpty())
            throw DataError(QStringLiteral("%1: regra de exclusão de %2 mal formada").arg(table.qualifiedName(), r.table));
        // These fields belong to the other table, which is not available here, so only their
        // spelling is checked, not their existence.
        for (const QString &f : r.fields)
            checkedIdentifier(f);
        checkFields(r.parentFields, QStringLiteral("a regra de exclusão"));
    }
    checkFields(table.itemCodeFields, QStringLiteral("os campos de código de item"));
}

void Dictionary::add(const TableDef &table)
{
    // Comes before any change, so a refused definition leaves the registry as it was.
    validate(table);
    const QString name = table.qualifiedName();
    // A replaced table keeps its original place in the order.
    if (!tables_.contains(name))
        order_.append(name);
    tables_.insert(name, table);
}

void Dictionary::remove(const QString &qualifiedName)
{
    tables_.remove(qualifiedName);
    order_.removeAll(qualifiedName);
}

// The pointer refers into the hash, so don't keep it across a later add or remove.
const TableDef *Dictionary::table(const QString &qualifiedName) const
{
    auto it = tables_.constFind(qualifiedName);
    return it == tables_.constEnd() ? nullptr : &it.value();
}

const TableDef &Dictionary::require(const QString &qualifiedName) const
{
    const TableDef *t = table(qualifiedName);
    if (!t)
        throw DataError(QStringLiteral("Tabela não definida: %1").arg(qualifiedName));
    return *t;
}

QStringList Dictionary::tableNames(const QString &database) const
{
    if (database.isEmpty())
        return order_;
    QStringList out;
    for (const QString &n : order_)
        if (tables_.value(n).database == database)
            out.append(n);
    return out;
}

} // namespace fat::data
