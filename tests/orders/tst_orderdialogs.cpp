// The order window's "Condições de pagamento" and "Observações" dialogs leave the screen by
// every way out they have, and give the order window back.
#include "orders_fixture.h"

#include "orders/condpag.h"
#include "ui/pagedcombo.h"
#include "ui/partnersearch.h"

#include <QPointer>
#include <QPushButton>

using namespace fat;
using namespace fat::orders;
using orderst::click;

class TestOrderDialogs : public QObject
{
    Q_OBJECT
private slots:
    void dialogsClose_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("way"); // the return button, Escape, a close from outside
        QTest::addColumn<bool>("editing");
        for (const char *d : {"Condpag", "Pedidobs"})
            for (const char *way : {"button", "escape", "close"})
                for (bool editing : {false, true})
                    QTest::addRow("%s, %s, %s", d, way, editing ? "editing" : "browsing")
                        << QString::fromLatin1(d) << QString::fromLatin1(way) << editing;
    }
    void dialogsClose()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, way);
        QFETCH(bool, editing);
        orderst::Env env;
        env.addOrder("10");
        std::unique_ptr<Pedidos> w(orderst::openPedidos());
        QVERIFY(w);
        if (editing) {
            click(w.get(), "AlterarDesistir");
            QVERIFY(!w->browsing());
        }
        QPointer<QWidget> d = dialog == u"Condpag" ? w->openCondpag() : w->openPedidobs();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(d->isVisible());
        QVERIFY(!w->button("AlterarDesistir")->isEnabled()); // the order window waits for the dialog
        if (way == u"button") {
            auto *back = d->findChild<QPushButton *>(dialog == u"Condpag" ? "Retorno" : "Final");
            QVERIFY(back);
            QTest::mouseClick(back, Qt::LeftButton);
        } else if (way == u"escape") {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            d->close();
        }
        // Gone from the screen, and deleted once the event loop turns.
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_VERIFY(d.isNull());
        QVERIFY(w->button("AlterarDesistir")->isEnabled());
        QCOMPARE(w->browsing(), !editing);
    }

    // The customer search the invoice window has: offered while the order is typed, and the
    // customer it hands back is the order's, as one picked in the list.
    void customerSearch_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("offered");
        QTest::newRow("including") << "include" << true;
        QTest::newRow("editing") << "edit" << true;
        QTest::newRow("browsing") << "browse" << false;
    }
    void customerSearch()
    {
        QFETCH(QString, state);
        QFETCH(bool, offered);
        orderst::Env env;
        env.addCustomer(1, "Cliente Um");
        env.addCustomer(2, "Cliente Dois");
        env.addOrder("10");
        ui::PartnerSearchClient *asked = nullptr;
        ui::registerPartnerSearch(ui::PartnerKind::Customer, [&asked](ui::PartnerKind, ui::PartnerSearchClient &client,
                                                                      QWidget *parent) -> QWidget * {
            asked = &client;
            return new QWidget(parent);
        });
        std::unique_ptr<Pedidos> w(orderst::openPedidos());
        QVERIFY(w);
        if (state == u"include")
            click(w.get(), "IncluirSalvar");
        else if (state == u"edit")
            click(w.get(), "AlterarDesistir");
        QPushButton *search = w->button("Tpesqclie");
        QVERIFY(search);
        QCOMPARE(search->isEnabled(), offered);
        if (offered) {
            QTest::mouseClick(search, Qt::LeftButton);
            QVERIFY(asked);
            asked->partnerChosen({ui::PartnerKind::Customer, 2, QStringLiteral("Cliente Dois")});
            QCOMPARE(w->shown()->pedido.clie, 2);
            QVERIFY(w->combo("Tcliente")->currentText().contains(QStringLiteral("Cliente Dois")));
            click(w.get(), "AlterarDesistir");
        }
        ui::clearPartnerSearches();
    }
};

FAT_WINDOW_TEST_MAIN(TestOrderDialogs)
#include "tst_orderdialogs.moc"
