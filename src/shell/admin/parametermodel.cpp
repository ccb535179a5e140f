/*
 * Keeps two settings rows in memory, with the user's changes held apart from the stored values
 * until they are written. ParameterRecord reads both rows in reload(), collects differences in
 * edits_ through setValue(), and answers value() from the edits before the rows. beginEdit() takes
 * the row lock where one is needed; a successful save(), or cancel(), ends the edit, frees that
 * lock and reads again. The option functions translate between stored letters and 1-based
 * positions, using one static table.
 */
#include "shell/admin/parametermodel.h"

#include "data/accountsgateway.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/transaction.h"

namespace fat::admin {

using fat::data::Database;
using fat::data::Row;
using fat::data::Table;
using fat::data::WriteResult;

const QList<OptionGroup> &optionGroups()
{
    static const QList<OptionGroup> groups = {
        {QStringLiteral("Opcalcicms"), ParametrTable, QStringLiteral("calc_icms"), {QStringLiteral("E"), QStringLiteral("M")}},
        {QStringLiteral("Opcodtribut"), ParametrTable, QStringLiteral("codtrib"), {QStringLiteral("N"), QStringLiteral("M")}},
        {QStringLiteral("Opdesconto"), ParametrTable, QStringLiteral("desconto"),
         {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("M")}},
        {QStringLiteral("Opmododesc"), ParametrTable, QStringLiteral("mododesc"), {QStringLiteral("P"), QStringLiteral("V")}},
        {QStringLiteral("Oppreco"), ParametrTable, QStringLiteral("precomat"),
         {QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("V")}},
        {QStringLiteral("Opalinhamat"), ParcomumTable, QStringLiteral("alinhamat"), {QStringLiteral("D"), QStringLiteral("E")}},
    };
    return groups;
}

// The pointer refers into the static list, so it stays valid after the call. A field outside the
// list, such as baixaprod, gives null.
const OptionGroup *optionGroupForField(const QString &field)
{
    for (const OptionGroup &g : optionGroups())
        if (g.field == field)
            return &g;
    return nullptr;
}

int optionIndex(const OptionGroup &group, const QString &letter)
{
    // For precomat, "A" sits at position 1 and gives option 2. The match is case-sensitive, so "a"
    // is not found and falls back to 1.
    const int i = static_cast<int>(group.letters.indexOf(letter));
    return i < 0 ? 1 : i + 1;
}

QString optionLetter(const OptionGroup &group, int index)
{
    if (index < 1 || index > group.letters.size())
        return group.letters.value(0);
    return group.letters.at(index - 1);
}

SiblingAvailability SiblingAvailability::of(const Database &db)
{
    return {db.hasDatabase(fat::data::DbEstoque), fat::data::AccountsGateway::present(db)};
}

ParameterRecord::ParameterRecord(Database &db) : db_(db)
{
    reload();
}

void ParameterRecord::reload()
{
    Table parametr(db_, ParametrTable);
    parametr_ = parametr.first().value_or(parametr.blankRow());
    // Without the common database or its table, parcomum_ is left as it was, which after
    // construction is an empty row.
    if (db_.hasDatabase(fat::data::DbGeral) && db_.dictionary().contains(ParcomumTable)) {
        Table parcomum(db_, ParcomumTable);
        parcomum_ = parcomum.first().value_or(parcomum.blankRow());
    }
    edits_.clear();
}

QVariant ParameterRecord::storedValue(const QString &field) const
{
    return isCommon(field) ? parcomum_.value(field) : parametr_.value(field);
}

QVariant ParameterRecord::value(const QString &field) const
{
    return edits_.contains(field) ? edits_.value(field) : storedValue(field);
}

void ParameterRecord::setValue(const QString &field, const QVariant &value)
{
    // Compared as the field would store it, so typing a value back drops the change.
    Table table(db_, isCommon(field) ? ParcomumTable : ParametrTable);
    // Both sides are normalised and compared with the stored value, not the last edit: nparcela
    // taken from 3 to 4 and back to 3 leaves no entry in edits_.
    const QVariant stored = table.normalised(field, storedValue(field));
    const QVariant wanted = table.normalised(field, value);
    if (stored == wanted)
        edits_.remove(field);
    else
        edits_.insert(field, wanted);
}

QStringList ParameterRecord::changedFields() const
{
    QStringList out = edits_.keys();
    out.sort();
    return out;
}

bool ParameterRecord::locksRecord() const
{
    return parametr_.text(QStringLiteral("redemono")) == u"S";
}

bool ParameterRecord::beginEdit()
{
    if (editing_)
        return true;
    // A blank row has id 0 and nothing to lock, so its edit starts without a lock. locked_ records
    // whether one was taken, so that only then is it released.
    if (locksRecord() && parametr_.id() != 0) {
        if (!db_.locks().lockRow(ParametrTable, parametr_.id()))
            return false;
        locked_ = true;
    }
    editing_ = true;
    return true;
}

WriteResult ParameterRecord::save(const std::function<WriteResult()> &alsoInTransaction)
{
    WriteResult result;
    {
        fat::data::Transaction tx(db_);
        Row common;
        Row own;
        // Splits the edits by table: alinhamat goes to the common row, the other fields to
        // parametr.
        for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
            (isCommon(it.key()) ? common : own).set(it.key(), it.value());
        if (!common.fieldNames().isEmpty()) {
            Table parcomum(db_, ParcomumTable);
            if (parcomum_.id() == 0) {
                // An insert starts from the whole blank row so that unchanged columns are filled
                // too; the update below carries just the changed fields and the id.
                Row fresh = parcomum_;
                for (const QString &f : common.fieldNames())
                    fresh.set(f, common.value(f));
                result = parcomum.insert(fresh);
                common.setId(fresh.id());
            } else {
                common.setId(parcomum_.id());
                result = parcomum.update(common);
            }
        }
        if (result.ok() && !own.fieldNames().isEmpty()) {
            Table parametr(db_, ParametrTable);
            // Refusing here also discards a common row written just above, because the transaction
            // is never committed.
            if (parametr_.id() == 0) {
                result = WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                              QStringLiteral("parametr has no record"));
            } else {
                own.setId(parametr_.id());
                result = parametr.update(own);
            }
        }
        if (result.ok() && alsoInTransaction)
            result = alsoInTransaction();
        if (result.ok() && !tx.commit())
            result = WriteResult::refused(WriteResult::Kind::Other, tx.error());
    }
    // A refusal leaves edits_, editing_ and the lock untouched, so the user can correct and save
    // again.
    if (!result.ok())
        return result;
    // The transaction's scope has closed by now, so another station cannot get the lock before the
    // commit. The release comes before reload(), which replaces the row whose id was locked.
    if (locked_)
        db_.locks().unlockRow(ParametrTable, parametr_.id());
    locked_ = false;
    editing_ = false;
    reload();
    return result;
}

void ParameterRecord::cancel()
{
    if (locked_)
        db_.locks().unlockRow(ParametrTable, parametr_.id());
    locked_ = false;
    editing_ = false;
    reload();
}

} // namespace fat::admin
