#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace fat::data {

// The databases of an installation, as SQL names them (geral.clientes, fatura.nota).
inline const QString DbGeral = QStringLiteral("geral");
inline const QString DbFatura = QStringLiteral("fatura");
inline const QString DbEstoque = QStringLiteral("estoque");
inline const QString DbContas = QStringLiteral("contasbd");
inline const QString DbEscrita = QStringLiteral("escrita");

enum class FieldType {
    Character, // text of `width` characters: stored without trailing blanks, leading blanks kept
    Numeric,   // Decimal with `width` characters (sign and point counted) and `decimals`
    Date,      // QDate; the empty date is SQL NULL
    Logical,   // bool
    Memo,      // text of any length
    Integer    // whole number (ids, counters that are not codes)
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
};

struct IndexDef
{
    QString name;
    QStringList fields;
    bool unique = false;
};

// A row of `table` whose `fields` equal this row's `parentFields` keeps this row from
// being deleted. `table` may name another database ("fatura.nota").
struct DeleteRule
{
    QString table;
    QStringList fields;
    QStringList parentFields;
};

struct TableDef
{
    QString database;
    QString name;
    QList<FieldDef> fields;
    QStringList key;        // the table's order; unique unless uniqueKey is false
    bool uniqueKey = true;
    QList<IndexDef> indexes;
    QList<DeleteRule> deleteRules;
    QStringList itemCodeFields; // fields that hold a material code (realigned with parcomum.alinhamat)

    const FieldDef *field(const QString &fieldName) const
    {
        for (const FieldDef &f : fields)
            if (f.name == fieldName)
                return &f;
        return nullptr;
    }
    QString qualifiedName() const { return database + u'.' + name; }
    // 1-based position of the field, 0 when absent.
    int position(const QString &fieldName) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == fieldName)
                return i + 1;
        return 0;
    }
};

// "fatura.nota" -> ("fatura", "nota"); throws DataError on a name without a database or
// with an invalid identifier.
std::pair<QString, QString> splitQualified(const QString &qualifiedName);

// One letter per type, as the stored dictionary keeps it: C N D L M I.
QChar typeLetter(FieldType type);
FieldType typeFromLetter(QChar letter); // throws DataError

// A registry of table definitions, by qualified name ("fatura.nota").
class Dictionary
{
public:
    // The tables this program declares (filled once by declareBuiltinTables).
    static const Dictionary &builtin();

    // Adds or replaces a table; its names are checked (throws DataError).
    void add(const TableDef &table);
    void remove(const QString &qualifiedName);
    bool contains(const QString &qualifiedName) const { return tables_.contains(qualifiedName); }
    // nullptr when not declared.
    const TableDef *table(const QString &qualifiedName) const;
    // Throws DataError when not declared.
    const TableDef &require(const QString &qualifiedName) const;
    // Qualified names in declaration order; `database` empty means all.
    QStringList tableNames(const QString &database = QString()) const;
    bool isEmpty() const { return order_.isEmpty(); }

    // Checks names (identifiers), widths and that key/index/rule fields exist. Throws DataError.
    static void validate(const TableDef &table);

private:
    QHash<QString, TableDef> tables_;
    QStringList order_;
};

// Declares every table of the program into `dictionary` (tables/*.cpp).
void declareBuiltinTables(Dictionary &dictionary);

// The dictionary as each database stores it, in three tables of that database:
//   dicionario  (tabela, campo, tipo, largura, decimais, posicao, codigoitem)
//   dicindices  (tabela, nome, campos, unico, chave)   chave = 1 marks the table's key
//   dicregras   (tabela, ordem, tabelafilha, campos, campospai)
// Field lists are stored comma-separated. The rows describe the installed layout; the schema
// operations (Schema) keep them in step with the tables.
inline const QString StoredFieldsTable = QStringLiteral("dicionario");
inline const QString StoredIndexesTable = QStringLiteral("dicindices");
inline const QString StoredRulesTable = QStringLiteral("dicregras");

} // namespace fat::data
