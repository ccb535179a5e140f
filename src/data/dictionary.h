#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
};

} // namespace fat::data
