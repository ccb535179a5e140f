// The staged-transfer and fiscal-posting windows, offscreen, on each backend.
#include "stock_fixture.h"

#include "core/dates.h"
#include "integration/integras.h"
#include "integration/intfisca.h"
#include "integration/integrationwindows.h"
#include "shell/windowregistry.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace fat::data;
using namespace fat::integration;
using fat::ui::Messages;
using fat::ui::RecordingMessages;

namespace {

// Company number as a three-character key, blanks on the left. The same string goes into
// geral.empresa, selectCompany and the empr column of the seeded rows, so all of them refer to one
// company.
const QString E1 = QStringLiteral("  1");

// Puts a user and a company in the database and makes both current in the Session singleton. It
// has to run before create, which yields no window when the integra flag of the senhas row is off.
void logIn(fattest::StockInstallation &inst, bool integra)
{
    inst.insert("fatura.senhas", {{"login", "TESTE"}, {"integra", integra}});
    fat::ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    inst.insert("geral.empresa", {{"numero", E1}});
    fat::ui::Session::instance().selectCompany(E1);
}

// Builds a window by its registered name from a registry that lasts only for this call. The parent
// is null, so the returned pointer is the sole owner. A refused window gives null, which
// rightChecked and stockDatabaseAbsent rely on.
std::unique_ptr<fat::ui::WorkWindow> create(const char *name)
{
    fat::shell::WindowRegistry registry;
    registerIntegrationWindows(registry);
    return std::unique_ptr<fat::ui::WorkWindow>(registry.create(QString::fromLatin1(name), nullptr));
}

// Adds a staged exit's header without item lines. numero is the row's own number, while ndoc is
// the document number that the window's bounds select by; it is stored as given, without padding.
void stage(fattest::StockInstallation &inst, int numero, const char *ndoc, const QDate &dlanc)
{
    inst.insert("fatura.intsaida", {{"empr", E1},
                                    {"numero", QVariant::fromValue(fat::Decimal(numero))},
                                    {"ndoc", ndoc},
                                    {"dlanc", dlanc}});
}

// Adds an outgoing invoice already printed. The number is padded to ten characters, so "7" is
// stored as nine blanks and a 7.
void printedInvoice(fattest::StockInstallation &inst, const char *nota, const QDate &emissao)
{
    inst.insert("fatura.nota", {{"empr", E1},
                                {"nota", QString::fromLatin1(nota).rightJustified(10)},
                                {"entsaida", "S"},
                                {"emissao", emissao},
                                {"impressa", true}});
}

QDate today() { return QDate::currentDate(); }

} // namespace

// Each test builds its own installation and logs in anew; the Session and WorkWindows singletons
// outlive a test.
class TestIntegrationWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { fattest::addStockBackendRows(); }
    // The hold counts live in a singleton, so they are cleared after each test;
    // stockTransferWindow expects exactly 1 after opening its window.
    void cleanup() { fat::ui::WorkWindows::instance().reset(); }

    void rightChecked_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"integras", "integrae", "intfisca", "intfisce"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void rightChecked()
    {
        QFETCH(QString, name);
        STOCK_BACKEND(inst);
        logIn(inst, false);
        QVERIFY(!create(name.toLatin1().constData()));
        QCOMPARE(inst.messages().lastText(), QStringLiteral("Usuário sem permissão para acessar a integração."));
    }

    void stockDatabaseAbsent()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // The user has the right here, so the refusal comes from the stock database left out of
        // this list.
        fattest::StockInstallation inst(backend, {DbGeral, DbFatura});
        logIn(inst, true);
        QVERIFY(!create("integras"));
        QCOMPARE(inst.messages().lastText(), StockGateway::absentMessage());
    }

    // The page, the month to start with, the question and the transfer; limits shown right-aligned.
    void stockTransferWindow()
    {
        STOCK_BACKEND(inst);
        logIn(inst, true);
        // Only document 12 lies within the bounds 12 to 15 set below; 150 has to stay staged.
        stage(inst, 1, "12", today());
        stage(inst, 2, "150", today());
        auto w = create("integras");
        QVERIFY(w);
        auto *win = qobject_cast<Integras *>(w.get());
        QVERIFY(win);
        w->show();
        w->openWork();
        auto &ww = fat::ui::WorkWindows::instance();
        QCOMPARE(ww.holds(fat::ui::Target::MenuBar), 1);
        QCOMPARE(ww.holds(fat::ui::Target::MainToolbar), 1);
        QCOMPARE(win->pages()->tabText(0), QStringLiteral("Integração controle de estoque - saídas"));
        QCOMPARE(win->dataini()->text(), fat::formatDate(QDate(today().year(), today().month(), 1)));
        // The day after the end date is the first of a month, which shows an end of month without
        // working out its length: 30/04 plus one day is 01/05.
        QCOMPARE(fat::parseDate(win->datafim()->text())->addDays(1).day(), 1);
        QCOMPARE(win->closeButton()->toolTip(), QStringLiteral("Fecha esta janela"));
        QVERIFY(win->runButton()->text().isEmpty());

        win->notaini()->setText("12");
        win->notafim()->setText("15");
        // Answers are queued before the click, because the click asks the question and reads the
        // answer before it returns.
        inst.messages().answers = {Messages::Answer::No};
        QTest::mouseClick(win->runButton(), Qt::LeftButton);
        QCOMPARE(inst.messages().shown.size(), 1);
        QCOMPARE(inst.messages().shown[0].text, QStringLiteral("Confirma integração de dados?"));
        QCOMPARE(inst.messages().shown[0].title, QStringLiteral("Atenção !!!"));
        QCOMPARE(inst.messages().shown[0].defaultAnswer, Messages::Answer::No);
        // Even a refused run has aligned the bounds: "12" becomes eight blanks and 12, ten
        // characters in all.
        QCOMPARE(win->notaini()->text(), QStringLiteral("        12"));
        QCOMPARE(inst.count("estoque.saidas"), 0);

        // Drops the first question from the record, so the size of 1 checked below counts the
        // second run alone. The bounds stay as they are.
        inst.messages().clear();
        inst.messages().answers = {Messages::Answer::Yes};
        QTest::mouseClick(win->runButton(), Qt::LeftButton);
        QVERIFY2(win->lastResult().ok, qPrintable(win->lastResult().error));
        // No message after a run that moved.
        QCOMPARE(inst.messages().shown.size(), 1);
        // The unpadded "12" of the staged row is found although the box now holds it padded.
        QCOMPARE(inst.dump("estoque.saidas", {"ndoc"}), QStringList{"ndoc=12"});
        // The row left is document 150: a transfer moves what it posts out of the staging table.
        QCOMPARE(inst.count("fatura.intsaida"), 1);

        w->close();
        QCOMPARE(ww.holds(fat::ui::Target::MenuBar), 0);
        QCOMPARE(ww.holds(fat::ui::Target::MainToolbar), 0);
    }

    void fiscalWindow_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        QTest::newRow("staged") << false;
    }
    // The mode's message, the end message, and a second one for what was left out.
    void fiscalWindow()
    {
        QFETCH(bool, direct);
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        // The databases present decide the mode: without the fiscal one, the window reports itself
        // remote and the posting lands in fatura.intlivro instead of escrita.saidas.
        fattest::StockInstallation inst(backend, direct ? Installation::allDatabases()
                                                        : QStringList{DbGeral, DbFatura, DbEstoque});
        logIn(inst, true);
        printedInvoice(inst, "7", today());
        // Seven digits are one more than the posting accepts, so this invoice is left out and
        // named in the last message, while 7 is posted.
        printedInvoice(inst, "1234567", today());
        auto w = create("intfisca");
        QVERIFY(w);
        auto *win = qobject_cast<Intfisca *>(w.get());
        w->show();
        w->openWork();
        QCOMPARE(win->remoto(), !direct);
        QCOMPARE(win->pages()->tabText(0), QStringLiteral("Integração escrita fiscal - Saídas"));
        // Leaving a bound box right-aligns it.
        w->activateWindow();
        // The Tab below aligns the box through loss of focus, and that needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        win->notaini()->setFocus();
        QTest::keyClicks(win->notaini(), "1");
        QTest::keyClick(win->notaini(), Qt::Key_Tab);
        QCOMPARE(win->notaini()->text(), QStringLiteral("         1"));
        // Set wide enough to take in 1234567, so that its digits and not the bounds keep it out.
        win->notafim()->setText("9999999");

        inst.messages().answers = {Messages::Answer::Yes};
        QTest::mouseClick(win->runButton(), Qt::LeftButton);
        QVERIFY2(win->lastResult().ok, qPrintable(win->lastResult().error));
        const QStringList texts = inst.messages().texts();
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts[0], QStringLiteral("Confirma integração de dados?"));
        QCOMPARE(texts[1], direct ? QStringLiteral("O arquivo de saídas do Escrita Fiscal será atualizado.")
                                  : QStringLiteral("Integração remota. Escrita fiscal não está implantado."));
        QCOMPARE(inst.messages().shown[1].icon, direct ? Messages::Icon::Warning : Messages::Icon::Critical);
        QCOMPARE(texts[2], QStringLiteral("Integração concluída."));
        QCOMPARE(texts[3], QStringLiteral("Notas fiscais não integradas:\n1234567 - número com mais de seis dígitos"));
        QCOMPARE(inst.count(direct ? "escrita.saidas" : "fatura.intlivro"), 1);
    }

    // Blank bounds over the month post every printed invoice of the window's direction.
    void fiscalBlankBounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("posted");
        QTest::newRow("outgoing") << "intfisca" << 1;
        QTest::newRow("incoming") << "intfisce" << 0;
    }
    void fiscalBlankBounds()
    {
        QFETCH(QString, name);
        QFETCH(int, posted);
        STOCK_BACKEND(inst);
        logIn(inst, true);
        printedInvoice(inst, "7", today());
        // Last month's invoice falls outside the starting dates. addMonths shortens the day where
        // needed, 31/03 giving 28/02 or 29/02, so it cannot land in the current month.
        printedInvoice(inst, "8", today().addMonths(-1));
        auto w = create(name.toLatin1().constData());
        auto *win = qobject_cast<FiscalPostingWindow *>(w.get());
        QVERIFY(win);
        w->show();
        w->openWork();
        QCOMPARE(win->pages()->tabText(0), name == u"intfisca" ? QStringLiteral("Integração escrita fiscal - Saídas")
                                                               : QStringLiteral("Integração escrita fiscal - Entradas"));
        inst.messages().answers = {Messages::Answer::Yes};
        QTest::mouseClick(win->runButton(), Qt::LeftButton);
        QCOMPARE(inst.messages().lastText(), QStringLiteral("Integração concluída."));
        // Both seeded invoices are outgoing, so the incoming window posts 0 of them and still ends
        // with the normal message.
        QCOMPARE(win->lastResult().invoices, posted);
        QCOMPARE(inst.count(name == u"intfisca" ? "escrita.saidas" : "escrita.entradas"), posted);
    }

    // A date that does not exist stops the run before the question.
    void invalidDate()
    {
        STOCK_BACKEND(inst);
        logIn(inst, true);
        auto w = create("intfisca");
        auto *win = qobject_cast<Intfisca *>(w.get());
        w->show();
        w->openWork();
        win->dataini()->setText("31/02/2026");
        QTest::mouseClick(win->runButton(), Qt::LeftButton);
        // No answer was queued, and the whole list is compared: the question never came up.
        QCOMPARE(inst.messages().texts(), QStringList{"Data inválida."});
    }
};

STOCK_TEST_MAIN(TestIntegrationWindows)
#include "tst_integrationwindows.moc"
