#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fat::data {

class Database;

// What one step of the schema upgrade did.
struct UpgradeStepResult
{
    enum class Outcome {
        Absent,  // its table is not part of this installation: passed in silence
        InPlace, // the change was already made
        Changed, // the change was made now
        Refused, // the table lock was refused; tried again at the next start
        Failed   // the change itself failed and was rolled back
    };
    int step = 0;
    QString table;
    Outcome outcome = Outcome::Absent;
    QStringList changes; // what was changed ("fatura.parametr: cancmat added")
    QString detail;      // why it failed
};

struct UpgradeSummary
{
    QList<UpgradeStepResult> steps;

    bool changedAnything() const;
    // Every change made, in step order.
    QStringList changes() const;
    const UpgradeStepResult *step(int number) const;
};

// Brings the installed tables to the current layout (alt_versao / SELECAO). Run at every
// start, before the login. Each step tests whether its change is in place, locks its table
// (the steps that create tables take no lock) and makes the change in one transaction. A
// refused lock shows "Arquivo sendo utilizado por outra estação" on the steps that report it
// and passes in silence on the others; the upgrade then goes on with the next step.
class SchemaUpgrade
{
public:
    explicit SchemaUpgrade(Database &db) : db_(db) {}

    UpgradeSummary run();

    // Width a password hash string needs (crypto_pwhash_STRBYTES).
    static constexpr int PasswordHashWidth = 128;

private:
    Database &db_;
};

inline UpgradeSummary runSchemaUpgrade(Database &db) { return SchemaUpgrade(db).run(); }

} // namespace fat::data
