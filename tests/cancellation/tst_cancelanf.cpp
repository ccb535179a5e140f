// The cancellation of a printed outgoing invoice from its window: what goes and what stays,
// the hand-off's reversals, refusals that undo everything, and other stations that change,
// delete, cancel or lock the invoice shown meanwhile.
#include "cancel_fixture.h"

#include "cancellation/cancelanf.h"
#include "cancellation/cancellationwindows.h"
#include "shell/windowregistry.h"
#include "data/database.h"
#include "documents/invoice.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QLineEdit>
#include <QTableView>

using namespace fat;
using namespace fat::cancellation;
using canceltest::click;
using canceltest::dec;
using canceltest::Sample;

namespace {

using Answer = ui::Messages::Answer;

// Gives a test the window loaded and active, or null when it did not become active. Callers check
// the result themselves, since QVERIFY returns without a value and so cannot be used in a function
// that returns a pointer.
std::unique_ptr<Cancelanf> open()
{
    auto w = std::make_unique<Cancelanf>();
    // The list is loaded before the window is shown: showing it activates it, and activation with
    // no invoice to show closes the window, as nothingToCancelAtOpening checks.
    w->openWork();
    if (!fattest::showActive(w.get()))
        return nullptr;
    // Events still queued by the showing run here, so that a test does not read the boxes halfway
    // through the activation.
    QCoreApplication::processEvents();
    return w;
}

// Trimmed, so that tests can write "10" without the padding of the box. With no invoice shown it
// gives an empty string, which lastAndOnlyInvoice relies on.
QString shownNumber(Cancelanf *w) { return w->box(QStringLiteral("Tnota"))->text().trimmed(); }

// An invoice the window accepts: printed, outgoing, not cancelled and of company "  1", all from
// the defaults of Sample. Its two lines, two titles, one slip and, with an agent, one commission
// row are the counts the tests compare with. An nsaida of 0 means that no stock exit was posted.
Sample printed(const char *nota, int vend = 7, int nsaida = 5)
{
    Sample s;
    s.nota = QString::fromLatin1(nota);
    s.vend = vend;
    s.nsaida = nsaida;
    s.lines = 2;
    s.duplicatas = 2;
    s.fichas = 1;
    return s;
}

} // namespace

// Each test builds its own installation, so none depends on the order they run in. Env is declared
// before the window and therefore destroyed after it, which keeps the database alive as long as
// the window uses it. The tests that cancel queue the answer before the click, because the
// question is asked and the work finished before the click returns.
class TestCancelanf : public QObject
{
    Q_OBJECT

private slots:
    void cancelsPrintedInvoice()
    {
        canceltest::Env env;
        env.add(printed("10"));
        env.add(printed("12"));
        Sample other = printed("10");
        other.empr = QStringLiteral("  2"); // same number, another company
        env.add(other);
        auto w = open();
        QVERIFY(w);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // The two lines of printed(): the items belong to the invoice shown, not to all three
        // invoices added.
        QCOMPARE(w->itemModel()->rowCount(), 2);
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");

        const auto &q = env->messages().shown.first();
        QCOMPARE(q.kind, ui::RecordingMessages::Kind::Question);
        QCOMPARE(q.text, QStringLiteral("Deseja cancelar esta nota fiscal?"));
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        // With No as the default, a key pressed by habit leaves the invoice as it is.
        QCOMPARE(q.defaultAnswer, Answer::No);
        // The question is the only message: a cancellation that succeeds says nothing more.
        QCOMPARE(env->messages().shown.size(), 1);

        // The header stays with its totals, marked; lines, commission and titles are gone.
        const auto h = env.header(QStringLiteral("  1"), QStringLiteral("10"));
        // The result is optional, so a header deleted along with its lines fails here instead of
        // being read in the checks that follow.
        QVERIFY(h);
        QVERIFY(h->logical(QStringLiteral("cancela")));
        QVERIFY(h->logical(QStringLiteral("impressa")));
        QCOMPARE(h->decimal(QStringLiteral("totnota")), *Decimal::parse(QStringLiteral("150")));
        // The agent stays on the header although the commission row goes, so the cancelled invoice
        // still tells who sold it.
        QCOMPARE(h->decimal(QStringLiteral("vend")).toInteger(), 7);
        for (const char *t : {"fatura.compnota", "fatura.comissao", "fatura.duplicat", "fatura.fichas"})
            QCOMPARE(env.countOf(QString::fromLatin1(t), QStringLiteral("  1"), QStringLiteral("10")), 0);
        // Another invoice of the company and the other company's invoice 10 keep theirs.
        for (const char *empr : {"  1", "  2"}) {
            const QString e = QString::fromLatin1(empr);
            // Picks the invoice that must survive in each company: 12 in "  1" and 10 in "  2". A
            // deletion that filtered by number alone would empty the second, one that filtered by
            // company alone the first.
            const QString n = e == u"  1" ? QStringLiteral("12") : QStringLiteral("10");
            QCOMPARE(env.countOf(QStringLiteral("fatura.compnota"), e, n), 2);
            QCOMPARE(env.countOf(QStringLiteral("fatura.comissao"), e, n), 1);
            QCOMPARE(env.countOf(QStringLiteral("fatura.duplicat"), e, n), 2);
            QCOMPARE(env.countOf(QStringLiteral("fatura.fichas"), e, n), 1);
            QVERIFY(!env.header(e, n)->logical(QStringLiteral("cancela")));
        }
        // The receivables and the stock exit through the hand-off, inside the cancellation.
        QCOMPARE(env.handoff.calls, (QStringList{QStringLiteral("titles S 1 10"), QStringLiteral("stock S 1 5")}));
        // The invoice left the list: the window shows the next one.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        // The outcome is still that of invoice 10, although the window has already moved on to 12.
        QVERIFY(w->lastOutcome()->done());
    }

    // The same cancellation with focus and Space alone. Posterior moves from 10 to 12 first, so 12
    // is the one cancelled; nothing follows it in the list, and the window falls back to 10.
    void byKeyboard()
    {
        canceltest::Env env;
        env.add(printed("10"));
        env.add(printed("12"));
        auto w = open();
        QVERIFY(w);
        // Tab reaches the buttons; Space presses them.
        QPushButton *next = w->button(QStringLiteral("Posterior"));
        // Focus is set by code below, which works even on a button that Tab skips, so the focus
        // policy needs this check of its own.
        QVERIFY(next->focusPolicy() & Qt::TabFocus);
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        QPushButton *cancel = w->button(QStringLiteral("Cancela"));
        QVERIFY(cancel->focusPolicy() & Qt::TabFocus);
        cancel->setFocus(Qt::TabFocusReason);
        env->messages().answers = {Answer::Yes};
        QTest::keyClick(cancel, Qt::Key_Space);
        QVERIFY(env.header(QStringLiteral("  1"), QStringLiteral("12"))->logical(QStringLiteral("cancela")));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    void neverPostedToStockAsksNoReversal()
    {
        canceltest::Env env;
        // Agent 0 and stock exit 0: there is no exit to reverse, so the hand-off is asked for the
        // titles only. Asking for the reversal of exit 0 would add a "stock" entry to the calls.
        env.add(printed("10", 0, 0));
        auto w = open();
        QVERIFY(w);
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QVERIFY(env.header(QStringLiteral("  1"), QStringLiteral("10"))->logical(QStringLiteral("cancela")));
        QCOMPARE(env.handoff.calls, QStringList{QStringLiteral("titles S 1 10")});
    }

    void answerOtherThanYesChangesNothing()
    {
        canceltest::Env env;
        env.add(printed("10"));
        auto w = open();
        QVERIFY(w);
        const QStringList before = env.snapshot();
        env->messages().answers = {Answer::No};
        click(w.get(), "Cancela");
        QCOMPARE(env.snapshot(), before);
        // The recorder keeps its calls in memory, so they are checked apart from the database
        // snapshot.
        QVERIFY(env.handoff.calls.isEmpty());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    // The first column chooses who refuses, the second is the reason given, which has to reach the
    // user. The rows refuse at different steps, so that each leaves different work to undo.
    void refusalAnywhereUndoesEverything_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("detail");
        QTest::newRow("receivables") << "titles" << "contas a receber fora do ar";
        QTest::newRow("stock reversal") << "stock" << "estoque recusou o estorno";
        QTest::newRow("header, the last write") << "header" << "cabeçalho recusado";
        QTest::newRow("bank slips") << "fichas" << "ficha presa";
    }
    // Each row makes one step refuse, compares the whole state with that before the click, then
    // lifts the refusal and cancels from the same window. The second half shows that a failed
    // attempt leaves neither the window nor the database unable to try again.
    void refusalAnywhereUndoesEverything()
    {
        QFETCH(QString, where);
        QFETCH(QString, detail);
        canceltest::Env env;
        env.add(printed("10"));
        env.add(printed("12"));
        auto w = open();
        QVERIFY(w);
        // The sibling systems refuse through the hand-off, the tables through a rule that returns
        // a non-empty text. A value other than the three named falls to the last branch, the
        // slips, so a new row in the data needs a branch here.
        if (where == u"titles")
            env.handoff.refuseTitles = detail;
        else if (where == u"stock")
            env.handoff.refuseStock = detail;
        else if (where == u"header")
            env.db().setUpdateRule(QStringLiteral("fatura.nota"),
                                   [detail](data::Database &, const data::Row &, const data::Row *) { return detail; });
        else
            env.db().setDeleteCheck(QStringLiteral("fatura.fichas"),
                                    [detail](data::Database &, const data::Row &) { return detail; });
        // Taken once the refusal is in place and before the click, so that any difference comes
        // from the attempt alone.
        const QStringList before = env.snapshot();
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(env.snapshot(), before);
        // Two messages: the question and the refusal.
        QCOMPARE(env->messages().shown.size(), 2);
        const QString text = env->messages().lastText();
        QVERIFY2(text.startsWith(QStringLiteral("A nota fiscal não foi cancelada: nada foi alterado.")), qPrintable(text));
        // The reason is carried from the hand-off or the rule to the text shown; without it the
        // user would know that it failed but not where.
        QVERIFY2(text.contains(detail), qPrintable(text));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção !!!"));
        // It stays in the list, shown, and can be cancelled once the refusal is gone.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // All four refusals are lifted whichever row is running, which saves a second set of
        // branches. An empty text is how both the hand-off and the rules say yes.
        env.handoff.refuseTitles.clear();
        env.handoff.refuseStock.clear();
        env.db().setUpdateRule(QStringLiteral("fatura.nota"),
                               [](data::Database &, const data::Row &, const data::Row *) { return QString(); });
        env.db().setDeleteCheck(QStringLiteral("fatura.fichas"), [](data::Database &, const data::Row &) { return QString(); });
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QVERIFY(env.header(QStringLiteral("  1"), QStringLiteral("10"))->logical(QStringLiteral("cancela")));
    }

    // The first click meets a row lock held by another process, the second finds it free. Both
    // come from the same window, so the refused attempt must leave invoice 10 shown.
    void lockedByAnotherStation()
    {
        canceltest::Env env;
        const qint64 id = env.add(printed("10"));
        env->setRedemono(QStringLiteral("R"));
        // The lock belongs to another process, as it would with a real second station, and lasts
        // until the helper is reset.
        fattest::HelperProcess other = env->holdRowLock(QStringLiteral("fatura.nota"), id);
        QVERIFY(other);
        auto w = open();
        QVERIFY(w);
        const QStringList before = env.snapshot();
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(env.snapshot(), before);
        // No call at all: the lock is tried before the sibling systems are asked for anything, so
        // there is nothing for them to take back.
        QVERIFY(env.handoff.calls.isEmpty());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        // A notice that goes by itself after ten seconds, not a question that waits for an answer.
        QCOMPARE(env->messages().shown.last().seconds, 10);
        QCOMPARE(env->messages().shown.last().kind, ui::RecordingMessages::Kind::Notice);
        // Ending the helper frees the row.
        other.reset();
        // Released elsewhere: the lock is taken, and given back after the cancellation.
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QVERIFY(env.header(QStringLiteral("  1"), QStringLiteral("10"))->logical(QStringLiteral("cancela")));
        // Another process can lock the row again only if the cancellation gave its own lock back.
        // The window is still open here, so closing it is not what frees the row.
        fattest::HelperProcess after = env->holdRowLock(QStringLiteral("fatura.nota"), id);
        QVERIFY(after);
    }

    // Two ways the invoice can stop being cancellable after it was shown. Each has its own text,
    // so the user learns whether the work is already done or the invoice is no longer there.
    void otherStationMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "cancel" << "Esta nota fiscal já foi cancelada em outra estação.";
        QTest::newRow("deleted") << "delete"
                                 << "Esta nota fiscal foi excluída ou alterada em outra estação e não pode ser cancelada.";
    }
    // The window opens first and the other station writes afterwards, so the list still offers
    // invoice 10. The cancellation must find the change in storage, leave the data alone and move
    // on.
    void otherStationMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        canceltest::Env env;
        const qint64 id = env.add(printed("10"));
        env.add(printed("12"));
        auto w = open();
        QVERIFY(w);
        {
            // The block ends the second connection before the window starts its own work, so this
            // is a test of stale data and not of locks.
            auto other = canceltest::secondStation(env);
            data::Table nota = other->table(QStringLiteral("fatura.nota"));
            if (change == u"cancel") {
                data::Row r;
                r.setId(id);
                r.set(QStringLiteral("cancela"), true);
                QVERIFY(nota.update(r).ok());
            } else {
                QVERIFY(nota.remove(id).ok());
            }
        }
        // Taken after the other station's change: what must stay the same is the state that
        // station left, not the one first shown.
        const QStringList before = env.snapshot();
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(env.snapshot(), before);
        QVERIFY(env.handoff.calls.isEmpty());
        QCOMPARE(env->messages().lastText(), message);
        // The window goes on to the next invoice of the list.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
    }

    // The window has agent 7 and stock exit 5 in its boxes when storage already says 8 and 9.
    // Cancelling from the boxes would send "stock S 1 5" and look for the commission of the wrong
    // agent; the calls must say 9 and the commission of agent 8 must go.
    void changedElsewhereCancelsWhatIsStored()
    {
        canceltest::Env env;
        const qint64 id = env.add(printed("10", 7, 5));
        auto w = open();
        QVERIFY(w);
        {
            // Another station moved the invoice to agent 8 and stock exit 9 since it was shown.
            auto other = canceltest::secondStation(env);
            // The row holds only its id and the two fields to change. The others keep their
            // values, as "titles S 1 10" shows later.
            data::Row r;
            r.setId(id);
            r.set(QStringLiteral("vend"), dec(8));
            r.set(QStringLiteral("nsaida"), dec(9));
            QVERIFY(other->table(QStringLiteral("fatura.nota")).update(r).ok());
            data::Table comissao = other->table(QStringLiteral("fatura.comissao"));
            // The only invoice has one agent, so the first commission row is its own.
            data::Row c = *comissao.first();
            c.set(QStringLiteral("vend"), dec(8));
            QVERIFY(comissao.update(c).ok());
        }
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(env.handoff.calls, (QStringList{QStringLiteral("titles S 1 10"), QStringLiteral("stock S 1 9")}));
        // Counted over the whole table, so a row left under either agent would show.
        QCOMPARE(env.count(QStringLiteral("fatura.comissao")), 0);
        QCOMPARE(env.header(QStringLiteral("  1"), QStringLiteral("10"))->decimal(QStringLiteral("vend")).toInteger(), 8);
    }

    // Follows the list down to nothing: from 12 back to 10, then to an empty window. The window is
    // not closed by the cancellation that empties it but by its next activation.
    void lastAndOnlyInvoice()
    {
        canceltest::Env env;
        env.add(printed("10"));
        env.add(printed("12"));
        auto w = open();
        QVERIFY(w);
        // Goes to the end of the list, so that there is no next invoice to move to after
        // cancelling.
        w->ultimo();
        QCOMPARE(shownNumber(w.get()), QStringLiteral("12"));
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        // The last one cancelled: the one before it.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        // The only one left cancelled: the window stays open with none, Cancela does nothing.
        QVERIFY(!w->hasCurrent());
        // It stays visible with empty boxes and no items.
        QVERIFY(w->isVisible());
        QCOMPARE(shownNumber(w.get()), QString());
        QCOMPARE(w->itemModel()->rowCount(), 0);
        // Drops the earlier questions, so that the check after the call sees only what that call
        // shows.
        env->messages().clear();
        // Called directly, because click() fails the test on a button that is disabled.
        w->cancela();
        QVERIFY(env->messages().shown.isEmpty());
        // The next activation closes it with the message.
        QPointer<Cancelanf> alive(w.release());
        // The rule answers false and the window then deletes itself. The unique_ptr had to release
        // it first, or it would be deleted twice; the QPointer becomes null when it goes.
        QVERIFY(!alive->activationRule());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Não existem notas fiscais emitidas."));
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        // The deletion comes through the event loop, so the check has to wait for it.
        QTRY_VERIFY(!alive);
    }

    // Each of the four invoices misses one condition: not printed, already cancelled, incoming, or
    // of a company that is not selected. A list that forgot any one of the conditions would find
    // an invoice and stay open.
    void nothingToCancelAtOpening()
    {
        canceltest::Env env;
        Sample unprinted = printed("10");
        unprinted.impressa = false;
        env.add(unprinted);
        Sample cancelled = printed("11");
        cancelled.cancela = true;
        env.add(cancelled);
        Sample incoming = printed("12");
        incoming.entsaida = QStringLiteral("E");
        env.add(incoming);
        Sample other = printed("13");
        other.empr = QStringLiteral("  2");
        env.add(other);
        // Not made by open(), which expects a window that stays. This one deletes itself, so no
        // smart pointer may own it.
        auto *w = new Cancelanf;
        QPointer<Cancelanf> alive(w);
        w->openWork();
        // Between loading and showing, the window already holds the menu bar and the session flag.
        // The checks at the end are therefore about giving them back and not about values that
        // never changed.
        QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        QVERIFY(ui::Session::instance().temnota());
        // Showing it activates it, and the activation finds the list empty.
        w->show();
        QTRY_VERIFY(!alive);
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Não existem notas fiscais emitidas.")});
        QCOMPARE(env->messages().shown.last().icon, ui::Messages::Icon::Critical);
        // Closing on its own must undo what opening did, or the user would be left with a main
        // window whose menu does not answer.
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
        QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
        QVERIFY(!ui::Session::instance().temnota());
    }

    // Creates the window by name through the registry, then takes the right from the user and
    // tries again.
    void openedByItsMenuNameWithTheRight()
    {
        canceltest::Env env;
        env.add(printed("10"));
        shell::WindowRegistry registry;
        registerCancellationWindows(registry);
        for (const char *name : {"cancelanf", "emitidas", "pesqcanc", "rnotcanc"})
            QVERIFY2(registry.contains(QString::fromLatin1(name)), name);
        QVERIFY(!registry.contains(QStringLiteral("cancelad")));
        std::unique_ptr<ui::WorkWindow> w(registry.create(QStringLiteral("cancelanf"), nullptr));
        QVERIFY(qobject_cast<Cancelanf *>(w.get()));
        // Closed before the right is taken away, so that the second part starts with no window
        // open.
        w.reset();
        // Without the invoices right the window does not open, whatever opens it.
        data::Table senhas = env.db().table(QStringLiteral("fatura.senhas"));
        // The fixture's user, who has the invoices right until the next line.
        data::Row user = *senhas.first();
        user.set(QStringLiteral("notas"), false);
        QVERIFY(senhas.update(user).ok());
        env->messages().clear();
        // The user does not log in again, so the change in the table must be enough to refuse. A
        // refusal is a null result and a message, and rnotcanc, registered above, is not tried
        // here.
        for (const char *name : {"cancelanf", "emitidas", "pesqcanc"})
            QVERIFY2(!registry.create(QString::fromLatin1(name), nullptr), name);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Usuário sem permissão para acessar as notas fiscais."));
    }

    // The name box must follow the move from invoice 10 to 12. If only the number were refreshed,
    // it would still show customer 1. The code is padded to six places, so 1 is shown as five
    // spaces and the digit.
    void namesOfTheInvoiceMovedTo()
    {
        canceltest::Env env;
        env.addCustomer(1, QStringLiteral("Cliente Um"));
        env.addCustomer(2, QStringLiteral("Cliente Dois"));
        Sample a = printed("10");
        a.clie = 1;
        env.add(a);
        Sample b = printed("12");
        b.clie = 2;
        env.add(b);
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->box(QStringLiteral("Tcliente"))->text(), QStringLiteral("     1 - Cliente Um"));
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Cancela");
        QCOMPARE(w->box(QStringLiteral("Tcliente"))->text(), QStringLiteral("     2 - Cliente Dois"));
        // Amounts with the Brazilian marks of the window's own locale.
        QCOMPARE(w->box(QStringLiteral("Ttotnota"))->text(), QStringLiteral("150,00"));
        // The comma belongs to the window: the program's default locale must still be the
        // system's, or numbers elsewhere would change with it.
        QCOMPARE(QLocale().decimalPoint(), QLocale::system().decimalPoint());
    }
};

// Supplies main. The .moc file is included after it because the class with Q_OBJECT is declared in
// a .cpp.
FAT_WINDOW_TEST_MAIN(TestCancelanf)
#include "tst_cancelanf.moc"
