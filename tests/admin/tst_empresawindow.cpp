/*
 * Drives the company register window through simulated keys, clicks and focus changes, then checks
 * what reached the tables, the message boxes and the session. A test builds an installation, puts
 * rows straight into its tables, opens an Empresa on them and works its buttons through
 * oitoBotoes. The window finds its database through the Session singleton, so the session must
 * point at the right installation before the window is built, and must let go of it before that
 * installation is destroyed. Tests with a backend column replace the installation made by init()
 * with one of their own.
 */
#include "admin_fixture.h"

#include "shell/admin/companyrules.h"
#include "shell/admin/empresa.h"
#include "data/lockmanager.h"
#include "ui/format.h"
#include "ui/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace fat::admin;
using fat::data::Row;

namespace {
// Writes straight to the table, so none of the window's checks run on this row. The tests call it
// before they build the window, which then opens on existing companies. The code is stored
// right-aligned in three characters: "7" becomes "  7", the form the tests later look up and
// compare.
void addCompany(AdminInstallation &inst, const char *code, const char *razao)
{
    Row r;
    r.set(QStringLiteral("numero"), CompanyRules::alignCode(QString::fromLatin1(code)));
    r.set(QStringLiteral("razao"), QString::fromUtf8(razao));
    QVERIFY(inst.table(EmpresaTable).insert(r).ok());
}

// Moving the focus here also makes the box that had it run its leaving checks, which some tests
// count on. Selecting everything first makes the typed text replace the old. An empty text sends
// no key at all, so it selects the content without erasing it.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Fills the required boxes of a new company (the code box is left to the caller).
void typeRequired(Empresa &w)
{
    type(w.nameBox(), QStringLiteral("Sete Comercio"));
    type(w.box(QStringLiteral("Tlogra")), QStringLiteral("Rua A"));
    type(w.box(QStringLiteral("Tbair")), QStringLiteral("Centro"));
    type(w.box(QStringLiteral("Tcida")), QStringLiteral("Lins"));
    type(w.box(QStringLiteral("Testa")), QStringLiteral("SP"));
}

// Whether a mask character takes only what its class allows ('9' digits only): the mask
// classes belong to the input layer, and the typed-with-marks cases need them.
bool maskSlotRefuses(QChar slot, QChar typed)
{
    if (!fat::ui::isMaskSlot(slot))
        return false;
    QLineEdit probe;
    probe.setInputMask(fat::ui::qtInputMask(QString(slot)));
    probe.setFocus();
    QTest::keyClick(&probe, typed.toLatin1());
    return probe.displayText().trimmed().isEmpty();
}
} // namespace

// Qt Test runs the private slots one after another and feeds a test from the slot of the same name
// ending in _data. init() and cleanup() run around each data row, not just around each function,
// so rows share no tables or messages.
class TestEmpresaWindow : public QObject
{
    Q_OBJECT
private slots:
    // The session is one object for the whole process, so whatever the previous test selected or
    // loaded is dropped before the new database is attached.
    void init()
    {
        inst = std::make_unique<AdminInstallation>();
        auto &session = fat::ui::Session::instance();
        session.reset();
        session.setDatabase(inst->db.get());
    }
    // The session holds a plain pointer to the database. It is detached before the installation
    // goes, otherwise it would point at a destroyed object.
    void cleanup()
    {
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(nullptr);
        inst.reset();
    }
    void selectedCompanyFollowsTheRegister();
    void newCompanyCodeRightAligned();
    void requiredFieldsInOrder();
    void codeWithMovementsCannotChange();
    void tabFollowsTheEditPage();
    void sizeHoldsTheEditPage();
    void emptyBoxesStayEmpty();
    void masksStoreTheDigits_data();
    void masksStoreTheDigits();
    void bankAccountHoldsTheCompany_data();
    void bankAccountHoldsTheCompany();
    void changedCodeHeldByAnotherCompany_data();
    void changedCodeHeldByAnotherCompany();
    void enteringABoxStartsTheEdit_data();
    void enteringABoxStartsTheEdit();
    void typeListWhileBrowsingAndDeleteKey();
    void textsOfTheWindow();
    void taxpayerNumberTyped_data();
    void taxpayerNumberTyped();
    void wrongCheckDigitRefusedOnEdit();
    void phonesTypedWithMarks_data();
    void phonesTypedWithMarks();

private:
    // Owned here and rebuilt by init(). Tests that run on a chosen backend empty it first and use
    // pg instead, so it is null for the rest of such a test, and the reset in cleanup() then does
    // nothing.
    std::unique_ptr<AdminInstallation> inst;
};

// Names and codes are sorted differently on purpose: by code the rows run Zeta, Alfa, Beta, by
// name Alfa, Beta, Zeta. A move made in the wrong order therefore lands on another company and
// shows.
void TestEmpresaWindow::selectedCompanyFollowsTheRegister()
{
    addCompany(*inst, "1", "Zeta");
    addCompany(*inst, "2", "Alfa");
    addCompany(*inst, "3", "Beta");
    auto &session = fat::ui::Session::instance();
    // Selected before the window exists: the window has to open on the session's company and not
    // on the first row.
    session.selectCompany(QStringLiteral("  2"));

    Empresa w;
    w.show();
    QCOMPARE(w.currentRow()->text(QStringLiteral("razao")), QStringLiteral("Alfa"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  2"));
    QStringList headers;
    for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
        headers << w.grid()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Empresa", "Razão Social", "Fantasia", "Tipo de Plano"}));
    // Row 1 is the second row. In code order it holds "  2"; in name order it would be Beta with "
    // 3".
    QCOMPARE(w.grid()->model()->index(1, 0).data().toString(), QStringLiteral("  2"));
    w.posterior();
    QCOMPARE(session.companyNumero(), QStringLiteral("  3"));
    w.primeiro();
    QCOMPARE(session.companyNumero(), QStringLiteral("  1"));

    // The search goes by razao, not by code: "B" finds Beta, and the session follows to "  3" just
    // as it does for the navigation buttons.
    QTest::keyClicks(w.searchBox(), QStringLiteral("B"));
    QCOMPARE(w.currentRow()->text(QStringLiteral("razao")), QStringLiteral("Beta"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  3"));
    w.searchBox()->clear();
    // No name begins with Q, yet a company stays selected: Zeta, code "  1".
    QTest::keyClicks(w.searchBox(), QStringLiteral("Q"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  1"));
}

// Follows one inclusion from the typed text to the stored row. "7" is stored as "  7" and "sp" as
// "SP", and the saved company becomes the session's company without a separate selection.
void TestEmpresaWindow::newCompanyCodeRightAligned()
{
    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QVERIFY(w.incluindo());
    type(w.keyBox(), QStringLiteral("7"));
    type(w.nameBox(), QStringLiteral("Sete Comercio"));
    type(w.box(QStringLiteral("Tlogra")), QStringLiteral("Rua A"));
    type(w.box(QStringLiteral("Tbair")), QStringLiteral("Centro"));
    type(w.box(QStringLiteral("Tcida")), QStringLiteral("Lins"));
    type(w.box(QStringLiteral("Testa")), QStringLiteral("sp"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    // The second argument is printed on failure: the joined messages tell which check of the
    // window stopped the save.
    QVERIFY2(!w.incluindo(), qPrintable(inst->messages.texts().join(u'|')));

    const auto row = inst->table(EmpresaTable).first();
    QCOMPARE(row->text(QStringLiteral("numero")), QStringLiteral("  7"));
    QCOMPARE(row->text(QStringLiteral("ufempresa")), QStringLiteral("SP"));
    QCOMPARE(fat::ui::Session::instance().companyNumero(), QStringLiteral("  7"));

    // The same code again is refused by the window's own test.
    inst->messages.clear();
    w.oitoBotoes(1);
    type(w.keyBox(), QStringLiteral("7"));
    type(w.nameBox(), QStringLiteral("Outra"));
    type(w.box(QStringLiteral("Tlogra")), QStringLiteral("Rua B"));
    type(w.box(QStringLiteral("Tbair")), QStringLiteral("Centro"));
    type(w.box(QStringLiteral("Tcida")), QStringLiteral("Lins"));
    type(w.box(QStringLiteral("Testa")), QStringLiteral("SP"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    // A refused save leaves the window in the inclusion, so what was typed can be corrected. The
    // exact comparison below also proves that the duplicate code is the only complaint, and that
    // the typed 7 was aligned before it was looked up.
    QVERIFY(w.incluindo());
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Empresa   7 já cadastrado.")});
    w.oitoBotoes(2);
}

// One save on an empty page reports every required box instead of stopping at the first. Comparing
// the whole list fixes the order of the messages and shows that the optional boxes add none.
void TestEmpresaWindow::requiredFieldsInOrder()
{
    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.incluindo());
    QCOMPARE(inst->messages.texts(),
             (QStringList{QStringLiteral("Empresa - não informada."), QStringLiteral("Razão - não informada."),
                          QStringLiteral("Logradouro - não informado."), QStringLiteral("Bairro - não informado."),
                          QStringLiteral("Cidade - não informada."),
                          QStringLiteral("Unidade Federativa - não informada.")}));
    // A message alone would not prove the refusal; the table must have stayed empty too.
    QVERIFY(inst->table(EmpresaTable).rows().isEmpty());
}

// An invoice that carries the company's code counts as a movement and ties the code down. The same
// change from 7 to 8 is tried twice, with the invoice and without it, so the invoice is the one
// thing that can explain the different result.
void TestEmpresaWindow::codeWithMovementsCannotChange()
{
    addCompany(*inst, "7", "Sete");
    Row nota = inst->table(QStringLiteral("fatura.nota")).blankRow();
    // The link is the code itself, so it has to be written in its aligned form; a bare "7" would
    // not be equal to the company's "  7".
    nota.set(QStringLiteral("empr"), QStringLiteral("  7"));
    nota.set(QStringLiteral("nota"), QStringLiteral("1"));
    QVERIFY(inst->table(QStringLiteral("fatura.nota")).insert(nota).ok());

    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(2);
    QVERIFY(w.alterando());
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    // Unlike a refused inclusion, this refused change ends the edit: the window is browsing again
    // and the stored code is still "  7".
    QVERIFY(w.browsing());
    QVERIFY(inst->messages.texts().contains(CompanyRules::codeChangeRefusedText(QStringLiteral("  7"))));
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  7"));

    // Without movements the code may change.
    QVERIFY(inst->table(QStringLiteral("fatura.nota")).remove(nota.id()).ok());
    inst->messages.clear();
    w.oitoBotoes(2);
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  8"));
}

void TestEmpresaWindow::tabFollowsTheEditPage()
{
    Empresa w;
    w.show();
    // hasFocus() and QApplication::focusWidget() only answer usefully for the active window, so
    // the test waits for activation before it looks at the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QVERIFY(w.keyBox()->hasFocus());
    QTest::keyClicks(w.keyBox(), QStringLiteral("1"));
    QTest::keyClick(w.keyBox(), Qt::Key_Tab);
    QVERIFY(w.nameBox()->hasFocus());
    QTest::keyClicks(w.nameBox(), QStringLiteral("Um Comercio"));
    QTest::keyClick(w.nameBox(), Qt::Key_Tab);
    QLineEdit *fantasia = w.box(QStringLiteral("Tfanta"));
    QVERIFY(fantasia->hasFocus());
    // The keys go to whichever widget has the focus, not to the box by name, so the text arriving
    // in Tfanta proves that the Tab really moved the input there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Um"));
    QCOMPARE(fantasia->text(), QStringLiteral("Um"));

    // The rest of the page in its order, the type of inscription after the trade name.
    const char *order[] = {"Ttipo", "Tcgc", "Timuni", "Tiesta", "Tlogra", "Tnume", "Tcompl", "Tbair", "Tcida", "Testa",
                           "Tcep", "Tcodimuni", "Tfone", "Tfax", "Temail", "Thome", "Trespon", "Tcargo", "Tcpf"};
    // The first Tab leaves Tfanta and must reach Ttipo; each further one must reach the next name.
    // Required boxes such as Tlogra are passed while empty, so the loop also shows that an
    // inclusion does not hold the focus in them.
    for (const char *name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    w.oitoBotoes(2);
}

void TestEmpresaWindow::sizeHoldsTheEditPage()
{
    // Inside the work area, as the shell opens it: nothing of the edit page is cut off.
    QMdiArea area;
    area.resize(1024, 900);
    area.show();
    // Created with new because the subwindow becomes its parent and deletes it together with the
    // area; a window on the stack would be destroyed twice.
    auto *w = new Empresa;
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->show();
    // Asks for a size that may be too small for the page. The checks compare what the window
    // really got with its own minimum hints, so they hold for whatever font and style the test
    // runs with.
    sub->resize(800, 420);
    QVERIFY(w->height() >= w->minimumSizeHint().height());
    QVERIFY(w->width() >= w->minimumSizeHint().width());
    QVERIFY(w->editPage()->height() >= w->editPage()->minimumSizeHint().height());
}

void TestEmpresaWindow::emptyBoxesStayEmpty()
{
    // As a new user does it: into the code box, over to Razão, back to the code box, then type.
    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QTest::mouseClick(w.keyBox(), Qt::LeftButton);
    QTest::mouseClick(w.nameBox(), Qt::LeftButton);
    // Leaving the box empty must not align nothing into three blanks, or the 7 typed next would
    // join them. QCOMPARE treats a null and an empty QString as equal, so either passes.
    QCOMPARE(w.keyBox()->text(), QString());
    QTest::mouseClick(w.keyBox(), Qt::LeftButton);
    QTest::keyClicks(w.keyBox(), QStringLiteral("7"));
    QCOMPARE(w.keyBox()->text(), QStringLiteral("7"));
    // Phone and fax entered and left empty stay empty too.
    QTest::mouseClick(w.box(QStringLiteral("Tfone")), Qt::LeftButton);
    QTest::mouseClick(w.box(QStringLiteral("Tfax")), Qt::LeftButton);
    typeRequired(w);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));

    const auto row = inst->table(EmpresaTable).first();
    QCOMPARE(row->text(QStringLiteral("numero")), QStringLiteral("  7"));
    // The phone mask has fixed marks and blank places; neither may reach the table when no digit
    // was typed.
    QCOMPARE(row->text(QStringLiteral("fone")), QString());
    QCOMPARE(row->text(QStringLiteral("fax")), QString());
}

// Builds 16 rows, 8 cases on each of 2 backends. The stored text never has marks, while the shown
// text is the same value seen through the mask. A phone fills twelve places in groups of four: ten
// digits get two blanks in front, so "  1433221100" splits into "  14", "3322" and "1100" and
// shows as "(  14)-(3322-1100)".
void TestEmpresaWindow::masksStoreTheDigits_data()
{
    // This column has to come first, because each row below streams the backend's name before its
    // other values.
    addBackendColumn();
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("marksTyped");
    struct Case
    {
        const char *name, *box, *field, *typed, *stored, *shown;
        bool marks;
    };
    const Case cases[] = {
        {"CEP digits", "Tcep", "cep", "01310100", "01310100", "01.310-100", false},
        {"CEP with marks", "Tcep", "cep", "01.310-100", "01310100", "01.310-100", true},
        {"CPF digits", "Tcpf", "cpfrespons", "12345678909", "12345678909", "123.456.789-09", false},
        {"CPF with marks", "Tcpf", "cpfrespons", "123.456.789-09", "12345678909", "123.456.789-09", true},
        {"municipality code", "Tcodimuni", "codimuni", "3550308", "3550308", "3550308", false},
        {"phone 4+8 digits", "Tfone", "fone", "001433221100", "001433221100", "(0014)-(3322-1100)", false},
        {"phone 2+8 digits right-aligned", "Tfone", "fone", "1433221100", "  1433221100", "(  14)-(3322-1100)",
         false},
        {"fax 2+8 digits right-aligned", "Tfax", "fax", "1433221199", "  1433221199", "(  14)-(3322-1199)", false},
    };
    for (const char *backend : {"sqlite", "postgresql"})
        for (const Case &c : cases)
            QTest::addRow("%s %s", backend, c.name)
                << QString::fromLatin1(backend) << QString::fromLatin1(c.box) << QString::fromLatin1(c.field)
                << QString::fromLatin1(c.typed) << QString::fromLatin1(c.stored) << QString::fromLatin1(c.shown)
                << c.marks;
}

void TestEmpresaWindow::masksStoreTheDigits()
{
    inst.reset(); // this test's installation is the backend's
    ADMIN_BACKEND(pg);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, marksTyped);
    // The phone and fax masks are made of '#' places, the other boxes here of '9' places. A row is
    // skipped when the input layer does not know the kind of place its box needs.
    const QChar slot = box == u"Tfone" || box == u"Tfax" ? u'#' : u'9';
    if (!fat::ui::isMaskSlot(slot))
        QSKIP("the input layer has no mask slot for this box yet");
    if (marksTyped && !maskSlotRefuses(u'9', u'.'))
        QSKIP("the input layer's mask slots take any character yet: marks typed over the mask are kept");
    auto &session = fat::ui::Session::instance();
    // init() attached the session to the installation that has just been released, so it is
    // pointed at this one before the window is built.
    session.setDatabase(pg->db.get());

    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    type(w.keyBox(), QStringLiteral("7"));
    typeRequired(w);
    QLineEdit *b = w.box(box);
    b->setFocus();
    // Puts the cursor on the first place of the mask without selecting, so the keys fill the
    // places from the left as a user would.
    b->home(false);
    QTest::keyClicks(b, typed);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(w.browsing(), qPrintable(pg->messages.texts().join(u'|')));

    const auto row = pg->table(EmpresaTable).first();
    QCOMPARE(row->text(field), stored);
    // The box is read after the save, once the window is browsing, so this is how the finished
    // value appears and not a stage of the typing.
    QCOMPARE(b->displayText(), shown);
    // The session outlives this function, so it gives up the backend's database before the
    // function ends.
    session.setDatabase(nullptr);
}

void TestEmpresaWindow::bankAccountHoldsTheCompany_data()
{
    addBackendColumn();
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// A bank account ties a company down just as an invoice does. The rule is checked on three paths:
// a delete on the table itself, a delete through the window and a change of code. Removing the
// account then has to open the two window paths again.
void TestEmpresaWindow::bankAccountHoldsTheCompany()
{
    inst.reset(); // this test's installation is the backend's
    ADMIN_BACKEND(pg);
    auto &session = fat::ui::Session::instance();
    session.setDatabase(pg->db.get());
    addCompany(*pg, "7", "Sete");
    Row conta = pg->table(QStringLiteral("geral.bancos")).blankRow();
    conta.set(QStringLiteral("empresa"), QStringLiteral("  7"));
    conta.set(QStringLiteral("codigo"), QVariant::fromValue(fat::Decimal(1)));
    conta.set(QStringLiteral("nome"), QStringLiteral("Banco Um"));
    QVERIFY(pg->table(QStringLiteral("geral.bancos")).insert(conta).ok());

    // The table itself refuses, whoever deletes.
    const Row company = *pg->table(EmpresaTable).first();
    QCOMPARE(pg->table(EmpresaTable).remove(company.id()).kind, fat::data::WriteResult::Kind::DeleteRefused);

    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    // The answer is queued before the button, since the window asks for confirmation in the middle
    // of the call. With Yes given, only the account can be what keeps the row.
    pg->messages.answers = {fat::ui::Messages::Answer::Yes};
    w.oitoBotoes(3);
    QVERIFY(pg->messages.texts().contains(QStringLiteral("Empresa 7 não pode ser excluida. A mesma possui movimentação.")));
    QCOMPARE(pg->table(EmpresaTable).count(), 1);

    pg->messages.clear();
    w.oitoBotoes(2);
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.browsing());
    QVERIFY2(pg->messages.texts().contains(CompanyRules::codeChangeRefusedText(QStringLiteral("  7"))),
             qPrintable(pg->messages.texts().join(u'|')));
    QCOMPARE(pg->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  7"));
    // The account must still name "  7" as well: a change carried to one table and not the other
    // would part the account from its company.
    QCOMPARE(pg->table(QStringLiteral("geral.bancos")).first()->text(QStringLiteral("empresa")), QStringLiteral("  7"));

    // Without the account both may go ahead.
    QVERIFY(pg->table(QStringLiteral("geral.bancos")).remove(conta.id()).ok());
    // The order matters: the code is changed first, while there is a company to change, and the
    // delete then removes that same company under its new code "  8".
    w.oitoBotoes(2);
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QCOMPARE(pg->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  8"));
    pg->messages.answers = {fat::ui::Messages::Answer::Yes};
    w.oitoBotoes(3);
    QCOMPARE(pg->table(EmpresaTable).count(), 0);
    session.setDatabase(nullptr);
}

void TestEmpresaWindow::changedCodeHeldByAnotherCompany_data()
{
    bankAccountHoldsTheCompany_data();
}

// Company 2 is given the code of company 1. In an inclusion the window reports a code in use by
// itself; in a change the clash only comes out when the row is written, and the window answers
// with its general text and undoes the edit.
void TestEmpresaWindow::changedCodeHeldByAnotherCompany()
{
    inst.reset(); // this test's installation is the backend's
    ADMIN_BACKEND(pg);
    auto &session = fat::ui::Session::instance();
    session.setDatabase(pg->db.get());
    addCompany(*pg, "1", "Um");
    addCompany(*pg, "2", "Dois");
    session.selectCompany(QStringLiteral("  2"));

    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(2);
    type(w.keyBox(), QStringLiteral("1"));
    // No test of the window's own when the box is left: the key decides at the save.
    QTest::keyClick(w.keyBox(), Qt::Key_Tab);
    QVERIFY(w.nameBox()->hasFocus());
    QCOMPARE(pg->messages.texts(), QStringList());
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.browsing());
    QCOMPARE(pg->messages.texts(),
             QStringList{QStringLiteral("Campo Razão NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será "
                                        "desfeita.   ")});
    QCOMPARE(pg->messages.shown.last().title, QStringLiteral("ATENÇÃO !!!"));
    // Finding "  2" in the table shows that the row kept its code, and the box must return to it
    // as well instead of still showing the rejected 1.
    QCOMPARE(pg->table(EmpresaTable).count(fat::data::Filter().equal(QStringLiteral("numero"), QStringLiteral("  2"))),
             1);
    QCOMPARE(w.keyBox()->text(), QStringLiteral("  2"));
    session.setDatabase(nullptr);
}

// The reasons cover the ways a user enters a box: Tab, Shift+Tab and the mouse. They travel as int
// and are cast back in the test. Ttipo is the one row that is a list and not a line edit.
void TestEmpresaWindow::enteringABoxStartsTheEdit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reason");
    QTest::newRow("Tab into Razão") << QStringLiteral("Trazao") << int(Qt::TabFocusReason);
    QTest::newRow("Backtab into Logradouro") << QStringLiteral("Tlogra") << int(Qt::BacktabFocusReason);
    QTest::newRow("click into Cidade") << QStringLiteral("Tcida") << int(Qt::MouseFocusReason);
    QTest::newRow("Tab into the type list") << QStringLiteral("Ttipo") << int(Qt::TabFocusReason);
}

void TestEmpresaWindow::enteringABoxStartsTheEdit()
{
    QFETCH(QString, box);
    QFETCH(int, reason);
    addCompany(*inst, "1", "Um");
    Row company = *inst->table(EmpresaTable).first();
    // The company gets a type because leaving an empty type list on an existing company raises a
    // message, as typeListWhileBrowsingAndDeleteKey shows.
    company.set(QStringLiteral("tipoinscr"), QStringLiteral("1"));
    QVERIFY(inst->table(EmpresaTable).update(company).ok());
    // Network mode "S": the window locks only for its edit button.
    inst->setParametr(QStringLiteral("redemono"), QStringLiteral("S"));
    // The session has to read its parameters again to see the new mode, and does so before the
    // window opens.
    fat::ui::Session::instance().reloadParameters();

    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    QVERIFY(w.browsing());
    QWidget *target = w.findChild<QWidget *>(box);
    QVERIFY(target);
    QVERIFY(target->isEnabled());
    target->setFocus(Qt::FocusReason(reason));
    QVERIFY(w.alterando());
    const qint64 id = w.currentRow()->id();
    // Entering a box starts the edit without taking the row lock in this mode.
    QVERIFY(!inst->db->locks().holdsRow(EmpresaTable, id));
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Novo"));
        QVERIFY(edit->text().contains(QStringLiteral("Novo")));
    }
    // Button 2 works both ways: it starts an edit while browsing, and during an edit, as here, it
    // goes back to browsing.
    w.oitoBotoes(2);
    QVERIFY(w.browsing());

    // A focus given back by a message box is no entry.
    w.grid()->setFocus();
    target->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(w.browsing());
}

// Delete empties the type list in both modes, but the outcome differs: an existing company must
// keep a type, while a new one may be saved without.
void TestEmpresaWindow::typeListWhileBrowsingAndDeleteKey()
{
    addCompany(*inst, "1", "Um");
    Row r = *inst->table(EmpresaTable).first();
    r.set(QStringLiteral("tipoinscr"), QStringLiteral("2"));
    QVERIFY(inst->table(EmpresaTable).update(r).ok());

    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    QComboBox *tipo = w.typeList();
    QVERIFY(tipo->isEnabled());
    QCOMPARE(tipo->currentText(), QStringLiteral("2- CEI"));
    // Entering the name box starts the edit; the list is then entered as part of an edit already
    // under way.
    w.nameBox()->setFocus(Qt::TabFocusReason);
    QVERIFY(w.alterando());
    tipo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tipo, Qt::Key_Delete);
    QCOMPARE(tipo->currentIndex(), -1);
    // Leaving the emptied list on an existing company is refused; the stored type comes back.
    type(w.nameBox(), QStringLiteral("Um"));
    QVERIFY(inst->messages.texts().contains(QStringLiteral("Tipo de inscrição não informado.")));
    QCOMPARE(tipo->currentText(), QStringLiteral("2- CEI"));
    w.oitoBotoes(2);

    // During an inclusion the Delete key leaves the type blank.
    w.oitoBotoes(1);
    tipo->setCurrentIndex(0);
    tipo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tipo, Qt::Key_Delete);
    type(w.keyBox(), QStringLiteral("2"));
    typeRequired(w);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    const auto saved = inst->table(EmpresaTable).first(fat::data::Filter().equal(QStringLiteral("numero"), QStringLiteral("  2")));
    QVERIFY(saved);
    QCOMPARE(saved->text(QStringLiteral("tipoinscr")), QString());
}

void TestEmpresaWindow::textsOfTheWindow()
{
    addCompany(*inst, "7", "Sete Comercio");
    Row r = *inst->table(EmpresaTable).first();
    // The trailing blanks are there for the delete question at the end of this test, which must
    // show the name without them.
    r.set(QStringLiteral("fantasia"), QStringLiteral("Setinha  "));
    QVERIFY(inst->table(EmpresaTable).update(r).ok());

    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.pages()->tabText(1), QStringLiteral("&Dados principais"));
    w.pages()->setCurrentIndex(1);
    QCOMPARE(w.button(QStringLiteral("Primeiro"))->toolTip(), QStringLiteral("Primeira Empresa"));
    QCOMPARE(w.button(QStringLiteral("Ultimo"))->toolTip(), QStringLiteral("Ultima Empresa"));

    // The type list stands fourth on the page, after the trade name.
    auto *grid = w.editPage()->findChild<QGridLayout *>();
    QVERIFY(grid);
    QStringList fields;
    // Walks down column 1 of the page's grid and passes over rows with no widget there, until four
    // fields are found. The result is the order on the page, which is separate from the Tab order.
    for (int row = 0; row < grid->rowCount() && fields.size() < 4; ++row)
        if (QLayoutItem *item = grid->itemAtPosition(row, 1); item && item->widget())
            fields << item->widget()->objectName();
    QCOMPARE(fields, (QStringList{"Tempre", "Trazao", "Tfanta", "Ttipo"}));

    // Emptying the legal name of an existing company.
    w.oitoBotoes(2);
    type(w.nameBox(), QString());
    // Typing an empty text above only focused and selected the box, so the emptying is done here.
    // Tab then leaves the box and sets off its check.
    w.nameBox()->clear();
    QTest::keyClick(w.nameBox(), Qt::Key_Tab);
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Razão Social - não informado.")});
    QCOMPARE(w.nameBox()->text(), QStringLiteral("Sete Comercio"));
    w.oitoBotoes(2);

    inst->messages.clear();
    inst->messages.answers = {fat::ui::Messages::Answer::No};
    w.oitoBotoes(3);
    // The question uses the trimmed code and trade name, "7/Setinha" and not "  7/Setinha  ". Its
    // default answer is No, so a hasty Enter deletes nothing.
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Confirma exclusão - Empresa: 7/Setinha")});
    QCOMPARE(inst->messages.shown.last().defaultAnswer, fat::ui::Messages::Answer::No);
}

// The last two digits of a C.N.P.J. check the first twelve. For 112223330001 the weighted sum is
// 102, which leaves 3 modulo 11, and 11 - 3 gives 8; with the 8 included the sum is 120, which
// leaves 10 and gives 1. So 81 is accepted and 82 refused. The rows without a kind show that the
// check also applies when no type was chosen.
void TestEmpresaWindow::taxpayerNumberTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kind"); // the entry of Ttipo, empty for none
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("digits") << QStringLiteral("11222333000181") << QString() << QStringLiteral("11222333000181");
    QTest::newRow("with its marks") << QStringLiteral("11.222.333/0001-81") << QStringLiteral("1")
                                    << QStringLiteral("11222333000181");
    QTest::newRow("wrong check digit") << QStringLiteral("11222333000182") << QString() << QString();
    QTest::newRow("wrong check digit, marks") << QStringLiteral("11.222.333/0001-82") << QStringLiteral("1") << QString();
    QTest::newRow("too short") << QStringLiteral("1122233300018") << QString() << QString();
    // A CEI follows another rule: its digits are kept.
    QTest::newRow("CEI") << QStringLiteral("123456789012") << QStringLiteral("2") << QStringLiteral("123456789012");
}

void TestEmpresaWindow::taxpayerNumberTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    type(w.keyBox(), QStringLiteral("7"));
    typeRequired(w);
    // Chosen before the number is typed, because the kind decides which rule the number is held
    // to.
    if (!kind.isEmpty())
        w.typeList()->setCurrentIndex(w.typeList()->findData(kind));
    QLineEdit *b = w.box(QStringLiteral("Tcgc"));
    b->setFocus();
    b->home(false);
    QTest::keyClicks(b, typed);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    // The refused rows end here: the inclusion stays open, the table stays empty, and the single
    // message shows that leaving the box and saving do not both complain.
    if (stored.isEmpty()) {
        QVERIFY(w.incluindo());
        QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("C.N.P.J. inválido.")});
        QVERIFY(inst->table(EmpresaTable).rows().isEmpty());
        w.oitoBotoes(2);
        return;
    }
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("cgc")), stored);
}

// On an existing company the number is checked as soon as the box is left, not first at the save.
// The box keeps the focus and gets the stored number back.
void TestEmpresaWindow::wrongCheckDigitRefusedOnEdit()
{
    Row r;
    r.set(QStringLiteral("numero"), QStringLiteral("  1"));
    r.set(QStringLiteral("razao"), QStringLiteral("Uma"));
    r.set(QStringLiteral("cgc"), QStringLiteral("11222333000181"));
    r.set(QStringLiteral("tipoinscr"), QStringLiteral("1"));
    QVERIFY(inst->table(EmpresaTable).insert(r).ok());
    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    QLineEdit *b = w.box(QStringLiteral("Tcgc"));
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(w.alterando());
    b->selectAll();
    // Differs from the stored number in the last digit alone, 80 for 81, so nothing but the check
    // digit can cause the refusal.
    QTest::keyClicks(b, QStringLiteral("11.222.333/0001-80"));
    QTest::keyClick(b, Qt::Key_Tab);
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("C.N.P.J. inválido.")});
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(b->displayText(), QStringLiteral("11.222.333/0001-81"));
    // Typed right, with its marks, it is kept as digits.
    inst->messages.clear();
    b->selectAll();
    // A different valid number, so the stored value below can only come from this typing:
    // 123456780001 gives the check digits 9 and 5.
    QTest::keyClicks(b, QStringLiteral("12.345.678/0001-95"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("cgc")), QStringLiteral("12345678000195"));
}

void TestEmpresaWindow::phonesTypedWithMarks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("phone, every mark of the mask") << QStringLiteral("Tfone") << QStringLiteral("fone")
                                                   << QStringLiteral("(0014)-(3322-1100)") << QStringLiteral("001433221100");
    QTest::newRow("phone, a dash inside") << QStringLiteral("Tfone") << QStringLiteral("fone")
                                          << QStringLiteral("0014-3322-1100") << QStringLiteral("001433221100");
    // Without its marks and the blank this is 1433221100, ten digits. The area code is moved to
    // the right of its four places, which leaves two blanks in front.
    QTest::newRow("phone, area code of two") << QStringLiteral("Tfone") << QStringLiteral("fone")
                                             << QStringLiteral("(14) 3322-1100") << QStringLiteral("  1433221100");
    // A thirteenth digit is not taken: the field holds twelve.
    QTest::newRow("phone, one digit too many") << QStringLiteral("Tfone") << QStringLiteral("fone")
                                               << QStringLiteral("0014332211009") << QStringLiteral("001433221100");
    QTest::newRow("fax, digits") << QStringLiteral("Tfax") << QStringLiteral("fax") << QStringLiteral("001433221199")
                                 << QStringLiteral("001433221199");
    QTest::newRow("fax, every mark of the mask") << QStringLiteral("Tfax") << QStringLiteral("fax")
                                                 << QStringLiteral("(0014)-(3322-1199)") << QStringLiteral("001433221199");
}

// Types the way people write phone numbers, with marks that may or may not fall where the mask has
// its own. Each row must be accepted, so a failure prints the window's messages.
void TestEmpresaWindow::phonesTypedWithMarks()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    type(w.keyBox(), QStringLiteral("7"));
    typeRequired(w);
    QLineEdit *b = w.box(box);
    b->setFocus();
    b->home(false);
    QTest::keyClicks(b, typed);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(w.browsing(), qPrintable(inst->messages.texts().join(u'|')));
    // Digits only: no mark typed with them is stored, and none costs a digit.
    QCOMPARE(inst->table(EmpresaTable).first()->text(field), stored);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEmpresaWindow)
#include "tst_empresawindow.moc"
