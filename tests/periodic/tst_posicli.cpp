/*
 * Checks the customer position window Posicli and the result screen Telposic that it opens. init()
 * fills open titles, settled titles and receipts for one backend, with rows that differ from a
 * wanted one in a single respect such as customer, company or due date. open() gives a window with
 * its date ranges on May 2026; a click on video runs the query, and lastScreen() gives the grid
 * that column() reads. accountsAbsent() drops that setup and builds an installation without the
 * receivables database.
 */
#include "periodic_fixture.h"

#include "data/database.h"
#include "data/installation.h"
#include "periodic/posicli.h"
#include "ui/session.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace fat;
using namespace fat::periodic;
using perfix::day;

class TstPosicli : public QObject
{
    Q_OBJECT
private slots:
    // Global data: Qt runs the test functions once for each backend row, and init() fetches the
    // current one.
    void initTestCase_data() { perfix::addBackendRows(); }
    void init();
    void cleanup();
    void position();
    void orders_data();
    void orders();
    void emptyResult();
    void accountsAbsent();

private:
    void title(const char *table, const QString &empresa, int nume, int clie, const char *nota, const QDate &datd,
               const QDate &vcto, const QDate &nvcto, const char *vald);
    void receipt(int nume, const QDate &data, const char *valo);
    Posicli *open();
    QStringList column(const Telposic &t, int c);
    std::unique_ptr<perfix::Env> env_;
};

void TstPosicli::init()
{
    QFETCH_GLOBAL(QString, backend);
    // A skip inside init() also keeps Qt from running the test function, so no test meets a null
    // env_.
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<perfix::Env>(backend);
    env_->company(QStringLiteral("  1"));
    env_->company(QStringLiteral("  2"));
    // This customer is inserted field by field because position() checks the CNPJ, the customer
    // date and the credit limit on the screen. Customer 11 gets the same name, so a query by name
    // would mix the two.
    env_->insert(QStringLiteral("geral.clientes"), {{"clie", QVariant::fromValue(Decimal(10))}, {"nome", QStringLiteral("Maria")},
                                                    {"cgc", QStringLiteral("11222333000181")}, {"dinc", day(3, 1, 2020)},
                                                    {"credito", QVariant::fromValue(perfix::dec("5000"))}, {"ativo", QVariant::fromValue(Decimal(1))}});
    env_->customer(11, QStringLiteral("Maria"));
    env_->customer(5, QStringLiteral("Zeca"));
    const QString one = QStringLiteral("  1");
    title("contasbd.debito", one, 1, 10, "100", day(2, 5), day(10, 5), day(20, 6), "100.00"); // due moved out
    title("contasbd.debito", one, 2, 10, "099", day(3, 5), day(15, 6), day(15, 6), "7.00");   // due outside
    title("contasbd.debito", one, 3, 11, "098", day(3, 5), day(10, 5), day(10, 5), "8.00");   // the other Maria
    // Title number 1 exists in both companies, so a title is identified by company and number
    // together.
    title("contasbd.debito", QStringLiteral("  2"), 1, 10, "097", day(3, 5), day(10, 5), day(10, 5), "9.00");
    title("contasbd.debrec", one, 5, 10, "101", day(1, 5), day(31, 5), day(31, 5), "300.00");
    title("contasbd.debrec", one, 6, 10, "102", day(5, 5), day(12, 5), day(12, 5), "40.00"); // no receipt yet
    // The later receipt is inserted first. The screen must show 10 May before 20 May, which then
    // proves a sort and not the order of insertion.
    receipt(5, day(20, 5), "150.00");
    receipt(5, day(10, 5), "100.00");
    ui::Session::instance().selectCompany(one);
}

void TstPosicli::cleanup() { env_.reset(); }

// Both title tables take the same columns: contasbd.debito holds the open titles and
// contasbd.debrec the settled ones. vcto is the first due date and nvcto the current one. The
// duplicate number dp is the invoice number with an A behind it, so "100" gives "100A", as
// orders_data() expects.
void TstPosicli::title(const char *table, const QString &empresa, int nume, int clie, const char *nota, const QDate &datd,
                       const QDate &vcto, const QDate &nvcto, const char *vald)
{
    const QString n = QString::fromLatin1(nota);
    env_->insert(QString::fromLatin1(table),
                 {{"empresa", empresa}, {"nume", QVariant::fromValue(Decimal(nume))}, {"clie", QVariant::fromValue(Decimal(clie))},
                  {"nota", n}, {"dp", n + u'A'}, {"datd", datd}, {"vcto", vcto}, {"nvcto", nvcto},
                  {"vald", QVariant::fromValue(perfix::dec(vald))}});
}

// A receipt finds its title by company and number; the company is fixed to "  1" here.
void TstPosicli::receipt(int nume, const QDate &data, const char *valo)
{
    env_->insert(QStringLiteral("contasbd.titrec"), {{"empresa", QStringLiteral("  1")}, {"nume", QVariant::fromValue(Decimal(nume))},
                                                     {"data", data}, {"valo", QVariant::fromValue(perfix::dec(valo))}});
}

// Both date ranges are set to the whole of May, so a title has to pass each of them. The caller
// owns the window and deletes it.
Posicli *TstPosicli::open()
{
    auto *w = new Posicli;
    w->openWork();
    for (DateBox *b : {w->dataini(), w->emitini()})
        b->setDate(day(1, 5));
    for (DateBox *b : {w->datafim(), w->emitfim()})
        b->setDate(day(31, 5));
    return w;
}

// Every cell of the column must hold an item, even one with empty text, because item() returns
// null for a cell that was never set.
QStringList TstPosicli::column(const Telposic &t, int c)
{
    QStringList out;
    for (int r = 0; r < t.grid()->rowCount(); ++r)
        out << t.grid()->item(r, c)->text();
    return out;
}

void TstPosicli::position()
{
    Posicli *w = open();
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    // Name order; the two of one name told apart by code and CNPJ.
    QCOMPARE(w->cliente()->itemText(0), QStringLiteral("Maria (10) (11 222 333/0001 81)"));
    // Only the start is compared, since the setup gives this customer no CNPJ of its own to
    // expect.
    QVERIFY(w->cliente()->itemText(1).startsWith(QStringLiteral("Maria (11) (")));
    QCOMPARE(w->cliente()->currentIndex(), 0);
    QCOMPARE(w->ordenar()->currentText(), QStringLiteral("Número de nota fiscal"));
    QTest::mouseClick(w->video(), Qt::LeftButton);
    Telposic *t = w->lastScreen();
    QVERIFY(t);
    // Invoice 101 appears twice, once for each receipt. 099 is missing for its due date, 098 for
    // its customer and 097 for its company.
    QCOMPARE(column(*t, 0), (QStringList{"100", "101", "101", "102"}));
    // The open title at its value; each receipt of the settled one; the settled title without
    // receipt still to be received.
    QCOMPARE(column(*t, 4), (QStringList{"100,00", "100,00", "150,00", "40,00"}));
    QCOMPARE(column(*t, 5), (QStringList{"", "10/05/2026", "20/05/2026", ""}));
    // The due date tested is the first one; the screen shows the current one.
    QCOMPARE(column(*t, 3).first(), QStringLiteral("20/06/2026"));
    // Row 0 is an open title, checked in red; row 1 is a receipt, checked in blue.
    QCOMPARE(t->grid()->item(0, 0)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(t->grid()->item(1, 2)->foreground().color(), QColor(0, 0, 255));
    // Receipts of 100 and 150.
    QCOMPARE(t->totRecebido(), perfix::dec("250"));
    // The open title of 100 plus the settled one of 40 without receipt. The 50 between the 300 of
    // title 101 and its receipts of 250 is not counted as still to be received.
    QCOMPARE(t->totReceber(), perfix::dec("140"));
    QCOMPARE(t->box(QStringLiteral("Recebido"))->text(), QStringLiteral("250,00"));
    QCOMPARE(t->box(QStringLiteral("A Receber"))->text(), QStringLiteral("140,00"));
    QCOMPARE(t->box(QStringLiteral("Código"))->text(), QStringLiteral("000010"));
    QCOMPARE(t->box(QStringLiteral("CNPJ"))->text(), QStringLiteral("11 222 333/0001 81"));
    QCOMPARE(t->box(QStringLiteral("Cliente desde"))->text(), QStringLiteral("03/01/2020"));
    QCOMPARE(t->box(QStringLiteral("Limite de Crédito"))->text(), QStringLiteral("5.000,00"));
    // The other Maria has her own title only; each run opens a screen of its own.
    w->cliente()->setCurrentIndex(1);
    QTest::mouseClick(w->video(), Qt::LeftButton);
    QCOMPARE(column(*w->lastScreen(), 0), QStringList{"098"});
    // The first screen keeps its four rows after the second run.
    QCOMPARE(column(*t, 0).size(), 4);
    // Closing the screens leaves the menu bar off while the window is open.
    w->lastScreen()->close();
    t->close();
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    w->close();
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    delete w;
}

// Order 0, by invoice number, is covered by position(). For the others the chosen column moves to
// the front and the rest keep their sequence; "first" is the text of that front column, row by
// row.
void TstPosicli::orders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("duplicata") << 1 << QStringList{"Duplicata", "Nota fiscal", "Emissão", "Vencimento", "Valor", "Pagamento"}
                               << QStringList{"100A", "101A", "101A", "102A"};
    QTest::newRow("emissão") << 2 << QStringList{"Emissão", "Nota fiscal", "Duplicata", "Vencimento", "Valor", "Pagamento"}
                             << QStringList{"01/05/2026", "01/05/2026", "02/05/2026", "05/05/2026"};
    // The sort goes by the current due date, although the period is tested on the first one: title
    // 100 comes last with 20 June, where its first date of 10 May would put it on top. It is also
    // a sort by date, since as text "20/06" would fall before "31/05".
    QTest::newRow("vencimento") << 3 << QStringList{"Vencimento", "Nota fiscal", "Duplicata", "Emissão", "Valor", "Pagamento"}
                                << QStringList{"12/05/2026", "31/05/2026", "31/05/2026", "20/06/2026"};
}

void TstPosicli::orders()
{
    QFETCH(int, order);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, first);
    Posicli *w = open();
    w->ordenar()->setCurrentIndex(order);
    QTest::mouseClick(w->video(), Qt::LeftButton);
    Telposic *t = w->lastScreen();
    QVERIFY(t);
    QStringList h;
    for (int c = 0; c < 6; ++c)
        h << t->grid()->horizontalHeaderItem(c)->text();
    QCOMPARE(h, headings);
    QCOMPARE(column(*t, 0), first);
    // The choices stay for the next run.
    w->close();
    delete w;
}

void TstPosicli::emptyResult()
{
    Posicli *w = open();
    // The list is in name order, so Zeca is third in spite of having the lowest code.
    w->cliente()->setCurrentIndex(2); // Zeca, without titles
    QTest::mouseClick(w->video(), Qt::LeftButton);
    QVERIFY(!w->lastScreen());
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Não foi selecionado nenhum registro."));
    QCOMPARE(env_->messages().shown.last().title, QStringLiteral("Atenção!!!"));
    QCOMPARE(env_->messages().shown.last().icon, ui::Messages::Icon::Information);
    delete w;
}

void TstPosicli::accountsAbsent()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend != u"sqlite")
        QSKIP("An installation without the receivables database is made on SQLite only");
    // The Env goes first, because this test sets the current database, the session and the message
    // sink itself. cleanup() then finds an empty pointer.
    env_.reset();
    QTemporaryDir dir;
    // Only the general and the invoicing databases are created, so the contasbd tables do not
    // exist.
    const auto inst = data::Installation::create(dir.path(), {data::DbGeral, data::DbFatura});
    data::Database db(inst);
    data::Database::setCurrent(&db);
    ui::RecordingMessages messages;
    ui::Messages::install(&messages);
    ui::Session::instance().reset();
    ui::Session::instance().setDatabase(&db);
    QWidget menu, toolbar;
    ui::WorkWindows::instance().reset();
    ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menu);
    ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar);
    data::Row c;
    c.set(QStringLiteral("clie"), QVariant::fromValue(Decimal(10)));
    c.set(QStringLiteral("nome"), QStringLiteral("Maria"));
    QVERIFY(db.table(QStringLiteral("geral.clientes")).insert(c).ok());
    {
        // The inner block destroys the window before the objects it works with are withdrawn.
        // Building it must stay silent; the missing database is reported when video is pressed.
        Posicli w; // opens without a word
        QVERIFY(messages.shown.isEmpty());
        QTest::mouseClick(w.video(), Qt::LeftButton);
        QVERIFY(!w.lastScreen());
        QCOMPARE(messages.lastText(), data::AccountsGateway::absentMessage());
    }
    // The globals point at local objects of this function, so they are cleared before those go out
    // of scope.
    ui::Messages::install(nullptr);
    ui::Session::instance().reset();
    ui::Session::instance().setDatabase(nullptr);
    data::Database::setCurrent(nullptr);
    ui::WorkWindows::instance().reset();
}

FAT_WINDOW_TEST_MAIN(TstPosicli)
#include "tst_posicli.moc"
