#include "printing/controltext.h"
#include "printing/printjob.h"

#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "reports/output.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/cups.h>

using namespace fat::printing;
using fattest::readFile;

namespace {

// A small form: accents, a right-aligned number over a text, a cell past column 190.
PrintJob sampleJob(const QByteArray &control = QByteArray())
{
    PrintJob job = PrintJob::form(QStringLiteral("Nota fiscal 000.057"));
    job.control = control;
    job.page.place(0, 0, QStringLiteral("CLIENTE AÇÃO"));
    job.page.place(0, 6, QStringLiteral("  57"));
    job.page.place(2, 185, QStringLiteral("FIM 1,00"));
    job.page.place(4, 0, QStringLiteral(" "));
    return job;
}

} // namespace

class TstSinks : public QObject
{
    Q_OBJECT
private slots:
    void rawBytes();
    void fileSink();
    void pdfSink();
    void previewAndPrinter();
    void formSinkAndQueue();
    void cupsUnreachable();
    void cupsRawJob();
};

void TstSinks::rawBytes()
{
    PrintJob job = sampleJob(QByteArray("\x1b\x0f", 2));
    const QByteArray row2 = QByteArray(185, ' ') + "FIM 1,00";
    // The job ends on the form's last row: no line end after it, no page end.
    QCOMPARE(job.bytes(), QByteArray("\x1b\x0f\r\nCLIENTE 57\xc3O\r\n\r\n") + row2 + "\r\n\r\n");

    // Without control bytes nothing precedes the rows; the next page starts on the next line.
    job.control.clear();
    job.lineEnd = "\n";
    job.page.newPage();
    job.page.place(0, 0, QStringLiteral("€"));
    QCOMPARE(job.bytes(), QByteArray("CLIENTE 57\xc3O\n\n") + row2 + "\n\n\n?");

    // A form of declared length: its rows up to the length, and nothing after the last.
    PrintJob sized = PrintJob::form(QStringLiteral("Formulário"), 4);
    sized.page.place(1, 2, QStringLiteral("X"));
    QCOMPARE(sized.bytes(), QByteArray("\r\n  X\r\n\r\n"));
}

void TstSinks::fileSink()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.prn"));
    const PrintJob job = sampleJob(*comptextoBytes(u"CHR(27)+CHR(15)"));
    QString error;
    QCOMPARE(job.page.memoWidth(), FormMemoWidth);
    QVERIFY2(FileSink(path).send(job, &error), qPrintable(error));
    QCOMPARE(readFile(path), job.bytes());

    // A second job replaces the file.
    PrintJob small;
    small.page.place(0, 0, QStringLiteral("X"));
    QVERIFY(FileSink(path).send(small, &error));
    QCOMPARE(readFile(path), QByteArray("X"));

    QVERIFY(!FileSink(dir.filePath(QStringLiteral("nao/existe/form.prn"))).send(job, &error));
    QVERIFY2(error.contains(QStringLiteral("form.prn")), qPrintable(error));
}

void TstSinks::pdfSink()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.pdf"));
    QString error;
    QVERIFY2(RenderSink(RenderSink::Mode::Pdf, nullptr, path).send(sampleJob(), &error), qPrintable(error));
    const QByteArray pdf = readFile(path);
    QVERIFY(pdf.size() > 500);
    QVERIFY(pdf.startsWith("%PDF"));

    QVERIFY(!RenderSink(RenderSink::Mode::Pdf, nullptr, dir.filePath(QStringLiteral("x/y.pdf")))
                 .send(sampleJob(), &error));
    QVERIFY(!error.isEmpty());
}

void TstSinks::previewAndPrinter()
{
    fat::reports::RecordingReportOutput out;
    fat::reports::ReportOutput::install(&out);
    PrintJob job = sampleJob(QByteArray("\x1b\x0f"));
    job.page.newPage();
    job.page.place(1, 0, QStringLiteral("SEGUNDA VIA"));
    QString error;
    QVERIFY(RenderSink(RenderSink::Mode::Preview).send(job, &error));
    out.printResult = false;
    QVERIFY(!RenderSink(RenderSink::Mode::Printer).send(job, &error));
    QVERIFY(!error.isEmpty());
    fat::reports::ReportOutput::install(nullptr);

    QCOMPARE(out.sent.size(), 2);
    QCOMPARE(out.sent[0].kind, fat::reports::RecordingReportOutput::Kind::Preview);
    QCOMPARE(out.sent[1].kind, fat::reports::RecordingReportOutput::Kind::Print);
    const fat::reports::ReportPages &pages = out.sent[0].pages;
    // The same cells as the raw job, without the control bytes.
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(pages.pageText(0), job.page.pageText(0));
    QCOMPARE(pages.pageText(1), QStringLiteral("\nSEGUNDA VIA"));
    QCOMPARE(pages.pages[0][0], QStringLiteral("CLIENTE 57ÃO"));
    QCOMPARE(pages.format.width, 193);
    QCOMPARE(pages.format.lines, 5);
    QCOMPARE(pages.title, job.title);
}

void TstSinks::formSinkAndQueue()
{
    QTemporaryDir dir;
    const auto inst = fat::data::Installation::atRoot(dir.path());
    QVERIFY(QDir().mkpath(inst.programFolder()));
    QCOMPARE(formQueue(inst), QString());
    {
        QSettings ini(QDir(inst.programFolder()).filePath(QStringLiteral("impressao.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("formulario/fila"), QStringLiteral(" matricial "));
    }
    QCOMPARE(formQueue(inst), QStringLiteral("matricial"));

    RecordingSink rec;
    installFormSink(&rec);
    QString error;
    QVERIFY(sendForm(inst, sampleJob(), &error));
    rec.result = false;
    QVERIFY(!sendForm(inst, sampleJob(), &error));
    QCOMPARE(error, rec.failure);
    installFormSink(nullptr);
    QCOMPARE(rec.jobs.size(), 2);
    QCOMPARE(rec.jobs[0].bytes(), sampleJob().bytes());
}

void TstSinks::cupsUnreachable()
{
    // Nothing listens on port 1 of loopback: the job is refused with a message, never "sent".
    CupsSink sink(QStringLiteral("fattest"), QStringLiteral("127.0.0.1:1"));
    QString error;
    QVERIFY(!sink.send(sampleJob(), &error));
    QVERIFY2(error.contains(QStringLiteral("127.0.0.1:1")), qPrintable(error));
    QCOMPARE(error, QStringLiteral("O servidor de impressão não responde: 127.0.0.1:1"));
    QCOMPARE(sink.lastJobId(), 0);

    // The system's server, not answering, to its default queue: said so, not "no default queue".
    cupsSetServer("127.0.0.1:1");
    CupsSink system;
    const bool sent = system.send(sampleJob(), &error);
    cupsSetServer(nullptr);
    QVERIFY(!sent);
    QCOMPARE(error, QStringLiteral("O servidor de impressão não responde: 127.0.0.1:1"));

    // A queue name from the settings never becomes another path of the server.
    for (const QString &name : {QStringLiteral("../admin"), QStringLiteral("fila 1"), QStringLiteral("a?b")}) {
        CupsSink odd(name, QStringLiteral("127.0.0.1:1"));
        QVERIFY(!odd.send(sampleJob(), &error));
        QVERIFY2(error.contains(QStringLiteral("não é um nome de fila")), qPrintable(error));
    }
}

void TstSinks::cupsRawJob()
{
    const QString server = qEnvironmentVariable("FATURAMENTO_TEST_CUPS");
    const QString queue = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_QUEUE");
    const QString output = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_OUTPUT");
    if (server.isEmpty() || queue.isEmpty() || output.isEmpty())
        QSKIP("No test print server: FATURAMENTO_TEST_CUPS is not set (source scripts/start-test-cups.sh)");

    // Every byte value passes: control bytes from a stored setting, then the rows.
    QString error;
    const auto control = comptextoBytes(u"CHR(27)+CHR(15)+CHR(0)+CHR(255)+'@'", &error);
    QVERIFY2(control, qPrintable(error));
    PrintJob job = sampleJob(*control);
    job.page.newPage();
    job.page.place(0, 0, QStringLiteral("P E D I D O"));

    // Empty when the device received exactly the job's bytes, else what went wrong.
    const auto arrival = [&](CupsSink &sink) -> QString {
        QFile::remove(output);
        QString why;
        if (!sink.send(job, &why))
            return why;
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(output) && t.elapsed() < 20000)
            QTest::qWait(50);
        if (!QFile::exists(output))
            return QStringLiteral("job %1 never reached %2").arg(sink.lastJobId()).arg(output);
        const QByteArray got = readFile(output);
        return got == job.bytes() ? QString()
                                  : QStringLiteral("job %1 arrived altered: %2").arg(sink.lastJobId()).arg(
                                        QString::fromLatin1(got.toHex()));
    };

    // The named queue, and the server's default queue.
    CupsSink named(queue, server);
    QString problem = arrival(named);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(named.lastJobId() > 0);
    CupsSink dflt(QString(), server);
    problem = arrival(dflt);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The installation's path: the setting as stored in the parameter record, the queue named
    // in the program folder's print settings, the server the system's settings name.
    QTemporaryDir dir;
    const auto inst = fat::data::Installation::create(dir.path(), {QStringLiteral("geral"), QStringLiteral("fatura")});
    {
        fat::data::Database db(inst);
        fat::data::Table parametr = db.table(QStringLiteral("fatura.parametr"));
        fat::data::Row row = *parametr.first();
        row.set(QStringLiteral("comptexto"), QStringLiteral("CHR(27) + 'x' + 1"));
        QVERIFY(parametr.update(row).ok());
        const QString stored = parametr.first()->value(QStringLiteral("comptexto")).toString();
        const auto storedBytes = comptextoBytes(stored, &error);
        QVERIFY2(storedBytes, qPrintable(error));
        job.control = *storedBytes;
        QCOMPARE(job.bytes().left(5), QByteArray("\x1bx\x01\r\n"));
    }
    {
        QSettings ini(QDir(inst.programFolder()).filePath(QStringLiteral("impressao.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("formulario/fila"), queue);
    }
    qputenv("CUPS_SERVER", server.toUtf8());
    cupsSetServer(nullptr);
    QFile::remove(output);
    QVERIFY2(sendForm(inst, job, &error), qPrintable(error));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(output) && t.elapsed() < 20000)
        QTest::qWait(50);
    QCOMPARE(readFile(output), job.bytes());
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);

    // A queue the server does not have refuses the job.
    CupsSink missing(QStringLiteral("nao_existe"), server);
    QVERIFY(!missing.send(job, &error));
    QVERIFY2(error.contains(QStringLiteral("nao_existe")), qPrintable(error));
}

QTEST_MAIN(TstSinks)
#include "tst_sinks.moc"
