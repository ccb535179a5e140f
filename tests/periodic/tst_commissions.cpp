/*
 * Exercises the settlement of agents' commissions and the printed statement against a freshly
 * seeded database. Comispag collects a selection and opens a Telcomis screen, whose grid edits go
 * to fatura.comissao; Comissao sends the statement to the report output, and statementRows
 * supplies its rows. init stores seven commissions before each test, and their invoice numbers are
 * the expected values in most checks, so changing a seed row affects several tests at once.
 * cleanup drops the installation again.
 */
#include "periodic_fixture.h"

#include "data/database.h"
#include "data/lockmanager.h"
#include "data/table.h"
#include "periodic/comispag.h"
#include "periodic/comissao.h"
#include "reports/output.h"
#include "ui/session.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace fat;
using namespace fat::periodic;
using perfix::day;

// Lets Payment be a column type of a Qt Test data table, as statementSelection_data uses it.
Q_DECLARE_METATYPE(fat::periodic::Payment)

class TstCommissions : public QObject
{
    Q_OBJECT
private slots:
    // Data added here is global: Qt Test runs each test function once per backend row, and a
    // function with its own table once per combination of the two.
    void initTestCase_data() { perfix::addBackendRows(); }
    void init();
    void cleanup();
    void settlementSelection();
    void settlementWritesOnlyTheDate();
    void settlementRowLeavesTheList();
    void settlementNavigation();
    void settlementRefusals();
    void settlementByKeyboard();
    void settlementActivation();
    void statementSelection_data();
    void statementSelection();
    void statementWindow();

private:
    QStringList gridNotas(const Telcomis &t);
    qint64 idOf(const QString &nota, const QString &empr = QStringLiteral("  1"));
    // Made anew by init and dropped by cleanup. It stays null when init skips, which reset
    // accepts.
    std::unique_ptr<perfix::Env> env_;
};

// The skip has to stand in this function because QSKIP returns from the function that holds it.
// Nothing is built for a backend that is not available.
void TstCommissions::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<perfix::Env>(backend);
    env_->company(QStringLiteral("  1"));
    env_->company(QStringLiteral("  2"));
    env_->customer(10, QStringLiteral("Cliente Dez"));
    env_->customer(20, QStringLiteral("Cliente Vinte"));
    env_->agentType(QStringLiteral("REP"), QStringLiteral("Representante"));
    env_->agentType(QStringLiteral("INT"), QStringLiteral("Interno"));
    env_->agent(1, QStringLiteral("Ana"), QStringLiteral("REP"));
    env_->agent(2, QStringLiteral("Bruno"), QStringLiteral("INT"));
    env_->agent(3, QStringLiteral("Carla"));
    const QString one = QStringLiteral("  1"), two = QStringLiteral("  2");
    // For agent 1 in company "  1", number order and date order disagree: 101 is of 10 May and 102
    // of 5 May. The settlement lists them as 101, 102 and the statement as 102, 101, so a wrong
    // sort shows up.
    env_->commission(one, 1, QStringLiteral("101"), 10, day(10, 5), "10.00");
    env_->commission(one, 1, QStringLiteral("102"), 20, day(5, 5), "20.00", day(20, 5));
    // Dated before 01/01/1990, where the settlement's widest period starts, so the settlement
    // leaves it out while a statement with an open start includes it.
    env_->commission(one, 1, QStringLiteral("100"), 10, day(1, 1, 1989), "1.00");
    env_->commission(two, 1, QStringLiteral("201"), 10, day(6, 5), "30.00");
    // Agent 3 has no type and no commission in company "  1", which serves the tests of an empty
    // agent page and of the type filter.
    env_->commission(two, 3, QStringLiteral("301"), 20, day(7, 5), "40.00", day(8, 5));
    env_->commission(one, 2, QStringLiteral("103"), 20, day(9, 5), "50.00");
    env_->commission(one, 9, QStringLiteral("900"), 20, day(9, 5), "60.00"); // no such agent
    ui::Session::instance().selectCompany(one);
}

void TstCommissions::cleanup() { env_.reset(); }

// Reads column 0 from top to bottom, so a comparison checks the order of the rows as well as their
// presence. The blanks of the ten-position number are trimmed.
QStringList TstCommissions::gridNotas(const Telcomis &t)
{
    QStringList out;
    for (int r = 0; r < t.grid()->rowCount(); ++r)
        out << t.grid()->item(r, 0)->text().trimmed();
    return out;
}

// Invoice numbers are not a key by themselves, so the company is compared too, with its leading
// blanks. The result is 0 when no row matches.
qint64 TstCommissions::idOf(const QString &nota, const QString &empr)
{
    for (const data::Row &r : env_->env().rows(QStringLiteral("fatura.comissao")))
        if (r.text(QStringLiteral("nota")).trimmed() == nota && r.text(QStringLiteral("empr")) == empr)
            return r.id();
    return 0;
}

void TstCommissions::settlementSelection()
{
    auto *w = new Comispag;
    w->openWork();
    // The main toolbar is disabled while this window is open and comes back with close, checked at
    // the end. The statement window behaves differently.
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    QVERIFY(w->emitini()->date().isNull() && w->emitfim()->date().isNull());
    QCOMPARE(w->comissionado()->itemText(0), QStringLiteral("<Todos os comissionados>"));
    QCOMPARE(w->comissionado()->itemText(1), QStringLiteral("   1 - Ana"));
    // Option 3 lists paid and unpaid commissions alike; option 1, used further down, lists the
    // paid ones.
    w->option(3)->setChecked(true);
    QTest::mouseClick(w->video(), Qt::LeftButton);
    // Empty dates become the widest period, and the boxes show it.
    QCOMPARE(w->emitini()->text(), QStringLiteral("01/01/1990"));
    QCOMPARE(w->emitfim()->text(), QStringLiteral("31/12/2999"));
    Telcomis *t = w->lastScreen();
    QVERIFY(t);
    QCOMPARE(t->agentCode()->text(), QStringLiteral("1"));
    QCOMPARE(t->agentName()->text(), QStringLiteral("Ana"));
    // The company's rows of the agent, in invoice order; another company's never.
    QCOMPARE(gridNotas(*t), (QStringList{"101", "102"}));
    QCOMPARE(t->grid()->item(0, 1)->text(), QStringLiteral("Cliente Dez"));
    QCOMPARE(t->grid()->item(1, 5)->text(), QStringLiteral("20,00"));
    // The row's colour tells its state: white for 101, which has no payment date, and light blue
    // for the paid 102. Later tests wait for this colour to know that a payment date was taken.
    QCOMPARE(t->grid()->item(0, 0)->background().color(), QColor(255, 255, 255));
    QCOMPARE(t->grid()->item(1, 0)->background().color(), QColor(202, 238, 255));
    // The default "Pagas" keeps only the paid ones.
    w->option(1)->setChecked(true);
    QTest::mouseClick(w->video(), Qt::LeftButton);
    QCOMPARE(gridNotas(*w->lastScreen()), QStringList{"102"});
    // The agent of another company only still passes, with an empty list.
    w->lastScreen()->move(4);
    QCOMPARE(w->lastScreen()->agentCode()->text(), QStringLiteral("3"));
    QVERIFY(gridNotas(*w->lastScreen()).isEmpty());
    w->close();
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    delete w;
}

// An edit must write the edited column alone. If the screen wrote back the whole row it had
// loaded, the 99.99 stored meanwhile by the second connection would fall back to 10.00.
void TstCommissions::settlementWritesOnlyTheDate()
{
    SettlementSelection s;
    s.empr = QStringLiteral("  1");
    s.emitini = day(1, 1, 1990);
    s.emitfim = day(31, 12, 2999);
    s.payment = Payment::All;
    // The screen is built straight from a selection, without the Comispag window, so each field of
    // the selection is under the test's control.
    Telcomis t(env_->db(), s);
    QCOMPARE(gridNotas(t), (QStringList{"101", "102"}));
    // Another station changes the row's amount while the screen shows it.
    const qint64 id = idOf(QStringLiteral("101"));
    {
        // A second Database on the same root plays the other station. It lives only in this block,
        // so it is gone before the edit on the screen.
        data::Database other(data::Installation::atRoot(env_->env().root()));
        data::Row r;
        r.setId(id);
        r.set(QStringLiteral("valor"), QVariant::fromValue(perfix::dec("99.99")));
        QVERIFY(other.table(QStringLiteral("fatura.comissao")).update(r).ok());
    }
    // Code that asks for the current database must get the test's own connection here, not the one
    // that ended with the block.
    data::Database::setCurrent(&env_->db());
    // A two-digit year is read in the run's window.
    t.grid()->item(0, 6)->setText(QStringLiteral("25/5/26"));
    // The macro repeats the comparison while events run, since the grid may be refreshed only
    // after setText has returned.
    QTRY_COMPARE(t.grid()->item(0, 0)->background().color(), QColor(202, 238, 255));
    auto stored = env_->db().table(QStringLiteral("fatura.comissao")).byId(id);
    QCOMPARE(stored->date(QStringLiteral("datapag")), day(25, 5));
    QCOMPARE(stored->decimal(QStringLiteral("valor")), perfix::dec("99.99"));
    // The row on screen was read again after the write, so the other station's amount appears
    // although only the date was typed.
    QCOMPARE(t.grid()->item(0, 5)->text(), QStringLiteral("99,99"));
    // Clearing it makes the commission unpaid again.
    t.grid()->item(0, 6)->setText(QString());
    QTRY_COMPARE(t.grid()->item(0, 0)->background().color(), QColor(255, 255, 255));
    stored = env_->db().table(QStringLiteral("fatura.comissao")).byId(id);
    QVERIFY(!stored->date(QStringLiteral("datapag")).isValid());
    // The logical column paga has to follow the date: removing the date must also leave paga
    // false.
    QCOMPARE(stored->logical(QStringLiteral("paga")), false);
    QVERIFY(env_->messages().shown.isEmpty());
}

// After a write the row is measured against the selection again. Paying 101 takes it off the list
// of unpaid ones, and moving 102 to 1 June takes it out of May.
void TstCommissions::settlementRowLeavesTheList()
{
    SettlementSelection s;
    s.empr = QStringLiteral("  1");
    s.emitini = day(1, 5);
    s.emitfim = day(31, 5);
    s.payment = Payment::Unpaid;
    Telcomis t(env_->db(), s);
    QCOMPARE(gridNotas(t), QStringList{"101"});
    t.grid()->item(0, 6)->setText(QStringLiteral("01/06/2026"));
    QTRY_VERIFY(gridNotas(t).isEmpty());
    // Moving the emission out of the period does the same for a row of "Todas".
    s.payment = Payment::All;
    Telcomis all(env_->db(), s);
    // 101 is listed although it was just paid, because this selection takes both states and its
    // emission date is still in May.
    QCOMPARE(gridNotas(all), (QStringList{"101", "102"}));
    all.grid()->item(1, 2)->setText(QStringLiteral("01/06/2026"));
    QTRY_COMPARE(gridNotas(all), QStringList{"101"});
    QCOMPARE(env_->db().table(QStringLiteral("fatura.comissao")).byId(idOf(QStringLiteral("102")))->date(QStringLiteral("emissao")),
             day(1, 6));
}

// Moving past either end leaves the same agent on screen and shows a short notice; it neither
// wraps around nor empties the grid.
void TstCommissions::settlementNavigation()
{
    SettlementSelection s;
    s.empr = QStringLiteral("  1");
    s.emitini = day(1, 1, 1990);
    s.emitfim = day(31, 12, 2999);
    s.payment = Payment::All;
    // With one agent in the range both directions hit an end at once, so the two notices can be
    // tested from the same page.
    s.vendini = s.vendfim = 2;
    Telcomis one(env_->db(), s);
    QCOMPARE(one.agentCount(), 1);
    QTest::mouseClick(one.button(QStringLiteral("Anterior")), Qt::LeftButton);
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Início - Comissão"));
    QCOMPARE(env_->messages().shown.last().seconds, 2);
    QTest::mouseClick(one.button(QStringLiteral("Posterior")), Qt::LeftButton);
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Fim - Comissão"));
    QCOMPARE(one.agentCode()->text(), QStringLiteral("2"));
    QCOMPARE(gridNotas(one), QStringList{"103"});
    s.vendini = 1;
    s.vendfim = 9999;
    Telcomis every(env_->db(), s);
    // Agents 1, 2 and 3 are counted. Agent 9 lies within the range and has a commission, but no
    // agent row, so it gets no page.
    QCOMPARE(every.agentCount(), 3);
    QTest::mouseClick(every.button(QStringLiteral("Posterior")), Qt::LeftButton);
    QCOMPARE(every.agentCode()->text(), QStringLiteral("2"));
    QTest::mouseClick(every.button(QStringLiteral("Ultimo")), Qt::LeftButton);
    QCOMPARE(every.agentCode()->text(), QStringLiteral("3"));
    QTest::mouseClick(every.button(QStringLiteral("Primeiro")), Qt::LeftButton);
    QCOMPARE(every.agentCode()->text(), QStringLiteral("1"));
}

// Three edits that cannot be stored: the row is locked, the row is gone, the text is no date. In
// each the grid must return to what the database holds.
void TstCommissions::settlementRefusals()
{
    SettlementSelection s;
    s.empr = QStringLiteral("  1");
    s.emitini = day(1, 1, 1990);
    s.emitfim = day(31, 12, 2999);
    s.payment = Payment::All;
    Telcomis t(env_->db(), s);
    // With a single try the locked row is refused straight away instead of after repeated
    // attempts.
    env_->db().locks().setTries(1);
    // Another station holds the row: nothing is written and the stored date shows again.
    const qint64 id = idOf(QStringLiteral("101"));
    {
        // The lock is held by another process, as another station would hold it. The holder lives
        // only in this block, so the later edits do not meet the lock.
        fattest::HelperProcess holder = env_->env().holdRowLock(QStringLiteral("fatura.comissao"), id);
        QVERIFY(holder);
        t.grid()->item(0, 6)->setText(QStringLiteral("25/05/2026"));
        // The message is compared without waiting, since it is given while setText runs. The
        // cell's old text returns later, which is why the next check polls.
        QCOMPARE(env_->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QTRY_COMPARE(t.grid()->item(0, 6)->text(), QString());
    }
    QVERIFY(!env_->db().table(QStringLiteral("fatura.comissao")).byId(id)->date(QStringLiteral("datapag")).isValid());
    // A row deleted elsewhere meanwhile is reported, not passed as written.
    QVERIFY(env_->db().table(QStringLiteral("fatura.comissao")).remove(idOf(QStringLiteral("102"))).ok());
    // Row 1 still shows 102, whose record was removed just above. After the message the grid is
    // read anew and keeps only 101.
    t.grid()->item(1, 6)->setText(QStringLiteral("26/05/2026"));
    QVERIFY(env_->messages().lastText().startsWith(QStringLiteral("A comissão não foi gravada.")));
    QTRY_COMPARE(gridNotas(t), QStringList{"101"});
    // A text that is no date.
    t.grid()->item(0, 2)->setText(QStringLiteral("32/13/2026"));
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Data inválida: 32/13/2026"));
    QTRY_COMPARE(t.grid()->item(0, 2)->text(), QStringLiteral("10/05/2026"));
}

// The other tests set cell texts directly; this one goes through the cell editor, so it also
// covers the commit made when the cell loses the focus.
void TstCommissions::settlementByKeyboard()
{
    SettlementSelection s;
    s.empr = QStringLiteral("  1");
    s.emitini = day(1, 1, 1990);
    s.emitfim = day(31, 12, 2999);
    s.payment = Payment::All;
    Telcomis t(env_->db(), s);
    // Key events and focusWidget need an active window, so the screen has to be shown and
    // activated first.
    QVERIFY(fattest::showActive(&t));
    t.grid()->setFocus();
    t.grid()->setCurrentCell(0, 6);
    // F2 opens the cell's editor; Tab leaves the cell, which writes it.
    QTest::keyClick(t.grid(), Qt::Key_F2);
    // The open editor is a separate widget that takes the focus. If the focus were still on the
    // grid, F2 would have opened nothing and the keys would go astray.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != t.grid());
    QTest::keyClicks(editor, QStringLiteral("25/05/2026"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(t.grid()->item(0, 0)->background().color(), QColor(202, 238, 255));
    QCOMPARE(env_->db().table(QStringLiteral("fatura.comissao")).byId(idOf(QStringLiteral("101")))->date(QStringLiteral("datapag")),
             day(25, 5));
    // The amounts cannot be typed into.
    QVERIFY(!(t.grid()->item(0, 5)->flags() & Qt::ItemIsEditable));
}

// Returning to the selection window resets two things together: its list goes to the first entry
// and the open screen to its first agent.
void TstCommissions::settlementActivation()
{
    Comispag w;
    w.openWork();
    QVERIFY(fattest::showActive(&w));
    w.option(3)->setChecked(true);
    w.comissionado()->setCurrentIndex(0);
    // Called directly where other tests click the video button; it too must leave a result screen
    // behind.
    w.opcao_impressao(true);
    Telcomis *t = w.lastScreen();
    QVERIFY(t);
    t->move(4);
    // From agent 1, move(4) goes to the last of the three agents, so the later return to agent 1
    // is a visible change.
    QCOMPARE(t->agentCode()->text(), QStringLiteral("3"));
    w.comissionado()->setCurrentIndex(2);
    QVERIFY(fattest::showActive(t));
    // Back in the selection window: its pick on the first entry, the screen on the first agent.
    QVERIFY(fattest::showActive(&w));
    QCOMPARE(w.comissionado()->currentIndex(), 0);
    QCOMPARE(t->agentCode()->text(), QStringLiteral("1"));
    // Only the agent is reset. The start date, filled in when the empty period was widened to
    // 01/01/1990, and the chosen option stay.
    QCOMPARE(w.emitini()->date(), day(1, 1, 1990));
    QVERIFY(w.option(3)->isChecked());
    t->close();
}

void TstCommissions::statementSelection_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Zero for clie or vend and an empty tipo mean no restriction.
    QTest::addColumn<int>("clie");
    QTest::addColumn<int>("vend");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Payment>("payment");
    QTest::addColumn<QStringList>("notas");
    // With all of May the order is agent, date, number: agent 1 gives 102 (5 May), 201 (6 May) and
    // 101 (10 May), then agent 2 gives 103 and agent 3 gives 301.
    const QDate a = day(1, 5), b = day(31, 5);
    // Every company, by agent, emission date and invoice; the missing agent never.
    QTest::newRow("all") << a << b << 0 << 0 << QString() << Payment::All << QStringList{"102", "201", "101", "103", "301"};
    QTest::newRow("paid") << a << b << 0 << 0 << QString() << Payment::Paid << QStringList{"102", "301"};
    QTest::newRow("unpaid") << a << b << 0 << 0 << QString() << Payment::Unpaid << QStringList{"201", "101", "103"};
    QTest::newRow("customer") << a << b << 20 << 0 << QString() << Payment::All << QStringList{"102", "103", "301"};
    QTest::newRow("agent") << a << b << 0 << 1 << QString() << Payment::All << QStringList{"102", "201", "101"};
    QTest::newRow("type and paid") << a << b << 0 << 0 << QStringLiteral("REP") << Payment::Paid << QStringList{"102"};
    QTest::newRow("type leaves out the untyped") << a << b << 0 << 0 << QStringLiteral("INT") << Payment::All << QStringList{"103"};
    // Both bounds belong to the period: 102 of the 5th and 103 of the 9th stay, while 101 of the
    // 10th falls out.
    QTest::newRow("first and last day") << day(5, 5) << day(9, 5) << 0 << 0 << QString() << Payment::All
                                        << QStringList{"102", "201", "103", "301"};
    // An invalid start date sets no lower bound at all, so even the commission of 1989 appears,
    // unlike in the settlement.
    QTest::newRow("open start") << QDate() << day(5, 5) << 0 << 1 << QString() << Payment::All << QStringList{"100", "102"};
    // A reversed period is an empty result, not an error: statementRows must still return true.
    QTest::newRow("start after end") << b << a << 0 << 0 << QString() << Payment::All << QStringList{};
}

// Calls the query behind the statement directly, so neither the window nor the page layout takes
// part.
void TstCommissions::statementSelection()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, clie);
    QFETCH(int, vend);
    QFETCH(QString, tipo);
    QFETCH(Payment, payment);
    QFETCH(QStringList, notas);
    StatementSelection s;
    s.dataini = from;
    s.datafim = to;
    s.clie = clie;
    s.vend = vend;
    s.tipo = tipo;
    s.payment = payment;
    reports::Dataset d;
    QString error;
    QVERIFY2(statementRows(env_->db(), s, d, &error), qPrintable(error));
    QStringList got;
    for (const reports::Row &r : d.rows)
        got << r.value(QStringLiteral("nota")).toString().trimmed();
    QCOMPARE(got, notas);
}

void TstCommissions::statementWindow()
{
    // The recorder takes the place of the real output, so the pages can be read as text and
    // nothing reaches a screen or printer.
    reports::RecordingReportOutput out;
    reports::ReportOutput::install(&out);
    auto *w = new Comissao;
    w->openWork();
    // The toolbar stays enabled while it is open.
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    QCOMPARE(w->dataini()->date(), QDate::currentDate().addDays(-30));
    QCOMPARE(w->tipo()->itemText(1), QStringLiteral("INT - Interno"));
    w->dataini()->setDate(day(1, 5));
    w->datafim()->setDate(day(31, 5));
    w->option(3)->setChecked(true);
    // The types are listed by code after the first entry, so INT is entry 1 and REP entry 2.
    // Choosing REP keeps Ana and leaves out Bruno.
    w->tipo()->setCurrentIndex(2);
    QTest::mouseClick(w->video(), Qt::LeftButton);
    QTest::mouseClick(w->relatorio(), Qt::LeftButton);
    QCOMPARE(out.sent.size(), 2);
    QCOMPARE(out.sent.at(0).kind, reports::RecordingReportOutput::Kind::Preview);
    QCOMPARE(out.sent.at(1).kind, reports::RecordingReportOutput::Kind::Print);
    const QString page = out.sent.at(0).pages.pageText(0);
    QVERIFY(page.contains(QStringLiteral("Comissionado:    1 - Ana")));
    QVERIFY(page.contains(QStringLiteral("Cliente Vinte")));
    QVERIFY(!page.contains(QStringLiteral("Bruno")));
    QVERIFY(page.contains(QStringLiteral("Total geral:")));
    QVERIFY(page.contains(QStringLiteral("30,00")));
    // Resetting the lists returns the type to its first entry but must not touch the period typed
    // by the user.
    w->resetLists();
    QCOMPARE(w->tipo()->currentIndex(), 0);
    QCOMPARE(w->dataini()->date(), day(1, 5));
    // An empty result still runs the layout.
    w->dataini()->setDate(day(1, 1, 2000));
    w->datafim()->setDate(day(2, 1, 2000));
    QTest::mouseClick(w->video(), Qt::LeftButton);
    QCOMPARE(out.sent.size(), 3);
    QVERIFY(env_->messages().shown.isEmpty());
    w->close();
    delete w;
    // The recorder is a local object, so the output has to forget its address before the function
    // ends.
    reports::ReportOutput::install(nullptr);
}

FAT_WINDOW_TEST_MAIN(TstCommissions)
#include "tst_commissions.moc"
