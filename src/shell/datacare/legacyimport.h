#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace fat::datacare {

// The fixed-width customer and supplier files of the earlier system, and their conversion
// into rows of `clientes` and `forneced`.
struct LegacyField
{
    enum class Conversion { Text, Number, Date, Ignored };
    QString name;    // the legacy field name (codi, nome, compl, ...)
    int start = 0;   // 1-based position in the line
    int width = 0;
    QString target;  // field of the table it goes to; empty when it goes nowhere
    Conversion conversion = Conversion::Text;
};

struct LegacyLayout
{
    QString table;        // "clientes" or "forneced"
    int recordLength = 0; // 626 or 301
    QList<LegacyField> fields;
    int indexOf(const QString &legacyName) const;
};

const LegacyLayout &customerLayout(); // Cadclie, 626 characters
const LegacyLayout &supplierLayout(); // Cadforn, 301 characters

// One record of the work list: the raw text of each legacy field, in layout order.
using LegacyRecord = QStringList;

// Cuts a line into its fields; a short line gives blank fields at its end, characters
// beyond the record are ignored.
LegacyRecord parseLegacyLine(const LegacyLayout &layout, const QString &line);

// The target row of a record: field name -> QString, fat::Decimal or QDate (null = empty).
// The customer's `nome` is the 35 characters of `nome` followed by `compl`, cut to the
// width of the target field (`nomeWidth`).
QList<QPair<QString, QVariant>> legacyRow(const LegacyLayout &layout, const LegacyRecord &record,
                                          int nomeWidth = 50);

// A legacy number: leading blanks skipped, read up to the first character that cannot
// continue the number (point as decimal mark); no number gives 0.
QVariant legacyNumber(const QString &text);
// A legacy date, dd/mm/yy in eight characters; anything else gives the empty date.
QDate legacyDate(const QString &text);

// The lines of a legacy file decoded from `encoding` ("latin1" by default). A final
// end-of-file mark (Ctrl-Z) and the empty text after the last line break are not records.
// nullopt with `error` set when the file cannot be read or the encoding is unknown.
std::optional<QStringList> readLegacyLines(const QString &path, const QString &encoding, QString *error);

} // namespace fat::datacare

namespace fat::data {
class Database;
}

namespace fat::datacare {

// Replaces the whole contents of the layout's table (geral.clientes / geral.forneced) by
// the rows of `records`, in file order, in one transaction with the table locked for this
// station. On any failure nothing changes and `error` says why (the line, when one is at fault).
struct LegacyImportResult
{
    int removed = 0;
    int inserted = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
LegacyImportResult replaceWithLegacy(fat::data::Database &db, const LegacyLayout &layout,
                                     const QList<LegacyRecord> &records);

} // namespace fat::datacare
