#pragma once

#include "data/dictionary.h"

#include <QString>
#include <optional>

namespace fat::data {

class Database;

// Physical schema operations for the schema upgrade and fresh installations, on both
// backends. Each keeps the stored dictionary and db.dictionary() in step. Tables are
// qualified ("fatura.nota"). Throws DataError on failure.
class Schema
{
public:
    explicit Schema(Database &db) : db_(db) {}

    bool tableExists(const QString &table) const;
    bool fieldExists(const QString &table, const QString &field) const;
    // The installed definition of a field (width, type, decimals), from the stored dictionary.
    std::optional<FieldDef> field(const QString &table, const QString &field) const;
    // 1-based position of the field in the installed layout; 0 when absent.
    int fieldPosition(const QString &table, const QString &field) const;

    // Creates the table, its key and indexes, and records it in the stored dictionary.
    void createTable(const TableDef &def);
    void dropTable(const QString &table);
    // Adds a field, every row getting the blank value; `position` 0 appends.
    void addField(const QString &table, const FieldDef &field, int position = 0);
    // Gives a field a new type, width or decimals, keeping ids and converting the data
    // (texts to numbers and dates and back, rescaled decimals; texts cut when narrowed).
    void alterField(const QString &table, const QString &field, const FieldDef &newDef);
    void dropField(const QString &table, const QString &field);
    void createIndex(const QString &table, const IndexDef &index);
    void dropIndex(const QString &table, const QString &index);
    // Replaces the delete rules recorded for the table.
    void setDeleteRules(const QString &table, const QList<DeleteRule> &rules);

    // Makes the stored-dictionary tables of `database` when absent.
    void ensureStoredDictionary(const QString &database);

private:
    void writeStored(const TableDef &def);
    void removeStored(const QString &table);
    void createIndexPhysical(const TableDef &def, const IndexDef &index, bool isKey);
    QString columnType(const FieldDef &field) const;
    QString blankLiteralSql(const FieldDef &field) const;

    Database &db_;
};

} // namespace fat::data
