// Times the stock exit of a 30-line invoice of which five lines are composed (three parts
// each), on a generated installation (2,000 materials with balances in three companies,
// 5,000 earlier exits), beside the same statements written as bare SQL. Target: 15 ms.
//
//   bench-stock [runs]                 SQLite in a temporary folder
//   bench-stock [runs] --pg "<conn>"   PostgreSQL: a database made for the run on that server
//                                      ("host=127.0.0.1 port=5432 user=fat dbname=postgres")
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/stockgateway.h"
#include "data/table.h"
#include "data/tables/fields.h"
#include "data/transaction.h"

#include "benchutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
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

// Five digits with leading zeros, so 42 is MAT00042. Composed materials, parts and plain materials
// share this numbering and differ by range alone.
QString material(int i) { return QStringLiteral("MAT%1").arg(i, 5, 10, QLatin1Char('0')); }

// Writes one row through the data layer and throws with the table's name when it is refused, so
// that no measurement starts on incomplete data.
void insert(Table &t, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    Row r;
    for (const auto &[f, v] : values)
        r.set(QString::fromLatin1(f), v);
    if (const WriteResult w = t.insert(r); !w)
        throw DataError(t.name() + QStringLiteral(": ") + w.detail);
}

QVariant d(qint64 v) { return QVariant::fromValue(Decimal(v)); }

void generate(Database &db)
{
    Schema schema(db);
    // Both the bare exit and the generated invoices rely on this column, so it is added when the
    // schema lacks it, before the transaction of the bulk load begins.
    if (!schema.fieldExists(QStringLiteral("fatura.nota"), QStringLiteral("nsaida")))
        schema.addField(QStringLiteral("fatura.nota"), fields::number(QStringLiteral("nsaida"), 7));
    Transaction tx(db);
    // 6000 balances, 2000 for each of three companies. The price in pata rises by a thousandth per
    // material, from 1.500 to 3.499, and pvar stays 1.000 above it.
    Table balances(db, QStringLiteral("estoque.estoque"));
    for (const char *empr : {"  1", "  2", "  3"})
        for (int i = 0; i < 2000; ++i)
            insert(balances, {{"empr", QString::fromLatin1(empr)},
                              {"item", material(i)},
                              {"sdis", d(1000)},
                              {"pata", QVariant::fromValue(Decimal::fromMantissa(1500 + i, 3))},
                              {"pvar", QVariant::fromValue(Decimal::fromMantissa(2500 + i, 3))}});
    // Fifty composed materials, MAT00000 to MAT00490 in steps of ten. Their parts take the codes
    // from 1001 to 1150, three each with quantities 1, 2 and 3, so MAT00010 is made of 1004, 1005
    // and 1006.
    Table composic(db, QStringLiteral("geral.composic"));
    for (int k = 0; k < 50; ++k)
        for (int p = 1; p <= 3; ++p)
            insert(composic, {{"item", material(k * 10)}, {"item_compo", material(1000 + k * 3 + p)}, {"qtde", d(p)}});
    Table saidas(db, QStringLiteral("estoque.saidas"));
    Table compsaid(db, QStringLiteral("estoque.compsaid"));
    // Odd numbers go to company 1 and even ones to company 2. The highest number of company 1 is
    // therefore 4999, from which the new exits continue.
    for (int n = 1; n <= 5000; ++n) {
        const QString empr = n % 2 ? QStringLiteral("  1") : QStringLiteral("  2");
        insert(saidas, {{"empr", empr}, {"numero", d(n)}, {"tdoc", QStringLiteral("NF")}});
        insert(compsaid, {{"empr", empr}, {"numero", d(n)}, {"item", material(n % 2000)}, {"qtde", d(1)}});
    }
    if (!tx.commit())
        throw DataError(tx.error());
}

// Stores an invoice header and returns the document to post for it. The caller must pass a
// different run each time, since the invoice number is made from it.
StockDocument invoice(Database &db, int run)
{
    Table nota(db, QStringLiteral("fatura.nota"));
    Row r;
    r.set(QStringLiteral("empr"), QStringLiteral("  1"));
    // Padded with blanks on the left to ten characters.
    r.set(QStringLiteral("nota"), QStringLiteral("%1").arg(run, 10));
    r.set(QStringLiteral("entsaida"), QStringLiteral("S"));
    if (const WriteResult w = nota.insert(r); !w)
        throw DataError(w.detail);
    StockDocument doc;
    // Read after the insert: the bare exit finds the invoice by this id when it writes the exit
    // number back.
    doc.notaId = r.id();
    doc.empr = QStringLiteral("  1");
    doc.ndoc = r.text(QStringLiteral("nota"));
    doc.emissao = QDate(2026, 12, 28);
    doc.clie = 7;
    for (int i = 0; i < 30; ++i) {
        // Lines 0, 6, 12, 18, 24 are composed materials (multiples of ten below 500).
        const int m = i % 6 == 0 ? (i / 6) * 10 : 1 + (run * 31 + i * 7) % 999;
        doc.lines.append({material(m), Decimal::fromMantissa(1000 + i * 250, 3), Decimal::fromMantissa(12345678 + i, 6)});
    }
    return doc;
}

// The least the same exit costs: the statements alone, each prepared once, no dictionary,
// no checks.
QHash<QString, QSqlQuery> kept;

// Prepares a statement the first time its text is seen and afterwards only binds and executes it.
// The reference points into the hash, and a later call may add an entry or execute the same
// statement, so the caller must finish reading before calling again.
QSqlQuery &run(Database &db, const QString &sql, const QVariantList &binds)
{
    auto it = kept.find(sql);
    if (it == kept.end()) {
        QSqlQuery q(db.connection());
        if (!q.prepare(sql))
            throw DataError(q.lastError().text());
        it = kept.insert(sql, q);
    }
    for (int i = 0; i < binds.size(); ++i)
        it->bindValue(i, binds[i]);
    if (!it->exec())
        throw DataError(it->lastError().text());
    return *it;
}

// Writes the exit header, then for each line the exit line, the balance and the parts, all in one
// transaction. A plain line takes three statements; a composed one with three stocked parts takes
// twelve.
void bareExit(Database &db, const StockDocument &doc)
{
    const bool pg = db.isPostgres();
    auto num = [&](const Decimal &v, int decimals) { return db.decimalToSql(v, decimals); };
    // PostgreSQL gets a real date, SQLite the date as ISO text.
    auto date = [&](const QDate &dt) { return pg ? QVariant(dt) : QVariant(dt.toString(Qt::ISODate)); };
    // On SQLite, IMMEDIATE takes the write lock at once, so no other writer can come between
    // reading the highest number and inserting the next one.
    db.exec(pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery &q = run(db, QStringLiteral("SELECT MAX(numero) FROM estoque.saidas WHERE empr = ?"), {doc.empr});
    q.next();
    const qint64 n = db.decimalFromSql(q.value(0), 0).toInteger() + 1;
    // Closes the result so that the kept statement does not hold a read open while the writes go
    // on.
    q.finish();
    run(db, QStringLiteral("INSERT INTO estoque.saidas (empr, numero, clie, dlanc, tdoc, ndoc, tmov) VALUES (?,?,?,?,?,?,?)"),
            {doc.empr, num(n, 0), num(doc.clie, 0), date(doc.emissao), QStringLiteral("NF"), doc.ndoc, QStringLiteral("SPV")});
    const QString item = QStringLiteral("INSERT INTO estoque.compsaid (empr, numero, item, qtde, punit) VALUES (?,?,?,?,?)");
    // Used for lines and parts alike. An item without a balance row matches nothing and the
    // statement changes nothing.
    const QString move =
        QStringLiteral("UPDATE estoque.estoque SET sdis = sdis - ?, duve = ?, valuve = ? WHERE empr = ? AND item = ?");
    for (const StockLine &l : doc.lines) {
        run(db, item, {doc.empr, num(n, 0), l.item, num(l.qtde, 3), num(l.punit, 6)});
        // The amount is rounded to two decimals after the multiplication: 1.250 at 12.345679 is
        // 15.43209875, stored as 15.43.
        run(db, move, {num(l.qtde, 3), date(doc.emissao), num((l.qtde * l.punit).rounded(2), 2), doc.empr, l.item});
        QSqlQuery &parts = run(db, QStringLiteral("SELECT item_compo, qtde FROM geral.composic WHERE item = ? ORDER BY item, id"), {l.item});
        // The parts are copied out first, because the loop below runs other statements through the
        // same cache. A plain material leaves the list empty.
        QList<std::pair<QString, Decimal>> found;
        while (parts.next())
            found.append({parts.value(0).toString(), db.decimalFromSql(parts.value(1), 3)});
        parts.finish();
        for (const auto &[code, per] : found) {
            // What the line uses of this part: 2.500 of a material that takes 3 per unit makes
            // 7.500.
            const Decimal qp = (l.qtde * per).rounded(3);
            QSqlQuery &b = run(db, QStringLiteral("SELECT pata FROM estoque.estoque WHERE empr = ? AND item = ?"), {doc.empr, code});
            Decimal p;
            const bool has = b.next();
            if (has)
                p = db.decimalFromSql(b.value(0), 6);
            b.finish();
            // A part without a balance row skips the update but still gets its exit line below,
            // with p as it was initialised.
            if (has) {
                run(db, move, {num(qp, 3), date(doc.emissao), num((p * qp).rounded(2), 2), doc.empr, code});
            }
            run(db, item, {doc.empr, num(n, 0), code, num(qp, 3), num(p, 6)});
        }
    }
    run(db, QStringLiteral("UPDATE fatura.nota SET nsaida = ? WHERE id = ?"), {num(n, 0), doc.notaId});
    db.exec(QStringLiteral("COMMIT"));
}

} // namespace

// Returns 0 when the gateway's median meets the target, 1 when it does not, and 2 when the setup
// or a statement fails.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 200;
    QString pg;
    const QStringList args = app.arguments();
    // Anything that is not --pg with a value is read as the number of runs, with ten as the
    // minimum, which also covers text that is no number.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else
            runs = std::max(10, args[i].toInt());
    }

    QTemporaryDir dir;
    // Declared outside the try block because the handler needs them too, to drop the database made
    // for the run.
    QString pgName, admin;
    try {
        if (!pg.isEmpty()) {
            const ConnectionSettings s = ConnectionSettings::fromConnectionString(pg);
            // The process id keeps two benchmarks running at the same time on one server apart.
            pgName = QStringLiteral("fat_bench_stock_%1").arg(QCoreApplication::applicationPid());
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
            // The same server and user with just the database name replaced. The file must be in
            // place before Installation::create below, and the folder is made first because the
            // temporary directory starts empty.
            ConnectionSettings mine = s;
            mine.values.insert(QStringLiteral("dbname"), pgName);
            QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("FATURA")));
            mine.write(Installation::atRoot(dir.path()).connectionSettingsFile());
        }
        int status = 0;
        {
            // This inner block ends the database object before the DROP below, which runs over the
            // separate admin connection.
            const Installation inst = Installation::create(dir.path());
            Database db(inst);
            generate(db);
            StockGateway gateway(db);
            std::vector<StockDocument> docs, bareDocs;
            // Posting consumes an invoice, so each exit gets its own. Even numbers go to the
            // gateway and odd ones to the bare side; 200 runs make 440 invoices with the warm-up.
            for (int i = 0; i < runs + 20; ++i) {
                docs.push_back(invoice(db, 2 * i));
                bareDocs.push_back(invoice(db, 2 * i + 1));
            }
            for (int i = 0; i < 20; ++i) { // warm-up
                // Takes the last 20 documents of each list, leaving those from 0 to runs - 1
                // unposted for the timing.
                gateway.postInvoiceExit(docs[runs + i], PartPrice::Wholesale);
                bareExit(db, bareDocs[runs + i]);
            }
            const auto full = timeRuns(runs, [&](int i) {
                // A refused posting would be quicker than a real one and flatter the figure, so it
                // ends the benchmark.
                if (!gateway.postInvoiceExit(docs[i], PartPrice::Wholesale).ok)
                    throw DataError(QStringLiteral("posting failed"));
            });
            const auto bare = timeRuns(runs, [&](int i) { bareExit(db, bareDocs[i]); });
            std::printf("stock exit of a 30-line invoice, 5 composed lines, %s, %d runs\n",
                        pg.isEmpty() ? "SQLite" : "PostgreSQL", runs);
            printSpread("stock gateway", full);
            printSpread("baseline: bare SQL", bare);
            fatbench::printMsVersus(QStringLiteral("%1 stock exit, 30 lines").arg(pg.isEmpty() ? "SQLite" : "PostgreSQL"),
                                    full[full.size() / 2], bare[bare.size() / 2]);
            const double median = full[full.size() / 2];
            std::printf("target 15 ms: %s\n", median <= 15.0 ? "met" : "NOT met");
            // Only the gateway is judged; the bare time is there for comparison.
            status = median <= 15.0 ? 0 : 1;
            // The cache is a global and would otherwise keep its queries past the end of db.
            kept.clear(); // before the connection goes
        }
        // FORCE ends sessions still connected to the database, which would otherwise make the
        // server refuse the drop.
        if (!pgName.isEmpty())
            QSqlQuery(QSqlDatabase::database(admin)).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName));
        return status;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        // By now the objects of the inner block are destroyed, and the database made for the run
        // is dropped here as well. An empty name means that the run was on SQLite or failed before
        // a name was chosen.
        if (!pgName.isEmpty())
            QSqlQuery(QSqlDatabase::database(admin)).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName));
        return 2;
    }
}
