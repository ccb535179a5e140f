// The write path keeps its statements prepared across writes: these tests change what the
// statements stand on (layout, attached files, another connection, a failing statement
// inside a transaction) and check that no write goes to a stale statement.

#include "backend_fixture.h"

#include "data/error.h"
#include "data/maintenance.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace fat;
using namespace fat::data;

namespace {

TableDef codes()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("codigos");
    t.fields = {{QStringLiteral("codigo"), FieldType::Character, 5, 0},
                {QStringLiteral("nome"), FieldType::Character, 20, 0},
                {QStringLiteral("valor"), FieldType::Character, 10, 0},
                {QStringLiteral("quando"), FieldType::Date, 8, 0}};
    t.key = {QStringLiteral("codigo")};
    return t;
}

TableDef journal()
{
    TableDef t;
    t.database = DbFatura;
    t.name = QStringLiteral("diario");
    t.fields = {{QStringLiteral("texto"), FieldType::Character, 30, 0}};
    return t;
}

Row code(const QString &codigo, const QString &nome, const QVariant &valor = QVariant())
{
    Row r;
    r.set(QStringLiteral("codigo"), codigo);
    r.set(QStringLiteral("nome"), nome);
    if (valor.isValid())
        r.set(QStringLiteral("valor"), valor);
    return r;
}

QStringList names(Table &t)
{
    QStringList out;
    for (const Row &r : t.rows())
        out << r.text(QStringLiteral("codigo")) + u'=' + r.text(QStringLiteral("nome"));
    return out;
}

} // namespace

class TstWritePath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { fattest::addBackendRows(); }

    // A column that changes type keeps its name, so the insert's text stays the same: the
    // statement prepared for the text column must not be used for the numeric one.
    void layoutChangesOfThisConnection()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        {
            Table t = db.table(QStringLiteral("geral.codigos"));
            Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"), QStringLiteral("12.5"));
            QVERIFY(t.insert(a));
            Row b = code(QStringLiteral("B"), QStringLiteral("Beta"), QStringLiteral("x"));
            QVERIFY(t.insert(b));
            QVERIFY(t.remove(b.id()));
            Row dup = code(QStringLiteral("A"), QStringLiteral("Outra"));
            QCOMPARE(t.insert(dup).kind, WriteResult::Kind::DuplicateKey);
        }
        Schema schema(db);
        schema.alterField(QStringLiteral("geral.codigos"), QStringLiteral("valor"),
                          {QStringLiteral("valor"), FieldType::Numeric, 10, 2});
        schema.addField(QStringLiteral("geral.codigos"), {QStringLiteral("extra"), FieldType::Numeric, 4, 0});
        {
            Table t = db.table(QStringLiteral("geral.codigos"));
            Row c = code(QStringLiteral("C"), QStringLiteral("Gama"), QVariant::fromValue(Decimal::fromMantissa(750, 2)));
            c.setDecimal(QStringLiteral("extra"), Decimal(7));
            const WriteResult w = t.insert(c);
            QVERIFY2(w, qPrintable(w.detail));
            const Row back = *t.byId(c.id());
            QCOMPARE(back.decimal(QStringLiteral("valor")), Decimal::fromMantissa(750, 2));
            QCOMPARE(back.decimal(QStringLiteral("extra")), Decimal(7));
            QCOMPARE(t.byId(t.find({QStringLiteral("A")})->id())->decimal(QStringLiteral("valor")),
                     Decimal::fromMantissa(1250, 2));
            Row dup = code(QStringLiteral("C"), QStringLiteral("Outra"));
            QCOMPARE(t.insert(dup).kind, WriteResult::Kind::DuplicateKey);
        }
        // The table made anew under the same name, with the same field names.
        schema.dropTable(QStringLiteral("geral.codigos"));
        TableDef again = codes();
        again.fields[2] = {QStringLiteral("valor"), FieldType::Logical, 1, 0};
        schema.createTable(again);
        Table t = db.table(QStringLiteral("geral.codigos"));
        Row d = code(QStringLiteral("A"), QStringLiteral("Delta"), true);
        const WriteResult w = t.insert(d);
        QVERIFY2(w, qPrintable(w.detail));
        QCOMPARE(names(t), QStringList{QStringLiteral("A=Delta")});
        QCOMPARE(t.byId(d.id())->logical(QStringLiteral("valor")), true);
    }

    // Another connection (another station's upgrade) changes the layout under the kept
    // statements of this one, which then reads the dictionary again.
    void layoutChangedByAnotherConnection()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        Table before = db.table(QStringLiteral("geral.codigos"));
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"), QStringLiteral("3"));
        QVERIFY(before.insert(a));
        a.set(QStringLiteral("nome"), QStringLiteral("Alfa 2"));
        QVERIFY(before.update(a));
        {
            Database other(inst.installation());
            Schema(other).alterField(QStringLiteral("geral.codigos"), QStringLiteral("valor"),
                                     {QStringLiteral("valor"), FieldType::Numeric, 10, 2});
            Table theirs = other.table(QStringLiteral("geral.codigos"));
            Row b = code(QStringLiteral("B"), QStringLiteral("Beta"), QVariant::fromValue(Decimal(4)));
            QVERIFY(theirs.insert(b));
        }
        db.reloadDictionary();
        Table t = db.table(QStringLiteral("geral.codigos"));
        Row c = code(QStringLiteral("C"), QStringLiteral("Gama"), QVariant::fromValue(Decimal::fromMantissa(525, 2)));
        const WriteResult w = t.insert(c);
        QVERIFY2(w, qPrintable(w.detail));
        Row edit = *t.byId(a.id());
        edit.setDecimal(QStringLiteral("valor"), Decimal(9));
        QVERIFY(t.update(edit));
        QCOMPARE(t.byId(a.id())->decimal(QStringLiteral("valor")), Decimal(9));
        QCOMPARE(t.byId(c.id())->decimal(QStringLiteral("valor")), Decimal::fromMantissa(525, 2));
        QCOMPARE(names(t), (QStringList{QStringLiteral("A=Alfa 2"), QStringLiteral("B=Beta"), QStringLiteral("C=Gama")}));
    }

    // A restore detaches the databases under kept statements and attaches the new files.
    void detachAndAttachUnderKeptStatements()
    {
        FAT_BACKEND(inst);
        if (inst.isPostgres())
            QSKIP("SQLite files only");
        inst.createTables({codes()});
        Database &db = inst.db();
        Table t = db.table(QStringLiteral("geral.codigos"));
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"));
        QVERIFY(t.insert(a));
        QVERIFY(t.byId(a.id()));
        QString why;
        QVERIFY2(detachDatabase(db, DbGeral, &why), qPrintable(why));
        Row lost = code(QStringLiteral("B"), QStringLiteral("Beta"));
        QCOMPARE(t.insert(lost).kind, WriteResult::Kind::Other);
        QVERIFY2(attachDatabase(db, DbGeral, &why), qPrintable(why));
        QVERIFY2(useRollbackJournal(db, DbGeral, &why), qPrintable(why));
        Row b = code(QStringLiteral("B"), QStringLiteral("Beta"));
        const WriteResult w = t.insert(b);
        QVERIFY2(w, qPrintable(w.detail));
        db.reloadDictionary();
        Table fresh = db.table(QStringLiteral("geral.codigos"));
        Row dup = code(QStringLiteral("A"), QStringLiteral("Outra"));
        QCOMPARE(fresh.insert(dup).kind, WriteResult::Kind::DuplicateKey);
        QVERIFY(fresh.remove(a.id()));
        QCOMPARE(names(fresh), QStringList{QStringLiteral("B=Beta")});
    }

    // An update with every field given does not read the row first: a row another station
    // deleted meanwhile must still be reported as gone, whatever else is wrong with the edit.
    void rowGoneUnderAnEdit()
    {
        FAT_BACKEND(inst);
        TableDef def = codes();
        def.fields.append({QStringLiteral("preco"), FieldType::Numeric, 6, 2});
        TableDef journal2 = journal();
        journal2.name = QStringLiteral("diario2");
        def.deleteRules = {{QStringLiteral("estoque.ausente"), {QStringLiteral("texto")}, {QStringLiteral("nome")}},
                           {QStringLiteral("fatura.diario"), {QStringLiteral("campo_novo")}, {QStringLiteral("nome")}},
                           {QStringLiteral("fatura.diario"), {QStringLiteral("texto")}, {QStringLiteral("nome")}},
                           {QStringLiteral("fatura.diario2"), {QStringLiteral("texto")}, {QStringLiteral("codigo")}}};
        inst.createTables({def, journal(), journal2});
        Database &db = inst.db();
        Table t = db.table(QStringLiteral("geral.codigos"));
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"));
        Row b = code(QStringLiteral("B"), QStringLiteral("Beta"));
        QVERIFY(t.insert(a));
        QVERIFY(t.insert(b));
        Row edit = *t.byId(b.id()); // every field, as an edit page holds them
        {
            Database other(inst.installation());
            QVERIFY(other.table(QStringLiteral("geral.codigos")).remove(b.id()));
        }
        const QString gone = QStringLiteral("geral.codigos: registro %1 não encontrado").arg(b.id());
        edit.set(QStringLiteral("nome"), QStringLiteral("Beta 2"));
        WriteResult w = t.update(edit);
        QCOMPARE(w.kind, WriteResult::Kind::Other);
        QCOMPARE(w.detail, gone);
        edit.set(QStringLiteral("codigo"), QStringLiteral("A")); // would be a duplicate
        QCOMPARE(t.update(edit).detail, gone);
        edit.setDecimal(QStringLiteral("preco"), Decimal(100000)); // would not fit
        QCOMPARE(t.update(edit).detail, gone);
        Row partial;
        partial.setId(b.id());
        partial.set(QStringLiteral("nome"), QStringLiteral("Beta 3"));
        QCOMPARE(t.update(partial).detail, gone);
        QCOMPARE(t.remove(b.id()).detail, gone);
        // the row that is there: a whole edit's refusals are its own
        Row alive = *t.byId(a.id());
        alive.setDecimal(QStringLiteral("preco"), Decimal(100000));
        QCOMPARE(t.update(alive).field, QStringLiteral("preco"));
        alive.setDecimal(QStringLiteral("preco"), Decimal::fromMantissa(1999, 2));
        QVERIFY(t.update(alive));
        QCOMPARE(t.byId(a.id())->decimal(QStringLiteral("preco")), Decimal::fromMantissa(1999, 2));
        // its delete rules read the name and the code alone; a holder not installed, or
        // without the rule's field yet, holds nothing; the refusal names the first holder
        // that answers
        Row byCode;
        byCode.set(QStringLiteral("texto"), QStringLiteral("A"));
        QVERIFY(db.table(QStringLiteral("fatura.diario2")).insert(byCode));
        WriteResult held = t.remove(a.id());
        QCOMPARE(held.kind, WriteResult::Kind::DeleteRefused);
        QVERIFY2(held.detail.endsWith(QStringLiteral("fatura.diario2")), qPrintable(held.detail));
        Row byName;
        byName.set(QStringLiteral("texto"), QStringLiteral("Alfa"));
        QVERIFY(db.table(QStringLiteral("fatura.diario")).insert(byName));
        held = t.remove(a.id());
        QVERIFY2(held.detail.endsWith(QStringLiteral("fatura.diario")), qPrintable(held.detail));
        QVERIFY(db.table(QStringLiteral("fatura.diario")).remove(byName.id()));
        QVERIFY(db.table(QStringLiteral("fatura.diario2")).remove(byCode.id()));
        QVERIFY(t.remove(a.id()));
        QCOMPARE(t.count(), 0);
    }

    // A statement waiting on another connection's lock gives up after the bound (15 s on
    // both backends, shortened here) with the busy text, and the row stays as the holder
    // leaves it; a partial update writes only its own fields over the row as stored.
    void lockWaitEndsWithTheBusyText()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        Table t = db.table(QStringLiteral("geral.codigos"));
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"), QStringLiteral("1"));
        QVERIFY(t.insert(a));
        QSqlQuery bound = db.exec(db.isPostgres() ? QStringLiteral("SHOW lock_timeout") : QStringLiteral("PRAGMA busy_timeout"));
        QVERIFY(bound.next());
        QCOMPARE(bound.value(0).toString(), db.isPostgres() ? QStringLiteral("15s") : QStringLiteral("15000"));

        Database other(inst.installation());
        other.exec(other.isPostgres() ? QStringLiteral("SET lock_timeout = 300") : QStringLiteral("PRAGMA busy_timeout = 300"));
        Transaction holding(db);
        Row mine;
        mine.setId(a.id());
        mine.set(QStringLiteral("nome"), QStringLiteral("Alfa 2"));
        QVERIFY(t.update(mine));
        Row theirs;
        theirs.setId(a.id());
        theirs.set(QStringLiteral("valor"), QStringLiteral("2"));
        const WriteResult w = other.table(QStringLiteral("geral.codigos")).update(theirs);
        QCOMPARE(w.kind, WriteResult::Kind::Other);
        QCOMPARE(w.detail, Database::busyText());
        QVERIFY(holding.commit());
        QVERIFY(other.table(QStringLiteral("geral.codigos")).update(theirs));
        const Row stored = *t.byId(a.id());
        QCOMPARE(stored.text(QStringLiteral("nome")), QStringLiteral("Alfa 2"));
        QCOMPARE(stored.text(QStringLiteral("valor")), QStringLiteral("2"));
        QCOMPARE(stored.text(QStringLiteral("codigo")), QStringLiteral("A"));
    }

    // Work serialised by name waits for the other connection holding the same name until its
    // transaction ends (PostgreSQL advisory lock; SQLite's writer does it already), past the
    // bound with the busy text; another name does not wait.
    void serialisedWorkWaitsForTheOther()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        Database other(inst.installation());
        other.exec(other.isPostgres() ? QStringLiteral("SET lock_timeout = 300") : QStringLiteral("PRAGMA busy_timeout = 300"));
        Transaction holding(db);
        db.serialise(QStringLiteral("geral.codigos:7"));
        if (db.isPostgres()) {
            Transaction free(other);
            other.serialise(QStringLiteral("geral.codigos:8"));
            QVERIFY(free.commit());
        }
        // SQLite: the first write takes the writer's lock that the other then waits for.
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"));
        QVERIFY(db.table(QStringLiteral("geral.codigos")).insert(a));
        QString why;
        try {
            Transaction waiting(other);
            other.serialise(QStringLiteral("geral.codigos:7"));
            Row b = code(QStringLiteral("B"), QStringLiteral("Beta"));
            const WriteResult w = other.table(QStringLiteral("geral.codigos")).insert(b);
            why = w.ok() ? QString() : w.detail;
        } catch (const DataError &e) {
            why = e.message();
        }
        QCOMPARE(why, Database::busyText());
        QVERIFY(holding.commit());
    }

    // Levels inside levels: each commit keeps its work for the outer one, each rollback
    // undoes its own work and what its inner levels kept, in any order of nesting.
    void nestedLevels()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        Table t = db.table(QStringLiteral("geral.codigos"));
        const auto add = [&t](const char *c) {
            Row r = code(QString::fromLatin1(c), QString::fromLatin1(c).toLower());
            return bool(t.insert(r));
        };
        Transaction outer(db);
        {
            Transaction a(db);
            QVERIFY(add("A"));
            QVERIFY(a.commit());
        }
        {
            Transaction b(db);
            QVERIFY(add("B"));
            {
                Transaction c(db);
                QVERIFY(add("C"));
                QVERIFY(c.commit());
            }
            b.rollback();
        }
        {
            Transaction d(db);
            QVERIFY(add("D"));
            {
                Transaction e(db);
                QVERIFY(add("E"));
                QVERIFY(e.commit());
            }
            {
                Transaction f(db);
                QVERIFY(add("F"));
            } // never committed
            QVERIFY(d.commit());
        }
        QVERIFY(add("G"));
        QCOMPARE(db.transactionDepth(), 1);
        QVERIFY(outer.commit());
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(names(t), (QStringList{QStringLiteral("A=a"), QStringLiteral("D=d"), QStringLiteral("E=e"),
                                        QStringLiteral("G=g")}));
        // and a transaction after them starts clean
        {
            Transaction again(db);
            QVERIFY(add("H"));
            again.rollback();
        }
        QCOMPARE(t.count(), 4);
    }

    // A statement that failed and was passed over spoils a PostgreSQL transaction: its
    // commit undoes everything, and must say so rather than report success.
    void commitAfterAFailedStatement()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes()});
        Database &db = inst.db();
        Table t = db.table(QStringLiteral("geral.codigos"));
        Transaction tx(db);
        Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"));
        QVERIFY(t.insert(a));
        QSqlQuery bad = db.query();
        QVERIFY(!bad.exec(QStringLiteral("SELECT * FROM geral.nao_existe")));
        const bool committed = tx.commit();
        const qint64 kept = t.count();
        QCOMPARE(committed, kept == 1);
        QCOMPARE(db.transactionDepth(), 0);
        if (!committed)
            QVERIFY(!tx.error().isEmpty());
    }

    // A unique key with a date: the empty date is NULL, which the unique index lets repeat;
    // the check must still find the row, on insert and on update alike.
    void uniqueKeyWithEmptyDate()
    {
        FAT_BACKEND(inst);
        TableDef def = codes();
        def.name = QStringLiteral("datados");
        def.key = {QStringLiteral("codigo"), QStringLiteral("quando")};
        inst.createTables({def});
        Table t = inst.db().table(QStringLiteral("geral.datados"));
        Row blank = code(QStringLiteral("A"), QStringLiteral("sem data"));
        QVERIFY(t.insert(blank));
        Row blankAgain = code(QStringLiteral("A"), QStringLiteral("sem data 2"));
        QCOMPARE(t.insert(blankAgain).kind, WriteResult::Kind::DuplicateKey);
        Row dated = code(QStringLiteral("A"), QStringLiteral("datado"));
        dated.set(QStringLiteral("quando"), QDate(2024, 2, 29));
        QVERIFY(t.insert(dated));
        Row datedAgain = code(QStringLiteral("A"), QStringLiteral("datado 2"));
        datedAgain.set(QStringLiteral("quando"), QDate(2024, 2, 29));
        QCOMPARE(t.insert(datedAgain).kind, WriteResult::Kind::DuplicateKey);
        Row other = code(QStringLiteral("B"), QStringLiteral("outro"));
        QVERIFY(t.insert(other));
        // moving the dated row onto the blank one's key, then onto a free one
        dated.set(QStringLiteral("quando"), QDate());
        QCOMPARE(t.update(dated).kind, WriteResult::Kind::DuplicateKey);
        dated.set(QStringLiteral("codigo"), QStringLiteral("C"));
        QVERIFY(t.update(dated));
        QVERIFY(t.update(dated)); // the row itself is no duplicate
        QCOMPARE(t.count(), 3);
    }

    // Refusals inside the caller's transaction undo only themselves: a check's refusal, the
    // database's own refusal of the statement, and a rule of code that wrote before refusing.
    void refusalsInsideTransaction()
    {
        FAT_BACKEND(inst);
        inst.createTables({codes(), journal()});
        Database &db = inst.db();
        // a unique index the dictionary does not know: only the database refuses
        db.exec(inst.isPostgres() ? QStringLiteral("CREATE UNIQUE INDEX nome_unico ON geral.codigos (nome)")
                                  : QStringLiteral("CREATE UNIQUE INDEX geral.nome_unico ON codigos (nome)"));
        Table t = db.table(QStringLiteral("geral.codigos"));
        Table diario = db.table(QStringLiteral("fatura.diario"));
        db.setInsertRule(t.name(), [](Database &d, const Row &row, const Row *) {
            Row note;
            note.set(QStringLiteral("texto"), QStringLiteral("tentou ") + row.text(QStringLiteral("codigo")));
            const WriteResult w = d.table(QStringLiteral("fatura.diario")).insert(note);
            if (!w)
                return w.detail;
            return row.text(QStringLiteral("codigo")) == u"R" ? QStringLiteral("recusado") : QString();
        });
        {
            Transaction tx(db);
            Row a = code(QStringLiteral("A"), QStringLiteral("Alfa"));
            QVERIFY(t.insert(a));
            Row sameKey = code(QStringLiteral("A"), QStringLiteral("Outro"));
            QCOMPARE(t.insert(sameKey).kind, WriteResult::Kind::DuplicateKey);
            Row sameName = code(QStringLiteral("X"), QStringLiteral("Alfa"));
            QCOMPARE(t.insert(sameName).kind, WriteResult::Kind::DuplicateKey);
            Row refused = code(QStringLiteral("R"), QStringLiteral("Rho"));
            QCOMPARE(t.insert(refused).kind, WriteResult::Kind::InsertRefused);
            Row b = code(QStringLiteral("B"), QStringLiteral("Beta"));
            QVERIFY(t.insert(b));
            b.set(QStringLiteral("nome"), QStringLiteral("Alfa"));
            QCOMPARE(t.update(b).kind, WriteResult::Kind::DuplicateKey);
            b.set(QStringLiteral("nome"), QStringLiteral("Beta 2"));
            QVERIFY(t.update(b));
            QVERIFY(tx.commit());
        }
        QCOMPARE(names(t), (QStringList{QStringLiteral("A=Alfa"), QStringLiteral("B=Beta 2")}));
        // each refused insert's note went with it, whatever refused it
        QStringList notes;
        for (const Row &r : diario.rows(Filter().orderBy({QStringLiteral("id")})))
            notes << r.text(QStringLiteral("texto"));
        QCOMPARE(notes, (QStringList{QStringLiteral("tentou A"), QStringLiteral("tentou B")}));
        QCOMPARE(db.transactionDepth(), 0);
    }
};

FAT_BACKEND_TEST_MAIN(TstWritePath)
#include "tst_writepath.moc"
