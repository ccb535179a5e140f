#pragma once

#include "data/dictionary.h"

// Short builders so a table declaration reads like its field list.
namespace fat::data::fields {

inline FieldDef text(const QString &name, int width) { return {name, FieldType::Character, width, 0}; }
inline FieldDef number(const QString &name, int width, int decimals = 0)
{
    return {name, FieldType::Numeric, width, decimals};
}
inline FieldDef money(const QString &name) { return number(name, 14, 2); }
inline FieldDef date(const QString &name) { return {name, FieldType::Date, 8, 0}; }
inline FieldDef logical(const QString &name) { return {name, FieldType::Logical, 1, 0}; }
inline FieldDef memo(const QString &name) { return {name, FieldType::Memo, 0, 0}; }

// A rule that keeps a row from being deleted while `holder` still points at it.
inline DeleteRule heldBy(const QString &holder, const QStringList &holderFields, const QStringList &ownFields)
{
    return {holder, holderFields, ownFields};
}

} // namespace fat::data::fields
