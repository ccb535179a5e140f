// The cancellation through the installed hand-off, with the stock and receivables databases
// present: the stock exit reversed, the invoice's open receivables removed, and a refusal at
// the end undoing those too, since they are written in the cancellation's transaction.
#include "cancel_fixture.h"

#include "cancellation/cancellation.h"
#include "data/database.h"
#include "documents/invoice.h"
#include "integration/accountshandoff.h"

using namespace fat;
using namespace fat::cancellation;
using canceltest::dec;
using canceltest::Sample;

// Each slot starts from the same invoice 12, stock exits and receivables set up by init(), and
// runs once per backend. The slots call cancelInvoice() and then count what is left in the sibling
// tables.
class TestCancelPosting : public QObject
{
    Q_OBJECT

    std::unique_ptr<canceltest::Env> env;
    // Installed by address in init(), so it is a member that lives as long as the test object and
    // not a local of init().
    integration::IntegrationHandoff installed;

    // Adds one receivable of 50. The title's own number is the invoice number with an "A" behind
    // it, so invoice 12 gives "12A".
    void debito(const char *empresa, int nume, const char *nota)
    {
        env->env->insert(QStringLiteral("contasbd.debito"),
                         {{"empresa", QString::fromLatin1(empresa)}, {"nume", dec(nume)},
                          {"nota", QString::fromLatin1(nota)}, {"dp", QString::fromLatin1(nota) + u'A'},
                          {"vald", dec(50)}});
    }
    QStringList debitos()
    {
        QStringList out;
        for (const data::Row &r : env->db().table(QStringLiteral("contasbd.debito")).rows())
            out << r.text(QStringLiteral("empresa")).trimmed() + u'/' + r.text(QStringLiteral("nota"));
        return out;
    }
    // Reads the balance of an item of company 1. The result of first() is dereferenced without a
    // check, so the item must have a balance row: A1 has one, B2 does not.
    Decimal sdis(const char *item)
    {
        return env->db()
            .table(QStringLiteral("estoque.estoque"))
            .first(data::Filter().equal(QStringLiteral("empr"), QStringLiteral("  1")).equal(QStringLiteral("item"), QString::fromLatin1(item)))
            ->decimal(QStringLiteral("sdis"));
    }

private slots:
    // Global data: Qt Test repeats each slot of the class for every row, and init() picks up the
    // backend with QFETCH_GLOBAL.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // Skipping from init() also skips the slot that would follow. env is then still null,
        // which cleanup() tolerates because resetting an empty pointer does nothing.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<canceltest::Env>(backend);
        documents::Handoff::install(&installed);
        // All three switches start on; switchesOff() turns off one at a time to show what depends
        // on it.
        env->setParam(QStringLiteral("integramat"), true);
        env->setParam(QStringLiteral("cancmat"), true);
        env->setParam(QStringLiteral("integrarec"), true);
        Sample s;
        s.nota = QStringLiteral("12");
        // nsaida ties the invoice to stock exit 5, which is how the cancellation knows what to
        // reverse.
        s.nsaida = 5;
        s.lines = 2;
        env->add(s);
        // Exit 5 took 3 of A1 and 2 of B2 (B2 has no balance row); exit 6 is another invoice's.
        env->env->insert(QStringLiteral("estoque.saidas"), {{"empr", QStringLiteral("  1")}, {"numero", dec(5)}});
        env->env->insert(QStringLiteral("estoque.saidas"), {{"empr", QStringLiteral("  1")}, {"numero", dec(6)}});
        env->env->insert(QStringLiteral("estoque.compsaid"),
                         {{"empr", QStringLiteral("  1")}, {"numero", dec(5)}, {"item", QStringLiteral("A1")}, {"qtde", dec(3)}});
        env->env->insert(QStringLiteral("estoque.compsaid"),
                         {{"empr", QStringLiteral("  1")}, {"numero", dec(5)}, {"item", QStringLiteral("B2")}, {"qtde", dec(2)}});
        env->env->insert(QStringLiteral("estoque.compsaid"),
                         {{"empr", QStringLiteral("  1")}, {"numero", dec(6)}, {"item", QStringLiteral("A1")}, {"qtde", dec(4)}});
        env->env->insert(QStringLiteral("estoque.estoque"),
                         {{"empr", QStringLiteral("  1")}, {"item", QStringLiteral("A1")}, {"sdis", dec(10)}});
        // Two titles belong to the invoice. The one for 123 catches a match on the beginning of
        // the number, and the one of company 2 catches a match that ignores the company.
        debito("  1", 1, "12");
        debito("  1", 2, "12");
        debito("  1", 3, "123");
        debito("  2", 1, "12");
    }
    void cleanup() { env.reset(); }

    void reversesStockAndRemovesReceivables()
    {
        const CancelOutcome o = cancelInvoice(env->db(), {QStringLiteral("  1"), documents::Saida,
                                                          documents::alignedNumber(QStringLiteral("12"))});
        QVERIFY2(o.done(), qPrintable(o.refusal.detail));
        // The balance was 10 and exit 5 had taken 3, so 13 are available again. Exit 6 also took
        // A1, but its 4 must not come back.
        QCOMPARE(sdis("A1"), Decimal(13));
        QCOMPARE(env->count(QStringLiteral("estoque.compsaid")), 1); // exit 6's line
        QCOMPARE(env->count(QStringLiteral("estoque.saidas")), 1);
        // Invoice 12's titles of company 1 go; 123's and company 2's invoice 12 stay.
        QCOMPARE(debitos(), (QStringList{"1/123", "2/12"}));
    }

    void switchesOff_data()
    {
        QTest::addColumn<QString>("off");
        QTest::addColumn<int>("stockLines");
        QTest::addColumn<int>("titles");
        // With cancmat off all three exit lines remain, and two of the four titles go. With
        // integrarec off only exit 6's line remains, and all four titles stay.
        QTest::newRow("cancmat off: the exit stays") << "cancmat" << 3 << 2;
        QTest::newRow("integrarec off: the receivables stay") << "integrarec" << 1 << 4;
    }
    void switchesOff()
    {
        QFETCH(QString, off);
        QFETCH(int, stockLines);
        QFETCH(int, titles);
        env->setParam(off, false);
        QVERIFY(cancelInvoice(env->db(), {QStringLiteral("  1"), documents::Saida, documents::alignedNumber(QStringLiteral("12"))})
                    .done());
        QCOMPARE(env->count(QStringLiteral("estoque.compsaid")), stockLines);
        QCOMPARE(env->count(QStringLiteral("contasbd.debito")), titles);
    }

    void refusalAtTheEndUndoesTheSiblingsToo()
    {
        // The rule returns a non-empty text, which refuses the update, as soon as the invoice row
        // is to be stored as cancelled; other updates of the table pass.
        env->db().setUpdateRule(QStringLiteral("fatura.nota"), [](data::Database &, const data::Row &r, const data::Row *) {
            return r.logical(QStringLiteral("cancela")) ? QStringLiteral("não") : QString();
        });
        const CancelOutcome o = cancelInvoice(env->db(), {QStringLiteral("  1"), documents::Saida,
                                                          documents::alignedNumber(QStringLiteral("12"))});
        QCOMPARE(o.kind, CancelOutcome::Kind::Refused);
        // Each figure is the one init() set up: balance 10, three exit lines, two exits, four
        // titles and the invoice's own two lines. Any other value would mean that part of the work
        // had survived the refusal.
        QCOMPARE(sdis("A1"), Decimal(10));
        QCOMPARE(env->count(QStringLiteral("estoque.compsaid")), 3);
        QCOMPARE(env->count(QStringLiteral("estoque.saidas")), 2);
        QCOMPARE(env->count(QStringLiteral("contasbd.debito")), 4);
        QCOMPARE(env->countOf(QStringLiteral("fatura.compnota"), QStringLiteral("  1"), QStringLiteral("12")), 2);
    }
};

FAT_WINDOW_TEST_MAIN(TestCancelPosting)
#include "tst_cancelposting.moc"
