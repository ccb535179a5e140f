/*
 * Brings stored item codes to one alignment in the tables whose definitions name item code fields.
 * It first reads the tables and plans the new values, looking for different codes that would end
 * up as the same unique key. Only when there are none does it write the plan, in a single
 * transaction, so a collision or a failed write leaves the data as it was. The result carries the
 * collisions or the error, and message turns it into text for the user.
 */
#include "shell/admin/realignment.h"

#include "core/text.h"
#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QHash>
#include <QSet>

namespace fat::admin {

using fat::data::Database;
using fat::data::Row;
using fat::data::Table;
using fat::data::TableDef;

// Only "D" aligns to the right. Any other value, an empty one included, aligns to the left and
// drops the trailing blanks.
QString alignItemCode(const QString &code, const QString &alinhamat)
{
    if (alinhamat == u"D")
        return fat::alignRight(code, ItemCodeWidth);
    return fat::rtrim(fat::alignLeft(code, ItemCodeWidth));
}

namespace {

// The field sets of a table that must stay unique and that hold an item code.
QList<QStringList> uniqueSetsWithItems(const TableDef &def)
{
    // Sets without an item code are left out, since realignment cannot change their keys.
    QList<QStringList> sets;
    auto consider = [&](const QStringList &fields) {
        for (const QString &f : def.itemCodeFields)
            if (fields.contains(f)) {
                sets.append(fields);
                // One item code field is enough; going on would add the same set again when it
                // holds two.
                return;
            }
    };
    if (def.uniqueKey && !def.key.isEmpty())
        consider(def.key);
    for (const auto &index : def.indexes)
        if (index.unique)
            consider(index.fields);
    return sets;
}

// The planned changes of one table, kept until all tables have been checked. Each row carries just
// its id and the fields that change.
struct Planned
{
    QString table;
    QList<Row> updates;
};

// A key part as text, for comparing keys of rows.
QString keyText(const TableDef &def, const Row &row, const QString &field)
{
    // Numbers and dates go through their own types so that equal values give equal text. An
    // unknown field falls through to its plain value.
    const auto *f = def.field(field);
    if (f && f->type == fat::data::FieldType::Numeric)
        return row.decimal(field).toString();
    if (f && f->type == fat::data::FieldType::Date)
        return row.date(field).toString(Qt::ISODate);
    return row.value(field).toString();
}

QString quoted(const QString &code)
{
    return u'"' + code + u'"';
}

} // namespace

RealignResult ItemCodeRealigner::run()
{
    // These defaults stand when a record is missing: left alignment, and the stock database left
    // out.
    QString alinhamat;
    bool integramat = false;
    if (db_.dictionary().contains(QStringLiteral("geral.parcomum")))
        if (auto row = Table(db_, QStringLiteral("geral.parcomum")).first())
            alinhamat = row->text(QStringLiteral("alinhamat"));
    if (auto row = Table(db_, QStringLiteral("fatura.parametr")).first())
        integramat = row->logical(QStringLiteral("integramat"));
    return run(alinhamat, integramat);
}

RealignResult ItemCodeRealigner::run(const QString &alinhamat, bool integramat)
{
    RealignResult result;

    // The program's tables first, then the stock system's, then the common ones (materials).
    QStringList order = {fat::data::DbFatura};
    if (integramat && db_.hasDatabase(fat::data::DbEstoque))
        order.append(fat::data::DbEstoque);
    order.append(fat::data::DbGeral);
    // Adds the remaining databases once each. The stock one is skipped by name, so without
    // integramat its tables are neither checked nor changed.
    for (const QString &database : db_.databases())
        if (!order.contains(database) && database != fat::data::DbEstoque)
            order.append(database);

    QList<Planned> plan;
    for (const QString &database : order) {
        if (!db_.hasDatabase(database))
            continue;
        for (const QString &name : db_.dictionary().tableNames(database)) {
            const TableDef *def = db_.dictionary().table(name);
            if (!def || def->itemCodeFields.isEmpty())
                continue;
            Table table(db_, name);
            // Ordered by id, so the codes of a collision are named in the same order at each run.
            const QList<Row> rows = table.rows(fat::data::Filter().orderBy({QStringLiteral("id")}));
            const QList<QStringList> uniqueSets = uniqueSetsWithItems(*def);

            Planned planned{name, {}};
            // For each unique field set: new key -> the stored item codes that reach it.
            QList<QHash<QString, QSet<QString>>> reached(uniqueSets.size());
            // Holds the same codes as reached, but in the order they were found; the set only
            // answers quickly whether a code was seen.
            QList<QHash<QString, QStringList>> reachedOrder(uniqueSets.size());
            for (const Row &row : rows) {
                Row update;
                update.setId(row.id());
                bool changed = false;
                QHash<QString, QString> newValues;
                for (const QString &field : def->itemCodeFields) {
                    const QString stored = row.text(field);
                    const QString wanted = alignItemCode(stored, alinhamat);
                    // Recorded even when unchanged, because a code that already fits can still
                    // collide with one that moves onto it.
                    newValues.insert(field, wanted);
                    if (wanted != stored) {
                        update.set(field, wanted);
                        changed = true;
                    }
                }
                for (int s = 0; s < uniqueSets.size(); ++s) {
                    QStringList keyParts;
                    QStringList codes;
                    for (const QString &f : uniqueSets[s]) {
                        if (newValues.contains(f)) {
                            keyParts.append(newValues.value(f));
                            codes.append(row.text(f));
                        } else {
                            keyParts.append(keyText(*def, row, f));
                        }
                    }
                    // The separator keeps the parts apart: without it "1" and "23" would give the
                    // same key as "12" and "3".
                    const QString key = keyParts.join(QChar(0x1f));
                    const QString code = codes.join(QStringLiteral(", "));
                    QSet<QString> &seen = reached[s][key];
                    // Rows with the same key and the same stored code count once. Only different
                    // codes that meet on one key are a collision.
                    if (!seen.contains(code)) {
                        seen.insert(code);
                        reachedOrder[s][key].append(code);
                    }
                }
                if (changed)
                    planned.updates.append(update);
            }
            for (int s = 0; s < uniqueSets.size(); ++s)
                for (auto it = reachedOrder[s].cbegin(); it != reachedOrder[s].cend(); ++it)
                    if (it.value().size() > 1) {
                        QStringList codes;
                        for (const QString &c : it.value())
                            codes.append(quoted(c));
                        const QString group = codes.join(QStringLiteral(" e "));
                        // The same pair of codes can collide in several tables but is reported
                        // once.
                        if (!result.collisions.contains(group))
                            result.collisions.append(group);
                    }
            result.tablesVisited.append(name);
            plan.append(planned);
        }
    }

    // Nothing has been written yet, so leaving here needs no rollback.
    if (!result.collisions.isEmpty()) {
        result.ok = false;
        result.collisions.sort();
        return result;
    }

    fat::data::Transaction tx(db_);
    for (Planned &planned : plan) {
        Table table(db_, planned.table);
        for (Row &row : planned.updates) {
            const auto written = table.update(row);
            if (!written.ok()) {
                result.ok = false;
                result.error = planned.table + QStringLiteral(": ") + written.detail;
                // The rows counted so far are undone with the transaction, so the count goes back
                // to zero; a failed commit does the same.
                result.rowsChanged = 0;
                return result; // the transaction rolls back
            }
            ++result.rowsChanged;
        }
    }
    if (!tx.commit()) {
        result.ok = false;
        result.error = tx.error();
        result.rowsChanged = 0;
    }
    return result;
}

QString ItemCodeRealigner::message(const RealignResult &result)
{
    if (result.ok)
        return QString();
    // Collisions come first: on that path no write was tried and error was not set.
    if (!result.collisions.isEmpty())
        return QStringLiteral("Realinhamento de materiais não efetuado. Códigos que ficariam iguais: %1.")
            .arg(result.collisions.join(QStringLiteral("; ")));
    return QStringLiteral("Realinhamento de materiais não efetuado. %1").arg(result.error);
}

} // namespace fat::admin
