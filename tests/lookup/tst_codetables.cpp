/*
 * Runs the same tests over several code-table windows, with the window name as test data, and adds
 * separate ones for the classification and movement type windows. Table and field names are not
 * written out but taken from each window's own declaration, which means opening and deleting a
 * window to read it. That makes the order matter: declared() and addRow() come before the open()
 * whose window the test drives, since all of them use the same member w.
 */
#include "lookup/codetables.h"
#include "lookup/pclassif.h"
#include "lookup/pramosat.h"
#include "lookup/ptipomov.h"
#include "shell/windowregistry.h"
#include "support/windowtest.h"
#include "ui/recordwindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace fattest;
using fat::ui::TelaCadastro;

namespace {

// Goes through the button itself, so a disabled button does nothing, as for the user.
void click(TelaCadastro *w, const char *name)
{
    QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton);
}

// Clears and types by key events, so the box's own handling of input, such as turning letters to
// upper case, takes part.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// The seven code-table windows: what each adds to the record-window protocol.
class TestCodeTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    // Holds the window opened last. It turns null when declared() deletes its window, so cleanup()
    // and the next open() find no dangling pointer.
    QPointer<TelaCadastro> w;

    // Goes on to the edit page, where the key and name boxes are, but only if the window became
    // active. The previous w is replaced without being deleted, so no other window should be open
    // at the call.
    TelaCadastro *open(const QString &name)
    {
        fat::shell::WindowRegistry registry;
        fat::lookup::registerCodeTableWindows(registry);
        w = qobject_cast<TelaCadastro *>(registry.create(name, nullptr));
        if (w && showActive(w))
            w->pages()->setCurrentIndex(1);
        return w;
    }
    // Opens and deletes a window of its own to learn the table and field names. Called after
    // open(), it would take w away from the window under test.
    void addRow(const QString &window, const QString &code, const QString &name)
    {
        const auto &s = declared(window);
        env->insert(s.table, {{s.key.field, code}, {s.name.field, name}});
    }
    fat::ui::RecordDeclaration declared(const QString &window)
    {
        TelaCadastro *t = open(window);
        // Copied out before the window is deleted, so the result stays usable after it.
        fat::ui::RecordDeclaration s = t->declared();
        delete t;
        return s;
    }

private slots:
    void init() { env = std::make_unique<WindowTestEnv>(); }
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void texts_data()
    {
        // Adds the columns for seven windows whose wording differs in gender, in capitals and in
        // blanks. The expected strings are compared whole, so the two blanks after AB for ptipomov
        // count.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("duplicate"); // at the save of an inclusion of "AB"
        QTest::addColumn<QString>("refused");   // delete of "AB" named "nome ab" refused
        QTest::newRow("pclassif") << "pclassif" << "Classificação AB já cadastrada."
                                  << "Classificação NOME AB não pode ser excluida.";
        QTest::newRow("pcategor") << "pcategor" << "Categoria AB já cadastrada."
                                  << "Categoria NOME AB não pode ser excluida.";
        QTest::newRow("pembalag") << "pembalag" << "Embalagem AB já cadastrada."
                                  << "Embalagem NOME AB não pode ser excluida.";
        // Here the refusal names the code AB, where for pclassif it gives the name in capitals.
        // The same goes for ptipoven and ptipomov.
        QTest::newRow("ptipocli") << "ptipocli" << "Tipo de Cliente/Fornecedor AB já cadastrado."
                                  << "Tipo de Cliente/Fornecedor AB não pode ser excluida.";
        QTest::newRow("pramosat") << "pramosat" << "Ramo de atividade AB já cadastrado."
                                  << "Ramo de Atividade NOME AB não pode ser excluida.";
        QTest::newRow("ptipoven") << "ptipoven" << "Tipo de Comissionado AB já cadastrado."
                                  << "Tipo de Comissionado AB não pode ser excluida.";
        QTest::newRow("ptipomov") << "ptipomov" << "Tipo de Movimento AB  já cadastrado."
                                  << "Tipo de Movimento AB não pode ser excluida. Movimento utilizando este tipo.";
    }
    void texts()
    {
        QFETCH(QString, window);
        QFETCH(QString, duplicate);
        QFETCH(QString, refused);
        const fat::ui::RecordDeclaration s = declared(window);
        // The blanks and small letters are deliberate: windows that refuse by name must show it
        // trimmed and in capitals, so " nome ab " becomes NOME AB.
        addRow(window, QStringLiteral("AB"), QStringLiteral(" nome ab "));
        // Makes every delete from this table fail. The returned text must not reach the user, who
        // gets the window's own refusal instead.
        env->db().setDeleteCheck(s.table, [](fat::data::Database &, const fat::data::Row &) {
            return QStringLiteral("em uso");
        });
        QVERIFY(open(window));
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("AB"));
        typeInto(w->nameBox(), QStringLiteral("Outro"));
        click(w, "IncluirSalvar");
        // The code AB is taken, so the save gives exactly one message and the inclusion stays
        // open.
        QCOMPARE(env->messages().texts(), QStringList{duplicate});
        QVERIFY(w->incluindo());
        // During an inclusion this button gives it up, which brings back the stored AB for the
        // delete below.
        click(w, "AlterarDesistir");

        // Needed because the next check goes by position in the log.
        env->messages().clear();
        click(w, "Excluir");
        // Entry 0 is the confirmation question and entry 1 the refusal. With value() a missing
        // entry gives an empty string and a plain mismatch instead of an index out of range.
        QCOMPARE(env->messages().texts().value(1), refused);
        QCOMPARE(env->rows(s.table).size(), 1);
    }

    void codesOfOtherCaseAreOtherCodes_data()
    {
        QTest::addColumn<QString>("window");
        // Without ptipomov, which turns typed letters into capitals and so cannot take a code in
        // small letters.
        for (const char *n : {"pclassif", "pcategor", "pembalag", "ptipocli", "pramosat", "ptipoven"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void codesOfOtherCaseAreOtherCodes()
    {
        QFETCH(QString, window);
        const fat::ui::RecordDeclaration s = declared(window);
        addRow(window, QStringLiteral("ab"), QStringLiteral("minusculo"));
        QVERIFY(open(window));
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("AB"));
        typeInto(w->nameBox(), QStringLiteral("maiusculo"));
        click(w, "IncluirSalvar");
        // No duplicate message: ab and AB differ, and both rows are kept.
        QVERIFY(env->messages().shown.isEmpty());
        QCOMPARE(env->rows(s.table).size(), 2);
    }

    void classificationIsTypedAndListedWithDots()
    {
        QVERIFY(open(QStringLiteral("pclassif")));
        click(w, "IncluirSalvar");
        w->keyBox()->setFocus();
        // The box shows dots between the digits, so typing starts at its first position and only
        // the digits are sent.
        w->keyBox()->setCursorPosition(0);
        QTest::keyClicks(w->keyBox(), QStringLiteral("01020304"));
        QCOMPARE(w->keyBox()->displayText(), QStringLiteral("01.02.03.04"));
        typeInto(w->nameBox(), QStringLiteral("Parafusos"));
        click(w, "IncluirSalvar");
        QVERIFY(env->messages().shown.isEmpty());
        QCOMPARE(env->rows(QStringLiteral("geral.classifi")).first().text(QStringLiteral("clas")),
                 QStringLiteral("01020304"));
        QCOMPARE(w->keyBox()->displayText(), QStringLiteral("01.02.03.04"));
        QCOMPARE(w->grid()->model()->index(0, 0).data().toString(), QStringLiteral("01.02.03.04"));
        QCOMPARE(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Classificações"));

        env->messages().answers = {fat::ui::Messages::Answer::No};
        click(w, "Excluir");
        // The question shows the code as stored, without dots, unlike the box and the grid.
        QCOMPARE(env->messages().lastText(), QStringLiteral("Confirma exclusão - Classificação: 01020304/Parafusos"));
    }

    void movementTypeIsUpperCaseAndComparedUntrimmed()
    {
        addRow(QStringLiteral("ptipomov"), QStringLiteral("AB"), QStringLiteral("Existente"));
        QVERIFY(open(QStringLiteral("ptipomov")));
        QCOMPARE(w->button(QStringLiteral("AlterarDesistir"))->toolTip(), QStringLiteral("Altera este Tipo de Movimento"));
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("spv"));
        // The capitals appear while typing, not just at the save.
        QCOMPARE(w->keyBox()->text(), QStringLiteral("SPV"));
        typeInto(w->nameBox(), QStringLiteral("Saida por venda"));
        click(w, "IncluirSalvar");
        QVERIFY(env->messages().shown.isEmpty());

        // " AB" is another code here: the save's test does not trim.
        click(w, "IncluirSalvar");
        // Becomes " AB" in capitals. With trimming it would equal the existing AB and be refused
        // as a duplicate.
        typeInto(w->keyBox(), QStringLiteral(" ab"));
        typeInto(w->nameBox(), QStringLiteral("Com branco"));
        click(w, "IncluirSalvar");
        QVERIFY(env->messages().shown.isEmpty());
        QStringList codes;
        for (const auto &r : env->rows(QStringLiteral("geral.tipomov")))
            codes << r.text(QStringLiteral("tmov"));
        // The rows come back in code order, not in the order they were added: the blank sorts
        // before A, so the last one saved is first.
        QCOMPARE(codes, (QStringList{QStringLiteral(" AB"), QStringLiteral("AB"), QStringLiteral("SPV")}));
    }

    void movementTypeHeldByTheIntegrationDefaults()
    {
        addRow(QStringLiteral("ptipomov"), QStringLiteral("SPV"), QStringLiteral("Saída"));
        fat::data::Table parinteg = env->db().table(QStringLiteral("fatura.parinteg"));
        // The table may already hold a row in a new installation. It is then changed in place;
        // otherwise one is inserted, so either way the first row holds SPV.
        auto row = parinteg.first();
        if (row) {
            row->set(QStringLiteral("tmov"), QStringLiteral("SPV"));
            QVERIFY(parinteg.update(*row).ok());
        } else {
            env->insert(QStringLiteral("fatura.parinteg"), {{QStringLiteral("tmov"), QStringLiteral("SPV")}});
        }
        QVERIFY(open(QStringLiteral("ptipomov")));
        // No delete check is set by this test, unlike in texts(): the refusal comes from the code
        // held in fatura.parinteg.
        click(w, "Excluir");
        QCOMPARE(env->messages().lastText(),
                 QStringLiteral("Tipo de Movimento SPV não pode ser excluida. Movimento utilizando este tipo."));
        QCOMPARE(env->rows(QStringLiteral("geral.tipomov")).size(), 1);
    }

    void locking_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("locks");
        // Both windows meet the same locked row. The first must start the edit anyway; the second
        // must refuse it and give the notice.
        QTest::newRow("pramosat never locks") << "pramosat" << false;
        QTest::newRow("ptipoven locks") << "ptipoven" << true;
    }
    void locking()
    {
        QFETCH(QString, window);
        QFETCH(bool, locks);
        const fat::ui::RecordDeclaration s = declared(window);
        addRow(window, QStringLiteral("A"), QStringLiteral("Um"));
        env->setRedemono(QStringLiteral("R"));
        // The row is locked before the window opens, so the edit meets a lock held by someone
        // else.
        auto holder = env->holdRowLock(s.table, env->rows(s.table).first().id());
        QVERIFY(holder);
        QVERIFY(open(window));
        click(w, "AlterarDesistir");
        // Edit state and notice are opposites: with locks true the window stays out of the edit
        // and the notice is there, with false it is the other way round.
        QCOMPARE(w->alterando(), !locks);
        QCOMPARE(env->messages().texts().contains(QStringLiteral("Registro sendo utilizado por outra estação")), locks);
    }

    // The other tests register only the code-table windows. This one goes through the full
    // registration, so a window left out there is caught and named.
    void everyWindowIsRegistered()
    {
        fat::shell::WindowRegistry registry;
        fat::shell::registerAllWindows(registry);
        for (const char *n : {"pclassif", "pcategor", "pembalag", "ptipocli", "pramosat", "ptipoven", "ptipomov"})
            QVERIFY2(registry.contains(QString::fromLatin1(n)), n);
    }
};

FAT_WINDOW_TEST_MAIN(TestCodeTables)
#include "tst_codetables.moc"
