// The order print of the order window: its rows fill the form, and the print button previews
// the order as stored.
#include "orders_fixture.h"

#include "data/installation.h"
#include "orderviews/orderprint.h"
#include "reports/output.h"

#include <QDir>

using namespace fat;
using namespace fat::orders;
using orderst::dec;

namespace {

// Exercises the order print at two levels. The first two tests call orderPrintRows and
// orderPictures directly on data set up through the fixture, and check the dataset rows and the
// picture paths they give. The third drives an open order window and reads the page text that its
// print button sends to a recording output. That third test is one sequence: the count of reports
// sent runs on from step to step, and each step starts in the mode the previous one left the
// window in.
void setNproduto(orderst::Env &env, int n)
{
    data::Table t = env.db().table("fatura.partnota");
    // An existing row is changed in place, so the value lands in the table's first row; a second
    // row is not added beside it.
    if (auto row = t.first()) {
        row->set("nproduto", dec(n));
        QVERIFY(t.update(*row).ok());
    } else {
        env->insert("fatura.partnota", {{"nproduto", dec(n)}});
    }
}

void setOrder(orderst::Env &env, qint64 id, const char *totgeral, const QString &observa)
{
    // The row carries just the id and two columns. The number and customer stored by addOrder stay
    // as they were, which the tests rely on when they look for them in the print.
    data::Row t;
    t.setId(id);
    t.set("totgeral", QVariant::fromValue(dec(totgeral)));
    t.set("observa", observa);
    QVERIFY(env.db().table("fatura.pedidos").update(t).ok());
}

} // namespace

class TestOrderPrint : public QObject
{
    Q_OBJECT
private slots:
    void rowsFillTheForm_data()
    {
        // The expected count is the larger of lines and nproduto + 1: 2 lines with nproduto 5 give
        // 6 rows, 7 lines give 7, and no line with nproduto 3 still gives 4.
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
        QList<orderst::LineSpec> specs;
        QList<QByteArray> items;
        // The item codes are all built before a pointer into them is taken below. Appending to the
        // list later could move the bytes that constData() points to.
        for (int i = 0; i < lines; ++i)
            items.append(QByteArray("MAT") + QByteArray::number(i + 1));
        for (const QByteArray &item : std::as_const(items))
            specs.append(orderst::LineSpec{item.constData(), "1"});
        const qint64 id = env.addOrder("10", specs);
        setOrder(env, id, "1.00", "Urgente");
        reports::Dataset ds;
        QString error;
        const orderviews::OrderPictures pictures{"/x/logo.bmp", "/x/cabec.bmp"};
        QVERIFY2(orderviews::orderPrintRows(env.db(), "  1", orderNumber("10"), nproduto, ds, &error, pictures),
                 qPrintable(error));
        QCOMPARE(ds.size(), rows);
        int withLine = 0;
        for (const reports::Row &r : ds.rows) {
            // The number comes back right-aligned in ten characters, here eight blanks before
            // "10".
            QCOMPARE(r.value("nped").toString(), QStringLiteral("        10"));
            QCOMPARE(r.value("observa").toString(), QStringLiteral("Urgente"));
            QCOMPARE(r.value("clientes.nome").toString(), QStringLiteral("Cliente Um"));
            // The pictures ride on every row, those that only fill the form too.
            QCOMPARE(r.value("m.logotipo").toString(), QStringLiteral("/x/logo.bmp"));
            QCOMPARE(r.value("m.cabecnota").toString(), QStringLiteral("/x/cabec.bmp"));
            // A filling row has no "item" key at all, so contains() tells it from an order line
            // without looking at the value.
            withLine += r.contains("item") ? 1 : 0;
        }
        QCOMPARE(withLine, lines);
        // Blank rows come after the lines. With 5 lines in 6 rows the last row has no item; with 7
        // in 7 it has one.
        QCOMPARE(ds.rows.last().contains("item"), lines >= rows);
    }

    // The pictures are the program folder followed by the parameters' names; none when unset.
    void picturesFromTheParameters()
    {
        orderst::Env env;
        QCOMPARE(orderviews::orderPictures(env.db()).logotipo, QString());
        env.setParam("logotipo", "logo.bmp");
        // The blanks around the name must be dropped, otherwise the path expected below would not
        // match.
        env.setParam("cabec", " cabec.bmp ");
        const QDir folder(env.db().installation().programFolder());
        const orderviews::OrderPictures p = orderviews::orderPictures(env.db());
        QCOMPARE(p.logotipo, folder.filePath("logo.bmp"));
        QCOMPARE(p.cabecnota, folder.filePath("cabec.bmp"));
    }

    void printButtonPreviewsTheStoredOrder()
    {
        orderst::Env env;
        env.addCustomer(1, "Cliente Um");
        env.addMaterial("MAT1", "Parafuso");
        // Three places are needed for the price 2.125 to show in full as "2,125".
        env.setParam("ndecimal", dec(3));
        setNproduto(env, 3);
        const qint64 id = env.addOrder("10", {{"MAT1", "5", "2.125"}});
        // 5 × 2.125 is 10.625, to the cent 10.63. The total is written to the header here, and the
        // page must show that figure.
        setOrder(env, id, "10.63", "Entregar cedo");
        // The output is handed over by pointer and must outlive each print; the test uninstalls it
        // at its end, before the local object goes.
        reports::RecordingReportOutput out;
        reports::ReportOutput::install(&out);
        std::unique_ptr<Pedidos> w(orderst::openPedidos());
        QVERIFY(w->button("Timpressao")->isEnabled());
        orderst::click(w.get(), "Timpressao");
        QCOMPARE(out.sent.size(), 1);
        QCOMPARE(out.sent.first().kind, reports::RecordingReportOutput::Kind::Preview);
        QString page = out.sent.first().pages.pageText(0);
        // Setting SHOW_PAGE in the environment writes the page text to the test log, which helps
        // when a text check fails.
        if (qEnvironmentVariableIsSet("SHOW_PAGE"))
            qInfo("%s", qPrintable(page));
        QVERIFY2(page.contains("Pedido nº: 10"), qPrintable(page));
        QVERIFY(page.contains("Cliente: 1 - Cliente Um"));
        QVERIFY(page.contains("MAT1"));
        QVERIFY(page.contains("Pr. unitário"));
        QVERIFY2(page.contains("2,125"), qPrintable(page)); // the price with ndecimal places
        QVERIFY(page.contains("Valor total do pedido: 10,63"));
        QVERIFY(page.contains("Entregar cedo"));
        QVERIFY(page.contains("08/05/2024"));

        // While the header is edited, the order as stored prints, not what is typed.
        orderst::click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        // The date is typed as digits alone; on a page it would read 01/02/2025, the text looked
        // for below.
        orderst::typeInto(w->box("Temissao"), "01022025");
        QVERIFY(w->button("Timpressao")->isEnabled());
        orderst::click(w.get(), "Timpressao");
        QCOMPARE(out.sent.size(), 2);
        // The page is taken again from the last report, since the variable still holds the text of
        // the first preview.
        page = out.sent.last().pages.pageText(0);
        QVERIFY(page.contains("08/05/2024"));
        QVERIFY(!page.contains("01/02/2025"));
        // The same button that began the edit gives it up here, and the window must be browsing
        // again before an include can start.
        orderst::click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());

        // While including nothing is stored yet to print.
        orderst::click(w.get(), "IncluirSalvar");
        QVERIFY(!w->button("Timpressao")->isEnabled());
        orderst::click(w.get(), "AlterarDesistir");

        // Deleted by another station: said so, and no empty form.
        QVERIFY(env.db().table("fatura.pedidos").remove(id).ok());
        // Cleared first, so that the text checked below can come from this print alone.
        env->messages().clear();
        w->print();
        // The count is still 2: print() stopped with the message and sent no report.
        QCOMPARE(out.sent.size(), 2);
        QCOMPARE(env->messages().lastText(), QStringLiteral("O pedido não foi encontrado; outra estação pode tê-lo excluído."));
        reports::ReportOutput::install(nullptr);
    }
};

FAT_WINDOW_TEST_MAIN(TestOrderPrint)
#include "tst_orderprint.moc"
