/*
 * Stores invoice headers and titles for the accounts tests, and runs the child side of tests that
 * post receivables from several processes. The test process starts the children with
 * startAccountsPoster; each runs the same executable, where runAccountsHelper opens the
 * installation named by the first argument and posts through AccountsGateway. Posted numbers go to
 * standard output, one a line, the form collectPosted reads.
 */
#include "accounts_fixture.h"

#include "data/error.h"

#include <QCoreApplication>
#include <cstdio>

using namespace fat::data;

namespace fattest {

namespace {
// Set by the parent and tested by the child, so both sides must use this one name.
const char *const HelperVariable = "FAT_ACCOUNTS_HELPER";
}

qint64 storeNota(StockInstallation &inst, const AccountsNota &n, AccountsInvoice *out)
{
    const qint64 id = inst.insert(QStringLiteral("fatura.nota"),
                                  {{"empr", n.empr},
                                   {"nota", n.nota},
                                   {"entsaida", n.entsaida},
                                   {"emissao", n.emissao},
                                   {"totnota", QVariant::fromValue(dec(n.totnota))},
                                   {"clie", QVariant::fromValue(fat::Decimal(n.clie))},
                                   {"forn", QVariant::fromValue(fat::Decimal(n.forn))},
                                   {"banc", QVariant::fromValue(fat::Decimal(n.banc))},
                                   {"custo", n.custo},
                                   {"nparc", QVariant::fromValue(fat::Decimal(n.nparc))}});
    // Filled from the same values as the row, so a dialog can be opened without reading the header
    // back.
    if (out) {
        out->id = id;
        out->empr = n.empr;
        out->nota = n.nota;
        out->emissao = n.emissao;
        out->totnota = dec(n.totnota);
        out->clie = n.clie;
        out->forn = n.forn;
        out->banc = n.banc;
        out->custo = n.custo;
    }
    return id;
}

void storeTitle(StockInstallation &inst, const QString &table, const QString &empr, const QString &nota,
                const QString &numero, const QDate &vcto, const char *valor)
{
    // The key column follows the table: "fatura.fichas" gets ficha, another name such as
    // "fatura.duplicat" gets dupl.
    inst.insert(table, {{"empr", empr},
                        {table.endsWith(u"fichas") ? "ficha" : "dupl", numero},
                        {"nota", nota},
                        {"emissao", QDate(2026, 12, 28)},
                        {"vcto", vcto},
                        {"valor", QVariant::fromValue(dec(valor))}});
}

std::unique_ptr<QProcess> startAccountsPoster(const StockInstallation &inst, const QString &empr, int n)
{
    return startHelper(HelperVariable, {inst.root(), empr, QString::number(n)});
}

int runAccountsHelper(int argc, char **argv)
{
    // A negative result tells HELPER_TEST_MAIN to go on to the tests; no application object exists
    // yet at that point.
    if (qEnvironmentVariableIsEmpty(HelperVariable))
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        Database db(Installation::atRoot(args.value(0)));
        AccountsGateway gateway(db);
        AccountsInvoice invoice;
        invoice.empr = args.value(1);
        invoice.emissao = QDate(2026, 12, 28);
        invoice.totnota = fat::Decimal(10);
        const int n = args.value(2).toInt();
        for (int i = 0; i < n; ++i) {
            // The process id keeps invoice numbers of posters running side by side apart.
            invoice.nota = QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
            const AccountsPosting p = gateway.postReceivables(
                invoice, {{invoice.nota, invoice.emissao, invoice.totnota}}, {}, QDate(2026, 12, 29));
            // One title was handed over, so exactly one number must come back.
            if (!p.ok || p.numbers.size() != 1) {
                std::fprintf(stderr, "%s\n", qPrintable(p.error));
                return 2;
            }
            std::printf("%lld\n", static_cast<long long>(p.numbers.first()));
        }
        std::fflush(stdout);
        return 0;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace fattest
