#pragma once

#include "documents/taxengine.h"

#include <QList>
#include <QString>

namespace fat::data {
class Database;
class Row;
} // namespace fat::data

namespace fat::documents {

// The computation's switches from the parametr record.
ParametrFields parametrFields(const data::Row &parametr);

// Reads, through the storage layer, the rows one computation over `lines` needs: the materials
// and units of the lines, the tax rows they and the nature name, the nature `nato`, the
// partner's state from `partnerTable` (geral.clientes by `clie`) and the states. Tables not
// installed give no rows; every read is a key query.
TaxLookups loadTaxLookups(data::Database &db, int nato, int clie, const QList<CompnotaFields> &lines,
                          const QString &partnerTable = QStringLiteral("geral.clientes"),
                          const QString &partnerField = QStringLiteral("clie"));

} // namespace fat::documents
