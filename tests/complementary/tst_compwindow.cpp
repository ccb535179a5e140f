// The two complementary invoice windows driven as the user does: states, inclusion with its
// number and counters, the save checks, edit, undo, delete, refused writes, another station's
// lock, invoices of other windows, moves.
#include "comp_fixture.h"

#include "data/database.h"
#include "documents/invoice.h"
#include "invoices_out/pnota.h"
#include "data/refreshtimer.h"
#include "ui/invoicesearch.h"
#include "ui/partnersearch.h"
#include "ui/session.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace fat;
using complementary::ComplementaryWindow;
using compt::click;
using compt::typeInto;

namespace {

// Looks the button up by name and reads its state, with no check on the lookup, so `name` has to
// be one of the window's own command buttons, as spelled in `button()`.
bool enabled(ComplementaryWindow *w, const char *name) { return w->button(QString::fromLatin1(name))->isEnabled(); }
// Numbers are kept right-aligned in ten characters, so the text is trimmed: "        57" compares
// as "57". With no invoice shown the result is an empty string, so a test on an empty view fails
// its comparison instead of dereferencing null.
QString shownNumber(ComplementaryWindow *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }
// Gives the direction a window works in: "pnotainf" is "S", and any other name gives "E". Tests
// use it both to seed invoices the window should list and to read back what it saved.
QString direction(const QString &window) { return window == u"pnotainf" ? QStringLiteral("S") : QStringLiteral("E"); }
// Swaps the two directions. Used to seed invoices that must stay outside the window under test or
// must not clash with its numbers.
QString other(const QString &entsaida) { return entsaida == u"S" ? QStringLiteral("E") : QStringLiteral("S"); }

// A fake partner search that confirms `code` as soon as it is opened.
struct ConfirmingSearch
{
    // Read when the search is opened, not when it is installed, because the registered function
    // captures `this`.
    int code = 0;
    // The registered function keeps a pointer to this object, so the object has to outlive any
    // opening of the search. In partnerFromTheSearch it is declared before the window and is
    // therefore destroyed after it.
    void install(ui::PartnerKind kind)
    {
        ui::registerPartnerSearch(kind, [this, kind](ui::PartnerKind, ui::PartnerSearchClient &client, QWidget *) -> QWidget * {
            // The choice is reported before the search widget has even been returned, so the
            // window receives the partner while it is still in the middle of opening the search.
            client.partnerChosen({kind, code, QString()});
            return new QWidget;
        });
    }
};

} // namespace

// Each test builds its own compt::Env, seeds invoices, and only then opens a window, which loads
// what is already stored. The Env is declared before the window, so the window is destroyed first,
// while the database and the captured messages still exist. Results are checked twice where it
// matters: in the window's boxes and in storage through `env.stored()`, `env.count()` and
// `env.param()`.
class TestCompWindow : public QObject
{
    Q_OBJECT
private:
    // Shared rows for tests that behave alike in both windows. It sits outside the slots section
    // because Qt Test runs private slots as tests, and this one only fills a data table.
    void windows()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("pnotainf") << QStringLiteral("pnotainf");
        QTest::newRow("pnotinfe") << QStringLiteral("pnotinfe");
    }

private slots:
    void emptyViewOnlyIncludeAndClose_data() { windows(); }
    // Seeds four invoices, each kept out of the view by a different condition, so a view that
    // drops one of its filters would show a row and fail `hasCurrent()`.
    void emptyViewOnlyIncludeAndClose()
    {
        QFETCH(QString, window);
        compt::Env env;
        // Invoices outside the view: the other direction, printed, cancelled, the other company.
        compt::InvoiceSpec s;
        s.nota = "1";
        s.entsaida = other(direction(window));
        env.addInvoice(s);
        s.entsaida = direction(window);
        s.nota = "2";
        s.impressa = true;
        env.addInvoice(s);
        s.nota = "3";
        // The same spec is reused, so the earlier flag is cleared first: invoice 3 is outside the
        // view only because it is cancelled. In the same way, invoice 4 below is outside only
        // because of its company.
        s.impressa = false;
        s.cancela = true;
        env.addInvoice(s);
        s.nota = "4";
        s.cancela = false;
        s.empr = "  2";
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        QVERIFY(w);
        QVERIFY(!w->hasCurrent());
        QVERIFY(enabled(w.get(), "IncluirSalvar"));
        QVERIFY(enabled(w.get(), "Final"));
        for (const char *b : {"AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo", "Impressora"})
            QVERIFY2(!enabled(w.get(), b), b);
        // The session flag is already true with an empty view: it follows the window being open,
        // not an invoice being shown. The last line of the test checks that closing clears it.
        QVERIFY(ui::Session::instance().temnota());
        // The company bar: the other company's invoice shows.
        ui::Session::instance().selectCompany("  2");
        // The test changes the session's company and then tells the window itself. Of the four
        // invoices only number 4 belongs to company 2, and it is unprinted, uncancelled and in the
        // right direction, so it must be the one shown.
        w->companyChosen();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("4"));
        w->close();
        QVERIFY(!ui::Session::instance().temnota());
    }

    // Automatic numbering: the outgoing counter is proposed in either window; the save
    // advances it, and the incoming one with one sequence.
    void inclusionNumberAndCounters_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("numeseq");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (const char *w : {"pnotainf", "pnotinfe"}) {
            // An empty `typed` means the proposal is left alone. Without `numeseq` only numerosai
            // moves, 57 to 58, and numeroent stays at 300; the two rows after this one expect 301
            // as well.
            QTest::newRow(QByteArray(w).append(" proposal kept")) << QString::fromLatin1(w) << false << QString() << "57";
            QTest::newRow(QByteArray(w).append(" numeseq")) << QString::fromLatin1(w) << true << QString() << "57";
            QTest::newRow(QByteArray(w).append(" typed over")) << QString::fromLatin1(w) << true << "123" << "123";
        }
    }
    // Drives a whole inclusion: the first click on IncluirSalvar opens the draft, the second saves
    // it, since the button's role depends on the window's state. When 123 is typed over the
    // proposal the counter still goes from 57 to 58: it advances from its own value, not from the
    // typed number.
    void inclusionNumberAndCounters()
    {
        QFETCH(QString, window);
        QFETCH(bool, numeseq);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        compt::Env env;
        env.setParam("autonota", true);
        // The two counters start far apart so that mixing them up shows: an incoming window
        // proposing from its own counter would display 300 instead of 57.
        env.setParam("numerosai", compt::dec(57));
        env.setParam("numeroent", compt::dec(300));
        env.setParam("numeseq", numeseq);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        const QTime before = QTime::currentTime();
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QCOMPARE(w->box("Tnota")->text(), QStringLiteral("        57"));
        QVERIFY(!w->box("Tnota")->isReadOnly());
        QVERIFY(w->box("Tnota")->hasFocus());
        QVERIFY(!enabled(w.get(), "Impressora"));
        // A reference into the window's current draft, so it is read here at once, before the
        // typing and the save below change what the window shows.
        const documents::Nota &n = w->shown()->nota;
        QCOMPARE(n.emissao, QDate::currentDate());
        QCOMPARE(n.dsaida, QDate::currentDate());
        QVERIFY(qAbs(QTime::fromString(n.hsaida, "HH:mm:ss").secsTo(before)) <= 2);
        if (!typed.isEmpty())
            typeInto(w->box("Tnota"), typed);
        typeInto(w->box("Tserie"), "a1");
        // Leaving the box is what formats the series: "a1" becomes upper case and is right-aligned
        // to ten characters, the same width as the number.
        QTest::keyClick(w->box("Tserie"), Qt::Key_Tab);
        QCOMPARE(w->box("Tserie")->text(), QStringLiteral("        A1"));
        // The departure time is stored exactly as typed, "8h15", although the window proposes it
        // as HH:mm:ss. The total, in contrast, is parsed: "1.234,56" is stored as 1234.56 and
        // shown again with the dot and comma after the save.
        typeInto(w->box("Thsaida"), "8h15");
        typeInto(w->box("Ttotnota"), "1.234,56");
        // Emptied before the save so that, if the window does not return to browsing, the text
        // printed by the next check comes from this save.
        env.messages().clear();
        click(w.get(), "IncluirSalvar");
        QVERIFY2(w->browsing(), qPrintable(env.messages().lastText()));
        const auto s = env.stored(stored, direction(window));
        // QVERIFY leaves the test function on failure, so the dereferences below run only when the
        // invoice was found under the expected number and direction.
        QVERIFY(s);
        QCOMPARE(s->nota, documents::alignedNumber(stored));
        QCOMPARE(s->entsaida, direction(window));
        QCOMPARE(s->origem, window);
        QCOMPARE(s->serie, QStringLiteral("        A1"));
        QCOMPARE(s->hsaida, QStringLiteral("8h15"));
        QCOMPARE(s->rfret, 0);
        QCOMPARE(s->totnota, *Decimal::parse(QStringLiteral("1234.56")));
        QVERIFY(!s->impressa && !s->cancela);
        // The save writes a header only: no row may appear in the lines table.
        QCOMPARE(env.count("fatura.compnota"), 0);
        QCOMPARE(env.param("numerosai").value<Decimal>(), Decimal(58));
        QCOMPARE(env.param("numeroent").value<Decimal>(), Decimal(numeseq ? 301 : 300));
        QVERIFY(enabled(w.get(), "Impressora"));
        QCOMPARE(w->box("Ttotnota")->text(), QStringLiteral("1.234,56"));
    }

    // A proposal kept while another station saved that number meanwhile takes the next free one.
    void keptProposalTakesAFreeNumber()
    {
        // Trace: the first click proposes 57, another invoice then takes 57 directly in storage,
        // and the second click saves. The kept proposal moves on to 58 and the counter ends at 59,
        // one past the number really used. The intruder has another origin, so numbers are shared
        // with invoices of other windows.
        compt::Env env;
        env.setParam("autonota", true);
        env.setParam("numerosai", compt::dec(57));
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        click(w.get(), "IncluirSalvar");
        compt::InvoiceSpec s;
        s.nota = "57";
        s.origem = "pnota";
        env.addInvoice(s);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("58"));
        QCOMPARE(env.param("numerosai").value<Decimal>(), Decimal(59));
    }

    // The number check: held by an invoice of the company and direction (printed and cancelled
    // ones too: the table refuses them), free in the other direction and the other company.
    void numberCheck_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("holder"); // "same", "printed", "cancelled", "other direction", "other company", "none"
        QTest::addColumn<bool>("refused");
        for (const char *w : {"pnotainf", "pnotinfe"}) {
            const QString win = QString::fromLatin1(w);
            QTest::newRow(QByteArray(w).append(" same")) << win << "same" << true;
            QTest::newRow(QByteArray(w).append(" printed")) << win << "printed" << true;
            QTest::newRow(QByteArray(w).append(" cancelled")) << win << "cancelled" << true;
            QTest::newRow(QByteArray(w).append(" other direction")) << win << "other direction" << false;
            QTest::newRow(QByteArray(w).append(" other company")) << win << "other company" << false;
        }
    }
    // Each row changes one property of the holding invoice. Printed and cancelled ones do not
    // appear in the window's view, yet they still block the number, so the check cannot be made
    // against the listed invoices alone.
    void numberCheck()
    {
        QFETCH(QString, window);
        QFETCH(QString, holder);
        QFETCH(bool, refused);
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = holder == u"other direction" ? other(direction(window)) : direction(window);
        s.impressa = holder == u"printed";
        s.cancela = holder == u"cancelled";
        s.empr = holder == u"other company" ? "  2" : "  1";
        env.addInvoice(s);
        // The holder is already stored, so the outcome is measured against this count: unchanged
        // after a refusal, one more after an accepted save.
        const qint64 before = env.count("fatura.nota");
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        click(w.get(), "IncluirSalvar");
        typeInto(w->box("Tnota"), "10");
        env.messages().clear();
        click(w.get(), "IncluirSalvar");
        if (refused) {
            QCOMPARE(env.messages().lastText(), QStringLiteral("Nota fiscal 10 já cadastrada."));
            QCOMPARE(env.messages().shown.last().title, QStringLiteral("Atenção ..."));
            // A refused number must not cost the user the draft: the window stays in inclusion
            // with the cursor back in the number box, ready for another number.
            QVERIFY(w->incluindo());
            QVERIFY(w->box("Tnota")->hasFocus());
            QCOMPARE(env.count("fatura.nota"), before);
        } else {
            QVERIFY2(w->browsing(), qPrintable(env.messages().lastText()));
            QCOMPARE(env.count("fatura.nota"), before + 1);
        }
    }

    void emptyNumberRefused_data() { windows(); }
    void emptyNumberRefused()
    {
        QFETCH(QString, window);
        compt::Env env;
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        click(w.get(), "IncluirSalvar");
        // Automatic numbering is not switched on in this test, so the box opens empty and the
        // second click is a save without a number, which has to be refused before anything is
        // stored.
        QCOMPARE(w->box("Tnota")->text(), QString());
        env.messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.messages().lastText(), QStringLiteral("Nota Fiscal nº - não informada."));
        QCOMPARE(env.count("fatura.nota"), 0);
        QVERIFY(w->incluindo());
    }

    // Undo of an inclusion stores nothing and moves no counter; the invoice shown before returns.
    void undoInclusion_data() { windows(); }
    void undoInclusion()
    {
        QFETCH(QString, window);
        compt::Env env;
        env.setParam("autonota", true);
        env.setParam("numerosai", compt::dec(57));
        compt::InvoiceSpec s;
        s.entsaida = direction(window);
        s.origem = window;
        for (const char *n : {"10", "20"}) {
            s.nota = QString::fromLatin1(n);
            env.addInvoice(s);
        }
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        // Moves off the first invoice before including. If the undo fell back to the start of the
        // view it would show 10, so expecting 20 proves that the earlier position is restored.
        click(w.get(), "Ultimo");
        click(w.get(), "IncluirSalvar");
        typeInto(w->box("Tmarca"), "XYZ");
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        QCOMPARE(env.count("fatura.nota"), 2);
        QCOMPARE(env.param("numerosai").value<Decimal>(), Decimal(57));
    }

    void editSaveAndUndo_data() { windows(); }
    // AlterarDesistir has two roles as well: it starts an edit while browsing and undoes while
    // editing or including. The test goes once through edit and save, then through edit and undo,
    // reading storage after each.
    void editSaveAndUndo()
    {
        QFETCH(QString, window);
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = direction(window);
        s.origem = window;
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(w->box("Tserie")->hasFocus());
        // The number can be typed only during an inclusion. In an edit it is locked and the focus
        // starts at the series box instead.
        QVERIFY(w->box("Tnota")->isReadOnly());
        QVERIFY(!enabled(w.get(), "Impressora"));
        QVERIFY(!enabled(w.get(), "Final"));
        typeInto(w->box("Tmarca"), "MARCA1");
        typeInto(w->box("Tbaseicms"), "100,5");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        auto n = env.stored("10", direction(window));
        QCOMPARE(n->marca, QStringLiteral("MARCA1"));
        QCOMPARE(n->baseicms, *Decimal::parse(QStringLiteral("100.50")));
        // An edit started by typing into a box of the browsed invoice, then undone.
        w->box("Tmarca")->setFocus();
        // A key typed into a focused box is enough to enter the edit state, without the button.
        // The undo must then put back both the box and the state, leaving the stored MARCA1 from
        // the first half untouched.
        QTest::keyClicks(w->box("Tmarca"), "Z");
        QVERIFY(w->alterando());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("MARCA1"));
        QCOMPARE(env.stored("10", direction(window))->marca, QStringLiteral("MARCA1"));
        // The number counters do not move on an edit.
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    void deleteAsksAndRemoves_data() { windows(); }
    void deleteAsksAndRemoves()
    {
        QFETCH(QString, window);
        compt::Env env;
        compt::InvoiceSpec s;
        s.entsaida = direction(window);
        s.origem = window;
        for (const char *n : {"10", "20"}) {
            s.nota = QString::fromLatin1(n);
            env.addInvoice(s);
        }
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        // The reply is set before the click because the question is asked and answered while the
        // click is being handled. "No" comes first, to show that the delete stops there with both
        // invoices kept.
        env.messages().answers = {ui::Messages::Answer::No};
        click(w.get(), "Excluir");
        QCOMPARE(env.messages().shown.last().text, QStringLiteral("Confirma exclusão - Nota fiscal: 10"));
        QCOMPARE(env.messages().shown.last().defaultAnswer, ui::Messages::Answer::No);
        QCOMPARE(env.count("fatura.nota"), 2);
        env.messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 1);
        // After a delete the window moves on to the next invoice, here from 10 to 20. Deleting
        // that one too leaves the view empty, with nothing current and Excluir disabled.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        env.messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 0);
        QVERIFY(!w->hasCurrent());
        QVERIFY(!enabled(w.get(), "Excluir"));
    }

    // A refusal inside the save's or delete's transaction: nothing is written, no counter
    // moves, the record window's refusal message shows.
    void refusedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("action");
        for (const char *w : {"pnotainf", "pnotinfe"})
            for (const char *a : {"include", "edit", "delete"})
                QTest::newRow(QByteArray(w) + ' ' + a) << QString::fromLatin1(w) << QString::fromLatin1(a);
    }
    void refusedWritesChangeNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, action);
        compt::Env env;
        env.setParam("autonota", true);
        env.setParam("numerosai", compt::dec(57));
        env.setParam("numeseq", true);
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = direction(window);
        s.origem = window;
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        // The steps are added to the window's own store, so the refusal reaches the window through
        // the same path as its real saves and deletes. The save step covers both inclusion and
        // edit.
        w->store().addSaveStep([](data::Database &, const documents::Invoice &, const std::optional<documents::Nota> &) {
            return data::WriteResult::refused(data::WriteResult::Kind::Other, QStringLiteral("recusado"));
        });
        w->store().addDeleteStep([](data::Database &, const documents::Invoice &) {
            return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, QStringLiteral("preso"));
        });
        // The test never sets this counter, so its starting value is read and compared with itself
        // at the end. With `numeseq` on, a completed inclusion would have moved it.
        const QVariant numeroent = env.param("numeroent");
        env.messages().clear();
        if (action == u"include") {
            click(w.get(), "IncluirSalvar");
            click(w.get(), "IncluirSalvar");
            QCOMPARE(env.messages().lastText(), QStringLiteral("Este registro não pode ser gravado.\nrecusado"));
            // After a refused save the window stays in the state it was in, inclusion here and
            // edit in the branch below, so the typed data is not lost.
            QVERIFY(w->incluindo());
            QCOMPARE(env.count("fatura.nota"), 1);
        } else if (action == u"edit") {
            click(w.get(), "AlterarDesistir");
            typeInto(w->box("Tmarca"), "NOVA");
            click(w.get(), "IncluirSalvar");
            QCOMPARE(env.messages().lastText(), QStringLiteral("Este registro não pode ser gravado.\nrecusado"));
            QVERIFY(w->alterando());
            QCOMPARE(env.stored("10", direction(window))->marca, QString());
        } else {
            env.messages().answers = {ui::Messages::Answer::Yes};
            click(w.get(), "Excluir");
            // The delete message is fixed and leaves out the step's text "preso", whereas a
            // refused save adds the reason, "recusado", on a second line.
            QCOMPARE(env.messages().lastText(), QStringLiteral("Este registro não pode ser excluido."));
            QCOMPARE(env.count("fatura.nota"), 1);
            QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        }
        QCOMPARE(env.param("numerosai").value<Decimal>(), Decimal(57));
        QCOMPARE(env.param("numeroent"), numeroent);
    }

    // Network mode: a row another station holds cannot be edited nor deleted.
    void lockHeldByAnotherStation_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("backend");
        for (const char *w : {"pnotainf", "pnotinfe"})
            for (const char *b : {"sqlite", "postgresql"})
                QTest::newRow(QByteArray(w) + ' ' + b) << QString::fromLatin1(w) << QString::fromLatin1(b);
    }
    void lockHeldByAnotherStation()
    {
        QFETCH(QString, window);
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        compt::Env env(backend);
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = direction(window);
        s.origem = window;
        const qint64 id = env.addInvoice(s);
        env->setRedemono("R");
        // A separate process takes the row lock, standing for the other station. It has to hold
        // the lock before the window tries to edit, and keeps it until `reset()` further down.
        fattest::HelperProcess holder = env->holdRowLock("fatura.nota", id);
        QVERIFY(holder);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        env.messages().clear();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env.messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env.messages().shown.last().seconds, 10);
        // Clicking into a box is tried as a second way into the edit; it has to be stopped by the
        // lock just as the button was.
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->browsing());
        env.messages().clear();
        click(w.get(), "Excluir");
        // The lock is tried before the user is asked to confirm, so the only message is the
        // notice. Asking first would have left a question in the list too.
        QCOMPARE(env.messages().shown.size(), 1); // no question
        QCOMPARE(env.messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env.count("fatura.nota"), 1);
        QVERIFY(enabled(w.get(), "Impressora"));
        holder.reset();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        // Turned round, the lock helper is a probe: it cannot take the row while the window is
        // editing, which proves the window holds the lock itself.
        QVERIFY(!env->holdRowLock("fatura.nota", id));
        click(w.get(), "AlterarDesistir");
        // The undo must give the row back, so now the helper succeeds. Its result is a temporary
        // that ends with this statement.
        QVERIFY(env->holdRowLock("fatura.nota", id)); // released by the undo
    }

    // An unprinted invoice another window included is listed but only viewed here.
    void otherWindowsInvoiceIsReadOnly_data() { windows(); }
    // The invoice is in the right direction and unprinted, so it is listed; only its origin,
    // "pnota", makes it foreign. The edit, delete and print buttons are off, and a click into a
    // box gives a notice instead of starting an edit.
    void otherWindowsInvoiceIsReadOnly()
    {
        QFETCH(QString, window);
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        s.entsaida = direction(window);
        s.origem = "pnota";
        s.lines = 2;
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QVERIFY(w->foreignInvoice());
        for (const char *b : {"AlterarDesistir", "Excluir", "Impressora"})
            QVERIFY2(!enabled(w.get(), b), b);
        env.messages().clear();
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->browsing());
        QCOMPARE(env.messages().lastText(), QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada."));
        // Called directly, since a disabled button would swallow a click. The invoice and its two
        // lines must still be stored afterwards.
        w->oitoBotoes(3);
        QCOMPARE(env.count("fatura.nota"), 1);
        QCOMPARE(env.count("fatura.compnota"), 2);
    }

    void movesWithNotices_data() { windows(); }
    // The invoices are inserted as 20, 10, 30, so opening on 10 and stepping to 20 and 30 shows
    // that the view is ordered by number, not by insertion. At either end a move keeps the
    // position and only shows a two-second notice.
    void movesWithNotices()
    {
        QFETCH(QString, window);
        compt::Env env;
        compt::InvoiceSpec s;
        s.entsaida = direction(window);
        s.origem = window;
        for (const char *n : {"20", "10", "30"}) {
            s.nota = QString::fromLatin1(n);
            env.addInvoice(s);
        }
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        env.messages().clear();
        click(w.get(), "Anterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QCOMPARE(env.messages().lastText(), QStringLiteral("Início - Nota fiscal"));
        QCOMPARE(env.messages().shown.last().seconds, 2);
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        click(w.get(), "Ultimo");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        click(w.get(), "Posterior");
        QCOMPARE(env.messages().lastText(), QStringLiteral("Fim - Nota fiscal"));
        click(w.get(), "Primeiro");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // Keyboard: Space on a focused command button.
        w->button("Posterior")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->button("Posterior"), Qt::Key_Space);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
    }

    // The partner from the search pop-up: the customer's agent comes along in the outgoing
    // window; the incoming window takes the supplier only.
    void partnerFromTheSearch_data() { windows(); }
    // The search is disabled until an inclusion starts. The fake then confirms at once, so a
    // single click both opens it and delivers the partner, and the window must already be enabled
    // again. The outgoing case expects customer 1234 with agent 12, the incoming one supplier 77
    // with agent 0.
    void partnerFromTheSearch()
    {
        QFETCH(QString, window);
        compt::Env env;
        const bool out = window == u"pnotainf";
        ConfirmingSearch search;
        search.code = out ? 1234 : 77;
        search.install(out ? ui::PartnerKind::Customer : ui::PartnerKind::Supplier);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        const char *pesq = out ? "Tpesqclie" : "Tpesqforn";
        QVERIFY(!enabled(w.get(), pesq));
        click(w.get(), "IncluirSalvar");
        QVERIFY(enabled(w.get(), pesq));
        // Without automatic numbering a number has to be typed, or the save below would be refused
        // for the missing number.
        typeInto(w->box("Tnota"), "5");
        click(w.get(), pesq);
        QVERIFY(w->isEnabled());
        click(w.get(), "IncluirSalvar");
        const auto n = env.stored("5", direction(window));
        QVERIFY(n);
        QCOMPARE(out ? n->clie : n->forn, search.code);
        QCOMPARE(n->vend, out ? 12 : 0);
        const auto *partner = w->combo(out ? "Tcliente" : "Tforneced");
        QVERIFY2(partner->currentText().contains(out ? "(1234) (12 345 678/0001 95)" : "(77) (11 222 333/0001 81)"),
                 qPrintable(partner->currentText()));
    }

    // Delete on the carrier and cost-centre lists clears them.
    void deleteKeyClearsALists()
    {
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        env.addInvoice(s);
        data::Table t = env.db().table("fatura.nota");
        auto row = t.first();
        // The carrier is written straight to the table before the window opens, so the window
        // loads it like any stored value. Checking that the list shows it first matters: without
        // that, the final 0 could also mean it was never there.
        row->set("transp", compt::dec(7));
        QVERIFY(t.update(*row).ok());
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        QVERIFY(w->combo("Ttransporta")->currentText().contains("Transportes"));
        click(w.get(), "AlterarDesistir");
        w->combo("Ttransporta")->setFocus();
        // The key acts on the focused list and the window is already in edit state, so the cleared
        // choice goes through an ordinary save and is stored as 0.
        QTest::keyClick(w->combo("Ttransporta"), Qt::Key_Delete);
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.stored("10", "S")->transp, 0);
    }

    // The invoice search offers the view's invoices of the direction; a hit outside the view
    // (another company) leaves the window where it is.
    void invoiceSearch_data() { windows(); }
    void invoiceSearch()
    {
        QFETCH(QString, window);
        compt::Env env;
        compt::InvoiceSpec s;
        s.entsaida = direction(window);
        s.origem = window;
        for (const char *n : {"10", "20"}) {
            s.nota = QString::fromLatin1(n);
            env.addInvoice(s);
        }
        // Invoice 30 really exists, but in company 2. Choosing it later therefore tests a hit
        // outside the view, not a number that cannot be found.
        s.empr = "  2";
        s.nota = "30";
        env.addInvoice(s);
        ui::InvoiceSearchClient *client = nullptr;
        // Keeps the address of the window's side of the search so the test can play the pop-up
        // itself. The pointer is set only when the search opens and is valid only while the window
        // lives.
        ui::registerInvoiceSearch([&client](ui::InvoiceSearchClient &c, QWidget *) -> QWidget * {
            client = &c;
            return new QWidget;
        });
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(window));
        QVERIFY(enabled(w.get(), "Busca_Func"));
        click(w.get(), "Busca_Func");
        QVERIFY(client);
        // Unlike a partner search that confirms at once, this one stays open, and the window stays
        // disabled until `invoiceSearchClosed()`. It still follows the search meanwhile: moving to
        // 20 shows 20 behind the pop-up.
        QVERIFY(!w->isEnabled());
        const ui::InvoiceSearchScope scope = client->invoiceSearchScope();
        QCOMPARE(scope.empr, QStringLiteral("  1"));
        QCOMPARE(scope.entsaida, direction(window));
        client->invoiceMoved({"  1", direction(window), documents::alignedNumber("20")});
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        client->invoiceChosen({"  2", direction(window), documents::alignedNumber("30")});
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        client->invoiceSearchClosed();
        QVERIFY(w->isEnabled());
    }

    // Another station's changes show at the re-read; an invoice printed elsewhere leaves the view.
    void otherStationsChangesShow()
    {
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        const qint64 first = env.addInvoice(s);
        s.nota = "20";
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        data::Table nota = env.db().table("fatura.nota");
        // This row carries the id and the fields being changed, so the update works like another
        // station writing one column. It is reused below, where it sends the same `marca` again
        // along with `impressa`.
        data::Row change;
        change.setId(first);
        change.set("marca", "OUTRA");
        QVERIFY(nota.update(change).ok());
        // The refresh signal is emitted by hand instead of waiting for the timer, and the window
        // is expected to have re-read by the time the next line runs.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box("Tmarca")->text(), QStringLiteral("OUTRA"));
        change.set("impressa", true);
        QVERIFY(nota.update(change).ok());
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
    }

    // Undoing an inclusion whose earlier invoice another station deleted: the notice, then the first.
    void undoAfterTheShownInvoiceWasDeleted()
    {
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        env.addInvoice(s);
        s.nota = "20";
        env.addInvoice(s);
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        click(w.get(), "Ultimo");
        click(w.get(), "IncluirSalvar");
        // Removed through a separate store while the window holds a draft, so the window still
        // remembers 20 as the place to return to. The key is company, direction and the aligned
        // number.
        QVERIFY(documents::InvoiceStore(env.db()).remove({"  1", "S", documents::alignedNumber("20")}).ok());
        env.messages().clear();
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.messages().lastText(),
                 QStringLiteral("O registro posicionado anteriormente foi deletado por outro usuário. Você está sendo "
                                "posicionado no começo da tabela"));
        QCOMPARE(env.messages().shown.last().title, QStringLiteral("Atenção"));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }
    // The freight payer: a click on an option of a browsed invoice starts the edit; the
    // keyboard picks the other one; a new invoice has none.
    void freightPayer()
    {
        compt::Env env;
        compt::InvoiceSpec s;
        s.nota = "10";
        env.addInvoice(s); // rfret 1
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow("pnotainf"));
        auto *emite = w->findChild<QRadioButton *>("Temite");
        auto *destina = w->findChild<QRadioButton *>("Tdestina");
        QVERIFY(emite->isChecked());
        QTest::mouseClick(destina, Qt::LeftButton);
        QVERIFY(w->alterando());
        QVERIFY(destina->isChecked());
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.stored("10", "S")->rfret, 2);
        click(w.get(), "AlterarDesistir");
        emite->setFocus(Qt::TabFocusReason);
        QTest::keyClick(emite, Qt::Key_Space);
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.stored("10", "S")->rfret, 1);
        click(w.get(), "IncluirSalvar");
        // Neither option may be checked in a new invoice, although 10 had one checked just before.
        // Qt radio buttons under one parent are exclusive by default and then keep one checked, so
        // clearing both is something the window has to do deliberately.
        QVERIFY(!emite->isChecked() && !destina->isChecked());
        click(w.get(), "AlterarDesistir");
    }
};

FAT_WINDOW_TEST_MAIN(TestCompWindow)
#include "tst_compwindow.moc"
