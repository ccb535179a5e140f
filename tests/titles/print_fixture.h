#pragma once

#include "documents/titles.h"
#include "support/windowtest.h"
#include "titles/printduplicata.h"

#include <QDate>
#include <QString>

// The fixtures of the title printing tests: one duplicata of 1.234,56 and its customer
// (accents, a complement, a municipal registration but no state one), stored or not.
namespace printfix {

fat::Decimal dec(const char *text);
QDate day(int d, int m, int y = 2026);

fat::documents::Title sampleTitle();
fat::titles::PrintCustomer sampleCustomer();

// The expected text kept in golden/<name>; with FAT_WRITE_GOLDEN set the file is written
// instead. Empty when equal, else what differs.
QString compareGolden(const QString &name, const QString &actual);

// The customers table with every field the forms read (created, or completed).
void ensureCustomers(fat::data::Database &db);
qint64 addCustomer(fattest::WindowTestEnv &env, int clie, const fat::titles::PrintCustomer &c);
void addCompany(fattest::WindowTestEnv &env, const QString &numero, const QString &razao);
void addBank(fattest::WindowTestEnv &env, const QString &empresa, int codigo, const QString &nome);
// A title row; `valor` as text, dates, customer and bank.
qint64 addTitle(fattest::WindowTestEnv &env, fat::documents::TitleKind kind, const QString &empr, const QString &numero,
                const QDate &emissao, const QDate &vcto, const char *valor, int clie, int banc, bool emitida = false);
void setLayout(fattest::WindowTestEnv &env, const QString &layout, int lin = 3, int col = 80);

} // namespace printfix
