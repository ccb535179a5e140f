/*
 * Runs the supplier window on every backend row, together with the two tax number rules it relies
 * on. Tests that need suppliers insert them straight into the table before the window opens, then
 * drive the window with clicks and keys. The outcome is read from three places: the messages the
 * environment recorded, the rows in the table and the state of the window. The same number checks
 * are met three times, as plain functions, when a new supplier is saved and when a box is left
 * during an edit, and the wording of the messages differs between the last two.
 */
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "masters/pfornece.h"
#include "masters_fixture.h"

#include "core/taxpayer.h"
#include "core/text.h"
#include "data/lockmanager.h"
#include "ui/format.h"

#include <QPointer>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using fat::data::Row;
using fat::masters::Pfornece;
using Answer = fat::ui::Messages::Answer;
using namespace masterst;

namespace {
const QString Forneced = QStringLiteral("geral.forneced");
} // namespace

class TstPfornece : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    // Becomes null if the window is destroyed, so the cleanup can delete it whether or not the
    // test got as far as opening it.
    QPointer<Pfornece> w;

    // Returns the id of the new row, not the supplier code; the lock test needs that id to lock
    // the row.
    qint64 supplier(qint64 code, const QString &nome, const QString &fanta, const QString &cpf = {})
    {
        return (*env)->insert(Forneced, {{"forn", dec(code)}, {"nome", nome}, {"fanta", fanta}, {"cpf", cpf}});
    }
    bool open()
    {
        w = openWindow<Pfornece>("pfornece");
        // Page 1 holds the boxes to type in. Page 0 has the grid and the quick searches, so the
        // tests of those switch back to it.
        if (w)
            w->pages()->setCurrentIndex(1);
        return w;
    }

private slots:
    // Rows added here are global test data: Qt Test runs each test once for every one of them,
    // combined with the test's own data rows.
    void initTestCase_data() { addBackendRows(); }
    void init()
    {
        MASTERS_BACKEND();
        env = std::make_unique<Env>();
    }
    void cleanup()
    {
        // The window works on the environment's database, so it has to be gone before the
        // environment is.
        delete w;
        env.reset();
    }

    void rules_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("cpfOk");
        QTest::addColumn<QString>("cgc");
        QTest::addColumn<bool>("cgcOk");
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        const QString cgc = cnpjFrom(QStringLiteral("112223330001"));
        // Raises the last check digit by one and wraps 9 to 0, which always gives a different
        // single digit. For 123456789 the check digits are 09, so the number ends in 00.
        const QString badCpf = cpf.left(10) + QChar(u'0' + (cpf.at(10).digitValue() + 1) % 10);
        const QString badCgc = cgc.left(13) + QChar(u'0' + (cgc.at(13).digitValue() + 1) % 10);
        // A blank read as 0 gives these check digits; the number is still refused.
        const QString cpfBlank = fat::CPF(u"12345678 ");
        const QString cgcBlank = fat::CGC(u"1122233 0001");
        // Both numbers are optional, so an empty one is accepted.
        QTest::newRow("blank") << QString() << true << QString() << true;
        QTest::newRow("valid") << cpf << true << cgc << true;
        QTest::newRow("wrong digits") << badCpf << false << badCgc << false;
        QTest::newRow("with a blank") << cpfBlank << false << cgcBlank << false;
        // The base digits alone, 9 of 11 and 12 of 14, are refused for lacking their check digits.
        QTest::newRow("too short") << cpf.left(9) << false << cgc.left(12) << false;
    }
    void rules()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, cpfOk);
        QFETCH(QString, cgc);
        QFETCH(bool, cgcOk);
        QCOMPARE(fat::masters::cpfAceito(cpf), cpfOk);
        QCOMPARE(fat::masters::cnpjAceito(cgc), cgcOk);
    }

    void saveTests_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("fanta");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cgc");
        QTest::addColumn<QString>("cgcc");
        // The messages the save must show, in this order. An empty list means that the save has to
        // succeed.
        QTest::addColumn<QStringList>("messages");
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        const QString cgc = cnpjFrom(QStringLiteral("112223330001"));
        // Puts 00 in place of the check digits, or 01 should 00 be the right ones, so the result
        // is wrong for any base number. Here the right ones are 81.
        const QString badCgc = cgc.left(12) + (cgc.right(2) == u"00" ? "01" : "00");
        QTest::newRow("valid CPF") << "5" << "Razao" << "Fanta" << cpf << "" << "" << QStringList();
        QTest::newRow("valid CNPJ") << "5" << "Razao" << "Fanta" << "" << cgc << cgc << QStringList();
        // The tests do not stop at the first failure: one save reports all four. A typed code of 0
        // counts as not given.
        QTest::newRow("every test, in order")
            << "0" << "" << "" << cpf.left(10) + QChar(u'0' + (cpf.at(10).digitValue() + 1) % 10) << "" << "" << QStringList{
                   "Código - não informado.", "R.Social - não informado.", "Nome Fantasia - não informado.",
                   "CPF inválido."};
        // The test itself inserts supplier 7 before it opens the window, so this code is taken.
        QTest::newRow("live code") << "7" << "Razao" << "Fanta" << "" << "" << "" << QStringList{"Código 7 já cadastrado."};
        // A letter never gets into the box (its mask takes digits); a blank does, and is refused.
        QTest::newRow("CPF with a blank") << "5" << "Razao" << "Fanta" << fat::CPF(u"12345678 ") << "" << ""
                                           << QStringList{"CPF inválido."};
        // The main number breaks two rules, being given beside a CPF and having wrong check
        // digits, and gets a message for each. The billing number is valid, so it only gets the
        // one about the CPF.
        QTest::newRow("CPF and CNPJ both given")
            << "5" << "Razao" << "Fanta" << cpf << badCgc << cgc
            << QStringList{"CGC Principal não pode ser informado junto com CPF.", "CGC Principal inválido.",
                           "CGC Cobrança não pode ser informado junto com CPF."};
        QTest::newRow("CNPJ with a blank") << "5" << "Razao" << "Fanta" << "" << "" << fat::CGC(u"1122233 0001")
                                           << QStringList{"CGC Cobrança inválido."};
    }
    void saveTests()
    {
        QFETCH(QString, code);
        QFETCH(QString, nome);
        QFETCH(QString, fanta);
        QFETCH(QString, cpf);
        QFETCH(QString, cgc);
        QFETCH(QString, cgcc);
        QFETCH(QStringList, messages);
        supplier(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        QVERIFY(open());
        // The same button starts an inclusion while browsing and saves during one, so this click
        // only opens the empty boxes.
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), code);
        typeInto(w->box(QStringLiteral("nome")), nome);
        typeInto(w->box(QStringLiteral("fanta")), fanta);
        // Numbers with a blank inside are put as a paste would; the CPF of one page is the
        // CPF of all three.
        w->addressPages()->setCurrentIndex(2);
        putMasked(w->cpfBox(2), cpf, QStringLiteral("999 999 999-99"));
        // Filled through the billing page's box and read back through the form's field, which
        // shows that they hold one value.
        QCOMPARE(w->form().find(QStringLiteral("cpf"))->read().toString(), fat::rtrim(cpf));
        putMasked(w->box(QStringLiteral("cgcc")), cgcc, QStringLiteral("99 999 999/9999 99"));
        // A box on a hidden page cannot take the focus, so the page of the main number is brought
        // to the front first.
        w->addressPages()->setCurrentIndex(0);
        typeInto(w->box(QStringLiteral("cgc")), cgc);
        QCOMPARE(saveMessages(*env, w), messages);
        // A refused save leaves the inclusion open with its boxes; an accepted one ends it.
        QCOMPARE(w->incluindo(), !messages.isEmpty());
        // Supplier 7 is there in either case, so a stored inclusion makes two rows.
        QCOMPARE((*env)->rows(Forneced).size(), messages.isEmpty() ? 2 : 1);
        if (messages.isEmpty()) {
            // The accepted cases all type code 5, so with the count above at 2 this lookup has a
            // row to find.
            const Row r = *(*env)->db().table(Forneced).first(fat::data::Filter().equal(QStringLiteral("forn"), dec(5)));
            QCOMPARE(r.text(QStringLiteral("cpf")), cpf);
            QCOMPARE(r.text(QStringLiteral("cgcc")), cgcc);
        }
    }

    void editTests_data()
    {
        // The stored CPF is put in the row before the window opens, so a rule between two boxes
        // can be met by changing only one of them. An empty message means that the value is
        // accepted.
        QTest::addColumn<QString>("storedCpf");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        const QString cgc = cnpjFrom(QStringLiteral("112223330001"));
        QTest::newRow("valid CPF") << "" << "cpf" << cpf << "";
        // Swaps the last digit for 0, or for 1 when it is 0 already. Here 09 turns into 00.
        QTest::newRow("invalid CPF") << "" << "cpf" << cpf.left(10) + (cpf.right(1) == u"0" ? "1" : "0") << "CPF inválido.";
        QTest::newRow("CPF with a blank, as at the save") << "" << "cpf" << fat::CPF(u"12345678 ") << "CPF inválido.";
        // The number itself is valid; it is refused only because the row already has a CPF.
        QTest::newRow("CNPJ with the CPF") << cpf << "cgce" << cgc << "CNPJ não pode ser informado junto com CPF.";
        // The right check digits for this base are 81, so 99 fails.
        QTest::newRow("invalid CNPJ") << "" << "cgce" << cgc.left(12) + "99" << "CNPJ inválido.";
        QTest::newRow("empty corporate name") << "" << "nome" << "" << "R.Social - não informado.";
        // Code 8 belongs to the second supplier the test inserts, while the row being edited is 7.
        QTest::newRow("code of another") << "" << "forn" << "8" << "Código - já cadastrado.";
    }
    void editTests()
    {
        QFETCH(QString, storedCpf);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        supplier(7, QStringLiteral("Sete"), QStringLiteral("Sete"), storedCpf);
        supplier(8, QStringLiteral("Oito"), QStringLiteral("Oito"));
        QVERIFY(open());
        // While browsing, this button starts the edit; during an inclusion or an edit it gives up.
        click(w, "AlterarDesistir");
        QLineEdit *b = w->box(box);
        if (box == u"cgce")
            w->addressPages()->setCurrentIndex(1);
        (*env)->messages().clear();
        b->setFocus(Qt::MouseFocusReason);
        // A plain box gets real key presses. A masked one is set with the text already laid out,
        // so a blank inside the number keeps its place.
        if (b->inputMask().isEmpty())
            typeInto(b, typed);
        else
            b->setText(fat::ui::applyMask(typed, box == u"cpf" ? QStringLiteral("999 999 999-99")
                                                             : QStringLiteral("99 999 999/9999 99")));
        // Nothing is saved in this test: leaving the box is what runs its check.
        leave(b);
        QCOMPARE((*env)->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused value keeps the user in the box, so the focus has to come back after having
        // left.
        if (!message.isEmpty())
            QVERIFY(b->hasFocus());
    }

    void tabFromTheTypeGoesToTheMainAddress()
    {
        supplier(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        QVERIFY(open());
        click(w, "AlterarDesistir");
        // The billing page is put in front on purpose. Ordinary tabbing does not reach a box on a
        // hidden page, so the window has to switch pages itself.
        w->addressPages()->setCurrentIndex(2);
        w->tipo()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->tipo(), Qt::Key_Tab);
        QCOMPARE(w->addressPages()->currentIndex(), 0);
        QVERIFY(w->box(QStringLiteral("logra"))->hasFocus());
    }

    void phonesStoredAsTyped()
    {
        QVERIFY(open());
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("12"));
        typeInto(w->box(QStringLiteral("nome")), QStringLiteral("Razao"));
        typeInto(w->box(QStringLiteral("fanta")), QStringLiteral("Fanta"));
        typeInto(w->box(QStringLiteral("fone1")), QStringLiteral("1133334444"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        const Row r = (*env)->rows(Forneced).first();
        // The table keeps the bare ten digits; the brackets, dash and dot exist only in the grid.
        QCOMPARE(r.text(QStringLiteral("fone1")), QStringLiteral("1133334444"));
        QCOMPARE(r.decimal(QStringLiteral("forn")), fat::Decimal(12));
        QCOMPARE(w->grid()->model()->index(0, 0).data().toString(), QStringLiteral("    12"));
        // The display has room for twelve digits, filled from the left as 1133, 3344 and 44, so a
        // ten digit number leaves two blanks at the end.
        QCOMPARE(w->grid()->model()->index(0, 2).data().toString(), QStringLiteral("(1133)-3344.44  "));
    }

    void deleteQuestionAndSearches()
    {
        supplier(7, QStringLiteral("Zeta Ltda"), QStringLiteral("Zeta"));
        supplier(12, QStringLiteral("Alfa Ltda"), QStringLiteral("Alfa"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(0);
        QTest::keyClicks(w->searchName(), QStringLiteral("Alf"));
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(12));
        QTest::keyClicks(w->searchCode(), QStringLiteral("7"));
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(7));
        // Typed keys are added to the text already there: without clearing, the search would be
        // for 799.
        w->searchCode()->clear();
        QTest::keyClicks(w->searchCode(), QStringLiteral("99"));
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(7)); // none: the first
        w->pages()->setCurrentIndex(1);
        // The failed search left the window on supplier 7, and the deletion below is meant for 12,
        // the last by code.
        click(w, "Ultimo");
        (*env)->messages().answers = {Answer::No};
        click(w, "Excluir");
        // The code is padded to six places and followed by the trade name, not the corporate one.
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Confirma exclusão - Fornecedor:     12/Alfa"));
        // A supplier on a material's supplier rows stays, and the message names the table.
        (*env)->insert(QStringLiteral("geral.fornmate"), {{"item", "A1"}, {"forn", dec(12)}});
        (*env)->messages().answers = {Answer::Yes};
        // The question is answered with yes this time, so the refusal comes after it and is the
        // last text recorded.
        click(w, "Excluir");
        QCOMPARE((*env)->messages().lastText(),
                 QStringLiteral("Código     12 não pode ser excluido.   Arquivo fornmate utilizando este FORNECEDOR."));
        // Checks both attempts at once: the one answered with no and the one refused because of
        // the material's row.
        QCOMPARE((*env)->rows(Forneced).size(), 2);
    }

    // "Nome" orders by the corporate name although the column shows the trade name.
    void headingsSetTheOrder()
    {
        // The two names sort differently on purpose. By corporate name the order is 12, 7, 30; by
        // trade name it would be 7, 30, 12, so the first row tells which one was used.
        supplier(7, QStringLiteral("Beta Ltda"), QStringLiteral("Alfa"));
        supplier(12, QStringLiteral("Alfa Ltda"), QStringLiteral("Zeta"));
        supplier(30, QStringLiteral("Gama Ltda"), QStringLiteral("Beta"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(0);
        // Starting from the last row makes the jump to the first one visible when the heading is
        // clicked.
        click(w, "Ultimo");
        // Clicks five pixels inside the left edge of the section, taking its position from the
        // header so that column widths do not matter.
        QTest::mouseClick(w->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(w->grid()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(12));
        click(w, "Posterior");
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(7));
        QCOMPARE(w->grid()->model()->index(2, 0).data().toString(), QStringLiteral("    30"));
        // None found by code: the first of the order in force.
        QTest::keyClicks(w->searchCode(), QStringLiteral("99"));
        // By code the first row would be 7; getting 12 shows that the order by name is still in
        // force.
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(12));
        QTest::mouseClick(w->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(w->grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("forn")), fat::Decimal(7));
    }

    void lockHeldElsewhereRefusesTheEdit()
    {
        const qint64 id = supplier(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        auto other = lockElsewhere(*env, Forneced, id);
        QVERIFY(other);
        QVERIFY(open());
        (*env)->messages().clear();
        click(w, "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE((*env)->messages().shown.last().seconds, 10);
        // A box of the billing page getting the focus is refused as well.
        (*env)->messages().clear();
        w->addressPages()->setCurrentIndex(2);
        // Going into a box is another way to begin an edit, so it meets the same lock. The
        // messages were cleared before, so the one found comes from this attempt and not from the
        // button.
        w->box(QStringLiteral("lograc"))->setFocus(Qt::MouseFocusReason);
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QVERIFY(w->browsing());
    }
};

FAT_WINDOW_TEST_MAIN(TstPfornece)
#include "tst_pfornece.moc"
