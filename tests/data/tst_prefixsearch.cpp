/*
 * Checks that the beginsWith() filter finds the same rows as QString::startsWith(), on both
 * backends. The filter searches a range from the prefix up to the text prefixSuccessor() gives, so
 * the tests cover the rows found, the bounds and index use, and the successor by itself. Each test
 * that needs storage builds its own installation and table, and nothing carries over between them.
 */
#include "backend_fixture.h"

#include "data/error.h"
#include "data/sql_p.h"
#include "data/table.h"

#include <QSqlQuery>
#include <QTest>

using namespace fat;
using namespace fat::data;

namespace {

// The two text fields differ on purpose: nome is cut to 8 characters and has an index, obs is a
// memo with neither, and the same search must be right on both.
TableDef nomes()
{
    TableDef t;
    t.database = DbGeral;
    t.name = QStringLiteral("nomes");
    t.fields = {{QStringLiteral("cod"), FieldType::Character, 6, 0},
                {QStringLiteral("nome"), FieldType::Character, 8, 0},
                {QStringLiteral("obs"), FieldType::Memo, 10, 0}};
    t.key = {QStringLiteral("cod")};
    t.indexes = {{QStringLiteral("nome"), {QStringLiteral("nome")}, false}};
    return t;
}

// Texts whose byte order puts them right beside one another's prefixes.
const QStringList Stored = {
    QStringLiteral("a"),       QStringLiteral("ab"),      QStringLiteral("abc"),
    QStringLiteral("ac"),      QStringLiteral("b"),       QStringLiteral("B"),
    QStringLiteral(" a"),      QStringLiteral("a b"),     QStringLiteral("aç"),
    QStringLiteral("açúcar"),  QStringLiteral("ad"),      QStringLiteral("a%"),
    QStringLiteral("a_z"),     QStringLiteral("zz"),      QString::fromUcs4(U"z\U0010FFFF", 2),
    QString::fromUcs4(U"z\U0010FFFFa", 3), QString::fromUcs4(U"\U0010FFFF", 1),
    QString::fromUcs4(U"y\uD7FF", 2), QString::fromUcs4(U"y\uE000", 2),
};

} // namespace

class PrefixSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { fattest::addBackendRows(); }

    // The range finds exactly what a byte-wise "starts with" finds, on both fields kinds.
    void sameRowsAsStartsWith_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("one letter") << QStringLiteral("a");
        QTest::newRow("two letters") << QStringLiteral("ab");
        // No stored text begins with a capital A, so any row found would mean that case was
        // ignored.
        QTest::newRow("case counts") << QStringLiteral("A");
        QTest::newRow("upper case") << QStringLiteral("B");
        QTest::newRow("leading blank") << QStringLiteral(" ");
        QTest::newRow("inner blank") << QStringLiteral("a ");
        QTest::newRow("accented") << QStringLiteral("aç");
        // As a LIKE pattern this would match every text beginning with a; only the stored "a%" may
        // be found.
        QTest::newRow("like marks are plain") << QStringLiteral("a%");
        QTest::newRow("underscore is plain") << QStringLiteral("a_");
        // No character follows U+10FFFF, so the upper bound has to come from the z before it. The
        // stored "zz" sorts below the prefix and must stay out.
        QTest::newRow("last character at the top") << QString::fromUcs4(U"z\U0010FFFF", 2);
        // Here no upper bound exists at all, and the search has only its lower one.
        QTest::newRow("only the top character") << QString::fromUcs4(U"\U0010FFFF", 1);
        // The next character after U+D7FF is U+E000, and the stored text with U+E000 must just
        // miss the range.
        QTest::newRow("below the surrogates") << QString::fromUcs4(U"y\uD7FF", 2);
        QTest::newRow("nothing begins so") << QStringLiteral("q");
        // Nine characters, cut to "açúcarxy" for nome; the stored "açúcar" is shorter than either
        // form, so nothing is found.
        QTest::newRow("longer than the field") << QStringLiteral("açúcarxyz");
    }
    void sameRowsAsStartsWith()
    {
        QFETCH(QString, prefix);
        FAT_BACKEND(inst);
        inst.createTables({nomes()});
        Table t = inst.db().table(QStringLiteral("geral.nomes"));
        for (int i = 0; i < Stored.size(); ++i) {
            Row r;
            // The position in Stored serves as key, which keeps the rows distinct.
            r.set(QStringLiteral("cod"), QString::number(i));
            r.set(QStringLiteral("nome"), Stored[i]);
            r.set(QStringLiteral("obs"), Stored[i]);
            QVERIFY(t.insert(r));
        }
        for (const QString &field : {QStringLiteral("nome"), QStringLiteral("obs")}) {
            // a Character field cuts the prefix to its width, as it cuts what it stores
            const QString wanted = field == u"nome" ? prefix.left(8) : prefix;
            QStringList expected;
            for (const QString &s : Stored)
                if (s.startsWith(wanted))
                    expected.append(s);
            QStringList found;
            for (const Row &r : t.rows(Filter().beginsWith(field, prefix)))
                found.append(r.text(field));
            // Rows come back in the table's order and expected follows Stored, so both are sorted;
            // a row missing or returned twice still shows.
            expected.sort();
            found.sort();
            QCOMPARE(found, expected);
        }
    }

    void emptyPrefixFindsEveryRow()
    {
        FAT_BACKEND(inst);
        inst.createTables({nomes()});
        Table t = inst.db().table(QStringLiteral("geral.nomes"));
        // One of the two names is empty, and an empty prefix must find that row too.
        for (const QString &s : {QStringLiteral(""), QStringLiteral("x")}) {
            Row r;
            r.set(QStringLiteral("cod"), s.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
            r.set(QStringLiteral("nome"), s);
            QVERIFY(t.insert(r));
        }
        QCOMPARE(t.count(Filter().beginsWith(QStringLiteral("nome"), QString())), 2);
        // A prefix search on id is refused with an exception instead of comparing the number as
        // text.
        QVERIFY_THROWS_EXCEPTION(DataError, t.count(Filter().beginsWith(QStringLiteral("id"), QStringLiteral("1"))));
    }

    // The prefix is a range the field's index answers, never a function of the field.
    void usesTheIndex()
    {
        FAT_BACKEND(inst);
        inst.createTables({nomes()});
        Table t = inst.db().table(QStringLiteral("geral.nomes"));
        QVariantList binds;
        const QString where = t.whereClause(Filter().beginsWith(QStringLiteral("nome"), QStringLiteral("ab")), binds);
        QVERIFY2(!where.contains(QStringLiteral("substr"), Qt::CaseInsensitive), qPrintable(where));
        // The upper bound is itself outside the range: "ab" and "abc" are found, "ac" is not.
        QCOMPARE(binds, (QVariantList{QStringLiteral("ab"), QStringLiteral("ac")}));
        if (inst.isPostgres())
            return; // the planner's choice on a tiny table says nothing
        // The clause is appended directly to the table name, so it must bring its own WHERE and
        // the blank before it.
        QSqlQuery q = inst.db().exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM ") + sql::table(t.name()) + where,
                                     binds);
        QString plan;
        // Column 3 of SQLite's query plan holds the readable description of each step.
        while (q.next())
            plan += q.value(3).toString() + u'\n';
        // SQLite says COVERING when the index alone supplies the columns asked for, so both
        // wordings are accepted.
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX")) || plan.contains(QStringLiteral("USING COVERING INDEX")),
                 qPrintable(plan));
    }

    void successor_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("above");
        QTest::newRow("plain") << QStringLiteral("ab") << QStringLiteral("ac");
        QTest::newRow("blank") << QStringLiteral(" ") << QStringLiteral("!");
        // The step goes to the next code point, U+00E7 to U+00E8, not to the next letter of an
        // alphabet.
        QTest::newRow("accented") << QStringLiteral("aç") << QStringLiteral("aè");
        // The top character is dropped and the z before it raised, 0x7A to 0x7B, which is "{".
        QTest::newRow("top dropped") << QString::fromUcs4(U"z\U0010FFFF", 2) << QStringLiteral("{");
        // An empty result means that no upper bound exists.
        QTest::newRow("only the top") << QString::fromUcs4(U"\U0010FFFF", 1) << QString();
        QTest::newRow("over the surrogates") << QString::fromUcs4(U"\uD7FF", 1) << QString::fromUcs4(U"\uE000", 1);
        QTest::newRow("empty") << QString() << QString();
    }
    // Uses no database, yet runs once per backend because the global rows apply to every slot of
    // the class.
    void successor()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, above);
        QCOMPARE(prefixSuccessor(prefix), above);
    }
};

// The plain main is enough because no test here calls startHelper(); one that did would need
// FAT_BACKEND_TEST_MAIN, or the second process would run the tests again.
QTEST_GUILESS_MAIN(PrefixSearchTest)
#include "tst_prefixsearch.moc"
