#include "print_fixture.h"

#include "data/table.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "titles/printcontrol.h"
#include "titles/printreport.h"
#include "titles/printwindows.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace fat;
using namespace fat::titles;
using documents::TitleKind;
using Answer = ui::Messages::Answer;

// Qt Test runs all the slots on one object, so the members outlive a single test. Anything a test
// leaves in them must be cleared or rebuilt in init.
class TstPrintWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registered();
    void impdupliOpensAndResets();
    void impdupliPrints();
    void bloquetoPrints();
    void bloquetoStoresTextsWhenLeft();

private:
    std::unique_ptr<fattest::WindowTestEnv> env_;
    // Installed globally by address, as is output_. Both must stay alive until cleanup installs
    // null.
    printing::RecordingSink sink_;
    reports::RecordingReportOutput output_;
    // Bare widgets in place of the main window's parts; only their enabled state is looked at. As
    // QWidgets they need the application object to exist before this class is constructed.
    QWidget menuBar_, toolbar_;
};

// The environment comes first because the company, bank and customer rows below are written into
// it.
void TstPrintWindows::init()
{
    env_ = std::make_unique<fattest::WindowTestEnv>();
    printing::installFormSink(&sink_);
    reports::ReportOutput::install(&output_);
    // The recorders are members, so jobs and reports from the previous test would otherwise be
    // counted in this one.
    sink_.jobs.clear();
    output_.sent.clear();
    ui::WorkWindows::instance().reset();
    ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar_);
    ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar_);
    printfix::addCompany(*env_, QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
    // The second company and its account 2 are there to be left out: a bank list that ignored the
    // selected company would show them.
    printfix::addCompany(*env_, QStringLiteral("  2"), QStringLiteral("Outra Empresa SA"));
    printfix::addBank(*env_, QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
    printfix::addBank(*env_, QStringLiteral("  1"), 3, QStringLiteral("Banco"));
    printfix::addBank(*env_, QStringLiteral("  2"), 2, QStringLiteral("Itaú"));
    printfix::addCustomer(*env_, 15, printfix::sampleCustomer());
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
}

// Runs after a failed test too, so the global pointers are taken back even when a check returned
// early. The environment is released last.
void TstPrintWindows::cleanup()
{
    printing::installFormSink(nullptr);
    reports::ReportOutput::install(nullptr);
    ui::WorkWindows::instance().reset();
    env_.reset();
}

// Uses a registry of its own and checks only that the two names are known; no window is opened.
void TstPrintWindows::registered()
{
    shell::WindowRegistry registry;
    shell::registerAllWindows(registry);
    QVERIFY(registry.contains(QStringLiteral("impdupli")));
    QVERIFY(registry.contains(QStringLiteral("bloqueto")));
}

// Follows one window from opening through losing and regaining activation to closing, and checks
// at each stage what is reset and what is kept.
void TstPrintWindows::impdupliOpensAndResets()
{
    auto *w = new Impdupli;
    w->openWork();
    QVERIFY(fattest::showActive(w));
    // The menu bar alone is off while it is open.
    QVERIFY(!menuBar_.isEnabled());
    QVERIFY(toolbar_.isEnabled());
    // The acceptance text names the company selected when the window opened.
    ui::Session::instance().selectCompany(QStringLiteral("  2"));
    QVERIFY(currentDuplicatValues().mensagemdup.contains(QStringLiteral("à Comércio Exemplo Ltda, ou à sua ordem")));
    QVERIFY(!currentDuplicatValues().impextenso);
    ui::Session::instance().selectCompany(QStringLiteral("  1"));

    // Entry 0 stands for no filter. Customer numbers are padded to six places and bank numbers to
    // three, so customer 15 shows with four leading blanks.
    QCOMPARE(w->form()->customers()->itemText(0), QStringLiteral("<Todos os clientes>"));
    QCOMPARE(w->form()->customers()->itemText(1), QStringLiteral("    15 - José Conceição & Filhos Ltda"));
    // The company's accounts only.
    QStringList banks;
    for (int k = 0; k < w->banks()->count(); ++k)
        banks << w->banks()->itemText(k);
    QCOMPARE(banks, (QStringList{"<Todos os bancos>", "  1 - Bradesco Centro", "  3 - Banco"}));
    // The default period starts with issue dates 30 days back and ends with due dates of today.
    // impdupliPrints relies on that upper end.
    QCOMPARE(w->form()->emissaoFrom()->text(), QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(w->form()->vctoTo()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // The screen button follows the form choice.
    QVERIFY(!w->screenButton()->isEnabled());
    QTest::mouseClick(w->blankSheet(), Qt::LeftButton);
    QVERIFY(w->screenButton()->isEnabled());
    QTest::mouseClick(w->continuous(), Qt::LeftButton);
    QVERIFY(!w->screenButton()->isEnabled());
    // Left on the blank sheet, which is not the choice at opening, so the check after the return
    // proves that the form is kept.
    QTest::mouseClick(w->blankSheet(), Qt::LeftButton);

    // Coming back to the window: lists and order reset, dates and form kept.
    w->form()->customers()->setCurrentIndex(1);
    // The three lists are moved off entry 0 so that finding them there again shows a real reset.
    w->banks()->setCurrentIndex(2);
    w->form()->orders()->setCurrentIndex(3);
    w->form()->emissaoFrom()->setDate(QDate(2026, 1, 2));
    QWidget other;
    // The reset is tied to activation, so another window has to take the focus and give it back.
    QVERIFY(fattest::showActive(&other));
    QVERIFY(fattest::showActive(w));
    QCOMPARE(w->form()->customers()->currentIndex(), 0);
    QCOMPARE(w->banks()->currentIndex(), 0);
    QCOMPARE(w->form()->orders()->currentIndex(), 0);
    QCOMPARE(w->form()->emissaoFrom()->text(), QStringLiteral("02/01/2026"));
    QVERIFY(w->blankSheet()->isChecked());

    // The checks run while the object still exists, so it is closing, not destruction, that
    // enables the menu bar and empties the acceptance text.
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QVERIFY(menuBar_.isEnabled());
    QVERIFY(toolbar_.isEnabled());
    QVERIFY(currentDuplicatValues().mensagemdup.isEmpty());
    delete w;
}

// Two titles on account 1, one due today and one in 31 days, let the number of jobs show which due
// dates were let through.
void TstPrintWindows::impdupliPrints()
{
    const QDate t = QDate::currentDate();
    printfix::addTitle(*env_, TitleKind::Duplicata, QStringLiteral("  1"), QStringLiteral("       100A"), t, t, "1234.56", 15, 1);
    printfix::addTitle(*env_, TitleKind::Duplicata, QStringLiteral("  1"), QStringLiteral("       200A"), t, t.addDays(31), "5", 15, 1);
    // The row and column checked further down go with this layout.
    printfix::setLayout(*env_, Zambrelito);
    Impdupli w;
    w.openWork();
    QVERIFY(fattest::showActive(&w));
    // Blank sheet with a customer that has none: an empty preview.
    QTest::mouseClick(w.blankSheet(), Qt::LeftButton);
    w.banks()->setCurrentIndex(2); // "  3 - Banco": no title
    QTest::mouseClick(w.screenButton(), Qt::LeftButton);
    // A selection with no titles still sends one report, and it goes to the report output, not to
    // the form sink.
    QCOMPARE(output_.sent.size(), 1);
    QVERIFY(!output_.sent.first().pages.pageText(0).contains(QStringLiteral("DUPLICATA")));

    // Pre-printed form: the question, then one job per title of the default dates.
    QTest::mouseClick(w.continuous(), Qt::LeftButton);
    w.banks()->setCurrentIndex(0);
    env_->messages().answers = {Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    // The message list has not been cleared since the test began, so a count of 1 also shows that
    // the empty preview raised no message.
    QCOMPARE(env_->messages().shown.size(), 1);
    QCOMPARE(env_->messages().shown.first().text, PrinterReady);
    // Only 100A is printed: 200A falls due 31 days after the default upper bound.
    QCOMPARE(sink_.jobs.size(), 1);
    // Rows count from 0, so this is the 13th. The amount 1234.56 becomes "R$ 1.234,56", 11
    // characters filling columns 44 to 54.
    QCOMPARE(sink_.jobs.first().page.rows(0).at(12).mid(44, 11), QStringLiteral("R$ 1.234,56"));

    // A date that is no date: said, nothing printed.
    sink_.jobs.clear();
    env_->messages().clear();
    // The text has the right shape, but February has no 31st, so it is the calendar check that
    // must refuse it.
    w.form()->vctoTo()->setText(QStringLiteral("31/02/2026"));
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    QVERIFY(env_->messages().lastText().startsWith(QStringLiteral("Data inválida")));
    QVERIFY(sink_.jobs.isEmpty());
    // An empty bound is an open end: the title due next month comes too.
    w.form()->vctoTo()->clear();
    env_->messages().answers = {Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    // With no upper due date both 100A and 200A are printed.
    QCOMPARE(sink_.jobs.size(), 2);
}

// Each account has one title, so the job's title tells which account was used.
void TstPrintWindows::bloquetoPrints()
{
    const QDate t = QDate::currentDate();
    printfix::addTitle(*env_, TitleKind::Ficha, QStringLiteral("  1"), QStringLiteral("       100A"), t, t, "10", 15, 1);
    printfix::addTitle(*env_, TitleKind::Ficha, QStringLiteral("  1"), QStringLiteral("       100B"), t, t, "10", 15, 3);
    Bloqueto w;
    w.openWork();
    QVERIFY(fattest::showActive(&w));
    QVERIFY(!menuBar_.isEnabled());
    QCOMPARE(w.tabs()->tabText(0), QStringLiteral("Fichas de compensação"));
    QCOMPARE(w.tabs()->tabText(1), QStringLiteral("Dados p/ impressão"));
    // Both accounts of the company and no entry for all banks, unlike the other window: slips are
    // printed for one account at a time.
    QCOMPARE(w.banks()->count(), 2);
    QCOMPARE(w.banks()->currentText(), QStringLiteral("  1 - Bradesco Centro"));
    QCOMPARE(w.models()->count(), 11);
    QCOMPARE(w.form()->orders()->currentText(), QStringLiteral("Número de nota fiscal"));

    env_->messages().answers = {Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    QCOMPARE(sink_.jobs.size(), 1);
    // The stored number is padded with blanks on the left; the job title carries it trimmed.
    QCOMPARE(sink_.jobs.first().title, QStringLiteral("Ficha 100A"));

    // The account "Banco" prints with the Banco do Brasil model; the model list plays no part.
    sink_.jobs.clear();
    w.banks()->setCurrentIndex(1);
    w.models()->setCurrentIndex(5);
    env_->messages().answers = {Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    QCOMPARE(sink_.jobs.size(), 1);
    QCOMPARE(sink_.jobs.first().title, QStringLiteral("Ficha 100B"));
    // The chosen account stays when the window becomes active again.
    QWidget other;
    QVERIFY(fattest::showActive(&other));
    QVERIFY(fattest::showActive(&w));
    QCOMPARE(w.banks()->currentIndex(), 1);
    // The model was set to 5 above, so unlike the account it goes back to the first entry.
    QCOMPARE(w.models()->currentIndex(), 0);

    // A period with nothing: the message, nothing printed.
    sink_.jobs.clear();
    env_->messages().clear();
    // Both titles are issued today, so a period starting tomorrow matches neither.
    w.form()->emissaoFrom()->setDate(t.addDays(1));
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Não foi selecionado nenhum registro."));
    QVERIFY(sink_.jobs.isEmpty());
    w.close();
    QVERIFY(menuBar_.isEnabled());
}

// Checks that an edited text box is written when it loses focus, for a text, a decimal and a date,
// and that a refused value leaves the stored one alone.
void TstPrintWindows::bloquetoStoresTextsWhenLeft()
{
    Bloqueto w;
    w.openWork();
    QVERIFY(fattest::showActive(&w));
    w.tabs()->setCurrentIndex(1);
    QLineEdit *locpag = w.textBox(QStringLiteral("locpag"));
    QCOMPARE(locpag->text(), QStringLiteral("Pagável em qualquer banco até o vencimento"));
    locpag->setFocus();
    locpag->selectAll();
    QTest::keyClicks(locpag, QStringLiteral("Pagar somente na agencia"));
    // Nothing is written until the box is left.
    data::Database other(env_->db().installation());
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).first()->text(QStringLiteral("locpag")),
             QStringLiteral("Pagável em qualquer banco até o vencimento"));
    // Tab moves the focus away, and that is what triggers the write.
    QTest::keyClick(locpag, Qt::Key_Tab);
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).first()->text(QStringLiteral("locpag")),
             QStringLiteral("Pagar somente na agencia"));

    QLineEdit *perc = w.textBox(QStringLiteral("percdesc"));
    QCOMPARE(perc->text(), QStringLiteral("0,00"));
    perc->setFocus();
    perc->selectAll();
    QTest::keyClicks(perc, QStringLiteral("2,5"));
    QTest::keyClick(perc, Qt::Key_Tab);
    // "2,5" is typed with a decimal comma, stored as 2.5 and shown again with two places as
    // "2,50".
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).first()->decimal(QStringLiteral("percdesc")), printfix::dec("2.5"));
    QCOMPARE(perc->text(), QStringLiteral("2,50"));
    // Too wide: refused, the stored value shown again.
    perc->setFocus();
    perc->selectAll();
    QTest::keyClicks(perc, QStringLiteral("1000"));
    QTest::keyClick(perc, Qt::Key_Tab);
    QVERIFY(!env_->messages().shown.isEmpty());
    QCOMPARE(perc->text(), QStringLiteral("2,50"));
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).first()->decimal(QStringLiteral("percdesc")), printfix::dec("2.5"));

    auto *until = w.textBox(QStringLiteral("dlimite"));
    until->setFocus();
    until->setCursorPosition(0);
    // Only digits are typed, starting at the first position: 10, 06 and 2026 are read as day,
    // month and year, giving 10 June 2026.
    QTest::keyClicks(until, QStringLiteral("10062026"));
    QTest::keyClick(until, Qt::Key_Tab);
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).first()->date(QStringLiteral("dlimite")), QDate(2026, 6, 10));
    // After several edits there is still one row, so each store changes it in place instead of
    // adding another.
    QCOMPARE(other.table(QStringLiteral("fatura.instrucao")).count(), 1);
}

FAT_WINDOW_TEST_MAIN(TstPrintWindows)
#include "tst_printwindows.moc"
