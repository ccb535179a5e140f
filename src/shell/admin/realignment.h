#pragma once

#include <QString>
#include <QStringList>

namespace fat::data {
class Database;
}

namespace fat::admin {

// Item codes are text of 15 characters.
inline constexpr int ItemCodeWidth = 15;

// "D": right-aligned in 15 characters; anything else: left-aligned (no leading blanks).
QString alignItemCode(const QString &code, const QString &alinhamat);

struct RealignResult
{
    bool ok = true;
    QStringList collisions; // stored codes that would become equal, as groups "' AB' / 'AB'"
    QString error;          // a write that failed (nothing was changed)
    int rowsChanged = 0;
    QStringList tablesVisited; // qualified names, in the order they were rewritten
};

// Alinhamat: rewrites the item-code fields of every installed table that declares them, to
// the alignment of parcomum. The stock database is visited only when parametr.integramat is
// on and the database is there; the materials (geral) come last. Everything is written in one
// transaction; when two distinct codes of a table's unique key would become equal, nothing
// is written and the codes are reported.
class ItemCodeRealigner
{
public:
    explicit ItemCodeRealigner(fat::data::Database &db) : db_(db) {}

    // Reads alinhamat and integramat from the records.
    RealignResult run();
    RealignResult run(const QString &alinhamat, bool integramat);

    // The message that reports a refused realignment (empty for success).
    static QString message(const RealignResult &result);

private:
    fat::data::Database &db_;
};

} // namespace fat::admin
