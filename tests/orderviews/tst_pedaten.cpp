/*
 * Drives the Pedaten window, which browses the fulfilled orders of the selected company, and
 * checks the rows and pages of its order print. Each test runs on SQLite, and again on PostgreSQL
 * when that is configured, over data that init() builds anew before every run. Tests click the
 * window's own buttons and then read its boxes, its grid, the recorded messages and the recorded
 * report output. The session, the work window registry and the report output are process-wide, so
 * init() must set them before a window is built, and cleanup() detaches the report output and
 * resets the registry.
 */
#include "orders_fixture.h"

#include "data/database.h"
#include "data/refreshtimer.h"
#include "data/table.h"
#include "orderviews/orderprint.h"
#include "orderviews/orderviewwindows.h"
#include "orderviews/pedaten.h"
#include "orderviews/pesqpedi.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using namespace fat::orderviews;
using orderfix::day;
using orderfix::Order;

// The order numbers are chosen so that a wrong filter or sort gives a different answer. The open 5
// lies between the fulfilled 3 and 12, and number 12 exists in companies 1 and 2 with different
// lines. Changing one of these numbers can make several tests pass without proving anything.
class TestPedaten : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // The report output and the two target widgets live as long as the test object, while env is
    // rebuilt for every run. That is why init() empties the output's list and cleanup() uninstalls
    // it.
    reports::RecordingReportOutput output;
    QWidget menuBar, toolbar;
    // Row ids returned by addOrder() in init(). They let a test fetch or remove a stored order
    // directly, without going through the window.
    qint64 three = 0, twelve = 0, five = 0, other4 = 0;

    // Trimmed because company and order numbers are kept with leading blanks, as in "  1", so a
    // test can compare with a plain "3" or "12".
    QString shown(Pedaten &w) { return w.box(QStringLiteral("Tpedido"))->text().trimmed(); }
    void click(Pedaten &w, const char *name) { QTest::mouseClick(w.button(QString::fromLatin1(name)), Qt::LeftButton); }
    // Opens a second connection to the same installation, to play another user's workstation. The
    // current database is set back to env's afterwards, so code that asks for the current one
    // keeps working on the window's side and not on the other station's.
    std::unique_ptr<data::Database> otherStation()
    {
        auto other = std::make_unique<data::Database>(data::Installation::atRoot(env->root()));
        data::Database::setCurrent(&env->db());
        return other;
    }
    // Keeps the notices and drops every other kind of message, in the order shown. Tests that care
    // about other messages read env->messages() directly.
    QStringList noticeTexts()
    {
        QStringList out;
        for (const auto &e : env->messages().shown)
            if (e.kind == ui::RecordingMessages::Kind::Notice)
                out << e.text;
        return out;
    }

private slots:
    // Data given to initTestCase() is global in Qt Test: every test function runs once for each
    // row here, and within that once for each of its own rows. printRows(), with four rows,
    // therefore runs eight times if both backends are available.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        // The check comes before env is created, so a machine without a PostgreSQL server skips
        // these runs instead of failing while connecting.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        reports::ReportOutput::install(&output);
        output.sent.clear();
        ui::WorkWindows::instance().reset();
        ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar);
        ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar);
        // The browser's search button opens its window through this registration, so it must be in
        // place before Busca_Func is clicked. cleanup() takes it back with clearOrderSearch().
        registerOrderSearchWindow();
        env->insert(QStringLiteral("geral.empresa"), {{"numero", QStringLiteral("  1")}, {"razao", QStringLiteral("Um")}});
        env->insert(QStringLiteral("geral.empresa"), {{"numero", QStringLiteral("  2")}, {"razao", QStringLiteral("Dois")}});
        env->insert(QStringLiteral("geral.empresa"), {{"numero", QStringLiteral("  3")}, {"razao", QStringLiteral("Três")}});
        // The company has to be selected before a Pedaten is built, since the window lists the
        // selected company's orders. A test wanting another company selects it first, as
        // companyWithoutFulfilledOrders() does.
        ui::Session::instance().selectCompany(QStringLiteral("  1"));
        env->insert(QStringLiteral("geral.clientes"),
                    {{"clie", orderfix::num(15)}, {"nome", QStringLiteral("Comércio Quinze Ltda")}, {"fanta", QStringLiteral("Quinze")},
                     {"logra", QStringLiteral("Rua das Flores")}, {"nume", QStringLiteral("15")}, {"compl", QStringLiteral("sala 2")},
                     {"bair", QStringLiteral("Centro")}, {"cida", QStringLiteral("São Paulo")}, {"esta", QStringLiteral("sp")},
                     {"cep", QStringLiteral("01234567")}, {"cgc", QStringLiteral("12345678000199")},
                     {"insc", QStringLiteral("111222333")}, {"fone1", QStringLiteral("1133334444")}});
        env->insert(QStringLiteral("geral.comissio"), {{"vend", orderfix::num(3)}, {"nome", QStringLiteral("Vendedor Três")}});
        env->insert(QStringLiteral("fatura.transpor"), {{"transp", orderfix::num(4)}, {"nome", QStringLiteral("Transportes Quatro")}});
        env->insert(QStringLiteral("geral.natopera"), {{"nato", orderfix::num(5102)}, {"nome", QStringLiteral("Venda")}});
        // Company 1: fulfilled 12 and 3 (stored in that order), open 5. Company 2: fulfilled 4.
        Order o12{QStringLiteral("  1"), QStringLiteral("12"), day(2, 5), 15, "1234.56", QStringLiteral("A"), true, 3, 5102, 4, 2};
        // 12 is stored before 3 so that listing in stored order would show up as an error. Plain
        // text order would also put "12" ahead of "3", so the expected 3, 12 proves a sort by
        // number.
        twelve = orderfix::addOrder(*env, o12);
        {
            // These three columns are not among the values given to addOrder() above, so they are
            // written by reading the new row back and updating it. The note has two lines, and the
            // print test looks for the first.
            data::Table t = env->db().table(QStringLiteral("fatura.pedidos"));
            auto r = t.byId(twelve);
            r->set(QStringLiteral("observa"), QStringLiteral("Entregar pela manhã.\nFrágil."));
            r->set(QStringLiteral("entrega"), day(20, 5));
            r->setDecimal(QStringLiteral("totpeso"), *Decimal::parse(u"12.5"));
            QVERIFY(t.update(*r).ok());
        }
        three = orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("3"), day(1, 5), 15, "30.00", QStringLiteral("A"), true});
        five = orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("5"), day(3, 5), 15, "5.00", QStringLiteral("P")});
        other4 = orderfix::addOrder(*env, {QStringLiteral("  2"), QStringLiteral("4"), day(4, 5), 15, "4.00", QStringLiteral("A"), true});
        // The last three values are the quantity, the unit price and the figure shown in the
        // grid's column 9. Here 10 x 1.5 gives the line total 15,00, and the 0 of the second line
        // is there to check that a zero shows as blank.
        orderfix::addLine(*env, QStringLiteral("  1"), QStringLiteral("12"), QStringLiteral("PARAF"), QStringLiteral("Parafuso"), "10", "1.5", "10");
        orderfix::addLine(*env, QStringLiteral("  1"), QStringLiteral("12"), QStringLiteral("PORCA"), QStringLiteral("Porca"), "2", "0.25", "0");
        orderfix::addLine(*env, QStringLiteral("  1"), QStringLiteral("3"), QStringLiteral("ARRUELA"), QStringLiteral("Arruela"), "3", "1");
        // The other company's order 12 has a line of its own.
        orderfix::addOrder(*env, {QStringLiteral("  2"), QStringLiteral("12"), day(2, 5), 15, "9.00", QStringLiteral("A"), true});
        orderfix::addLine(*env, QStringLiteral("  2"), QStringLiteral("12"), QStringLiteral("OUTRA"), QStringLiteral("Da outra empresa"), "1", "9");
    }
    void cleanup()
    {
        // The recorder is uninstalled first and the environment with its database goes last, after
        // the window registry and the search registration have been cleared.
        reports::ReportOutput::install(nullptr);
        ui::WorkWindows::instance().reset();
        ui::clearOrderSearch();
        env.reset();
    }

    // The company's fulfilled orders in number order, the ends told by notices.
    void movesAmongFulfilledOrders()
    {
        // openWork() is what takes the menu bar and the toolbar, both disabled until the Final
        // button gives them back. Tests that leave it out are not concerned with those two
        // targets.
        Pedaten w(env->db());
        w.openWork();
        QVERIFY(fattest::showActive(&w));
        QVERIFY(!menuBar.isEnabled());
        QVERIFY(!toolbar.isEnabled());
        QCOMPARE(shown(w), QStringLiteral("3"));
        click(w, "Anterior");
        QCOMPARE(noticeTexts(), QStringList{"Início - Pedido"});
        // The notice at either end is a timed one, here two seconds, and the order shown stays
        // where it was.
        QCOMPARE(env->messages().shown.last().seconds, 2);
        QCOMPARE(shown(w), QStringLiteral("3"));
        click(w, "Posterior");
        QCOMPARE(shown(w), QStringLiteral("12")); // the open 5 is not listed
        click(w, "Posterior");
        QCOMPARE(noticeTexts().last(), QStringLiteral("Fim - Pedido"));
        QCOMPARE(shown(w), QStringLiteral("12"));
        click(w, "Primeiro");
        QCOMPARE(shown(w), QStringLiteral("3"));
        click(w, "Ultimo");
        QCOMPARE(shown(w), QStringLiteral("12"));
        // The keyboard works the buttons as the mouse does.
        w.button(QStringLiteral("Anterior"))->setFocus();
        QTest::keyClick(w.button(QStringLiteral("Anterior")), Qt::Key_Space);
        QCOMPARE(shown(w), QStringLiteral("3"));
        // Final ends the work begun by openWork(), so both targets must be enabled again while the
        // window object itself still exists.
        click(w, "Final");
        QVERIFY(menuBar.isEnabled());
        QVERIFY(toolbar.isEnabled());
    }

    void showsTheOrderReadOnly()
    {
        Pedaten w(env->db());
        QVERIFY(fattest::showActive(&w));
        click(w, "Ultimo");
        const auto text = [&w](const char *name) { return w.box(QString::fromLatin1(name))->text(); };
        // day() takes the day and then the month, so day(2, 5) is 2 May. The year 2026 and the
        // time 10:20:30 come from the fixture and not from this test.
        QCOMPARE(text("Temissao"), QStringLiteral("02/05/2026"));
        QCOMPARE(text("Thora"), QStringLiteral("10:20:30"));
        QCOMPARE(text("Tcliente"), QStringLiteral("Comércio Quinze Ltda"));
        QCOMPARE(text("Tcomissio"), QStringLiteral("Vendedor Três"));
        QCOMPARE(text("Ttransporta"), QStringLiteral("Transportes Quatro"));
        QCOMPARE(text("Tnatura"), QStringLiteral("Venda"));
        QCOMPARE(text("Ttotpedi"), QStringLiteral("1.234,56"));
        QCOMPARE(text("Ttotgeral"), QStringLiteral("1.234,56"));
        // The last value of order 12 in init() is 2, which selects the second freight option. The
        // options are disabled as well, so the choice can be seen but not changed.
        QVERIFY(w.freightOption(2)->isChecked());
        QVERIFY(!w.freightOption(1)->isChecked());
        QVERIFY(!w.freightOption(2)->isEnabled());
        // Its own two lines only, not the other company's order 12.
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->item(0, 0)->text(), QStringLiteral("PARAF"));
        QCOMPARE(w.grid()->item(0, 2)->text(), QStringLiteral("PC"));
        QCOMPARE(w.grid()->item(0, 3)->text(), QStringLiteral("10,000"));
        QCOMPARE(w.grid()->item(0, 5)->text(), QString()); // no discount: blank
        // Column 8 is worked out from quantity and price, 10 x 1.5 = 15,00. Column 9 shows its
        // stored figure, and the next check expects an empty text, not "0,00", for the line that
        // has 0.
        QCOMPARE(w.grid()->item(0, 8)->text(), QStringLiteral("15,00"));
        QCOMPARE(w.grid()->item(0, 9)->text(), QStringLiteral("10,00"));
        QCOMPARE(w.grid()->item(1, 9)->text(), QString());
        QCOMPARE(w.grid()->currentRow(), 0);
        // Nothing typed reaches a box, and the grid edits nothing.
        QLineEdit *cliente = w.box(QStringLiteral("Tcliente"));
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("xyz"));
        QCOMPARE(cliente->text(), QStringLiteral("Comércio Quinze Ltda"));
        // findChildren() walks the whole window, so a box added later is covered too and has to be
        // read-only for this test to pass.
        for (QLineEdit *b : w.findChildren<QLineEdit *>())
            QVERIFY(b->isReadOnly());
        QCOMPARE(w.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("IncluirSalvar")));
    }

    void companyWithoutFulfilledOrders()
    {
        // Company 3 exists but has no order of any kind, so the window opens with no current
        // order. Moving must then give the same end notices as on a full list and must not touch a
        // missing record.
        ui::Session::instance().selectCompany(QStringLiteral("  3"));
        Pedaten w(env->db());
        QVERIFY(fattest::showActive(&w));
        QVERIFY(!w.current());
        QCOMPARE(shown(w), QString());
        QCOMPARE(w.grid()->rowCount(), 0);
        click(w, "Anterior");
        click(w, "Posterior");
        QCOMPARE(noticeTexts(), (QStringList{"Início - Pedido", "Fim - Pedido"}));
        QVERIFY(!w.current());
        // The print is a form without data.
        click(w, "Timpressao");
        QCOMPARE(output.sent.size(), 1);
        QVERIFY(!output.sent.last().pages.pageText(0).contains(QStringLiteral("Quinze")));
    }

    // The search places the browser on any order, another company's or an open one; the
    // moves then go on from its number among the company's fulfilled orders.
    void searchPlacesTheBrowser()
    {
        Pedaten w(env->db());
        w.openWork();
        QVERIFY(fattest::showActive(&w));
        click(w, "Busca_Func");
        auto *search = qobject_cast<Pesqpedi *>(w.searchWindow());
        QVERIFY(search);
        QVERIFY(!w.isEnabled());
        // The search calls back on each keystroke, so the browser has already moved when
        // keyClicks() returns and no waiting is needed.
        QTest::keyClicks(search->value(), QStringLiteral("5"));
        QCOMPARE(shown(w), QStringLiteral("5")); // open: outside the list, shown all the same
        // The old text is selected so that the 4 replaces it. Without this the search would look
        // for "54".
        search->value()->selectAll();
        QTest::keyClicks(search->value(), QStringLiteral("4"));
        QCOMPARE(w.current()->empr, QStringLiteral("  2"));
        QTest::mouseClick(search->findChild<QPushButton *>(QStringLiteral("Confirma")), Qt::LeftButton);
        QVERIFY(w.isEnabled());
        // Two windows held the toolbar, the browser since openWork() and the search on top of it.
        // Closing the search gives back its own hold and leaves the browser's in force.
        QVERIFY(!toolbar.isEnabled()); // the browser still holds it
        QCOMPARE(shown(w), QStringLiteral("4"));
        // The search window goes away only once the event loop runs, hence the retrying check. The
        // browser can be used before that.
        QTRY_VERIFY(!w.searchWindow());
        click(w, "Posterior");
        QCOMPARE(shown(w), QStringLiteral("12"));
        // Both companies have a fulfilled order 12, so the number alone would not show which list
        // was followed. From company 2's order 4 the next one is company 1's 12, with the open 5
        // passed over.
        QCOMPARE(w.current()->empr, QStringLiteral("  1"));

        // A search that found nothing leaves the browser on its first order.
        click(w, "Busca_Func");
        search = qobject_cast<Pesqpedi *>(w.searchWindow());
        QTest::keyClicks(search->value(), QStringLiteral("999"));
        QCOMPARE(shown(w), QStringLiteral("3"));
        search->confirm();
        QCOMPARE(shown(w), QStringLiteral("3"));
    }

    // Another station deletes the order shown: told, and on the first one. Another station
    // reopens it: shown as stored now, but no longer among the moves.
    void otherStationDeletesOrReopens()
    {
        Pedaten w(env->db());
        QVERIFY(fattest::showActive(&w));
        click(w, "Ultimo");
        QCOMPARE(shown(w), QStringLiteral("12"));
        auto other = otherStation();
        data::Table orders = other->table(QStringLiteral("fatura.pedidos"));
        auto row = orders.byId(twelve);
        // Clearing bloq is what reopens an order. The total is changed in the same update so that
        // the test can tell a record read again from one merely left on the screen.
        row->set(QStringLiteral("bloq"), false);
        row->setDecimal(QStringLiteral("totpedi"), Decimal(99));
        QVERIFY(orders.update(*row).ok());
        // The signal is emitted by hand so the test does not wait for the timer. The window has
        // handled it by the time the next line runs.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(shown(w), QStringLiteral("12"));
        QCOMPARE(w.box(QStringLiteral("Ttotpedi"))->text(), QStringLiteral("99,00"));
        QVERIFY(env->messages().shown.isEmpty());
        click(w, "Primeiro");
        click(w, "Posterior");
        QCOMPARE(noticeTexts(), QStringList{"Fim - Pedido"}); // 12 left the list
        QCOMPARE(shown(w), QStringLiteral("3"));

        env->messages().clear();
        // Order 3 is the one on the screen and 12 was reopened above, so this removal leaves
        // company 1 without a fulfilled order. The user is told of the deletion, and the window
        // then has no current order.
        QVERIFY(orders.remove(three).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(env->messages().texts(),
                 QStringList{"O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo "
                             "posicionado no começo da tabela"});
        QVERIFY(!w.current()); // no fulfilled order left
        QCOMPARE(w.grid()->rowCount(), 0);

        // One closed elsewhere shows at the next refresh.
        row = orders.byId(twelve);
        row->set(QStringLiteral("bloq"), true);
        QVERIFY(orders.update(*row).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(shown(w), QStringLiteral("12"));
    }

    void printsTheOrderShown()
    {
        orderfix::setNproduto(*env, 4);
        Pedaten w(env->db());
        QVERIFY(fattest::showActive(&w));
        click(w, "Ultimo");
        QCOMPARE(w.button(QStringLiteral("Timpressao"))->toolTip(), QStringLiteral("Imprime este pedido"));
        click(w, "Timpressao");
        QCOMPARE(output.sent.size(), 1);
        QCOMPARE(output.sent.last().kind, reports::RecordingReportOutput::Kind::Preview);
        const QString page = output.sent.last().pages.pageText(0);
        QVERIFY(page.contains(QStringLiteral("Parafuso")));
        QVERIFY(!page.contains(QStringLiteral("Da outra empresa")));
        QVERIFY(page.contains(QStringLiteral("Entregar pela manhã.")));
        // The layout, on a fixed date.
        reports::Dataset rows;
        // The order number goes in through stored(), in the form the table keeps, while the
        // company is already written with its blanks.
        QVERIFY(orderPrintRows(env->db(), QStringLiteral("  1"), orderfix::stored(QStringLiteral("12")), 4, rows));
        const QString diff = orderfix::compareGolden(QStringLiteral("pedido.txt"), orderPages(rows, 2, day(2, 7)).pageText(0));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Nothing was written.
        QCOMPARE(env->db().table(QStringLiteral("fatura.pedidos")).byId(twelve)->logical(QStringLiteral("bloq")), true);
    }

    // The print rows: the lines, then header-only rows from the line count up to nproduto.
    void printRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("nproduto");
        QTest::addColumn<int>("rows");
        // Header-only rows run from the line count up to and including nproduto, which makes the
        // total the larger of lines and nproduto + 1. With 3 lines they are numbered 3 to 20, 18
        // rows, and 3 + 18 = 21. With 20 lines one is still added, and with 25 none.
        QTest::newRow("3 lines of 20") << 3 << 20 << 21;
        QTest::newRow("20 lines of 20") << 20 << 20 << 21;
        QTest::newRow("25 lines of 20") << 25 << 20 << 25;
        QTest::newRow("no line") << 0 << 20 << 21;
    }
    void printRows()
    {
        QFETCH(int, lines);
        QFETCH(int, nproduto);
        QFETCH(int, rows);
        // Number 77 is not used in init(), so the lines added below are the only ones it has. The
        // order is not fulfilled, which does not stop its print rows from being built.
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("77"), day(1, 5), 15, "1.00", QStringLiteral("N"), false, 3});
        for (int k = 0; k < lines; ++k)
            orderfix::addLine(*env, QStringLiteral("  1"), QStringLiteral("77"), QStringLiteral("M%1").arg(k), QStringLiteral("Material"));
        reports::Dataset d;
        QString error;
        QVERIFY2(orderPrintRows(env->db(), QStringLiteral("  1"), orderfix::stored(QStringLiteral("77")), nproduto, d, &error),
                 qPrintable(error));
        QCOMPARE(d.size(), rows);
        int headerOnly = 0;
        for (const reports::Row &r : d.rows) {
            QCOMPARE(r.value(QStringLiteral("nped")).toString(), orderfix::stored(QStringLiteral("77")));
            QCOMPARE(r.value(QStringLiteral("clientes.nome")).toString(), QStringLiteral("Comércio Quinze Ltda"));
            QCOMPARE(r.value(QStringLiteral("comissio.nome")).toString(), QStringLiteral("Vendedor Três"));
            // A row is told apart by whether it has the item key at all, not by an empty value.
            // Header-only rows keep the order's number, names and total but lack the emissao key,
            // so code reading these rows must allow for missing keys.
            if (!r.contains(QStringLiteral("item"))) {
                ++headerOnly;
                QVERIFY(!r.contains(QStringLiteral("emissao")));
                QVERIFY(r.contains(QStringLiteral("totpedi")));
            }
        }
        QCOMPARE(headerOnly, rows - lines);
    }

    void printRowsOfOneCompany()
    {
        reports::Dataset d;
        // With nproduto 0 an order that has at least one line gets no header-only row, so the
        // sizes below count real lines.
        QVERIFY(orderPrintRows(env->db(), QStringLiteral("  2"), orderfix::stored(QStringLiteral("12")), 0, d));
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.rows.first().value(QStringLiteral("item")).toString(), QStringLiteral("OUTRA"));
        // The same dataset is passed again on purpose. A size of 2, not 3, shows that the function
        // replaces earlier rows instead of adding to them.
        QVERIFY(orderPrintRows(env->db(), QStringLiteral("  1"), orderfix::stored(QStringLiteral("12")), 0, d));
        QCOMPARE(d.size(), 2);
    }

    void rightCheckedAtOpening()
    {
        shell::WindowRegistry registry;
        shell::registerAllWindows(registry);
        QVERIFY(registry.contains(QStringLiteral("pedaten")));
        env->insert(QStringLiteral("fatura.senhas"), {{"login", "SEMPED"}, {"pedidos", false}});
        env->insert(QStringLiteral("fatura.senhas"), {{"login", "COMPED"}, {"pedidos", true}});
        ui::Session::instance().setLoggedInUser(QStringLiteral("SEMPED"), false, false);
        // A user without the pedidos right gets a null window and a message, so a caller of
        // create() has to check the result. With the right granted, create() has no parent to hand
        // the window to, and the unique_ptr owns it.
        QVERIFY(!registry.create(QStringLiteral("pedaten"), nullptr));
        QCOMPARE(env->messages().lastText(), QStringLiteral("Usuário sem permissão para acessar esta opção."));
        ui::Session::instance().setLoggedInUser(QStringLiteral("COMPED"), false, false);
        std::unique_ptr<ui::WorkWindow> w(registry.create(QStringLiteral("pedaten"), nullptr));
        QVERIFY(w);
        QCOMPARE(w->name(), QStringLiteral("pedaten"));
    }
};

// Q_OBJECT stands in a .cpp file here, so moc's output has to be included after the class for the
// test to link.
FAT_WINDOW_TEST_MAIN(TestPedaten)
#include "tst_pedaten.moc"
