// Times the receivables hand-off of three bank slips (numbering, three debito rows, one
// transaction) on a generated installation: 30,000 open titles, 10,000 settled ones with
// their receipts, over three companies. Target: 5 ms. Beside it, the bare SQL of the same
// work through the driver, each statement prepared once: in one transaction, (on PostgreSQL)
// the same kind of advisory lock, the company's highest number and the three rows.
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
using fatbench::printMsVersus;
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

// The hand-off by bare statements.
class BareHandOff
{
public:
    explicit BareHandOff(Database &db) : db_(db), def_(db.dictionary().require(QStringLiteral("contasbd.debito")))
    {
        if (db.isPostgres())
            prepare(lock_, QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        prepare(top_, QStringLiteral("SELECT MAX(nume) FROM contasbd.debito WHERE empresa = ?"));
        QStringList marks;
        for (int i = 0; i < Fields.size(); ++i)
            marks.append(QStringLiteral("?"));
        prepare(insert_, QStringLiteral("INSERT INTO contasbd.debito (%1) VALUES (%2)")
                             .arg(Fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }

    void run(const AccountsInvoice &inv, const QList<AccountsInstallment> &rows, const QDate &today)
    {
        QSqlDatabase c = db_.connection();
        if (!c.transaction())
            throw DataError(c.lastError().text());
        if (db_.isPostgres())
            exec(lock_, {QVariant::fromValue<qlonglong>(4242)});
        exec(top_, {value(QStringLiteral("empresa"), inv.empr)});
        qint64 nume = 1;
        if (top_.next() && !top_.value(0).isNull())
            nume = db_.decimalFromSql(top_.value(0), def_.field(QStringLiteral("nume"))->decimals).toInteger() + 1;
        const QString number = inv.nota.trimmed();
        for (const AccountsInstallment &i : rows) {
            const QVariantList values = {
                inv.empr,   QVariant::fromValue(Decimal(nume)), QVariant::fromValue(Decimal(inv.clie)),
                inv.emissao, QVariant::fromValue(i.valor),     inv.nota,
                QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(inv.banc)), i.vcto,
                QVariant::fromValue(i.valor), i.vcto,         today,
                number,     i.ndoc.trimmed(),                  i.ndoc.trimmed(),
                QVariant::fromValue(Decimal(0)), QString(),   QVariant::fromValue(Decimal(0)),
                QString(),  QString(),                         QString(),
                i.vcto,     QVariant::fromValue(i.valor),      inv.custo};
            QVariantList binds;
            for (int k = 0; k < Fields.size(); ++k)
                binds.append(value(Fields[k], values[k]));
            exec(insert_, binds);
            ++nume;
        }
        if (!c.commit())
            throw DataError(c.lastError().text());
    }

private:
    inline static const QStringList Fields = {
        QStringLiteral("empresa"), QStringLiteral("nume"),  QStringLiteral("clie"),  QStringLiteral("datd"),
        QStringLiteral("vald"),    QStringLiteral("snum"),  QStringLiteral("tipd"),  QStringLiteral("banc"),
        QStringLiteral("datp"),    QStringLiteral("valp"),  QStringLiteral("vcto"),  QStringLiteral("datit"),
        QStringLiteral("nota"),    QStringLiteral("dp"),    QStringLiteral("fat"),   QStringLiteral("refe"),
        QStringLiteral("numr"),    QStringLiteral("cobr"),  QStringLiteral("descr"), QStringLiteral("grup"),
        QStringLiteral("cctp"),    QStringLiteral("nvcto"), QStringLiteral("saldo"), QStringLiteral("ccusto")};

    QVariant value(const QString &field, const QVariant &v) const
    {
        const FieldDef *f = def_.field(field);
        if (!f)
            throw DataError(QStringLiteral("contasbd.debito sem o campo ") + field);
        return db_.toSql(*f, v);
    }
    void prepare(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(db_.connection());
        if (!q.prepare(sql))
            throw DataError(q.lastError().text());
    }
    static void exec(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw DataError(q.lastError().text());
    }

    Database &db_;
    const TableDef &def_;
    QSqlQuery lock_, top_, insert_;
};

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
            // The bare side under company 2, so that both number from a table of the same size.
            BareHandOff bare(db);
            const auto bareRuns = timeRuns(runs, [&](int i) {
                AccountsInvoice inv = invoice(i);
                inv.empr = QStringLiteral("  2");
                bare.run(inv, slips(inv), today);
            });
            const auto account = timeRuns(runs, [&](int i) { gateway.customerAccount(QStringLiteral("  1"), i % 500); });
            std::printf("receivables hand-off of 3 bank slips, %s, %d runs\n", pg.isEmpty() ? "SQLite" : "PostgreSQL",
                        runs);
            printSpread("accounts gateway", full);
            printSpread("customer account (for scale)", account);
            printMsVersus(QStringLiteral("%1 receivables hand-off, 3 slips").arg(pg.isEmpty() ? "SQLite" : "PostgreSQL"),
                          full[full.size() / 2], bareRuns[bareRuns.size() / 2]);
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
