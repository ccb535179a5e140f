// Two figures of the fiscal work of one company's month, each beside the bare SQL of the same
// work measured in the same run, on a generated installation.
//
// 1. The fiscal posting (direct mode): three companies, a year of invoices (300 printed
//    outgoing invoices per company and month, one in five with a second nature, one in fifty
//    cancelled), 2,000 customers. The bare side reads the month's invoices, reads what the book
//    holds already over their numbers and inserts the rows of those not yet posted (prepared
//    once, one transaction, the rows' values worked out before). On SQLite the same through
//    SQLite's own interface is timed too.
// 2. The fiscal file of a month of 20,000 invoices (nine lines each by default): read, built,
//    encoded and checked against the layout, as the window does before it offers the file;
//    the bare side runs the same reads through the driver and touches every value.
// Target for both: at most 1.5 times the bare side.
//
//   bench-fiscal [runs] [--invoices N] [--lines N]                 SQLite in a temporary folder
//   bench-fiscal [runs] [--invoices N] [--lines N] --pg "<conn>"   PostgreSQL: a database made for the run
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/fiscalgateway.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/tables/tables.h"
#include "data/transaction.h"
#include "core/taxpayer.h"
#include "integration/fiscalposting.h"
#include "periodic/fiscalfile.h"
#include "periodic/fiscallayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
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
        r.set(QStringLiteral("cgc"), fat::CGC(QStringLiteral("%1").arg(10000000 + c * 37, 8, 10, QLatin1Char('0')) + QStringLiteral("0001")));
        r.set(QStringLiteral("insc"), QStringLiteral("%1.%2.%3").arg(100 + c % 800).arg(200 + c % 700).arg(300 + c % 600));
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

// The rows the posting writes, worked out once, as bound values in the table's field order,
// under the key by which the book tells a posted invoice.
struct Expected
{
    QHash<QString, std::vector<QVariantList>> byKey;
    int rows = 0;
};

Expected expectedRows(Database &db)
{
    FiscalPosting posting(db, FiscalPosting::Book::Outgoing);
    const TableDef &def = db.dictionary().require(QStringLiteral("escrita.saidas"));
    Expected out;
    for (const FiscalInvoice &nota : posting.selected(Company, {MonthStart, MonthEnd, {}, {}})) {
        const auto number = FiscalPosting::fiscalNumber(nota.nota);
        if (!number)
            continue;
        std::vector<QVariantList> &rows =
            out.byKey[FiscalGateway::postedKey(*number, nota.partner, nota.serie.trimmed().left(3))];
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
            rows.push_back(binds);
            ++out.rows;
        }
    }
    return out;
}

// The bare statements of the posting: the month's printed outgoing invoices with their
// customer's state, what the book holds over their numbers, and the inserts.
struct PostingSql
{
    QString invoices, posted, insert;
    QVariantList invoiceBinds;
};

PostingSql postingSql(Database &db)
{
    const TableDef &nota = db.dictionary().require(QStringLiteral("fatura.nota"));
    const TableDef &book = db.dictionary().require(QStringLiteral("escrita.saidas"));
    PostingSql q;
    q.invoices = QStringLiteral(
        "SELECT n.empr, n.nota, n.serie, n.emissao, n.dsaida, n.nato, n.nato2, n.totprod, n.totnota, n.baseicms, "
        "n.icms, n.toticms, n.isentaicms, n.outrasicms, n.baseipi, n.totipi, n.isentaipi, n.outrasipi, n.cancela, "
        "n.clie, (SELECT p.esta FROM geral.clientes p WHERE p.clie = n.clie ORDER BY p.id LIMIT 1) "
        "FROM fatura.nota n WHERE n.empr = ? AND n.entsaida = ? AND n.impressa = ? AND n.emissao >= ? "
        "AND n.emissao <= ? ORDER BY n.empr, n.nota, n.id");
    q.invoiceBinds = {db.toSql(*nota.field(QStringLiteral("empr")), Company),
                      db.toSql(*nota.field(QStringLiteral("entsaida")), QStringLiteral("S")),
                      db.toSql(*nota.field(QStringLiteral("impressa")), true),
                      db.toSql(*nota.field(QStringLiteral("emissao")), MonthStart),
                      db.toSql(*nota.field(QStringLiteral("emissao")), MonthEnd)};
    q.posted = QStringLiteral("SELECT nota, cliente, serie FROM escrita.saidas WHERE empresa = ? AND nota >= ? AND nota <= ?");
    QStringList cols, marks;
    for (const FieldDef &f : book.fields) {
        cols << QStringLiteral("\"%1\"").arg(f.name);
        marks << QStringLiteral("?");
    }
    q.insert = QStringLiteral("INSERT INTO escrita.saidas (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u','));
    return q;
}

// The invoice number as the book keys it: its leading digits, none past six.
qint64 bookNumber(const QString &nota)
{
    const auto n = FiscalPosting::fiscalNumber(nota);
    return n ? *n : -1;
}

QString bareKey(qint64 nota, qint64 clie, const QString &serie)
{
    return FiscalGateway::postedKey(nota, clie, serie.trimmed().left(3));
}

int barePosting(Database &db, const Expected &expected)
{
    const PostingSql sql = postingSql(db);
    const TableDef &book = db.dictionary().require(QStringLiteral("escrita.saidas"));
    db.exec(db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery read(db.connection());
    read.setForwardOnly(true);
    if (!read.prepare(sql.invoices))
        throw DataError(read.lastError().text());
    for (int i = 0; i < sql.invoiceBinds.size(); ++i)
        read.bindValue(i, sql.invoiceBinds[i]);
    if (!read.exec())
        throw DataError(read.lastError().text());
    QStringList keys;
    qint64 low = 0, high = -1;
    while (read.next()) {
        // Every value is taken, as the posting takes them.
        QVariantList row;
        for (int c = 0; c < 21; ++c)
            row << read.value(c);
        const qint64 number = bookNumber(row[1].toString());
        if (number < 0)
            continue;
        low = high < low ? number : std::min(low, number);
        high = std::max(high, number);
        keys << bareKey(number, row[19].toLongLong(), row[2].toString());
    }
    read.finish();
    QSet<QString> posted;
    QSqlQuery held(db.connection());
    held.setForwardOnly(true);
    if (!held.prepare(sql.posted))
        throw DataError(held.lastError().text());
    held.bindValue(0, db.toSql(*book.field(QStringLiteral("empresa")), Company));
    held.bindValue(1, db.toSql(*book.field(QStringLiteral("nota")), QVariant::fromValue(Decimal(low))));
    held.bindValue(2, db.toSql(*book.field(QStringLiteral("nota")), QVariant::fromValue(Decimal(high))));
    if (!held.exec())
        throw DataError(held.lastError().text());
    while (held.next())
        posted.insert(bareKey(held.value(0).toLongLong(), held.value(1).toLongLong(), held.value(2).toString()));
    held.finish();
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql.insert))
        throw DataError(q.lastError().text());
    int written = 0;
    for (const QString &key : std::as_const(keys)) {
        if (posted.contains(key))
            continue;
        posted.insert(key);
        for (const QVariantList &binds : expected.byKey.value(key)) {
            for (int i = 0; i < binds.size(); ++i)
                q.bindValue(i, binds[i]);
            if (!q.exec())
                throw DataError(q.lastError().text());
            ++written;
        }
    }
    q.finish();
    db.exec(QStringLiteral("COMMIT"));
    return written;
}

// The same through SQLite's own interface: prepared, bound, stepped, reset.
int bareSqlitePosting(Database &db, const Expected &expected)
{
    const PostingSql sql = postingSql(db);
    const TableDef &book = db.dictionary().require(QStringLiteral("escrita.saidas"));
    const QVariant handle = db.connection().driver()->handle();
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    const auto check = [h](int rc, int want) {
        if (rc != want)
            throw DataError(QString::fromUtf8(sqlite3_errmsg(h)));
    };
    const auto prepare = [&](const QString &text) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray t = text.toUtf8();
        check(sqlite3_prepare_v2(h, t.constData(), int(t.size()), &stmt, nullptr), SQLITE_OK);
        return stmt;
    };
    const auto bind = [](sqlite3_stmt *stmt, int i, const QVariant &v) {
        if (v.typeId() == QMetaType::QString && !v.toString().isNull()) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QString || v.isNull()) {
            sqlite3_bind_null(stmt, i + 1);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    };
    const auto text = [](sqlite3_stmt *stmt, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
    };
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *read = prepare(sql.invoices);
    for (int i = 0; i < sql.invoiceBinds.size(); ++i)
        bind(read, i, sql.invoiceBinds[i]);
    QStringList keys;
    qint64 low = 0, high = -1;
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < 21; ++c)
            row << (sqlite3_column_type(read, c) == SQLITE_INTEGER ? QVariant(qint64(sqlite3_column_int64(read, c)))
                                                                   : QVariant(text(read, c)));
        const qint64 number = bookNumber(row[1].toString());
        if (number < 0)
            continue;
        low = high < low ? number : std::min(low, number);
        high = std::max(high, number);
        keys << bareKey(number, row[19].toLongLong(), row[2].toString());
    }
    check(rc, SQLITE_DONE);
    sqlite3_finalize(read);
    sqlite3_stmt *held = prepare(sql.posted);
    bind(held, 0, db.toSql(*book.field(QStringLiteral("empresa")), Company));
    bind(held, 1, db.toSql(*book.field(QStringLiteral("nota")), QVariant::fromValue(Decimal(low))));
    bind(held, 2, db.toSql(*book.field(QStringLiteral("nota")), QVariant::fromValue(Decimal(high))));
    QSet<QString> posted;
    while ((rc = sqlite3_step(held)) == SQLITE_ROW)
        posted.insert(bareKey(sqlite3_column_int64(held, 0), sqlite3_column_int64(held, 1), text(held, 2)));
    check(rc, SQLITE_DONE);
    sqlite3_finalize(held);
    sqlite3_stmt *stmt = prepare(sql.insert);
    int written = 0;
    for (const QString &key : std::as_const(keys)) {
        if (posted.contains(key))
            continue;
        posted.insert(key);
        for (const QVariantList &binds : expected.byKey.value(key)) {
            for (int i = 0; i < binds.size(); ++i)
                bind(stmt, i, binds[i]);
            check(sqlite3_step(stmt), SQLITE_DONE);
            sqlite3_reset(stmt);
            ++written;
        }
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    return written;
}

// ---- the fiscal file of a month ------------------------------------------------------------

const QString FileCompany = QStringLiteral("  4");
const QDate FileStart(2026, 7, 1);
const QDate FileEnd(2026, 7, 31);

void insertRow(Table &t, const QList<QPair<const char *, QVariant>> &values)
{
    Row r;
    for (const auto &[field, value] : values)
        r.set(QString::fromLatin1(field), value);
    if (!t.insert(r))
        throw DataError(QStringLiteral("a generated row was refused"));
}

// A company of its own with a month of `invoices` invoices, one in ten incoming, one in a
// hundred cancelled (without lines), `lines` lines each over 2,000 products.
int generateMonth(Database &db, int invoices, int lines)
{
    Transaction tx(db);
    Table empresa(db, QStringLiteral("geral.empresa"));
    insertRow(empresa, {{"numero", FileCompany}, {"razao", QStringLiteral("Comercio Quatro Ltda")},
                        {"cgc", QStringLiteral("12.345.678/0001-95")}, {"estadual", QStringLiteral("110.042.490.114")},
                        {"cidade", QStringLiteral("Lins")}, {"ufempresa", QStringLiteral("SP")},
                        {"fax", QStringLiteral("001433221199")}, {"fone", QStringLiteral("  1433221100")},
                        {"logradouro", QStringLiteral("Rua Sete")}, {"nume", QStringLiteral("120")},
                        {"bairro", QStringLiteral("Centro")}, {"cep", QStringLiteral("16400000")},
                        {"respons", QStringLiteral("Maria")}});
    Table forneced(db, QStringLiteral("geral.forneced"));
    for (int k = 1; k <= 200; ++k)
        insertRow(forneced, {{"forn", QVariant::fromValue(Decimal(k))},
                             {"cgc", fat::CGC(QStringLiteral("%1").arg(20000000 + k * 41, 8, 10, QLatin1Char('0')) + QStringLiteral("0001"))},
                             {"insc", QStringLiteral("987.654.%1").arg(k, 3, 10, QLatin1Char('0'))},
                             {"esta", QStringLiteral("RJ")}});
    Table natopera(db, QStringLiteral("geral.natopera"));
    insertRow(natopera, {{"nato", QVariant::fromValue(Decimal(5102))}, {"codtrib", QStringLiteral("000")}});
    insertRow(natopera, {{"nato", QVariant::fromValue(Decimal(1102))}, {"codtrib", QStringLiteral("000")}});
    Table tributac(db, QStringLiteral("geral.tributac"));
    insertRow(tributac, {{"trib", QStringLiteral("000")}, {"ticms", QStringLiteral("1")}, {"redicms", d(0)}});
    Table material(db, QStringLiteral("geral.material"));
    for (int k = 0; k < 2000; ++k)
        insertRow(material, {{"item", QStringLiteral("P%1").arg(k, 5, 10, QLatin1Char('0'))},
                             {"nome", QStringLiteral("Produto %1").arg(k)}, {"unid", QStringLiteral("UN")},
                             {"ipi", d(k % 3 == 0 ? 1000 : 0, 2)}, {"icms", d(1800, 2)}, {"trib", QStringLiteral("000")}});
    Table nota(db, QStringLiteral("fatura.nota"));
    Table compnota(db, QStringLiteral("fatura.compnota"));
    int written = 0;
    for (int k = 0; k < invoices; ++k) {
        const bool incoming = k % 10 == 9;
        const bool cancelled = k % 100 == 42;
        const QString number = QStringLiteral("%1").arg(100001 + k, 10);
        const QString dir = incoming ? QStringLiteral("E") : QStringLiteral("S");
        insertRow(nota, {{"empr", FileCompany}, {"nota", number}, {"serie", QStringLiteral("1")}, {"entsaida", dir},
                         {"emissao", FileStart.addDays(k % 31)}, {"nato", QVariant::fromValue(Decimal(incoming ? 1102 : 5102))},
                         {"clie", QVariant::fromValue(Decimal(incoming ? 0 : 1 + k % 2000))},
                         {"forn", QVariant::fromValue(Decimal(incoming ? 1 + k % 200 : 0))},
                         {"totnota", d(100000 + k, 2)}, {"totprod", d(90000 + k, 2)}, {"baseicms", d(90000 + k, 2)},
                         {"icms", d(1800, 2)}, {"toticms", d(16200, 2)}, {"cancela", cancelled}, {"impressa", true}});
        if (cancelled)
            continue;
        for (int j = 0; j < lines; ++j) {
            insertRow(compnota, {{"empr", FileCompany}, {"nota", number}, {"entsaida", dir},
                                 {"item", QStringLiteral("P%1").arg((k * 7 + j * 13) % 2000, 5, 10, QLatin1Char('0'))},
                                 {"qtde", d(1000 * (1 + j), 3)}, {"punit", d(1050, 2)}, {"ptotal", d(1050 * (1 + j), 2)},
                                 {"icms", d(1800, 2)}, {"ipi", d(j % 3 == 0 ? 1000 : 0, 2)}, {"valodesc", d(0)}});
            ++written;
        }
    }
    if (!tx.commit())
        throw DataError(tx.error());
    return written;
}

// What the window does before it offers the file: read, build, encode, check.
int projectFile(Database &db)
{
    fat::periodic::FiscalData data;
    QString error;
    if (!fat::periodic::readFiscalData(db, FileCompany, FileStart, FileEnd, data, &error))
        throw DataError(error);
    const fat::periodic::FiscalFile file = fat::periodic::buildFiscalFile(data);
    if (!file.overflows.isEmpty())
        throw DataError(file.overflows.first());
    const QByteArray bytes = fat::periodic::fiscalFileBytes(file.lines);
    const auto faults = fat::periodic::layout::check(bytes);
    if (!faults.isEmpty())
        throw DataError(fat::periodic::layout::describe(faults.first()));
    return int(file.lines.size());
}

// The same reads as bare statements through the driver, every value taken.
qint64 bareFile(Database &db)
{
    const TableDef &nota = db.dictionary().require(QStringLiteral("fatura.nota"));
    const QVariantList binds{db.toSql(*nota.field(QStringLiteral("empr")), FileCompany),
                             db.toSql(*nota.field(QStringLiteral("emissao")), FileStart),
                             db.toSql(*nota.field(QStringLiteral("emissao")), FileEnd)};
    const QString where = QStringLiteral(" WHERE n.empr = ? AND n.emissao >= ? AND (n.emissao IS NULL OR n.emissao <= ?)");
    const auto run = [&](const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &each) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DataError(q.lastError().text());
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw DataError(q.lastError().text());
        while (q.next())
            each(q);
    };
    qint64 touched = 0;
    const auto take = [&](QSqlQuery &q, int columns) {
        for (int c = 0; c < columns; ++c)
            touched += q.value(c).toString().size();
    };
    run(QStringLiteral("SELECT n.nota, n.serie, n.entsaida, n.emissao, n.nato, n.totnota, n.baseicms, n.toticms, "
                       "n.totprod, n.icms, n.cancela, na.id, na.codtrib, t.id, t.ticms, c.cgc, c.insc, c.esta, s.cgc, "
                       "s.insc, s.esta FROM fatura.nota n LEFT JOIN geral.natopera na ON na.nato = n.nato "
                       "LEFT JOIN geral.tributac t ON t.trib = na.codtrib "
                       "LEFT JOIN geral.clientes c ON n.entsaida <> 'E' AND c.id = "
                       "(SELECT MIN(x.id) FROM geral.clientes x WHERE x.clie = n.clie) "
                       "LEFT JOIN geral.forneced s ON n.entsaida = 'E' AND s.id = "
                       "(SELECT MIN(x.id) FROM geral.forneced x WHERE x.forn = n.forn)")
            + where + QStringLiteral(" ORDER BY n.nota, n.id"),
        binds, [&](QSqlQuery &q) { take(q, 21); });
    QSet<QString> codes;
    run(QStringLiteral("SELECT c.entsaida, c.nota, c.item, c.qtde, c.punit, c.valodesc, c.icms, c.ipi "
                       "FROM fatura.compnota c JOIN fatura.nota n ON n.empr = c.empr AND n.nota = c.nota AND "
                       "n.entsaida = c.entsaida")
            + where + QStringLiteral(" ORDER BY c.id"),
        binds, [&](QSqlQuery &q) {
            take(q, 8);
            codes.insert(q.value(2).toString().trimmed().left(14));
        });
    QSqlQuery m(db.connection());
    m.setForwardOnly(true);
    if (!m.prepare(QStringLiteral("SELECT m.item, m.nome, m.unid, m.ipi, m.icms, t.redicms FROM geral.material m "
                                  "LEFT JOIN geral.tributac t ON t.trib = m.trib WHERE m.item = ? OR m.item = ? "
                                  "ORDER BY m.id")))
        throw DataError(m.lastError().text());
    for (const QString &code : std::as_const(codes)) {
        m.bindValue(0, code);
        m.bindValue(1, code.rightJustified(15));
        if (!m.exec())
            throw DataError(m.lastError().text());
        while (m.next())
            take(m, 6);
    }
    return touched;
}

template <typename F>
double timed(F &&f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15, invoices = 20000, lines = 9;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else if (args[i] == u"--invoices" && i + 1 < args.size())
            invoices = std::max(1, args[++i].toInt());
        else if (args[i] == u"--lines" && i + 1 < args.size())
            lines = std::max(0, args[++i].toInt());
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
            const char *backend = pg.isEmpty() ? "SQLite" : "PostgreSQL";
            generate(db);
            const Expected expected = expectedRows(db);
            const int lineRows = generateMonth(db, invoices, lines);

            // 1. The posting; every other run finds a third of the month posted already (June's
            // numbers are 1501 to 1800).
            std::vector<double> full, bare, bareC;
            int written = 0;
            const auto prePost = [&](bool part) {
                clearBooks(db);
                if (!part)
                    return;
                FiscalPosting(db, FiscalPosting::Book::Outgoing)
                    .post(Company, {MonthStart, MonthEnd, {}, QStringLiteral("1600")});
            };
            for (int i = 0; i < runs + 2; ++i) {
                const bool part = i % 2 == 1;
                prePost(part);
                fat::integration::FiscalRunResult r;
                // A fresh posting per run, as the window makes one when it opens.
                const double a = timed([&] {
                    r = FiscalPosting(db, FiscalPosting::Book::Outgoing).post(Company, {MonthStart, MonthEnd, {}, {}});
                });
                if (!r.ok)
                    throw DataError(r.error);
                if (!part)
                    written = r.rows;
                prePost(part);
                int bareRows = 0;
                const double b = timed([&] { bareRows = barePosting(db, expected); });
                if (bareRows != r.rows)
                    throw DataError(QStringLiteral("the posting wrote %1 rows, the bare side %2").arg(r.rows).arg(bareRows));
                double e = 0;
                if (!db.isPostgres()) {
                    prePost(part);
                    e = timed([&] { bareSqlitePosting(db, expected); });
                }
                if (i >= 2) { // the first two warm up
                    full.push_back(a);
                    bare.push_back(b);
                    bareC.push_back(e);
                }
            }
            if (written != expected.rows)
                throw DataError(QStringLiteral("the posting wrote %1 rows, expected %2").arg(written).arg(expected.rows));
            const double postRatio = median(full) / median(bare);
            std::printf("fiscal posting, a month (%d rows), %s, %d runs: project %.2f ms, bare %.2f ms, ratio %.2f "
                        "(target 1.5: %s)\n",
                        written, backend, runs, median(full), median(bare), postRatio, postRatio <= 1.5 ? "met" : "NOT met");
            if (!db.isPostgres())
                std::printf("  (bare through SQLite's own interface %.2f ms, ratio %.2f)\n", median(bareC),
                            median(full) / median(bareC));

            // 2. The fiscal file of the big month.
            std::vector<double> fileFull, fileBare;
            int fileLines = 0;
            for (int i = 0; i < runs + 2; ++i) {
                const double a = timed([&] { fileLines = projectFile(db); });
                const double b = timed([&] { bareFile(db); });
                if (i >= 2) {
                    fileFull.push_back(a);
                    fileBare.push_back(b);
                }
            }
            const double fileRatio = median(fileFull) / median(fileBare);
            std::printf("fiscal file, a month (%d invoices, %d lines, %d records), %s, %d runs: project %.2f ms, "
                        "bare %.2f ms, ratio %.2f (target 1.5: %s)\n",
                        invoices, lineRows, fileLines, backend, runs, median(fileFull), median(fileBare), fileRatio,
                        fileRatio <= 1.5 ? "met" : "NOT met");
            status = postRatio <= 1.5 && fileRatio <= 1.5 ? 0 : 1;
        }
        dropPg();
        return status;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        dropPg();
        return 2;
    }
}
