#include "orders_fixture.h"

#include "orderviews/orderreports.h"
#include "orderviews/rpedidos.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "ui/datebox.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace fat;
using namespace fat::orderviews;
using orderfix::day;
using orderfix::Order;

Q_DECLARE_METATYPE(fat::orderviews::OrderReportOrder)
Q_DECLARE_METATYPE(fat::orderviews::OrderReportKind)

class TestOrderReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    reports::RecordingReportOutput output;
    QWidget menuBar, toolbar;

    void order(const char *nped, QDate emissao, int clie, const char *total, const char *situacao, bool lines = true,
               const char *empr = "  1")
    {
        const QString e = QString::fromLatin1(empr);
        orderfix::addOrder(*env, {e, QString::fromLatin1(nped), emissao, clie, total, QString::fromLatin1(situacao),
                                  QString::fromLatin1(situacao) == u"A"});
        if (lines) {
            orderfix::addLine(*env, e, QString::fromLatin1(nped), QStringLiteral("MAT-A"),
                              QStringLiteral("Material A do %1").arg(QString::fromLatin1(nped)), "2", "3.5", "1");
            orderfix::addLine(*env, e, QString::fromLatin1(nped), QStringLiteral("MAT-B"), QStringLiteral("Material B"), "1", "2");
        }
    }

    QStringList numbers(const OrderReportSelection &s)
    {
        reports::Dataset d;
        QString error;
        if (!readOrderReport(env->db(), s, d, &error))
            qWarning("%s", qPrintable(error));
        QStringList out;
        for (const reports::Row &r : d.rows)
            out << r.value(QStringLiteral("nped")).toString().trimmed();
        return out;
    }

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
        reports::ReportOutput::install(&output);
        output.sent.clear();
        ui::WorkWindows::instance().reset();
        ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar);
        ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar);
        env->insert(QStringLiteral("geral.empresa"), {{"numero", QStringLiteral("  1")}, {"razao", QStringLiteral("Um")}});
        env->insert(QStringLiteral("geral.empresa"), {{"numero", QStringLiteral("  2")}, {"razao", QStringLiteral("Dois")}});
        ui::Session::instance().selectCompany(QStringLiteral("  1"));
        orderfix::addCustomer(*env, 15, QStringLiteral("Quinze Comércio"));
        orderfix::addCustomer(*env, 2, QStringLiteral("Ana Dois"));
        // Period 01/05..31/05/2026 holds 1, 2, 3, 5 and 10.
        order("1", day(1, 5), 15, "10.00", "N");
        order("2", day(15, 5), 2, "20.00", "P");
        order("3", day(31, 5), 15, "30.00", "A");
        order("4", day(30, 4), 15, "40.00", "N");
        order("5", day(10, 5), 2, "50.00", "A", false); // no lines
        order("10", day(10, 5), 15, "100.00", "P");
        order("6", QDate(), 2, "6.00", "N");
        order("7", day(1, 6), 15, "7.00", "N");
        // Another company's order 1 with lines of its own.
        order("1", day(1, 5), 15, "99.00", "N", false, "  2");
        orderfix::addLine(*env, QStringLiteral("  2"), QStringLiteral("1"), QStringLiteral("OUTRA"), QStringLiteral("Da outra empresa"));
    }
    void cleanup()
    {
        reports::ReportOutput::install(nullptr);
        ui::WorkWindows::instance().reset();
        env.reset();
    }

    void selection_data()
    {
        QTest::addColumn<OrderReportKind>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("clie");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<OrderReportOrder>("order");
        QTest::addColumn<QStringList>("expected");
        const auto R = OrderReportKind::Relacao;
        const auto D = OrderReportKind::Detalhado;
        const auto N = OrderReportOrder::Numero, E = OrderReportOrder::Emissao, C = OrderReportOrder::Cliente;
        const QDate a = day(1, 5), b = day(31, 5);
        QTest::newRow("period, bounds included, by number") << R << a << b << -1 << "" << N << QStringList{"1", "2", "3", "5", "10"};
        QTest::newRow("partly served") << R << a << b << -1 << "P" << N << QStringList{"2", "10"};
        QTest::newRow("partly served of customer 15") << R << a << b << 15 << "P" << N << QStringList{"10"};
        QTest::newRow("fully served") << R << a << b << -1 << "A" << N << QStringList{"3", "5"};
        QTest::newRow("not served") << R << a << b << -1 << "N" << N << QStringList{"1"};
        QTest::newRow("customer 2") << R << a << b << 2 << "" << N << QStringList{"2", "5"};
        QTest::newRow("by issue date, then number") << R << a << b << -1 << "" << E << QStringList{"1", "5", "10", "2", "3"};
        QTest::newRow("by customer code, then number") << R << a << b << -1 << "" << C << QStringList{"2", "5", "1", "3", "10"};
        QTest::newRow("start after end") << R << b << a << -1 << "" << N << QStringList{};
        QTest::newRow("empty start: up to the end") << R << QDate() << b << -1 << "" << N
                                                  << QStringList{"1", "2", "3", "4", "5", "10"};
        QTest::newRow("empty end: from the start") << R << a << QDate() << -1 << "" << N
                                                 << QStringList{"1", "2", "3", "5", "7", "10"};
        QTest::newRow("both empty: every order") << R << QDate() << QDate() << -1 << "" << N
                                               << QStringList{"1", "2", "3", "4", "5", "6", "7", "10"};
        QTest::newRow("detailed: lines, order 5 without lines left out")
            << D << a << b << -1 << "" << N << QStringList{"1", "1", "2", "2", "3", "3", "10", "10"};
        QTest::newRow("detailed by customer") << D << a << b << -1 << "" << C
                                              << QStringList{"2", "2", "1", "1", "3", "3", "10", "10"};
        QTest::newRow("detailed, fully served") << D << a << b << -1 << "A" << E << QStringList{"3", "3"};
    }
    void selection()
    {
        QFETCH(OrderReportKind, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, clie);
        QFETCH(QString, situacao);
        QFETCH(OrderReportOrder, order);
        QFETCH(QStringList, expected);
        OrderReportSelection s;
        s.kind = kind;
        s.empr = QStringLiteral("  1");
        s.dataini = from;
        s.datafim = to;
        s.clie = clie;
        s.situacao = situacao;
        s.order = order;
        QCOMPARE(numbers(s), expected);
    }

    // Two companies with an order 1: each report holds its own company's lines only.
    void detailOfOneCompany()
    {
        OrderReportSelection s;
        s.kind = OrderReportKind::Detalhado;
        s.empr = QStringLiteral("  2");
        reports::Dataset d;
        QVERIFY(readOrderReport(env->db(), s, d));
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.rows.first().value(QStringLiteral("item")).toString(), QStringLiteral("OUTRA"));
        QCOMPARE(d.columns, (QStringList{"nped", "emissao", "hora", "clie", "totpedi", "situacao", "item", "qtde", "qtda",
                                         "punit", "percdesc", "valodesc", "nomeitem", "nome"}));
        s.kind = OrderReportKind::Relacao;
        QVERIFY(readOrderReport(env->db(), s, d));
        QCOMPARE(d.columns, (QStringList{"nped", "emissao", "clie", "totpedi", "situacao", "empr", "nome"}));
        QCOMPARE(d.rows.first().value(QStringLiteral("nome")).toString(), QStringLiteral("Quinze Comércio"));
    }

    void pages_data()
    {
        QTest::addColumn<OrderReportKind>("kind");
        QTest::addColumn<OrderReportOrder>("order");
        QTest::newRow("Rpedidos") << OrderReportKind::Relacao << OrderReportOrder::Numero;
        QTest::newRow("Rpedemis") << OrderReportKind::Relacao << OrderReportOrder::Emissao;
        QTest::newRow("Rpedclie") << OrderReportKind::Relacao << OrderReportOrder::Cliente;
        QTest::newRow("Rpeddeta") << OrderReportKind::Detalhado << OrderReportOrder::Numero;
    }
    void pages()
    {
        QFETCH(OrderReportKind, kind);
        QFETCH(OrderReportOrder, order);
        OrderReportSelection s;
        s.kind = kind;
        s.order = order;
        s.empr = QStringLiteral("  1");
        s.dataini = day(1, 5);
        s.datafim = day(31, 5);
        reports::ReportPages pages;
        QString error;
        QVERIFY2(orderReportPages(env->db(), s, pages, &error, day(2, 7)), qPrintable(error));
        QCOMPARE(pages.pageCount(), 1);
        const QString name = orderReportLayout(kind, order).toLower();
        const QString diff = orderfix::compareGolden(name + QStringLiteral(".txt"), pages.pageText(0));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void windowRunsEachLayout_data()
    {
        QTest::addColumn<OrderReportKind>("kind");
        QTest::newRow("Relação de pedidos") << OrderReportKind::Relacao;
        QTest::newRow("Pedido detalhado") << OrderReportKind::Detalhado;
    }
    void windowRunsEachLayout()
    {
        QFETCH(OrderReportKind, kind);
        // Today's, 30 days ago and 31 days ago: the defaults take the first two.
        const QDate today = QDate::currentDate();
        order("20", today.addDays(-30), 15, "1.00", "N");
        order("21", today.addDays(-31), 15, "1.00", "N");
        order("22", today, 2, "1.00", "A");
        std::unique_ptr<OrderReportWindow> w(kind == OrderReportKind::Relacao ? static_cast<OrderReportWindow *>(new Rpedidos)
                                                                             : new Rpedetal);
        w->openWork();
        QVERIFY(fattest::showActive(w.get()));
        QVERIFY(!menuBar.isEnabled());
        QVERIFY(toolbar.isEnabled());
        const bool rel = kind == OrderReportKind::Relacao;
        QCOMPARE(w->name(), rel ? QStringLiteral("rpedidos") : QStringLiteral("rpedetal"));
        QCOMPARE(w->tabs()->tabText(0), rel ? QStringLiteral("Relação de pedidos") : QStringLiteral("Pedido detalhado"));
        QCOMPARE(w->video()->toolTip(), QStringLiteral("Relatório no video"));
        QCOMPARE(w->relatorio()->toolTip(), QStringLiteral("Imprime relatório"));
        QCOMPARE(w->cliente()->itemText(0), QStringLiteral("<Todos os clientes>"));
        QCOMPARE(w->cliente()->itemText(1), QStringLiteral("     2 - Ana Dois"));
        QCOMPARE(w->cliente()->itemText(2), QStringLiteral("    15 - Quinze Comércio"));
        QStringList situations;
        for (int k = 0; k < w->situacao()->count(); ++k)
            situations << w->situacao()->itemText(k);
        QCOMPARE(situations, (QStringList{"<Todos os pedidos>", "Totalmente atendido", "parcialmente atendido", "Não atendido"}));

        // The defaults: the last 31 days, every customer and state, by number.
        QTest::mouseClick(w->video(), Qt::LeftButton);
        QCOMPARE(output.sent.size(), 1);
        QCOMPARE(output.sent.last().kind, reports::RecordingReportOutput::Kind::Preview);
        QCOMPARE(output.sent.last().pages.title,
                 rel ? QStringLiteral("RELAÇÃO DE PEDIDOS POR NÚMERO") : QStringLiteral("PEDIDO DETALHADO"));
        QString text = output.sent.last().pages.pageText(0);
        const auto listed = [&](const char *nped) {
            return text.contains(rel ? QStringLiteral("%1 ").arg(QString::fromLatin1(nped), 10)
                                     : QStringLiteral("Pedido: %1 ").arg(QString::fromLatin1(nped)));
        };
        QVERIFY(listed("20"));
        QVERIFY(listed("22"));
        QVERIFY(!listed("21"));

        const QStringList titles = rel ? QStringList{"RELAÇÃO DE PEDIDOS POR NÚMERO", "RELAÇÃO DE PEDIDOS POR DATA DE EMISSÃO",
                                                     "RELAÇÃO DE PEDIDOS POR CLIENTE"}
                                       : QStringList{"PEDIDO DETALHADO", "PEDIDO DETALHADO", "PEDIDO DETALHADO"};
        w->dataini()->setDate(day(1, 5));
        w->datafim()->setDate(day(31, 5));
        for (int order = 0; order < 3; ++order) {
            w->ordenar()->setCurrentIndex(order);
            w->cliente()->setCurrentIndex(2);   // customer 15
            w->situacao()->setCurrentIndex(2);  // partly served
            QTest::mouseClick(order == 1 ? w->relatorio() : w->video(), Qt::LeftButton);
            const auto &sent = output.sent.last();
            QCOMPARE(sent.kind, order == 1 ? reports::RecordingReportOutput::Kind::Print
                                           : reports::RecordingReportOutput::Kind::Preview);
            QCOMPARE(sent.pages.title, titles.at(order));
            text = sent.pages.pageText(0);
            QVERIFY(listed("10"));
            QVERIFY(!listed("2"));
            QVERIFY(!listed("1"));
            // The preview closed: the window active again, the lists back, the dates kept.
            QWidget other;
            QVERIFY(fattest::showActive(&other));
            QVERIFY(fattest::showActive(w.get()));
            QCOMPARE(w->ordenar()->currentIndex(), 0);
            QCOMPARE(w->cliente()->currentIndex(), 0);
            QCOMPARE(w->situacao()->currentIndex(), 0);
            QCOMPARE(w->dataini()->text(), QStringLiteral("01/05/2026"));
            QCOMPARE(w->datafim()->text(), QStringLiteral("31/05/2026"));
        }
        QVERIFY(env->messages().shown.isEmpty());

        // A date that is none is said, and nothing runs.
        const int sent = int(output.sent.size());
        w->datafim()->setText(QStringLiteral("31/02/2026"));
        QTest::mouseClick(w->video(), Qt::LeftButton);
        QCOMPARE(output.sent.size(), sent);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Data inválida: 31/02/2026"));

        // Empty bounds are open ends.
        w->dataini()->clear();
        w->datafim()->clear();
        QTest::mouseClick(w->video(), Qt::LeftButton);
        text = output.sent.last().pages.pageText(0);
        QVERIFY(listed("4"));
        QVERIFY(listed("21"));

        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
        QVERIFY(menuBar.isEnabled());
        QVERIFY(toolbar.isEnabled());
    }

    void rightCheckedAtOpening()
    {
        shell::WindowRegistry registry;
        shell::registerAllWindows(registry);
        env->insert(QStringLiteral("fatura.senhas"), {{"login", "SEMREL"}, {"relats", false}});
        env->insert(QStringLiteral("fatura.senhas"), {{"login", "COMREL"}, {"relats", true}});
        ui::Session::instance().setLoggedInUser(QStringLiteral("SEMREL"), false, false);
        for (const char *name : {"rpedidos", "rpedetal"}) {
            QVERIFY(registry.contains(QString::fromLatin1(name)));
            QVERIFY(!registry.create(QString::fromLatin1(name), nullptr));
        }
        ui::Session::instance().setLoggedInUser(QStringLiteral("COMREL"), false, false);
        for (const char *name : {"rpedidos", "rpedetal"}) {
            std::unique_ptr<ui::WorkWindow> w(registry.create(QString::fromLatin1(name), nullptr));
            QVERIFY(w);
            QCOMPARE(w->name(), QString::fromLatin1(name));
        }
    }
};

FAT_WINDOW_TEST_MAIN(TestOrderReports)
#include "tst_orderreports.moc"
