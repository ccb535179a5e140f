// Times the fiscal posting of one company's month (direct mode) on a generated installation:
// three companies, a year of invoices (300 printed outgoing invoices per company and month,
// one in five with a second nature, one in fifty cancelled), 2,000 customers; beside the
// bare SQL of the same inserts (prepared once, one transaction, values worked out before).
// Target: the posting takes at most 1.5 times the bare inserts. On SQLite the same inserts
// through SQLite's own interface are timed too (the storage layer writes that way), and
// printed beside the target's figure.
//
//   bench-fiscal [runs]                 SQLite in a temporary folder
//   bench-fiscal [runs] --pg "<conn>"   PostgreSQL: a database made for the run on that server
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/fiscalgateway.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "integration/fiscalposting.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using fat::Decimal;
using namespace fat::data;
using fat::integration::FiscalPosting;
using fat::integration::InvoiceBounds;
using fat::data::FiscalBookRow;
using fat::data::FiscalInvoice;

namespace {

using Clock = std::chrono::steady_clock;

const QString Company = QStringLiteral("  1");
const QDate MonthStart(2026, 6, 1);
const QDate MonthEnd(2026, 6, 30);

void print(const char *what, const std::vector<double> &ms)
{
    std::printf("%-28s median %8.2f ms   min %8.2f ms   max %8.2f ms\n", what, ms[ms.size() / 2], ms.front(), ms.back());
}

QVariant d(qint64 v, int scale = 0) { return QVariant::fromValue(Decimal::fromMantissa(v, scale)); }

void generate(Database &db)
{
    tables::ensureLegacyTables(db);
    db.reloadDictionary();
    Transaction tx(db);
    Table clientes(db, QStringLiteral("geral.clientes"));
    const char *states[] = {"SP", "MG", "RJ", "PR", "SC"};
    for (int c = 1; c <= 2000; ++c) {
        Row r;
        r.setDecimal(QStringLiteral("clie"), Decimal(c));
        r.set(QStringLiteral("esta"), QString::fromLatin1(states[c % 5]));
        if (!clientes.insert(r))
            throw DataError(QStringLiteral("clientes"));
    }
    Table nota(db, QStringLiteral("fatura.nota"));
    int number = 0;
    for (const char *empr : {"  1", "  2", "  3"}) {
        number = 0;
        for (int month = 1; month <= 12; ++month)
            for (int i = 0; i < 300; ++i) {
                ++number;
                Row r;
                r.set(QStringLiteral("empr"), QString::fromLatin1(empr));
                r.set(QStringLiteral("nota"), QStringLiteral("%1").arg(number, 10));
                r.set(QStringLiteral("serie"), QStringLiteral("1"));
                r.set(QStringLiteral("entsaida"), QStringLiteral("S"));
                r.set(QStringLiteral("emissao"), QDate(2026, month, 1 + i % 28));
                r.setDecimal(QStringLiteral("clie"), Decimal(1 + (number * 7) % 2000));
                r.setDecimal(QStringLiteral("nato"), Decimal(51021));
                r.setDecimal(QStringLiteral("nato2"), Decimal(i % 5 == 0 ? 5949 : 0));
                r.set(QStringLiteral("totnota"), d(100000 + i, 2));
                r.set(QStringLiteral("totprod"), d(90000 + i, 2));
                r.set(QStringLiteral("baseicms"), d(90000 + i, 2));
                r.set(QStringLiteral("icms"), d(1800, 2));
                r.set(QStringLiteral("toticms"), d(16200, 2));
                r.set(QStringLiteral("baseipi"), d(90000, 2));
                r.set(QStringLiteral("totipi"), d(9000, 2));
                r.set(QStringLiteral("cancela"), i % 50 == 49);
                r.set(QStringLiteral("impressa"), true);
                if (!nota.insert(r))
                    throw DataError(QStringLiteral("nota"));
            }
    }
    if (!tx.commit())
        throw DataError(tx.error());
}

void clearBooks(Database &db) { db.exec(QStringLiteral("DELETE FROM escrita.saidas")); }

// The rows the posting writes, worked out once, as bound values in the table's field order.
std::vector<QVariantList> expectedRows(Database &db)
{
    FiscalPosting posting(db, FiscalPosting::Book::Outgoing);
    const TableDef &def = db.dictionary().require(QStringLiteral("escrita.saidas"));
    std::vector<QVariantList> out;
    for (const FiscalInvoice &nota : posting.selected(Company, {MonthStart, MonthEnd, {}, {}}))
        for (const FiscalBookRow &r : posting.bookRows(nota)) {
            const QHash<QString, QVariant> values = {
                {"empresa", r.empresa}, {"cliente", QVariant::fromValue(Decimal(r.partner))},
                {"nota", QVariant::fromValue(Decimal(r.nota))}, {"serie", r.serie}, {"estado", r.estado},
                {"especie", r.especie}, {"emissao", r.emissao}, {"cfo", r.cfo},
                {"vlcontabil", QVariant::fromValue(r.vlcontabil)}, {"baseicms", QVariant::fromValue(r.baseicms)},
                {"aliqicms", QVariant::fromValue(r.aliqicms)}, {"vlicms", QVariant::fromValue(r.vlicms)},
                {"isentasicms", QVariant::fromValue(r.isentasicms)}, {"outrasicms", QVariant::fromValue(r.outrasicms)},
                {"baseipi", QVariant::fromValue(r.baseipi)}, {"vlipi", QVariant::fromValue(r.vlipi)},
                {"isentasipi", QVariant::fromValue(r.isentasipi)}, {"outrasipi", QVariant::fromValue(r.outrasipi)},
                {"observ", r.observ}};
            QVariantList binds;
            for (const FieldDef &f : def.fields)
                binds << db.toSql(f, values.contains(f.name) ? values.value(f.name) : Table::blankValue(f));
            out.push_back(binds);
        }
    return out;
}

void bareInserts(Database &db, const std::vector<QVariantList> &rows)
{
    const TableDef &def = db.dictionary().require(QStringLiteral("escrita.saidas"));
    QStringList cols, marks;
    for (const FieldDef &f : def.fields) {
        cols << QStringLiteral("\"%1\"").arg(f.name);
        marks << QStringLiteral("?");
    }
    db.exec(db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("INSERT INTO escrita.saidas (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u','))))
        throw DataError(q.lastError().text());
    for (const QVariantList &binds : rows) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec())
            throw DataError(q.lastError().text());
    }
    q.finish();
    db.exec(QStringLiteral("COMMIT"));
}

// The same inserts through SQLite's own interface: prepared once, bound, stepped, reset.
void bareSqliteInserts(Database &db, const std::vector<QVariantList> &rows)
{
    const TableDef &def = db.dictionary().require(QStringLiteral("escrita.saidas"));
    QStringList cols, marks;
    for (const FieldDef &f : def.fields) {
        cols << QStringLiteral("\"%1\"").arg(f.name);
        marks << QStringLiteral("?");
    }
    const QVariant handle = db.connection().driver()->handle();
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    const auto check = [h](int rc, int want) {
        if (rc != want)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(h)));
    };
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text =
        QStringLiteral("INSERT INTO escrita.saidas (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')).toUtf8();
    check(sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr), SQLITE_OK);
    for (const QVariantList &binds : rows) {
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant &v = binds[i];
            if (v.typeId() == QMetaType::QString && !v.toString().isNull()) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::QString || v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            }
        }
        check(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else
            runs = std::max(3, args[i].toInt());
    }

    QTemporaryDir dir;
    QString pgName, admin;
    auto dropPg = [&] {
        if (!pgName.isEmpty())
            QSqlQuery(QSqlDatabase::database(admin)).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName));
    };
    try {
        if (!pg.isEmpty()) {
            const ConnectionSettings s = ConnectionSettings::fromConnectionString(pg);
            pgName = QStringLiteral("fat_bench_fiscal_%1").arg(QCoreApplication::applicationPid());
            admin = QStringLiteral("bench-admin");
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
            c.setHostName(s.values.value(QStringLiteral("host")));
            c.setPort(s.values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
            c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
            c.setUserName(s.values.value(QStringLiteral("user")));
            if (!c.open() || !QSqlQuery(c).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName))) {
                std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(c.lastError().text()));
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
            const std::vector<QVariantList> rows = expectedRows(db);
            std::vector<double> full, bare, read, bareC;
            int written = 0;
            for (int i = 0; i < runs + 2; ++i) {
                clearBooks(db);
                auto t0 = Clock::now();
                // A fresh posting per run, as the window makes one when it opens.
                const auto r = FiscalPosting(db, FiscalPosting::Book::Outgoing).post(Company, {MonthStart, MonthEnd, {}, {}});
                const double a = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                if (!r.ok)
                    throw DataError(r.error);
                written = r.rows;
                // The posting's read of the period's invoices alone (not in its figure).
                t0 = Clock::now();
                const auto selected = FiscalPosting(db, FiscalPosting::Book::Outgoing).selected(Company, {MonthStart, MonthEnd, {}, {}});
                const double c = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                if (selected.isEmpty())
                    throw DataError(QStringLiteral("no invoice selected"));
                clearBooks(db);
                t0 = Clock::now();
                bareInserts(db, rows);
                const double b = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                double e = 0;
                if (!db.isPostgres()) {
                    clearBooks(db);
                    t0 = Clock::now();
                    bareSqliteInserts(db, rows);
                    e = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                }
                if (i >= 2) { // the first two warm up
                    bareC.push_back(e);
                    full.push_back(a);
                    bare.push_back(b);
                    read.push_back(c);
                }
            }
            if (written != int(rows.size()))
                throw DataError(QStringLiteral("the posting wrote %1 rows, the baseline %2").arg(written).arg(rows.size()));
            std::sort(full.begin(), full.end());
            std::sort(bare.begin(), bare.end());
            std::sort(read.begin(), read.end());
            std::sort(bareC.begin(), bareC.end());
            std::printf("fiscal posting of one company's month (%d rows), %s, %d runs\n", written,
                        pg.isEmpty() ? "SQLite" : "PostgreSQL", runs);
            print("fiscal posting", full);
            print("baseline: bare inserts", bare);
            print("(the invoices' read alone)", read);
            if (!db.isPostgres()) {
                print("(bare, SQLite's interface)", bareC);
                std::printf("(ratio to SQLite's interface %.2f)\n", full[full.size() / 2] / bareC[bareC.size() / 2]);
            }
            const double ratio = full[full.size() / 2] / bare[bare.size() / 2];
            std::printf("ratio %.2f, target 1.5: %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
            status = ratio <= 1.5 ? 0 : 1;
        }
        dropPg();
        return status;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        dropPg();
        return 2;
    }
}
