// The cancelled-invoice screen list and report: their selections as tables of cases (empty
// bounds open), their orders, the result screen's arrangement, colours and moves, and the
// report's layouts through the recording output.
#include "cancel_fixture.h"

#include "cancellation/cancelledqueries.h"
#include "cancellation/pesqcanc.h"
#include "cancellation/rnotcanc.h"
#include "data/database.h"
#include "reports/output.h"
#include "ui/datebox.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QTableView>

using namespace fat;
using namespace fat::cancellation;
using canceltest::dec;
using canceltest::Sample;

namespace {

// Flattens a result to "company/number" in row order, so one list comparison checks both which
// invoices were selected and how they were sorted. Both parts are trimmed because companies are
// stored padded: "  1" with number 10 becomes "1/10". The direction is not part of the text, so an
// outgoing and an incoming invoice 10 of one company look the same.
QStringList notas(const reports::Dataset &ds)
{
    QStringList out;
    for (const reports::Row &r : ds.rows)
        out << r.value(QStringLiteral("empr")).toString().trimmed() + u'/' + r.value(QStringLiteral("nota")).toString().trimmed();
    return out;
}

// The two ends of the period and two days inside it. Invoices are dated exactly on these days, so
// a bound that left out its own day would change the expected lists.
const QDate D1(2026, 12, 1), D10(2026, 12, 10), D20(2026, 12, 20), D31(2026, 12, 31);

} // namespace

// init() builds a new database before each data row and cleanup() drops it, so a slot may change
// or even replace env without affecting the next one. The selection slots call the query functions
// directly; the window slots work the widgets and read back the screens, the notices and the
// recorded output.
class TestCancelledQueries : public QObject
{
    Q_OBJECT

    std::unique_ptr<canceltest::Env> env;

    // The partner code lands in clie for direction "S" and in forn for anything else; the other
    // field keeps the Sample's default.
    void add(const char *empr, const char *nota, const char *es, QDate emissao, int partner, int nato, bool cancela = true,
             const char *custo = "")
    {
        Sample s;
        s.empr = QString::fromLatin1(empr);
        s.nota = QString::fromLatin1(nota);
        s.entsaida = QString::fromLatin1(es);
        s.emissao = emissao;
        s.cancela = cancela;
        s.nato = nato;
        if (s.entsaida == u"S")
            s.clie = partner;
        else
            s.forn = partner;
        const qint64 id = env->add(s);
        // The cost centre is written by a second statement, a row holding just the id and custo.
        // With the empty default that write is skipped and the invoice keeps what Env::add()
        // stored.
        if (*custo) {
            data::Row r;
            r.setId(id);
            r.set(QStringLiteral("custo"), QString::fromLatin1(custo));
            QVERIFY(env->db().table(QStringLiteral("fatura.nota")).update(r).ok());
        }
    }

private slots:
    // The customer names sort opposite to their codes (1 is Beta, 2 is Alfa), so an order by
    // partner name cannot pass for one by code. In the month D1 to D31 the cancelled outgoing
    // invoices with a known customer are 1/10, 2/10 and 1/12; the other rows are mostly there to
    // be left out.
    void init()
    {
        env = std::make_unique<canceltest::Env>();
        env->addCustomer(1, QStringLiteral("Beta Clientes"));
        env->addCustomer(2, QStringLiteral("Alfa Clientes"));
        env->addSupplier(3, QStringLiteral("Gama Fornecedora"));
        add("  1", "10", "S", D1, 1, 5102, true, "00200001001");
        add("  2", "10", "S", D10, 2, 5102);                       // same number, another company
        add("  1", "12", "S", D20, 2, 6102, true, "00100001001");
        add("  1", "11", "S", D31, 1, 5405, false);                // not cancelled
        add("  1", "13", "S", D10, 99, 5102);                      // its customer does not exist
        add("  1", "10", "E", D10, 3, 1102);
        add("  1", "14", "E", D20, 1, 1102, false);                // not cancelled
        add("  1", "9", "S", QDate(), 1, 5102);                    // no emission date
        add("  1", "15", "S", QDate(2027, 1, 5), 2, 5102);         // after the period
    }
    void cleanup() { env.reset(); }

    void screenListSelection_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("clie");
        QTest::addColumn<int>("forn");
        QTest::addColumn<QDate>("ini");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QStringList>("expected");
        // 1/13 is cancelled, outgoing and dated D10, yet none of these cases expects it: an
        // invoice whose customer code has no customer record is not listed.
        QTest::newRow("outgoing, the month") << "S" << 0 << 0 << D1 << D31 << QStringList{"1/10", "2/10", "1/12"};
        QTest::newRow("both ends included") << "S" << 0 << 0 << D10 << D20 << QStringList{"2/10", "1/12"};
        QTest::newRow("one customer") << "S" << 2 << 0 << D1 << D31 << QStringList{"2/10", "1/12"};
        // The partner code of the other direction is ignored, not matched: supplier 3 on an
        // outgoing list gives the same three invoices as no supplier at all.
        QTest::newRow("a supplier has no effect on outgoing") << "S" << 0 << 3 << D1 << D31
                                                              << QStringList{"1/10", "2/10", "1/12"};
        QTest::newRow("incoming") << "E" << 0 << 0 << D1 << D31 << QStringList{"1/10"};
        QTest::newRow("a customer has no effect on incoming") << "E" << 2 << 0 << D1 << D31 << QStringList{"1/10"};
        // A reversed period is an ordinary empty result. The query must still report success,
        // since the test checks its return value before the rows.
        QTest::newRow("start after end") << "S" << 0 << 0 << D31 << D1 << QStringList{};
        // A null date leaves that side open. The undated 1/9 is still missing, because an invoice
        // without a date cannot meet the remaining bound of D10.
        QTest::newRow("open start") << "S" << 0 << 0 << QDate() << D10 << QStringList{"1/10", "2/10"};
        QTest::newRow("open end") << "S" << 0 << 0 << D20 << QDate() << QStringList{"1/12", "1/15"};
        // With neither bound set no date condition is left to fail, so the undated 1/9 appears, as
        // does 1/15 from the following January.
        QTest::newRow("both open") << "S" << 0 << 0 << QDate() << QDate()
                                   << QStringList{"1/9", "1/10", "2/10", "1/12", "1/15"};
    }
    void screenListSelection()
    {
        QFETCH(QString, direction);
        QFETCH(int, clie);
        QFETCH(int, forn);
        QFETCH(QDate, ini);
        QFETCH(QDate, fim);
        QFETCH(QStringList, expected);
        PesqcancCriteria c;
        c.entsaida = direction.at(0);
        c.clie = clie;
        c.forn = forn;
        c.dataini = ini;
        c.datafim = fim;
        reports::Dataset ds;
        QString error;
        QVERIFY2(pesqcancRows(env->db(), c, ds, &error), qPrintable(error));
        QCOMPARE(notas(ds), expected);
        // Just the first fifteen names are pinned, since the rows also carry empr, which notas()
        // reads and which is not among them. Their sequence matters: the sort strings checked in
        // screenListOrders() match positions in this list.
        QCOMPARE(ds.columns.mid(0, 15),
                 (QStringList{"nota", "emissao", "dsaida", "hsaida", "nato", "nome", "baseicms", "toticms", "basesub",
                              "icmssub", "baseipi", "totipi", "totnota", "totprod", "custo"}));
    }

    void screenListOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("firstColumns");
        // The ordem text counts result columns from 1: 1 is nota, 2 emissao, 6 nome and 15 custo.
        // So "6, 2, 1" means by name, then by date, then by number.
        QTest::newRow("number") << int(PesqcancOrder::Numero) << "1" << QStringList{"1/10", "2/10", "1/12"}
                                << "Nota fiscal|Cliente/Fornecedor|Emissão";
        QTest::newRow("emission") << int(PesqcancOrder::Emissao) << "2, 1" << QStringList{"1/10", "2/10", "1/12"}
                                  << "Emissão|Nota fiscal|Cliente/Fornecedor";
        // Alfa Clientes comes first with 2/10 of D10 and 1/12 of D20, then Beta Clientes with
        // 1/10, although 1/10 has the earliest date of the three.
        QTest::newRow("partner") << int(PesqcancOrder::Parceiro) << "6, 2, 1" << QStringList{"2/10", "1/12", "1/10"}
                                 << "Cliente/Fornecedor|Nota fiscal|Emissão";
        // Without a cost centre first, then by code, each by number.
        QTest::newRow("cost centre") << int(PesqcancOrder::Custo) << "15, 1" << QStringList{"2/10", "1/12", "1/10"}
                                     << "Nota fiscal|Cliente/Fornecedor|Emissão";
    }
    void screenListOrders()
    {
        QFETCH(int, order);
        QFETCH(QString, ordem);
        QFETCH(QStringList, expected);
        QFETCH(QString, firstColumns);
        // The direction is left at its default, which is outgoing: the incoming 1/10 falls in the
        // same month and is not expected in any of the lists.
        PesqcancCriteria c;
        c.dataini = D1;
        c.datafim = D31;
        c.order = PesqcancOrder(order);
        reports::Dataset ds;
        QVERIFY(pesqcancRows(env->db(), c, ds));
        QCOMPARE(notas(ds), expected);
        QCOMPARE(pesqcancOrdem(c.order), ordem);
        // The query sorts the rows and the screen arranges the columns, so both must be given the
        // same order. The screen puts the column sorted by in front where it has one.
        Telnfcan screen(ds, c.order);
        QStringList heads;
        for (int k = 0; k < 12; ++k)
            heads << screen.grid1()->model()->headerData(k, Qt::Horizontal).toString();
        QCOMPARE(heads.mid(0, 3).join(u'|'), firstColumns);
        // The order rearranges the first three columns; these nine keep their places in all four
        // cases.
        QCOMPARE(heads.mid(3), (QStringList{"Hora saída", "Base Icms", "ICMS", "Base ICMS substituição",
                                            "ICMS substituição", "Base IPI", "Total IPI", "Total de produtos",
                                            "Total da nota"}));
        // The loop above reads twelve headings and would not notice a thirteenth, so the count is
        // checked separately.
        QCOMPARE(screen.grid1()->model()->columnCount(), 12);
    }

    void resultScreen()
    {
        PesqcancCriteria c;
        c.dataini = D1;
        c.datafim = D31;
        reports::Dataset ds;
        QVERIFY(pesqcancRows(env->db(), c, ds));
        Telnfcan screen(ds, c.order);
        QAbstractItemModel *m = screen.grid1()->model();
        // The tint alternates by row: rows 0 and 2 are tinted and row 1 is white. A different
        // column is probed each time, so a colour that depended on the column would not pass.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 219));
        QCOMPARE(m->index(1, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(m->index(2, 11).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 219));
        // Column 11 is the invoice total with a decimal comma, and column 2 is the emission date
        // as day, month and year. Both are read from row 0, which is 1/10 of D1.
        QCOMPARE(m->index(0, 11).data().toString(), QStringLiteral("150,00"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("01/12/2026"));
        QCOMPARE(screen.grid1()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // One row: both moves stay and say so.
        c.entsaida = u'E';
        // The same dataset is passed in again and has to be refilled, not extended. If the
        // incoming invoice were added to the three earlier rows, posterior() would move to row 1
        // and give no end notice.
        QVERIFY(pesqcancRows(env->db(), c, ds));
        Telnfcan one(ds, c.order);
        // Earlier notices are dropped so that the comparison sees just those of the two moves, in
        // the order of the calls.
        env->env->messages().clear();
        one.anterior();
        one.posterior();
        QCOMPARE(one.currentRow(), 0);
        QCOMPARE(env->env->messages().texts(),
                 (QStringList{"Início - Notas canceladas", "Fim - Notas canceladas"}));
        // An empty result opens an empty screen.
        c.dataini = D31;
        c.datafim = D1;
        QVERIFY(pesqcancRows(env->db(), c, ds));
        Telnfcan none(ds, c.order);
        QCOMPARE(none.grid1()->model()->rowCount(), 0);
    }

    void selectionWindowOpensScreens()
    {
        Pesqcanc w;
        w.openWork();
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        // Entry 0 means no restriction. The customers follow by code, right-aligned to six places,
        // so list index 2 is customer 2.
        QCOMPARE(w.cliente()->itemText(0), QStringLiteral("<Todos os clientes>"));
        QCOMPARE(w.cliente()->itemText(1), QStringLiteral("     1 - Beta Clientes"));
        QCOMPARE(w.forneced()->itemText(1), QStringLiteral("     3 - Gama Fornecedora"));
        w.dataini()->setDate(D1);
        w.datafim()->setDate(D31);
        w.cliente()->setCurrentIndex(2); // customer 2
        // The recorder takes the place of the real output to show that nothing is sent. It is a
        // local object, so it has to be uninstalled before this function ends, or the installed
        // pointer would outlive it.
        reports::RecordingReportOutput output;
        reports::ReportOutput::install(&output);
        // The QPointer becomes null if the screen is destroyed by someone else, so the delete near
        // the end cannot free it twice.
        QPointer<Telnfcan> a = w.opcaoImpressao();
        QVERIFY(a);
        QCOMPARE(notas(a->rows()), (QStringList{"2/10", "1/12"}));
        // Both run buttons open a screen of their own; nothing is printed.
        QTest::mouseClick(w.relatorio(), Qt::LeftButton);
        QTest::mouseClick(w.video(), Qt::LeftButton);
        // The screens are not children of w, so destroying w would not free them. That is why the
        // end of this test looks for them among the top-level widgets.
        QCOMPARE(w.findChildren<Telnfcan *>().size() + 0, 0); // screens are windows of their own
        QVERIFY(output.sent.isEmpty());
        reports::ReportOutput::install(nullptr);
        // Coming back: the lists at their defaults, the period as typed.
        w.resetLists();
        QCOMPARE(w.cliente()->currentIndex(), 0);
        QCOMPARE(w.dataini()->date(), D1);
        // A date box that holds no date says so and runs nothing.
        w.datafim()->setText(QStringLiteral("31/02/2026"));
        // 31 February can be typed but is not a date. The null result means that no screen was
        // opened, and the notice quotes the text as typed.
        QVERIFY(!w.opcaoImpressao());
        QCOMPARE(env->env->messages().lastText(), QStringLiteral("Data inválida: 31/02/2026"));
        delete a;
        // topLevelWidgets() returns its list by value, so deleting widgets inside the loop does
        // not disturb the iteration. The loop removes the screens opened by the two clicks.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<Telnfcan *>(top))
                delete top;
        w.close();
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    }

    void reportSelection_data()
    {
        QTest::addColumn<int>("selecao");
        QTest::addColumn<int>("naturini");
        QTest::addColumn<int>("naturfim");
        QTest::addColumn<QDate>("ini");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QStringList>("expected");
        const int all = int(RnotcancSelection::Todas), in = int(RnotcancSelection::Entrada),
                  out = int(RnotcancSelection::Saida);
        // The outgoing and the incoming invoice 10 of a company stand next to each other.
        QTest::newRow("all, the month") << all << 1 << 99999 << D1 << D31 << QStringList{"1/10", "1/10", "2/10", "1/12"};
        QTest::newRow("incoming") << in << 1 << 99999 << D1 << D31 << QStringList{"1/10"};
        QTest::newRow("outgoing") << out << 1 << 99999 << D1 << D31 << QStringList{"1/10", "2/10", "1/12"};
        // 1/10 and 2/10 have nature 5102 and fall inside the range. 1/12 with 6102 and the
        // incoming 1/10 with 1102 fall outside, and 1/11 with 5405 is not cancelled.
        QTest::newRow("nature range") << all << 5000 << 5999 << D1 << D31 << QStringList{"1/10", "2/10"};
        // Reversed limits are not swapped; they select nothing, like a reversed period.
        QTest::newRow("range reversed") << all << 6102 << 1102 << D1 << D31 << QStringList{};
        // As in the screen list, open dates let in the undated 1/9 and the later 1/15, while 1/13
        // stays out for want of its customer.
        QTest::newRow("open period") << out << 1 << 99999 << QDate() << QDate()
                                     << QStringList{"1/9", "1/10", "2/10", "1/12", "1/15"};
        QTest::newRow("open natures") << in << -1 << -1 << D1 << D31 << QStringList{"1/10"};
    }
    void reportSelection()
    {
        QFETCH(int, selecao);
        QFETCH(int, naturini);
        QFETCH(int, naturfim);
        QFETCH(QDate, ini);
        QFETCH(QDate, fim);
        QFETCH(QStringList, expected);
        RnotcancCriteria c;
        c.selecao = RnotcancSelection(selecao);
        // A negative value is this table's own marker for "not given": the criteria then keep
        // their default natures, which must not limit the selection. It is never passed on as a
        // nature.
        if (naturini >= 0) {
            c.naturini = naturini;
            c.naturfim = naturfim;
        }
        c.dataini = ini;
        c.datafim = fim;
        reports::Dataset ds;
        QString error;
        QVERIFY2(rnotcancRows(env->db(), c, ds, &error), qPrintable(error));
        QCOMPARE(notas(ds), expected);
        // Here the complete column list is compared, so adding a column to the report's rows also
        // means changing this line.
        QCOMPARE(ds.columns, (QStringList{"nota", "emissao", "nome", "codigo", "toticms", "totipi", "totnota", "empr"}));
    }

    // Gives each invoice a second nature of 5102 and then asks for 6000 to 6999. 1/12 has 6102 as
    // its first nature and must still be found; it would be lost if the second nature had to lie
    // in the range too.
    void secondNatureNotInRange()
    {
        data::Table nota = env->db().table(QStringLiteral("fatura.nota"));
        // The row is taken by copy because it is changed here; it keeps its id, so the update
        // writes back to the same record.
        for (data::Row r : nota.rows()) {
            r.set(QStringLiteral("nato2"), dec(5102));
            QVERIFY(nota.update(r).ok());
        }
        RnotcancCriteria c;
        c.naturini = 6000;
        c.naturfim = 6999;
        c.dataini = D1;
        c.datafim = D31;
        reports::Dataset ds;
        QVERIFY(rnotcancRows(env->db(), c, ds));
        QCOMPARE(notas(ds), QStringList{"1/12"});
    }

    void reportLayouts_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("number") << int(RnotcancOrder::Numero) << "Cancnota" << QStringList{"1/10", "1/10", "2/10", "1/12"};
        QTest::newRow("emission") << int(RnotcancOrder::Emissao) << "Cancdata" << QStringList{"1/10", "1/10", "2/10", "1/12"};
        // The names run Alfa, Beta, Gama, so customer 2's invoices come first and the supplier's
        // incoming invoice 10 last. In the list both of the final entries read "1/10", so it
        // cannot show which of them comes first.
        QTest::newRow("name, no date key") << int(RnotcancOrder::Nome) << "Cancnome"
                                           << QStringList{"2/10", "1/12", "1/10", "1/10"};
    }
    void reportLayouts()
    {
        QFETCH(int, order);
        QFETCH(QString, layout);
        QFETCH(QStringList, expected);
        RnotcancCriteria c;
        c.order = RnotcancOrder(order);
        c.dataini = D1;
        c.datafim = D31;
        QCOMPARE(rnotcancLayoutName(c.order), layout);
        reports::Dataset ds;
        QVERIFY(rnotcancRows(env->db(), c, ds));
        QCOMPARE(notas(ds), expected);
        // The date is passed in as a fixed day instead of today's, so the page stays the same on
        // whatever day the test runs and can be compared with a stored text.
        const reports::ReportPages pages = rnotcancPages(ds, c, QDate(2026, 12, 29));
        QCOMPARE(pages.pageCount(), 1);
        // An empty answer means the page matches; otherwise the text gives the reason and becomes
        // the failure message. The line break is added to the page text before the comparison.
        const QString why = canceltest::compareGolden(layout + QStringLiteral(".txt"), pages.pageText(0) + u'\n');
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A customer code repeated in the legacy data (here by another station) is the first row
    // of its code: each invoice listed once, with that row's name, and the report's total as
    // without the repeat.
    void repeatedPartnerCodeListedOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void repeatedPartnerCodeListedOnce()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // init() has already built an environment with the default backend. It is released first
        // because the assignment alone would construct the new one while the old one still
        // existed.
        env.reset();
        env = std::make_unique<canceltest::Env>(backend);
        env->addCustomer(1, QStringLiteral("Beta Clientes"));
        env->addSupplier(3, QStringLiteral("Gama Fornecedora"));
        add("  1", "10", "S", D1, 1, 5102);
        add("  1", "12", "S", D20, 1, 6102);
        add("  1", "10", "E", D10, 3, 1102);
        RnotcancCriteria c;
        c.dataini = D1;
        c.datafim = D31;
        reports::Dataset before;
        // The rows and the page are taken before the second customer row exists, as the reference
        // for the comparison afterwards.
        QVERIFY(rnotcancRows(env->db(), c, before));
        const QString pagesBefore = rnotcancPages(before, c, QDate(2026, 12, 29)).pageText(0);
        {
            // The block ends the second station's life before the report is read again.
            const auto other = canceltest::secondStation(*env);
            // The suppliers' code is unique in the table itself: only customers repeat.
            data::Row r;
            r.set(QStringLiteral("clie"), QVariant::fromValue(Decimal(1)));
            r.set(QStringLiteral("nome"), QStringLiteral("Repetido"));
            QVERIFY(other->table(QStringLiteral("geral.clientes")).insert(r).ok());
        }
        reports::Dataset after;
        QVERIFY(rnotcancRows(env->db(), c, after));
        // If both rows of customer 1 were joined, the two outgoing invoices would appear twice and
        // the list would have five entries instead of three.
        QCOMPARE(notas(after), (QStringList{"1/10", "1/10", "1/12"}));
        for (const reports::Row &r : after.rows)
            QVERIFY2(!r.value(QStringLiteral("nome")).toString().startsWith(u"Repetid"), qPrintable(r.value(QStringLiteral("nome")).toString()));
        QCOMPARE(rnotcancPages(after, c, QDate(2026, 12, 29)).pageText(0), pagesBefore);
        // The screen list runs its own query, so it is checked separately, once for each
        // direction.
        for (const QChar es : {u'S', u'E'}) {
            PesqcancCriteria p;
            p.dataini = D1;
            p.datafim = D31;
            p.entsaida = es;
            reports::Dataset list;
            QVERIFY(pesqcancRows(env->db(), p, list));
            QCOMPARE(notas(list), (es == u'S' ? QStringList{"1/10", "1/12"} : QStringList{"1/10"}));
            for (const reports::Row &r : list.rows)
                QVERIFY(!r.value(QStringLiteral("nome")).toString().startsWith(u"Repetid"));
        }
    }

    void reportWindow()
    {
        // The natures are inserted before the window is created, because its two lists are read as
        // soon as it is open.
        env->env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(1102)}, {"nome", QStringLiteral("Compra")}});
        env->env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(5102)}, {"nome", QStringLiteral("Venda")}});
        env->env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(6102)}, {"nome", QStringLiteral("Venda fora")}});
        Rnotcanc w;
        w.openWork();
        // The toolbar stays enabled while it is open.
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        // The range starts as wide as the table allows: the first list stands at the lowest nature
        // and the second at the highest. Codes are right-aligned to five places.
        QCOMPARE(w.natini()->currentText(), QStringLiteral(" 1102 - Compra"));
        QCOMPARE(w.natfim()->currentText(), QStringLiteral(" 6102 - Venda fora"));
        w.dataini()->setDate(D1);
        w.datafim()->setDate(D31);
        // This leaves natures 5102 to 6102, outgoing invoices and the order by emission date; the
        // recorded page shows all of it through its title and the partners it names.
        w.natini()->setCurrentIndex(1);
        w.selecao()->setCurrentIndex(2);
        w.ordenar()->setCurrentIndex(1);
        reports::RecordingReportOutput output;
        reports::ReportOutput::install(&output);
        QTest::mouseClick(w.video(), Qt::LeftButton);
        QTest::mouseClick(w.relatorio(), Qt::LeftButton);
        reports::ReportOutput::install(nullptr);
        QCOMPARE(output.sent.size(), 2);
        QCOMPARE(output.sent[0].kind, reports::RecordingReportOutput::Kind::Preview);
        QCOMPARE(output.sent[1].kind, reports::RecordingReportOutput::Kind::Print);
        const QString page = output.sent[0].pages.pageText(0);
        QVERIFY(page.contains(QStringLiteral("NOTAS FISCAIS CANCELADAS POR DATA DE EMISSÃO")));
        QVERIFY(page.contains(QStringLiteral("Alfa Clientes")));
        QVERIFY(!page.contains(QStringLiteral("Gama Fornecedora"))); // incoming left out
        // Back to the defaults, the period kept; an empty result still runs the layout.
        w.resetLists();
        // resetLists() returns the upper nature to the last entry, index 2, and not to the first,
        // so the range is wide open again.
        QCOMPARE(w.natini()->currentIndex(), 0);
        QCOMPARE(w.natfim()->currentIndex(), 2);
        QCOMPARE(w.selecao()->currentIndex(), 0);
        QCOMPARE(w.ordenar()->currentIndex(), 0);
        QCOMPARE(w.datafim()->date(), D31);
        w.dataini()->setDate(D31);
        w.datafim()->setDate(D1);
        // The same recorder is installed again and keeps its two earlier entries, so the new
        // preview is the third, at index 2.
        reports::ReportOutput::install(&output);
        QTest::mouseClick(w.video(), Qt::LeftButton);
        reports::ReportOutput::install(nullptr);
        QCOMPARE(output.sent.size(), 3);
        QCOMPARE(output.sent[2].pages.pageCount(), 1);
        QVERIFY(output.sent[2].pages.pageText(0).contains(QStringLiteral("(0 notas)")));
        w.close();
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    }

    // Typed values never become part of a statement.
    void boundValuesOnly()
    {
        env->addCustomer(77, QStringLiteral("x' OR '1'='1"));
        PesqcancCriteria c;
        // No invoice belongs to customer 77 and the period is open, so the right answer is an
        // empty list. Any row here would mean that the customer condition had not held.
        c.clie = 77;
        reports::Dataset ds;
        QVERIFY(pesqcancRows(env->db(), c, ds));
        QVERIFY(ds.isEmpty());
    }
};

// The test class is declared in a .cpp file, so its moc file has to be included here as well;
// without it the meta-object behind Q_OBJECT would be undefined at link time.
FAT_WINDOW_TEST_MAIN(TestCancelledQueries)
#include "tst_cancelledqueries.moc"
