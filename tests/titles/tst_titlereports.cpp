/*
 * Checks the printed lists of titles issued, for both title kinds, at three levels: the rows a
 * selection reads, the window that starts a report, and the finished page text. For each test and
 * backend, init() builds a fresh database, installs a recording report output and stores the same
 * seven titles per kind. The expectations in selection_data(), the window test and the page
 * comparison all depend on those rows. cleanup() takes the global hooks out again before the
 * database goes. A change to a title in addTitles() therefore has to be carried through the
 * expected lists and the golden texts.
 */
#include "print_fixture.h"

#include "reports/output.h"
#include "shell/windowregistry.h"
#include "titles/rduplica.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace fat;
using namespace fat::titles;
using documents::TitleKind;
using printfix::day;

// The test tables carry the order in a typed column, so addColumn and QFETCH need TitleOrder to be
// known to the meta-type system.
Q_DECLARE_METATYPE(fat::titles::TitleOrder)

class TstTitleReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void selection_data();
    void selection();
    void linksOwnCompanysAccount();
    void windowRunsEachLayout();
    void rightCheckedAtOpening();
    void pages_data();
    void pages();

private:
    // Stores the shared set of titles for one kind; init() calls it once per kind, so both kinds
    // hold the same numbers.
    void addTitles(TitleKind kind);
    // Runs the report query for a selection and reduces the result to its title numbers, in the
    // order read.
    QStringList numbers(const TitleSelection &s);

    // Owns the test database and the recorded messages. It is made anew in init(), so nothing a
    // test writes reaches the next one.
    std::unique_ptr<fattest::WindowTestEnv> env_;
    // Receives previews and prints in place of a screen or printer. It outlives the single tests,
    // so init() has to empty its list.
    reports::RecordingReportOutput output_;
    // Plain widgets registered as the menu bar and main toolbar, so that a test can read from
    // isEnabled() what an open work window blocks.
    QWidget menuBar_, toolbar_;
};

// Global rows: QtTest repeats the test functions, with their own data rows, once for each backend
// named here.
void TstTitleReports::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TstTitleReports::init()
{
    QFETCH_GLOBAL(QString, backend);
    // Skips before the environment is made, so a machine without the PostgreSQL variable does not
    // attempt that backend at all.
    if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<fattest::WindowTestEnv>(backend);
    // Only the address is handed over; cleanup() installs null again so that the global hook does
    // not keep pointing at this object.
    reports::ReportOutput::install(&output_);
    output_.sent.clear();
    // Clears what an earlier test left in the global window state before the two targets are set;
    // cleanup() resets it as well.
    ui::WorkWindows::instance().reset();
    ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar_);
    ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar_);
    printfix::addCompany(*env_, QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
    printfix::addCompany(*env_, QStringLiteral("  2"), QStringLiteral("Outra Empresa SA"));
    // Account codes belong to a company: company 1 has 1 and 3, company 2 has 2. Code 2 is missing
    // from company 1 on purpose of the account tests, which use a title of company 1 that carries
    // it.
    printfix::addBank(*env_, QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
    printfix::addBank(*env_, QStringLiteral("  1"), 3, QStringLiteral("Banco"));
    printfix::addBank(*env_, QStringLiteral("  2"), 2, QStringLiteral("Itaú Outra"));
    // Codes 2 and 15 tell number order from text order: by number 2 comes first, while unpadded
    // text would put "15" before "2".
    printfix::addCustomer(*env_, 15, printfix::sampleCustomer());
    fat::titles::PrintCustomer two;
    two.nome = QStringLiteral("Ana Dois");
    printfix::addCustomer(*env_, 2, two);
    // The report window is constructed with a title kind alone, so the company it lists comes from
    // the session. The direct queries name their company in the selection instead.
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
    addTitles(TitleKind::Duplicata);
    addTitles(TitleKind::Ficha);
}

// The output hook and the window state are released while the environment still exists; the
// database goes last.
void TstTitleReports::cleanup()
{
    reports::ReportOutput::install(nullptr);
    ui::WorkWindows::instance().reset();
    env_.reset();
}

// Issue bounds 01/05..31/05, due bounds 01/06..30/06 (2026) select 100A, 101A, 102A, 105A.
void TstTitleReports::addTitles(TitleKind kind)
{
    const QString one = QStringLiteral("  1");
    // Numbers are padded on the left to 11 characters, as in "       100A". The dates are issue
    // then due, each given as day and month, and the last two numbers are customer and account.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       100A"), day(10, 5), day(10, 6), "100.00", 15, 1);
    // On both lower and upper bounds.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       101A"), day(1, 5), day(30, 6), "200.50", 2, 3, true);
    // Same due date as 100A, stored before it would sort by id.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       102A"), day(20, 5), day(10, 6), "3.25", 2, 1);
    // Issued 30/04, one day before the lower issue bound, with a due date inside its range: only
    // the issue bound can keep it out.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       103A"), day(30, 4), day(10, 6), "7.00", 15, 1);
    // The opposite case: issued inside the range and due 01/07, one day past the upper due bound.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       104A"), day(10, 5), day(1, 7), "8.00", 15, 1);
    // The code of the other company's account.
    printfix::addTitle(*env_, kind, one, QStringLiteral("       105A"), day(11, 5), day(11, 6), "9.00", 2, 2);
    // Its dates fit both ranges, so nothing but the company keeps it out of the lists for company
    // 1.
    printfix::addTitle(*env_, kind, QStringLiteral("  2"), QStringLiteral("       106A"), day(10, 5), day(10, 6), "1.00", 15, 2);
}

QStringList TstTitleReports::numbers(const TitleSelection &s)
{
    reports::Dataset d;
    QString error;
    // The error text goes to the test log, because the caller compares only the returned list and
    // could not show why a read failed.
    if (!readTitleReport(env_->db(), s, d, &error))
        qWarning("%s", qPrintable(error));
    QStringList out;
    // The first column is the title number for either kind, so taking it by position avoids naming
    // the kind's own field. Trimming removes the padding, which lets the expected lists say
    // "100A".
    for (const reports::Row &r : d.rows)
        out << r.value(d.columns.first()).toString().trimmed();
    return out;
}

// Each row changes one thing against the full selection of 100A, 101A, 102A and 105A. For the
// customer and the account, -1 stands for no filter; an invalid QDate leaves that bound open.
void TstTitleReports::selection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("emisFrom");
    QTest::addColumn<QDate>("emisTo");
    QTest::addColumn<QDate>("vctoFrom");
    QTest::addColumn<QDate>("vctoTo");
    QTest::addColumn<int>("clie");
    QTest::addColumn<int>("banc");
    QTest::addColumn<TitleOrder>("order");
    QTest::addColumn<QStringList>("expected");
    const QDate e0 = day(1, 5), e1 = day(31, 5), v0 = day(1, 6), v1 = day(30, 6);
    for (int kind : {0, 1}) {
        const QByteArray k = kind == 0 ? "dupl " : "ficha ";
        QTest::newRow(k + "both ranges, bounds listed, other company never")
            << kind << e0 << e1 << v0 << v1 << -1 << -1 << TitleOrder::Numero
            << QStringList{"100A", "101A", "102A", "105A"};
        // Issue dates are 01/05 for 101A, 10/05 for 100A, 11/05 for 105A and 20/05 for 102A, which
        // gives an order unlike the number order.
        QTest::newRow(k + "issue date, then number")
            << kind << e0 << e1 << v0 << v1 << -1 << -1 << TitleOrder::Emissao
            << QStringList{"101A", "100A", "105A", "102A"};
        // 100A and 102A are both due 10/06, so their number decides; 105A follows on 11/06 and
        // 101A on 30/06.
        QTest::newRow(k + "equal due dates by number")
            << kind << e0 << e1 << v0 << v1 << -1 << -1 << TitleOrder::Vencimento
            << QStringList{"100A", "102A", "105A", "101A"};
        // Customer 2 has 101A, 102A and 105A, listed by number, and customer 15 has 100A. Sorting
        // the codes as plain text would put 100A first.
        QTest::newRow(k + "customer code, then number")
            << kind << e0 << e1 << v0 << v1 << -1 << -1 << TitleOrder::Cliente
            << QStringList{"101A", "102A", "105A", "100A"};
        QTest::newRow(k + "customer") << kind << e0 << e1 << v0 << v1 << 15 << -1 << TitleOrder::Numero
                                      << QStringList{"100A"};
        QTest::newRow(k + "bank") << kind << e0 << e1 << v0 << v1 << -1 << 1 << TitleOrder::Numero
                                  << QStringList{"100A", "102A"};
        // 105A belongs to company 1 and carries code 2. 106A has the same code but belongs to
        // company 2, so it must stay out.
        QTest::newRow(k + "bank code of another company's account")
            << kind << e0 << e1 << v0 << v1 << -1 << 2 << TitleOrder::Numero << QStringList{"105A"};
        // Reversed bounds give an empty list; they are not swapped into order.
        QTest::newRow(k + "issue start after end") << kind << e1 << e0 << v0 << v1 << -1 << -1 << TitleOrder::Numero
                                                   << QStringList{};
        QTest::newRow(k + "due start after end") << kind << e0 << e1 << v1 << v0 << -1 << -1 << TitleOrder::Numero
                                                 << QStringList{};
        // With no lower issue bound 103A of 30/04 comes in, and with no upper due bound 104A of
        // 01/07 does, so all six titles of company 1 are listed.
        QTest::newRow(k + "empty bounds are open") << kind << QDate() << e1 << v0 << QDate() << -1 << -1
                                                   << TitleOrder::Numero
                                                   << QStringList{"100A", "101A", "102A", "103A", "104A", "105A"};
    }
}

void TstTitleReports::selection()
{
    QFETCH(int, kind);
    QFETCH(QDate, emisFrom);
    QFETCH(QDate, emisTo);
    QFETCH(QDate, vctoFrom);
    QFETCH(QDate, vctoTo);
    QFETCH(int, clie);
    QFETCH(int, banc);
    QFETCH(TitleOrder, order);
    QFETCH(QStringList, expected);
    // The company is fixed to 1 for every row, which is what makes 106A a check on the company
    // filter.
    TitleSelection s;
    s.kind = kind == 0 ? TitleKind::Duplicata : TitleKind::Ficha;
    s.empr = QStringLiteral("  1");
    s.emissaoFrom = emisFrom;
    s.emissaoTo = emisTo;
    s.vctoFrom = vctoFrom;
    s.vctoTo = vctoTo;
    s.clie = clie;
    s.banc = banc;
    s.order = order;
    QCOMPARE(numbers(s), expected);
}

// Looks at the joined columns rather than the row choice. With no dates set, company 1 and account
// 2 leave one title, 105A of customer 2.
void TstTitleReports::linksOwnCompanysAccount()
{
    TitleSelection s;
    s.kind = TitleKind::Ficha;
    s.empr = QStringLiteral("  1");
    s.banc = 2;
    reports::Dataset d;
    QVERIFY(readTitleReport(env_->db(), s, d));
    // Pins the names and order of the first seven columns only; banco and nome are then read by
    // name.
    QCOMPARE(d.columns.mid(0, 7), (QStringList{"ficha", "emissao", "vcto", "clie", "valor", "nota", "banc"}));
    QCOMPARE(d.size(), 1);
    // Company 1 has no account 2: no bank name, never company 2's "Itaú Outra".
    QCOMPARE(d.rows.first().value(QStringLiteral("banco")).toString(), QString());
    QCOMPARE(d.rows.first().value(QStringLiteral("nome")).toString(), QStringLiteral("Ana Dois"));
}

// Drives the window as a user would, for both kinds and all four orders, and reads the result from
// the recording output. A new window is made per kind, so no choice carries over from one to the
// other.
void TstTitleReports::windowRunsEachLayout()
{
    for (const TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha}) {
        // Emptied per kind, because the count of exactly one report after the first click depends
        // on it.
        output_.sent.clear();
        env_->messages().clear();
        Rduplica w(kind);
        w.openWork();
        QVERIFY(fattest::showActive(&w));
        // An open report window blocks the menu bar but leaves the toolbar usable; closing it
        // below gives the menu bar back.
        QVERIFY(!menuBar_.isEnabled());
        QVERIFY(toolbar_.isEnabled());
        const bool dupl = kind == TitleKind::Duplicata;
        QCOMPARE(w.tabs()->tabText(0), dupl ? QStringLiteral("Duplicatas emitidas") : QStringLiteral("Fichas de compensação emitidas"));
        QCOMPARE(w.form()->orders()->itemText(0), dupl ? QStringLiteral("Número de duplicata") : QStringLiteral("Número de ficha"));
        QCOMPARE(w.previewButton()->toolTip(), QStringLiteral("Relatório no video"));
        QCOMPARE(w.printButton()->toolTip(), QStringLiteral("Imprime relatório"));
        // The company's accounts only.
        QStringList banks;
        for (int k = 0; k < w.banks()->count(); ++k)
            banks << w.banks()->itemText(k);
        QCOMPARE(banks, (QStringList{"<Todos os bancos>", "  1 - Bradesco Centro", "  3 - Banco"}));
        QCOMPARE(w.form()->customers()->itemText(1), QStringLiteral("     2 - Ana Dois"));
        // Default dates: nothing of May 2026 is in the last 30 days of today, so no rows and no message.
        QTest::mouseClick(w.previewButton(), Qt::LeftButton);
        QCOMPARE(output_.sent.size(), 1);
        QCOMPARE(output_.sent.last().kind, reports::RecordingReportOutput::Kind::Preview);
        QVERIFY(!output_.sent.last().pages.pageText(0).contains(QStringLiteral("101A")));
        QVERIFY(env_->messages().shown.isEmpty());

        w.form()->emissaoFrom()->setDate(day(1, 5));
        w.form()->emissaoTo()->setDate(day(31, 5));
        w.form()->vctoFrom()->setDate(day(1, 6));
        w.form()->vctoTo()->setDate(day(30, 6));
        const QStringList titles = dupl ? QStringList{"Duplicatas emitidas por número", "Duplicatas emitidas por data de emissão",
                                                      "Duplicatas emitidas por data de vencimento", "Duplicatas emitidas por cliente"}
                                        : QStringList{"Fichas de compensação emitidas por número",
                                                      "Fichas de compensação emitidas por data de emissão",
                                                      "Fichas de compensação emitidas por data de vencimento",
                                                      "Fichas de compensação emitidas por cliente"};
        // The order index picks the title and also the button: 0 and 2 go to preview, 1 and 3 to
        // print, so both ways out are covered without running eight combinations.
        for (int order = 0; order < 4; ++order) {
            // The three lists are chosen again in every pass, since coming back to the window puts
            // them on their first entry. The dates stay and are set once, before the loop.
            w.form()->orders()->setCurrentIndex(order);
            w.form()->customers()->setCurrentIndex(1);
            w.banks()->setCurrentIndex(1);
            QTest::mouseClick(order % 2 ? w.printButton() : w.previewButton(), Qt::LeftButton);
            const auto &sent = output_.sent.last();
            QCOMPARE(sent.kind, order % 2 ? reports::RecordingReportOutput::Kind::Print
                                          : reports::RecordingReportOutput::Kind::Preview);
            QCOMPARE(sent.pages.title, titles.at(order));
            // Customer 2 and account 1: 102A alone.
            QVERIFY(sent.pages.pageText(0).contains(QStringLiteral("102A")));
            QVERIFY(!sent.pages.pageText(0).contains(QStringLiteral("101A")));
            // The preview closed: the window is active again, lists first, dates kept.
            QWidget other;
            // Activating another window and then this one imitates the return from a preview, and
            // that activation is what resets the lists.
            QVERIFY(fattest::showActive(&other));
            QVERIFY(fattest::showActive(&w));
            QCOMPARE(w.form()->orders()->currentIndex(), 0);
            QCOMPARE(w.form()->customers()->currentIndex(), 0);
            QCOMPARE(w.banks()->currentIndex(), 0);
            QCOMPARE(w.form()->emissaoFrom()->text(), QStringLiteral("01/05/2026"));
            QCOMPARE(w.form()->vctoTo()->text(), QStringLiteral("30/06/2026"));
        }
        QVERIFY(env_->messages().shown.isEmpty());
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        QVERIFY(menuBar_.isEnabled());
        QVERIFY(toolbar_.isEnabled());
    }
}

// One user right, relats, governs both report windows. Without it the registry hands back null, so
// no window exists at all.
void TstTitleReports::rightCheckedAtOpening()
{
    shell::WindowRegistry registry;
    shell::registerAllWindows(registry);
    for (const char *name : {"rduplica", "rfichas"})
        QVERIFY(registry.contains(QString::fromLatin1(name)));
    env_->insert(QStringLiteral("fatura.senhas"), {{"login", "SEMREL"}, {"relats", false}});
    env_->insert(QStringLiteral("fatura.senhas"), {{"login", "COMREL"}, {"relats", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("SEMREL"), false, false);
    QVERIFY(!registry.create(QStringLiteral("rduplica"), nullptr));
    QVERIFY(!registry.create(QStringLiteral("rfichas"), nullptr));
    ui::Session::instance().setLoggedInUser(QStringLiteral("COMREL"), false, false);
    // The caller owns the created window; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<ui::WorkWindow> w(registry.create(QStringLiteral("rfichas"), nullptr));
    QVERIFY(w);
    QCOMPARE(w->name(), QStringLiteral("rfichas"));
}

void TstTitleReports::pages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    // The numbers are cast to the enumerations, so this relies on kinds being 0 and 1 and orders 0
    // to 3. The row name is the layout name, which pages() also uses to find its golden text.
    for (int kind : {0, 1})
        for (int order = 0; order < 4; ++order)
            QTest::newRow(qPrintable(titleReportLayout(TitleKind(kind), TitleOrder(order)))) << kind << order;
}

void TstTitleReports::pages()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    TitleSelection s;
    s.kind = TitleKind(kind);
    s.empr = QStringLiteral("  1");
    s.emissaoFrom = day(1, 5);
    s.emissaoTo = day(31, 5);
    s.vctoFrom = day(1, 6);
    s.vctoTo = day(30, 6);
    s.order = TitleOrder(order);
    reports::ReportPages pages;
    QString error;
    // A fixed day, 02/07, is passed in place of the current date, so the text compared does not
    // change with the day of the run.
    QVERIFY2(titleReportPages(env_->db(), s, pages, &error, day(2, 7)), qPrintable(error));
    // Only page 0 is compared below, so a second page would go unread without this check.
    QCOMPARE(pages.pageCount(), 1);
    const QString name = titleReportLayout(s.kind, s.order).toLower();
    // The golden text is named after the layout in lower case, with .txt added. An empty result
    // means the texts agree; otherwise it holds the difference, which becomes the failure message.
    const QString diff = printfix::compareGolden(QStringLiteral("%1.txt").arg(name), pages.pageText(0));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc text has to be included
// after it.
FAT_WINDOW_TEST_MAIN(TstTitleReports)
#include "tst_titlereports.moc"
