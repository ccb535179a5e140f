#pragma once

#include "documents/taxengine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace fat::data {
class Database;
class Row;
} // namespace fat::data

namespace fat::documents {

// The computation's switches from the parametr record.
ParametrFields parametrFields(const data::Row &parametr);

// The look-ups of one edit of an invoice. Each recompute reads the materials of the lines (one
// statement for all of them) and the partner afresh; the rows that do not change while the
// invoice is edited (the nature, the partner's state, the tax rows, the units) are read once,
// one statement per table for every code not yet held, and kept. A window holds one for an
// edit and clears it when the edit ends (save or undo), so the next edit sees stored changes.
class TaxLookupCache
{
public:
    // The rows one computation over `lines` needs: the materials and units of the lines, the
    // tax rows they and the nature name, the nature `nato`, the partner's state from
    // `partnerTable` (geral.clientes by `clie`) and the states. Tables not installed give no
    // rows. Throws data::DataError when a read fails.
    TaxLookups load(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                    const QString &partnerTable = QStringLiteral("geral.clientes"),
                    const QString &partnerField = QStringLiteral("clie"));

    // Forgets every kept row.
    void clear();

private:
    const data::Database *db_ = nullptr; // whose rows are kept
    // A code looked up and not found is kept as such.
    QHash<int, std::optional<NatoperaRow>> natures_;
    QHash<QString, std::optional<EstadoRow>> states_;
    QHash<QString, std::optional<TributacRow>> taxRows_;
    QHash<QString, std::optional<UnidadeRow>> units_;
};

// The same read without keeping anything (a computation outside an edit).
TaxLookups loadTaxLookups(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                          const QString &partnerTable = QStringLiteral("geral.clientes"),
                          const QString &partnerField = QStringLiteral("clie"));

} // namespace fat::documents
