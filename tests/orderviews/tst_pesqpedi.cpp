/*
 * Checks the order search twice over: searchOrders() directly for what each kind of search
 * matches, and the Pesqpedi pop-up for what it tells the window that opened it. FakeCaller stands
 * in for that window and writes every callback into a list, so the tests can compare both the
 * calls and their order. Opening disables the caller, typing moves it, and confirming enables it,
 * hands back any chosen order and reports the close. init() stores the same customers and orders
 * before each run, on SQLite and, when configured, PostgreSQL.
 */
#include "orders_fixture.h"

#include "data/database.h"
#include "orderviews/pesqpedi.h"
#include "ui/messages.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using namespace fat::orderviews;
using orderfix::day;

namespace {

// Gives a short "company/number" such as "1/7", without the stored blanks, so that equal numbers
// in two companies stay distinct in the expected lists.
QString refText(const ui::OrderRef &r) { return r.empr.trimmed() + u'/' + r.nped.trimmed(); }

// A caller that records what the search tells it.
struct FakeCaller : ui::OrderSearchClient
{
    // Tests compare the tail of this list, because opening and typing have already added entries.
    // The search keeps calling its caller until it closes, so the caller must outlive the window.
    QStringList calls;
    void setOrderSearchCallerEnabled(bool enabled) override { calls << (enabled ? "enabled" : "disabled"); }
    void orderMoved(const ui::OrderRef &r) override { calls << QStringLiteral("moved ") + refText(r); }
    void orderMoveFirst() override { calls << QStringLiteral("first"); }
    void orderChosen(const ui::OrderRef &r) override { calls << QStringLiteral("chosen ") + refText(r); }
    void orderSearchClosed() override { calls << QStringLiteral("closed"); }
};

} // namespace

class TestPesqpedi : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    QWidget toolbar;

    // Returns the hits in the order searchOrders() gives them, since that order is part of what is
    // tested. A failed search ends the whole program through qFatal(), because QVERIFY returns
    // without a value and cannot be used in a function that returns a list.
    QStringList found(OrderSearchKind kind, const QString &text)
    {
        QList<OrderHit> hits;
        QString error;
        if (!searchOrders(env->db(), kind, text, hits, &error))
            qFatal("%s", qPrintable(error));
        QStringList out;
        for (const auto &h : hits)
            out << refText(h.ref);
        return out;
    }
    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        ui::WorkWindows::instance().reset();
        ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar);
        // The trade names "ABCD" and "abc" share a beginning in different cases, and "Ação Forte"
        // adds accented letters. Customer 0 must exist, or the order stored with code 0 would drop
        // out like the one for the missing customer 555.
        orderfix::addCustomer(*env, 20, QStringLiteral("Alfa Comércio"), QStringLiteral("ABCD"));
        orderfix::addCustomer(*env, 21, QStringLiteral("Beta"), QStringLiteral("abc"));
        orderfix::addCustomer(*env, 23, QStringLiteral("Ação Forte Ltda"), QStringLiteral("Ação Forte"));
        orderfix::addCustomer(*env, 0, QStringLiteral("Balcão"), QStringLiteral("Balcão"));
        using orderfix::Order;
        // In stored order: the search lists them so.
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("7"), day(3, 11), 20, "100.00"});
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("70"), day(4, 11), 21, "70.00", QStringLiteral("A"), true});
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("17"), day(4, 11), 21, "17.00"});
        // Another company's order of the same number, and a fulfilled one.
        orderfix::addOrder(*env, {QStringLiteral("  2"), QStringLiteral("7"), day(5, 11), 20, "2.00", QStringLiteral("A"), true});
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("8"), day(4, 11), 555, "8.00"}); // no such customer
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("9"), day(6, 11), 23, "9.00"});
        orderfix::addOrder(*env, {QStringLiteral("  1"), QStringLiteral("10"), QDate(), 0, "10.00"});
    }
    void cleanup()
    {
        ui::WorkWindows::instance().reset();
        env.reset();
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The kind travels through the data table as an int and is cast back in kinds(), which
        // avoids declaring the enum to Qt's type system.
        const int nr = int(OrderSearchKind::Numero), fan = int(OrderSearchKind::Fantasia),
                  cod = int(OrderSearchKind::Cliente), dat = int(OrderSearchKind::Emissao);
        QTest::newRow("number 7: both companies, not 70 or 17") << nr << "7" << QStringList{"1/7", "2/7"};
        QTest::newRow("number typed with blanks") << nr << "  70 " << QStringList{"1/70"};
        QTest::newRow("number whose customer is missing") << nr << "8" << QStringList{};
        QTest::newRow("number nobody has") << nr << "700" << QStringList{};
        // Both trade names begin with "ab" when case is ignored, so the orders of customers 20 and
        // 21 match, in stored order and across companies. Order 9 does not, as its name begins
        // with "aç".
        QTest::newRow("trade name prefix, any case") << fan << "ab" << QStringList{"1/7", "1/70", "1/17", "2/7"};
        QTest::newRow("trade name whole") << fan << "ABCD" << QStringList{"1/7", "2/7"};
        QTest::newRow("trade name longer than any") << fan << "abcde" << QStringList{};
        QTest::newRow("trade name with blanks around") << fan << "  abc  " << QStringList{"1/7", "1/70", "1/17", "2/7"};
        // Case has to be ignored for accented letters as well. SQLite's own case folding covers
        // ASCII only, so this row guards against leaving the comparison to it.
        QTest::newRow("trade name accented, other case") << fan << "AÇÃO" << QStringList{"1/9"};
        QTest::newRow("trade name, cases mixed past the third letter") << fan << "aBcD" << QStringList{"1/7", "2/7"};
        QTest::newRow("trade name, one letter") << fan << "A" << QStringList{"1/7", "1/70", "1/17", "2/7", "1/9"};
        QTest::newRow("trade name accented, lower case") << fan << "açã" << QStringList{"1/9"};
        QTest::newRow("trade name empty: every order")
            << fan << "" << QStringList{"1/7", "1/70", "1/17", "2/7", "1/9", "1/10"};
        // The code is read from the leading digits: " 21x" gives 21, and "abc" gives 0, which is a
        // real customer here and finds order 10.
        QTest::newRow("customer code") << cod << "21" << QStringList{"1/70", "1/17"};
        QTest::newRow("customer code with letters after") << cod << " 21x" << QStringList{"1/70", "1/17"};
        QTest::newRow("customer code not a number: code 0") << cod << "abc" << QStringList{"1/10"};
        // The eight digits are day, month and year. Order 8 has the same date but no customer, so
        // it is not listed. An incomplete or impossible date finds nothing, not even order 10,
        // which has no date.
        QTest::newRow("issue date") << dat << "04112026" << QStringList{"1/70", "1/17"};
        QTest::newRow("issue date, seven digits") << dat << "0411202" << QStringList{};
        QTest::newRow("issue date that is none") << dat << "31022026" << QStringList{};
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(OrderSearchKind(kind), text), expected);
    }

    // Each keystroke searches and moves the caller; the list moves do not; Confirma hands
    // back the row reached.
    void typingMovesAndConfirm()
    {
        FakeCaller caller;
        // The window is created without a parent and is not deleted here, because it deletes
        // itself after being confirmed. confirmWithoutChoice() checks that.
        auto *w = new Pesqpedi(env->db(), caller, nullptr);
        QVERIFY(fattest::showActive(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Pesquisa Pedidos"));
        QCOMPARE(caller.calls, QStringList{"disabled"});
        QVERIFY(!toolbar.isEnabled());
        QCOMPARE(w->kind()->currentText(), QStringLiteral("Número de pedido"));
        QCOMPARE(w->grid()->rowCount(), 6); // every order whose customer exists
        QCOMPARE(w->grid()->item(0, 3)->text().trimmed(), QStringLiteral("100,00"));
        QCOMPARE(w->grid()->item(0, 2)->text(), QStringLiteral("20 - ABCD"));

        caller.calls.clear();
        QTest::keyClicks(w->value(), QStringLiteral("7"));
        // Number 7 exists in companies 1 and 2, and the caller is moved to the first hit. The next
        // key makes it 70, and a further 0 makes 700, which nobody has, so the caller is sent to
        // its first order.
        QCOMPARE(caller.calls, QStringList{"moved 1/7"});
        QTest::keyClick(w->value(), Qt::Key_0);
        QCOMPARE(caller.calls.last(), QStringLiteral("moved 1/70"));
        QTest::keyClick(w->value(), Qt::Key_0); // 700: none
        QCOMPARE(caller.calls.last(), QStringLiteral("first"));
        QCOMPARE(w->grid()->rowCount(), 0);
        QVERIFY(!w->found());

        w->kind()->setCurrentIndex(int(OrderSearchKind::Fantasia));
        w->value()->selectAll();
        QTest::keyClicks(w->value(), QStringLiteral("ab"));
        QCOMPARE(w->grid()->rowCount(), 4);
        // Taken after typing, so that whatever the change of kind and the keystrokes reported is
        // left out of the comparisons below.
        const int calls = int(caller.calls.size());
        ui::RecordingMessages &m = env->messages();
        button(w, "Anterior")->click();
        QVERIFY(m.texts().contains(QStringLiteral("Início da pesquisa")));
        // The four rows are 1/7, 1/70, 1/17 and 2/7. Ultimo goes to 2/7, Proximo stays there with
        // a notice, and Anterior steps back to 1/17, the order then chosen.
        button(w, "Ultimo")->click();
        button(w, "Proximo")->click();
        QVERIFY(m.texts().contains(QStringLiteral("Fim da pesquisa")));
        button(w, "Anterior")->click();
        QCOMPARE(caller.calls.size(), calls); // the caller did not move
        button(w, "Confirma")->click();
        // The caller is enabled before it receives the choice, and hears of the close last.
        QCOMPARE(caller.calls.mid(calls), (QStringList{"enabled", "chosen 1/17", "closed"}));
        QVERIFY(toolbar.isEnabled());
    }

    // Confirma at once, or after a search that found nothing: nothing chosen.
    void confirmWithoutChoice_data()
    {
        QTest::addColumn<QString>("typed");
        // The list shows rows as soon as the window opens, but until something is typed none of
        // them counts as the user's choice.
        QTest::newRow("at once") << QString();
        QTest::newRow("after nothing found") << QStringLiteral("999");
    }
    void confirmWithoutChoice()
    {
        QFETCH(QString, typed);
        FakeCaller caller;
        auto *w = new Pesqpedi(env->db(), caller, nullptr);
        QVERIFY(fattest::showActive(w));
        // A QPointer turns null when its widget is destroyed. The deletion comes later, through
        // the event loop, which is why the last check retries.
        QPointer<QWidget> alive(w);
        if (!typed.isEmpty())
            QTest::keyClicks(w->value(), typed);
        QVERIFY(!caller.calls.join(u' ').contains(QStringLiteral("chosen")));
        QTest::keyClick(button(w, "Confirma"), Qt::Key_Space);
        QVERIFY(!caller.calls.join(u' ').contains(QStringLiteral("chosen")));
        QCOMPARE(caller.calls.mid(caller.calls.size() - 2), (QStringList{"enabled", "closed"}));
        QVERIFY(toolbar.isEnabled());
        QTRY_VERIFY(!alive);
    }

    // Closing the pop-up by other means confirms it: the caller is never left disabled.
    void closeConfirms()
    {
        FakeCaller caller;
        auto *w = new Pesqpedi(env->db(), caller, nullptr);
        QVERIFY(fattest::showActive(w));
        // After the 1 alone nothing matches and the caller goes to its first order; the 7
        // completes 17 and moves it there. close() then has to give the same three calls as
        // Confirma.
        QTest::keyClicks(w->value(), QStringLiteral("17"));
        w->close();
        QCOMPARE(caller.calls.mid(caller.calls.size() - 3), (QStringList{"enabled", "chosen 1/17", "closed"}));
    }

    void dateMask()
    {
        FakeCaller caller;
        auto *w = new Pesqpedi(env->db(), caller, nullptr);
        QVERIFY(fattest::showActive(w));
        w->kind()->setCurrentIndex(int(OrderSearchKind::Emissao));
        QCOMPARE(w->value()->inputMask(), QStringLiteral("99/99/9999"));
        w->value()->setFocus();
        // Under the mask the cursor has to start at the first position, or the digits would fill
        // the wrong places. The slashes are skipped while typing.
        w->value()->home(false);
        // Seven digits leave the date incomplete, so nothing is found. The eighth completes
        // 06/11/2026, the date of order 9.
        QTest::keyClicks(w->value(), QStringLiteral("0611202"));
        QCOMPARE(caller.calls.last(), QStringLiteral("first"));
        QTest::keyClick(w->value(), Qt::Key_6);
        QCOMPARE(caller.calls.last(), QStringLiteral("moved 1/9"));
        w->kind()->setCurrentIndex(int(OrderSearchKind::Numero));
        QVERIFY(w->value()->inputMask().isEmpty());
        // With the mask gone the box holds a single blank and not an empty text, so code reading
        // it has to trim.
        QCOMPARE(w->value()->text(), QStringLiteral(" "));
        button(w, "Confirma")->click();
    }

    // The registry builds the search for a caller that knows nothing of this folder.
    void registered()
    {
        registerOrderSearchWindow();
        QVERIFY(ui::hasOrderSearch());
        FakeCaller caller;
        QWidget *w = ui::openOrderSearch(caller, nullptr);
        QVERIFY(qobject_cast<Pesqpedi *>(w));
        QVERIFY(w->isVisible());
        qobject_cast<Pesqpedi *>(w)->confirm();
        // The registration is process-wide and this class's cleanup() does not remove it, so the
        // test does. Opening afterwards must return null.
        ui::clearOrderSearch();
        QVERIFY(!ui::openOrderSearch(caller, nullptr));
    }
};

FAT_WINDOW_TEST_MAIN(TestPesqpedi)
#include "tst_pesqpedi.moc"
