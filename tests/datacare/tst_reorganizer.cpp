/*
 * Runs the Reorganizer over a small database and checks the findings it returns and that the rows
 * read back the same afterwards. The usual path is fill(), a dump taken as text, run(), a look
 * through the findings and a second dump compared with the first. The fixture in fx_ is rebuilt by
 * init(), and the PostgreSQL cases swap in one built with true. Other cases cover an unknown
 * database name, a locked file and a table that is not the program's own.
 */
#include "datacare_fixture.h"
#include "shell/datacare/reorganizer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace fat::datacare;
using fattest::CareFixture;
using fattest::dec;

class TestReorganizer : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    const QStringList fields_ = {"empr", "nota", "item", "qtde"};

    void fill()
    {
        // Numbers the rows so that nota cycles from 0 to 6 in a ten-character field while item
        // stays unique, ITEM0 to ITEM49.
        for (int i = 0; i < 50; ++i)
            fx_->insert("fatura.compnota", {{"empr", "  1"}, {"nota", QString::number(i % 7).rightJustified(10)},
                                            {"item", QStringLiteral("ITEM%1").arg(i)}, {"qtde", dec("1.5")}});
        // Deleted rows leave free pages for the compaction to reclaim.
        fat::data::Table t = fx_->db->table("fatura.compnota");
        // ITEM3, ITEM13, ITEM23, ITEM33 and ITEM43 go, so 45 of the 50 rows remain for the dumps
        // to compare.
        for (const fat::data::Row &r : t.rows())
            if (r.text("item").endsWith(u'3'))
                QVERIFY(t.remove(r.id()).ok());
    }

private slots:
    void init() { fx_ = std::make_unique<CareFixture>(); }
    void cleanup() { fx_.reset(); }

    void reportsAndKeepsData()
    {
        fill();
        const QStringList before = fx_->dump("fatura.compnota", fields_);
        QList<int> steps;
        Reorganizer r(*fx_->db);
        const QList<ReorgFinding> findings =
            r.run({"fatura"}, [&](int step, int total, const QString &) { steps << step; QCOMPARE(total, 3); });
        QVERIFY2(Reorganizer::allOk(findings), qPrintable(Reorganizer::problems(findings).join("\n")));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), 3);
        // Without this flag an empty list of findings would pass the loop unnoticed.
        bool sawNota = false;
        for (const ReorgFinding &f : findings) {
            QCOMPARE(f.database, QString("fatura"));
            // Every table of an installation is the program's own and is reached.
            QVERIFY2(!f.message.contains("não pertence"), qPrintable(f.table));
            sawNota = sawNota || f.table == u"nota";
        }
        QVERIFY(sawNota);
        QCOMPARE(fx_->dump("fatura.compnota", fields_), before);
        // The run's connection still works and writes.
        fx_->insert("fatura.compnota", {{"empr", "  2"}, {"nota", "         1"}, {"item", "X"}});
        QCOMPARE(fx_->dump("fatura.compnota", fields_).size(), before.size() + 1);
    }

    void postgres()
    {
        if (!CareFixture::hasPostgres())
            QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");
        // The new fixture is built before the assignment destroys the one from init(), so both
        // exist for a moment.
        fx_ = std::make_unique<CareFixture>(true);
        fill();
        const QStringList before = fx_->dump("fatura.compnota", fields_);
        Reorganizer r(*fx_->db);
        const QList<ReorgFinding> findings = r.run({"fatura", "inexistente"});
        // Exact equality also proves that fatura itself gave no problem, next to the one for the
        // unknown name.
        QCOMPARE(Reorganizer::problems(findings), QStringList{"inexistente: base de dados não encontrada"});
        bool sawNota = false;
        for (const ReorgFinding &f : findings) {
            QVERIFY2(!f.message.contains("não pertence"), qPrintable(f.table));
            sawNota = sawNota || f.table == u"nota";
        }
        QVERIFY(sawNota);
        QCOMPARE(fx_->dump("fatura.compnota", fields_), before);
    }

    // A table whose name is an SQL text, put into the database by someone else, is never
    // reached: the statements name only declared tables, quoted by doubling their quotes.
    void craftedTableNameIsNotRun_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }
    void craftedTableNameIsNotRun()
    {
        QFETCH(bool, postgres);
        if (postgres && !CareFixture::hasPostgres())
            QSKIP("FATURAMENTO_TEST_PG is not set: PostgreSQL run skipped");
        fx_ = std::make_unique<CareFixture>(postgres);
        fx_->insert("geral.empresa", {{"numero", "  1"}, {"razao", "EMPRESA"}});
        const QString crafted = QStringLiteral("\"parametr\"; DROP SCHEMA geral CASCADE; --");
        // The name itself contains two quotes; each is doubled and one more pair encloses the
        // identifier, hence three quotes at the start. Read raw, the name would be a table, a DROP
        // and a comment hiding the rest.
        fx_->db->exec(QStringLiteral("CREATE TABLE fatura.\"\"\"parametr\"\"; DROP SCHEMA geral CASCADE; --\" (x integer)"));

        Reorganizer r(*fx_->db);
        const QList<ReorgFinding> findings = r.run({"fatura"});
        // A foreign table is reported but does not count as a problem, so allOk() still holds
        // here.
        QVERIFY2(Reorganizer::allOk(findings), qPrintable(Reorganizer::problems(findings).join("\n")));
        bool reported = false, sawParametr = false;
        for (const ReorgFinding &f : findings) {
            if (f.table == crafted) {
                reported = true;
                QVERIFY2(f.message.contains("não pertence ao sistema"), qPrintable(f.message));
            }
            sawParametr = sawParametr || (f.table == u"parametr" && f.message == u"índices reconstruídos");
        }
        QVERIFY(reported);
        QVERIFY(sawParametr);
        // This row is the witness: had the DROP run, the dump could not return it.
        QCOMPARE(fx_->dump("geral.empresa", {"numero", "razao"}), QStringList{"numero=  1;razao=EMPRESA"});
    }

    void reportsWhatItCannotReach()
    {
        fill();
        const QStringList before = fx_->dump("fatura.compnota", fields_);
        {
            // Another station holds the database.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outra-estacao");
            other.setDatabaseName(fx_->inst.databaseFile("fatura"));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));

            Reorganizer r(*fx_->db);
            // The other connection keeps its lock until the ROLLBACK below, so a short wait makes
            // the run give up quickly.
            r.setBusyTimeoutMs(50);
            const QList<ReorgFinding> findings = r.run({"fatura", "inexistente"});
            QVERIFY(!Reorganizer::allOk(findings));
            const QStringList problems = Reorganizer::problems(findings);
            QVERIFY(!problems.filter(QRegularExpression("^fatura")).isEmpty());
            QVERIFY(!problems.filter(QRegularExpression("^inexistente: ")).isEmpty());
            // Releases the lock before the dump after this block reads the same file.
            QVERIFY(q.exec("ROLLBACK"));
            other.close();
        }
        // The block above has already destroyed the query and the connection object; Qt warns when
        // a connection is removed while still in use.
        QSqlDatabase::removeDatabase("outra-estacao");
        QCOMPARE(fx_->dump("fatura.compnota", fields_), before);
    }
};

QTEST_GUILESS_MAIN(TestReorganizer)
#include "tst_reorganizer.moc"
