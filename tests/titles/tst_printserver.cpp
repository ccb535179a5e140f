/*
 * Prints the same batch of three slips twice, once into a recorder and once through a CUPS queue,
 * and requires the bytes the device wrote to equal the recorded ones. Both runs print through the
 * globally installed form sink, so it is swapped between them. Server, queue and the device's
 * output file come from the environment, and the test is skipped when one of them is empty.
 */
#include "print_fixture.h"

#include "printing/printjob.h"
#include "titles/printcontrol.h"

#include <QElapsedTimer>
#include <QFile>

using namespace fat;
using namespace fat::titles;
using documents::TitleKind;

namespace {

// Hands each job to the print server's queue and waits until its device wrote it, keeping
// what arrived (the test device writes every job over the same file).
class ServerSink : public printing::PrintSink
{
public:
    // CupsSink takes the queue first and the server second, the reverse of the order here. Both
    // are strings, so a swap would still compile.
    ServerSink(const QString &server, const QString &queue, const QString &output)
        : cups_(queue, server), output_(output)
    {
    }
    QList<QByteArray> arrived;
    QList<int> ids;

    // Sees one job through before returning, because the next one reuses the output file. The id
    // is kept as soon as the job is accepted, so after a timeout ids holds one entry more than
    // arrived.
    bool send(const printing::PrintJob &job, QString *error) override
    {
        // The old file has to go first, or the wait below would end at once on the previous job's
        // output.
        QFile::remove(output_);
        if (!cups_.send(job, error))
            return false;
        ids << cups_.lastJobId();
        QElapsedTimer t;
        t.start();
        // Polls every 50 ms for about 20 seconds at most; a timeout then shows up as the failed
        // open below.
        while (!QFile::exists(output_) && t.elapsed() < 20000)
            QTest::qWait(50);
        QFile f(output_);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("job %1 never reached %2").arg(cups_.lastJobId()).arg(output_);
            return false;
        }
        arrived << f.readAll();
        return true;
    }

private:
    printing::CupsSink cups_;
    QString output_;
};

} // namespace

class TstPrintServer : public QObject
{
    Q_OBJECT
private slots:
    void batchOfThreeSlips();
};

void TstPrintServer::batchOfThreeSlips()
{
    const QString server = qEnvironmentVariable("FATURAMENTO_TEST_CUPS");
    const QString queue = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_QUEUE");
    const QString output = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_OUTPUT");
    if (server.isEmpty() || queue.isEmpty() || output.isEmpty())
        QSKIP("No test print server: FATURAMENTO_TEST_CUPS is not set (source scripts/start-test-cups.sh)");

    fattest::WindowTestEnv env;
    printfix::addCompany(env, QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
    printfix::addBank(env, QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
    printfix::addCustomer(env, 15, printfix::sampleCustomer());
    const QDate t = QDate::currentDate();
    // The three titles differ only in their number, which is what tells the slips apart at the
    // end.
    for (const char *n : {"       100A", "       100B", "       100C"})
        printfix::addTitle(env, TitleKind::Ficha, QStringLiteral("  1"), QString::fromLatin1(n), t, t, "1234.56", 15, 1);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;

    // What the batch makes, then the same batch through the server.
    printing::RecordingSink recorded;
    printing::installFormSink(&recorded);
    env.messages().answers = {ui::Messages::Answer::Yes};
    QCOMPARE(printSlipBatch(env.db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("x"), nullptr, t),
             PrintOutcome::Printed);
    ServerSink sink(server, queue, output);
    printing::installFormSink(&sink);
    env.messages().answers = {ui::Messages::Answer::Yes};
    // The result is held until the sink is uninstalled: QCOMPARE returns on failure and would
    // leave the global pointer on a dead local.
    const PrintOutcome o = printSlipBatch(env.db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("x"), nullptr, t);
    printing::installFormSink(nullptr);
    QCOMPARE(o, PrintOutcome::Printed);

    QCOMPARE(recorded.jobs.size(), 3);
    QCOMPARE(sink.arrived.size(), 3);
    // The set drops duplicates, so a size of 3 means three separate jobs on the server.
    QCOMPARE(QSet<int>(sink.ids.begin(), sink.ids.end()).size(), 3);
    for (int k = 0; k < 3; ++k) {
        const QByteArray expected = recorded.jobs.at(k).bytes();
        QCOMPARE(sink.arrived.at(k), expected);
        // Latin-1 bytes of the stored texts, each slip one page ending on its form's last row.
        QVERIFY(expected.contains(QByteArray("Pag\xe1vel em qualquer banco")));
        QCOMPARE(expected.count('\f'), 0);
    }
    QVERIFY(sink.arrived.at(0).contains("100A"));
    QVERIFY(sink.arrived.at(1).contains("100B"));
    QVERIFY(sink.arrived.at(2).contains("100C"));
}

QTEST_MAIN(TstPrintServer)
#include "tst_printserver.moc"
