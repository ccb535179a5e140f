/*
 * Builds a throwaway installation for a test, on SQLite or on a PostgreSQL database of its own,
 * and makes it the current database, the session's database and the source of recorded messages.
 * The constructor and destructor mirror each other: what is published globally is withdrawn before
 * the connection goes away. The insert and read methods open a Table on that connection for each
 * call, so they see what is stored at that moment. Concurrency tests start this same executable
 * again through startHelper, the child posts in runStockHelper, and collectPosted gathers the
 * numbers it printed.
 */
#include "stock_fixture.h"

#include "data/error.h"
#include "data/schema.h"
#include "data/tables/fields.h"
#include "ui/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace fat::data;

namespace fattest {

namespace {

// Differs from the accounts helper's variable, so a child started for one role is not taken for
// the other.
const char *const HelperVariable = "FAT_STOCK_HELPER";

// Returns the connection configured but not opened. It stays registered in Qt under `name` until
// removeDatabase, which is how the destructor finds it again.
QSqlDatabase adminConnection(const QString &name, const ConnectionSettings &s)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    c.setHostName(s.values.value(QStringLiteral("host")));
    if (s.values.contains(QStringLiteral("port")))
        c.setPort(s.values.value(QStringLiteral("port")).toInt());
    c.setDatabaseName(s.values.value(QStringLiteral("dbname")));
    c.setUserName(s.values.value(QStringLiteral("user")));
    return c;
}

// The invoice header's stock number, for installations whose nota does not declare it yet.
void ensureNsaida(Database &db)
{
    // The field is checked first, so installations that already declare nsaida are left as they
    // are.
    Schema schema(db);
    if (!schema.fieldExists(QStringLiteral("fatura.nota"), QStringLiteral("nsaida")))
        schema.addField(QStringLiteral("fatura.nota"), fields::number(QStringLiteral("nsaida"), 7));
}

} // namespace

// `text` must be a number with a decimal point, such as "300.00": the parsed value is taken
// without a test for failure.
fat::Decimal dec(const char *text) { return *fat::Decimal::parse(QString::fromLatin1(text)); }

// The column is named "backend" because STOCK_BACKEND fetches the global value by that name.
void addStockBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// For PostgreSQL the settings file is written before Installation::create, which receives just a
// path and the database names; the file is what carries the choice of server. Any other backend
// name skips that step.
StockInstallation::StockInstallation(const QString &backend, const QStringList &databases)
{
    if (backend == u"postgresql") {
        const ConnectionSettings env =
            ConnectionSettings::fromConnectionString(qEnvironmentVariable("FATURAMENTO_TEST_PG"));
        // Process id plus a random 64-bit number in hex, so test programs running at once on one
        // server do not collide.
        pgName_ = QStringLiteral("fat_s_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate64(), 0, 16);
        pgAdmin_ = QStringLiteral("admin-") + pgName_;
        {
            QSqlDatabase admin = adminConnection(pgAdmin_, env);
            // qFatal ends the program: without a server there is no installation to test against.
            if (!admin.open())
                qFatal("PostgreSQL test server unreachable: %s", qPrintable(admin.lastError().text()));
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName_)))
                qFatal("CREATE DATABASE failed: %s", qPrintable(q.lastError().text()));
        }
        // Same server and user as the environment's settings; just the database name is replaced
        // by the new one.
        ConnectionSettings mine = env;
        mine.values.insert(QStringLiteral("dbname"), pgName_);
        // The folder is made here because the settings are written before the installation is
        // created.
        QDir().mkpath(QDir(dir_.path()).filePath(QStringLiteral("FATURA")));
        mine.write(Installation::atRoot(dir_.path()).connectionSettingsFile());
    }
    const Installation inst = Installation::create(dir_.path(), databases);
    db_ = std::make_unique<Database>(inst);
    ensureNsaida(*db_);
    // The current database and the session hold a plain pointer; ownership stays with db_, so the
    // destructor has to clear both.
    Database::setCurrent(db_.get());
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(db_.get());
    fat::ui::Messages::install(&messages_);
}

// Order matters: messages, session and current database are detached first, then db_ closes its
// connection, and the PostgreSQL database is dropped last.
StockInstallation::~StockInstallation()
{
    fat::ui::Messages::install(nullptr);
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(nullptr);
    Database::setCurrent(nullptr);
    db_.reset();
    if (!pgName_.isEmpty()) {
        {
            // The inner block ends the query and the connection handle before removeDatabase,
            // which Qt requires to have no open users of the connection.
            QSqlDatabase admin = QSqlDatabase::database(pgAdmin_);
            QSqlQuery q(admin);
            // FORCE ends sessions still connected, for example of a helper process, which would
            // otherwise make the drop fail.
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgName_));
            admin.close();
        }
        QSqlDatabase::removeDatabase(pgAdmin_);
    }
}

// The QVERIFY checks leave this method and mark the test failed, but the calling test goes on with
// its next line.
void StockInstallation::setParametr(const QList<QPair<QString, QVariant>> &values)
{
    Table t(*db_, QStringLiteral("fatura.parametr"));
    std::optional<Row> row = t.first();
    QVERIFY(row.has_value());
    for (const auto &[field, value] : values)
        row->set(field, value);
    const WriteResult w = t.update(*row);
    QVERIFY2(w.ok(), qPrintable(w.detail));
    // The session is told to read the parameters again, so code asking it sees the new values.
    fat::ui::Session::instance().reloadParameters();
}

// A refused insert is reported as a warning and does not stop the test; the id returned is
// whatever the row then holds.
qint64 StockInstallation::insert(const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    Table t(*db_, table);
    Row r;
    for (const auto &[field, value] : values)
        r.set(field, value);
    const WriteResult w = t.insert(r);
    if (!w.ok())
        qWarning("insert into %s refused: %s", qPrintable(table), qPrintable(w.detail));
    return r.id();
}

void StockInstallation::balance(const QString &empr, const QString &item, const char *sdis, const char *pata,
                                const char *pvar)
{
    insert(QStringLiteral("estoque.estoque"),
           {{"empr", empr}, {"item", item}, {"sdis", QVariant::fromValue(dec(sdis))},
            {"pata", QVariant::fromValue(dec(pata))}, {"pvar", QVariant::fromValue(dec(pvar))}});
}

// The document carries supplier 17, but the stored header gets just customer 42. notaId links the
// document to the stored row.
StockDocument StockInstallation::invoice(const QString &empr, const QString &nota, const QString &entsaida,
                                         const QList<StockLine> &lines)
{
    StockDocument d;
    d.empr = empr;
    d.ndoc = nota;
    d.emissao = QDate(2026, 12, 28);
    d.clie = 42;
    d.forn = 17;
    d.lines = lines;
    d.notaId = insert(QStringLiteral("fatura.nota"), {{"empr", empr},
                                                      {"nota", nota},
                                                      {"entsaida", entsaida},
                                                      {"emissao", d.emissao},
                                                      {"clie", QVariant::fromValue(fat::Decimal(d.clie))}});
    return d;
}

// Returns -1 when the header row no longer exists.
qint64 StockInstallation::nsaidaOf(const StockDocument &doc)
{
    const std::optional<Row> r = Table(*db_, QStringLiteral("fatura.nota")).byId(doc.notaId);
    return r ? r->decimal(QStringLiteral("nsaida")).toInteger() : -1;
}

std::optional<Row> StockInstallation::balanceOf(const QString &empr, const QString &item)
{
    return Table(*db_, QStringLiteral("estoque.estoque")).find({empr, item});
}

// A missing balance row and a balance of zero both give zero; use balanceOf to tell them apart.
fat::Decimal StockInstallation::sdis(const QString &empr, const QString &item)
{
    const std::optional<Row> r = balanceOf(empr, item);
    return r ? r->decimal(QStringLiteral("sdis")) : fat::Decimal();
}

// Numbers are written with the decimals the field declares, so 300 in a two-decimal field gives
// "300.00". Each name in `fields` must exist in the table.
QStringList StockInstallation::dump(const QString &table, const QStringList &fields)
{
    Table t(*db_, table);
    QStringList out;
    for (const Row &r : t.rows()) {
        QStringList parts;
        for (const QString &f : fields) {
            const FieldDef *fd = t.def().field(f);
            QString v;
            if (fd->type == FieldType::Numeric)
                v = r.decimal(f).toString(fd->decimals);
            else if (fd->type == FieldType::Date)
                v = r.date(f).toString(Qt::ISODate);
            else
                v = r.text(f);
            parts << f + u'=' + v;
        }
        out << parts.join(u';');
    }
    return out;
}

qint64 StockInstallation::count(const QString &table) { return Table(*db_, table).count(); }

std::unique_ptr<QProcess> StockInstallation::startPoster(const QString &empr, int n) const
{
    return startHelper(HelperVariable, {root(), empr, QString::number(n)});
}

// Returns right after start() without waiting, so several helpers can run at once. The caller owns
// the process and must keep it until it has finished.
std::unique_ptr<QProcess> startHelper(const char *variable, const QStringList &arguments)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), QStringLiteral("post"));
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(arguments);
    p->start();
    return p;
}

// Waits up to five minutes for each poster in turn while the others keep running. On failure
// `numbers` still holds what earlier posters printed.
bool collectPosted(std::vector<std::unique_ptr<QProcess>> &posters, QList<qint64> &numbers, QByteArray *error)
{
    for (auto &p : posters) {
        if (!p->waitForFinished(300000)) {
            *error = "a poster did not finish";
            return false;
        }
        if (p->exitCode() != 0) {
            *error = p->readAllStandardError();
            return false;
        }
        // The output ends in a newline, so the split leaves an empty last piece, which is skipped.
        for (const QByteArray &l : p->readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty())
                numbers.append(l.trimmed().toLongLong());
    }
    return true;
}

// Exit codes: 0 when done, 2 for a refused posting, 3 for a header not stored, 4 for a DataError.
// The reason for 2 and 4 goes to standard error, which collectPosted hands on.
int runStockHelper(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(HelperVariable))
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        Database db(Installation::atRoot(args.value(0)));
        const QString empr = args.value(1);
        const int n = args.value(2).toInt();
        StockGateway gateway(db);
        for (int i = 0; i < n; ++i) {
            // Each exit belongs to an invoice of its own, as at a station.
            Table nota(db, QStringLiteral("fatura.nota"));
            // The process id in the number keeps headers of parallel posters distinct.
            Row r;
            r.set(QStringLiteral("empr"), empr);
            r.set(QStringLiteral("nota"), QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i));
            r.set(QStringLiteral("entsaida"), QStringLiteral("S"));
            if (!nota.insert(r))
                return 3;
            StockDocument d;
            // The id is known only after the insert above.
            d.notaId = r.id();
            d.empr = empr;
            d.ndoc = r.text(QStringLiteral("nota"));
            d.emissao = QDate(2026, 12, 28);
            d.lines = {{QStringLiteral("PARAFUSO"), fat::Decimal(1), fat::Decimal(2)}};
            const StockPosting p = gateway.postInvoiceExit(d, PartPrice::None);
            if (!p.ok) {
                std::fprintf(stderr, "%s\n", qPrintable(p.error));
                return 2;
            }
            // Printed after the posting succeeded, so a number on the output stands for a posted
            // exit.
            std::printf("%lld\n", static_cast<long long>(p.numero));
        }
        std::fflush(stdout);
        return 0;
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace fattest
