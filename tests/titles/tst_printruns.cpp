/*
 * Runs the print commands for duplicatas and slips against a real database, from the choice of
 * titles to the stored issued mark. A test adds titles, queues answers for the message boxes,
 * calls a batch or single print and checks the outcome, the messages shown and what reached the
 * recorders. Jobs for continuous forms land in sink_, blank-sheet pages in output_. init() builds
 * a new environment and installs both recorders; cleanup() takes them out before the environment
 * goes. Answers must be queued before the call that asks for them.
 */
#include "print_fixture.h"

#include "data/formpositions.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/upgrade.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "titles/printcontrol.h"
#include "titles/printreport.h"
#include "titles/printselection.h"
#include "ui/session.h"

using namespace fat;
using namespace fat::titles;
using documents::TitleKind;
using printfix::day;
using Answer = ui::Messages::Answer;

class TstPrintRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void shippedPositionsAndRepair();
    void modelSelection_data();
    void modelSelection();
    void capitalsPrintInBothWindows();
    void duplicataSelection_data();
    void duplicataSelection();
    void slipBatchOffersUnissuedOnly();
    void slipOrders_data();
    void slipOrders();
    void slipBatchNothingSelected();
    void blankSheetBatchWithNothing();
    void duplicataBatchLayouts();
    void singlePrintQuestions();
    void singlePrintBlankSheet();
    void slipSinglePrint();

private:
    // Rebuilt by init() for each test and data row, so titles, layouts and marks stored by one do
    // not reach the next.
    std::unique_ptr<fattest::WindowTestEnv> env_;
    // The recorders are members and are installed by address, so they outlive the environments;
    // init() has to empty their lists by hand.
    printing::RecordingSink sink_;
    reports::RecordingReportOutput output_;
    // Taken once, so that the titles and the date bounds of a test are counted from the same day.
    QDate today_ = QDate::currentDate();

    fat::ui::RecordingMessages &messages() { return env_->messages(); }
    // Adds a duplicata and returns the id that byId() and the single print take. The number is
    // padded on the left to 11 characters, "100A" becoming seven blanks and the text.
    qint64 dupl(const char *numero, const QDate &emissao, const QDate &vcto, int clie = 15, int banc = 1,
                const char *valor = "100.00", const QString &empr = QStringLiteral("  1"))
    {
        return printfix::addTitle(*env_, TitleKind::Duplicata, empr, QString::fromLatin1(numero).rightJustified(11),
                                  emissao, vcto, valor, clie, banc);
    }
    // Same for a slip, with a fixed value of 50.00. Mind the argument order: here the account
    // comes before the customer, in dupl() after it.
    qint64 slip(const char *numero, const QDate &emissao, const QDate &vcto, int banc = 1, bool emitida = false,
                int clie = 15, const QString &empr = QStringLiteral("  1"))
    {
        return printfix::addTitle(*env_, TitleKind::Ficha, empr, QString::fromLatin1(numero).rightJustified(11),
                                  emissao, vcto, "50.00", clie, banc, emitida);
    }
    // Trims the padding of the stored numbers so that they compare with the short form given to
    // dupl().
    QStringList numbers(const QList<PrintTitle> &rows)
    {
        QStringList out;
        for (const PrintTitle &p : rows)
            out << p.title.numero.trimmed();
        return out;
    }
    QStringList jobTitles()
    {
        QStringList out;
        for (const auto &j : sink_.jobs)
            out << j.title;
        return out;
    }
};

// Storage on both backends: SQLite always, PostgreSQL when the environment names a server.
void TstPrintRuns::initTestCase_data()
{
    // A global data table: the tests below run once for each backend row, multiplied by their own
    // data rows.
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TstPrintRuns::init()
{
    QFETCH_GLOBAL(QString, backend);
    // Skips before env_ is built, leaving it null, which is the case cleanup() returns early on.
    if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<fattest::WindowTestEnv>(backend);
    printing::installFormSink(&sink_);
    reports::ReportOutput::install(&output_);
    // Jobs and pages recorded by the previous test are still there at this point.
    sink_.jobs.clear();
    output_.sent.clear();
    printfix::addCompany(*env_, QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
    printfix::addCompany(*env_, QStringLiteral("  2"), QStringLiteral("Outra Empresa SA"));
    printfix::addBank(*env_, QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
    printfix::addBank(*env_, QStringLiteral("  1"), 2, QStringLiteral("Banco"));
    // Account code 1 exists in both companies under different names, so a lookup that ignored the
    // company could return "Itaú" for a title of company 1.
    printfix::addBank(*env_, QStringLiteral("  2"), 1, QStringLiteral("Itaú"));
    printfix::addCustomer(*env_, 15, printfix::sampleCustomer());
    // Customer 20 differs from 15 in the name alone. It comes after 15 both by code and by name.
    fat::titles::PrintCustomer other = printfix::sampleCustomer();
    other.nome = QStringLiteral("Outro Cliente");
    printfix::addCustomer(*env_, 20, other);
}

void TstPrintRuns::cleanup()
{
    if (!env_)
        return;
    // The recorders are taken out first, so nothing is left installed once the environment is
    // destroyed.
    printing::installFormSink(nullptr);
    reports::ReportOutput::install(nullptr);
    env_.reset();
}

// Damages the three position tables in different ways, a changed row, removed rows and a dropped
// table, then checks that the upgrade restores what is missing and keeps what the user changed.
void TstPrintRuns::shippedPositionsAndRepair()
{
    data::Database &db = env_->db();
    QCOMPARE(db.table(QStringLiteral("fatura.parpdupl")).count(), 18);
    // 297 is 11 times 27, the number of items that slipModel() demands of a model.
    QCOMPARE(db.table(QStringLiteral("fatura.parpbloq")).count(), 297);
    QCOMPARE(db.table(QStringLiteral("fatura.instrucao")).count(), 1);
    // Compares the lists in order as well as in content: the shipped models must be the names the
    // session offers.
    QCOMPARE(data::shippedSlipModels(), ui::Session::tabbloqueto());
    QVERIFY(formPositionsInPlace(db));

    // A user's change stays; what is missing comes back at the next start.
    data::Table parpdupl = db.table(QStringLiteral("fatura.parpdupl"));
    data::Filter byId;
    byId.orderBy({QStringLiteral("id")});
    QList<data::Row> items = parpdupl.rows(byId);
    // The first item is changed but still present, so the repair has no reason to write it again.
    items[0].setDecimal(QStringLiteral("linha"), Decimal(3));
    QVERIFY(parpdupl.update(items[0]).ok());
    // With the rows ordered by id, index 17 is the last of the 18 items.
    QVERIFY(parpdupl.remove(items[17].id()).ok());
    data::Table parpbloq = db.table(QStringLiteral("fatura.parpbloq"));
    data::Filter real;
    real.equal(QStringLiteral("banco"), QStringLiteral("Real")).equal(QStringLiteral("numero"), QVariant::fromValue(Decimal(9)));
    QVERIFY(parpbloq.remove(parpbloq.first(real)->id()).ok());
    data::Schema(db).dropTable(QStringLiteral("fatura.instrucao"));
    // Missing rows or a missing table count as not in place, which is what makes the upgrade step
    // do its work.
    QVERIFY(!formPositionsInPlace(db));

    const data::UpgradeSummary s = data::runSchemaUpgrade(db);
    // Step 30 is the one whose result reports on the form positions.
    const data::UpgradeStepResult *step = s.step(30);
    QVERIFY(step);
    // The outcome separates a start that repaired something from one that found nothing to do,
    // which reports InPlace.
    QCOMPARE(step->outcome, data::UpgradeStepResult::Outcome::Changed);
    QCOMPARE(db.table(QStringLiteral("fatura.parpdupl")).count(), 18);
    QCOMPARE(db.table(QStringLiteral("fatura.parpbloq")).count(), 297);
    QCOMPARE(db.table(QStringLiteral("fatura.instrucao")).count(), 1);
    QVERIFY(formPositionsInPlace(db));
    // The next start finds everything in place.
    QCOMPARE(data::runSchemaUpgrade(db).step(30)->outcome, data::UpgradeStepResult::Outcome::InPlace);

    // Rows that are there are left alone: the changed first item kept its row.
    QCOMPARE(db.table(QStringLiteral("fatura.parpdupl")).rows(byId).first().decimal(QStringLiteral("linha")), Decimal(3));
    data::Table again = db.table(QStringLiteral("fatura.parpbloq"));
    data::Filter bradesco;
    bradesco.equal(QStringLiteral("banco"), QStringLiteral("Bradesco")).equal(QStringLiteral("numero"), QVariant::fromValue(Decimal(1)));
    data::Row b = *again.first(bradesco);
    // Now the seeding is called directly, without the upgrade around it. It must neither put this
    // changed row back nor add a second copy, hence the count of 297 after it.
    b.setDecimal(QStringLiteral("linha"), Decimal(9));
    QVERIFY(again.update(b).ok());
    data::seedFormPositions(db);
    QCOMPARE(again.first(bradesco)->decimal(QStringLiteral("linha")), Decimal(9));
    QCOMPARE(again.count(), 297);
}

// An account name picks a model when either one begins with the other, ignoring capitals and
// surrounding blanks. "Bradesco Centro" begins with "Bradesco"; "Banco" is the beginning of "Banco
// do Brasil". The match has to be unique, so "Ba" is refused.
void TstPrintRuns::modelSelection_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("model"); // empty: refused
    QTest::addColumn<QString>("why");
    QTest::newRow("name begins with a model") << "Bradesco Centro" << "Bradesco" << "";
    QTest::newRow("name is the beginning of one model") << "Banco" << "Banco do Brasil" << "";
    QTest::newRow("capitals") << "BRADESCO" << "Bradesco" << "";
    QTest::newRow("surrounding blanks") << "  itaú  " << "Itaú" << "";
    QTest::newRow("beginning of several models") << "Ba" << "" << "mais de um modelo";
    QTest::newRow("empty name agrees with every model") << "" << "" << "banco sem nome";
    QTest::newRow("no model") << "Nubank" << "" << "nenhum modelo";
    // The name matches a model; the refusal comes from the row that modelSelection() removes
    // before it asks.
    QTest::newRow("model short of rows") << "Real" << "" << "27 itens";
}

void TstPrintRuns::modelSelection()
{
    QFETCH(QString, account);
    QFETCH(QString, model);
    QFETCH(QString, why);
    data::Table parpbloq = env_->db().table(QStringLiteral("fatura.parpbloq"));
    // Takes item 27 away from the model "Real" in every data row; it matters just for the row that
    // asks for that model and now finds 26 items.
    data::Filter real;
    real.equal(QStringLiteral("banco"), QStringLiteral("Real")).equal(QStringLiteral("numero"), QVariant::fromValue(Decimal(27)));
    QVERIFY(parpbloq.remove(parpbloq.first(real)->id()).ok());

    const SlipModel m = slipModel(env_->db(), account, QStringLiteral("  7 - ") + account);
    QCOMPARE(m.model, model);
    if (model.isEmpty()) {
        QVERIFY2(m.refusal.contains(why), qPrintable(m.refusal));
        // The refusal names the account by its label with the leading blanks removed. The check
        // stops at the hyphen because the account name after it may be empty.
        QVERIFY2(m.refusal.startsWith(QStringLiteral("Banco 7 -")), qPrintable(m.refusal));
        QVERIFY(m.rows.isEmpty());
    } else {
        QVERIFY(m.ok());
        QCOMPARE(m.rows.size(), 27);
        // The rows must come numbered 1 to 27 without gaps, since the printing code pairs them
        // with the items by index.
        for (int k = 0; k < 27; ++k)
            QCOMPARE(m.rows.at(k).numero, k + 1);
    }

    // In the batch a refused model prints nothing and says so.
    slip("11A", today_, today_);
    // The dates are left unset, which means open on both ends, so the slip above is selected
    // whatever the model does.
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;
    messages().answers = {Answer::Yes};
    const PrintOutcome o = printSlipBatch(env_->db(), s, account, QStringLiteral("  1 - ") + account);
    // The same choice of model decides the batch: a refused account gives no job, an accepted one
    // gives the single slip added above.
    QCOMPARE(o, model.isEmpty() ? PrintOutcome::Refused : PrintOutcome::Printed);
    QCOMPARE(sink_.jobs.size(), model.isEmpty() ? 0 : 1);
}

void TstPrintRuns::capitalsPrintInBothWindows()
{
    const qint64 id = slip("11A", today_, today_);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;
    messages().answers = {Answer::Yes};
    QCOMPARE(printSlipBatch(env_->db(), s, QStringLiteral("BRADESCO"), QStringLiteral("  1 - BRADESCO")), PrintOutcome::Printed);
    // The single print asks twice, first about the printer and then whether the slip came out
    // right; the batch above needs one answer.
    messages().answers = {Answer::Yes, Answer::No};
    QCOMPARE(printSlipSingle(env_->db(), id, QStringLiteral("BRADESCO"), QStringLiteral("  1 - BRADESCO"), false),
             PrintOutcome::Printed);
    QCOMPARE(sink_.jobs.size(), 2);
    // Sections 0 to 5 are the first six rows. Whole pages need not agree, because window and batch
    // space the customer's name and CNPJ differently.
    QCOMPARE(sink_.jobs.at(0).page.pageText(0).section(u'\n', 0, 5), sink_.jobs.at(1).page.pageText(0).section(u'\n', 0, 5));
}

// The expected lists follow from the seven titles that duplicataSelection() adds. For customer and
// bank, -1 means no filter.
void TstPrintRuns::duplicataSelection_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("clie");
    QTest::addColumn<int>("banc");
    QTest::addColumn<int>("dates"); // 0: emission from a month ago, the rest open; 1: the defaults; 2: all open
    QTest::addColumn<QStringList>("expected");
    // Company 2's 400A is left out by its company, 500A and 600A by the lower emission bound.
    const QStringList all = {"100A", "100B", "200A", "300A"};
    QTest::newRow("number order, open dates") << int(TitleOrder::Numero) << -1 << -1 << 0 << all;
    // Emission dates lie 10, 5, 5 and 2 days back; 100A and 100B share a day and fall back to
    // number order.
    QTest::newRow("emission order") << int(TitleOrder::Emissao) << -1 << -1 << 0
                                    << QStringList{"300A", "100A", "100B", "200A"};
    // Due dates run from 20 days ago (200A) through yesterday (100B) and today (300A) to 40 days
    // ahead (100A).
    QTest::newRow("due-date order") << int(TitleOrder::Vencimento) << -1 << -1 << 0
                                    << QStringList{"200A", "100B", "300A", "100A"};
    // Customer 15 has three titles, listed by number, and customer 20 follows with one.
    QTest::newRow("customer order") << int(TitleOrder::Cliente) << -1 << -1 << 0
                                    << QStringList{"100A", "100B", "300A", "200A"};
    QTest::newRow("one customer") << int(TitleOrder::Numero) << 20 << -1 << 0 << QStringList{"200A"};
    QTest::newRow("bank code alone") << int(TitleOrder::Numero) << -1 << 2 << 0 << QStringList{"100B", "300A"};
    // Today less 30 days .. today on both ranges: the title due next month stays out.
    QTest::newRow("default dates, both ranges") << int(TitleOrder::Numero) << -1 << -1 << 1
                                                << QStringList{"100B", "200A", "300A"};
    // A title without dates passes only open sides.
    QTest::newRow("every bound open") << int(TitleOrder::Numero) << -1 << -1 << 2
                                      << QStringList{"100A", "100B", "200A", "300A", "500A", "600A"};
}

void TstPrintRuns::duplicataSelection()
{
    QFETCH(int, order);
    QFETCH(int, clie);
    QFETCH(int, banc);
    QFETCH(int, dates);
    QFETCH(QStringList, expected);
    const QDate t = today_;
    dupl("100A", t.addDays(-5), t.addDays(40), 15, 1);   // due next month
    dupl("100B", t.addDays(-5), t.addDays(-1), 15, 2);
    dupl("200A", t.addDays(-2), t.addDays(-20), 20, 1);
    dupl("300A", t.addDays(-10), t, 15, 2);
    dupl("400A", t, t, 15, 2, "10.00", QStringLiteral("  2")); // another company
    dupl("500A", t.addDays(-60), t.addDays(-50), 15, 1); // before every lower bound
    // Without dates this title fails even a range with one bound set, so it shows up just when all
    // four are open.
    dupl("600A", QDate(), QDate(), 15, 1);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.order = TitleOrder(order);
    s.clie = clie;
    s.banc = banc;
    if (dates == 1) {
        // Both ranges run from 30 days ago to today, both ends included: 300A, due today, is still
        // selected.
        s.emissaoFrom = s.vctoFrom = t.addDays(-30);
        s.emissaoTo = s.vctoTo = t;
    } else if (dates == 0) {
        s.emissaoFrom = t.addDays(-30); // an empty upper bound is an open end
    }
    QList<PrintTitle> rows;
    QString error;
    QVERIFY2(selectTitles(env_->db(), s, rows, &error), qPrintable(error));
    // The order is part of the comparison, not just the set of numbers.
    QCOMPARE(numbers(rows), expected);
    for (const PrintTitle &p : rows) {
        QCOMPARE(p.customer.found, true);
        // Account 1 must resolve to company 1's name, although company 2 has an account with the
        // same code.
        QCOMPARE(p.bankName, p.title.banc == 1 ? QStringLiteral("Bradesco Centro") : QStringLiteral("Banco"));
    }
}

// Of five slips two qualify. Each of the others misses on one point: 100B is already issued, 300A
// belongs to another account and 400A to another company.
void TstPrintRuns::slipBatchOffersUnissuedOnly()
{
    const QDate t = today_;
    slip("100A", t, t);
    slip("100B", t, t, 1, true); // issued
    slip("200A", t.addDays(-1), t);
    slip("300A", t, t, 2);       // another account
    slip("400A", t, t, 1, false, 15, QStringLiteral("  2"));
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;
    s.emissaoFrom = s.vctoFrom = t.addDays(-30);
    s.emissaoTo = s.vctoTo = t;
    // The second pass repeats the same selection to show that printing a batch does not remove its
    // slips from the next one.
    for (int run = 0; run < 2; ++run) {
        sink_.jobs.clear();
        messages().clear();
        messages().answers = {Answer::Yes};
        QCOMPARE(printSlipBatch(env_->db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("  1 - Bradesco Centro")),
                 PrintOutcome::Printed);
        // Printed slips stay unissued: the same choice offers them again.
        QCOMPARE(jobTitles(), (QStringList{"Ficha 100A", "Ficha 200A"}));
        // A batch shows one message, the printer question; no confirmation follows the printing.
        QCOMPARE(messages().shown.size(), 1);
        QCOMPARE(messages().shown.first().text, PrinterReady);
        QCOMPARE(messages().shown.first().title, QString());
    }
    // Reads the stored rows back: 100B, added as issued, is still the one marked slip.
    for (const data::Row &r : env_->rows(QStringLiteral("fatura.fichas")))
        QCOMPARE(r.logical(QStringLiteral("emitida")), r.text(QStringLiteral("ficha")).trimmed() == u"100B");

    // No at the question: nothing printed.
    sink_.jobs.clear();
    messages().answers = {Answer::No};
    // Declined is an outcome of its own, apart from Empty and Refused, and leaves the sink without
    // jobs.
    QCOMPARE(printSlipBatch(env_->db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("x")), PrintOutcome::Declined);
    QVERIFY(sink_.jobs.isEmpty());
}

// For due dates the three slips lie 9 days back (100B), 5 days back (200A) and today (100A). By
// emission 200A is the oldest, and the other two share a day and are told apart by number.
void TstPrintRuns::slipOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("clie");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("invoice number") << int(TitleOrder::Numero) << -1 << QStringList{"100A", "100B", "200A"};
    QTest::newRow("emission") << int(TitleOrder::Emissao) << -1 << QStringList{"200A", "100A", "100B"};
    QTest::newRow("due date") << int(TitleOrder::Vencimento) << -1 << QStringList{"100B", "200A", "100A"};
    QTest::newRow("customer") << int(TitleOrder::Cliente) << -1 << QStringList{"200A", "100A", "100B"};
    QTest::newRow("one customer") << int(TitleOrder::Numero) << 20 << QStringList{"100A", "100B"};
}

void TstPrintRuns::slipOrders()
{
    QFETCH(int, order);
    QFETCH(int, clie);
    QFETCH(QStringList, expected);
    const QDate t = today_;
    // 100B is added before 100A, so a result in number order cannot come from the order of
    // insertion.
    slip("100B", t.addDays(-3), t.addDays(-9), 1, false, 20);
    slip("200A", t.addDays(-9), t.addDays(-5), 1, false, 15);
    slip("100A", t.addDays(-3), t, 1, false, 20);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;
    s.clie = clie;
    s.order = TitleOrder(order);
    s.emissaoFrom = s.vctoFrom = t.addDays(-30);
    s.emissaoTo = s.vctoTo = t;
    messages().answers = {Answer::Yes};
    QCOMPARE(printSlipBatch(env_->db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("x")), PrintOutcome::Printed);
    QStringList got;
    // Job titles read "Ficha 100A"; the part after the first blank is the number.
    for (const QString &title : jobTitles())
        got << title.section(u' ', 1);
    QCOMPARE(got, expected);
}

void TstPrintRuns::slipBatchNothingSelected()
{
    // This slip fails twice, by its issued mark and by the customer filter set below.
    slip("100A", today_, today_, 1, true);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    s.banc = 1;
    s.clie = 20; // a customer without slips
    // No answer is queued: with nothing selected the batch shows its notice and does not get as
    // far as the printer question.
    QCOMPARE(printSlipBatch(env_->db(), s, QStringLiteral("Bradesco Centro"), QStringLiteral("x")), PrintOutcome::Empty);
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.first().text, QStringLiteral("Não foi selecionado nenhum registro."));
    QCOMPARE(messages().shown.first().title, QStringLiteral("Atenção!!!"));
    QCOMPARE(messages().shown.first().icon, ui::Messages::Icon::Information);
    QVERIFY(sink_.jobs.isEmpty());
}

void TstPrintRuns::blankSheetBatchWithNothing()
{
    // The window opened with another company selected: the text still names the title's own.
    setDuplicatValues(duplicatValues(QStringLiteral("Outra Empresa SA"), QStringLiteral("/prog"), data::Row()));
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    // With the last argument true the batch goes to a blank sheet, through the report output and
    // not the form sink. An empty selection still sends a preview of one page, without a title
    // block and without the notice the slip batch shows.
    QCOMPARE(printDuplicataBatch(env_->db(), s, true), PrintOutcome::Empty);
    QCOMPARE(output_.sent.size(), 1);
    QCOMPARE(output_.sent.first().kind, reports::RecordingReportOutput::Kind::Preview);
    QCOMPARE(output_.sent.first().pages.pageCount(), 1);
    QVERIFY(!output_.sent.first().pages.pageText(0).contains(QStringLiteral("DUPLICATA")));
    QVERIFY(messages().shown.isEmpty());

    // With a title: its block and the acceptance text naming the title's company.
    dupl("100A", today_, today_);
    // Drops the empty preview, so that first() below is the page with the title.
    output_.sent.clear();
    QCOMPARE(printDuplicataBatch(env_->db(), s, true), PrintOutcome::Printed);
    const QString page = output_.sent.first().pages.pageText(0);
    QVERIFY2(page.contains(QStringLiteral("DUPLICATA Nº 100A")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("José Conceição & Filhos Ltda")));
    QVERIFY(page.contains(QStringLiteral("Bradesco Centro")));
    // simplified() turns line breaks and runs of blanks into single blanks, so the sentence
    // matches wherever the page wraps it.
    QVERIFY(page.simplified().contains(QStringLiteral("pagarei(emos) à Comércio Exemplo Ltda, ou à sua ordem")));
    QVERIFY(!page.contains(QStringLiteral("Outra Empresa SA")));
    QVERIFY(sink_.jobs.isEmpty());
    releaseDuplicatValues();
}

void TstPrintRuns::duplicataBatchLayouts()
{
    dupl("100A", today_, today_);
    dupl("200A", today_, today_, 20);
    TitleSelection s;
    s.empr = QStringLiteral("  1");
    // The batch carries all three continuous layouts. Each pass prints the same two titles again
    // and needs its own queued answer.
    for (const QString &layout : {Zambrelito, Lumbrena, Formcontinuo}) {
        printfix::setLayout(*env_, layout, 2, 60);
        sink_.jobs.clear();
        messages().answers = {Answer::Yes};
        QCOMPARE(printDuplicataBatch(env_->db(), s, false), PrintOutcome::Printed);
        QCOMPARE(jobTitles(), (QStringList{"Duplicata 100A", "Duplicata 200A"}));
        // Zambrelito closes on row 37 and the other two on row 36, the same rows that the page
        // tests check.
        const int closing = layout == Zambrelito ? 37 : 36;
        QCOMPARE(sink_.jobs.first().page.rows(0).size(), closing + 1);
    }
    // The batch never touches the printed mark, and asks nothing after printing.
    for (const data::Row &r : env_->rows(QStringLiteral("fatura.duplicat")))
        QVERIFY(!r.logical(QStringLiteral("emitida")));
    // A layout the window does not carry: a message, no question, nothing printed.
    printfix::setLayout(*env_, QStringLiteral("outra"));
    sink_.jobs.clear();
    messages().clear();
    QCOMPARE(printDuplicataBatch(env_->db(), s, false), PrintOutcome::Refused);
    // The one message is the refusal naming the layout, so the printer question was not put.
    QCOMPARE(messages().shown.size(), 1);
    QVERIFY(messages().lastText().contains(QStringLiteral("\"outra\"")));
    QVERIFY(sink_.jobs.isEmpty());
    // A failing printer is reported, not passed off as printed.
    printfix::setLayout(*env_, Lumbrena);
    sink_.result = false;
    messages().clear();
    // Yes is needed to reach the sink at all; the failure happens after the question.
    messages().answers = {Answer::Yes};
    QCOMPARE(printDuplicataBatch(env_->db(), s, false), PrintOutcome::Failed);
    QVERIFY(messages().lastText().contains(sink_.failure));
    // init() empties the job list but does not touch result, so the recorder must be set back to
    // succeed for the tests that follow.
    sink_.result = true;
}

// Follows one title through three prints, No to the printer, Yes then No, Yes twice, and checks
// the stored mark along the way. Just the last one sets it.
void TstPrintRuns::singlePrintQuestions()
{
    const qint64 id = dupl("100A", today_, today_);
    printfix::setLayout(*env_, Zambrelito);
    // No at the printer question: nothing printed, nothing more asked.
    messages().answers = {Answer::No};
    QCOMPARE(printDuplicataSingle(env_->db(), id, false), PrintOutcome::Declined);
    QVERIFY(sink_.jobs.isEmpty());
    QCOMPARE(messages().shown.size(), 1);
    // The printer question defaults to Yes and the confirmation further down to No, so accepting
    // the defaults prints the form and leaves the title unmarked.
    QCOMPARE(messages().shown.first().defaultAnswer, Answer::Yes);

    // No at the confirmation: printed, not marked.
    messages().clear();
    messages().answers = {Answer::Yes, Answer::No};
    QCOMPARE(printDuplicataSingle(env_->db(), id, false), PrintOutcome::Printed);
    QCOMPARE(sink_.jobs.size(), 1);
    QCOMPARE(messages().shown.size(), 2);
    QCOMPARE(messages().shown.at(1).text, QStringLiteral("A duplicata foi emitida corretamente?"));
    QCOMPARE(messages().shown.at(1).title, QStringLiteral("Atenção !!!"));
    QCOMPARE(messages().shown.at(1).defaultAnswer, Answer::No);
    QVERIFY(!env_->db().table(QStringLiteral("fatura.duplicat")).byId(id)->logical(QStringLiteral("emitida")));
    // The window's columns.
    QCOMPARE(sink_.jobs.first().page.rows(0).at(12).mid(40, 9), QStringLiteral("R$ 100,00"));

    // Yes: stored at once, as another workstation reads it.
    messages().answers = {Answer::Yes, Answer::Yes};
    QCOMPARE(printDuplicataSingle(env_->db(), id, false), PrintOutcome::Printed);
    // A second connection to the same installation cannot see changes still held by the first one,
    // so the mark must really have been stored.
    data::Database other(env_->db().installation());
    QVERIFY(other.table(QStringLiteral("fatura.duplicat")).byId(id)->logical(QStringLiteral("emitida")));

    // The window carries zambrelito alone.
    printfix::setLayout(*env_, Lumbrena);
    sink_.jobs.clear();
    messages().clear();
    // The batch prints this layout, the single print refuses it: what is accepted depends on the
    // caller.
    QCOMPARE(printDuplicataSingle(env_->db(), id, false), PrintOutcome::Refused);
    QVERIFY(sink_.jobs.isEmpty());
    QVERIFY(messages().lastText().contains(QStringLiteral("\"lumbrena\"")));
}

void TstPrintRuns::singlePrintBlankSheet()
{
    const qint64 id = dupl("100A", today_, today_);
    dupl("200A", today_, today_);
    // One answer is enough, because a blank sheet skips the printer question and goes straight to
    // the confirmation.
    messages().answers = {Answer::Yes};
    QCOMPARE(printDuplicataSingle(env_->db(), id, true), PrintOutcome::Printed);
    QCOMPARE(output_.sent.size(), 1);
    const QString page = output_.sent.first().pages.pageText(0);
    QVERIFY(page.contains(QStringLiteral("DUPLICATA Nº 100A")));
    // The second title exists to show that the page is limited to the given id.
    QVERIFY(!page.contains(QStringLiteral("200A")));
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.first().text, QStringLiteral("A duplicata foi emitida corretamente?"));
    // Yes at the confirmation sets the mark on the blank-sheet path too.
    QVERIFY(env_->db().table(QStringLiteral("fatura.duplicat")).byId(id)->logical(QStringLiteral("emitida")));
    QVERIFY(sink_.jobs.isEmpty());
}

void TstPrintRuns::slipSinglePrint()
{
    const qint64 id = slip("100A", today_, today_);
    // "Em branco": the slip's page on a blank sheet, then the confirmation.
    messages().answers = {Answer::Yes};
    QCOMPARE(printSlipSingle(env_->db(), id, QStringLiteral("Bradesco Centro"), QStringLiteral("x"), true),
             PrintOutcome::Printed);
    QCOMPARE(output_.sent.size(), 1);
    // The slip goes out as a print, where the blank-sheet batch of duplicatas opens a preview.
    QCOMPARE(output_.sent.first().kind, reports::RecordingReportOutput::Kind::Print);
    QVERIFY(output_.sent.first().pages.pageText(0).contains(QStringLiteral("100A")));
    QCOMPARE(messages().shown.first().text, QStringLiteral("A ficha foi emitida corretamente?"));
    QVERIFY(env_->db().table(QStringLiteral("fatura.fichas")).byId(id)->logical(QStringLiteral("emitida")));
    QVERIFY(sink_.jobs.isEmpty());

    // "Contínuo", zero amount: 0,00 at item 12 from the window.
    const qint64 zero = printfix::addTitle(*env_, TitleKind::Ficha, QStringLiteral("  1"), QStringLiteral("       200A"),
                                           today_, today_, "0", 15, 1);
    messages().clear();
    messages().answers = {Answer::Yes, Answer::No};
    QCOMPARE(printSlipSingle(env_->db(), zero, QStringLiteral("Bradesco Centro"), QStringLiteral("x"), false),
             PrintOutcome::Printed);
    QCOMPARE(sink_.jobs.size(), 1);
    // The amount is printed because the single print builds the slip as the window does; built for
    // the batch, a zero amount would be blanks.
    QVERIFY(sink_.jobs.first().page.rows(0).at(6).contains(QStringLiteral("0,00")));
    QVERIFY(!env_->db().table(QStringLiteral("fatura.fichas")).byId(zero)->logical(QStringLiteral("emitida")));
    // An account that picks no model: a message naming it, nothing printed, nothing asked.
    sink_.jobs.clear();
    messages().clear();
    // The account is checked before the questions, so no answer is queued and the single message
    // shown is the refusal.
    QCOMPARE(printSlipSingle(env_->db(), zero, QString(), QStringLiteral("  0 - "), false), PrintOutcome::Refused);
    QCOMPARE(messages().shown.size(), 1);
    QVERIFY(sink_.jobs.isEmpty());
}

QTEST_MAIN(TstPrintRuns)
#include "tst_printruns.moc"
