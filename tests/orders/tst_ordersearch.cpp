// The order window's search button: the search holds the window while open, moves its order
// as it finds, hands back the chosen one; an order found outside the list is only looked at.
#include "orders_fixture.h"

#include "data/refreshtimer.h"
#include "orders/condpag.h"
#include "orderviews/pesqpedi.h"
#include "reports/output.h"
#include "ui/gridmodel.h"
#include "ui/ordersearch.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>

using namespace fat;
using namespace fat::orders;
using orderst::click;
using orderviews::Pesqpedi;

namespace {

using Window = std::unique_ptr<Pedidos>;

QString shownNumber(Pedidos *w) { return w->box("Tpedido")->text().trimmed(); }

Pesqpedi *openSearch(Pedidos *w)
{
    click(w, "Busca_Func");
    return qobject_cast<Pesqpedi *>(w->searchWindow());
}

QPushButton *searchButton(Pesqpedi *s, const char *name) { return s->findChild<QPushButton *>(QString::fromLatin1(name)); }

int questions(orderst::Env &env)
{
    int n = 0;
    for (const auto &e : env->messages().shown)
        n += e.kind == ui::RecordingMessages::Kind::Question ? 1 : 0;
    return n;
}

// Three open orders of the company: 10 and 30 of customer 1, 20 of customer 2.
void threeOrders(orderst::Env &env)
{
    env.addCustomer(1, "Cliente Um");
    env.addCustomer(2, "Cliente Dois");
    env.addMaterial("MAT1", "Parafuso");
    env.addOrder("10", {{"MAT1", "1"}}, 1);
    env.addOrder("20", {{"MAT1", "2"}}, 2);
    env.addOrder("30", {{"MAT1", "3"}}, 1);
}

} // namespace

class TestOrderSearch : public QObject
{
    Q_OBJECT
private slots:
    void init() { orderviews::registerOrderSearchWindow(); }
    void cleanup() { ui::clearOrderSearch(); }

    void choosingAnOrder()
    {
        orderst::Env env;
        threeOrders(env);
        Window w(orderst::openPedidos());
        QVERIFY(w);
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        Pesqpedi *search = openSearch(w.get());
        QVERIFY(search);
        // The window is held while the search is open; a second search does not open.
        for (const char *b : {"IncluirSalvar", "AlterarDesistir", "Excluir", "Posterior", "Final", "Busca_Func", "Timpressao"})
            QVERIFY2(!w->button(QString::fromLatin1(b))->isEnabled(), b);
        QVERIFY(!w->box("Temissao")->isEnabled());
        QVERIFY(!w->busca());
        // Every order listed at open; the window not moved yet.
        QCOMPARE(search->grid()->rowCount(), 3);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));

        // Each keystroke moves the window: "3" finds none (the first of the list), "30" finds 30.
        QTest::keyClicks(search->value(), "3");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QTest::keyClicks(search->value(), "0");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));

        // By customer code: 10 and 30; moving in the list does not move the window.
        search->kind()->setCurrentIndex(2);
        QTest::keyClicks(search->value(), "1");
        QCOMPARE(search->grid()->rowCount(), 2);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QTest::mouseClick(searchButton(search, "Proximo"), Qt::LeftButton);
        QCOMPARE(search->grid()->currentRow(), 1);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));

        QTest::mouseClick(searchButton(search, "Confirma"), Qt::LeftButton);
        QTRY_VERIFY(!w->searchWindow());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        QCOMPARE(w->shown()->pedido.nped.trimmed(), QStringLiteral("30"));
        QCOMPARE(w->storedList()->rowCount(), 1);
        QVERIFY(w->listed());
        for (const char *b : {"IncluirSalvar", "AlterarDesistir", "Excluir", "Altera_Item", "Busca_Func", "Final"})
            QVERIFY2(w->button(QString::fromLatin1(b))->isEnabled(), b);
        // The moves go on from the order chosen.
        click(w.get(), "Anterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
    }

    void closingWithoutAChoice()
    {
        orderst::Env env;
        threeOrders(env);
        Window w(orderst::openPedidos());
        click(w.get(), "Posterior");
        // Confirmed before anything is typed: the window stays where it was.
        Pesqpedi *search = openSearch(w.get());
        QVERIFY(search);
        search->confirm();
        QTRY_VERIFY(!w->searchWindow());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        QVERIFY(w->button("IncluirSalvar")->isEnabled());

        // A search that found nothing leaves the window on the first order of its list.
        search = openSearch(w.get());
        QTest::keyClicks(search->value(), "99");
        QCOMPARE(search->grid()->rowCount(), 0);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        search->confirm();
        QTRY_VERIFY(!w->searchWindow());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QVERIFY(w->button("Final")->isEnabled());

        // The window going away takes its open search with it, without calling back late.
        search = openSearch(w.get());
        QPointer<QWidget> guard(search);
        w.reset();
        QVERIFY(!guard);
    }

    void keyboard()
    {
        orderst::Env env;
        threeOrders(env);
        Window w(orderst::openPedidos());
        QPushButton *busca = w->button("Busca_Func");
        busca->setFocus(Qt::TabFocusReason);
        QTest::keyClick(busca, Qt::Key_Space);
        auto *search = qobject_cast<Pesqpedi *>(w->searchWindow());
        QVERIFY(search);
        QVERIFY(QTest::qWaitForWindowActive(search));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search->kind()));
        // Down to "Código de cliente": the choice sends the focus on into the text.
        QTest::keyClick(search->kind(), Qt::Key_Down);
        QTest::keyClick(search->kind(), Qt::Key_Down);
        QCOMPARE(search->kind()->currentText(), QStringLiteral("Código de cliente"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search->value()));
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "1");
        QCOMPARE(search->grid()->rowCount(), 2);
        // Into the list, one row down, then Confirma from the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search->grid()));
        QTest::keyClick(search->grid(), Qt::Key_Down);
        QCOMPARE(search->grid()->currentRow(), 1);
        QPushButton *confirma = searchButton(search, "Confirma");
        confirma->setFocus(Qt::TabFocusReason);
        QTest::keyClick(confirma, Qt::Key_Return);
        QTRY_VERIFY(!w->searchWindow());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
    }

    // Only while browsing: not while an order is included, its header edited or its lines.
    void onlyWhileBrowsing()
    {
        orderst::Env env;
        threeOrders(env);
        Window w(orderst::openPedidos());
        QVERIFY(w->button("Busca_Func")->isEnabled());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(!w->button("Busca_Func")->isEnabled());
        QVERIFY(!w->busca());
        click(w.get(), "AlterarDesistir");
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(!w->busca());
        click(w.get(), "AlterarDesistir");
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(!w->button("Busca_Func")->isEnabled());
        QVERIFY(!w->busca());
        click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        QVERIFY(w->button("Busca_Func")->isEnabled());
        Pesqpedi *search = openSearch(w.get());
        QVERIFY(search);
        search->confirm();
    }

    // An order the search shows from outside the list is shown and printed, but neither
    // edited, nor its lines changed, nor deleted; a closed one of the company is refused.
    void outsideTheListIsReadOnly_data()
    {
        QTest::addColumn<QString>("empr");
        QTest::addColumn<bool>("bloq");
        QTest::newRow("another company's open order") << QStringLiteral("  2") << false;
        QTest::newRow("a closed order of the company") << QStringLiteral("  1") << true;
        QTest::newRow("another company's closed order") << QStringLiteral("  2") << true;
    }
    void outsideTheListIsReadOnly()
    {
        QFETCH(QString, empr);
        QFETCH(bool, bloq);
        const bool ownClosed = empr == u"  1";
        orderst::Env env;
        env.addCustomer(1, "Cliente Um");
        env.addMaterial("MAT1", "Parafuso");
        env.addOrder("10", {{"MAT1", "1"}});
        const qint64 outside = env.addOrder("50", {{"MAT1", "5", "2"}, {"MAT1", "1", "3"}}, 1, bloq, empr);
        reports::RecordingReportOutput out;
        reports::ReportOutput::install(&out);
        Window w(orderst::openPedidos());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        const QStringList before = env.snapshot();

        Pesqpedi *search = openSearch(w.get());
        QTest::keyClicks(search->value(), "50");
        QCOMPARE(w->shown()->id, outside);
        QTest::mouseClick(searchButton(search, "Confirma"), Qt::LeftButton);
        QTRY_VERIFY(!w->searchWindow());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("50"));
        QCOMPARE(w->shown()->pedido.empr, empr);
        QCOMPARE(w->storedList()->rowCount(), 2);
        QVERIFY(!w->listed());

        for (const char *b : {"AlterarDesistir", "Altera_Item", "Deleta_item"})
            QVERIFY2(!w->button(QString::fromLatin1(b))->isEnabled(), b);
        QCOMPARE(w->button("Excluir")->isEnabled(), ownClosed);
        for (const char *b : {"IncluirSalvar", "Timpressao", "Busca_Func", "Primeiro", "Final"})
            QVERIFY2(w->button(QString::fromLatin1(b))->isEnabled(), b);

        // Refused however asked: the edit button, a click into a header box, the line buttons.
        w->oitoBotoes(2);
        QVERIFY(w->browsing());
        QTest::mouseClick(w->box("Temissao"), Qt::LeftButton);
        QVERIFY(w->browsing());
        QTest::mouseClick(w->box("Tresponsavel"), Qt::LeftButton);
        QVERIFY(!w->alterando());
        w->botoesItem(1);
        QVERIFY(!w->alteramat());
        w->grid1()->selectRow(0);
        w->botoesItem(2);
        QCOMPARE(questions(env), 0);
        // Delete: a closed order of the company is refused with its message, another
        // company's order is not deleted here at all.
        env->messages().clear();
        w->oitoBotoes(3);
        QCOMPARE(questions(env), 0);
        QCOMPARE(env->messages().texts(), ownClosed ? QStringList{"Este pedido está bloqueado."} : QStringList{});
        // The payment conditions do not rebuild its planned installments.
        auto *d = qobject_cast<Condpag *>(w->openCondpag());
        QVERIFY(d);
        d->retorno();
        // The refresh keeps it shown.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("50"));
        QCOMPARE(env.snapshot(), before);

        // It prints, as stored.
        click(w.get(), "Timpressao");
        QCOMPARE(out.sent.size(), 1);
        QVERIFY(out.sent.last().pages.pageText(0).contains("Pedido nº: 50"));
        reports::ReportOutput::install(nullptr);

        // Back in the list, its orders are edited again.
        click(w.get(), "Primeiro");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QVERIFY(w->listed());
        QVERIFY(w->button("AlterarDesistir")->isEnabled());
        QVERIFY(w->button("Altera_Item")->isEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestOrderSearch)
#include "tst_ordersearch.moc"
