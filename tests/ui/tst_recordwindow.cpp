/*
 * Drives the categories window, and in places a sibling window, as a user would: it clicks
 * buttons, types into boxes, then compares the focus, the recorded messages and the stored rows. A
 * fresh environment is built before each test, and the rows it needs are normally inserted before
 * the window opens, so that the window starts on them. Other stations are simulated by a second
 * database connection, a row lock held from outside, or a direct write to the table. Expected
 * texts are compared character by character, blanks included, so a changed wording in the windows
 * has to be changed here too.
 */
#include "lookup/pcategor.h"
#include "lookup/ptipomov.h"
#include "record_fixture.h"

#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "ui/session.h"

#include <QPointer>
#include <QTableView>

using namespace fattest;
using fat::data::WriteResult;
using fat::lookup::Pcategor;
using fat::ui::TelaCadastro;
using Kind = fat::ui::RecordingMessages::Kind;
using Icon = fat::ui::Messages::Icon;
using Answer = fat::ui::Messages::Answer;

namespace {
// The same name addresses the table for inserts, rules and row locks, so lock checks and row
// checks are about the same data.
const QString Categori = QStringLiteral("geral.categori");

// Members adding their own tests to the save of an inclusion: through the hook, or by
// overriding presalva whole.
class CategoriesWithSaveCheck : public Pcategor
{
public:
    // Refuses every save, even one with good values. The message goes through the shared messages
    // object, which the tests read back as env->messages(), so "Regra do membro." appears among
    // the shown texts.
    bool checksAtSave() override
    {
        fat::ui::messages().message(this, QStringLiteral("Atenção ..."), QStringLiteral("Regra do membro."),
                                    Icon::Critical);
        return false;
    }
};

// The inherited tests run first and report their own failures; the name is looked at only when
// they pass. "proibido" is then refused without a message, so the tests can tell this refusal from
// the built-in ones.
class CategoriesOwnPresalva : public Pcategor
{
public:
    bool presalva() override { return Pcategor::presalva() && typedName() != u"proibido"; }
};
} // namespace

// The record-window protocol on its reference member, the categories window.
class TestRecordWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    // Becomes null by itself when the window is destroyed, whether by a delete here or by the
    // window closing itself. finalClosesTheWindow waits for exactly that.
    QPointer<TelaCadastro> w;

    // Takes a ready-made window for tests that need a variant, and otherwise makes a categories
    // window. The window is not owned by w; cleanup deletes it.
    void openWindow(TelaCadastro *window = nullptr)
    {
        w = window ? window : new Pcategor;
        QVERIFY(showActive(w));
    }
    // Writes straight to the table, past the window and its checks, and returns the row id that
    // tests later use for locks and removals. Without a name the row gets one from its key: "B" is
    // stored as "Nome B".
    qint64 category(const QString &key, const QString &name = {})
    {
        return env->insert(Categori, {{QStringLiteral("cate"), key},
                                      {QStringLiteral("nome"), name.isEmpty() ? QStringLiteral("Nome ") + key : name}});
    }
    // Gives each row as key=name, so "A" with "Primeira" reads "A=Primeira". The comparisons count
    // on key order, not insertion order: inclusionSavesAndStaysOnTheNewRow inserts B first and
    // still expects A in front.
    QStringList stored()
    {
        QStringList out;
        for (const auto &r : env->rows(Categori))
            out << r.text(QStringLiteral("cate")) + u'=' + r.text(QStringLiteral("nome"));
        return out;
    }
    // An empty result means there is no current row, as with an empty table, so comparing keys
    // never dereferences a null row.
    QString currentKey() { return w->currentRow() ? w->currentRow()->text(QStringLiteral("cate")) : QString(); }
    // Page 0 is the list with the grid, page 1 the boxes. Include, edit and delete act only from
    // page 1, hence the call before those clicks.
    void toEditPage() { w->pages()->setCurrentIndex(1); }
    QStringList shownTexts() { return env->messages().texts(); }
    // Tab moves the focus away, which is what sets off a box's own check.
    void leave(QLineEdit *box) { QTest::keyClick(box, Qt::Key_Tab); }

private slots:
    void init() { env = std::make_unique<WindowTestEnv>(); }
    void cleanup()
    {
        // The window goes before the environment whose database and messages it uses. If a test
        // has already closed it, w is null and the delete does nothing.
        delete w;
        env.reset();
    }

    // QTest pairs a function ending in _data with the test of the same name and runs that test
    // once per row, with init and cleanup around each run.
    void buttonsFollowTheState_data()
    {
        QTest::addColumn<bool>("masculine");
        QTest::newRow("feminine") << false;
        QTest::newRow("masculine") << true;
    }
    // Checks three states in turn: empty table, browsing and including. Both genders are run
    // because the tips must agree with the record's name: "Inclui nova Categoria" but "Inclui novo
    // Tipo de Movimento".
    void buttonsFollowTheState()
    {
        QFETCH(bool, masculine);
        const QString table = masculine ? QStringLiteral("geral.tipomov") : Categori;
        const QString key = masculine ? QStringLiteral("tmov") : QStringLiteral("cate");
        const QString s = masculine ? QStringLiteral("Tipo de Movimento") : QStringLiteral("Categoria");
        // The two branches have different pointer types; casting one to the common base lets the
        // conditional expression compile.
        openWindow(masculine ? static_cast<TelaCadastro *>(new fat::lookup::Ptipomov) : new Pcategor);

        // Empty table: the list page is disabled; only include and close act.
        QVERIFY(!w->pages()->isTabEnabled(0));
        // With no rows there is nothing to list, so the window opens on the edit page instead.
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(enabled(w, "IncluirSalvar"));
        QCOMPARE(tip(w, "IncluirSalvar"), (masculine ? QStringLiteral("Inclui novo ") : QStringLiteral("Inclui nova ")) + s);
        // A disabled button must also lose its tip, otherwise it would go on offering an action
        // that cannot be taken.
        for (const char *b : {"AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo"}) {
            QVERIFY2(!enabled(w, b), b);
            QVERIFY2(tip(w, b).isEmpty(), b);
        }
        QVERIFY(enabled(w, "Final"));
        QCOMPARE(tip(w, "Final"), QStringLiteral("Fecha esta janela"));
        // The second half needs a window that opens with a row already present, so this one goes
        // first and w is free to take the next.
        delete w;

        env->insert(table, {{key, QStringLiteral("A")}, {QStringLiteral("nome"), QStringLiteral("Um")}});
        openWindow(masculine ? static_cast<TelaCadastro *>(new fat::lookup::Ptipomov) : new Pcategor);
        QCOMPARE(w->pages()->currentIndex(), 0);
        QVERIFY(w->grid()->hasFocus());
        // From the list page include, edit and delete do not act.
        for (const char *b : {"IncluirSalvar", "AlterarDesistir", "Excluir"})
            QVERIFY2(!enabled(w, b), b);
        // Moving works from the list page too, unlike the three buttons above.
        QVERIFY(enabled(w, "Anterior"));
        toEditPage();
        // One tip per button, in the order of the names below. The blanks at the end of some tips
        // are part of the expected text.
        const QStringList browsing = {
            masculine ? "Inclui novo " + s : "Inclui nova " + s,
            masculine ? "Altera este " + s : "Altera esta " + s,
            masculine ? "Exclui este " + s + " " : "Exclui esta " + s + " ",
            s + " anterior ",
            s + " posterior ",
            masculine ? "Primeiro " + s + " " : "Primeira " + s + " ",
            masculine ? "Último " + s : "Última " + s,
            QStringLiteral("Fecha esta janela")};
        const char *names[] = {"IncluirSalvar", "AlterarDesistir", "Excluir", "Anterior", "Posterior",
                               "Primeiro", "Ultimo", "Final"};
        // The count covers both lists; a button added to one needs its entry in the other and a
        // higher limit here.
        for (int i = 0; i < 8; ++i) {
            QVERIFY2(enabled(w, names[i]), names[i]);
            QCOMPARE(tip(w, names[i]), browsing[i]);
        }
        QCOMPARE(picture(w, "IncluirSalvar"), QStringLiteral("wznew.bmp"));
        QCOMPARE(picture(w, "AlterarDesistir"), QStringLiteral("wzedit.bmp"));
        QCOMPARE(picture(w, "Excluir"), QStringLiteral("wzdelete.bmp"));

        // Starting an inclusion turns the first two buttons into save and undo, in tip and
        // picture. Everything else is shut off, the list page and the close button included, so
        // the unsaved row can only be saved or undone.
        click(w, "IncluirSalvar");
        QCOMPARE(tip(w, "IncluirSalvar"), "Grava " + s);
        QCOMPARE(picture(w, "IncluirSalvar"), QStringLiteral("wzsave.bmp"));
        QCOMPARE(tip(w, "AlterarDesistir"), QStringLiteral("Desiste"));
        QCOMPARE(picture(w, "AlterarDesistir"), QStringLiteral("wzundo.bmp"));
        for (const char *b : {"Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo", "Final"}) {
            QVERIFY2(!enabled(w, b), b);
            QVERIFY2(tip(w, b).isEmpty(), b);
        }
        QVERIFY(!w->pages()->isTabEnabled(0));
        QVERIFY(w->hasUnsavedWork());
    }

    void inclusionSavesAndStaysOnTheNewRow()
    {
        // Only B exists, so the new A sorts in front of it. Index 0 after the save then shows that
        // the window found the new row at its sorted place and did not simply go to the end.
        category(QStringLiteral("B"));
        openWindow();
        toEditPage();
        click(w, "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(w->keyBox()->hasFocus());
        QVERIFY(w->keyBox()->text().isEmpty());
        typeInto(w->keyBox(), QStringLiteral("A"));
        typeInto(w->nameBox(), QStringLiteral("Primeira"));
        // The same button, now acting as save.
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(env->messages().shown.isEmpty()); // a successful save says nothing
        QCOMPARE(stored(), (QStringList{QStringLiteral("A=Primeira"), QStringLiteral("B=Nome B")}));
        QCOMPARE(currentKey(), QStringLiteral("A"));
        QCOMPARE(w->currentIndex(), 0);
        QVERIFY(enabled(w, "Final"));
    }

    // With both boxes blank the hook's message follows the two built-in ones, so the hook is
    // called even after earlier tests have failed. With good values it is the only refusal left,
    // and it alone keeps the inclusion open.
    void membersAddTestsToPresalva()
    {
        openWindow(new CategoriesWithSaveCheck);
        toEditPage();
        click(w, "IncluirSalvar");
        click(w, "IncluirSalvar");
        QCOMPARE(shownTexts(), (QStringList{"Categoria - não informado.", "Nome - não informado.", "Regra do membro."}));
        QVERIFY(!w->tudo_ok());
        typeInto(w->keyBox(), QStringLiteral("A"));
        typeInto(w->nameBox(), QStringLiteral("Nome"));
        click(w, "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(!w->tudo_ok());
        QVERIFY(stored().isEmpty());
    }

    // tudo_ok must carry the result of the whole overridden presalva. For "proibido" the inherited
    // part returns true and the override false; for "livre" both are true and the row is stored.
    void tudoOkKeepsAnOverriddenPresalva()
    {
        openWindow(new CategoriesOwnPresalva);
        toEditPage();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("A"));
        typeInto(w->nameBox(), QStringLiteral("proibido"));
        click(w, "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(!w->tudo_ok()); // the protocol's own tests passed
        typeInto(w->nameBox(), QStringLiteral("livre"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(w->tudo_ok());
        QCOMPARE(stored(), QStringList{QStringLiteral("A=livre")});
    }

    // A save does not stop at the first failure: both boxes are reported at one click, key first,
    // and the focus goes back to the key box.
    void presalvaReportsEachFailureInOrder()
    {
        category(QStringLiteral("AB"));
        openWindow();
        toEditPage();
        click(w, "IncluirSalvar");
        click(w, "IncluirSalvar");
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Categoria - não informado."), QStringLiteral("Nome - não informado.")}));
        for (const auto &e : env->messages().shown) {
            QCOMPARE(e.title, QStringLiteral("Atenção ..."));
            QCOMPARE(e.icon, Icon::Critical);
        }
        QVERIFY(w->incluindo());
        QVERIFY(!w->tudo_ok());
        QVERIFY(w->keyBox()->hasFocus());

        // A live key, typed with blanks around it, is the same key at the save.
        env->messages().clear();
        typeInto(w->keyBox(), QStringLiteral(" AB"));
        leave(w->keyBox());
        QVERIFY(env->messages().shown.isEmpty()); // leaving the box while including says nothing
        click(w, "IncluirSalvar");
        // At the save of an inclusion the key is compared without its outer blanks, so " AB"
        // clashes with "AB". While editing, the leading blank makes another key; see
        // boxChecksWhileEditing_data.
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Categoria AB já cadastrada."), QStringLiteral("Nome - não informado.")}));
        QVERIFY(w->incluindo());
        // Only the comparison ignores the blanks; the box keeps what was typed.
        QCOMPARE(w->keyBox()->text(), QStringLiteral(" AB"));
        QCOMPARE(stored(), QStringList{QStringLiteral("AB=Nome AB")});
    }

    void refusedCommitIsReportedAndReverted_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert") << true << QStringLiteral("Este registro não pode ser incluido.");
        QTest::newRow("update") << false << QStringLiteral("Este registro não pode ser alterado.");
    }
    // Covers a save that passes presalva but is turned down by the database. Unlike a presalva
    // failure, which leaves the inclusion open for correction, this ends it and discards what was
    // typed.
    void refusedCommitIsReportedAndReverted()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, text);
        category(QStringLiteral("A"));
        category(QStringLiteral("C"));
        // A non-empty text from the rule means refusal. The user sees the window's own sentence
        // and not "regra".
        const auto refuse = [](fat::data::Database &, const fat::data::Row &, const fat::data::Row *) {
            return QStringLiteral("regra");
        };
        if (inserting)
            env->db().setInsertRule(Categori, refuse);
        else
            env->db().setUpdateRule(Categori, refuse);
        openWindow();
        // Moves from A to C, so that coming back to C cannot be confused with falling back to the
        // first row.
        click(w, "Posterior");
        toEditPage();
        click(w, inserting ? "IncluirSalvar" : "AlterarDesistir");
        // B is free, so the duplicate test passes and the refusal can only come from the rule.
        typeInto(w->keyBox(), QStringLiteral("B"));
        typeInto(w->nameBox(), QStringLiteral("Nova"));
        click(w, "IncluirSalvar");
        QCOMPARE(shownTexts(), QStringList{text});
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("ATENÇÃO !!!"));
        QVERIFY(w->browsing());
        QCOMPARE(currentKey(), QStringLiteral("C")); // reg_atual, or the edited row with its values
        QCOMPARE(w->keyBox()->text(), QStringLiteral("C"));
        QCOMPARE(stored(), (QStringList{QStringLiteral("A=Nome A"), QStringLiteral("C=Nome C")}));
    }

    // Each kind uses a different part of the call: the duplicate text takes the field name "Nome",
    // the delete refusal returns the caller's own text unchanged, and the other kind adds the
    // detail "disco cheio" on a second line.
    void refusalTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("duplicate") << int(WriteResult::Kind::DuplicateKey)
                                   << QStringLiteral("Campo Nome NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
        QTest::newRow("delete") << int(WriteResult::Kind::DeleteRefused) << QStringLiteral("own text");
        // A failure of another kind is never passed over as a save.
        QTest::newRow("other") << int(WriteResult::Kind::Other) << QStringLiteral("Este registro não pode ser gravado.\ndisco cheio");
    }
    void refusalTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        const auto r = WriteResult::refused(WriteResult::Kind(kind), QStringLiteral("disco cheio"));
        QCOMPARE(fat::ui::RecordWindowBase::refusalText(r, QStringLiteral("Nome"), QStringLiteral("own text")), text);
    }

    // reg_atual keeps the id of the row that was current when the inclusion began, and undo
    // returns to it. The test starts from the last row because landing on A would also happen if
    // the id were ignored.
    void undoingAnInclusionGoesBackToRegAtual()
    {
        category(QStringLiteral("A"));
        const qint64 b = category(QStringLiteral("B"));
        openWindow();
        click(w, "Ultimo");
        toEditPage();
        click(w, "IncluirSalvar");
        QCOMPARE(w->reg_atual(), b);
        typeInto(w->keyBox(), QStringLiteral("Z"));
        click(w, "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(currentKey(), QStringLiteral("B"));
        // Undo asks for no confirmation, even though a key had been typed.
        QVERIFY(env->messages().shown.isEmpty());
        QCOMPARE(env->rows(Categori).size(), 2);

        // The row of reg_atual deleted meanwhile by another station: told, and on the first row.
        click(w, "IncluirSalvar");
        // The row vanishes after the inclusion has noted its id, so undo looks for a row that no
        // longer exists.
        QVERIFY(env->db().table(Categori).remove(b).ok());
        click(w, "AlterarDesistir");
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo posicionado no começo da tabela")});
        // The same text as after a refresh, but under another title: here "Atenção", there
        // "Atenção !!!".
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("Atenção"));
        QCOMPARE(env->messages().shown.first().icon, Icon::Information);
        QCOMPARE(currentKey(), QStringLiteral("A"));
    }

    // The first click on AlterarDesistir starts the edit and the second drops it. The stored name
    // is compared after the undo and again after the save, so a write made too early would show.
    void editAndUndoWriteNothingUntilSaved()
    {
        category(QStringLiteral("A"), QStringLiteral("Antigo"));
        openWindow();
        toEditPage();
        click(w, "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(w->keyBox()->hasFocus());
        typeInto(w->nameBox(), QStringLiteral("Novo"));
        click(w, "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Antigo"));
        QCOMPARE(stored(), QStringList{QStringLiteral("A=Antigo")});

        click(w, "AlterarDesistir");
        typeInto(w->nameBox(), QStringLiteral("Novo"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(stored(), QStringList{QStringLiteral("A=Novo")});
        QVERIFY(env->messages().shown.isEmpty());
    }

    // No button is needed to begin an edit. The focus stays in the clicked box, whereas an edit
    // begun with AlterarDesistir puts it in the key box.
    void aClickInABoxStartsAnEdit()
    {
        category(QStringLiteral("A"));
        openWindow();
        toEditPage();
        QTest::mouseClick(w->nameBox(), Qt::LeftButton);
        QVERIFY(w->alterando());
        QVERIFY(w->nameBox()->hasFocus());
        QVERIFY(!enabled(w, "Final"));
    }

    // The row with key X is edited while AB belongs to another row. Blanks at the end do not count
    // and blanks in front do; upper and lower case differ.
    void boxChecksWhileEditing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("key of another row") << QStringLiteral("AB") << QStringLiteral("Categoria - já cadastrado.");
        QTest::newRow("trailing blank is the same key") << QStringLiteral("AB ") << QStringLiteral("Categoria - já cadastrado.");
        QTest::newRow("leading blank is another key") << QStringLiteral(" AB") << QString();
        QTest::newRow("other case is another key") << QStringLiteral("ab") << QString();
        QTest::newRow("blank key") << QStringLiteral("   ") << QStringLiteral("Categoria - não informado.");
    }
    void boxChecksWhileEditing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        category(QStringLiteral("AB"));
        category(QStringLiteral("X"));
        openWindow();
        // X sorts after AB, so the last row is the one to edit.
        click(w, "Ultimo");
        toEditPage();
        click(w, "AlterarDesistir");
        typeInto(w->keyBox(), typed);
        leave(w->keyBox());
        if (message.isEmpty()) {
            QVERIFY(env->messages().shown.isEmpty());
            QVERIFY(w->nameBox()->hasFocus());
            click(w, "IncluirSalvar");
            QVERIFY(w->browsing());
            QCOMPARE(stored().size(), 2);
            // The accepted key is stored just as typed: " AB" gives " AB=Nome X". Two rows remain,
            // so the save changed the row and did not add one.
            QVERIFY(stored().contains(typed + QStringLiteral("=Nome X")));
            return;
        }
        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("Atenção !!!"));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("X")); // the stored key is back
        // The focus may come back only after pending events are handled, so this waits for it
        // instead of checking once.
        QTRY_VERIFY(w->keyBox()->hasFocus());
        QVERIFY(w->alterando());
    }

    // Editing has a stored value to fall back on, so a refused blank is replaced by it and the
    // edit goes on.
    void blankNameWhileEditingComesBack()
    {
        category(QStringLiteral("A"), QStringLiteral("Guardado"));
        openWindow();
        toEditPage();
        click(w, "AlterarDesistir");
        typeInto(w->nameBox(), QString());
        leave(w->nameBox());
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Nome - não informado.")});
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Guardado"));
        QTRY_VERIFY(w->nameBox()->hasFocus());

        // A refused box check also stops the button that was clicked.
        env->messages().clear();
        typeInto(w->nameBox(), QString());
        // Clicking takes the focus from the box, so the box check runs before the button. It has
        // already put the old name back, and a save that still went through would succeed and end
        // the edit; alterando shows that it did not.
        click(w, "IncluirSalvar");
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Nome - não informado.")});
        QVERIFY(w->alterando());
    }

    // A move past either end keeps the row and shows a timed notice that needs no answer. The
    // final count of two shows that the moves between rows said nothing.
    void movesStopAtTheEndsWithANotice()
    {
        for (const char *k : {"A", "B", "C"})
            category(QString::fromLatin1(k));
        openWindow();
        click(w, "Anterior");
        QCOMPARE(currentKey(), QStringLiteral("A"));
        QCOMPARE(env->messages().shown.size(), 1);
        QCOMPARE(env->messages().shown.first().kind, Kind::Notice);
        QCOMPARE(env->messages().shown.first().text, QStringLiteral("Início - Categorias"));
        QCOMPARE(env->messages().shown.first().seconds, 2);
        // The button click must not take the focus from the grid, or the arrow keys would stop
        // moving the row.
        QVERIFY(w->grid()->hasFocus());
        click(w, "Posterior");
        QCOMPARE(currentKey(), QStringLiteral("B"));
        click(w, "Ultimo");
        QCOMPARE(currentKey(), QStringLiteral("C"));
        click(w, "Posterior");
        QCOMPARE(currentKey(), QStringLiteral("C"));
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Categorias"));
        click(w, "Primeiro");
        QCOMPARE(currentKey(), QStringLiteral("A"));
        QCOMPARE(env->messages().shown.size(), 2);
    }

    // Goes from a refused question, through a delete with a row after it, to a delete that empties
    // the table and leaves include as the way on.
    void deleteAsksAndMovesOn()
    {
        // The blanks around the name show that the question trims it: " Alfa " appears as
        // "A/Alfa".
        category(QStringLiteral("A"), QStringLiteral(" Alfa "));
        category(QStringLiteral("B"));
        openWindow();
        toEditPage();
        // One answer is queued, for the first question only; the later clicks on Excluir are taken
        // as confirmed.
        env->messages().answers = {Answer::No};
        click(w, "Excluir");
        // A reference into the recorded list, so it is read before the next click adds another
        // question.
        const auto &q = env->messages().shown.first();
        QCOMPARE(q.kind, Kind::Question);
        QCOMPARE(q.text, QStringLiteral("Confirma exclusão - Categoria: A/Alfa"));
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        QCOMPARE(q.defaultAnswer, Answer::No);
        QCOMPARE(env->rows(Categori).size(), 2);

        click(w, "Excluir"); // yes: the next row becomes current
        QCOMPARE(stored(), QStringList{QStringLiteral("B=Nome B")});
        QCOMPARE(currentKey(), QStringLiteral("B"));
        click(w, "Excluir"); // the only row: the table is empty
        QVERIFY(stored().isEmpty());
        QVERIFY(!w->currentRow());
        QVERIFY(!enabled(w, "AlterarDesistir"));
        QVERIFY(!enabled(w, "Excluir"));
        QVERIFY(!w->pages()->isTabEnabled(0));
        QVERIFY(enabled(w, "IncluirSalvar"));
    }

    // After C is deleted there is no next row, so the one before it, B, becomes current, and the
    // boxes must follow.
    void deletingTheLastRowMakesTheNewLastCurrent()
    {
        for (const char *k : {"A", "B", "C"})
            category(QString::fromLatin1(k));
        openWindow();
        click(w, "Ultimo");
        toEditPage();
        click(w, "Excluir");
        QCOMPARE(currentKey(), QStringLiteral("B"));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("B"));
    }

    // The confirmation comes first and the refusal after it, which is why the last message is
    // checked. The text shows the name in capitals and leaves out the rule's own reason.
    void deleteRefusedByARule()
    {
        category(QStringLiteral("A"), QStringLiteral("usada aqui"));
        env->db().setDeleteCheck(Categori, [](fat::data::Database &, const fat::data::Row &) {
            return QStringLiteral("material usa");
        });
        openWindow();
        toEditPage();
        click(w, "Excluir");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Categoria USADA AQUI não pode ser excluida."));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("ATENÇÃO !!!"));
        QCOMPARE(stored(), QStringList{QStringLiteral("A=usada aqui")});
        QCOMPARE(currentKey(), QStringLiteral("A"));
    }

    // Tries the three ways into a locked row: the edit button, delete and a click in a box. Each
    // must end in the same notice with the window still browsing.
    void lockHeldByAnotherStation()
    {
        const qint64 a = category(QStringLiteral("A"));
        // Puts the environment in network mode, where row locks count.
        // outsideNetworkModeNoLockIsTaken leaves this out and can edit in spite of the held lock.
        env->setRedemono(QStringLiteral("R"));
        auto holder = env->holdRowLock(Categori, a);
        QVERIFY(holder);
        env->db().locks().setTries(1);
        openWindow();
        toEditPage();
        env->messages().clear(); // the page's first box got the focus and was refused its lock
        const QString busy = QStringLiteral("Registro sendo utilizado por outra estação");

        click(w, "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().shown.size(), 1);
        QCOMPARE(env->messages().shown.last().kind, Kind::Notice);
        QCOMPARE(env->messages().lastText(), busy);
        QCOMPARE(env->messages().shown.last().seconds, 10);

        click(w, "Excluir");
        QCOMPARE(env->messages().shown.size(), 2); // the notice, and no question
        QCOMPARE(env->messages().lastText(), busy);
        QCOMPARE(env->rows(Categori).size(), 1);

        QTest::mouseClick(w->nameBox(), Qt::LeftButton);
        QCOMPARE(env->messages().lastText(), busy);
        QVERIFY(w->browsing());
        // The focus is moved out of the refused box, so further typing does not land in a row that
        // is not locked.
        QVERIFY(w->button(QStringLiteral("IncluirSalvar"))->hasFocus());

        // Once the other station lets go, the edit takes the lock and holds it until the save.
        holder.reset();
        click(w, "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(env->db().locks().holdsRow(Categori, a));
        // Nothing was changed, and the save still passes: a row's own key does not count as a
        // duplicate of itself. Ending the edit gives the lock back.
        click(w, "IncluirSalvar");
        QVERIFY(!env->db().locks().holdsRow(Categori, a));
    }

    void outsideNetworkModeNoLockIsTaken()
    {
        const qint64 a = category(QStringLiteral("A"));
        auto holder = env->holdRowLock(Categori, a);
        QVERIFY(holder);
        openWindow();
        toEditPage();
        click(w, "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(env->messages().shown.isEmpty());
    }

    // Another station's connection to the same installation.
    std::unique_ptr<fat::data::Database> otherStation()
    {
        // The caller keeps the returned connection for as long as it plays the other station. The
        // environment's database is made current again so that the window goes on using its own
        // connection.
        auto other = std::make_unique<fat::data::Database>(fat::data::Installation::atRoot(env->root()));
        fat::data::Database::setCurrent(&env->db());
        return other;
    }
    // Sends the timer's signal by hand, so the tests need not wait for it.
    void refresh() { emit fat::data::RefreshTimer::instance().refresh(); }

    // Follows one window through two refreshes, the first after its current row was deleted and
    // the second after it was changed. Grid, boxes and current row have to agree each time.
    void refreshShowsTheCurrentRowAsStored()
    {
        category(QStringLiteral("A"));
        const qint64 b = category(QStringLiteral("B"));
        category(QStringLiteral("C"));
        openWindow();
        click(w, "Posterior");
        toEditPage();
        QCOMPARE(w->keyBox()->text(), QStringLiteral("B"));

        // B deleted by another station: told so, and on the first row, the boxes showing it.
        auto other = otherStation();
        QVERIFY(other->table(Categori).remove(b).ok());
        refresh();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo posicionado no começo da tabela")});
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("Atenção !!!"));
        QCOMPARE(env->messages().shown.first().icon, Icon::Information);
        QCOMPARE(currentKey(), QStringLiteral("A"));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("A"));
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Nome A"));
        QCOMPARE(w->grid()->currentIndex().row(), 0);

        // An edit saved now writes the row it shows, and no neighbour is overwritten.
        click(w, "AlterarDesistir");
        click(w, "IncluirSalvar");
        QCOMPARE(stored(), (QStringList{QStringLiteral("A=Nome A"), QStringLiteral("C=Nome C")}));

        // A row changed elsewhere shows its new values, without a word.
        env->messages().clear();
        // B is gone, so the row after A is C, now at index 1.
        click(w, "Posterior");
        auto c = other->table(Categori).first(fat::data::Filter().equal(QStringLiteral("cate"), QStringLiteral("C")));
        QVERIFY(c);
        c->set(QStringLiteral("nome"), QStringLiteral("Mudado"));
        QVERIFY(other->table(Categori).update(*c).ok());
        refresh();
        QVERIFY(env->messages().shown.isEmpty());
        QCOMPARE(currentKey(), QStringLiteral("C"));
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Mudado"));
        QCOMPARE(w->grid()->currentIndex().row(), 1);
    }

    // The other station really changes the row, so a refresh that reloaded the boxes would replace
    // "Digitado" with "Outro" and lose the user's typing.
    void refreshLeavesAnEditAlone()
    {
        const qint64 a = category(QStringLiteral("A"));
        openWindow();
        toEditPage();
        click(w, "AlterarDesistir");
        typeInto(w->nameBox(), QStringLiteral("Digitado"));
        auto other = otherStation();
        auto row = other->table(Categori).byId(a);
        row->set(QStringLiteral("nome"), QStringLiteral("Outro"));
        QVERIFY(other->table(Categori).update(*row).ok());
        refresh();
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Digitado"));
        QVERIFY(w->alterando());
    }

    // The keys act on twenty rows, A to T, starting at A. Down, down, up goes A, B, C and back to
    // B.
    void keysMoveTheCurrentRow_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("current");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << "B";
        QTest::newRow("down, down, up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "B";
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "T";
        QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "A";
        QTest::newRow("page down, page up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << "A";
    }
    void keysMoveTheCurrentRow()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, current);
        for (char k = 'A'; k <= 'T'; ++k)
            category(QString(QChar(k)));
        openWindow();
        QVERIFY(w->grid()->hasFocus());
        for (int key : keys)
            QTest::keyClick(w->grid(), Qt::Key(key));
        QCOMPARE(currentKey(), current);
        // The first grid column holds the key, so this compares the highlighted row with the
        // window's current row.
        QCOMPARE(w->grid()->model()->index(w->grid()->currentIndex().row(), 0).data().toString(), current);

        // The row the grid highlights is the one the edit page shows and Excluir deletes.
        toEditPage();
        QCOMPARE(w->keyBox()->text(), current);
        click(w, "Excluir");
        QVERIFY(env->messages().shown.first().text.startsWith(QStringLiteral("Confirma exclusão - Categoria: ") + current + u'/'));
        QCOMPARE(stored().size(), 19);
        QVERIFY(!stored().contains(current + QStringLiteral("=Nome ") + current));
    }

    // How many rows make a page depends on the height of the grid, so no exact index is expected,
    // only that the row moved and that grid, window and key box agree.
    void pageDownMovesTheCurrentRowByAPage()
    {
        for (char k = 'A'; k <= 'Z'; ++k)
            category(QString(QChar(k)));
        openWindow();
        QTest::keyClick(w->grid(), Qt::Key_PageDown);
        QVERIFY(w->currentIndex() > 0);
        QCOMPARE(w->currentIndex(), w->grid()->currentIndex().row());
        QCOMPARE(w->keyBox()->text(), currentKey());
    }

    // A window starts an edit on a click or on a keystroke, as its declaration says. Both ways
    // must take the row lock, on the first edit and on later ones.
    void everyEditStartTakesTheLock_data()
    {
        QTest::addColumn<bool>("keystroke");
        QTest::newRow("click") << false;
        QTest::newRow("keystroke") << true;
    }
    void everyEditStartTakesTheLock()
    {
        QFETCH(bool, keystroke);
        const qint64 a = category(QStringLiteral("A"), QStringLiteral("Antigo"));
        env->setRedemono(QStringLiteral("R"));
        env->db().locks().setTries(1);
        // Changes a copy of the categories declaration and builds the base window from it, so the
        // start mode is the only difference between the two runs.
        auto declared = Pcategor::declaration();
        if (keystroke)
            declared.editStart = fat::ui::RecordDeclaration::EditStart::Keystroke;
        openWindow(new TelaCadastro(declared));
        toEditPage();
        const auto startInNameBox = [&] {
            if (keystroke)
                QTest::keyClick(w->nameBox(), Qt::Key_X);
            else
                QTest::mouseClick(w->nameBox(), Qt::LeftButton);
        };
        w->nameBox()->setFocus(Qt::MouseFocusReason);
        startInNameBox();
        QVERIFY(w->alterando());
        QVERIFY(env->db().locks().holdsRow(Categori, a));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(!env->db().locks().holdsRow(Categori, a));
        // The box kept the focus through the save: no focus-in, yet the edit must lock again.
        QVERIFY(w->nameBox()->hasFocus());

        // The save released the lock, so another station can now take it, and the next start in
        // the same box has to be refused.
        auto holder = env->holdRowLock(Categori, a);
        QVERIFY(holder);
        env->messages().clear();
        // Read again here because in the keystroke run the typed letter has already been saved and
        // the name is no longer "Antigo".
        const QStringList before = stored();
        startInNameBox();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Registro sendo utilizado por outra estação")});
        QVERIFY(w->browsing());
        QVERIFY(w->button(QStringLiteral("IncluirSalvar"))->hasFocus());
        // Takes the part after the first "=", the name. A refused keystroke must leave no letter
        // behind in the box.
        QCOMPARE(w->nameBox()->text(), before.first().section(u'=', 1));
        QVERIFY(!enabled(w, "AlterarDesistir") || picture(w, "AlterarDesistir") == QStringLiteral("wzedit.bmp"));
    }

    void aFailedReadHasItsOwnMessage()
    {
        category(QStringLiteral("A"));
        openWindow();
        // Renaming the table makes the next read fail while the window is open.
        env->db().exec(QStringLiteral("ALTER TABLE geral.categori RENAME TO categfora"));
        refresh();
        QCOMPARE(env->messages().shown.size(), 1);
        QVERIFY2(env->messages().lastText().startsWith(QStringLiteral("Não foi possível ler os registros de Categorias.")),
                 qPrintable(env->messages().lastText()));
        // "gravado" belongs to the text for failed writes; a failed read must not claim that a
        // save went wrong.
        QVERIFY(!env->messages().lastText().contains(QStringLiteral("gravado")));
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("ATENÇÃO !!!"));
    }

    // An open record window keeps the main toolbar disabled, and closing must enable it again. The
    // window is destroyed on closing, possibly only once events are handled, hence the wait for w
    // to become null.
    void finalClosesTheWindow()
    {
        openWindow();
        QVERIFY(!fat::ui::WorkWindows::instance().isEnabled(fat::ui::Target::MainToolbar));
        click(w, "Final");
        QTRY_VERIFY(w.isNull());
        QVERIFY(fat::ui::WorkWindows::instance().isEnabled(fat::ui::Target::MainToolbar));
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included below,
// after the class.
FAT_WINDOW_TEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
