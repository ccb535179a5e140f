/*
 * Checks salesStats(), which adds up invoice lines by product, by category or line by line with
 * profit, and the Estatisticas window built on it. init() loads one small set of invoices for each
 * backend, in which several entries must be left out of the sums: wrong day, nature, direction or
 * company, cancelled, or with an unknown material. sums() and margin() call the function directly
 * and compare rows written as text. windows() and listsReturnOnActivation() work through the
 * window, the first with a recording report output in place of the real one.
 */
#include "periodic_fixture.h"

#include "data/table.h"
#include "periodic/estatisticas.h"
#include "periodic/salesstats.h"
#include "reports/output.h"
#include "ui/session.h"

#include <QComboBox>
#include <QPushButton>

using namespace fat;
using namespace fat::periodic;
using perfix::day;

// Lets StatsKind be a column type for addColumn and QFETCH. The macro has to stand outside the
// namespaces, hence the full name.
Q_DECLARE_METATYPE(fat::periodic::StatsKind)

class TstSalesStats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { perfix::addBackendRows(); }
    void init();
    void cleanup();
    void sums_data();
    void sums();
    void margin_data();
    void margin();
    void windows();
    void listsReturnOnActivation();

private:
    std::unique_ptr<perfix::Env> env_;
};

void TstSalesStats::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<perfix::Env>(backend);
    perfix::Env &e = *env_;
    e.company(QStringLiteral("  1"));
    e.company(QStringLiteral("  2"));
    e.customer(10, QStringLiteral("Dez"));
    e.customer(20, QStringLiteral("Vinte"));
    e.nature(5102, QStringLiteral("Venda"));
    e.nature(6102, QStringLiteral("Venda fora"));
    e.category(QStringLiteral("C1"), QStringLiteral("Primeira"));
    e.category(QStringLiteral("C2"), QStringLiteral("Segunda"));
    e.material(QStringLiteral("A"), QStringLiteral("Alfa"), QStringLiteral("C1"));
    e.material(QStringLiteral("B"), QStringLiteral("Beta"), QStringLiteral("C1"));
    e.material(QStringLiteral("C"), QStringLiteral("Gama"), QStringLiteral("C2"));
    using N = perfix::Env::Nota;
    // The defaults describe an outgoing invoice of company "  1" that is not cancelled, so a call
    // names just what differs.
    const auto nota = [&](const char *n, const QDate &d, int nato, int clie, const char *dir = "S", bool cancela = false,
                          const char *empr = "  1") {
        N x;
        x.nota = QString::fromLatin1(n);
        x.emissao = d;
        x.nato = nato;
        x.clie = clie;
        x.entsaida = QString::fromLatin1(dir);
        x.cancela = cancela;
        x.empr = QString::fromLatin1(empr);
        e.nota(x);
    };
    // Invoices 1 and 2 lie on the first and last day of the period and must both count. Invoice 1
    // has the higher customer code, so sorting by customer and sorting by invoice give different
    // results in margin().
    nota("1", day(1, 5), 5102, 20);
    nota("2", day(31, 5), 5102, 10);
    nota("3", day(30, 4), 5102, 10);           // the day before the period
    nota("4", day(15, 5), 6102, 10);           // first nature outside 5102..5102
    nota("5", day(15, 5), 5102, 0, "E");       // incoming
    nota("6", day(15, 5), 5102, 10, "S", true); // cancelled: its lines are gone
    nota("1", day(15, 5), 5102, 10, "S", false, "  2");
    // Lines that count for nature 5102: A has 2 + 3 + 1 = 6 units at 5, making 30; B has 1 unit at
    // 5.50; C has 4 at 12.50, making 50. The totals are 11 units and 85.50. The quantities and
    // prices of the other lines are chosen so that one slipping in changes these figures.
    e.line(QStringLiteral("1"), QStringLiteral("A"), "2", "5");
    e.line(QStringLiteral("1"), QStringLiteral("B"), "1", "5.5");
    e.line(QStringLiteral("2"), QStringLiteral("A"), "3", "5");
    e.line(QStringLiteral("2"), QStringLiteral("C"), "4", "12.50");
    e.line(QStringLiteral("2"), QStringLiteral("A"), "1", "5");
    e.line(QStringLiteral("2"), QStringLiteral("ZZ"), "1", "1000"); // no such material
    e.line(QStringLiteral("3"), QStringLiteral("A"), "100", "1");
    e.line(QStringLiteral("4"), QStringLiteral("B"), "7", "1");
    e.line(QStringLiteral("5"), QStringLiteral("A"), "9", "1", nullptr, QStringLiteral("E"));
    e.line(QStringLiteral("1"), QStringLiteral("A"), "50", "1", nullptr, QStringLiteral("S"), "0", "0", "0", QStringLiteral("  2"));
    // Last purchase prices for the profit: A cost more than its selling price of 5, B has a price
    // of zero, and C cost 10 against a sale at 12.50.
    e.insert(QStringLiteral("estoque.estoque"), {{"empr", QStringLiteral("  1")}, {"item", QStringLiteral("A")},
                                                 {"ulpc", QVariant::fromValue(perfix::dec("6"))}});
    e.insert(QStringLiteral("estoque.estoque"), {{"empr", QStringLiteral("  1")}, {"item", QStringLiteral("B")},
                                                 {"ulpc", QVariant::fromValue(perfix::dec("0"))}});
    e.insert(QStringLiteral("estoque.estoque"), {{"empr", QStringLiteral("  1")}, {"item", QStringLiteral("C")},
                                                 {"ulpc", QVariant::fromValue(perfix::dec("10"))}});
    // Same item in the other company. Taking this price of 1 would turn the profit on C from 10
    // into 46.
    e.insert(QStringLiteral("estoque.estoque"), {{"empr", QStringLiteral("  2")}, {"item", QStringLiteral("C")},
                                                 {"ulpc", QVariant::fromValue(perfix::dec("1"))}});
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
}

void TstSalesStats::cleanup() { env_.reset(); }

void TstSalesStats::sums_data()
{
    QTest::addColumn<StatsKind>("kind");
    QTest::addColumn<int>("natfim");
    QTest::addColumn<QString>("cate");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totals");
    // code:quantity:value:share of quantity:share of value
    QTest::newRow("by product") << StatsKind::Produto << 5102 << QString()
                                << QStringList{"A:6.000:30.000:54.55:35.09", "B:1.000:5.500:9.09:6.43",
                                               "C:4.000:50.000:36.36:58.48"}
                                << QStringLiteral("11.000:85.500");
    // Raising the last nature to 6102 brings in invoice 4 with 7 units of B at 1: 1 + 7 = 8 units
    // and 5.50 + 7 = 12.50. The shares are rounded one by one, so the quantity column adds up to
    // 99.99 and is not forced to 100.
    QTest::newRow("wider nature range") << StatsKind::Produto << 6102 << QString()
                                        << QStringList{"A:6.000:30.000:33.33:32.43", "B:8.000:12.500:44.44:13.51",
                                                       "C:4.000:50.000:22.22:54.05"}
                                        << QStringLiteral("18.000:92.500");
    // Shares refer to the selected lines and not to the whole period: A is 6 of 7 units, 85.71,
    // and 30 of 35.50, 84.51.
    QTest::newRow("one category") << StatsKind::Produto << 5102 << QStringLiteral("C1")
                                  << QStringList{"A:6.000:30.000:85.71:84.51", "B:1.000:5.500:14.29:15.49"}
                                  << QStringLiteral("7.000:35.500");
    QTest::newRow("single row") << StatsKind::Produto << 5102 << QStringLiteral("C2")
                                << QStringList{"C:4.000:50.000:100.00:100.00"} << QStringLiteral("4.000:50.000");
    // A and B merge into C1: 7 of 11 units is 63.64, and 35.50 of 85.50 is 41.52.
    QTest::newRow("by category") << StatsKind::Categoria << 5102 << QString()
                                 << QStringList{"C1:7.000:35.500:63.64:41.52", "C2:4.000:50.000:36.36:58.48"}
                                 << QStringLiteral("11.000:85.500");
    // No lines means no rows and no division by a zero total. The totals print as plain 0, without
    // the three decimals that the sums of real lines carry.
    QTest::newRow("empty category") << StatsKind::Categoria << 5102 << QStringLiteral("C9") << QStringList{}
                                    << QStringLiteral("0:0");
}

void TstSalesStats::sums()
{
    QFETCH(StatsKind, kind);
    QFETCH(int, natfim);
    QFETCH(QString, cate);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    StatsSelection s;
    s.empr = QStringLiteral("  1");
    s.dataini = day(1, 5);
    s.datafim = day(31, 5);
    s.naturini = 5102;
    s.naturfim = natfim;
    s.cate = cate;
    StatsResult r;
    QString error;
    // The fourth argument is the stock integration flag, which margin() varies. On failure the
    // text comes back through the error pointer, and margin() shows that it may be left out.
    QVERIFY2(salesStats(env_->db(), kind, s, true, r, &error), qPrintable(error));
    QStringList got;
    for (const StatRow &row : r.rows)
        got << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(kind == StatsKind::Categoria ? row.cate : row.item, row.qtde.toString(3), row.ptotal.toString(3),
                        row.pqtde.toString(2), row.pvalor.toString(2));
    QCOMPARE(got, rows);
    // toString() without an argument keeps the decimals the sum has by itself, so the scale is
    // compared as well as the value.
    QCOMPARE(r.totqtde.toString() + u':' + r.totvalor.toString(), totals);
}

void TstSalesStats::margin_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<QStringList>("rows");
    // item:invoice:customer:profit; material, then customer, then invoice; two lines of one
    // invoice are two rows.
    QTest::newRow("with stock") << true
                                << QStringList{"A:2:10:0.00", "A:2:10:0.00", "A:1:20:0.00", "B:1:20:0.00", "C:2:10:10.00"};
    // Without stock there is no purchase price to compare with, and the profit on C is then zero,
    // not the full 50 of the sale.
    QTest::newRow("integration off") << false
                                     << QStringList{"A:2:10:0.00", "A:2:10:0.00", "A:1:20:0.00", "B:1:20:0.00", "C:2:10:0.00"};
}

void TstSalesStats::margin()
{
    QFETCH(bool, stock);
    QFETCH(QStringList, rows);
    StatsSelection s;
    s.empr = QStringLiteral("  1");
    s.dataini = day(1, 5);
    s.datafim = day(31, 5);
    s.naturini = s.naturfim = 5102;
    StatsResult r;
    QVERIFY(salesStats(env_->db(), StatsKind::Margem, s, stock, r));
    QStringList got;
    // In spite of its name perclucro holds an amount: C gives 4 x (12.50 - 10) = 10. A, sold below
    // its last price, gives 0 and not a loss, and B with a last price of zero gives 0 and not the
    // full 5.50.
    for (const StatRow &row : r.rows)
        got << QStringLiteral("%1:%2:%3:%4").arg(row.item, row.nota.trimmed()).arg(row.clie).arg(row.perclucro.toString(2));
    QCOMPARE(got, rows);
    // 4 units at 12,50 against a last price of 10,00; the line's shares of the lines' totals.
    QCOMPARE(r.rows.last().pqtde.toString(2), QStringLiteral("36.36"));
    QCOMPARE(r.rows.last().pvalor.toString(2), QStringLiteral("58.48"));
    // 15 of 85.50, so the line with 3 units stands before the line with 1 unit of the same
    // invoice, whose share would be 5.85.
    QCOMPARE(r.rows.first().pvalor.toString(2), QStringLiteral("17.54"));
    QCOMPARE(r.rows.last().nomeclie, QStringLiteral("Dez"));
    QCOMPARE(r.totlucro.toString(2), stock ? QStringLiteral("10.00") : QStringLiteral("0.00"));
}

void TstSalesStats::windows()
{
    // The recorder is a local object, so it is uninstalled at the end of the test.
    reports::RecordingReportOutput out;
    reports::ReportOutput::install(&out);
    const StatsKind kinds[] = {StatsKind::Produto, StatsKind::Categoria, StatsKind::Margem};
    const char *titles[] = {"POR PRODUTO", "POR CATEGORIA", "MARGEM DE LUCRO"};
    for (int k = 0; k < 3; ++k) {
        auto *w = new Estatisticas(kinds[k]);
        w->openWork();
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        // This window switches off the menu bar alone; the main toolbar stays usable.
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        // The two lists start on the first and the last nature, which together cover the full
        // range.
        QCOMPARE(w->natini()->currentText(), QStringLiteral(" 5102 - Venda"));
        QCOMPARE(w->natfim()->currentText(), QStringLiteral(" 6102 - Venda fora"));
        QCOMPARE(w->categoria()->currentText(), QStringLiteral("<Todas as categorias>"));
        w->dataini()->setDate(day(1, 5));
        w->datafim()->setDate(day(31, 5));
        // Index 0 stands for all categories, so 1 is C1. Gama belongs to C2 and must not be on the
        // page.
        w->categoria()->setCurrentIndex(1);
        QTest::mouseClick(w->video(), Qt::LeftButton);
        QTest::mouseClick(w->relatorio(), Qt::LeftButton);
        // Two clicks send two reports per window, so the count is 2, 4 and 6 as k runs from 0 to
        // 2. The later click, on relatorio, is the one that prints.
        QCOMPARE(out.sent.size(), 2 * k + 2);
        QCOMPARE(out.sent.last().kind, reports::RecordingReportOutput::Kind::Print);
        const QString page = out.sent.last().pages.pageText(0);
        QVERIFY2(page.contains(QString::fromLatin1(titles[k])), qPrintable(page));
        QVERIFY(page.contains(kinds[k] == StatsKind::Categoria ? QStringLiteral("Primeira") : QStringLiteral("Alfa")));
        QVERIFY(!page.contains(QStringLiteral("Gama")));
        // The lists go back to their defaults while the dates stay.
        w->resetLists();
        QCOMPARE(w->categoria()->currentIndex(), 0);
        QCOMPARE(w->dataini()->date(), day(1, 5));
        w->close();
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        delete w;
    }
    // An empty selection still runs its layout, without a message.
    Estatisticas w(StatsKind::Produto);
    w.dataini()->setDate(day(1, 1, 2000));
    w.datafim()->setDate(day(2, 1, 2000));
    w.opcao_impressao(true);
    QCOMPARE(out.sent.last().kind, reports::RecordingReportOutput::Kind::Preview);
    QVERIFY(!out.sent.last().pages.pageText(0).contains(QStringLiteral("Alfa")));
    // The messages are collected since init(), so this covers the three windows above as well.
    QVERIFY(env_->messages().shown.isEmpty());
    reports::ReportOutput::install(nullptr);
}

void TstSalesStats::listsReturnOnActivation()
{
    Estatisticas w(StatsKind::Categoria);
    // The window is activated once before the lists are changed, so that the later return from the
    // other widget is what resets them.
    QVERIFY(fattest::showActive(&w));
    // Each list is moved off its default; otherwise the checks at the end would pass without a
    // reset.
    w.natini()->setCurrentIndex(1);
    w.natfim()->setCurrentIndex(0);
    w.categoria()->setCurrentIndex(2);
    w.dataini()->setDate(day(2, 3));
    // A preview or a result screen takes the focus, then gives it back.
    QWidget other;
    QVERIFY(fattest::showActive(&other));
    QVERIFY(fattest::showActive(&w));
    QCOMPARE(w.natini()->currentIndex(), 0);
    QCOMPARE(w.natfim()->currentIndex(), 1);
    QCOMPARE(w.categoria()->currentIndex(), 0);
    QCOMPARE(w.dataini()->date(), day(2, 3));
}

FAT_WINDOW_TEST_MAIN(TstSalesStats)
#include "tst_salesstats.moc"
