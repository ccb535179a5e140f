#pragma once

#include "data/accountsgateway.h"
#include "stock_fixture.h"

#include <QProcess>
#include <memory>

namespace fattest {

// An outgoing (or incoming) invoice header for the accounts hand-offs, stored in fatura.nota.
struct AccountsNota
{
    QString empr = QStringLiteral("  1");
    QString nota = QStringLiteral("       123");
    QString entsaida = QStringLiteral("S");
    QDate emissao = QDate(2026, 12, 28);
    const char *totnota = "300.00";
    int clie = 42;
    int forn = 17;
    int banc = 5;
    QString custo = QStringLiteral("CC01");
    int nparc = 0;
};

// Stores the header; returns its row id and the invoice as the hand-offs read it.
qint64 storeNota(StockInstallation &inst, const AccountsNota &n, fat::data::AccountsInvoice *out = nullptr);
// A bank slip or duplicata of an invoice.
void storeTitle(StockInstallation &inst, const QString &table, const QString &empr, const QString &nota,
                const QString &numero, const QDate &vcto, const char *valor);

// Starts this test program again as a helper that hands `n` receivable titles of one
// invoice each to company `empr`.
std::unique_ptr<QProcess> startAccountsPoster(const StockInstallation &inst, const QString &empr, int n);
// The helper side: its exit code when this run is the helper, else -1.
int runAccountsHelper(int argc, char **argv);

} // namespace fattest

#define ACCOUNTS_TEST_MAIN(TestClass) HELPER_TEST_MAIN(TestClass, fattest::runAccountsHelper)
