// Times the receivables hand-off of three bank slips (numbering, three debito rows, one
// transaction) on a generated installation: 30,000 open titles, 10,000 settled ones with
// their receipts, over three companies. Target: 5 ms.
//
//   bench-accounts [runs]                 SQLite in a temporary folder
//   bench-accounts [runs] --pg "<conn>"   PostgreSQL: a database made for the run on that server
//                                         ("host=127.0.0.1 port=5432 user=fat dbname=postgres")
#include "core/decimal.h"
#include "data/accountsgateway.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/transaction.h"

#include "benchutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using fat::Decimal;
using namespace fat::data;
using fatbench::printSpread;
using fatbench::timeRuns;

namespace {

QVariant d(qint64 v) { return QVariant::fromValue(Decimal(v)); }

const char *const Companies[] = {"  1", "  2", "  3"};

void generate(Database &db)
{
    Transaction tx(db);
    auto add = [](Table &t, Row &r) {
        if (const WriteResult w = t.insert(r); !w)
            throw DataError(t.name() + QStringLiteral(": ") + w.detail);
    };
    Table debito(db, QStringLiteral("contasbd.debito"));
    Table debrec(db, QStringLiteral("contasbd.debrec"));
    Table titrec(db, QStringLiteral("contasbd.titrec"));
    for (int n = 1; n <= 40000; ++n) {
        const QString empresa = QString::fromLatin1(Companies[n % 3]);
        Row r;
        r.set(QStringLiteral("empresa"), empresa);
        r.set(QStringLiteral("nume"), d(n));
        r.set(QStringLiteral("clie"), d(n % 500));
        r.set(QStringLiteral("nota"), QString::number(n / 3));
        r.set(QStringLiteral("dp"), QString::number(n / 3) + u'A');
        r.set(QStringLiteral("vald"), d(100));
        r.set(QStringLiteral("nvcto"), QDate(2026, 1, 1).addDays(n % 365));
        if (n % 4) {
            add(debito, r);
        } else {
            add(debrec, r);
            Row p;
            p.set(QStringLiteral("empresa"), empresa);
            p.set(QStringLiteral("nume"), d(n));
            p.set(QStringLiteral("data"), QDate(2026, 6, 1));
            p.set(QStringLiteral("valo"), d(100));
            add(titrec, p);
        }
    }
    if (!tx.commit())
        throw DataError(tx.error());
}

AccountsInvoice invoice(int run)
{
    AccountsInvoice i;
    i.empr = QStringLiteral("  1");
    i.nota = QStringLiteral("%1").arg(100000 + run, 10);
    i.emissao = QDate(2026, 12, 28);
    i.totnota = Decimal(300);
    i.clie = 42;
    i.banc = 1;
    i.custo = QStringLiteral("CC01");
    return i;
}

QList<AccountsInstallment> slips(const AccountsInvoice &i)
{
    QList<AccountsInstallment> out;
    for (int k = 0; k < 3; ++k)
        out.append({i.nota + QChar(u'A' + k), i.emissao.addDays(30 * (k + 1)), Decimal(100)});
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 200;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else
            runs = std::max(10, args[i].toInt());
    }

    QTemporaryDir dir;
    QString pgName, admin;
    auto dropPg = [&] {
        if (!pgName.isEmpty())
            QSqlQuery(QSqlDatabase::database(admin))
                .exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName));
    };
    try {
        if (!pg.isEmpty()) {
            const ConnectionSettings s = ConnectionSettings::fromConnectionString(pg);
            pgName = QStringLiteral("fat_bench_accounts_%1").arg(QCoreApplication::applicationPid());
            admin = QStringLiteral("bench-admin");
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
            c.setHostName(s.values.value(QStringLiteral("host")));
            c.setPort(s.values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
            c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
            c.setUserName(s.values.value(QStringLiteral("user")));
            if (!c.open() || !QSqlQuery(c).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName))) {
                std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(c.lastError().text()));
                pgName.clear();
                return 2;
            }
            ConnectionSettings mine = s;
            mine.values.insert(QStringLiteral("dbname"), pgName);
            QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("FATURA")));
            mine.write(Installation::atRoot(dir.path()).connectionSettingsFile());
        }
        int status = 0;
        {
            const Installation inst = Installation::create(dir.path());
            Database db(inst);
            generate(db);
            AccountsGateway gateway(db);
            const QDate today(2026, 12, 29);
            for (int i = 0; i < 20; ++i) { // warm-up
                const AccountsInvoice inv = invoice(runs + i);
                gateway.postReceivables(inv, slips(inv), {}, today);
            }
            const auto full = timeRuns(runs, [&](int i) {
                const AccountsInvoice inv = invoice(i);
                const AccountsPosting p = gateway.postReceivables(inv, slips(inv), {}, today);
                if (!p.ok || p.numbers.size() != 3)
                    throw DataError(QStringLiteral("hand-off failed: ") + p.error);
            });
            const auto account = timeRuns(runs, [&](int i) { gateway.customerAccount(QStringLiteral("  1"), i % 500); });
            std::printf("receivables hand-off of 3 bank slips, %s, %d runs\n", pg.isEmpty() ? "SQLite" : "PostgreSQL",
                        runs);
            printSpread("accounts gateway", full);
            printSpread("customer account (for scale)", account);
            const double median = full[full.size() / 2];
            std::printf("target 5 ms: %s\n", median <= 5.0 ? "met" : "NOT met");
            status = median <= 5.0 ? 0 : 1;
        }
        dropPg();
        return status;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        dropPg();
        return 2;
    }
}
