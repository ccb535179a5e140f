// The cancellation as a storage operation, on both backends: one transaction that does all of
// it or nothing, and stations that cancel the same invoice at once.
#include "cancel_fixture.h"

#include "cancellation/cancellation.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "documents/invoice.h"
#include "documents/orderbalance.h"

#include <QProcess>
#include <QRegularExpression>

using namespace fat;
using namespace fat::cancellation;
using canceltest::Sample;

namespace {

// Set only for the processes that stationsAtOnce starts. It turns this same program from a test
// run into a helper.
const char *HelperVariable = "FAT_CANCEL_HELPER";

// The number is aligned as it is stored; a bare "12" would not be the same text as the padded one.
documents::InvoiceKey key(const char *nota)
{
    return {QStringLiteral("  1"), documents::Saida, documents::alignedNumber(QString::fromLatin1(nota))};
}

// Three lines, two titles, two slips and an agent. No stock exit is given, so the hand-off should
// hear only about the titles.
Sample printed(const char *nota)
{
    Sample s;
    s.nota = QString::fromLatin1(nota);
    s.vend = 7;
    s.lines = 3;
    s.duplicatas = 2;
    s.fichas = 2;
    return s;
}

// The helper: cancels one invoice on its own connection, after a start signal on its input.
int runHelper(int argc, char **argv)
{
    // A negative result tells main that this is an ordinary test run. Those of the helper are 0 or
    // more and become its exit code.
    if (qEnvironmentVariableIsEmpty(HelperVariable))
        return -1;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // The connection is opened before "ready" is printed, so that the time it takes does not
        // spread out the cancellations started by the signal.
        data::Database db(data::Installation::atRoot(args.value(0)));
        std::printf("ready\n");
        // Standard output is a pipe here and would be buffered; without the flush the parent would
        // wait for a "ready" that never leaves.
        std::fflush(stdout);
        char go[8];
        // Waits for the parent's line. If the parent closes the pipe instead, the helper ends
        // without touching the invoice.
        if (!std::fgets(go, sizeof go, stdin))
            return 3;
        const CancelOutcome o = cancelInvoice(db, {QStringLiteral("  1"), documents::Saida, args.value(1)});
        // One line: the number of the outcome, a space and the refusal's reason. With no reason
        // only the number and the space remain.
        std::printf("%d %s\n", int(o.kind), qPrintable(o.refusal.detail));
        std::fflush(stdout);
        return 0;
    } catch (const data::DataError &e) {
        // The error goes to the other stream, so the parent reads an empty outcome, which fails
        // its check and does not pass for a refusal.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
}

} // namespace

// Tests of cancelInvoice itself, with no window. The environment is a member that init builds and
// cleanup destroys, so each test starts from a fresh installation, and the global data runs each
// of them once per backend.
class TestCancellation : public QObject
{
    Q_OBJECT

    std::unique_ptr<canceltest::Env> env;

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    // Builds the environment for the backend of the current run. The skip comes before that, so
    // without a server the PostgreSQL runs are reported as skipped and do not fail.
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<canceltest::Env>(backend);
    }
    void cleanup() { env.reset(); }

    // The neighbours differ from invoice 12 in one respect each: 123 begins with the same digits,
    // the incoming one has the same number and company.
    void cancelsOnlyItsOwn()
    {
        env->add(printed("12"));
        env->add(printed("123"));
        // With this one, six lines carry number 12, three per direction. Three must be left after
        // the cancellation; none would mean that the direction was ignored.
        Sample incoming = printed("12");
        incoming.entsaida = documents::Entrada;
        env->add(incoming);
        const CancelOutcome o = cancelInvoice(env->db(), key("12"));
        QVERIFY2(o.done(), qPrintable(o.refusal.detail));
        QVERIFY(env->header(QStringLiteral("  1"), QStringLiteral("12"))->logical(QStringLiteral("cancela")));
        QVERIFY(!env->header(QStringLiteral("  1"), QStringLiteral("12"), documents::Entrada)->logical(QStringLiteral("cancela")));
        QVERIFY(!env->header(QStringLiteral("  1"), QStringLiteral("123"))->logical(QStringLiteral("cancela")));
        // The outgoing invoice's lines go; the incoming invoice of the same number keeps its own.
        QCOMPARE(env->db().table(QStringLiteral("fatura.compnota"))
                     .count(data::Filter()
                                .equal(QStringLiteral("nota"), documents::alignedNumber(QStringLiteral("12")))),
                 3);
        QCOMPARE(env->countOf(QStringLiteral("fatura.compnota"), QStringLiteral("  1"), QStringLiteral("123")), 3);
        QCOMPARE(env->countOf(QStringLiteral("fatura.duplicat"), QStringLiteral("  1"), QStringLiteral("123")), 2);
        QCOMPARE(env->countOf(QStringLiteral("fatura.comissao"), QStringLiteral("  1"), QStringLiteral("123")), 1);
        // The titles of the outgoing invoice only, and no stock call as it has no exit.
        QCOMPARE(env->handoff.calls, QStringList{QStringLiteral("titles S 1 12")});
        // A second time finds it cancelled and changes nothing.
        const QStringList before = env->snapshot();
        QCOMPARE(cancelInvoice(env->db(), key("12")).kind, CancelOutcome::Kind::AlreadyCancelled);
        QCOMPARE(env->snapshot(), before);
    }

    // The order the invoice billed gets back what it took and is open again.
    void givesTheOrderBack()
    {
        // The order asks for 10 and 2, so its balance is 12 in full. The invoice takes 3, which
        // leaves 9 and situation "P"; cancelling must bring back 12 and "N".
        const QString empr = QStringLiteral("  1");
        const QString nped = documents::alignedNumber(QStringLiteral("P1"));
        env->env->insert(QStringLiteral("fatura.pedidos"), {{"empr", empr}, {"nped", nped}, {"bloq", false},
                                                             {"situacao", QStringLiteral("N")}});
        // The zero is written as qint64(0) because a plain 0 also converts to a null pointer and
        // would be ambiguous between the two forms of dec().
        for (const auto &[item, nome, qtde] : {std::tuple{"MAT1", "Material 1", 10}, std::tuple{"MAT2", "Material 2", 2}})
            env->env->insert(QStringLiteral("fatura.compedi"),
                             {{"empr", empr}, {"nped", nped}, {"item", QString::fromLatin1(item)},
                              {"nomeitem", QString::fromLatin1(nome)}, {"qtde", canceltest::dec(qint64(qtde))}, {"qtda", canceltest::dec(qint64(0))}});
        Sample s = printed("12");
        s.lines = 2;
        s.nped = QStringLiteral("P1");
        env->add(s);
        // The order is charged here by hand, from the invoice as stored, so that there is
        // something to give back.
        std::optional<documents::Invoice> inv = documents::InvoiceStore(env->db()).load(key("12"));
        QVERIFY(inv);
        QVERIFY(documents::OrderBalance(env->db()).pedidos(*inv).ok());
        // Reads the order again at each call, so the checks after the cancellation see storage and
        // not an old copy.
        const auto order = [&] {
            return *env->db().table(QStringLiteral("fatura.pedidos")).first(data::Filter().equal(QStringLiteral("nped"), nped));
        };
        QCOMPARE(order().decimal(QStringLiteral("saldo")), fat::Decimal(9));
        QCOMPARE(order().text(QStringLiteral("situacao")), QStringLiteral("P"));

        const CancelOutcome o = cancelInvoice(env->db(), key("12"));
        QVERIFY2(o.done(), qPrintable(o.refusal.detail));
        // Both lines are checked, because a right total alone could hide one line given too much
        // and another too little.
        for (const data::Row &line : env->db().table(QStringLiteral("fatura.compedi")).rows())
            QCOMPARE(line.decimal(QStringLiteral("qtda")), fat::Decimal(0));
        QCOMPARE(order().decimal(QStringLiteral("saldo")), fat::Decimal(12));
        QCOMPARE(order().text(QStringLiteral("situacao")), QStringLiteral("N"));
        QVERIFY(!order().logical(QStringLiteral("bloq")));
    }

    // Invoices that cannot be cancelled here give the same outcome as one that does not exist. An
    // empty direction stands for the missing one. The kind travels as an int, which a test column
    // takes without registering the enum.
    void notAnIssuedInvoice_data()
    {
        QTest::addColumn<bool>("impressa");
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<int>("kind");
        QTest::newRow("unprinted") << false << "S" << int(CancelOutcome::Kind::Gone);
        QTest::newRow("incoming") << true << "E" << int(CancelOutcome::Kind::Gone);
        QTest::newRow("missing") << true << "" << int(CancelOutcome::Kind::Gone);
    }
    void notAnIssuedInvoice()
    {
        QFETCH(bool, impressa);
        QFETCH(QString, entsaida);
        QFETCH(int, kind);
        Sample s = printed("20");
        s.impressa = impressa;
        // For the missing invoice nothing is added, and the key points to no row.
        if (!entsaida.isEmpty()) {
            s.entsaida = entsaida;
            env->add(s);
        }
        const QStringList before = env->snapshot();
        documents::InvoiceKey k = key("20");
        // The key must name the incoming invoice. Left as outgoing it would find nothing, and the
        // test would repeat the missing case instead of trying an invoice that exists.
        if (entsaida == u"E")
            k.entsaida = documents::Entrada;
        QCOMPARE(int(cancelInvoice(env->db(), k).kind), kind);
        QCOMPARE(env->snapshot(), before);
        QVERIFY(env->handoff.calls.isEmpty());
    }

    // Storage alone must undo the work, with no window to help.
    void lateRefusalLeavesEverything()
    {
        env->add(printed("30"));
        // Refuses only a header that is being marked as cancelled; any other write to the table
        // passes, so the refusal falls on the mark itself.
        env->db().setUpdateRule(QStringLiteral("fatura.nota"), [](data::Database &, const data::Row &row, const data::Row *) {
            return row.logical(QStringLiteral("cancela")) ? QStringLiteral("recusado no fim") : QString();
        });
        const QStringList before = env->snapshot();
        const CancelOutcome o = cancelInvoice(env->db(), key("30"));
        QCOMPARE(o.kind, CancelOutcome::Kind::Refused);
        QVERIFY(o.refusal.detail.contains(QStringLiteral("recusado no fim")));
        QCOMPARE(env->snapshot(), before);
        // The text for the user must carry the reason too, not only the outcome.
        QVERIFY(outcomeText(o).contains(QStringLiteral("recusado no fim")));
    }

    // Stations that cancel one invoice at the same moment: one cancels, the others find it done.
    void stationsAtOnce()
    {
        env->add(printed("40"));
        std::vector<std::unique_ptr<QProcess>> helpers;
        // Each helper is started and waited for until it says "ready". After the loop all four
        // have a connection and stand waiting for their signal.
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(HelperVariable), QStringLiteral("1"));
            p->setProcessEnvironment(e);
            // The helper is this same test program, told apart by the variable set above.
            p->setProgram(QCoreApplication::applicationFilePath());
            // The root and the number, in the order runHelper reads them. The number goes already
            // aligned, as the helper does not align it.
            p->setArguments({env->env->root(), documents::alignedNumber(QStringLiteral("40"))});
            p->start();
            QVERIFY(p->waitForReadyRead(20000));
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
            helpers.push_back(std::move(p));
        }
        // The signals go out in a loop of their own. Sent in the loop above, the first helper
        // could be done before the last one had started.
        for (auto &p : helpers)
            p->write("go\n");
        QStringList outcomes;
        for (auto &p : helpers) {
            QVERIFY(p->waitForFinished(60000));
            // "ready" was already read, so what is left is the line with the outcome.
            outcomes << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        }
        // Exactly one must have cancelled. The pattern takes the number alone, so a refusal that
        // carries a reason does not match it.
        QCOMPARE(outcomes.filter(QRegularExpression(QStringLiteral("^%1 ?$").arg(int(CancelOutcome::Kind::Cancelled)))).size(), 1);
        // The others changed nothing: they found it cancelled, or were told to wait and gave up.
        for (const QString &o : outcomes)
            QVERIFY2(o.startsWith(QString::number(int(CancelOutcome::Kind::Cancelled)))
                         || o.startsWith(QString::number(int(CancelOutcome::Kind::AlreadyCancelled)))
                         || o.startsWith(QString::number(int(CancelOutcome::Kind::Refused))),
                     qPrintable(outcomes.join(u'|')));
        // Whoever won, the stored result is that of a single complete cancellation.
        QVERIFY(env->header(QStringLiteral("  1"), QStringLiteral("40"))->logical(QStringLiteral("cancela")));
        for (const char *t : {"fatura.compnota", "fatura.comissao", "fatura.duplicat", "fatura.fichas"})
            QCOMPARE(env->countOf(QString::fromLatin1(t), QStringLiteral("  1"), QStringLiteral("40")), 0);
    }
};

int main(int argc, char **argv)
{
    // Comes before the QApplication, because the helper makes a QCoreApplication of its own and a
    // process may have only one application object.
    const int helper = runHelper(argc, argv);
    if (helper >= 0)
        return helper;
    QApplication app(argc, argv);
    TestCancellation tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_cancellation.moc"
