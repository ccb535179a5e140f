// Reads repeated often go through statements kept prepared for the connection
// (Database::selectKept): these tests change what a kept read stands on (layout, a table
// gone under it, another connection) or run statements while its rows are handed over, and
// check that no read comes from a stale or finished statement.

#include "backend_fixture.h"

#include "data/error.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QTest>

using namespace fat;
using namespace fat::data;

namespace {

TableDef prices()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("precos");
    t.fields = {{QStringLiteral("codigo"), FieldType::Character, 5, 0},
                {QStringLiteral("valor"), FieldType::Character, 10, 0},
                {QStringLiteral("preco"), FieldType::Numeric, 12, 2},
                {QStringLiteral("quando"), FieldType::Date, 8, 0},
                {QStringLiteral("ativo"), FieldType::Logical, 1, 0}};
    t.key = {QStringLiteral("codigo")};
    return t;
}

void add(Database &db, const QString &codigo, const QVariant &valor, const Decimal &preco = Decimal(),
         const QDate &quando = QDate(), bool ativo = false)
{
    Row r;
    r.set(QStringLiteral("codigo"), codigo);
    r.set(QStringLiteral("valor"), valor);
    r.setDecimal(QStringLiteral("preco"), preco);
    r.set(QStringLiteral("quando"), quando);
    r.set(QStringLiteral("ativo"), ativo);
    const WriteResult w = db.table(QStringLiteral("geral.precos")).insert(r);
    if (!w)
        throw DataError(w.detail);
}

const QString ByCode = QStringLiteral("SELECT codigo, valor FROM geral.precos WHERE codigo >= ? ORDER BY codigo");

// codigo=valor of the rows from `from` on, `valor` read as a number of `decimals` when given.
QStringList read(Database &db, const QString &from, int decimals = -1, QString *error = nullptr)
{
    QStringList out;
    QString why;
    if (!db.selectKept(ByCode, {from}, [&](const ResultRow &r) {
            out << r.text(0) + u'='
                       + (decimals < 0 ? r.text(1) : r.decimal(1, decimals).toString(decimals));
        }, &why)) {
        if (error)
            *error = why;
        return {QStringLiteral("failed")};
    }
    return out;
}

} // namespace

class TstReadPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { fattest::addBackendRows(); }

    // The typed readers give what the table's own read gives, blanks and empties included.
    void readersMatchTheTable()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        add(db, QStringLiteral("A"), QStringLiteral("um"), Decimal::fromMantissa(-12345, 2), QDate(2026, 2, 28), true);
        add(db, QStringLiteral("B"), QString(), Decimal(), QDate(), false);
        add(db, QStringLiteral("C"), QStringLiteral("ação ü"), Decimal::fromMantissa(9999999999, 2), QDate(1, 1, 1), true);
        add(db, QStringLiteral("D"), QStringLiteral("x"), Decimal::fromMantissa(1, 2), QDate(9999, 12, 31), false);
        QStringList kept, streamed, table;
        QString error;
        for (const RowHandler handler : {RowHandler::RunsStatements, RowHandler::RunsNoStatements}) {
            QStringList &out = handler == RowHandler::RunsStatements ? kept : streamed;
            QVERIFY2(db.selectKept(QStringLiteral("SELECT codigo, valor, preco, quando, ativo FROM geral.precos ORDER BY codigo"),
                                   {}, [&](const ResultRow &r) {
                                       QCOMPARE(r.count(), 5);
                                       QCOMPARE(r.isNull(3), !r.date(3).isValid());
                                       QCOMPARE(r.isNull(5), true);
                                       QVERIFY(!r.value(5).isValid());
                                       out << QStringList{r.text(0), r.text(1), r.decimal(2, 2).toString(2),
                                                          r.date(3).toString(Qt::ISODate), r.logical(4) ? QStringLiteral("S") : QStringLiteral("N")}
                                                  .join(u'|');
                                   }, &error, handler),
                     qPrintable(error));
        }
        QCOMPARE(streamed, kept);
        for (const Row &r : db.table(QStringLiteral("geral.precos")).rows())
            table << QStringList{r.text(QStringLiteral("codigo")), r.text(QStringLiteral("valor")),
                                 r.decimal(QStringLiteral("preco")).toString(2),
                                 r.date(QStringLiteral("quando")).toString(Qt::ISODate),
                                 r.logical(QStringLiteral("ativo")) ? QStringLiteral("S") : QStringLiteral("N")}
                         .join(u'|');
        QCOMPARE(kept, table);
        QCOMPARE(kept.value(1), QStringLiteral("B||0.00||N"));
        // a text that is no number is refused, not read as zero
        QVERIFY_THROWS_EXCEPTION(DataError, db.selectKept(QStringLiteral("SELECT valor FROM geral.precos WHERE codigo = 'A'"),
                                                          {}, [](const ResultRow &r) { r.decimal(0, 2); }, nullptr));
    }

    // A column that changes type keeps its name, so the read's text stays the same: the
    // statement prepared over the text column must not read the numeric one. Then the table
    // made anew under the same name.
    void layoutChangesOfThisConnection()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        add(db, QStringLiteral("A"), QStringLiteral("12.5"));
        add(db, QStringLiteral("B"), QStringLiteral("3"));
        QCOMPARE(read(db, QStringLiteral("A")), (QStringList{QStringLiteral("A=12.5"), QStringLiteral("B=3")}));
        Schema schema(db);
        schema.alterField(QStringLiteral("geral.precos"), QStringLiteral("valor"),
                          {QStringLiteral("valor"), FieldType::Numeric, 10, 2});
        QCOMPARE(read(db, QStringLiteral("A"), 2), (QStringList{QStringLiteral("A=12.50"), QStringLiteral("B=3.00")}));
        schema.dropTable(QStringLiteral("geral.precos"));
        TableDef again = prices();
        again.fields[1] = {QStringLiteral("valor"), FieldType::Numeric, 10, 3};
        schema.createTable(again);
        add(db, QStringLiteral("C"), QVariant::fromValue(Decimal::fromMantissa(1250, 3)));
        QCOMPARE(read(db, QStringLiteral("A"), 3), QStringList{QStringLiteral("C=1.250")});
    }

    // Another connection (another station's upgrade) changes the layout under the kept
    // read, then drops the table under it: the read fails, and the failed statement is
    // not used again once the table is back.
    void changedAndDroppedByAnotherConnection()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        add(db, QStringLiteral("A"), QStringLiteral("7"));
        QCOMPARE(read(db, QStringLiteral("A")), QStringList{QStringLiteral("A=7")});
        {
            Database other(inst.installation());
            Schema(other).alterField(QStringLiteral("geral.precos"), QStringLiteral("valor"),
                                     {QStringLiteral("valor"), FieldType::Numeric, 10, 2});
        }
        db.reloadDictionary();
        QCOMPARE(read(db, QStringLiteral("A"), 2), QStringList{QStringLiteral("A=7.00")});
        {
            Database other(inst.installation());
            Schema(other).dropTable(QStringLiteral("geral.precos"));
        }
        QString error;
        QCOMPARE(read(db, QStringLiteral("A"), 2, &error), QStringList{QStringLiteral("failed")});
        QVERIFY2(error.contains(QStringLiteral("precos")), qPrintable(error));
        {
            Database other(inst.installation());
            TableDef again = prices();
            again.fields[1] = {QStringLiteral("valor"), FieldType::Character, 10, 0};
            Schema(other).createTable(again);
            add(other, QStringLiteral("B"), QStringLiteral("novo"));
        }
        // without reading the dictionary again: the statement is prepared anew
        QCOMPARE(read(db, QStringLiteral("A")), QStringList{QStringLiteral("B=novo")});
        db.reloadDictionary();
        QCOMPARE(read(db, QStringLiteral("A")), QStringList{QStringLiteral("B=novo")});
    }

    // A read that fails inside a transaction (PostgreSQL spoils it) leaves nothing behind
    // that the next transaction trips over.
    void failedReadInsideTransaction()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        add(db, QStringLiteral("A"), QStringLiteral("1"));
        const QString bad = QStringLiteral("SELECT CAST(valor AS integer) / (CAST(valor AS integer) - 1) FROM geral.precos");
        {
            Transaction tx(db);
            QString error;
            const bool ok = db.selectKept(bad, {}, [](const ResultRow &) {}, &error);
            // SQLite divides by zero into NULL; PostgreSQL refuses
            QCOMPARE(ok, !inst.isPostgres());
            tx.rollback();
        }
        QCOMPARE(read(db, QStringLiteral("A")), QStringList{QStringLiteral("A=1")});
        Transaction tx(db);
        add(db, QStringLiteral("B"), QStringLiteral("2"));
        QCOMPARE(read(db, QStringLiteral("A")), (QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")}));
        QVERIFY(tx.commit());
    }

    // While its rows are handed over, the caller runs the same read again, reads the
    // dictionary again (which forgets every statement) or gives up with an exception: the
    // outer read keeps its rows, and the statement stays usable.
    void statementsRunWhileRowsAreHandedOver()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        for (const char *c : {"A", "B", "C"})
            add(db, QString::fromLatin1(c), QString::fromLatin1(c).toLower());
        QStringList outer;
        QString error;
        QVERIFY2(db.selectKept(ByCode, {QStringLiteral("A")}, [&](const ResultRow &r) {
                     const QString code = r.text(0);
                     outer << code + u':' + read(db, code).join(u',');
                     if (code == u"B")
                         db.reloadDictionary();
                 }, &error),
                 qPrintable(error));
        QCOMPARE(outer, (QStringList{QStringLiteral("A:A=a,B=b,C=c"), QStringLiteral("B:B=b,C=c"),
                                     QStringLiteral("C:C=c")}));
        QVERIFY_THROWS_EXCEPTION(DataError, db.selectKept(ByCode, {QStringLiteral("A")}, [](const ResultRow &r) {
            throw DataError(r.text(0));
        }, nullptr));
        QCOMPARE(read(db, QStringLiteral("B")), (QStringList{QStringLiteral("B=b"), QStringLiteral("C=c")}));
        // and the writes of this connection see the read's statement finished
        Transaction tx(db);
        add(db, QStringLiteral("D"), QStringLiteral("d"));
        QVERIFY(tx.commit());
        QCOMPARE(read(db, QStringLiteral("C")), (QStringList{QStringLiteral("C=c"), QStringLiteral("D=d")}));
    }

    // A read whose handler promised to run no statement: every row in order, the statement
    // usable again after an exception; a statement run meanwhile nonetheless is refused and
    // fails the read instead of cutting its rows short, and the connection goes on working.
    void readThatRunsNoStatements()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        for (int i = 0; i < 300; ++i)
            add(db, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i));
        const auto streamed = [&](const QString &from, const std::function<void(const ResultRow &)> &each, QString *error) {
            return db.selectKept(ByCode, {from}, each, error, RowHandler::RunsNoStatements);
        };
        QStringList rows;
        QString error;
        QVERIFY2(streamed(QStringLiteral("100"), [&](const ResultRow &r) { rows << r.text(0) + u'=' + r.text(1); }, &error),
                 qPrintable(error));
        QCOMPARE(rows.size(), 200);
        QCOMPARE(rows.first(), QStringLiteral("100=100"));
        QCOMPARE(rows.last(), QStringLiteral("299=299"));
        QCOMPARE(rows, read(db, QStringLiteral("100")));

        QVERIFY_THROWS_EXCEPTION(DataError, streamed(QStringLiteral("000"), [](const ResultRow &r) {
            throw DataError(r.text(0));
        }, nullptr));
        QCOMPARE(read(db, QStringLiteral("298")), (QStringList{QStringLiteral("298=298"), QStringLiteral("299=299")}));

        int seen = 0;
        QStringList inner;
        const bool ok = streamed(QStringLiteral("000"), [&](const ResultRow &r) {
            if (++seen == 2)
                inner = read(db, r.text(0));
        }, &error);
        if (inst.isPostgres()) {
            QVERIFY(!ok);
            QVERIFY2(error.contains(QStringLiteral("geral.precos")), qPrintable(error));
            QCOMPARE(inner, QStringList{QStringLiteral("failed")});
        } else {
            // SQLite reads each statement on its own
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(seen, 300);
            QCOMPARE(inner.size(), 299);
        }
        Transaction tx(db);
        add(db, QStringLiteral("300"), QStringLiteral("novo"));
        QVERIFY(tx.commit());
        QCOMPARE(read(db, QStringLiteral("299")), (QStringList{QStringLiteral("299=299"), QStringLiteral("300=novo")}));
    }

    // A streamed read that the server fails (PostgreSQL may send the error after rows)
    // reports the failure instead of a short result.
    void streamedReadFailingMidway()
    {
        FAT_BACKEND(inst);
        inst.createTables({prices()});
        Database &db = inst.db();
        for (int i = 2; i < 400; ++i)
            add(db, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i));
        add(db, QStringLiteral("999"), QStringLiteral("1"));
        const QString bad = QStringLiteral("SELECT codigo, 10 / (CAST(valor AS integer) - 1) FROM geral.precos ORDER BY codigo");
        int seen = 0;
        QString error;
        const bool ok = db.selectKept(bad, {}, [&](const ResultRow &) { ++seen; }, &error, RowHandler::RunsNoStatements);
        QCOMPARE(ok, !inst.isPostgres());
        if (inst.isPostgres())
            QVERIFY2(error.contains(QStringLiteral("22012")), qPrintable(error));
        QCOMPARE(read(db, QStringLiteral("998")), QStringList{QStringLiteral("999=1")});
    }
};

FAT_BACKEND_TEST_MAIN(TstReadPath)
#include "tst_readpath.moc"
