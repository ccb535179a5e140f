// Temporary: bodies still being written.
#include "data/counters.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

namespace fat::data {
namespace {
// Gives the data layer's classes bodies that link, most of which end here by throwing DataError.
// Because it is marked noreturn, functions with a return type can call it without a return
// statement. The rest either touch members directly or return a fixed answer such as false or
// nullptr. Constructors that call it never finish, so no Database, Transaction or Table object
// comes into being and their destructors do not run.
[[noreturn]] void todo() { throw DataError(QStringLiteral("not yet")); }
}
// Stands ahead of the LockManager constructor and destructor because an owning pointer to a nested
// class can be destroyed only where that class is complete.
class LockManager::Backend {};
Database::Database(const Installation &i) : installation_(i) { todo(); }
Database::Database(const Installation &i, const QStringList &) : installation_(i) { todo(); }
Database::~Database() = default;
Database &Database::current() { todo(); }
// Agrees with current(), which throws: a caller that asks here first avoids the exception.
// setCurrent() ignores its argument, so the answer stays false after it.
bool Database::hasCurrent() { return false; }
void Database::setCurrent(Database *) {}
QSqlDatabase Database::connection() const { todo(); }
bool Database::hasDatabase(const QString &) const { todo(); }
QStringList Database::databases() const { return databases_; }
void Database::reloadDictionary() { todo(); }
Table Database::table(const QString &n) { return Table(*this, n); }
LockManager &Database::locks() { return *locks_; }
QSqlQuery Database::exec(const QString &, const QVariantList &) { todo(); }
bool Database::tryExec(QSqlQuery &, const QString &, const QVariantList &, QString *) { todo(); }
QVariant Database::toSql(const FieldDef &, const QVariant &) const { todo(); }
QVariant Database::fromSql(const FieldDef &, const QVariant &) const { todo(); }
QVariant Database::decimalToSql(const Decimal &, int) const { todo(); }
Decimal Database::decimalFromSql(const QVariant &, int) const { todo(); }
QString Database::numericUnit(int) const { todo(); }
void Database::setInsertRule(const QString &t, WriteRule r) { insertRules_.insert(t, r); }
void Database::setUpdateRule(const QString &t, WriteRule r) { updateRules_.insert(t, r); }
void Database::setDeleteCheck(const QString &t, DeleteCheck c) { deleteChecks_.insert(t, c); }
// Answers nullptr whatever setInsertRule() stored, as the two lookups below do for their own maps.
// Callers must test the pointer before using it.
const WriteRule *Database::insertRule(const QString &) const { return nullptr; }
const WriteRule *Database::updateRule(const QString &) const { return nullptr; }
const DeleteCheck *Database::deleteCheck(const QString &) const { return nullptr; }
ConnectionSettings ConnectionSettings::read(const QString &) { todo(); }
ConnectionSettings ConnectionSettings::fromConnectionString(const QString &) { todo(); }
void ConnectionSettings::write(const QString &) const { todo(); }

Transaction::Transaction(Database &db) : db_(db) { todo(); }
// Database::current() throws while db_ is being initialised, so the body is not reached.
Transaction::Transaction() : db_(Database::current()) { todo(); }
Transaction::~Transaction() = default;
bool Transaction::commit() { todo(); }
void Transaction::rollback() { todo(); }

QString Row::text(const QString &f) const { return value(f).toString(); }
// A QVariant that neither holds a Decimal nor converts to one gives a default-constructed Decimal,
// with no error.
Decimal Row::decimal(const QString &f) const { return value(f).value<Decimal>(); }
// An empty or unconvertible value gives an invalid QDate, so check isValid() before calculating
// with it.
QDate Row::date(const QString &f) const { return value(f).toDate(); }
// For text, QVariant takes an empty string, "0" and "false" as false and anything else as true, so
// "F" reads as true.
bool Row::logical(const QString &f) const { return value(f).toBool(); }
// Text that is not a number gives 0: "42" reads as 42 and "abc" as 0, which cannot be told from a
// stored zero.
qint64 Row::integer(const QString &f) const { return value(f).toLongLong(); }
Table::Table(Database &db, const QString &) : db_(db) { todo(); }
Row Table::blankRow() const { todo(); }
QList<Row> Table::rows(const Filter &) const { todo(); }
std::optional<Row> Table::first(const Filter &) const { todo(); }
std::optional<Row> Table::find(const QVariantList &) const { todo(); }
std::optional<Row> Table::byId(qint64) const { todo(); }
qint64 Table::count(const Filter &) const { todo(); }
WriteResult Table::insert(Row &) { todo(); }
WriteResult Table::update(Row &) { todo(); }
WriteResult Table::remove(qint64) { todo(); }
QVariant Table::normalised(const QString &, const QVariant &) const { todo(); }

// Completes without throwing, unlike the Database, Transaction and Table constructors; the
// exception comes with the first lock, unlock or holds call.
LockManager::LockManager(Database &db) : db_(db) {}
LockManager::~LockManager() = default;
bool LockManager::lockRow(const QString &, qint64) { todo(); }
bool LockManager::lockTable(const QString &) { todo(); }
void LockManager::unlockRow(const QString &, qint64) { todo(); }
void LockManager::unlockTable(const QString &) { todo(); }
void LockManager::unlockAll(const QString &) { todo(); }
void LockManager::unlockAll() { todo(); }
bool LockManager::holdsRow(const QString &, qint64) const { todo(); }
bool LockManager::holdsTable(const QString &) const { todo(); }

qint64 takeNext(Database &, const QString &, const QString &, const Filter &) { todo(); }

// Throws instead of answering false, so a caller cannot mistake the result for an absent table.
bool Schema::tableExists(const QString &) const { todo(); }
bool Schema::fieldExists(const QString &, const QString &) const { todo(); }
std::optional<FieldDef> Schema::field(const QString &, const QString &) const { todo(); }
int Schema::fieldPosition(const QString &, const QString &) const { todo(); }
void Schema::createTable(const TableDef &) { todo(); }
void Schema::dropTable(const QString &) { todo(); }
void Schema::addField(const QString &, const FieldDef &, int) { todo(); }
void Schema::alterField(const QString &, const QString &, const FieldDef &) { todo(); }
void Schema::dropField(const QString &, const QString &) { todo(); }
void Schema::createIndex(const QString &, const IndexDef &) { todo(); }
void Schema::dropIndex(const QString &, const QString &) { todo(); }
void Schema::setDeleteRules(const QString &, const QList<DeleteRule> &) { todo(); }
void Schema::ensureStoredDictionary(const QString &) { todo(); }
} // namespace fat::data
