/*
 * Drives the customer window as a clerk would, by buttons, keys and boxes, and compares messages,
 * window state and stored rows. The helpers store rows before open() creates the window, and
 * usualOf and workCodes then show the two sides of the list of usual materials: what is stored and
 * what is being edited. The window is browsing, including or altering, and the list has an edit of
 * its own within that, so the order of clicks decides what each button does. Tests whose data tag
 * begins with postgresql run on that backend and the others on SQLite.
 */
#include "masters/mastercontrols.h"
#include "masters/pcliente.h"
#include "masters_fixture.h"

#include "core/taxpayer.h"
#include "core/text.h"
#include "data/lockmanager.h"
#include "ui/format.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using fat::data::Filter;
using fat::data::Row;
using fat::masters::Pcliente;
using Answer = fat::ui::Messages::Answer;
using namespace masterst;

namespace {
const QString Clientes = QStringLiteral("geral.clientes");
const QString Prodclie = QStringLiteral("fatura.prodclie");
// Each 9 stands for one digit: 3 + 3 + 3 + 2 make the eleven of a CPF, and 2 + 3 + 3 + 4 + 2 in
// the mask below the fourteen of a CNPJ. The tests put bare digits through these masks before they
// reach a box.
const QString CpfMask = QStringLiteral("999 999 999-99");
const QString CgcMask = QStringLiteral("99 999 999/9999 99");
} // namespace

// init and cleanup run around each data row, so each case has a new Env and at most one window,
// held in w. The helpers that read w need open() to have succeeded.
class TstPcliente : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    // Becomes null if the window is destroyed, which keeps the delete in cleanup harmless.
    QPointer<Pcliente> w;

    // Returns the id of the stored row, which is not the customer's code: updates from elsewhere
    // and locks go by this id. ativo is 1 by default because the window opens on active customers
    // and would not list the row otherwise.
    qint64 customer(qint64 code, const QString &nome, const QString &fanta, int ativo = 1,
                    const QString &cpf = {}, const QString &cgc = {})
    {
        return (*env)->insert(Clientes, {{"clie", dec(code)}, {"nome", nome}, {"fanta", fanta}, {"ativo", dec(ativo)},
                                         {"cpf", cpf}, {"cgc", cgc}});
    }
    void material(const QString &item, const QString &nome)
    {
        (*env)->insert(QStringLiteral("geral.material"), {{"item", item}, {"nome", nome}, {"ativo", dec(1)}});
    }
    // Adds one line to a customer's usual materials. The material is not checked, so a line whose
    // material does not exist can be made as well.
    void usual(qint64 clie, const QString &item)
    {
        (*env)->insert(Prodclie, {{"clie", dec(clie)}, {"item", item}});
    }
    // What is stored for one customer, without padding. Ordering by id gives the lines in the
    // order they were written, which several tests check; a customer without lines gives an empty
    // list.
    QStringList usualOf(qint64 clie)
    {
        QStringList out;
        for (const Row &r : (*env)->db().table(Prodclie).rows(Filter().equal(QStringLiteral("clie"), dec(clie)).orderBy({QStringLiteral("id")})))
            out << r.text(QStringLiteral("item")).trimmed();
        return out;
    }
    // Opens the window on a given page: 0 has the list and the searches, 1 the customer's boxes, 2
    // the usual materials and the nature of operation. A window that could not be opened gives
    // false, so callers stop at their QVERIFY.
    bool open(int page = 1)
    {
        w = openWindow<Pcliente>("pcliente");
        if (w)
            w->pages()->setCurrentIndex(page);
        return w;
    }
    // -1 stands for no current row, so a comparison fails instead of the test crashing.
    qint64 currentCode() { return w->currentRow() ? w->currentRow()->decimal(QStringLiteral("clie")).toInteger() : -1; }
    // Goes through the model's setData on column 0, the material code, so its checks and the name
    // lookup run as for a typed cell. A true result does not mean the code was taken: a refused
    // code also passes here, with a message shown and the line left blank.
    void setLine(int line, const QString &item)
    {
        QVERIFY(w->workList()->setData(w->workList()->index(line, 0), item));
    }
    // The codes in the list being edited. It has a fixed number of lines, so the blank ones at the
    // end are dropped, while a blank line between two codes is kept: A1, blank, B2 gives three
    // entries.
    QStringList workCodes()
    {
        QStringList out;
        for (int i = 0; i < w->workList()->size(); ++i)
            out << w->workList()->row(i).text(QStringLiteral("item")).trimmed();
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // Storage-level cases run on both backends: their rows are tagged by backend.
    static bool onPostgres() { return QByteArray(QTest::currentDataTag()).startsWith("postgresql"); }
    // The row tags matter here, not the column: onPostgres reads the tag to choose the backend, so
    // a tag must begin with the backend's name.
    static void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

private slots:
    void init()
    {
        // Skipped before the Env is made, which would need the server. A test without data rows
        // has no tag and so runs on SQLite.
        if (onPostgres() && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        env = std::make_unique<Env>(true, onPostgres() ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    }
    void cleanup()
    {
        // The window reads from the Env's database and has to go first.
        delete w;
        env.reset();
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("fanta");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cgc");
        QTest::addColumn<QString>("cgce");
        QTest::addColumn<QStringList>("messages");
        // cpfFrom and cnpjFrom complete the nine and twelve digits given with their check digits,
        // so no ready number has to be written out here.
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        const QString cgc = cnpjFrom(QStringLiteral("112223330001"));
        // The last check digit is raised by one, with 9 going round to 0. It stays a digit and
        // surely differs from the right one: 123456789 has the check digits 09, so the bad number
        // ends in 00.
        const QString badCpf = cpf.left(10) + QChar(u'0' + (cpf.at(10).digitValue() + 1) % 10);
        const QString badCgc = cgc.left(13) + QChar(u'0' + (cgc.at(13).digitValue() + 1) % 10);
        QTest::newRow("neither CPF nor CNPJ") << "5" << "Razao" << "Fanta" << "" << "" << "" << QStringList();
        QTest::newRow("valid CPF") << "5" << "Razao" << "Fanta" << cpf << "" << "" << QStringList();
        QTest::newRow("valid CNPJs") << "5" << "Razao" << "Fanta" << "" << cgc << cgc << QStringList();
        // Four things are wrong at once. The messages must come together and in this order, not
        // stop at the first.
        QTest::newRow("blank code, in order")
            << "" << "" << "" << badCpf << "" << ""
            << QStringList{"Código - não informado.", "R.Social - não informado.", "Nome Fantasia - não informado.",
                           "CPF inválido."};
        // A code of 0 counts as none given.
        QTest::newRow("code 0") << "0" << "Razao" << "Fanta" << "" << "" << "" << QStringList{"Código - não informado."};
        // The ninth character is a blank. A number with a gap must be refused and not treated as
        // if the box were empty.
        QTest::newRow("CPF with a blank") << "5" << "Razao" << "Fanta" << fat::CPF(u"12345678 ") << "" << ""
                                           << QStringList{"CPF inválido."};
        QTest::newRow("CNPJ with a blank") << "5" << "Razao" << "Fanta" << "" << "" << fat::CGC(u"1122233 0001")
                                            << QStringList{"CGC Entrega inválido."};
        // Both CNPJs clash with the CPF, but just the main one is wrong in itself, so it gets two
        // messages and the delivery one a single message.
        QTest::newRow("CPF with CNPJs")
            << "5" << "Razao" << "Fanta" << cpf << badCgc << cgc
            << QStringList{"CGC Principal não pode ser informado junto com CPF.", "CGC Principal inválido.",
                           "CGC Entrega não pode ser informado junto com CPF."};
        // The code another customer holds is refused by the commit.
        for (const char *tag : {"duplicate code", "postgresql duplicate code"})
            QTest::newRow(tag)
                << "7" << "Razao" << "Fanta" << "" << "" << ""
                << QStringList{"Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   "};
    }
    void saveChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, nome);
        QFETCH(QString, fanta);
        QFETCH(QString, cpf);
        QFETCH(QString, cgc);
        QFETCH(QString, cgce);
        QFETCH(QStringList, messages);
        // The row that code 7 collides with. It is also the customer that is current before the
        // inclusion, to which a duplicate must return.
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        usual(7, QStringLiteral("A1"));
        QVERIFY(open());
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), code);
        typeInto(w->box(QStringLiteral("nome")), nome);
        typeInto(w->box(QStringLiteral("fanta")), fanta);
        // The CPF and the delivery CNPJ are entered on address page 1 and the main CNPJ on page 0,
        // so the page is changed before each box is filled.
        w->addressPages()->setCurrentIndex(1);
        putMasked(w->cpfBox(1), cpf, CpfMask);
        putMasked(w->box(QStringLiteral("cgce")), cgce, CgcMask);
        w->addressPages()->setCurrentIndex(0);
        putMasked(w->box(QStringLiteral("cgc")), cgc, CgcMask);
        // saveMessages presses save and returns what was shown, so messages from the typing above
        // do not count.
        QCOMPARE(saveMessages(*env, w), messages);
        const bool duplicate = QByteArray(QTest::currentDataTag()).endsWith("duplicate code");
        // A refusal by the checks leaves the inclusion open for correction: code 0 gives true. A
        // save that succeeds gives false, and so does a duplicate, because there the operation has
        // been undone.
        QCOMPARE(w->incluindo(), !messages.isEmpty() && !duplicate);
        // One customer was there before, so a saved inclusion makes two and a refused one leaves
        // one.
        QCOMPARE((*env)->rows(Clientes).size(), messages.isEmpty() ? 2 : 1);
        if (duplicate) {
            // Back on the customer current before, its usual materials untouched.
            QVERIFY(w->browsing());
            QCOMPARE(currentCode(), 7);
            QCOMPARE(usualOf(7), QStringList{"A1"});
        }
        if (messages.isEmpty()) {
            const Row r = *(*env)->db().table(Clientes).first(Filter().equal(QStringLiteral("clie"), dec(5)));
            // The column holds the bare digits, without the blanks, slash or dash of the mask.
            QCOMPARE(r.text(QStringLiteral("cpf")), cpf);
            QCOMPARE(r.text(QStringLiteral("cgce")), cgce);
            // Nobody typed this: a new customer is active from the start.
            QCOMPARE(r.decimal(QStringLiteral("ativo")), fat::Decimal(1));
        }
    }

    void editChecks_data()
    {
        // The stored numbers are in the row before the edit begins; box names the field edited and
        // typed what goes into it. An empty message means the value is accepted.
        QTest::addColumn<QString>("storedCpf");
        QTest::addColumn<QString>("storedCgc");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        const QString cgc = cnpjFrom(QStringLiteral("112223330001"));
        QTest::newRow("valid CPF") << "" << "" << "cpf" << cpf << "";
        // The last digit becomes 0, or 1 if it was 0 already, so it is wrong in either case.
        QTest::newRow("invalid CPF") << "" << "" << "cpf" << cpf.left(10) + (cpf.right(1) == u"0" ? "1" : "0") << "CPF inválido.";
        QTest::newRow("CPF with a blank, as at the save") << "" << "" << "cpf" << fat::CPF(u"12345678 ") << "CPF inválido.";
        // The clash is found from whichever side is typed second, and the message is the same for
        // both.
        QTest::newRow("CNPJ typed beside the CPF") << cpf << "" << "cgce" << cgc
                                                   << "C.N.P.J. não pode ser informado junto com CPF.";
        QTest::newRow("CPF typed beside the CNPJ") << "" << cgc << "cpf" << cpf
                                                   << "C.N.P.J. não pode ser informado junto com CPF.";
        QTest::newRow("invalid CNPJ") << "" << "" << "cgcc" << cgc.left(12) + "99" << "C.N.P.J. inválido.";
        QTest::newRow("empty corporate name") << "" << "" << "nome" << "" << "R.Social - não informado.";
        QTest::newRow("empty trade name") << "" << "" << "fanta" << "" << "Nome Fantasia - não informado.";
        // 8 belongs to the second customer of the test, while 9 further down belongs to nobody.
        QTest::newRow("code of another") << "" << "" << "clie" << "8" << "Código - já cadastrado.";
        QTest::newRow("code 0") << "" << "" << "clie" << "0" << "Código - não informado.";
        QTest::newRow("code free") << "" << "" << "clie" << "9" << "";
    }
    void editChecks()
    {
        QFETCH(QString, storedCpf);
        QFETCH(QString, storedCgc);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"), 1, storedCpf, storedCgc);
        customer(8, QStringLiteral("Oito"), QStringLiteral("Oito"));
        QVERIFY(open());
        click(w, "AlterarDesistir");
        QVERIFY(w->alterando());
        QLineEdit *b = w->box(box);
        // The boxes cgce and cgcc lie on address pages 1 and 2. A box on a hidden page could not
        // take the focus, and then leaving it would check nothing.
        if (box == u"cgce")
            w->addressPages()->setCurrentIndex(1);
        if (box == u"cgcc")
            w->addressPages()->setCurrentIndex(2);
        (*env)->messages().clear();
        b->setFocus(Qt::MouseFocusReason);
        // Boxes without a mask are typed into. Those with one get the digits already set in the
        // mask, CpfMask for the CPF and CgcMask for any CNPJ.
        if (b->inputMask().isEmpty())
            typeInto(b, typed);
        else
            b->setText(fat::ui::applyMask(typed, box == u"cpf" ? CpfMask : CgcMask));
        // The check belongs to leaving the box: the message is expected here, before any save.
        leave(b);
        QCOMPARE((*env)->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused value keeps the user in its box until it is corrected.
        if (!message.isEmpty())
            QVERIFY(b->hasFocus());
        else {
            // An accepted value must pass the checks of the save as well, not just those made on
            // leaving the box.
            click(w, "IncluirSalvar");
            QVERIFY(w->browsing());
        }
    }

    void phonesRightAligned_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The number has twelve places, shown as four, four and four. Ten digits are pushed right
        // with two blanks in front, so the 11 stands at the end of the first group.
        QTest::newRow("ten digits") << "1133334444" << "  1133334444" << "(  11)-3333.4444";
        QTest::newRow("twelve digits") << "001133334444" << "001133334444" << "(0011)-3333.4444";
        // Without an area code the first group stays blank: four blanks and then the eight digits.
        QTest::newRow("eight digits") << "33334444" << "    33334444" << "(    )-3333.4444";
    }
    void phonesRightAligned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QVERIFY(open());
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("12"));
        typeInto(w->box(QStringLiteral("nome")), QStringLiteral("Razao"));
        typeInto(w->box(QStringLiteral("fanta")), QStringLiteral("Fanta"));
        typeInto(w->box(QStringLiteral("fone1")), typed);
        // The digits are aligned when the box is left. Until then they stand from the left as
        // typed.
        leave(w->box(QStringLiteral("fone1")));
        QCOMPARE(w->box(QStringLiteral("fone1"))->displayText(), shown);
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        const Row r = (*env)->rows(Clientes).first();
        // The leading blanks are part of the stored value, so anything that compares phones has to
        // allow for them.
        QCOMPARE(r.text(QStringLiteral("fone1")), stored);
        // After the save the box shows the row again. The stored form must give the same picture
        // as the typed one, and so must the list's phone column below.
        QCOMPARE(w->box(QStringLiteral("fone1"))->displayText(), shown);
        QCOMPARE(w->grid()->model()->index(0, 2).data().toString(), shown);
    }

    void filterInForceAtOpening()
    {
        // One customer for each value of ativo, 2, 1 and 0, so each filter setting gives a
        // different result.
        customer(1, QStringLiteral("Um"), QStringLiteral("Um"), 2);
        customer(2, QStringLiteral("Dois"), QStringLiteral("Dois"), 1);
        customer(3, QStringLiteral("Tres"), QStringLiteral("Tres"), 0);
        QVERIFY(open(0));
        QCOMPARE(w->filterBox()->currentText(), QStringLiteral("Clientes ativos"));
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(currentCode(), 2);
        // Filter 1 leaves the customer whose ativo is 2; filter 2 shows everybody.
        w->applyFilter(1);
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(currentCode(), 1);
        w->applyFilter(2);
        QCOMPARE(w->rowCount(), 3);
        // A code search finds a customer the filter hides, and shows every customer.
        w->applyFilter(0);
        // Customer 3 has ativo 0 and is hidden by the filter just chosen. The search has to look
        // past the filter and then change it, as the found row could not be shown otherwise.
        QTest::keyClicks(w->searchCode(), QStringLiteral("3"));
        QCOMPARE(currentCode(), 3);
        QCOMPARE(w->filterBox()->currentIndex(), 2);
        // Changing the filter reloads the list, and this must not take the focus from the box in
        // mid-typing.
        QVERIFY(w->searchCode()->hasFocus());
        // A name with no match: the first row.
        QTest::keyClicks(w->searchName(), QStringLiteral("Zz"));
        // Customer 1 is first because the code search left the filter on everybody; under active
        // customers it would have been 2.
        QCOMPARE(currentCode(), 1);
        w->searchName()->clear();
        QTest::keyClicks(w->searchName(), QStringLiteral("Tr"));
        QCOMPARE(currentCode(), 3);
        // Name search keeps capitals apart.
        w->searchName()->clear();
        QTest::keyClicks(w->searchName(), QStringLiteral("tr"));
        // tr does not match Tres, so the search ends on the first row.
        QCOMPARE(currentCode(), 1);
    }

    void codeChangeRefusedWithDocuments_data() { backends(); }
    void codeChangeRefusedWithDocuments()
    {
        // Two customers with a usual material each. The invoice stored below belongs to 8 alone,
        // so 7 is free to change its code.
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        customer(8, QStringLiteral("Oito"), QStringLiteral("Oito"));
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        usual(7, QStringLiteral("A1"));
        usual(8, QStringLiteral("A1"));
        (*env)->insert(QStringLiteral("fatura.nota"), {{"empr", "  1"}, {"nota", "         1"}, {"entsaida", "S"}, {"clie", dec(8)}});
        QVERIFY(open());
        // Without documents the code changes and the usual materials follow it.
        click(w, "AlterarDesistir");
        typeInto(w->keyBox(), QStringLiteral("9"));
        leave(w->keyBox());
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        // The lines hold the customer's code, so they have to be rewritten along with it, or they
        // would be left under 7.
        QCOMPARE(usualOf(9), QStringList{"A1"});
        QCOMPARE(usualOf(7), QStringList());
        // With an invoice it keeps its code.
        click(w, "Primeiro");
        // The list is in code order, and with 7 now 9 the first customer is 8.
        QCOMPARE(currentCode(), 8);
        click(w, "AlterarDesistir");
        (*env)->messages().clear();
        typeInto(w->keyBox(), QStringLiteral("10"));
        leave(w->keyBox());
        // The refusal comes on leaving the box and not at the save.
        QCOMPARE((*env)->messages().lastText(),
                 QStringLiteral("Cliente 8 não pode ter o código alterado. O mesmo possui movimentação."));
        // The old code is put back, so the edit can go on and the save below has no change of code
        // to write.
        QCOMPARE(w->keyBox()->text().trimmed(), QStringLiteral("8"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE((*env)->db().table(Clientes).count(Filter().equal(QStringLiteral("clie"), dec(8))), 1);
        QCOMPARE(usualOf(8), QStringList{"A1"});
    }

    void deleteTakesTheUsualMaterials_data() { backends(); }
    void deleteTakesTheUsualMaterials()
    {
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        // A six-digit code, so that the messages are seen to show it whole.
        customer(123456, QStringLiteral("Grande"), QStringLiteral("Grande"));
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        usual(7, QStringLiteral("A1"));
        usual(123456, QStringLiteral("A1"));
        (*env)->insert(QStringLiteral("fatura.duplicat"), {{"empr", "  1"}, {"clie", dec(123456)}});
        QVERIFY(open());
        click(w, "Ultimo");
        QCOMPARE(currentCode(), 123456);
        (*env)->messages().answers = {Answer::Yes};
        click(w, "Excluir");
        // The question comes first and the refusal last: the documents are looked for after the
        // user has confirmed.
        QCOMPARE((*env)->messages().texts().first(), QStringLiteral("Confirma exclusão - Cliente: 123456"));
        QCOMPARE((*env)->messages().lastText(),
                 QStringLiteral("Código 123456 não pode ser excluido.   Arquivo duplicat utilizando este CLIENTE."));
        // The refused deletion must leave the lines too, not remove them before finding that the
        // customer has to stay.
        QCOMPARE(usualOf(123456), QStringList{"A1"});
        QCOMPARE((*env)->rows(Clientes).size(), 2);
        click(w, "Primeiro");
        (*env)->messages().answers = {Answer::Yes};
        click(w, "Excluir");
        QCOMPARE((*env)->rows(Clientes).size(), 1);
        // Lines left behind would pass to a later customer given the same code.
        QCOMPARE(usualOf(7), QStringList());
        // The current row is gone, so the window has to settle on one that remains.
        QCOMPARE(currentCode(), 123456);
    }

    void delClearsTheNature()
    {
        (*env)->insert(QStringLiteral("geral.natopera"), {{"nato", dec(5102)}, {"nome", "Venda"}});
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        // The nature is added by an update before the window opens, so the window finds it already
        // stored.
        Row r = *(*env)->db().table(Clientes).first();
        r.set(QStringLiteral("nato"), dec(5102));
        QVERIFY((*env)->db().table(Clientes).update(r).ok());
        QVERIFY(open(2));
        // The code is right-aligned to five characters, hence the blank before 5102.
        QCOMPARE(w->nato()->currentText(), QStringLiteral(" 5102 - Venda"));
        w->nato()->setFocus(Qt::MouseFocusReason);
        // The focus alone starts the edit, without AlterarDesistir. The Del key below needs it.
        QVERIFY(w->alterando());
        QTest::keyClick(w->nato(), Qt::Key_Delete);
        // The cleared value is shown as the placeholder, with 0 aligned to the same five
        // characters and no name after it.
        QCOMPARE(w->nato()->placeholderText(), QStringLiteral("    0 - "));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE((*env)->rows(Clientes).first().decimal(QStringLiteral("nato")), fat::Decimal(0));
    }

    void listEditWritesTheLinesInOrder_data() { backends(); }
    void listEditWritesTheLinesInOrder()
    {
        // The lines are stored in the order A1, B2, C3, which is the order the list has to keep.
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        for (const char *m : {"A1", "B2", "C3"})
            material(QString::fromLatin1(m), QStringLiteral("Mat ") + QString::fromLatin1(m));
        usual(7, QStringLiteral("A1"));
        usual(7, QStringLiteral("B2"));
        usual(7, QStringLiteral("C3"));
        QVERIFY(open(2));
        QCOMPARE(w->storedList()->rows().size(), 3);
        // Altera_Item opens the list for editing and, pressed again, writes it. Deleta_item gives
        // the edit up while the list is open.
        click(w, "Altera_Item");
        QVERIFY(w->editingList());
        QCOMPARE(workCodes(), (QStringList{"A1", "B2", "C3"}));
        // The list has thirty lines whatever is stored; the 27 after these three are blank.
        QCOMPARE(w->workList()->size(), 30);
        // No move while the list is open, so it is written for its own customer.
        QVERIFY(!w->button(QStringLiteral("Posterior"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Final"))->isEnabled());
        // Blanking a line is how it is removed. The gap is closed when the list is written, so C3
        // follows A1 directly.
        setLine(1, QString());
        click(w, "Altera_Item");
        QVERIFY(!w->editingList());
        QCOMPARE(usualOf(7), (QStringList{"A1", "C3"}));
        // Undo writes nothing.
        click(w, "Altera_Item");
        // Both lines are blanked before the undo, so a list written by mistake would show as an
        // empty one.
        setLine(0, QString());
        setLine(1, QString());
        click(w, "Deleta_item");
        QCOMPARE(usualOf(7), (QStringList{"A1", "C3"}));
        // Blanking every line and saving removes them all.
        click(w, "Altera_Item");
        setLine(0, QString());
        setLine(1, QString());
        // An empty list is a valid one: the save must not take it for nothing to do.
        click(w, "Altera_Item");
        QCOMPARE(usualOf(7), QStringList());
    }

    void duplicateAndUnknownRefused_data()
    {
        QTest::addColumn<bool>("inclusion");
        QTest::newRow("list edit") << false;
        QTest::newRow("inclusion") << true;
    }
    // The same entries are made in the two places where lines can be typed: a list edit for a
    // stored customer and the inclusion of a new one, where the list is open without Altera_Item
    // and is saved with the customer.
    void duplicateAndUnknownRefused()
    {
        QFETCH(bool, inclusion);
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        material(QStringLiteral("B2"), QStringLiteral("Porca"));
        QVERIFY(open(2));
        if (inclusion) {
            click(w, "IncluirSalvar");
            typeInto(w->keyBox(), QStringLiteral("5"));
            typeInto(w->box(QStringLiteral("nome")), QStringLiteral("Cinco"));
            typeInto(w->box(QStringLiteral("fanta")), QStringLiteral("Cinco"));
        } else {
            click(w, "Altera_Item");
        }
        (*env)->messages().clear();
        // Typed in small letters, the code still finds its material, is put in capitals and brings
        // the name with it.
        setLine(0, QStringLiteral("a1"));
        QCOMPARE(w->workList()->row(0).text(QStringLiteral("nomeitem")), QStringLiteral("Parafuso"));
        setLine(2, QStringLiteral("A1"));
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Código de material A1 já cadastrado."));
        // The refused code leaves its line blank; the first A1 stays.
        QCOMPARE(workCodes(), QStringList{"A1"});
        setLine(2, QStringLiteral("ZZ"));
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Código de material não encontrado."));
        setLine(2, QStringLiteral("B2"));
        QCOMPARE(workCodes(), (QStringList{"A1", "", "B2"}));
        if (inclusion)
            click(w, "IncluirSalvar");
        else
            click(w, "Altera_Item");
        // An inclusion saves the list with the customer, so both states have to end.
        QVERIFY(w->browsing() && !w->editingList());
        // The inclusion must write its lines under its own new code 5 and not under 7, the
        // customer that was current before.
        QCOMPARE(usualOf(inclusion ? 5 : 7), (QStringList{"A1", "B2"}));
    }

    // The cell typed as the user does: the code, then Enter; an unknown code, then Enter.
    void linesTypedAtTheKeyboard()
    {
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        QVERIFY(open(2));
        click(w, "Altera_Item");
        QTableView *grid = w->workGrid();
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(w->workList()->index(0, 0));
        // F2 opens the cell's editor, which takes the focus. Asking the application for the focus
        // widget finds it without knowing its class.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        // If no editor had opened, the grid would still have the focus, and the keys below would
        // go to the grid instead.
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("a1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // After Enter the view takes over the editor's text through the event loop, so the result
        // is waited for and not read at once.
        QTRY_COMPARE(w->workList()->row(0).text(QStringLiteral("item")), QStringLiteral("A1"));
        QCOMPARE(w->workList()->row(0).text(QStringLiteral("nomeitem")), QStringLiteral("Parafuso"));
        grid->setCurrentIndex(w->workList()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        (*env)->messages().clear();
        QTest::keyClicks(editor, QStringLiteral("XX"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE((*env)->messages().lastText(), QStringLiteral("Código de material não encontrado."));
        QCOMPARE(workCodes(), QStringList{"A1"});
        click(w, "Altera_Item");
        QCOMPARE(usualOf(7), QStringList{"A1"});
    }

    void thirtyLinesAtMost()
    {
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        // Makes M00 to M30, 31 materials, of which the first thirty become usual ones. M30 exists
        // and is not yet in the list, so when it is refused the cause is the lack of a line and
        // nothing about the code.
        for (int i = 0; i < 31; ++i) {
            const QString code = QStringLiteral("M%1").arg(i, 2, 10, QChar(u'0'));
            material(code, code);
            if (i < 30)
                usual(7, code);
        }
        QVERIFY(open(2));
        click(w, "Altera_Item");
        QCOMPARE(workCodes().size(), 30);
        QCOMPARE(w->workList()->rowCount(), 30);
        // The lines run from 0 to 29, so the index for 30 is not valid and setData returns false.
        QVERIFY(!w->workList()->setData(w->workList()->index(30, 0), QStringLiteral("M30")));
        click(w, "Altera_Item");
        // A full list is written whole, with no line lost at the limit.
        QCOMPARE(usualOf(7).size(), 30);
    }

    void copyFromAnotherCustomer_data() { backends(); }
    void copyFromAnotherCustomer()
    {
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        customer(8, QStringLiteral("Oito"), QStringLiteral("Oito"));
        for (const char *m : {"A1", "B2", "C3"})
            material(QString::fromLatin1(m), QString::fromLatin1(m));
        // C3 is stored before A1, against code order, so the checks below show that a copy keeps
        // the order of the lines and does not sort them.
        usual(8, QStringLiteral("C3"));
        usual(8, QStringLiteral("A1"));
        usual(7, QStringLiteral("B2"));
        QVERIFY(open(2));
        QCOMPARE(currentCode(), 7);
        // Copying replaces the lines being edited, so it is not offered until the list is open.
        QVERIFY(!w->copyButton()->isEnabled());
        click(w, "Altera_Item");
        QVERIFY(w->copyButton()->isEnabled());
        (*env)->messages().clear();
        // A customer that does not exist gives false and a message, and must leave the open list
        // as it was: B2 is still there.
        QVERIFY(!w->copyList(99));
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Cliente 99 não cadastrado."));
        QCOMPARE(workCodes(), QStringList{"B2"});
        typeInto(w->copyFrom(), QStringLiteral("8"));
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        // The copied lines take the place of B2; they are not added to it.
        QCOMPARE(workCodes(), (QStringList{"C3", "A1"}));
        // The names are fetched with the codes, so the copied lines look the same as typed ones.
        QCOMPARE(w->workList()->row(0).text(QStringLiteral("nomeitem")), QStringLiteral("C3"));
        // Nothing is written before the save; the other customer's list is left alone.
        QCOMPARE(usualOf(7), QStringList{"B2"});
        click(w, "Altera_Item");
        // B2 is gone from the table now that the list has been saved.
        QCOMPARE(usualOf(7), (QStringList{"C3", "A1"}));
        QCOMPARE(usualOf(8), (QStringList{"C3", "A1"}));
    }

    void deletedMaterialShowsEmptyName()
    {
        customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        // No such material is stored, which is how a line looks after its material has been
        // deleted.
        usual(7, QStringLiteral("GONE"));
        QVERIFY(open(2));
        QCOMPARE(w->storedList()->rows().size(), 1);
        // The line is still listed, with an empty name. A reading that dropped lines without a
        // material would lose it here, and the next save would remove it for good.
        QCOMPARE(w->storedList()->rows().first().text(QStringLiteral("nomeitem")), QString());
        click(w, "Altera_Item");
        // Opening and saving without a change must keep the line: an unknown code is refused when
        // typed, not when it was stored before.
        click(w, "Altera_Item");
        QCOMPARE(usualOf(7), QStringList{"GONE"});
    }

    // Another station (a second connection) changes the customer while this one edits one
    // box: the save writes that box alone, over the row as stored; in network mode the edit
    // starts from the row as stored when it was locked.
    void saveWritesOnlyTheChangedBox_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("network");
        for (const char *b : {"sqlite", "postgresql"})
            for (const bool network : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(b),
                                                                     network ? u"network" : u"browsing")))
                    << QString::fromLatin1(b) << network;
    }
    void saveWritesOnlyTheChangedBox()
    {
        QFETCH(bool, network);
        // The mode is set before the window is opened, so opening and editing both run under it.
        if (network)
            (*env)->setRedemono(QStringLiteral("R"));
        // The id is kept because both stations address the row by it.
        const qint64 id = customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        QVERIFY(open());
        fat::data::Database other((*env)->db().installation());
        // Writes as the other station. The row passed on holds the id and the fields given and
        // nothing else, so the other columns are not sent along with old values.
        const auto elsewhere = [&](const QList<QPair<QString, QVariant>> &values) {
            Row r;
            r.setId(id);
            for (const auto &[field, value] : values)
                r.set(field, value);
            QVERIFY(other.table(Clientes).update(r).ok());
        };
        // Committed before this station's edit starts: in network mode the lock's re-read shows it.
        elsewhere({{"contato", QStringLiteral("Contato B")}, {"cgc", cnpjFrom(QStringLiteral("112223330001"))}});
        click(w, "AlterarDesistir");
        QVERIFY(w->alterando());
        // Without network mode the box may still show what was loaded when the window opened. That
        // is why nothing is asked of it here, although the stored value must survive in both
        // modes.
        if (network)
            QCOMPARE(w->box(QStringLiteral("contato"))->text(), QStringLiteral("Contato B"));
        // Committed while it edits: another station's phone and an invoice's statistics.
        elsewhere({{"fone1", QStringLiteral("5551234")},
                   {"vuco", QVariant::fromValue(fat::Decimal(500))},
                   {"duco", QDate(2024, 5, 6)}});
        // The one box the user touches; a save that wrote the whole form would show in the checks
        // below.
        typeInto(w->box(QStringLiteral("email")), QStringLiteral("a@b.c"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        const Row r = *(*env)->db().table(Clientes).byId(id);
        QCOMPARE(r.text(QStringLiteral("email")), QStringLiteral("a@b.c"));
        // Without network mode this window loaded the row before the change, so its box was still
        // empty. Writing that box back would have wiped the contact.
        QCOMPARE(r.text(QStringLiteral("contato")), QStringLiteral("Contato B"));
        QCOMPARE(r.text(QStringLiteral("cgc")), cnpjFrom(QStringLiteral("112223330001")));
        QCOMPARE(r.text(QStringLiteral("fone1")), QStringLiteral("5551234"));
        // These two figures come from documents and not from typing. An edit of the customer must
        // not set them back.
        QCOMPARE(r.decimal(QStringLiteral("vuco")), fat::Decimal(500));
        QCOMPARE(r.date(QStringLiteral("duco")), QDate(2024, 5, 6));
        // A box the user did change is written over what the other station stored (forced).
        click(w, "AlterarDesistir");
        // Stored after this edit began, so the two stations have really changed the same box. The
        // one that saves last wins, and no question is expected.
        elsewhere({{"contato", QStringLiteral("Contato C")}});
        typeInto(w->box(QStringLiteral("contato")), QStringLiteral("Contato A"));
        click(w, "IncluirSalvar");
        QCOMPARE((*env)->db().table(Clientes).byId(id)->text(QStringLiteral("contato")), QStringLiteral("Contato A"));
        // The forced box must not carry the rest of the row with it.
        QCOMPARE((*env)->db().table(Clientes).byId(id)->decimal(QStringLiteral("vuco")), fat::Decimal(500));
    }

    // Two stations including the same code at once: one commits, the other is refused as a
    // duplicate (the test under the code's lock sees the first's row).
    void concurrentInclusionsOfOneCode_data() { backends(); }
    void concurrentInclusionsOfOneCode()
    {
        // Gives the window a row to stand on before the inclusion and after the refused one.
        customer(1, QStringLiteral("Um"), QStringLiteral("Um"));
        QVERIFY(open());
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("9"));
        typeInto(w->box(QStringLiteral("nome")), QStringLiteral("Razao A"));
        typeInto(w->box(QStringLiteral("fanta")), QStringLiteral("Fanta A"));
        // The other station's inclusion of 9 is under way, not committed yet: this save's
        // duplicate test passes, then its commit waits for the other's and finds its row.
        fattest::HelperProcess helper = (*env)->includeElsewhere(Clientes, QStringLiteral("clie"), 9, 1500);
        // Without the other inclusion under way this save would simply succeed, so the test stops
        // here if the process could not be started.
        QVERIFY(helper);
        const QStringList said = saveMessages(*env, w);
        // The wait ends at the latest after thirty seconds, so a blocked process fails the test
        // instead of hanging it.
        QVERIFY(helper->waitForFinished(30000));
        // Shows that the other inclusion really went through, so the single row counted below is
        // the other station's.
        QCOMPARE(helper->exitCode(), 0);
        QCOMPARE((*env)->db().table(Clientes).count(Filter().equal(QStringLiteral("clie"), dec(9))), 1);
        QCOMPARE(said, QStringList{"Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   "});
        // After the refused commit the inclusion is over, as with a duplicate that was there from
        // the start.
        QVERIFY(w->browsing());
    }

    void lockHeldElsewhereRefusesTheEdit()
    {
        const qint64 id = customer(7, QStringLiteral("Sete"), QStringLiteral("Sete"));
        // Kept in a variable to the end of the test, so the holder of the lock is still there when
        // the edit is tried.
        auto other = lockElsewhere(*env, Clientes, id);
        QVERIFY(other);
        QVERIFY(open());
        (*env)->messages().clear();
        click(w, "AlterarDesistir");
        // The edit must not begin at all: the refusal comes on the first click, before anything
        // can be typed and lost.
        QVERIFY(w->browsing());
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        // The message carries a time of its own, ten seconds, which is checked apart from its
        // text.
        QCOMPARE((*env)->messages().shown.last().seconds, 10);
    }
};

FAT_WINDOW_TEST_MAIN(TstPcliente)
#include "tst_pcliente.moc"
