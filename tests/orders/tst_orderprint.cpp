// The order print: its rows fill the form, and the print button previews the stored order.
#include "orders_fixture.h"

#include "orders/orderprint.h"
#include "reports/output.h"

using namespace fat;
using namespace fat::orders;
using orderst::dec;

class TestOrderPrint : public QObject
{
    Q_OBJECT
private slots:
    void rowsFillTheForm_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("nproduto");
        QTest::addColumn<int>("rows");
        QTest::newRow("fewer lines: nproduto + 1 rows") << 2 << 5 << 6;
        QTest::newRow("as many lines as rows") << 5 << 5 << 6;
        QTest::newRow("more lines: all of them, no blank") << 7 << 5 << 7;
        QTest::newRow("no line") << 0 << 3 << 4;
    }
    void rowsFillTheForm()
    {
        QFETCH(int, lines);
        QFETCH(int, nproduto);
        QFETCH(int, rows);
        orderst::Env env;
        env.addCustomer(1, "Cliente Um");
        Order o;
        o.pedido = newPedido("  1", QDateTime(QDate(2024, 5, 8), QTime(9, 30)));
        o.pedido.nped = orderNumber("10");
        o.pedido.clie = 1;
        o.pedido.observa = "Urgente";
        for (int i = 0; i < lines; ++i) {
            OrderLine l;
            l.item = QStringLiteral("MAT%1").arg(i + 1);
            l.qtde = Decimal(i + 1);
            o.lines.append(l);
        }
        const reports::Dataset ds = pedidoRows(env.db(), o, nproduto, "/x/logo.bmp", "/x/cabec.bmp");
        QCOMPARE(ds.size(), rows);
        const reports::Row &last = ds.rows.last();
        QCOMPARE(last.value("nped").toString(), QStringLiteral("        10"));
        QCOMPARE(last.value("observa").toString(), QStringLiteral("Urgente"));
        QCOMPARE(last.value("m.logotipo").toString(), QStringLiteral("/x/logo.bmp"));
        QCOMPARE(last.value("clientes.nome").toString(), QStringLiteral("Cliente Um"));
        QCOMPARE(last.contains("item"), lines >= rows);
    }

    void printButtonPreviewsTheStoredOrder()
    {
        orderst::Env env;
        env.addCustomer(1, "Cliente Um");
        env.addMaterial("MAT1", "Parafuso");
        const qint64 id = env.addOrder("10", {{"MAT1", "5", "2"}});
        data::Row t;
        t.setId(id);
        t.set("totgeral", QVariant::fromValue(dec("10.00")));
        t.set("observa", "Entregar cedo");
        QVERIFY(env.db().table("fatura.pedidos").update(t).ok());
        reports::RecordingReportOutput out;
        reports::ReportOutput::install(&out);
        std::unique_ptr<Pedidos> w(orderst::openPedidos());
        QVERIFY(w->button("Timpressao")->isEnabled());
        orderst::click(w.get(), "Timpressao");
        reports::ReportOutput::install(nullptr);
        QCOMPARE(out.sent.size(), 1);
        const QString page = out.sent.first().pages.pageText(0);
        if (qEnvironmentVariableIsSet("SHOW_PAGE"))
            qInfo("%s", qPrintable(page));
        QVERIFY2(page.contains("PEDIDO Nº 10"), qPrintable(page));
        QVERIFY(page.contains("Cliente: 1 - Cliente Um"));
        QVERIFY(page.contains("MAT1"));
        QVERIFY(page.contains("Descrição"));
        QVERIFY(page.contains("Pr. unitário"));
        QVERIFY(page.contains("Valor total do pedido:            10,00"));
        QVERIFY(page.contains("Entregar cedo"));
        // While including nothing is stored yet to print.
        orderst::click(w.get(), "IncluirSalvar");
        QVERIFY(!w->button("Timpressao")->isEnabled());
    }
};

QTEST_MAIN(TestOrderPrint)
#include "tst_orderprint.moc"
