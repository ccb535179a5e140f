// The print button of the complementary windows: the questions, what reaches the form's sink
// and the report output (compared line by line with the pages kept beside the test), and the
// printed flag stored only when the user confirms.
#include "comp_fixture.h"
#include "support/testsupport.h"

#include "data/database.h"
#include "printing/printjob.h"
#include "reports/output.h"

#include <QDir>
#include <QRadioButton>
#include <QTest>

using namespace fat;
using complementary::ComplementaryWindow;
using compt::click;
using ui::Messages;

namespace {

QString windowOf(const QString &entsaida) { return entsaida == u"S" ? QStringLiteral("pnotainf") : QStringLiteral("pnotinfe"); }

bool impressa(compt::Env &env, const QString &entsaida)
{
    return env.stored("1234", entsaida)->impressa;
}

QString jobsText(const QList<printing::PrintJob> &jobs)
{
    QStringList pages;
    for (const printing::PrintJob &j : jobs)
        pages << j.page.pageText(0);
    return pages.join(QStringLiteral("\n<fim do trabalho>\n"));
}

} // namespace

class TestCompPrint : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        printing::installFormSink(&sink);
        reports::ReportOutput::install(&output);
    }
    void cleanup()
    {
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        sink.jobs.clear();
        output.sent.clear();
    }

    // Each firm layout as it reaches the form's sink, line by line; then Yes to the
    // confirmation marks the invoice printed and it leaves the window.
    void formAsPrinted_data()
    {
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<int>("jobs");
        for (const char *d : {"S", "E"})
            for (const char *firm : {"lumbrena", "zambrelito", "dolmesan"}) {
                const bool slip = QByteArray(firm) == "dolmesan";
                QTest::newRow(QByteArray(firm) + ' ' + d) << QString::fromLatin1(d) << QString::fromLatin1(firm)
                                                          << (slip ? (QByteArray(d) == "S" ? 2 : 0) : 1);
            }
    }
    void formAsPrinted()
    {
        QFETCH(QString, entsaida);
        QFETCH(QString, firm);
        QFETCH(int, jobs);
        compt::Env env;
        compt::addPrintedInvoice(env, entsaida);
        compt::setPartnota(env, firm);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(windowOf(entsaida)));
        QVERIFY(w->hasCurrent());
        env.messages().answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QCOMPARE(env.messages().shown.size(), 2);
        const auto &ready = env.messages().shown.at(0);
        QCOMPARE(ready.text, QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"));
        QCOMPARE(ready.title, QString());
        QCOMPARE(ready.defaultAnswer, Messages::Answer::Yes);
        const auto &done = env.messages().shown.at(1);
        QCOMPARE(done.text, QStringLiteral("A nota fiscal foi emitida corretamente?"));
        QCOMPARE(done.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(done.defaultAnswer, Messages::Answer::No);
        QCOMPARE(sink.jobs.size(), jobs);
        for (const printing::PrintJob &job : sink.jobs) {
            const QString bytes = fattest::formJobBytesFault(job); // ends on the form's last row
            QVERIFY2(bytes.isEmpty(), qPrintable(bytes));
        }
        if (jobs > 0) {
            const QString why = compt::compareGolden(firm + u'_' + entsaida + QStringLiteral(".txt"), jobsText(sink.jobs));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // Printed even when the layout printed nothing (the incoming slip).
        QVERIFY(impressa(env, entsaida));
        QVERIFY(!w->hasCurrent());
    }

    // No to the readiness question prints nothing and asks nothing more; No to the
    // confirmation leaves the invoice unprinted and listed, to be printed again.
    void answersNo_data()
    {
        QTest::addColumn<QString>("entsaida");
        QTest::newRow("outgoing") << "S";
        QTest::newRow("incoming") << "E";
    }
    void answersNo()
    {
        QFETCH(QString, entsaida);
        compt::Env env;
        compt::addPrintedInvoice(env, entsaida);
        compt::setPartnota(env, "lumbrena");
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(windowOf(entsaida)));
        env.messages().answers = {Messages::Answer::No};
        click(w.get(), "Impressora");
        QCOMPARE(env.messages().shown.size(), 1);
        QVERIFY(sink.jobs.isEmpty());
        QVERIFY(!impressa(env, entsaida));
        env.messages().clear();
        env.messages().answers = {Messages::Answer::Yes, Messages::Answer::No};
        click(w.get(), "Impressora");
        QCOMPARE(env.messages().shown.size(), 2);
        QCOMPARE(sink.jobs.size(), 1);
        QVERIFY(!impressa(env, entsaida));
        QVERIFY(w->hasCurrent());
        env.messages().answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QCOMPARE(sink.jobs.size(), 2);
        QVERIFY(impressa(env, entsaida));
    }

    // A firm name the windows have no layout for is refused before any question.
    void unknownFirmRefused()
    {
        compt::Env env;
        compt::addPrintedInvoice(env, "S");
        compt::setPartnota(env, "outra");
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        env.messages().clear();
        click(w.get(), "Impressora");
        QCOMPARE(env.messages().shown.size(), 1);
        QVERIFY(env.messages().lastText().contains(QStringLiteral("\"outra\"")));
        QVERIFY(sink.jobs.isEmpty());
        QVERIFY(!impressa(env, "S"));
    }

    // A failed send asks no confirmation and leaves the invoice unprinted.
    void failedSendAsksNothing()
    {
        compt::Env env;
        compt::addPrintedInvoice(env, "S");
        compt::setPartnota(env, "lumbrena");
        sink.result = false;
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        env.messages().answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        sink.result = true;
        QCOMPARE(env.messages().shown.size(), 2);
        QVERIFY(env.messages().lastText().startsWith(QStringLiteral("A impressão falhou")));
        QVERIFY(!impressa(env, "S"));
    }

    // "Em branco": the direction's report layout previewed, no readiness question, the
    // confirmation after; no file left in the program's folder.
    void blankSheet_data() { answersNo_data(); }
    void blankSheet()
    {
        QFETCH(QString, entsaida);
        compt::Env env;
        compt::addPrintedInvoice(env, entsaida);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(windowOf(entsaida)));
        const QStringList before = QDir(env.db().installation().programFolder()).entryList(QDir::Files);
        w->findChild<QRadioButton *>("Opformulario2")->click();
        env.messages().answers = {Messages::Answer::No};
        click(w.get(), "Impressora");
        QCOMPARE(env.messages().shown.size(), 1);
        QCOMPARE(env.messages().lastText(), QStringLiteral("A nota fiscal foi emitida corretamente?"));
        QCOMPARE(output.sent.size(), 1);
        QCOMPARE(output.sent.first().kind, reports::RecordingReportOutput::Kind::Preview);
        QVERIFY(sink.jobs.isEmpty());
        QVERIFY(!impressa(env, entsaida));
        const reports::ReportPages &pages = output.sent.first().pages;
        QCOMPARE(pages.pageCount(), 1);
        QString text = pages.pageText(0);
        // The heading carries no date; the page is compared as it is.
        const QString why = compt::compareGolden((entsaida == u"S" ? QStringLiteral("Notacomp") : QStringLiteral("Notecomp"))
                                                     + QStringLiteral(".txt"),
                                                 text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(QDir(env.db().installation().programFolder()).entryList(QDir::Files), before);
        env.messages().answers = {Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QVERIFY(impressa(env, entsaida));
    }

    // Printing marks the current invoice only; the next one shows.
    void onlyTheCurrentIsMarked()
    {
        compt::Env env;
        compt::addPrintedInvoice(env, "S");
        compt::InvoiceSpec s;
        s.nota = "2000";
        env.addInvoice(s);
        s.entsaida = "E";
        s.nota = "1234";
        env.addInvoice(s);
        compt::setPartnota(env, "zambrelito");
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("1234"));
        env.messages().answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QVERIFY(impressa(env, "S"));
        QVERIFY(!impressa(env, "E"));
        QVERIFY(!env.stored("2000", "S")->impressa);
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("2000"));
    }

private:
    printing::RecordingSink sink;
    reports::RecordingReportOutput output;
};

FAT_WINDOW_TEST_MAIN(TestCompPrint)
#include "tst_compprint.moc"
