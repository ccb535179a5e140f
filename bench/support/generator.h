#pragma once

#include "data/database.h"
#include "data/table.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <functional>

namespace fatbench {

// How many rows of each master table a generated installation holds.
struct Sizes
{
    int companies = 10;
    int customers = 50000;
    int suppliers = 50000;
    int materials = 20000;
    int suppliersPerMaterial = 3; // each material's supplier rows (at most 15)
    int agents = 200;
};

// The rows of a realistic installation, the same for the same seed. Each table has a
// function that makes its n-th row (0-based): every declared field first gets a plausible
// value of its type and width (generic), then the table's codes, names, addresses and
// taxpayer numbers get realistic ones (CPF and CNPJ with valid check digits). A field a
// function names that the table does not declare is passed over, so declarations can grow
// without touching this.
class RowMaker
{
public:
    explicit RowMaker(quint32 seed = 20260101);

    // Every field filled by its type: texts of letters up to the width, numbers within the
    // width and decimals, dates of the last years, logicals at random.
    fat::data::Row generic(const fat::data::TableDef &def);

    fat::data::Row company(const fat::data::TableDef &def, int n);
    fat::data::Row customer(const fat::data::TableDef &def, int n);
    fat::data::Row supplier(const fat::data::TableDef &def, int n);
    // `item` as the material table stores it (see materialCode).
    fat::data::Row material(const fat::data::TableDef &def, int n);
    fat::data::Row materialSupplier(const fat::data::TableDef &def, const QString &item, int supplierCode);
    fat::data::Row agent(const fat::data::TableDef &def, int n, int companies);
    // A row of a code table (code and name, or the first two text fields).
    fat::data::Row codeRow(const fat::data::TableDef &def, const QString &code, const QString &name);
    // The n-th row of the tables an invoice's taxes come from: units (only KG multiplies the
    // weight), tax-situation rows, natures of operation, states with their ICMS rates, and
    // the carriers. The counts say how many there are.
    fat::data::Row unit(const fat::data::TableDef &def, int n);
    fat::data::Row taxSituation(const fat::data::TableDef &def, int n);
    fat::data::Row nature(const fat::data::TableDef &def, int n);
    fat::data::Row state(const fat::data::TableDef &def, int n);
    fat::data::Row carrier(const fat::data::TableDef &def, int n);
    static int unitCount();
    static int taxSituationCount();
    static int natureCount();
    static int stateCount();
    static int carrierCount();

    // The n-th material code, left-aligned as a fresh installation stores it.
    static QString materialCode(int n);
    QString cpf();
    QString cnpj();
    QString personName();
    QString firmName();
    QString street();

    QRandomGenerator &random() { return random_; }

private:
    // Sets `field` when `def` declares it, normalised to its width.
    static void put(fat::data::Row &row, const fat::data::TableDef &def, const char *field, const QVariant &value);
    static void put(fat::data::Row &row, const fat::data::TableDef &def, const char *field, const fat::Decimal &value)
    {
        put(row, def, field, QVariant::fromValue(value));
    }
    void address(fat::data::Row &row, const fat::data::TableDef &def, const char *street, const char *district,
                 const char *city, const char *state, const char *zip);
    QString digits(int count);
    QString pick(const QList<const char *> &words);

    QRandomGenerator random_;
};

// Writes a generated installation through the storage layer: the code tables the masters
// point at (with the natures, states, tax rows, units and carriers an invoice's taxes need),
// the print-parameters record, the companies, customers, suppliers, materials with their suppliers and the
// commissioned agents, each table in one transaction. Tables the installation does not
// declare are passed over. Returns the rows written per qualified table, in order of
// writing; throws fat::data::DataError on a refused write.
using Progress = std::function<void(const QString &table, int rows)>;
QList<QPair<QString, int>> generateInstallation(fat::data::Database &db, const Sizes &sizes, RowMaker &maker,
                                                const Progress &progress = {});

} // namespace fatbench
