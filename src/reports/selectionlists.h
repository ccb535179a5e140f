#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace fat::data {
class Database;
}

// The drop-down lists of the selection windows of batches and reports, and how a choice is read back.
namespace fat::reports {

// Every nature as its code right-aligned in five characters, " - " and its name, in code order.
QStringList natureEntries(data::Database &db);
// "<Todos ...>" first, then each code right-aligned in six characters, " - " and the trimmed name.
QStringList partnerEntries(data::Database &db, const QString &table, const QString &codeField, const QString &all);
inline QString allCustomers() { return QStringLiteral("<Todos os clientes>"); }
inline QString allSuppliers() { return QStringLiteral("<Todos os fornecedores>"); }
inline QString allCostCentres() { return QStringLiteral("<Todos os centros de custo>"); }
// "<Todos os centros de custo>", then "XXXXX.XXX.XXX - name" in code order.
QStringList costCentreEntries(data::Database &db);

// The number in the first `width` characters of an entry (0 for none, and for the "all" entry).
int entryNumber(const QString &entry, int width);
// The eleven-digit cost centre of an entry: the digits of its first thirteen characters.
QString entryCostCentre(const QString &entry);

} // namespace fat::reports
