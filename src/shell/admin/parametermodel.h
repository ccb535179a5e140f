#pragma once

#include "data/table.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace fat::data {
class Database;
}

namespace fat::admin {

// The option groups that the parameters window sets by letter, not by binding.
struct OptionGroup
{
    QString name;    // Opcalcicms ...
    QString table;   // fatura.parametr or geral.parcomum
    QString field;   // calc_icms ...
    QStringList letters; // option 1, 2, ...
};

const QList<OptionGroup> &optionGroups();
const OptionGroup *optionGroupForField(const QString &field);

// 1-based option for a stored letter; a letter that matches none gives the first option.
int optionIndex(const OptionGroup &group, const QString &letter);
// The letter of option `index` (1-based); the first letter for an index out of range.
QString optionLetter(const OptionGroup &group, int index);

inline const QString ParametrTable = QStringLiteral("fatura.parametr");
inline const QString ParcomumTable = QStringLiteral("geral.parcomum");

// Which sibling databases are there: their switches are disabled when absent.
struct SiblingAvailability
{
    bool stock = false;
    bool accounts = false;
    static SiblingAvailability of(const fat::data::Database &db);
};

// The parameter and common records as the parameters window edits them. An edit always
// holds the record lock when the installation locks ("S"), however it started; the save
// writes only the fields the user changed, so counters advanced meanwhile by other stations
// survive unless the user changed them himself.
class ParameterRecord
{
public:
    explicit ParameterRecord(fat::data::Database &db);

    // Reads both records again (the stored values), dropping any change.
    void reload();

    QVariant value(const QString &field) const;    // current value (field of parametr or alinhamat)
    QVariant storedValue(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    QStringList changedFields() const;
    bool isChanged() const { return !changedFields().isEmpty(); }

    // redemono holds "S".
    bool locksRecord() const;
    // Starts the edit: takes the record lock when locksRecord(); false when refused.
    bool beginEdit();
    bool editing() const { return editing_; }

    // Writes the changed fields of both records in one transaction (alinhamat before the
    // realignment that the caller runs next). On success the edit ends and the lock is
    // released; on refusal nothing is written, the edit goes on and the result says why.
    // `alsoInTransaction` runs after the writes, in the same transaction: when it refuses,
    // nothing of the save is kept either.
    fat::data::WriteResult save(const std::function<fat::data::WriteResult()> &alsoInTransaction = {});
    // Drops the changes, ends the edit and releases the lock.
    void cancel();

    qint64 parametrId() const { return parametr_.id(); }

private:
    bool isCommon(const QString &field) const { return field == u"alinhamat"; }

    fat::data::Database &db_;
    fat::data::Row parametr_;
    fat::data::Row parcomum_;
    QHash<QString, QVariant> edits_;
    bool editing_ = false;
    bool locked_ = false;
};

} // namespace fat::admin
