/*
 * Drives the two title windows, duplicat and fichas, through their buttons, boxes and pop-ups,
 * then compares what the user sees with what the tables hold. Most tests run once per title kind
 * and once per backend. The helpers insert rows, open() creates a window through the registry and
 * shows its edit page, and click() and typeInto() send real input events. init() sets up the user,
 * companies, customers and global hooks before a window is opened, and cleanup() deletes the
 * window before the database behind it. Further tests cover row locks, saves that meet another
 * station's changes, and the paged search and invoice lists.
 */
#include "print_fixture.h"

#include "core/text.h"
#include "data/lockmanager.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "data/transaction.h"
#include "titles/pesqtitles.h"
#include "titles/duplicatwindow.h"
#include "titles/fichaswindow.h"
#include "titles/titlewindow.h"
#include "documents/handoff.h"
#include "integration/accountshandoff.h"
#include "integration/pconcli.h"
#include "ui/customerconsult.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using fat::Decimal;
using fat::data::Row;
using fat::documents::TitleKind;
using fat::titles::TitleSearchKey;
using fat::titles::TitleWindow;
using Answer = fat::ui::Messages::Answer;
using namespace Qt::StringLiterals;

// Both enumerations are used as typed test columns, which needs them in the meta-type system.
Q_DECLARE_METATYPE(TitleKind)
Q_DECLARE_METATYPE(TitleSearchKey)

namespace {
// For whole codes such as customer or account; printfix::dec takes text and serves for amounts
// with decimals.
QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
const QString LockText = QStringLiteral("Registro sendo utilizado por outra estação");

// The consult stand-in: records the customer it was opened on.
struct FakeConsult
{
    // -1 means no consult was opened. The value is static, so it would survive into the next test
    // if init() did not set it back.
    static inline int openedOn = -1;
    // Becomes null by itself when the widget is deleted, so cleanup() may delete it again after a
    // test has already done so.
    static inline QPointer<QWidget> window;
};
} // namespace

class TstTitleWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    // Guarded because the window can be gone, or never made, when cleanup() deletes it; deleting
    // null does nothing.
    QPointer<TitleWindow> w;
    QWidget menuBar, toolbar;
    // Takes the form prints in place of a printer.
    fat::printing::RecordingSink sink;
    fat::reports::RecordingReportOutput output;

    fattest::WindowTestEnv &e() { return *env; }
    QString table(TitleKind k) const { return fat::documents::titleTable(k); }
    QString field(TitleKind k) const { return fat::documents::titleNumberField(k); }

    // Inserts directly into the table and so passes by the window's own checks. The number is
    // aligned to 11 characters and the invoice to 10, as the window stores them. The due date and
    // the issued mark are left unset, and the returned id lets a test recognise the row later.
    qint64 title(TitleKind k, const QString &empr, const QString &numero, const QString &nota, int clie, int banc = 1,
                 const QDate &emissao = QDate(2026, 3, 10))
    {
        return e().insert(table(k), {{"empr", empr},
                                     {field(k), fat::alignRight(numero, 11)},
                                     {"nota", fat::alignRight(nota, 10)},
                                     {"emissao", emissao},
                                     {"valor", QVariant::fromValue(printfix::dec("100.00"))},
                                     {"clie", dec(clie)},
                                     {"banc", dec(banc)}});
    }
    // The full name is the trade name plus " Ltda". The tests rely on the difference: the search
    // matches the trade name, while the customer picker shows the full name.
    void customer(int clie, const QString &fanta)
    {
        e().insert(QStringLiteral("geral.clientes"), {{"clie", dec(clie)}, {"nome", fanta + QStringLiteral(" Ltda")}, {"fanta", fanta}});
    }
    // entsaida is "S" for an outgoing invoice, the kind a title can be linked to, and "E" for the
    // other direction.
    void invoice(const QString &empr, const QString &nota, const QString &entsaida, const char *total, int clie)
    {
        e().insert(QStringLiteral("fatura.nota"), {{"empr", empr},
                                                   {"nota", fat::alignRight(nota, 10)},
                                                   {"entsaida", entsaida},
                                                   {"emissao", QDate(2026, 3, 1)},
                                                   {"totnota", QVariant::fromValue(printfix::dec(total))},
                                                   {"clie", dec(clie)},
                                                   {"nparc", dec(3)}});
    }
    // Changes the stored parameter and then has the session reload it, since a write to the table
    // alone would not reach values the session has already read. The QVERIFY calls leave only this
    // helper when they fail; the calling test goes on.
    void setIntegrarec(bool on)
    {
        fat::data::Table t = e().db().table(QStringLiteral("fatura.parametr"));
        auto row = t.first();
        QVERIFY(row.has_value());
        row->set(QStringLiteral("integrarec"), on);
        QVERIFY(t.update(*row).ok());
        fat::ui::Session::instance().reloadParameters();
    }
    // Creates the window by name, so the user's right is checked on the way. A refused right gives
    // null and therefore false. Page 1 is the edit page, which most tests need in front.
    bool open(TitleKind k)
    {
        fat::shell::WindowRegistry registry;
        fat::titles::registerTitleWindows(registry);
        w = qobject_cast<TitleWindow *>(
            registry.create(k == TitleKind::Duplicata ? QStringLiteral("duplicat") : QStringLiteral("fichas"), nullptr));
        if (!w || !fattest::showActive(w))
            return false;
        w->pages()->setCurrentIndex(1);
        return true;
    }
    // Buttons are found by name, and two of them change their task with the state: IncluirSalvar
    // starts a new title while browsing and saves while editing, AlterarDesistir starts an edit or
    // gives it up.
    void click(const char *name) { QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton); }
    // Replaces the content by key events, so the box reacts as it does to a user. The focus stays
    // in the box; a test that needs the check made on leaving must press Tab itself. Empty text
    // just clears the box.
    void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Reads the rows of both companies straight from the table, not through the window.
    QList<Row> stored(TitleKind k) { return e().rows(table(k)); }
    void addKindRows()
    {
        QTest::addColumn<TitleKind>("kind");
        QTest::newRow("duplicat") << TitleKind::Duplicata;
        QTest::newRow("fichas") << TitleKind::Ficha;
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    // The user and the company must be in the session before open(), which creates the window
    // under that user's rights and lists that company's titles.
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<fattest::WindowTestEnv>(backend);
        printfix::ensureCustomers(e().db());
        // Both rights are given here; rightChecked() takes one away again.
        e().insert(QStringLiteral("fatura.senhas"), {{"login", "TESTE"}, {"duplicat", true}, {"fichas", true}});
        fat::ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
        fat::ui::WorkWindows::instance().reset();
        fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MenuBar, &menuBar);
        fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MainToolbar, &toolbar);
        printfix::addCompany(e(), QStringLiteral("  1"), QStringLiteral("Comércio Exemplo Ltda"));
        printfix::addCompany(e(), QStringLiteral("  2"), QStringLiteral("Outra Empresa SA"));
        printfix::addBank(e(), QStringLiteral("  1"), 1, QStringLiteral("Bradesco Centro"));
        // Account 2 exists for company 2 only, so the number of picker entries shows which
        // company's accounts were loaded.
        printfix::addBank(e(), QStringLiteral("  2"), 2, QStringLiteral("Itaú"));
        customer(15, QStringLiteral("ACME"));
        customer(16, QStringLiteral("ACQUA"));
        customer(17, QStringLiteral("BETA"));
        fat::ui::Session::instance().selectCompany(QStringLiteral("  1"));
        // The consult registration is global. Clearing it keeps one that an earlier test installed
        // from opening here.
        fat::ui::clearCustomerConsult();
        FakeConsult::openedOn = -1;
        fat::printing::installFormSink(&sink);
        fat::reports::ReportOutput::install(&output);
        // Both recorders are members that live through the whole run, so their lists still hold
        // the previous test's output.
        sink.jobs.clear();
        output.sent.clear();
    }
    // The window is deleted while the database is still there, and the environment is reset at the
    // very end.
    void cleanup()
    {
        fat::printing::installFormSink(nullptr);
        fat::reports::ReportOutput::install(nullptr);
        delete w;
        delete FakeConsult::window;
        fat::ui::clearCustomerConsult();
        fat::ui::WorkWindows::instance().reset();
        env.reset();
    }

    void rightChecked()
    {
        e().db().table(QStringLiteral("fatura.senhas")).rows();
        fat::data::Table t = e().db().table(QStringLiteral("fatura.senhas"));
        // The first row is the user that init() stored; turning off its fichas right must leave
        // duplicat available.
        auto user = t.first();
        user->set(QStringLiteral("fichas"), false);
        QVERIFY(t.update(*user).ok());
        fat::shell::WindowRegistry registry;
        fat::titles::registerTitleWindows(registry);
        // A missing right shows as a null window, not as a window that is disabled.
        QCOMPARE(registry.create(QStringLiteral("fichas"), nullptr), nullptr);
        std::unique_ptr<fat::ui::WorkWindow> d(registry.create(QStringLiteral("duplicat"), nullptr));
        QVERIFY(qobject_cast<fat::titles::Duplicat *>(d.get()));
        // The window has no caption of its own; the kind is read from the first tab.
        QVERIFY(d->windowTitle().isEmpty());
        QCOMPARE(qobject_cast<TitleWindow *>(d.get())->pages()->tabText(0), QStringLiteral("&Duplicatas"));
        // The menu entries and toolbar buttons 8 and 9 find both by name.
        fat::shell::WindowRegistry all;
        fat::shell::registerAllWindows(all);
        QVERIFY(all.contains(QStringLiteral("duplicat")));
        QVERIFY(all.contains(QStringLiteral("fichas")));
    }

    void numberAlignedAndChecked_data() { addKindRows(); }
    void numberAlignedAndChecked()
    {
        QFETCH(TitleKind, kind);
        const bool dupl = kind == TitleKind::Duplicata;
        // The title belongs to company 2: absent from this company's list, yet its number still
        // counts as taken further down.
        title(kind, QStringLiteral("  2"), QStringLiteral("777B"), QStringLiteral("777"), 15);
        QVERIFY(open(kind));
        QCOMPARE(w->rowCount(), 0); // the other company's title is not listed
        click("IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(!w->keyBox()->isReadOnly());
        QCOMPARE(w->box(QStringLiteral("emissao"))->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Blank: the number alone is named, nothing else is tested.
        e().messages().clear();
        click("IncluirSalvar");
        // Exactly one message: the missing number stops the save before the other empty fields are
        // looked at.
        QCOMPARE(e().messages().texts(),
                 QStringList{dupl ? QStringLiteral("Duplicata nº - não informada.") : QStringLiteral("Ficha nº - não informada.")});
        QVERIFY(w->incluindo());
        QVERIFY(w->keyBox()->hasFocus());
        // Another company's live number refuses it.
        typeInto(w->keyBox(), QStringLiteral("777B"));
        e().messages().clear();
        click("IncluirSalvar");
        // The refused save keeps the window in the new title with the focus on the number, so the
        // user can correct it at once.
        QCOMPARE(e().messages().texts(), QStringList{QStringLiteral("Código 777B já cadastrado.")});
        QVERIFY(w->incluindo());
        QVERIFY(w->keyBox()->hasFocus());
        // The ficha is typed in lower case and must still arrive as "123A".
        typeInto(w->keyBox(), dupl ? QStringLiteral("123A") : QStringLiteral("123a"));
        // Leaving the box aligns the number: "123A" gets seven blanks in front to fill 11
        // characters.
        QTest::keyClick(w->keyBox(), Qt::Key_Tab);
        QCOMPARE(w->keyBox()->text(), QStringLiteral("       123A"));
        e().messages().clear();
        click("IncluirSalvar");
        QVERIFY(e().messages().texts().isEmpty());
        QVERIFY(w->browsing());
        QVERIFY(w->keyBox()->isReadOnly());
        const auto rows = stored(kind);
        QCOMPARE(rows.size(), 2);
        // The table now holds company 2's title and the new one, and the read order is not relied
        // on to tell them apart.
        const Row mine = rows.at(0).text(QStringLiteral("empr")) == u"  1" ? rows.at(0) : rows.at(1);
        QCOMPARE(mine.text(field(kind)), QStringLiteral("       123A"));
        QCOMPARE(mine.date(QStringLiteral("emissao")), QDate::currentDate());
        // A title saved with no customer chosen stores 0.
        QCOMPARE(mine.decimal(QStringLiteral("clie")), Decimal(0));
        // The number box stays read-only for an edit.
        click("AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(w->keyBox()->isReadOnly());
        click("AlterarDesistir");
    }

    void invoiceLink_data() { addKindRows(); }
    void invoiceLink()
    {
        QFETCH(TitleKind, kind);
        // Of the four invoices only 14 may be offered: 99 belongs to company 2, 55 is not
        // outgoing, and 56 names customer 99, who does not exist.
        invoice(QStringLiteral("  1"), QStringLiteral("14"), QStringLiteral("S"), "300.00", 16);
        invoice(QStringLiteral("  2"), QStringLiteral("99"), QStringLiteral("S"), "50.00", 15);
        invoice(QStringLiteral("  1"), QStringLiteral("55"), QStringLiteral("E"), "70.00", 15);
        invoice(QStringLiteral("  1"), QStringLiteral("56"), QStringLiteral("S"), "70.00", 99); // no such customer
        QVERIFY(open(kind));
        click("IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("14A"));
        // The picker lists the company's outgoing invoices that have a customer.
        QTest::keyClick(w->nameBox(), Qt::Key_F4);
        QVERIFY(w->invoicePopup()->isVisible());
        QTest::keyClick(w->invoicePopup(), Qt::Key_Escape);
        QVERIFY(!w->invoicePopup()->isVisible());
        QCOMPARE(w->invoiceList()->rowCount(), 1);
        // Column 0 is the invoice number without its padding and column 2 the trade name of the
        // customer.
        QCOMPARE(w->invoiceList()->index(0, 0).data().toString(), QStringLiteral("14"));
        QCOMPARE(w->invoiceList()->index(0, 2).data().toString(), QStringLiteral("ACQUA"));
        // Another company's invoice and an incoming one get the same answer as an unknown number.
        // The focus returns to the box and no customer is filled in.
        for (const char *missing : {"99", "55"}) {
            typeInto(w->nameBox(), QString::fromLatin1(missing));
            e().messages().clear();
            QTest::keyClick(w->nameBox(), Qt::Key_Tab);
            QCOMPARE(e().messages().texts(), QStringList{QStringLiteral("Não encontrei a nota fiscal informada.")});
            QCOMPARE(e().messages().shown.last().title, QStringLiteral("Atenção ..."));
            QVERIFY(w->nameBox()->hasFocus());
            QCOMPARE(w->customerPicker()->code(), 0);
        }
        // Picked from the box's list by keyboard, linked when the box is left.
        typeInto(w->nameBox(), QString());
        // Alt+Down opens the same list as F4.
        QTest::keyClick(w->nameBox(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(w->invoicePopup()->isVisible());
        // Return only puts the number into the box. The amount and the customer arrive when Tab
        // leaves it, which is why they are checked after that key.
        w->invoicePopup()->setCurrentIndex(w->invoiceList()->index(0, 0));
        QTest::keyClick(w->invoicePopup(), Qt::Key_Return);
        QVERIFY(!w->invoicePopup()->isVisible());
        QCOMPARE(w->nameBox()->text(), QStringLiteral("14"));
        QTest::keyClick(w->nameBox(), Qt::Key_Tab);
        QCOMPARE(w->box(QStringLiteral("valor"))->text(), QStringLiteral("300,00"));
        QCOMPARE(w->customerPicker()->code(), 16);
        QVERIFY(w->customerPicker()->currentText().endsWith(QStringLiteral("ACQUA Ltda")));
        click("IncluirSalvar");
        QVERIFY(w->browsing());
        const Row r = stored(kind).first();
        // Stored with eight blanks before "14", the alignment to 10 characters that the invoice
        // table uses too.
        QCOMPARE(r.text(QStringLiteral("nota")), QStringLiteral("        14"));
        QCOMPARE(r.decimal(QStringLiteral("valor")), printfix::dec("300.00"));
        QCOMPARE(r.decimal(QStringLiteral("clie")), Decimal(16));
        // An empty box is accepted without a look-up.
        click("AlterarDesistir");
        // Clearing the number cuts the link but takes nothing back: the customer filled in from
        // the invoice, 16, stays on the title after the save.
        typeInto(w->nameBox(), QString());
        e().messages().clear();
        QTest::keyClick(w->nameBox(), Qt::Key_Tab);
        QVERIFY(e().messages().texts().isEmpty());
        click("IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(stored(kind).first().text(QStringLiteral("nota")), QString());
        QCOMPARE(stored(kind).first().decimal(QStringLiteral("clie")), Decimal(16));
    }

    void pickersDelete_data() { addKindRows(); }
    void pickersDelete()
    {
        QFETCH(TitleKind, kind);
        title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15, 1);
        QVERIFY(open(kind));
        QVERIFY(w->customerPicker()->currentText().startsWith(QStringLiteral("    15 - ")));
        QCOMPARE(w->bankPicker()->currentText(), QStringLiteral("  1 - Bradesco Centro"));
        click("AlterarDesistir");
        for (auto *picker : {w->customerPicker(), w->bankPicker()}) {
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClick(picker, Qt::Key_Delete);
            QCOMPARE(picker->code(), 0);
            // A cleared picker shows code 0 in its usual width, "     0 - " for customers with six
            // characters and "  0 - " for accounts with three, and no name.
            QCOMPARE(picker->currentText(), fat::alignRight(u"0", picker == w->bankPicker() ? 3 : 6) + QStringLiteral(" - "));
        }
        click("IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(stored(kind).first().decimal(QStringLiteral("clie")), Decimal(0));
        QCOMPARE(stored(kind).first().decimal(QStringLiteral("banc")), Decimal(0));
        // Another station gives it a customer and a new bank: back on the edit page, both show.
        {
            // Written straight to the table, so the open window knows nothing of the change until
            // it reads again.
            fat::data::Table t = e().db().table(table(kind));
            Row r = t.first().value();
            r.set(QStringLiteral("clie"), dec(17));
            r.set(QStringLiteral("banc"), dec(1));
            QVERIFY(t.update(r).ok());
            printfix::addBank(e(), QStringLiteral("  1"), 4, QStringLiteral("Novo"));
        }
        w->pages()->setCurrentIndex(0);
        w->setFocus();
        // Lets pending events run before the edit page is shown again.
        QTest::qWait(0);
        w->pages()->setCurrentIndex(1);
        // Account 4 was added while the window was open, so a count of 3 shows that the list
        // itself was read again and not only the title.
        QCOMPARE(w->bankPicker()->count(), 3); // the placeholder and two accounts
        QVERIFY(w->bankPicker()->currentText().startsWith(QStringLiteral("  1 - ")));
    }

    void undoDeleteAndMoves_data() { addKindRows(); }
    void undoDeleteAndMoves()
    {
        QFETCH(TitleKind, kind);
        const bool dupl = kind == TitleKind::Duplicata;
        title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15);
        const qint64 second = title(kind, QStringLiteral("  1"), QStringLiteral("123A"), QStringLiteral("123"), 15);
        QVERIFY(open(kind));
        // The window stands on the second title before the new one is started, so that giving up
        // can be seen to return there and not to the first.
        click("Ultimo");
        QCOMPARE(w->currentRow()->id(), second);
        click("IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("9Z"));
        // Giving up a new title writes nothing, goes back to the row shown before, and locks the
        // number box again.
        click("AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(w->currentRow()->id(), second);
        QVERIFY(w->keyBox()->isReadOnly());
        QCOMPARE(stored(kind).size(), 2);
        // Past the ends.
        e().messages().clear();
        // Three clicks give two messages: Posterior on the last row reports the end, Primeiro
        // moves without a word, and Anterior on the first row reports the start.
        click("Posterior");
        click("Primeiro");
        click("Anterior");
        QCOMPARE(e().messages().texts(), (QStringList{QStringLiteral("Fim - ") + (dupl ? u"Duplicatas"_s : u"Fichas"_s),
                                                     QStringLiteral("Início - ") + (dupl ? u"Duplicatas"_s : u"Fichas"_s)}));
        QCOMPARE(e().messages().shown.first().seconds, 2);
        // The refused delete names the number as the box shows it, leading blanks included.
        click("Ultimo");
        e().messages().clear();
        // The handler is called directly with a refused delete, which avoids having to bring about
        // a real refusal in the database. The text shows eight blanks before "123A": one from the
        // sentence and seven from the alignment.
        w->erro_update(fat::data::WriteResult::refused(fat::data::WriteResult::Kind::DeleteRefused, {}));
        QCOMPARE(e().messages().lastText(), QStringLiteral("Código        123A não pode ser excluido."));
        // The question names the number trimmed; No keeps the row.
        e().messages().clear();
        e().messages().answers = {Answer::No};
        click("Excluir");
        // The wording differs by more than the kind: singular "Duplicata" but plural "Fichas".
        const QString question = QStringLiteral("Confirma exclusão - ") + (dupl ? u"Duplicata"_s : u"Fichas"_s) + u": 123A"_s;
        QCOMPARE(e().messages().lastText(), question);
        // No is the default answer, so confirming the question without choosing does not delete
        // the title.
        QCOMPARE(e().messages().shown.last().defaultAnswer, Answer::No);
        QCOMPARE(stored(kind).size(), 2);
        e().messages().answers = {Answer::Yes};
        click("Excluir");
        QCOMPARE(stored(kind).size(), 1);
        QCOMPARE(w->rowCount(), 1);
    }

    void printBlockAndConsult_data() { addKindRows(); }
    void printBlockAndConsult()
    {
        QFETCH(TitleKind, kind);
        title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 17);
        // The callback reads the customer from the calling window and returns a widget without a
        // parent. The test deletes it below, and cleanup() covers a test that ends early.
        fat::ui::registerCustomerConsult([](fat::ui::CustomerConsultCaller &caller, QWidget *) -> QWidget * {
            FakeConsult::openedOn = caller.consultCustomer();
            FakeConsult::window = new QWidget;
            return FakeConsult::window;
        });
        QVERIFY(open(kind));
        // Printing is open only while browsing; both an edit and a new title block it, and giving
        // up either one brings it back.
        QVERIFY(w->printBlock()->isEnabled());
        click("AlterarDesistir");
        QVERIFY(!w->printBlock()->isEnabled());
        click("AlterarDesistir");
        click("IncluirSalvar");
        QVERIFY(!w->printBlock()->isEnabled());
        click("AlterarDesistir");
        QVERIFY(w->printBlock()->isEnabled());
        // Off: the button does nothing.
        setIntegrarec(false);
        QTest::mouseClick(w->consultButton(), Qt::LeftButton);
        // The value must still be the -1 set in init(), which shows that the callback was not run
        // at all.
        QCOMPARE(FakeConsult::openedOn, -1);
        QVERIFY(!FakeConsult::window);
        setIntegrarec(true);
        QTest::mouseClick(w->consultButton(), Qt::LeftButton);
        QCOMPARE(FakeConsult::openedOn, 17);
        QVERIFY(FakeConsult::window);
        // The title window is blocked as long as the consult exists; deleting the consult is
        // enough to free it, with no further call.
        QVERIFY(!w->isEnabled());
        delete FakeConsult::window;
        QVERIFY(w->isEnabled());
    }

    // The consult the integration installs at start opens from the title window on its customer.
    void installedConsultOpens()
    {
        title(TitleKind::Duplicata, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 17);
        // init() has cleared the consult registration, so the one found below comes from this
        // call.
        fat::integration::installIntegrationHandoff();
        // A failed QVERIFY returns from the test at once. The guard still removes the global
        // hand-off, which cleanup() does not touch.
        const auto restore = qScopeGuard([] { fat::documents::Handoff::install(nullptr); });
        setIntegrarec(true);
        QVERIFY(fat::ui::hasCustomerConsult());
        QVERIFY(open(TitleKind::Duplicata));
        QTest::mouseClick(w->consultButton(), Qt::LeftButton);
        fat::integration::Pconcli *consult = nullptr;
        // The consult may be a window of its own or sit inside the title window's top-level
        // widget, so both places are searched. The first search takes only a visible one.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<fat::integration::Pconcli *>(t); p && p->isVisible())
                consult = p;
        if (!consult)
            consult = w->window()->findChild<fat::integration::Pconcli *>();
        QVERIFY(consult);
        QVERIFY(!w->isEnabled());
        consult->close();
        // Waits with the event loop running, since the title window need not be free the moment
        // close() returns.
        QTRY_VERIFY(w->isEnabled());
    }

    void printMarksIssued_data() { addKindRows(); }
    // The mark is read from the table after each print, so it counts only when it was really
    // written. Afterwards the window must be back in browsing.
    void printMarksIssued()
    {
        QFETCH(TitleKind, kind);
        title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15);
        QVERIFY(open(kind));
        w->blankSheet()->setChecked(true);
        // No to the confirmation leaves it unissued; Yes marks it.
        e().messages().answers = {Answer::No};
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QVERIFY(!stored(kind).first().logical(QStringLiteral("emitida")));
        // Two answers are queued because this run gets past the first question, where the No of
        // the previous run ended it.
        e().messages().answers = {Answer::Yes, Answer::Yes};
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QVERIFY(stored(kind).first().logical(QStringLiteral("emitida")));
        QVERIFY(w->browsing());
    }

    // The window stays open while the session changes company: its titles, its current row and its
    // accounts must all change with it, without being opened again.
    void followsTheCompanyBar()
    {
        title(TitleKind::Duplicata, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15);
        title(TitleKind::Duplicata, QStringLiteral("  2"), QStringLiteral("2A"), QStringLiteral("2"), 15);
        title(TitleKind::Duplicata, QStringLiteral("  2"), QStringLiteral("3A"), QStringLiteral("3"), 15);
        QVERIFY(open(TitleKind::Duplicata));
        QCOMPARE(w->rowCount(), 1);
        fat::ui::Session::instance().selectCompany(QStringLiteral("  2"));
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(w->currentRow()->text(QStringLiteral("dupl")).trimmed(), QStringLiteral("2A"));
        QCOMPARE(w->bankPicker()->count(), 2); // the placeholder and the company's one account
        click("IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("4A"));
        click("IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->rowCount(), 3);
        // Counted with a company filter, since the new title must have been saved under the
        // company now selected and not the one the window was opened with.
        QCOMPARE(e().db().table(QStringLiteral("fatura.duplicat")).count(fat::data::Filter().equal(QStringLiteral("empr"), QStringLiteral("  2"))), 3);
    }

    // Another station issues the title (the batch print's mark) and renumbers its invoice
    // while this one edits the due date: the save writes the due date alone, so the title
    // stays issued and on its invoice; in network mode the edit starts from the row as stored.
    void editKeepsWhatOthersWrote_data()
    {
        QTest::addColumn<TitleKind>("kind");
        QTest::addColumn<bool>("network");
        for (const bool network : {false, true}) {
            QTest::addRow("duplicat%s", network ? " network" : "") << TitleKind::Duplicata << network;
            QTest::addRow("fichas%s", network ? " network" : "") << TitleKind::Ficha << network;
        }
    }
    void editKeepsWhatOthersWrote()
    {
        QFETCH(TitleKind, kind);
        QFETCH(bool, network);
        // Network mode is set before the window is opened, so the window works in it from the
        // start.
        if (network)
            e().setRedemono(QStringLiteral("R"));
        const qint64 id = title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15);
        QVERIFY(open(kind));
        // A second connection to the same installation plays the other station.
        fat::data::Database other(e().db().installation());
        // Holds the id and two columns, so this update leaves the rest of the row as it was.
        Row elsewhere;
        elsewhere.setId(id);
        elsewhere.set(QStringLiteral("emitida"), true);
        elsewhere.set(QStringLiteral("nota"), fat::alignRight(QStringLiteral("77"), 10));
        QVERIFY(other.table(table(kind)).update(elsewhere).ok());
        click("AlterarDesistir");
        QVERIFY(w->alterando());
        // In network mode the edit begins with a fresh read and shows invoice 77. Otherwise the
        // box may still show the old invoice, and the final checks prove that the old value is not
        // written back.
        if (network)
            QCOMPARE(w->nameBox()->text().trimmed(), QStringLiteral("77"));
        typeInto(w->box(QStringLiteral("vcto")), QStringLiteral("15042026"));
        click("IncluirSalvar");
        QVERIFY(w->browsing());
        // Read again by id from the table, as the window's own copy would not prove what was
        // stored.
        const Row saved = *e().db().table(table(kind)).byId(id);
        QCOMPARE(saved.date(QStringLiteral("vcto")), QDate(2026, 4, 15));
        QVERIFY(saved.logical(QStringLiteral("emitida")));
        QCOMPARE(saved.text(QStringLiteral("nota")).trimmed(), QStringLiteral("77"));
    }

    void lockElsewhere_data() { addKindRows(); }
    void lockElsewhere()
    {
        QFETCH(TitleKind, kind);
        const qint64 id = title(kind, QStringLiteral("  1"), QStringLiteral("1A"), QStringLiteral("1"), 15);
        e().setRedemono(QStringLiteral("R"));
        // The lock lasts as long as the returned object, so it must stay in scope until both
        // actions have been tried.
        auto other = e().holdRowLock(table(kind), id);
        QVERIFY(other);
        // One try instead of repeated ones, so the refusal comes at once.
        e().db().locks().setTries(1);
        QVERIFY(open(kind));
        for (const char *action : {"AlterarDesistir", "Excluir"}) {
            e().messages().clear();
            // The delete asks for confirmation, and Yes makes sure that the lock is what stops it
            // and not the answer.
            e().messages().answers = {Answer::Yes};
            click(action);
            QVERIFY(w->browsing());
            QCOMPARE(e().messages().lastText(), LockText);
            QCOMPARE(e().messages().shown.last().seconds, 10);
        }
        QCOMPARE(stored(kind).size(), 1);
    }

    void searchKeys_data()
    {
        QTest::addColumn<TitleSearchKey>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        using K = TitleSearchKey;
        // The number key wants the whole number: "145B" finds its title, while "145" finds neither
        // 145A nor 145B.
        QTest::newRow("number") << K::Numero << u"145B"_s << QStringList{u"145B"_s};
        QTest::newRow("number: the invoice alone") << K::Numero << u"145"_s << QStringList{};
        QTest::newRow("number: no customer") << K::Numero << u"200A"_s << QStringList{u"200A"_s};
        // The invoice is compared whole, not by its beginning, so 14 does not bring in 145. The
        // next row shows that blanks around the typed number are ignored.
        QTest::newRow("invoice 14, not 145") << K::Nota << u"14"_s << QStringList{u"14A"_s};
        QTest::newRow("invoice 145") << K::Nota << u" 145 "_s << QStringList{u"145A"_s, u"145B"_s};
        // The trade name matches by its beginning and without regard to case: "a" and "AC" fit
        // both ACME and ACQUA, "acq" only ACQUA.
        QTest::newRow("trade name A") << K::Fantasia << u"a"_s << QStringList{u"14A"_s, u"145A"_s, u"145B"_s};
        QTest::newRow("trade name AC") << K::Fantasia << u"AC"_s << QStringList{u"14A"_s, u"145A"_s, u"145B"_s};
        QTest::newRow("trade name ACQ") << K::Fantasia << u"acq"_s << QStringList{u"145B"_s};
        // Text longer than a stored name must simply find nothing, and not end in an error on
        // either backend.
        QTest::newRow("trade name longer than stored") << K::Fantasia << u"ACME"_s + QString(60, u'X') << QStringList{};
        // Empty text filters nothing, so it also lists 200A, whose customer does not exist, and
        // 300A, which has none.
        QTest::newRow("trade name empty: all, invoice order")
            << K::Fantasia << QString() << QStringList{u"14A"_s, u"145A"_s, u"145B"_s, u"200A"_s, u"300A"_s};
        // Leading digits are taken as the code: "15abc" searches customer 15.
        QTest::newRow("customer 12abc") << K::Cliente << u"15abc"_s << QStringList{u"14A"_s, u"145A"_s};
        // Text with no leading digits counts as 0 and so finds the title without a customer.
        QTest::newRow("customer abc = 0") << K::Cliente << u"abc"_s << QStringList{u"300A"_s};
        QTest::newRow("bank 2x") << K::Banco << u"2x"_s << QStringList{u"145B"_s};
        // Seven digits are no date yet and 31/02 is none at all; both find nothing.
        QTest::newRow("date incomplete") << K::Emissao << u"1003202"_s << QStringList{};
        QTest::newRow("date impossible") << K::Emissao << u"31022026"_s << QStringList{};
        // 145B is missing because searchKeys() moves its issue date to 11/03 after inserting it.
        QTest::newRow("date") << K::Emissao << u"10/03/2026"_s << QStringList{u"14A"_s, u"145A"_s, u"200A"_s, u"300A"_s};
    }
    void searchKeys()
    {
        QFETCH(TitleSearchKey, key);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        for (TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha}) {
            // Inserted as 145A, 145B, 14A, so a result that begins with 14A shows that the search
            // sorts and does not return the rows as they were stored.
            title(kind, QStringLiteral("  1"), QStringLiteral("145A"), QStringLiteral("145"), 15, 1);
            title(kind, QStringLiteral("  1"), QStringLiteral("145B"), QStringLiteral("145"), 16, 2);
            title(kind, QStringLiteral("  1"), QStringLiteral("14A"), QStringLiteral("14"), 15);
            title(kind, QStringLiteral("  1"), QStringLiteral("200A"), QStringLiteral("200"), 99); // no such customer
            title(kind, QStringLiteral("  1"), QStringLiteral("300A"), QStringLiteral("300"), 0);
            // Fits invoice 145 and customer 15 like its neighbours, but belongs to company 2 and
            // must not turn up under any key.
            title(kind, QStringLiteral("  2"), QStringLiteral("145C"), QStringLiteral("145"), 15, 2);
            // The second installment was issued another day.
            fat::data::Table t = e().db().table(table(kind));
            fat::data::Filter f;
            f.equal(field(kind), fat::alignRight(u"145B", 11));
            Row r = t.first(f).value();
            r.set(QStringLiteral("emissao"), QDate(2026, 3, 11));
            QVERIFY(t.update(r).ok());
            QStringList numbers;
            for (const auto &h : fat::titles::searchTitles(e().db(), kind, QStringLiteral("  1"), key, typed)) {
                QCOMPARE(h.empr, QStringLiteral("  1"));
                numbers << h.numero.trimmed();
            }
            QCOMPARE(numbers, found);
        }
    }

    // The pop-up reads its hits a page at a time: a key typed reads one page, the buttons
    // and the grid read on as they reach the end of what is read.
    void searchPopUpPages_data()
    {
        QTest::addColumn<TitleKind>("kind");
        QTest::addColumn<QString>("how"); // how the end of the first page is passed
        for (auto [kind, name] : {std::pair{TitleKind::Duplicata, "duplicat"}, std::pair{TitleKind::Ficha, "fichas"}})
            for (const char *how : {"Posterior", "Ultimo", "scroll"})
                QTest::addRow("%s, %s", name, how) << kind << QString::fromLatin1(how);
    }
    void searchPopUpPages()
    {
        QFETCH(TitleKind, kind);
        QFETCH(QString, how);
        const int page = fat::titles::TitleHitModel::PageSize;
        // Two full pages and ten more rows, so that one further page can be told from reading
        // everything, and the last page is a partial one.
        const int count = 2 * page + 10;
        {
            // The rows are committed together before the window opens, so the search finds the
            // complete set.
            fat::data::Transaction tx(e().db());
            // Starting at 1001 gives the numbers equal length, so their text order is also their
            // numeric order. The shared invoice 7 makes one typed key match them all.
            for (int i = 1; i <= count; ++i)
                title(kind, QStringLiteral("  1"), QStringLiteral("%1A").arg(1000 + i), QStringLiteral("7"), 15);
            QVERIFY(tx.commit());
        }
        QVERIFY(open(kind));
        QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        QPointer<fat::titles::PesqTitles> s = w->searchWindow();
        QVERIFY(s);
        s->keys()->setCurrentIndex(1); // by invoice
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice only, so the
        // test sends it by hand.
        emit s->keys()->activated(1);
        QTest::keyClicks(s->value(), QStringLiteral("7"));
        QCOMPARE(s->hits()->rowCount(), page);
        if (how == u"Posterior") {
            // Placed on the last row read, so the next step has to fetch: the row number becomes
            // page and exactly one more page is there.
            s->grid()->setCurrentIndex(s->hits()->index(page - 1, 0));
            QTest::mouseClick(s->button(QStringLiteral("Posterior")), Qt::LeftButton);
            QCOMPARE(s->grid()->currentIndex().row(), page);
            QCOMPARE(s->hits()->rowCount(), 2 * page);
        } else if (how == u"Ultimo") {
            // Going to the last hit needs the whole result, so the remaining pages are read at
            // once.
            QTest::mouseClick(s->button(QStringLiteral("Ultimo")), Qt::LeftButton);
            QCOMPARE(s->hits()->rowCount(), count);
            QCOMPARE(s->grid()->currentIndex().row(), count - 1);
            QCOMPARE(s->hits()->index(count - 1, 0).data().toString().trimmed(), QStringLiteral("%1A").arg(1000 + count));
        } else {
            s->grid()->scrollToBottom();
            // The grid asks for more rows from the event loop, so the count is polled. How many
            // pages arrive is left open.
            QTRY_VERIFY(s->hits()->rowCount() > page);
        }
        // What is read stays in the search's order, without a repeat.
        QStringList numbers;
        for (int r = 0; r < s->hits()->rowCount(); ++r)
            numbers << s->hits()->index(r, 0).data().toString().trimmed();
        // Row r must hold 1001 + r; a row that was skipped or read twice at a page border would
        // shift the numbers after it.
        for (int r = 0; r < numbers.size(); ++r)
            QCOMPARE(numbers.at(r), QStringLiteral("%1A").arg(1001 + r));
        QTest::mouseClick(s->button(QStringLiteral("Confirma")), Qt::LeftButton);
        // The pop-up goes away after the click through the event loop, and the QPointer turning
        // null shows that it was deleted.
        QTRY_VERIFY(!s);
    }

    // The invoice picker reads a page of invoices when it opens and the next ones as it is
    // scrolled, in number order, the invoices without a customer left out.
    void invoicePickerPages_data() { addKindRows(); }
    void invoicePickerPages()
    {
        QFETCH(TitleKind, kind);
        const int count = 150;
        {
            fat::data::Transaction tx(e().db());
            // Every tenth invoice names customer 99, who does not exist, so of 150 invoices 15
            // drop out and 135 remain.
            for (int i = 1; i <= count; ++i)
                invoice(QStringLiteral("  1"), QString::number(1000 + i), QStringLiteral("S"), "10.00", i % 10 == 0 ? 99 : 16);
            QVERIFY(tx.commit());
        }
        QVERIFY(open(kind));
        click("IncluirSalvar");
        QTest::keyClick(w->nameBox(), Qt::Key_F4);
        QVERIFY(w->invoicePopup()->isVisible());
        QAbstractItemModel *list = w->invoiceList();
        // Fewer rows than 135 right after opening shows that the list was not read in full.
        QVERIFY(list->rowCount() < count * 9 / 10);
        QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("1001"));
        // Asks the model for the rest as a scrolling view would, until it reports that nothing is
        // left.
        while (list->canFetchMore({}))
            list->fetchMore({});
        QCOMPARE(list->rowCount(), count * 9 / 10);
        QStringList numbers;
        for (int r = 0; r < list->rowCount(); ++r)
            numbers << list->index(r, 0).data().toString();
        // 1001 to 1150 without 1010, 1020 and so on. Comparing the whole list also shows that
        // leaving rows out does not disturb the borders between pages.
        QStringList expected;
        for (int i = 1; i <= count; ++i)
            if (i % 10 != 0)
                expected << QString::number(1000 + i);
        QCOMPARE(numbers, expected);
        QTest::keyClick(w->invoicePopup(), Qt::Key_Escape);
        click("AlterarDesistir");
    }

    void searchPopUp_data() { addKindRows(); }
    void searchPopUp()
    {
        QFETCH(TitleKind, kind);
        const qint64 a = title(kind, QStringLiteral("  1"), QStringLiteral("14A"), QStringLiteral("14"), 15);
        const qint64 b = title(kind, QStringLiteral("  1"), QStringLiteral("145A"), QStringLiteral("145"), 16);
        const qint64 c = title(kind, QStringLiteral("  1"), QStringLiteral("145B"), QStringLiteral("145"), 16);
        QVERIFY(open(kind));
        // The caller is put on the last title, so that a return to the first one in the later
        // steps can be noticed.
        click("Ultimo");
        QCOMPARE(w->currentRow()->id(), c);
        QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        QPointer<fat::titles::PesqTitles> s = w->searchWindow();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), kind == TitleKind::Duplicata ? u"Pesquisa Duplicatas"_s
                                                                : u"Pesquisa Fichas de Compensação"_s);
        QCOMPARE(s->keys()->count(), 6);
        // An open search blocks both its caller and the main toolbar; confirming frees the two
        // again.
        QVERIFY(!w->isEnabled());
        QVERIFY(!fat::ui::WorkWindows::instance().isEnabled(fat::ui::Target::MainToolbar));
        // Confirm at once: where it was.
        QTest::mouseClick(s->button(QStringLiteral("Confirma")), Qt::LeftButton);
        QTRY_VERIFY(!s);
        QCOMPARE(w->currentRow()->id(), c);
        QVERIFY(w->isEnabled());
        QVERIFY(fat::ui::WorkWindows::instance().isEnabled(fat::ui::Target::MainToolbar));

        // A hit moves the caller at once; the grid's row moves it on confirm.
        QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        s = w->searchWindow();
        s->keys()->setCurrentIndex(1);
        emit s->keys()->activated(1);
        // The keys search one by one: "1" is no invoice, "14" is that of 14A, and "145" has two
        // hits, of which 145A comes first and becomes the caller's row.
        QTest::keyClicks(s->value(), QStringLiteral("145"));
        QCOMPARE(s->hits()->rowCount(), 2);
        QCOMPARE(w->currentRow()->id(), b);
        e().messages().clear();
        // The first click goes from 145A to 145B, the second finds no further hit and reports the
        // end, hence a single message.
        QTest::mouseClick(s->button(QStringLiteral("Posterior")), Qt::LeftButton);
        QTest::mouseClick(s->button(QStringLiteral("Posterior")), Qt::LeftButton);
        QCOMPARE(e().messages().texts(), QStringList{u"Fim da pesquisa"_s});
        QCOMPARE(w->currentRow()->id(), b); // the buttons move the result only
        QTest::mouseClick(s->button(QStringLiteral("Confirma")), Qt::LeftButton);
        QTRY_VERIFY(!s);
        // The caller was still on 145A; confirming takes over the row the buttons had reached.
        QCOMPARE(w->currentRow()->id(), c);

        // A hit, then a miss, then confirm: the caller's first title.
        QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        s = w->searchWindow();
        // No key is chosen this time: a newly opened search starts with the title number.
        QTest::keyClicks(s->value(), QStringLiteral("145B"));
        QCOMPARE(w->currentRow()->id(), c);
        QTest::keyClicks(s->value(), QStringLiteral("X"));
        QCOMPARE(s->hits()->rowCount(), 0);
        // "145BX" matches nothing, and the caller goes to its first title instead of staying on
        // the last hit.
        QCOMPARE(w->currentRow()->id(), a);
        e().messages().clear();
        QTest::mouseClick(s->button(QStringLiteral("Anterior")), Qt::LeftButton);
        QCOMPARE(e().messages().texts(), QStringList{u"Início da pesquisa"_s});
        // The frame cannot close it.
        s->close();
        QVERIFY(s->isVisible());
        QTest::mouseClick(s->button(QStringLiteral("Confirma")), Qt::LeftButton);
        QTRY_VERIFY(!s);
        QCOMPARE(w->currentRow()->id(), a);
        // The date key: incomplete finds none and puts the caller on its first title.
        click("Ultimo");
        QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        s = w->searchWindow();
        // Index 4 is the issue date. The eight digits are typed in two parts, to see the caller's
        // row before and after the date is complete.
        s->keys()->setCurrentIndex(4);
        emit s->keys()->activated(4);
        QTest::keyClicks(s->value(), QStringLiteral("1003"));
        QCOMPARE(w->currentRow()->id(), a);
        QTest::keyClicks(s->value(), QStringLiteral("2026"));
        // The three titles were inserted with the default issue date, 10/03/2026, so the complete
        // date finds them all and the last is 145B.
        QCOMPARE(s->hits()->rowCount(), 3);
        QTest::mouseClick(s->button(QStringLiteral("Ultimo")), Qt::LeftButton);
        QTest::mouseClick(s->button(QStringLiteral("Confirma")), Qt::LeftButton);
        QTRY_VERIFY(!s);
        QCOMPARE(w->currentRow()->id(), c);
    }
};

// Supplies the program's entry point. The generated .moc text follows because the Q_OBJECT class
// is defined in this .cpp.
FAT_WINDOW_TEST_MAIN(TstTitleWindows)
#include "tst_titlewindows.moc"
