/*
 * Drives the batch print and issued-invoice windows through their own controls, on the fixture's
 * single invoice. Each click ends in one of two recorders installed for every test: the form sink
 * takes continuous forms, and the report output takes previews and blank sheets. Questions and
 * notices go to the environment's recorded messages, where a test puts the answers before it
 * clicks. The checks then count what reached each recorder and read the text of the pages or
 * messages.
 */
#include "print_fixture.h"

#include "data/database.h"
#include "invoices_out/notafisc.h"
#include "invoices_out/rnotas.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "ui/invoicesearch.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using printfix::Fixture;
using ui::Messages;

namespace {

QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

} // namespace

// The batch print and issued-invoice windows as the clerk uses them.
class TestBatchWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Refers to the environment above, so cleanup() releases it first.
    std::unique_ptr<Fixture> fx;
    printing::RecordingSink sink;
    reports::RecordingReportOutput out;

    // Covers the fixture's issue date of 28 December 2026. The batch window opens on a period
    // counted from today, which would make results depend on the day of the run.
    void period(QDateEdit *ini, QDateEdit *fim)
    {
        ini->setDate(QDate(2026, 12, 1));
        fim->setDate(QDate(2026, 12, 31));
    }

private slots:
    void init()
    {
        env = std::make_unique<fattest::WindowTestEnv>();
        fx = std::make_unique<Fixture>(*env);
        // A second nature gives the two range lists different first and last entries. It is stored
        // before any window fills its lists.
        env->insert(QStringLiteral("geral.natopera"), {{"nato", num(6102)}, {"nome", QStringLiteral("Venda fora")}});
        sink.jobs.clear();
        out.sent.clear();
        printing::installFormSink(&sink);
        reports::ReportOutput::install(&out);
    }
    void cleanup()
    {
        // Both recorders are taken out before the data they were used with is released.
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        fx.reset();
        env.reset();
    }

    void registered()
    {
        shell::WindowRegistry reg;
        registerBatchWindows(reg);
        for (const char *name : {"notafisc", "rnotas", "confignf"})
            QVERIFY(reg.contains(QString::fromLatin1(name)));
        // Registering the windows must also leave an invoice search available to the rest of the
        // program.
        QVERIFY(ui::hasInvoiceSearch());
    }

    void notafiscLists()
    {
        Notafisc w(env->db());
        // Codes are right-aligned, five characters for natures and six for customers. The range
        // opens on the first and last nature, so it covers them all.
        QCOMPARE(w.naturini()->currentText(), QStringLiteral(" 5102 - Venda de produção"));
        QCOMPARE(w.naturfim()->currentText(), QStringLiteral(" 6102 - Venda fora"));
        QCOMPARE(w.cliente()->itemText(1), QStringLiteral("  1234 - José da Conceição Açougue ME"));
        QCOMPARE(w.dataini()->date(), QDate::currentDate().addDays(-30));
        // Preview follows the paper choice: off for continuous forms, on for blank sheets.
        QVERIFY(!w.video()->isEnabled());
        w.folha()->setChecked(true);
        QVERIFY(w.video()->isEnabled());
        w.continuo()->setChecked(true);
        QVERIFY(!w.video()->isEnabled());
        // The choices read back, then the lists reset on activation while the period stays.
        w.naturfim()->setCurrentIndex(0);
        w.selecionar()->setCurrentIndex(2);
        w.cliente()->setCurrentIndex(1);
        period(w.dataini(), w.datafim());
        const BatchCriteria c = w.criteria();
        QCOMPARE(c.naturini, 5102);
        QCOMPARE(c.naturfim, 5102);
        QCOMPARE(c.entsaida, QChar(u'S'));
        QCOMPARE(c.clie, 1234);
        w.resetLists();
        // Back to the last nature, index 1 of two, while the other lists return to their first
        // entry.
        QCOMPARE(w.naturfim()->currentIndex(), 1);
        QCOMPARE(w.cliente()->currentIndex(), 0);
        QCOMPARE(w.selecionar()->currentIndex(), 0);
        QCOMPARE(w.dataini()->date(), QDate(2026, 12, 1));
    }

    void continuousRun()
    {
        Notafisc w(env->db());
        period(w.dataini(), w.datafim());
        // The answer is set again before each click that is expected to ask.
        env->messages().answers = {Messages::Answer::No};
        w.relatorio()->click();
        QCOMPARE(env->messages().shown.last().kind, ui::RecordingMessages::Kind::Question);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"));
        QCOMPARE(sink.jobs.size(), 0);
        env->messages().answers = {Messages::Answer::Yes};
        w.relatorio()->click();
        QCOMPARE(sink.jobs.size(), 1);
        QVERIFY(!fx->impressa()); // the batch never marks an invoice printed
        // An empty selection still asks, prints nothing.
        w.dataini()->setDate(QDate(2020, 1, 1));
        w.datafim()->setDate(QDate(2020, 1, 2));
        env->messages().answers = {Messages::Answer::Yes};
        w.relatorio()->click();
        // Still the one job from the earlier confirmed run.
        QCOMPARE(sink.jobs.size(), 1);
    }

    void continuousLeftOutReported()
    {
        // Twelve more lines make fifteen, too many for the form, so the only invoice selected is
        // left out.
        for (int k = 0; k < 12; ++k)
            fx->addLine(QStringLiteral("Z%1").arg(k), QStringLiteral("Peça %1").arg(k));
        Notafisc w(env->db());
        period(w.dataini(), w.datafim());
        env->messages().answers = {Messages::Answer::Yes};
        w.relatorio()->click();
        QCOMPARE(sink.jobs.size(), 0);
        QVERIFY(env->messages().lastText().contains(QStringLiteral("nota 57")));
    }

    void unknownLayoutRefused()
    {
        // No answer is prepared: an unknown layout must be refused with a plain message before the
        // printer question comes up.
        fx->setPartnota(11, QStringLiteral("dolmesan"));
        Notafisc w(env->db());
        period(w.dataini(), w.datafim());
        w.relatorio()->click();
        QCOMPARE(env->messages().shown.size(), 1);
        QCOMPARE(env->messages().shown.last().kind, ui::RecordingMessages::Kind::Message);
        QCOMPARE(sink.jobs.size(), 0);
    }

    void blankSheets()
    {
        // Folders are listed as well as files, so a temporary folder left behind would also show.
        const QStringList before = QDir(env->db().installation().programFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        Notafisc w(env->db());
        period(w.dataini(), w.datafim());
        // Has to come before the preview click, since a disabled button ignores click().
        w.folha()->setChecked(true);
        w.video()->click();
        w.relatorio()->click();
        // The preview arrives first and the print second, each as a report of its own, and none of
        // it goes through the form sink.
        QCOMPARE(out.sent.size(), 2);
        QCOMPARE(out.sent.at(0).kind, reports::RecordingReportOutput::Kind::Preview);
        QCOMPARE(out.sent.at(1).kind, reports::RecordingReportOutput::Kind::Print);
        QVERIFY(out.sent.at(0).pages.pageText(0).contains(QStringLiteral("NOTA FISCAL Nº 57")));
        QCOMPARE(QDir(env->db().installation().programFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    }

    void rnotasWindow()
    {
        // Stored as eleven digits and shown with points; criteria() must give the digits back
        // without them.
        env->insert(QStringLiteral("geral.custos"), {{"custo", QStringLiteral("00100001001")}, {"nome", QStringLiteral("Vendas")}});
        Rnotas w(env->db());
        QCOMPARE(w.custo()->itemText(1), QStringLiteral("00100.001.001 - Vendas"));
        QCOMPARE(w.fornecedor()->itemText(0), QStringLiteral("<Todos os fornecedores>"));
        period(w.dataini(), w.datafim());
        w.custo()->setCurrentIndex(1);
        w.ordem()->setCurrentIndex(2);
        w.selecionar()->setCurrentIndex(1);
        const RnotasCriteria c = w.criteria();
        QCOMPARE(c.custo, QStringLiteral("00100001001"));
        // The third order entry sorts by partner, and the second direction entry stands for
        // incoming.
        QCOMPARE(c.order, RnotasOrder::Parceiro);
        QCOMPARE(c.entsaida, QChar(u'E'));
        // Clears the lists but keeps the typed period, so the preview below covers December 2026
        // in the default order, by number, as its heading shows.
        w.resetLists();
        QCOMPARE(w.custo()->currentIndex(), 0);
        QCOMPARE(w.ordem()->currentIndex(), 0);
        QCOMPARE(w.dataini()->date(), QDate(2026, 12, 1));
        w.video()->click();
        QCOMPARE(out.sent.size(), 1);
        QVERIFY(out.sent.first().pages.pageText(0).contains(QStringLiteral("NOTAS FISCAIS EMITIDAS POR NÚMERO")));
        QVERIFY(out.sent.first().pages.pageText(0).contains(QStringLiteral("Parafuso")));
    }
};

// The class is declared with Q_OBJECT in a source file, so its moc output has to be included after
// it.
FAT_WINDOW_TEST_MAIN(TestBatchWindows)
#include "tst_batchwindows.moc"
