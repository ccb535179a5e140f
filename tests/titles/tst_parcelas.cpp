/*
 * Checks the selection of installments and the two windows built on it, once on SQLite and once on
 * PostgreSQL when that is configured. selectInstallments turns an InstallmentSelection into an
 * InstallmentResult, which holds the titles in the chosen order and the invoices in ascending
 * order. Parcelas fills such a selection from its inputs and opens a Telparc, which pages through
 * the result one invoice at a time. The windows share the WorkWindows and Session singletons, so
 * init() sets these up again for each run before a window is opened.
 */
#include "print_fixture.h"

#include "shell/windowregistry.h"
#include "titles/parcelas.h"
#include "titles/telparc.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace fat;
using namespace fat::titles;
using documents::TitleKind;
using printfix::day;

// Lets QTest carry the enum in a data column, as orders_data() does. The macro has to stand
// outside the namespaces and before the first use of the type.
Q_DECLARE_METATYPE(fat::titles::InstallmentOrder)

class TstParcelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void invoiceBounds_data();
    void invoiceBounds();
    void defaultDatesAndKinds();
    void orders_data();
    void orders();
    void windowAndScreen();
    void screenLooksUpHeader();
    void rightCheckedAtOpening();

private:
    // The default customer 15 is the one that init() adds, and the default company is the one it
    // selects. A title made here does not create an invoice header; that takes a call to header().
    qint64 title(TitleKind kind, const QString &nota, const QString &letter, const QDate &emis, const QDate &vcto,
                 int clie = 15, const char *valor = "10.00", const QString &empr = QStringLiteral("  1"));
    void header(const QString &nota, const QString &entsaida, const char *totnota, int clie, int banc);
    QStringList select(const InstallmentSelection &s, QStringList *invoices = nullptr);

    std::unique_ptr<fattest::WindowTestEnv> env_;
    // Plain widgets in place of the main window's menu bar and toolbar. They outlive the single
    // test, and WorkWindows disables and enables them as work windows come and go.
    QWidget menuBar_, toolbar_;
};

void TstParcelas::initTestCase_data()
{
    // Global data: each test function runs once per row here, multiplied by its own data rows.
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TstParcelas::init()
{
    QFETCH_GLOBAL(QString, backend);
    // The skip comes before the environment is created, so no connection is tried when the
    // variable is missing or empty.
    if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<fattest::WindowTestEnv>(backend);
    // WorkWindows is shared by the whole process, so what an earlier test left is dropped before
    // the two targets are set.
    ui::WorkWindows::instance().reset();
    ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar_);
    ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar_);
    printfix::addCompany(*env_, QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
    printfix::addCompany(*env_, QStringLiteral("  2"), QStringLiteral("Outra Empresa SA"));
    // Both companies have a bank with code 1 under different names, so a lookup by code without
    // the company could find the wrong one.
    printfix::addBank(*env_, QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
    printfix::addBank(*env_, QStringLiteral("  2"), 1, QStringLiteral("Itaú Outra"));
    printfix::addCustomer(*env_, 15, printfix::sampleCustomer());
    // Selected last, once the company, its bank and the customer are in the database.
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
}

void TstParcelas::cleanup()
{
    // The window bookkeeping is cleared before the environment that the windows work on is
    // destroyed.
    ui::WorkWindows::instance().reset();
    env_.reset();
}

qint64 TstParcelas::title(TitleKind kind, const QString &nota, const QString &letter, const QDate &emis,
                          const QDate &vcto, int clie, const char *valor, const QString &empr)
{
    // The number is padded to ten places before the letter is added, so "150" and "A" give "
    // 150A".
    return printfix::addTitle(*env_, kind, empr, nota.rightJustified(10) + letter, emis, vcto, valor, clie, 1);
}

// The issue date is fixed at 3 May, which differs from the dates the tests give their titles. A
// date shown on screen thus tells whether it came from the header or from a title.
void TstParcelas::header(const QString &nota, const QString &entsaida, const char *totnota, int clie, int banc)
{
    env_->insert(QStringLiteral("fatura.nota"), {{"empr", "  1"},
                                                 {"nota", nota.rightJustified(10)},
                                                 {"entsaida", entsaida},
                                                 {"emissao", day(3, 5)},
                                                 {"totnota", QVariant::fromValue(printfix::dec(totnota))},
                                                 {"clie", QVariant::fromValue(Decimal(clie))},
                                                 {"banc", QVariant::fromValue(Decimal(banc))}});
}

// Returns the document numbers in the order of the result, trimmed so that expectations can be
// written as "150A". A failed selection is only logged, and the test then fails on its comparison.
QStringList TstParcelas::select(const InstallmentSelection &s, QStringList *invoices)
{
    InstallmentResult r;
    QString error;
    if (!selectInstallments(env_->db(), s, r, &error))
        qWarning("%s", qPrintable(error));
    QStringList out;
    for (const InstallmentTitle &t : r.titles)
        out << t.ndoc.trimmed();
    if (invoices) {
        invoices->clear();
        for (const QString &n : r.invoices)
            *invoices << n.trimmed();
    }
    return out;
}

void TstParcelas::invoiceBounds_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");
    // The bounds work on the number, not on its text: compared as plain text, "11" and "1000"
    // would also lie between "100" and "200".
    QTest::newRow("100..200") << "100" << "200" << QStringList{"150"};
    QTest::newRow("typed with blanks") << " 100 " << "  200" << QStringList{"150"};
    QTest::newRow("open lower") << "" << "200" << QStringList{"11", "99", "150"};
    // The lower bound itself is included, and 1000 and 2005 follow 201 in order of number.
    QTest::newRow("open upper") << "201" << "" << QStringList{"201", "1000", "2005"};
    QTest::newRow("both open") << "" << "" << QStringList{"11", "99", "150", "201", "1000", "2005"};
    // Reversed bounds give an empty result; they are not swapped.
    QTest::newRow("start after end") << "200" << "100" << QStringList{};
}

void TstParcelas::invoiceBounds()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    // Inserted out of order on purpose, so that the ascending list can only come from the
    // selection.
    for (const char *n : {"2005", "11", "150", "99", "1000", "201"})
        title(TitleKind::Duplicata, QString::fromLatin1(n), QStringLiteral("A"), day(1, 5), day(1, 6));
    // Another company's invoice inside the bounds.
    title(TitleKind::Duplicata, QStringLiteral("150"), QStringLiteral("B"), day(1, 5), day(1, 6), 15, "1", QStringLiteral("  2"));
    InstallmentSelection s;
    s.empr = QStringLiteral("  1");
    s.notaIni = from;
    s.notaFim = to;
    QStringList invoices;
    select(s, &invoices);
    QCOMPARE(invoices, expected);
}

void TstParcelas::defaultDatesAndKinds()
{
    // Read once, so that the titles and the bounds are counted from the same day.
    const QDate today = QDate::currentDate();
    title(TitleKind::Duplicata, QStringLiteral("150"), QStringLiteral("A"), today, today);
    // Due three days ago and issued today, so it lies inside both ranges. It shares invoice 150
    // with the title above, which is why two titles yield one invoice.
    title(TitleKind::Ficha, QStringLiteral("150"), QStringLiteral("B"), today, today.addDays(-3));
    // Issued today, due in 30 days: out with the defaults.
    title(TitleKind::Ficha, QStringLiteral("151"), QStringLiteral("A"), today, today.addDays(30));
    // Issued 31 days ago: out.
    title(TitleKind::Duplicata, QStringLiteral("152"), QStringLiteral("A"), today.addDays(-31), today);
    InstallmentSelection s;
    s.empr = QStringLiteral("  1");
    // Both ranges run from 30 days ago to today. Title 150A, issued and due today, shows that the
    // upper end is included, and 152A, issued 31 days ago, falls one day short of the lower end.
    s.vctoFrom = s.emisFrom = today.addDays(-30);
    s.vctoTo = s.emisTo = today;
    QStringList invoices;
    // Both kinds of the one invoice, the slip first on equal numbers.
    QCOMPARE(select(s, &invoices), (QStringList{"150B", "150A"}));
    QCOMPARE(invoices, QStringList{"150"});
    // An empty date bound is an open end.
    s.vctoTo = QDate();
    // Only the upper due date is opened. That lets 151A in, due in 30 days, while 152A stays out
    // because of its issue date.
    QCOMPARE(select(s, &invoices), (QStringList{"150B", "150A", "151A"}));
}

void TstParcelas::orders_data()
{
    QTest::addColumn<InstallmentOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // The titles of invoice 500 in the order they must have within the overall result.
    QTest::addColumn<QStringList>("of500");
    QTest::newRow("nota") << InstallmentOrder::Nota << QStringList{"300A", "400A", "500A", "500B"} << QStringList{"500A", "500B"};
    // By code: customer 2 before 10, whatever the names.
    QTest::newRow("cliente") << InstallmentOrder::Cliente << QStringList{"400A", "500A", "500B", "300A"}
                             << QStringList{"500A", "500B"};
    // The due dates are 10/06 for 500B, 15/06 for 300A, 16/06 for 400A and 20/06 for 500A, so the
    // two titles of invoice 500 end up at opposite ends.
    QTest::newRow("vencimento") << InstallmentOrder::Vencimento << QStringList{"500B", "300A", "400A", "500A"}
                                << QStringList{"500B", "500A"};
    // The issue dates are 01/05 for 500A, 05/05 for 400A, 06/05 for 500B and 09/05 for 300A.
    QTest::newRow("emissao") << InstallmentOrder::Emissao << QStringList{"500A", "400A", "500B", "300A"}
                             << QStringList{"500A", "500B"};
}

void TstParcelas::orders()
{
    QFETCH(InstallmentOrder, order);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, of500);
    // Number, customer, due date and issue date each rank these four titles differently, so an
    // order that used the wrong field would be noticed.
    title(TitleKind::Duplicata, QStringLiteral("300"), QStringLiteral("A"), day(9, 5), day(15, 6), 10);
    title(TitleKind::Duplicata, QStringLiteral("400"), QStringLiteral("A"), day(5, 5), day(16, 6), 2);
    title(TitleKind::Duplicata, QStringLiteral("500"), QStringLiteral("A"), day(1, 5), day(20, 6), 2);
    title(TitleKind::Duplicata, QStringLiteral("500"), QStringLiteral("B"), day(6, 5), day(10, 6), 2);
    InstallmentSelection s;
    s.empr = QStringLiteral("  1");
    s.order = order;
    InstallmentResult r;
    QVERIFY(selectInstallments(env_->db(), s, r));
    QStringList got;
    for (const InstallmentTitle &t : r.titles)
        got << t.ndoc.trimmed();
    QCOMPARE(got, expected);
    // The invoices ascend whatever the order; inside one, the result's order.
    QCOMPARE(r.invoices, (QStringList{"       300", "       400", "       500"}));
    QStringList inside;
    // rowsOf gives positions in r.titles, not copies of the titles, so they are valid for this
    // result alone.
    for (int k : r.rowsOf(QStringLiteral("       500")))
        inside << r.titles.at(k).ndoc.trimmed();
    QCOMPARE(inside, of500);
}

void TstParcelas::windowAndScreen()
{
    // The names run against the codes in neither case by chance: Ana has code 2 and Zé has code
    // 10, and the list places 2 first.
    fat::titles::PrintCustomer c;
    c.nome = QStringLiteral("Zé Dez");
    printfix::addCustomer(*env_, 10, c);
    c.nome = QStringLiteral("Ana Dois");
    printfix::addCustomer(*env_, 2, c);
    title(TitleKind::Duplicata, QStringLiteral("300"), QStringLiteral("A"), day(9, 5), day(15, 6), 10);
    title(TitleKind::Ficha, QStringLiteral("300"), QStringLiteral("B"), day(9, 5), day(16, 6), 10);
    title(TitleKind::Duplicata, QStringLiteral("400"), QStringLiteral("A"), day(5, 5), day(16, 6), 2);
    title(TitleKind::Ficha, QStringLiteral("500"), QStringLiteral("A"), day(1, 5), day(20, 6), 2);

    QPointer<Parcelas> w = new Parcelas;
    w->openWork();
    QVERIFY(fattest::showActive(w));
    QVERIFY(!menuBar_.isEnabled());
    QVERIFY(!toolbar_.isEnabled());
    // The entry for all customers plus customers 2, 10 and 15. Index 2, used below, is therefore
    // customer 10.
    QCOMPARE(w->customers()->count(), 4);
    QCOMPARE(w->customers()->itemText(0), QStringLiteral("<Todos os clientes>"));
    QCOMPARE(w->customers()->itemText(1), QStringLiteral("     2 - Ana Dois"));
    QCOMPARE(w->orders()->currentText(), QStringLiteral("Número de nota fiscal"));
    QCOMPARE(w->videoButton()->toolTip(), QStringLiteral("Relatório no video"));

    // The defaults select nothing of May 2026: the message, and the inputs as they were.
    w->notaIni()->setText(QStringLiteral("300"));
    w->customers()->setCurrentIndex(2);
    // With nothing found, no screen is opened and null is returned after a single message.
    QVERIFY(!w->opcao_impressao());
    QCOMPARE(env_->messages().shown.size(), 1);
    QCOMPARE(env_->messages().shown.first().title, QStringLiteral("Atenção!!!"));
    QCOMPARE(env_->messages().shown.first().text, QStringLiteral("Não foi selecionado nenhum registro."));
    QCOMPARE(env_->messages().shown.first().icon, ui::Messages::Icon::Information);
    QCOMPARE(w->notaIni()->text(), QStringLiteral("300"));
    QCOMPARE(w->customers()->currentIndex(), 2);
    QCOMPARE(w->dataIni()->text(), QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));

    // Customer 10 ("Zé Dez") alone, then everyone.
    env_->messages().clear();
    // The issue dates now cover May and the due dates June, which takes in the four titles made
    // above.
    w->emitIni()->setDate(day(1, 5));
    w->emitFim()->setDate(day(31, 5));
    w->dataIni()->setDate(day(1, 6));
    w->dataFim()->setDate(day(30, 6));
    // This screen stays open through the second run, so that the test can show later that its
    // result was not replaced.
    QPointer<Telparc> first = w->opcao_impressao();
    QVERIFY(first);
    QVERIFY(env_->messages().shown.isEmpty());
    QCOMPARE(first->result().invoices, QStringList{"       300"});
    w->notaIni()->clear();
    w->customers()->setCurrentIndex(0);
    w->orders()->setCurrentIndex(3); // due date
    QPointer<Telparc> s = w->opcao_impressao();
    QVERIFY(s);
    QCOMPARE(s->result().invoices, (QStringList{"       300", "       400", "       500"}));
    QCOMPARE(s->currentNota(), QStringLiteral("       300"));
    // The grid holds the titles of the current invoice alone, here one duplicata and one slip,
    // although the result has four.
    QCOMPARE(s->grid()->rowCount(), 2);
    QCOMPARE(s->grid()->item(0, 0)->text(), QStringLiteral("       300A"));
    QCOMPARE(s->grid()->item(1, 0)->text(), QStringLiteral("       300B"));
    QCOMPARE(s->grid()->item(0, 1)->text(), QStringLiteral("15/06/2026"));
    QCOMPARE(s->grid()->item(0, 2)->text(), QStringLiteral("            10,00"));
    // Colours by the place in the sorted result: 300A is 1st (odd), 300B 3rd... by due date:
    // 300A 15/06 (1), 300B 16/06 (2), 400A 16/06 (3), 500A 20/06 (4).
    QCOMPARE(s->grid()->item(0, 0)->background().color(), QColor(255, 255, 219));
    QCOMPARE(s->grid()->item(1, 2)->background().color(), QColor(255, 255, 255));

    // Moves stop at either end without a message.
    QTest::mouseClick(s->button(QStringLiteral("Anterior")), Qt::LeftButton);
    QCOMPARE(s->currentNota(), QStringLiteral("       300"));
    QTest::mouseClick(s->button(QStringLiteral("Posterior")), Qt::LeftButton);
    QCOMPARE(s->currentNota(), QStringLiteral("       400"));
    QCOMPARE(s->grid()->rowCount(), 1);
    // 400A is third in the whole result and so takes the odd colour. 500A, also the first row of
    // its own grid, is fourth and white: the row in the grid does not decide.
    QCOMPARE(s->grid()->item(0, 0)->background().color(), QColor(255, 255, 219));
    QTest::mouseClick(s->button(QStringLiteral("Ultimo")), Qt::LeftButton);
    QCOMPARE(s->currentNota(), QStringLiteral("       500"));
    QCOMPARE(s->grid()->item(0, 0)->background().color(), QColor(255, 255, 255));
    QTest::mouseClick(s->button(QStringLiteral("Posterior")), Qt::LeftButton);
    QCOMPARE(s->currentNota(), QStringLiteral("       500"));
    QTest::mouseClick(s->button(QStringLiteral("Primeiro")), Qt::LeftButton);
    QCOMPARE(s->currentNota(), QStringLiteral("       300"));
    QVERIFY(env_->messages().shown.isEmpty());

    // Each screen keeps its own result, after a further run and after the selection closes.
    QCOMPARE(first->result().invoices, QStringList{"       300"});
    QTest::mouseClick(w->finalButton(), Qt::LeftButton);
    // Closing may delete the window or merely hide it, and either is accepted. The delete at the
    // end covers the second case and does nothing on a null pointer.
    QTRY_VERIFY(!w || !w->isVisible());
    QCOMPARE(s->result().titles.size(), 4);
    QTest::mouseClick(s->button(QStringLiteral("Ultimo")), Qt::LeftButton);
    QCOMPARE(s->grid()->item(0, 0)->text(), QStringLiteral("       500A"));
    // The selection window is closed, but two screens are still open, and they keep the menu bar
    // disabled. It is enabled once the last work window has gone.
    QVERIFY(!menuBar_.isEnabled());
    QTest::mouseClick(s->button(QStringLiteral("final")), Qt::LeftButton);
    first->close();
    QTRY_VERIFY(!s && !first);
    QVERIFY(menuBar_.isEnabled());
    QVERIFY(toolbar_.isEnabled());
    delete w.data();
}

void TstParcelas::screenLooksUpHeader()
{
    printfix::addBank(*env_, QStringLiteral("  1"), 7, QStringLiteral("Caixa Sul"));
    // The incoming invoice of the same number is not the header.
    header(QStringLiteral("150"), QStringLiteral("E"), "1.00", 2, 1);
    header(QStringLiteral("150"), QStringLiteral("S"), "1234567.89", 15, 7);
    title(TitleKind::Duplicata, QStringLiteral("150"), QStringLiteral("A"), day(1, 5), day(1, 6));
    title(TitleKind::Duplicata, QStringLiteral("160"), QStringLiteral("A"), day(1, 5), day(1, 6));
    InstallmentSelection sel;
    sel.empr = QStringLiteral("  1");
    InstallmentResult r;
    QVERIFY(selectInstallments(env_->db(), sel, r));
    Telparc s(r);
    s.openWork();
    QCOMPARE(s.box(QStringLiteral("Nota fiscal"))->text(), QStringLiteral("       150"));
    // The header's date of 3 May, not the title's 1 May.
    QCOMPARE(s.box(QStringLiteral("Emissão"))->text(), QStringLiteral("03/05/2026"));
    QCOMPARE(s.box(QStringLiteral("Valor total"))->text(), QStringLiteral("     1.234.567,89"));
    QCOMPARE(s.box(QStringLiteral("Cliente"))->text(), QStringLiteral("José Conceição & Filhos Ltda"));
    QCOMPARE(s.box(QStringLiteral("CNPJ"))->text(), QStringLiteral("12 345 678/0001 95"));
    QCOMPARE(s.box(QStringLiteral("CEP"))->text(), QStringLiteral("01234-567"));
    QCOMPARE(s.box(QStringLiteral("UF"))->text(), QStringLiteral("SP"));
    QCOMPARE(s.box(QStringLiteral("Complemento"))->text(), QStringLiteral("Sala 4"));
    // Bank 7 comes from the header and is looked up within company "  1".
    QCOMPARE(s.box(QStringLiteral("Banco"))->text(), QStringLiteral("Caixa Sul"));
    // No header: blank boxes, the titles still listed.
    s.move(2);
    for (const char *label : {"Nota fiscal", "Emissão", "Valor total", "Cliente", "CNPJ", "Banco"})
        QVERIFY2(s.box(QString::fromUtf8(label))->text().isEmpty(), label);
    QCOMPARE(s.grid()->rowCount(), 1);
    QCOMPARE(s.grid()->item(0, 0)->text(), QStringLiteral("       160A"));
}

void TstParcelas::rightCheckedAtOpening()
{
    shell::WindowRegistry registry;
    shell::registerAllWindows(registry);
    QVERIFY(registry.contains(QStringLiteral("parcelas")));
    // This user has "relats" but not "consultas" and is refused, so it is "consultas" that opens
    // this window.
    env_->insert(QStringLiteral("fatura.senhas"), {{"login", "SEMCON"}, {"consultas", false}, {"relats", true}});
    env_->insert(QStringLiteral("fatura.senhas"), {{"login", "COMCON"}, {"consultas", true}});
    ui::Session::instance().setLoggedInUser(QStringLiteral("SEMCON"), false, false);
    // A missing right shows as a null pointer from create(), so a caller has to check the result
    // before using it.
    QVERIFY(!registry.create(QStringLiteral("parcelas"), nullptr));
    ui::Session::instance().setLoggedInUser(QStringLiteral("COMCON"), false, false);
    // The created window has no parent here, so the unique_ptr takes charge of deleting it.
    std::unique_ptr<ui::WorkWindow> w(registry.create(QStringLiteral("parcelas"), nullptr));
    QVERIFY(w);
}

FAT_WINDOW_TEST_MAIN(TstParcelas)
#include "tst_parcelas.moc"
