/*
 * Drives the Pcomissi window through simulated clicks and typing, then checks both the messages it
 * raised and the rows left in geral.comissio. Each test seeds its rows first, opens the window and
 * puts it in the state it needs before acting. The window and the tests share one Env, which
 * supplies the tables and the recorded messages. Codes, CPF checks, password storage, deletion,
 * the company list, record locks and name search are covered in turn.
 */
#include "masters/mastercontrols.h"
#include "masters/pcomissi.h"
#include "masters_fixture.h"

#include "core/password.h"
#include "data/lockmanager.h"
#include "ui/format.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QPointer>
#include <QtTest>

using fat::data::Row;
using fat::masters::Pcomissi;
using Answer = fat::ui::Messages::Answer;
using namespace masterst;

namespace {
const QString Comissio = QStringLiteral("geral.comissio");
} // namespace

class TstPcomissi : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    // A QPointer turns null by itself if the window is destroyed, so cleanup() can delete it
    // whether or not a test got as far as opening one.
    QPointer<Pcomissi> w;

    // Writes straight to the table, past the window's checks, so senha is stored exactly as given
    // and not hashed. The returned id is what stored() and byId() take; it is not the agent's
    // code.
    qint64 agent(qint64 code, const QString &nome, const QString &empr = {}, const QString &senha = {})
    {
        return (*env)->insert(Comissio, {{"vend", dec(code)}, {"nome", nome}, {"empr", empr}, {"senha", senha}});
    }
    // The lookup result is dereferenced unchecked, so the row must exist. Tests that expect a row
    // to be gone ask byId() themselves.
    Row stored(qint64 id) { return *(*env)->db().table(Comissio).byId(id); }
    bool open()
    {
        w = openWindow<Pcomissi>("pcomissi");
        // Page 1 is selected for the tests that work on the edit boxes; quickSearchByName goes
        // back to page 0 for the search box.
        if (w)
            w->pages()->setCurrentIndex(1);
        // Converts to false when no window was opened, which lets callers stop with
        // QVERIFY(open()).
        return w;
    }
    void setCpf(const QString &cpf)
    {
        putMasked(w->box(QStringLiteral("cpf")), cpf, QStringLiteral("999 999 999-99"));
    }

private slots:
    // Rows added here are global test data, so Qt repeats every test function for each of them.
    void initTestCase_data() { addBackendRows(); }
    void init()
    {
        MASTERS_BACKEND();
        // Runs before each test function and data row, so no row seeded by one case is seen by the
        // next.
        env = std::make_unique<Env>();
    }
    void cleanup()
    {
        // The window goes before the Env whose tables it works on. Deleting a null pointer does
        // nothing, so a test that never opened a window passes through here too.
        delete w;
        env.reset();
    }

    void saveTests_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QStringList>("messages");
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        QTest::newRow("valid") << "5" << "Agente" << cpf << QStringList();
        QTest::newRow("no CPF") << "5" << "Agente" << "" << QStringList();
        // Swapping the last digit spoils the check digit while keeping the length: 123456789 has
        // check digits 09, so 12345678909 becomes 12345678900. The conditional guarantees a
        // different digit even if the last one were already 0.
        QTest::newRow("invalid CPF") << "5" << "Agente" << cpf.left(10) + (cpf.right(1) == u"0" ? "1" : "0")
                                     << QStringList{"CPF inválido."};
        QTest::newRow("CPF too short") << "5" << "Agente" << cpf.left(9) << QStringList{"CPF inválido."};
        // Three faults at once show that saving reports all of them, in this order, instead of
        // stopping at the first.
        QTest::newRow("every test, in order")
            << "" << "" << cpf.left(10) + (cpf.right(1) == u"0" ? "1" : "0")
            << QStringList{"Código - não informado.", "Nome  - não informado.", "CPF inválido."};
        QTest::newRow("live code") << "12" << "Agente" << "" << QStringList{"Código 12 já cadastrado."};
    }
    void saveTests()
    {
        QFETCH(QString, code);
        QFETCH(QString, nome);
        QFETCH(QString, cpf);
        QFETCH(QStringList, messages);
        // This row gives the "live code" case something to collide with, and is the 1 in the row
        // count below.
        agent(12, QStringLiteral("Doze"));
        QVERIFY(open());
        // The same button starts an insert while browsing and saves while editing; AlterarDesistir
        // likewise starts an edit or abandons it.
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), code);
        typeInto(w->nameBox(), nome);
        setCpf(cpf);
        QCOMPARE(saveMessages(*env, w), messages);
        // A refused save leaves the window still inserting, so the user can correct the entry.
        QCOMPARE(w->incluindo(), !messages.isEmpty());
        // The seeded row plus the new one makes 2; a refusal must leave just the seeded one.
        QCOMPARE((*env)->rows(Comissio).size(), messages.isEmpty() ? 2 : 1);
    }

    void cpfRefusedOnEdit()
    {
        const QString cpf = cpfFrom(QStringLiteral("123456789"));
        agent(12, QStringLiteral("Doze"));
        QVERIFY(open());
        click(w, "AlterarDesistir");
        (*env)->messages().clear();
        setCpf(cpf.left(10) + (cpf.right(1) == u"0" ? "1" : "0"));
        // No save is clicked here: leaving the box is enough to trigger the check, and focus must
        // come back to it.
        leave(w->box(QStringLiteral("cpf")));
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("CPF inválido.")});
        QCOMPARE((*env)->messages().shown.last().title, QStringLiteral("Atenção!!!"));
        QVERIFY(w->box(QStringLiteral("cpf"))->hasFocus());
    }

    // The password is never shown, is stored as a salted hash, and a blank box keeps it.
    void password()
    {
        const qint64 id = agent(12, QStringLiteral("Doze"));
        QVERIFY(open());
        QVERIFY(w->senha()->text().isEmpty());
        QCOMPARE(w->senha()->echoMode(), QLineEdit::Password);
        click(w, "AlterarDesistir");
        typeInto(w->senha(), QStringLiteral("segredo"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        const QString hash = stored(id).text(QStringLiteral("senha"));
        QVERIFY(hash != QStringLiteral("segredo"));
        // The hash can't be compared with a fixed text because of its salt, so it is checked by
        // verifying the password against it.
        QVERIFY(fat::verifyPassword(QStringLiteral("segredo"), hash));
        QVERIFY(w->senha()->text().isEmpty());

        // Saving without typing keeps it; typing the same again makes a fresh hash.
        click(w, "AlterarDesistir");
        typeInto(w->nameBox(), QStringLiteral("Doze Novo"));
        click(w, "IncluirSalvar");
        // An identical string proves the password was not hashed again, since a new salt would
        // have changed it.
        QCOMPARE(stored(id).text(QStringLiteral("senha")), hash);
        QCOMPARE(stored(id).text(QStringLiteral("nome")), QStringLiteral("Doze Novo"));
        click(w, "AlterarDesistir");
        typeInto(w->senha(), QStringLiteral("segredo"));
        click(w, "IncluirSalvar");
        QVERIFY(stored(id).text(QStringLiteral("senha")) != hash);
        // Undo throws a typed password away.
        const QString second = stored(id).text(QStringLiteral("senha"));
        click(w, "AlterarDesistir");
        typeInto(w->senha(), QStringLiteral("outra"));
        click(w, "AlterarDesistir");
        QVERIFY(w->senha()->text().isEmpty());
        QCOMPARE(stored(id).text(QStringLiteral("senha")), second);
    }

    void deleteRefusedWithCommissionInAnyCompany()
    {
        // The agent belongs to company 1 but the commission row below is in company 2, so a check
        // limited to the agent's own company would wrongly allow the deletion.
        const qint64 id = agent(1234, QStringLiteral("Vendedor"), QStringLiteral("  1"));
        (*env)->insert(QStringLiteral("fatura.comissao"), {{"empr", "  2"}, {"vend", dec(1234)}, {"nota", "         9"}});
        // Spaces around the name show that the question trims it: " Sete " appears as "Sete".
        const qint64 other = agent(7, QStringLiteral(" Sete "));
        QVERIFY(open());
        // Rows run by code, so the last is 1234, the one with commission, and the first is 7.
        click(w, "Ultimo");
        (*env)->messages().clear();
        click(w, "Excluir");
        QCOMPARE((*env)->messages().texts(),
                 QStringList{QStringLiteral("Este vendedor possui movimentação. Não pode ser excluído")});
        QCOMPARE((*env)->messages().shown.last().title, QStringLiteral("Atenção!"));
        QVERIFY(stored(id).id() == id);

        // Without commission rows: the question names the code in four and the name.
        click(w, "Primeiro");
        (*env)->messages().clear();
        (*env)->messages().answers = {Answer::Yes};
        click(w, "Excluir");
        // After the colon come one separating space and the code padded to four characters, "
        // 7", hence four spaces before the 7.
        QCOMPARE((*env)->messages().shown.first().text, QStringLiteral("Confirma exclusão - Comissionado:    7/Sete"));
        QVERIFY(!(*env)->db().table(Comissio).byId(other));
    }

    void companyListLeavesTheSelectedCompany()
    {
        (*env)->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Um"}});
        (*env)->insert(QStringLiteral("geral.empresa"), {{"numero", "  2"}, {"razao", "Dois  "}});
        // The session is a single shared instance. Company 1 is selected so that the final check
        // can tell whether choosing company 2 for the agent leaked into it.
        fat::ui::Session::instance().selectCompany(QStringLiteral("  1"));
        const qint64 id = agent(12, QStringLiteral("Doze"), QStringLiteral("  9"));
        QVERIFY(open());
        w->empresa()->fill();
        w->empresa()->setCode(QStringLiteral("  9"));
        QCOMPARE(w->empresa()->placeholderText(), QStringLiteral("  9 - ")); // no such company
        click(w, "AlterarDesistir");
        w->empresa()->setFocus(Qt::TabFocusReason);
        const int two = w->empresa()->findData(QStringLiteral("  2"));
        QCOMPARE(w->empresa()->itemText(two), QStringLiteral("  2 - Dois"));
        w->empresa()->setCurrentIndex(two);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a user's choice, so
        // the signal is sent by hand.
        emit w->empresa()->activated(two);
        click(w, "IncluirSalvar");
        QCOMPARE(stored(id).text(QStringLiteral("empr")), QStringLiteral("  2"));
        QCOMPARE(fat::ui::Session::instance().companyNumero(), QStringLiteral("  1"));
    }

    void leavesTheToolbarAlone()
    {
        QVERIFY(open());
        QCOMPARE(w->disables(), fat::ui::Targets(fat::ui::Target::MenuBar));
    }

    void lockHeldElsewhereRefusesTheEdit()
    {
        const qint64 id = agent(12, QStringLiteral("Doze"));
        // The result stays in scope to the end of the test, covering both the edit and the delete
        // attempts.
        auto other = lockElsewhere(*env, Comissio, id);
        QVERIFY(other);
        QVERIFY(open());
        (*env)->messages().clear();
        click(w, "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE((*env)->messages().shown.last().seconds, 10);
        (*env)->messages().clear();
        click(w, "Excluir");
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QVERIFY((*env)->db().table(Comissio).byId(id));
    }

    void quickSearchByName()
    {
        // Zeca has the lowest code but sorts last by name, so landing on it below shows that the
        // fallback goes by code.
        agent(1, QStringLiteral("Zeca"));
        agent(2, QStringLiteral("Ana"));
        agent(3, QStringLiteral("Anabela"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(0);
        // Both Ana and Anabela start with the typed text and the first is chosen; adding "b"
        // leaves only Anabela matching.
        QTest::keyClicks(w->search(), QStringLiteral("Ana"));
        QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Ana"));
        QTest::keyClicks(w->search(), QStringLiteral("b"));
        QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Anabela"));
        // Lower case matches neither name, so the search is case-sensitive.
        w->search()->setText(QStringLiteral("ana"));
        QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Zeca")); // none: first by code
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included here, after the
// class.
FAT_WINDOW_TEST_MAIN(TstPcomissi)
#include "tst_pcomissi.moc"
