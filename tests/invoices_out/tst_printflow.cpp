/*
 * Drives the printing of one stored invoice end to end, against SQLite and, when a server is
 * configured, PostgreSQL. For each test a fresh database environment and invoice are built, a
 * recording form sink and a recording report output are installed, and the message box answers are
 * scripted in advance. A test then calls the printer and checks four things together: the outcome,
 * what reached the sinks, which questions were shown, and the impressa flag read over a second
 * connection. The later tests skip the printer and check the rows, class numbers, pages and
 * picture paths behind the blank sheet directly.
 */
#include "print_fixture.h"

#include "data/database.h"
#include "invoices_out/printinvoice.h"
#include "invoices_out/printlayouts.h"
#include "reports/output.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace fat;
using namespace fat::invoices_out;
using printfix::Fixture;
using Answer = fat::ui::Messages::Answer;
using Kind = fat::ui::RecordingMessages::Kind;

// The print flow the invoice window calls, and the blank sheet, over a stored invoice.
class TestPrintFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Built from *env, so it is created after env and must be released before it.
    std::unique_ptr<Fixture> fx;
    printing::RecordingSink sink;
    reports::RecordingReportOutput output;

    // impressa as another workstation reads it.
    bool storedImpressa()
    {
        // A second Database on the same installation is what makes this a test of the commit: a
        // value still pending in the connection of env would not show up here.
        data::Database other(env->db().installation());
        return other.table(QStringLiteral("fatura.nota"))
            .first(data::Filter().equal(QStringLiteral("nota"), fx->key.nota))
            ->logical(QStringLiteral("impressa"));
    }
    QStringList questions() const
    {
        // Errors and notices are recorded in the same list as questions. Filtering by kind lets a
        // test count the questions even when an error message was also shown.
        QStringList out;
        for (const auto &e : env->messages().shown)
            if (e.kind == Kind::Question)
                out << e.text;
        return out;
    }

private slots:
    void initTestCase_data()
    {
        // Global data: Qt Test runs every test function, with each of its own rows, once per
        // backend listed here.
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // The skip returns before anything is built or installed, so a machine without a
        // PostgreSQL server still runs all the SQLite rows.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        fx = std::make_unique<Fixture>(*env);
        // sink and output are plain members that live through the whole run, unlike env and fx.
        // Whatever an earlier row recorded, and a result set to false by
        // failedSendAsksNoConfirmation, has to be undone here.
        sink.jobs.clear();
        sink.result = true;
        printing::installFormSink(&sink);
        output.sent.clear();
        reports::ReportOutput::install(&output);
    }
    void cleanup()
    {
        // Uninstall the recorders first, then drop the fixture, then the environment it was built
        // on.
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        fx.reset();
        env.reset();
    }

    void formcontinuo_data()
    {
        // One answer per expected question, in order. Sending the form and marking the invoice are
        // separate steps: Yes then No leaves one job sent but impressa false, and only the second
        // Yes turns Printed into Issued.
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("impressa");
        QTest::newRow("No at the first question") << QList<Answer>{Answer::No} << 0
                                                  << int(InvoicePrinter::Outcome::NotPrinted) << false;
        QTest::newRow("Yes, then No") << QList<Answer>{Answer::Yes, Answer::No} << 1
                                      << int(InvoicePrinter::Outcome::Printed) << false;
        QTest::newRow("Yes, then Yes") << QList<Answer>{Answer::Yes, Answer::Yes} << 1
                                       << int(InvoicePrinter::Outcome::Issued) << true;
    }
    void formcontinuo()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, jobs);
        QFETCH(int, outcome);
        QFETCH(bool, impressa);
        env->messages().answers = answers;
        env->messages().fallback = Answer::Cancel;
        InvoicePrinter printer(env->db());
        // The outcome travels as int because the data column is declared as int.
        QCOMPARE(int(printer.formcontinuo(fx->key)), outcome);
        QCOMPARE(sink.jobs.size(), jobs);
        // Committed at once: another station sees it without the window moving.
        QCOMPARE(storedImpressa(), impressa);
        const auto &shown = env->messages().shown;
        // The counts must match exactly, so a question too many fails as well as one too few. A
        // mismatch returns here, which keeps the indexed reads below within range.
        QCOMPARE(shown.size(), answers.size());
        QCOMPARE(shown.at(0).text, InvoicePrinter::preparedQuestion());
        QCOMPARE(shown.at(0).title, QString());
        QCOMPARE(shown.at(0).defaultAnswer, Answer::Yes);
        if (answers.size() > 1) {
            QCOMPARE(shown.at(1).text, InvoicePrinter::confirmQuestion());
            QCOMPARE(shown.at(1).title, QStringLiteral("Atenção !!!"));
            // The two defaults differ on purpose of the check: Yes for starting the print, but No
            // for confirming it, so pressing Enter at the second question does not mark the
            // invoice as issued.
            QCOMPARE(shown.at(1).defaultAnswer, Answer::No);
            QCOMPARE(sink.jobs.at(0).title, QStringLiteral("lumbrena_comprimido"));
        }
    }

    void printedAgainAfterNo()
    {
        // The queue spans both calls: the first takes Yes, No and the second Yes, Yes. An
        // unconfirmed print leaves the invoice printable again, and the second run sends its own
        // job, hence two in the sink.
        env->messages().answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::Yes};
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::Printed);
        QVERIFY(!storedImpressa());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::Issued);
        QVERIFY(storedImpressa());
        QCOMPARE(sink.jobs.size(), 2);
    }

    void theLayoutOfTheParameters_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("jobs");
        QTest::newRow("zambrelito") << QStringLiteral("zambrelito") << 1;
        QTest::newRow("dolmesan: two slips") << QStringLiteral("dolmesan") << 2;
    }
    void theLayoutOfTheParameters()
    {
        QFETCH(QString, cliente);
        QFETCH(int, jobs);
        // The layout is picked by the name stored in the parameters, and the same name prefixes
        // the job title. One print may send more than one job, as dolmesan does, yet it still ends
        // in a single outcome.
        fx->setPartnota(11, cliente);
        env->messages().answers = {Answer::Yes, Answer::No};
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::Printed);
        QCOMPARE(sink.jobs.size(), jobs);
        QCOMPARE(sink.jobs.at(0).title, cliente + QStringLiteral("_comprimido"));
    }

    void unknownLayoutPrintsNothing()
    {
        // No answers are queued, because an unknown layout name has to be refused before the first
        // question. The message quotes the name found in the parameters.
        fx->setPartnota(11, QStringLiteral("fulano"));
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::NotPrinted);
        QVERIFY(sink.jobs.isEmpty());
        QVERIFY(questions().isEmpty());
        QVERIFY2(env->messages().lastText().contains(QStringLiteral("\"fulano\"")), qPrintable(env->messages().lastText()));
        QVERIFY(!storedImpressa());
    }

    void refusedFormAsksNoConfirmation()
    {
        // Nine extra lines on top of the three of the fixture make 12, one more than the 11 the
        // form holds. The refusal comes after the first question was answered, so the second Yes
        // must stay unused.
        for (int k = 0; k < 9; ++k)
            fx->addLine(QStringLiteral("Z%1").arg(k), QStringLiteral("Extra"));
        env->messages().answers = {Answer::Yes, Answer::Yes};
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::NotPrinted);
        QVERIFY(sink.jobs.isEmpty());
        QCOMPARE(questions(), QStringList{InvoicePrinter::preparedQuestion()});
        QVERIFY(env->messages().lastText().contains(QStringLiteral("comporta 11 linhas")));
        QVERIFY(!storedImpressa());
    }

    void failedSendAsksNoConfirmation()
    {
        // The sink reports failure, so the confirmation must not be asked: a Yes there would mark
        // an invoice that never reached the printer. The failure text of the sink has to appear in
        // the message.
        sink.result = false;
        env->messages().answers = {Answer::Yes, Answer::Yes};
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::NotPrinted);
        QCOMPARE(questions().size(), 1);
        QVERIFY(env->messages().lastText().contains(sink.failure));
        QVERIFY(!storedImpressa());
    }

    // zambrelito numbers the classes in the material table, in the lines' key order.
    void classfiscalContinuoWritesRedfis()
    {
        fx->setPartnota(11, QStringLiteral("zambrelito"));
        data::Database other(env->db().installation());
        auto mat = other.table(QStringLiteral("geral.material"));
        for (const data::Row &r : mat.rows()) {
            // Every material starts with a stale "99", so the numbers checked below can only come
            // from this print. The update row carries just the id and redfis.
            data::Row u;
            u.setId(r.id());
            u.set(QStringLiteral("redfis"), QStringLiteral("99"));
            QVERIFY(mat.update(u).ok());
        }
        env->messages().answers = {Answer::Yes, Answer::No};
        InvoicePrinter printer(env->db());
        printer.formcontinuo(fx->key);
        // A100 and C300 share class 7318.15.00 and both get "01"; B200 has another class and gets
        // "02". The numbers are stored although the confirmation is answered No.
        QCOMPARE(fx->redfis(QStringLiteral("A100")), QStringLiteral("01"));
        QCOMPARE(fx->redfis(QStringLiteral("B200")), QStringLiteral("02"));
        QCOMPARE(fx->redfis(QStringLiteral("C300")), QStringLiteral("01"));
        // The slots count from 0 while the numbers count from "01", so slot 1 holds "02". With two
        // classes in use, slot 2 stays blank.
        QCOMPARE(printer.vetfiscal()[0].cfis, QStringLiteral("7318.15.00"));
        QCOMPARE(printer.vetfiscal()[1].numero, QStringLiteral("02"));
        QCOMPARE(printer.vetfiscal()[2].numero, QString());
    }

    void refusedZambrelitoNumbersNothing()
    {
        fx->setPartnota(21, QStringLiteral("zambrelito"));
        // Z00 to Z18 plus the three fixture lines make 22, one over the limit of 21. The new lines
        // have a class of their own, so Z00 would receive a number if numbering ran before the
        // line count was checked.
        for (int k = 0; k < 19; ++k)
            fx->addLine(QStringLiteral("Z%1").arg(k, 2, 10, QChar(u'0')), QStringLiteral("Extra"), QStringLiteral("1111.11.11"));
        env->messages().answers = {Answer::Yes};
        InvoicePrinter printer(env->db());
        QCOMPARE(printer.formcontinuo(fx->key), InvoicePrinter::Outcome::NotPrinted);
        QVERIFY(env->messages().lastText().contains(QStringLiteral("comporta 21 linhas")));
        QCOMPARE(fx->redfis(QStringLiteral("Z00")), QString());
    }

    void folhabranco_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("impressa");
        QTest::newRow("confirmed") << Answer::Yes << true;
        QTest::newRow("not confirmed") << Answer::No << false;
    }
    void folhabranco()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, impressa);
        env->messages().answers = {answer};
        InvoicePrinter printer(env->db());
        // The blank sheet goes out as a preview through the report output, not the form sink, and
        // asks only the confirmation. Without a Yes the outcome is still Printed, since the
        // preview was already sent.
        const auto outcome = printer.folhabranco(fx->key);
        QCOMPARE(outcome, impressa ? InvoicePrinter::Outcome::Issued : InvoicePrinter::Outcome::Printed);
        QCOMPARE(output.sent.size(), 1);
        QCOMPARE(output.sent.at(0).kind, reports::RecordingReportOutput::Kind::Preview);
        QVERIFY(sink.jobs.isEmpty());
        QCOMPARE(questions(), QStringList{InvoicePrinter::confirmQuestion()});
        QCOMPARE(storedImpressa(), impressa);
        // vetfatura: the duplicatas in rows 1 and 2.
        QCOMPARE(printer.impfatura()[0].numero, QStringLiteral("        57A"));
        QCOMPARE(printer.impfatura()[1].valor, Decimal(*Decimal::parse(u"27.02")));
        // An unused slot holds ten blanks rather than an empty string.
        QCOMPARE(printer.impfatura()[2].numero, QString(10, u' '));
        const QString page = output.sent.at(0).pages.pageText(0);
        QVERIFY2(page.contains(QStringLiteral("Parafuso sextavado")), qPrintable(page));
    }

    // Rows: nproduto + 1 with fewer lines, one blank row with exactly nproduto, none with more.
    void blankSheetRows_data()
    {
        QTest::addColumn<int>("nproduto");
        QTest::addColumn<int>("rows");
        // With the three stored lines the count is the larger of 3 and nproduto + 1: 5 gives 6, 3
        // gives 4, and 2 gives 3, where no stored line is dropped.
        QTest::newRow("fewer lines") << 5 << 6;
        QTest::newRow("exactly nproduto") << 3 << 4;
        QTest::newRow("more lines") << 2 << 3;
    }
    void blankSheetRows()
    {
        QFETCH(int, nproduto);
        QFETCH(int, rows);
        const PrintInput in = *loadPrintInput(env->db(), fx->key);
        reports::Dataset ds = notafolhaRows(in, nproduto);
        QCOMPARE(ds.size(), rows);
        QCOMPARE(ds.rows.at(0).value(QStringLiteral("item")).toString(), QStringLiteral("A100"));
        QCOMPARE(ds.rows.at(2).value(QStringLiteral("item")).toString(), QStringLiteral("C300"));
        // Filler rows lack the line fields altogether, so the test looks for missing keys, not
        // empty values. They still repeat invoice fields such as nota and totnota. With nproduto 2
        // there is no filler and the loop does not run.
        for (int k = 3; k < ds.size(); ++k) {
            const reports::Row &r = ds.rows.at(k);
            QVERIFY(!r.contains(QStringLiteral("item")));
            QVERIFY(!r.contains(QStringLiteral("nato2")));
            QVERIFY(!r.contains(QStringLiteral("hsaida")));
            QCOMPARE(r.value(QStringLiteral("nota")).toString(), fx->key.nota);
            QCOMPARE(r.value(QStringLiteral("totnota")).value<Decimal>(), Decimal(*Decimal::parse(u"54.05")));
        }
        QCOMPARE(ds.rows.at(0).value(QStringLiteral("clientes.nome")).toString(), QStringLiteral("José da Conceição Açougue ME"));
        QCOMPARE(ds.rows.at(0).value(QStringLiteral("material.cfis")).toString(), QStringLiteral("7318.15.00"));
    }

    void blankSheetWithoutLines()
    {
        const PrintInput in = [&] {
            PrintInput i = *loadPrintInput(env->db(), fx->key);
            i.lines.clear();
            return i;
        }();
        // With no lines at all the sheet is made of filler only: nproduto 4 gives 5 rows.
        QCOMPARE(notafolhaRows(in, 4).size(), 5);
    }

    // Class numbers in order of first appearance, anew for each print.
    void classNumbers()
    {
        fx->addLine(QStringLiteral("D400"), QStringLiteral("Sem classificação"));
        fx->addLine(QStringLiteral("E500"), QStringLiteral("Outra classe"), QStringLiteral("8471.30.12"));
        PrintInput in = *loadPrintInput(env->db(), fx->key);
        in.lines.append(in.lines.first()); // a line whose material is gone
        in.lines.last().item = QStringLiteral("GONE");
        reports::Dataset ds = notafolhaRows(in, 11);
        // Fills the cfis column of ds in place and returns the table of classes with their
        // numbers.
        const VetFiscal v = classfiscal(ds, in);
        QStringList numbers;
        for (int k = 0; k < 6; ++k)
            numbers << ds.rows.at(k).value(QStringLiteral("cfis")).toString();
        // A100, B200, C300 share-or-not, D400 without a class, E500 new, GONE without a material.
        QCOMPARE(ds.rows.at(5).value(QStringLiteral("item")).toString(), QStringLiteral("GONE"));
        // A line without a class stays blank and uses up no number: D400 is skipped, so E500 gets
        // "03" and not "04". GONE is a copy of the A100 line, yet it gets nothing, because the
        // class is found through the material of the item.
        QCOMPARE(numbers, (QStringList{"01", "02", "01", "", "03", ""}));
        QCOMPARE(v[0].cfis, QStringLiteral("7318.15.00"));
        QCOMPARE(v[1].cfis, QStringLiteral("7318.22.00"));
        QCOMPARE(v[2].cfis, QStringLiteral("8471.30.12"));
        QCOMPARE(v[3].numero, QString());
        // A second print of the same window starts from "01" again.
        reports::Dataset again = notafolhaRows(in, 11);
        classfiscal(again, in);
        QCOMPARE(again.rows.at(1).value(QStringLiteral("cfis")).toString(), QStringLiteral("02"));
    }

    void notafolhaPdf()
    {
        const PrintInput in = *loadPrintInput(env->db(), fx->key);
        const reports::ReportPages pages = notafolhaPages(in, 11, env->db().installation().programFolder());
        QVERIFY(pages.pageCount() >= 1);
        // The invoice total 54.05 is printed with a decimal comma.
        QVERIFY(pages.pageText(0).contains(QStringLiteral("54,05")));
        if (qEnvironmentVariableIsSet("FAT_SHOW_PAGES"))
            qInfo().noquote() << pages.pageText(0);
        QTemporaryDir dir;
        QString written;
        // The target is given without an extension, so the file is opened under the path handed
        // back in written. dir is declared before pdf and thus outlives it; its destructor removes
        // the folder.
        QVERIFY(reports::ReportOutput::writePdfFile(pages, dir.filePath(QStringLiteral("nota")), nullptr, &written));
        QFile pdf(written);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 1000);
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void picturesByBaseName_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("file");
        // Only the last path component is kept, with backslash and slash both taken as separators,
        // and then joined to the program folder: "../../etc/passwd" becomes /inst/FATURA/passwd. A
        // blank name or ".." leaves no file name and gives an empty path.
        QTest::newRow("plain") << QStringLiteral("logo.bmp") << QStringLiteral("logo.bmp");
        QTest::newRow("a path") << QStringLiteral("C:\\outra\\logo.bmp") << QStringLiteral("logo.bmp");
        QTest::newRow("climbing") << QStringLiteral("../../etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("blank") << QStringLiteral("   ") << QString();
        QTest::newRow("dots") << QStringLiteral("..") << QString();
    }
    void picturesByBaseName()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, file);
        const QString got = pictureInProgramDir(QStringLiteral("/inst/FATURA"), parameter);
        QCOMPARE(got, file.isEmpty() ? QString() : QStringLiteral("/inst/FATURA/") + file);
    }
};

// The Q_OBJECT class lives in a .cpp, so the moc output has to be included after it.
FAT_WINDOW_TEST_MAIN(TestPrintFlow)
#include "tst_printflow.moc"
