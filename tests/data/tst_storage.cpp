/*
 * Exercises the storage layer end to end, running its checks against each backend row supplied by
 * the fixture. Most tests build a throwaway installation, create small tables in it, write rows
 * through Table and read them back to see what was really stored. Later tests wrap writes in
 * transactions, start helper processes that compete for counters and locks, or reshape tables that
 * already hold data. Where it matters that a change reached the database, a second Database is
 * opened on the same installation, so nothing can be answered from the first connection's state.
 * Table definitions and the row builder are shared; data is not, as each test creates what it
 * needs.
 */
#include "backend_fixture.h"

#include "data/counters.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace fat;
using namespace fat::data;

namespace {

// The field order matters: the schema test expects valor at position 3. Widths matter too: nome
// holds 10 characters, and valor holds 12 counting sign and decimal point, so 999999999.99 just
// fits. The delete rule ties fatura.nota.categoria to cate across two databases, so a test that
// deletes from this table creates nota as well.
TableDef categori()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("categori");
    t.fields = {{QStringLiteral("cate"), FieldType::Character, 5, 0},
                {QStringLiteral("nome"), FieldType::Character, 10, 0},
                {QStringLiteral("valor"), FieldType::Numeric, 12, 2},
                {QStringLiteral("quando"), FieldType::Date, 8, 0},
                {QStringLiteral("ativo"), FieldType::Logical, 1, 0}};
    t.key = {QStringLiteral("cate")};
    t.deleteRules = {{QStringLiteral("fatura.nota"), {QStringLiteral("categoria")}, {QStringLiteral("cate")}}};
    return t;
}

TableDef nota()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("nota");
    t.fields = {{QStringLiteral("numero"), FieldType::Character, 10, 0},
                {QStringLiteral("categoria"), FieldType::Character, 5, 0},
                {QStringLiteral("total"), FieldType::Numeric, 14, 2}};
    t.key = {QStringLiteral("numero")};
    return t;
}

// Has no key, unlike the other two tables. The counter tests put one row in it and count in
// numeronot, whose ten digits set the highest number that can be handed out.
TableDef parametr()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("parametr");
    t.fields = {{QStringLiteral("numeronot"), FieldType::Numeric, 10, 0}};
    return t;
}

// Fills in only the key and the name. The remaining fields stay unset, and tests rely on that:
// such a row later matches a search for an empty date.
Row categoria(const QString &cate, const QString &nome)
{
    Row r;
    r.set(QStringLiteral("cate"), cate);
    r.set(QStringLiteral("nome"), nome);
    return r;
}

} // namespace

class TstStorage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test treats this as global data, so every test function runs once per backend row,
    // multiplied by its own data rows if it has any. Tests pick the current backend with
    // QFETCH_GLOBAL or through the fixture macro.
    void initTestCase_data() { fattest::addBackendRows(); }

    void installationFolders()
    {
        // The path is normalised before its parent is taken: "/x/FATURA/y/../" becomes
        // "/x/FATURA", which gives the root "/x". Taking the parent of the raw text would end up
        // in the wrong folder.
        const Installation inst = Installation::fromProgramFolder(QStringLiteral("/x/FATURA/y/../"));
        // the program's folder is FATURA; only its parent is used, never text replacement
        const Installation fromProgram = Installation::fromProgramFolder(QStringLiteral("/srv/FATURA.old/FATURA"));
        QCOMPARE(fromProgram.root(), QStringLiteral("/srv/FATURA.old"));
        QCOMPARE(fromProgram.commonFolder(), QStringLiteral("/srv/FATURA.old/COMUM"));
        QCOMPARE(fromProgram.stockFolder(), QStringLiteral("/srv/FATURA.old/ESTOQUE/DADOS"));
        QCOMPARE(fromProgram.accountsFolder(), QStringLiteral("/srv/FATURA.old/CONTAS/DADOS"));
        QCOMPARE(fromProgram.booksFolder(), QStringLiteral("/srv/FATURA.old/ESCRITA"));
        QCOMPARE(fromProgram.dataFolder(), QStringLiteral("/srv/FATURA.old/FATURA/DADOS"));
        QCOMPARE(inst.root(), QStringLiteral("/x"));
    }

    // Each row is a complete settings file and whether reading it must succeed. Only known keys
    // with plain values pass; everything else is an error rather than being ignored.
    void settingsRefusePasswords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "[postgresql]\nhost=db1\nport=5432\ndbname=fat\nuser=ana\n" << true;
        QTest::newRow("service") << "[postgresql]\nservice=faturamento\n" << true;
        QTest::newRow("password") << "[postgresql]\nhost=db1\npassword=segredo\n" << false;
        QTest::newRow("password at top") << "password=segredo\n" << false;
        QTest::newRow("unknown key") << "[postgresql]\noptions=-c\n" << false;
        // The value itself contains a blank and a second key. In a connection string made of
        // blank-separated pairs, "db1 password=x" would turn into two options, so the value has to
        // be refused even though its key, host, is permitted.
        QTest::newRow("smuggled option") << "[postgresql]\nhost=db1 password=x\n" << false;
        // Values an ini reader would alter (a list becomes an empty host, quotes vanish)
        // are refused, never passed on changed.
        QTest::newRow("host list") << "[postgresql]\nhost=db1,db2\n" << false;
        QTest::newRow("quoted host") << "[postgresql]\nhost=\"db1\"\n" << false;
        QTest::newRow("single-quoted") << "[postgresql]\ndbname='fat'\n" << false;
        QTest::newRow("escape") << "[postgresql]\nhost=db\\1\n" << false;
        QTest::newRow("empty value") << "[postgresql]\nhost=\n" << false;
        QTest::newRow("repeated key") << "[postgresql]\nhost=db1\nhost=db2\n" << false;
        QTest::newRow("no section") << "host=db1\n" << false;
        // Tolerated layout: both comment characters, blank lines, CRLF endings and blanks around
        // the equals sign. None of these may end up in the value.
        QTest::newRow("comments and blank lines") << "; conexao\n\n[postgresql]\r\n# servidor\r\nhost = db1\r\n" << true;
    }
    void settingsRefusePasswords()
    {
        QFETCH_GLOBAL(QString, backend);
        // Reading a settings file involves no database, so one backend is enough and the other
        // runs are skipped.
        if (backend != u"sqlite")
            QSKIP("backend-independent");
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("conexao.ini"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        bool ok = true;
        QString message;
        try {
            // A refusal arrives as a DataError, not as a return value. It is caught here so that
            // accepted and refused rows can share the same comparison below.
            ConnectionSettings::read(file);
        } catch (const DataError &e) {
            ok = false;
            message = e.message();
        }
        QCOMPARE(ok, accepted);
        // Applies just to the two rows holding this exact text. They must fail because of the
        // password, and the message must say so, not merely fail for some other reason such as a
        // missing section.
        if (text.contains(QStringLiteral("password=segredo")))
            QVERIFY2(message.contains(QStringLiteral("senha")), qPrintable(message));
    }

    // Only the [postgresql] section is read: a key of another section never reaches the
    // connection, and the values come through exactly as written.
    void settingsReadOnlyTheirSection()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != u"sqlite")
            QSKIP("backend-independent");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("conexao.ini"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[outra]\nhost=intruso\nport=1\n[postgresql]\nhost=db1.local\ndbname=fat_2\n[mais]\nuser=x\n");
        f.close();
        const ConnectionSettings s = ConnectionSettings::read(file);
        // The size is the real check: port=1 stands before the section and user=x after it, and
        // either one leaking in would make this 3 or more. The host also shows that the earlier
        // "intruso" did not win.
        QCOMPARE(s.values.size(), 2);
        QCOMPARE(s.values.value("host"), QString("db1.local"));
        QCOMPARE(s.values.value("dbname"), QString("fat_2"));

        // What write() puts down, read() gives back unchanged.
        ConnectionSettings w;
        // Written over the file used above. Since dbname is not among these values, equality also
        // shows that nothing of the previous content survives the write.
        w.values = {{"host", "10.0.0.5"}, {"port", "5433"}, {"sslmode", "verify-full"}};
        w.write(file);
        QCOMPARE(ConnectionSettings::read(file).values, w.values);
    }

    void siblingAbsentIsAState()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // Built directly rather than through the macro so that just two databases are created. The
        // missing stock database must be reported as absent without an error, and the installation
        // must still count as installed.
        fattest::BackendInstallation inst(backend, {DbGeral, DbFatura});
        QVERIFY(inst.db().hasDatabase(DbGeral));
        QVERIFY(inst.db().hasDatabase(DbFatura));
        QVERIFY(!inst.db().hasDatabase(DbEstoque));
        QVERIFY(inst.installation().isInstalled());
    }

    void valuesAsStored_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cut to width") << "ABCDEFGHIJKL" << "ABCDEFGHIJ";
        QTest::newRow("leading blanks kept") << "   7" << "   7";
        QTest::newRow("trailing blanks dropped") << " 7   " << " 7";
        // Fixes the order of the two steps. Cutting to 10 gives "ABCDEFGHI " and dropping the
        // trailing blank then leaves 9 letters. Trimming first would change nothing, and the cut
        // would then store a value ending in a blank.
        QTest::newRow("cut then trailing dropped") << "ABCDEFGHI XYZ" << "ABCDEFGHI";
        QTest::newRow("only blanks") << "     " << "";
        // Nine characters but eleven bytes in UTF-8. It comes back whole from a field of width 10,
        // so width counts characters, not bytes.
        QTest::newRow("accents") << "Conceição" << "Conceição";
    }
    void valuesAsStored()
    {
        FAT_BACKEND(inst);
        QFETCH(QString, in);
        QFETCH(QString, stored);
        inst.createTables({categori(), nota()});
        Table t = inst.db().table(QStringLiteral("geral.categori"));
        Row r = categoria(QStringLiteral(" 1"), in);
        // A successful insert puts the new id into the row passed in, which is why r.id() can be
        // used right after it, here and in the other tests.
        QVERIFY(t.insert(r));
        QCOMPARE(t.byId(r.id())->text(QStringLiteral("nome")), stored);
        // Leading blanks are part of a key: " 1" finds the row while "1" finds nothing. Trailing
        // blanks, in contrast, do not distinguish keys.
        QCOMPARE(t.find({QStringLiteral(" 1")})->id(), r.id());
        QVERIFY(!t.find({QStringLiteral("1")}));
    }

    void decimalsRoundTrip_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("large") << "999999999.99" << "999999999.99";
        QTest::newRow("cent") << "0.01" << "0.01";
        // This row and the next need exact decimal arithmetic. As binary doubles, 1.005 and 2.675
        // lie slightly below the half and would round to 1.00 and 2.67.
        QTest::newRow("half away from zero") << "-1.005" << "-1.01";
        QTest::newRow("half up") << "2.675" << "2.68";
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("negative large") << "-99999999.99" << "-99999999.99";
    }
    void decimalsRoundTrip()
    {
        FAT_BACKEND(inst);
        QFETCH(QString, in);
        QFETCH(QString, out);
        inst.createTables({categori(), nota()});
        Table t = inst.db().table(QStringLiteral("geral.categori"));
        Row r = categoria(QStringLiteral("A"), QStringLiteral("x"));
        r.setDecimal(QStringLiteral("valor"), *Decimal::parse(in));
        QVERIFY(t.insert(r));
        QCOMPARE(t.byId(r.id())->decimal(QStringLiteral("valor")).toString(), out);
        // stored values compare numerically in SQL
        QCOMPARE(t.count(Filter().equal(QStringLiteral("valor"), QVariant::fromValue(*Decimal::parse(out)))), 1);
        // The bound is one cent below the stored value, so a numeric comparison must find the row.
        // For -1.01 the bound is -1.02: numerically -1.01 is greater, but compared as text it
        // would be smaller and the count would be 0.
        QCOMPARE(t.count(Filter().add(QStringLiteral("valor"), Filter::Op::Greater,
                                      QVariant::fromValue(*Decimal::parse(out) - Decimal::fromMantissa(1, 2)))),
                 1);
    }

    // A numeric field reads back as a whole number too, cut toward zero.
    void numberReadAsInteger()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Table t = inst.db().table(QStringLiteral("geral.categori"));
        Row r = categoria(QStringLiteral("A"), QStringLiteral("x"));
        r.setDecimal(QStringLiteral("valor"), *Decimal::parse(QStringLiteral("-1234.99")));
        QVERIFY(t.insert(r));
        QCOMPARE(t.byId(r.id())->integer(QStringLiteral("valor")), qint64(-1234));
    }

    void tooWideNumberRefused()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Table t = inst.db().table(QStringLiteral("geral.categori"));
        Row r = categoria(QStringLiteral("A"), QStringLiteral("x"));
        // Thirteen characters including the point, one more than valor can hold. The write must
        // fail and name the field, and the count of 0 shows that no shortened or rounded row was
        // stored instead.
        r.setDecimal(QStringLiteral("valor"), *Decimal::parse(QStringLiteral("1000000000.00")));
        const WriteResult w = t.insert(r);
        QCOMPARE(w.kind, WriteResult::Kind::Other);
        QCOMPARE(w.field, QStringLiteral("valor"));
        QCOMPARE(t.count(), 0);
        // a double never reaches a numeric field
        Row d = categoria(QStringLiteral("B"), QStringLiteral("y"));
        d.set(QStringLiteral("valor"), 0.1);
        QCOMPARE(t.insert(d).kind, WriteResult::Kind::Other);
    }

    void emptyDateAndOrder()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Table t = inst.db().table(QStringLiteral("geral.categori"));
        // Inserted out of order on purpose, so the sorted result below cannot be mere insertion
        // order. None of these five rows has a date.
        for (const char *k : {"b", "B", " a", "a", "ab"}) {
            Row r = categoria(QString::fromLatin1(k), QStringLiteral("n"));
            QVERIFY(t.insert(r));
        }
        Row dated = categoria(QStringLiteral("z"), QStringLiteral("n"));
        dated.set(QStringLiteral("quando"), QDate(2019, 3, 15));
        dated.set(QStringLiteral("ativo"), true);
        QVERIFY(t.insert(dated));
        QStringList keys;
        for (const Row &r : t.rows())
            keys.append(r.text(QStringLiteral("cate")));
        // byte-wise: blank < upper case < lower case
        QCOMPARE(keys, (QStringList{" a", "B", "a", "ab", "b", "z"}));
        // A null QDate in a filter matches rows whose date is empty: the five undated ones, not
        // "z".
        QCOMPARE(t.count(Filter().equal(QStringLiteral("quando"), QDate())), 5);
        QCOMPARE(t.find({QStringLiteral("z")})->date(QStringLiteral("quando")), QDate(2019, 3, 15));
        QVERIFY(t.find({QStringLiteral("z")})->logical(QStringLiteral("ativo")));
        QVERIFY(t.find({QStringLiteral("a")})->date(QStringLiteral("quando")).isNull());
        // Prefix search is case-sensitive and does not skip blanks: "a" matches "a" and "ab" but
        // not " a", and "A" matches nothing even though lower-case keys exist.
        QCOMPARE(t.count(Filter().beginsWith(QStringLiteral("cate"), QStringLiteral("a"))), 2);
        QCOMPARE(t.count(Filter().beginsWith(QStringLiteral("cate"), QStringLiteral("A"))), 0);
    }

    void refusedKinds()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Database &db = inst.db();
        Table cats = db.table(QStringLiteral("geral.categori"));
        Table notas = db.table(QStringLiteral("fatura.nota"));
        Row a = categoria(QStringLiteral("A"), QStringLiteral("Alfa"));
        Row b = categoria(QStringLiteral("B"), QStringLiteral("Beta"));
        QVERIFY(cats.insert(a));
        QVERIFY(cats.insert(b));

        Row again = categoria(QStringLiteral("A"), QStringLiteral("Outra"));
        QCOMPARE(cats.insert(again).kind, WriteResult::Kind::DuplicateKey);
        Row moved = *cats.byId(b.id());
        // Becomes "A" once trailing blanks are dropped, so the update collides with the first row.
        // The duplicate check must therefore see the value as stored, not as typed.
        moved.set(QStringLiteral("cate"), QStringLiteral("A  "));
        QCOMPARE(cats.update(moved).kind, WriteResult::Kind::DuplicateKey);

        // A rule returns the reason for refusing, or an empty string to let the write through; the
        // reason comes back in the result's detail. Rules are registered on the database by table
        // name, and they take effect for cats although that object was created earlier.
        db.setInsertRule(cats.name(), [](Database &, const Row &row, const Row *) {
            return row.text(QStringLiteral("nome")).isEmpty() ? QStringLiteral("sem nome") : QString();
        });
        db.setUpdateRule(cats.name(), [](Database &, const Row &row, const Row *old) {
            return row.text(QStringLiteral("cate")) != old->text(QStringLiteral("cate")) ? QStringLiteral("chave fixa")
                                                                                          : QString();
        });
        Row blank = categoria(QStringLiteral("C"), QString());
        const WriteResult ins = cats.insert(blank);
        QCOMPARE(ins.kind, WriteResult::Kind::InsertRefused);
        QCOMPARE(ins.detail, QStringLiteral("sem nome"));
        Row renamed = *cats.byId(b.id());
        renamed.set(QStringLiteral("cate"), QStringLiteral("D"));
        QCOMPARE(cats.update(renamed).kind, WriteResult::Kind::UpdateRefused);
        // Read afresh, because the refused update changed only the local copy. The key is
        // unchanged here, so the same update rule now lets the row through.
        Row nameOnly = *cats.byId(b.id());
        nameOnly.set(QStringLiteral("nome"), QStringLiteral("Beta 2"));
        QVERIFY(cats.update(nameOnly));

        // a category used by an invoice (another database) cannot be deleted
        Row n;
        n.set(QStringLiteral("numero"), QStringLiteral("1"));
        n.set(QStringLiteral("categoria"), QStringLiteral("A"));
        QVERIFY(notas.insert(n));
        QCOMPARE(cats.remove(a.id()).kind, WriteResult::Kind::DeleteRefused);
        QVERIFY(cats.byId(a.id()));
        QVERIFY(cats.remove(b.id()));
        QVERIFY(!cats.byId(b.id()));
        // a deleted key is simply free again
        Row reuse = categoria(QStringLiteral("B"), QStringLiteral("Nova"));
        QVERIFY(cats.insert(reuse));
        // Key "B" may be used again, but the row gets a new id, so an id kept from the deleted row
        // never points to its replacement.
        QVERIFY(reuse.id() != b.id());
        // The invoice has to go first; once nothing refers to category "A", the delete refused
        // earlier succeeds. Deleting the same id a second time is reported as an error, not as a
        // silent success.
        QVERIFY(notas.remove(n.id()));
        QVERIFY(cats.remove(a.id()));
        QCOMPARE(cats.remove(a.id()).kind, WriteResult::Kind::Other);
    }

    void twoDatabaseSaveIsAtomic()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Database &db = inst.db();
        Table cats = db.table(QStringLiteral("geral.categori"));
        Table notas = db.table(QStringLiteral("fatura.nota"));
        Row n;
        n.set(QStringLiteral("numero"), QStringLiteral("1"));
        QVERIFY(notas.insert(n));
        {
            // Never committed: leaving the block destroys the transaction and undoes its writes in
            // both databases. The duplicate key is the trigger for giving up, but the new category
            // and the changed total had already been accepted, so they are what must disappear.
            Transaction t(db);
            Row c = categoria(QStringLiteral("A"), QStringLiteral("Alfa"));
            QVERIFY(cats.insert(c));
            Row total = *notas.byId(n.id());
            total.setDecimal(QStringLiteral("total"), Decimal(5));
            QVERIFY(notas.update(total));
            Row dup;
            dup.set(QStringLiteral("numero"), QStringLiteral("1"));
            QCOMPARE(notas.insert(dup).kind, WriteResult::Kind::DuplicateKey);
            // the save gives up: nothing of it stays
        }
        QCOMPARE(cats.count(), 0);
        QCOMPARE(notas.byId(n.id())->decimal(QStringLiteral("total")), Decimal(0));

        {
            Transaction t(db);
            Row c = categoria(QStringLiteral("A"), QStringLiteral("Alfa"));
            QVERIFY(cats.insert(c));
            {
                // The inner rollback undoes just category "B". The outer transaction stays usable,
                // accepts another invoice and commits, which leaves one category, and two invoices
                // counting the one inserted at the start.
                Transaction inner(db);
                Row d = categoria(QStringLiteral("B"), QStringLiteral("Beta"));
                QVERIFY(cats.insert(d));
                inner.rollback();
            }
            Row m;
            m.set(QStringLiteral("numero"), QStringLiteral("2"));
            QVERIFY(notas.insert(m));
            QVERIFY(t.commit());
        }
        QCOMPARE(cats.count(), 1);
        QCOMPARE(notas.count(), 2);

        // another connection sees both files committed together
        Database other(inst.installation());
        QCOMPARE(other.table(QStringLiteral("geral.categori")).count(), 1);
        QCOMPARE(other.table(QStringLiteral("fatura.nota")).count(), 2);
    }

    void countersAcrossProcesses()
    {
        FAT_BACKEND(inst);
        inst.createTables({parametr()});
        Table p = inst.db().table(QStringLiteral("fatura.parametr"));
        Row one;
        QVERIFY(p.insert(one));
        // A counter never set starts from zero, so the first number is 1. The helpers therefore
        // begin at 2.
        QCOMPARE(takeNext(inst.db(), p.name(), QStringLiteral("numeronot")), 1);
        const QStringList args{p.name(), QStringLiteral("numeronot"), QStringLiteral("500")};
        // Both helpers are started before either is waited for, so that their 500 requests each
        // can overlap. Waiting in between would make them run one after the other and test nothing
        // about competition.
        auto a = inst.startHelper(QStringLiteral("counter"), args);
        auto b = inst.startHelper(QStringLiteral("counter"), args);
        QVERIFY(a->waitForFinished(120000));
        QVERIFY(b->waitForFinished(120000));
        QCOMPARE(a->exitCode(), 0);
        QCOMPARE(b->exitCode(), 0);
        QSet<qint64> numbers;
        for (QProcess *proc : {a.get(), b.get()})
            for (const QByteArray &line : proc->readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    numbers.insert(line.toLongLong());
        // A set drops duplicates, so a size of 1000 means no number was given out twice. Together
        // with the limits 2 and 1001 it also means none was skipped, since that range holds
        // exactly 1000 numbers.
        QCOMPARE(numbers.size(), 1000);
        QCOMPARE(*std::min_element(numbers.begin(), numbers.end()), 2);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 1001);
        QCOMPARE(p.rows().first().decimal(QStringLiteral("numeronot")), Decimal(1001));
    }

    void counterInsideCallersTransaction()
    {
        FAT_BACKEND(inst);
        inst.createTables({parametr()});
        Table p = inst.db().table(QStringLiteral("fatura.parametr"));
        Row one;
        one.setDecimal(QStringLiteral("numeronot"), Decimal(41));
        QVERIFY(p.insert(one));
        {
            Transaction t(inst.db());
            // The counter takes part in the caller's transaction: 41 becomes 42, the block ends
            // without a commit, and the next call gives 42 again. Numbers of a failed save leave
            // no gap.
            QCOMPARE(takeNext(inst.db(), p.name(), QStringLiteral("numeronot")), 42);
            // the save fails: the number goes back
        }
        QCOMPARE(takeNext(inst.db(), p.name(), QStringLiteral("numeronot")), 42);
        // a full counter is refused, not wrapped
        Row full = p.rows().first();
        // Ten nines fill the field completely. The next number would need eleven digits, so
        // takeNext throws.
        full.setDecimal(QStringLiteral("numeronot"), *Decimal::parse(QStringLiteral("9999999999")));
        QVERIFY(p.update(full));
        QVERIFY_THROWS_EXCEPTION(DataError, takeNext(inst.db(), p.name(), QStringLiteral("numeronot")));
    }

    void locksAcrossProcesses()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        LockManager &locks = inst.db().locks();
        locks.setPauseMs(20);
        const QString t = QStringLiteral("geral.categori");

        auto holder = inst.startHelper(QStringLiteral("lockrow"), {t, QStringLiteral("7")});
        // The helper prints "locked" once it holds the lock. Testing before that line arrives
        // would race with its start-up, and the row might still be free.
        QVERIFY(holder->waitForReadyRead(30000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("locked"));
        QVERIFY(!locks.lockRow(t, 7));
        QVERIFY(locks.lockRow(t, 8));
        QVERIFY(locks.lockRow(t, 8)); // held already: granted again
        // Refused because of row 7 in the other process. Row 8 is not the obstacle, as the table
        // lock taken further down while holding rows 7 and 8 shows.
        QVERIFY(!locks.lockTable(t));
        QVERIFY(locks.lockTable(QStringLiteral("fatura.nota")));
        // Killed without a chance to unlock, so this also checks that locks end with the process
        // holding them. Waiting for it to finish is needed before trying row 7 again.
        holder->kill();
        QVERIFY(holder->waitForFinished(30000));
        QVERIFY(locks.lockRow(t, 7));
        QVERIFY(locks.lockTable(t)); // own rows do not stand in the way
        // Without this, the locks held here would make the next helper's table lock fail.
        locks.unlockAll();

        auto tableHolder = inst.startHelper(QStringLiteral("locktable"), {t});
        QVERIFY(tableHolder->waitForReadyRead(30000));
        QCOMPARE(tableHolder->readLine().trimmed(), QByteArray("locked"));
        QVERIFY(!locks.lockRow(t, 1));
        QVERIFY(!locks.lockTable(t));
        tableHolder->kill();
        QVERIFY(tableHolder->waitForFinished(30000));
        QVERIFY(locks.lockRow(t, 1));

        // the rows this process still holds keep other processes out after its table lock ends
        QVERIFY(locks.lockTable(t));
        locks.unlockTable(t);
        auto probe = inst.startHelper(QStringLiteral("locktable"), {t});
        // A refused helper ends by itself, so its end can be awaited. One that got the lock is
        // instead awaited through its output and then killed, as with the second probe.
        QVERIFY(probe->waitForFinished(30000));
        QCOMPARE(probe->readAllStandardOutput().trimmed(), QByteArray("refused"));
        locks.unlockRow(t, 1);
        auto probe2 = inst.startHelper(QStringLiteral("locktable"), {t});
        QVERIFY(probe2->waitForReadyRead(30000));
        QCOMPARE(probe2->readLine().trimmed(), QByteArray("locked"));
        probe2->kill();
        probe2->waitForFinished(30000);
    }

    void storedDictionaryAndSchemaChanges()
    {
        FAT_BACKEND(inst);
        inst.createTables({categori(), nota()});
        Database &db = inst.db();
        Schema schema(db);
        const QString t = QStringLiteral("geral.categori");
        Table cats = db.table(t);
        Row a = categoria(QStringLiteral("A"), QStringLiteral("Alfa"));
        a.setDecimal(QStringLiteral("valor"), *Decimal::parse(QStringLiteral("12.34")));
        QVERIFY(cats.insert(a));

        QVERIFY(schema.tableExists(t));
        QVERIFY(!schema.tableExists(QStringLiteral("geral.nada")));
        QVERIFY(schema.fieldExists(t, QStringLiteral("nome")));
        // Positions count from 1. Inserting codigo at position 2 below therefore pushes nome from
        // 2 to 3.
        QCOMPARE(schema.fieldPosition(t, QStringLiteral("valor")), 3);

        schema.addField(t, {QStringLiteral("codigo"), FieldType::Character, 3, 0}, 2);
        QCOMPARE(schema.fieldPosition(t, QStringLiteral("codigo")), 2);
        QCOMPARE(schema.fieldPosition(t, QStringLiteral("nome")), 3);
        // Each change passes the complete new definition, not just the part that differs. The
        // three calls cover a wider text, a number with more decimals and a change of type.
        schema.alterField(t, QStringLiteral("nome"), {QStringLiteral("nome"), FieldType::Character, 40, 0});
        schema.alterField(t, QStringLiteral("valor"), {QStringLiteral("valor"), FieldType::Numeric, 14, 3});
        schema.alterField(t, QStringLiteral("codigo"), {QStringLiteral("codigo"), FieldType::Numeric, 3, 0});
        schema.dropField(t, QStringLiteral("ativo"));
        // The last value makes the index unique, which the insert of a second "Alfa" at the end of
        // this test depends on.
        schema.createIndex(t, {QStringLiteral("pornome"), {QStringLiteral("nome")}, true});

        // a new connection reads the changed layout back from the database
        Database other(inst.installation());
        const TableDef &def = other.dictionary().require(t);
        QCOMPARE(def.field(QStringLiteral("nome"))->width, 40);
        QCOMPARE(def.field(QStringLiteral("valor"))->decimals, 3);
        QCOMPARE(def.field(QStringLiteral("codigo"))->type, FieldType::Numeric);
        QVERIFY(!def.field(QStringLiteral("ativo")));
        QCOMPARE(def.indexes.size(), 1);
        // The delete rule and the key were not touched by any of the changes and must survive them
        // in the stored dictionary.
        QCOMPARE(def.deleteRules.size(), 1);
        QCOMPARE(def.key, QStringList{QStringLiteral("cate")});
        Table again = other.table(t);
        const Row back = *again.byId(a.id());
        // The old value is kept and shown with the new scale: 12.34 becomes 12.340.
        QCOMPARE(back.decimal(QStringLiteral("valor")).toString(), QStringLiteral("12.340"));
        QCOMPARE(back.text(QStringLiteral("nome")), QStringLiteral("Alfa"));
        Row longName = categoria(QStringLiteral("B"), QStringLiteral("Um nome bem mais comprido que dez"));
        QVERIFY(again.insert(longName));
        // All 33 characters are kept, where the former width would have cut the name to 10.
        QCOMPARE(again.byId(longName.id())->text(QStringLiteral("nome")).size(), 33);
        // Key "C" is free, so the refusal can only come from the unique index on nome, enforced
        // here through the second connection.
        Row sameName = categoria(QStringLiteral("C"), QStringLiteral("Alfa"));
        QCOMPARE(again.insert(sameName).kind, WriteResult::Kind::DuplicateKey);
    }

    void conversionKeepsData()
    {
        FAT_BACKEND(inst);
        inst.createTables({nota()});
        Database &db = inst.db();
        const QString t = QStringLiteral("fatura.nota");
        Table notas = db.table(t);
        QList<qint64> ids;
        for (const char *v : {" 12", "7", "abc"}) {
            Row r;
            r.set(QStringLiteral("numero"), QString::fromLatin1(v));
            r.set(QStringLiteral("categoria"), QString::fromLatin1(v));
            QVERIFY(notas.insert(r));
            ids.append(r.id());
        }
        // Text becomes a number where it can be read as one: " 12" gives 12 and "7" gives 7, while
        // "abc" gives 0 instead of stopping the conversion. Rows keep their ids, which is how they
        // are found again.
        Schema(db).alterField(t, QStringLiteral("categoria"), {QStringLiteral("categoria"), FieldType::Numeric, 5, 0});
        Table after = db.table(t);
        QCOMPARE(after.byId(ids[0])->decimal(QStringLiteral("categoria")), Decimal(12));
        QCOMPARE(after.byId(ids[1])->decimal(QStringLiteral("categoria")), Decimal(7));
        QCOMPARE(after.byId(ids[2])->decimal(QStringLiteral("categoria")), Decimal(0));
        Schema(db).alterField(t, QStringLiteral("categoria"), {QStringLiteral("categoria"), FieldType::Character, 4, 0});
        // Numbers turn into right-aligned text: 12 in width 4 becomes two blanks and "12". The
        // original " 12" does not come back, because the number did not keep its spacing.
        QCOMPARE(db.table(t).byId(ids[0])->text(QStringLiteral("categoria")), QStringLiteral("  12"));
        // narrowing a number below its data is refused and changes nothing
        Row big = *db.table(t).byId(ids[0]);
        QVERIFY_THROWS_EXCEPTION(DataError, Schema(db).alterField(t, QStringLiteral("total"),
                                                                  {QStringLiteral("total"), FieldType::Numeric, 2, 0}) ;
                                 Schema(db).alterField(t, QStringLiteral("numero"),
                                                       {QStringLiteral("numero"), FieldType::Numeric, 1, 0}));
        // After the refusal both the dictionary and the data must be as before. The leading blank
        // in " 12" matters, as a value that had gone through a number would have lost it.
        QCOMPARE(db.dictionary().require(t).field(QStringLiteral("numero"))->type, FieldType::Character);
        QCOMPARE(db.table(t).byId(ids[0])->text(QStringLiteral("numero")), QStringLiteral(" 12"));
    }
};

FAT_BACKEND_TEST_MAIN(TstStorage)
#include "tst_storage.moc"
