// The outgoing invoice window driven as the user does: states, include, save, undo, delete,
// moves, the company bar, locks of another station and commits the database refuses.
#include "documents/installmentcontext.h"
#include "pnota_fixture.h"
#include "ui/partnersearch.h"
#include "ui/session.h"
#include "data/refreshtimer.h"
#include "ui/gridmodel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace fat;
using fat::invoices_out::Pnota;
using fat::ui::RecordingMessages;
using pnotat::click;
using pnotat::dec;

namespace {

// The name is the button's Latin-1 identifier in the window, and the result of button() is used at
// once, so only pass a name the window has.
bool enabled(Pnota *w, const char *name) { return w->button(QString::fromLatin1(name))->isEnabled(); }
QString tip(Pnota *w, const char *name) { return w->button(QString::fromLatin1(name))->toolTip(); }
// Stored numbers are padded on the left to ten characters, so the trim lets tests compare with
// plain "10". With nothing shown it gives an empty string, so a comparison fails instead of
// crashing.
QString shownNumber(Pnota *w) { return w->shown() ? w->shown()->nota.nota.trimmed() : QString(); }

// A row lock taken by the window's own helper process.
struct Locked
{
    fattest::HelperProcess p;
};

} // namespace

// The slots build their Env before the window, and since locals are destroyed in reverse order the
// window goes away while its database still exists. A failing QVERIFY or QCOMPARE returns from the
// slot, and the unique_ptr then still frees the window. Keep that order when adding a test.
class TestPnota : public QObject
{
    Q_OBJECT
private slots:
    void emptyListOnlyIncludeAndClose()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w);
        QVERIFY(!w->hasCurrent());
        QVERIFY(enabled(w.get(), "IncluirSalvar"));
        QVERIFY(enabled(w.get(), "Final"));
        for (const char *b : {"AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo"})
            QVERIFY2(!enabled(w.get(), b), b);
        // The session flag follows the window being open. It is read again right after close(),
        // while w still owns the object, so closing must clear it without waiting for destruction.
        QVERIFY(ui::Session::instance().temnota());
        w->close();
        QVERIFY(!ui::Session::instance().temnota());
    }

    // Two buttons change their role with the state. While browsing, IncluirSalvar includes and
    // AlterarDesistir starts an edit; during an edit or inclusion the same buttons save and undo.
    // The other tests depend on this when they click one name twice, so the tooltips are checked
    // in both states.
    void statesAndTooltips()
    {
        pnotat::Env env;
        env.addInvoice("10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        QCOMPARE(tip(w.get(), "IncluirSalvar"), QStringLiteral("Inclui nova Nota fiscal"));
        QCOMPARE(tip(w.get(), "AlterarDesistir"), QStringLiteral("Altera esta Nota fiscal"));
        QCOMPARE(tip(w.get(), "Excluir"), QStringLiteral("Exclui esta Nota fiscal"));
        QCOMPARE(tip(w.get(), "Anterior"), QStringLiteral("Nota fiscal anterior"));
        QCOMPARE(tip(w.get(), "Posterior"), QStringLiteral("Nota fiscal posterior"));
        QCOMPARE(tip(w.get(), "Primeiro"), QStringLiteral("Primeira Nota fiscal"));
        QCOMPARE(tip(w.get(), "Ultimo"), QStringLiteral("Última Nota fiscal"));
        QCOMPARE(tip(w.get(), "Final"), QStringLiteral("Fecha esta janela"));

        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QCOMPARE(tip(w.get(), "IncluirSalvar"), QStringLiteral("Grava Nota fiscal"));
        QCOMPARE(tip(w.get(), "AlterarDesistir"), QStringLiteral("Desiste"));
        for (const char *b : {"Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo", "Final", "Altera_Item"})
            QVERIFY2(!enabled(w.get(), b), b);
        // Close only while browsing.
        w->final();
        // final() was called directly because the disabled button would swallow a click. The
        // window has to refuse by itself and stay visible.
        QVERIFY(w->isVisible());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QVERIFY(enabled(w.get(), "Final"));
    }

    void includeWithItsDefaults()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Taken before the click, so that the departure time the window fills in can be compared
        // with it.
        const QTime before = QTime::currentTime();
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        const documents::Nota &n = w->shown()->nota;
        // Company codes are padded on the left to three characters. Keys in these tests use the
        // same form, and "1" without the spaces would not compare equal.
        QCOMPARE(n.empr, QStringLiteral("  1"));
        QCOMPARE(n.emissao, QDate::currentDate());
        QCOMPARE(n.dsaida, QDate::currentDate());
        const QTime at = QTime::fromString(n.hsaida, QStringLiteral("HH:mm:ss"));
        QVERIFY(at.isValid());
        // If the second changes during the click, for example 14:30:05 before and 14:30:06 in the
        // field, secsTo gives -1, hence the absolute value. Two seconds leave room for a slow
        // machine.
        QVERIFY(qAbs(at.secsTo(before)) <= 2);
        QCOMPARE(n.rfret, 1);
        QCOMPARE(n.entsaida, QStringLiteral("S"));
        QCOMPARE(n.cancela, false);
        QCOMPARE(n.origem, QStringLiteral("pnota"));
        QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("Emitente1"))->isChecked());
        QCOMPARE(w->box(QStringLiteral("Thsaida"))->text(), n.hsaida);
        // The work list shows instead of the stored lines; the number box takes typing.
        QCOMPARE(w->findChild<QStackedWidget *>()->currentWidget(), static_cast<QWidget *>(w->grid2()));
        QVERIFY(!w->box(QStringLiteral("Tnota"))->isReadOnly());
        QVERIFY(w->box(QStringLiteral("Tnota"))->hasFocus());
        for (const char *b : {"Excluir", "Anterior", "Final", "Altera_Item", "Deleta_item"})
            QVERIFY2(!enabled(w.get(), b), b);
    }

    // An empty message marks the row whose save must succeed; the other rows give the exact text
    // of the refusal. Number 22 exists only as an incoming invoice, so it is still free for an
    // outgoing one.
    void presalvaRefusesTheNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "" << "Nota Fiscal nº - não informada.";
        QTest::newRow("printed") << "20" << "Nota fiscal 20 já cadastrada.";
        QTest::newRow("cancelled") << "21" << "Nota fiscal 21 já cadastrada.";
        QTest::newRow("incoming") << "22" << "";
    }
    void presalvaRefusesTheNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        pnotat::Env env;
        env.addInvoice("10");
        pnotat::InvoiceSpec s;
        s.nota = "20";
        s.impressa = true;
        env.addInvoice(s);
        s.nota = "21";
        // The same spec is reused, so the flag of the invoice before has to be put back. That way
        // 20 is only printed, 21 only cancelled, and 22 neither of them but incoming, and each row
        // tests a single cause.
        s.impressa = false;
        s.cancela = true;
        env.addInvoice(s);
        s.nota = "22";
        s.cancela = false;
        s.entsaida = "E";
        s.origem = "pnotaent";
        env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Four invoices are stored at this point (10, 20, 21 and 22). An accepted save makes five,
        // a refused one leaves four.
        const qint64 before = env.count("fatura.nota");
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), typed);
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        // Clears whatever opening the window or leaving the box may have reported, so the count of
        // one below covers the save alone.
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        if (message.isEmpty()) {
            QVERIFY(w->browsing());
            QCOMPARE(env.count("fatura.nota"), before + 1);
            QCOMPARE(shownNumber(w.get()), typed);
            // The save pads the typed number to ten characters: "22" is stored as eight spaces
            // followed by "22".
            QCOMPARE(w->shown()->nota.nota, typed.rightJustified(10, u' '));
        } else {
            QVERIFY(w->incluindo());
            // The check is run once more before the messages are counted. As exactly one message
            // is expected afterwards, tudo_ok() must answer false without showing anything itself.
            QVERIFY(!w->tudo_ok());
            QCOMPARE(env->messages().shown.size(), 1);
            QCOMPARE(env->messages().shown[0].title, QStringLiteral("Atenção ..."));
            QCOMPARE(env->messages().shown[0].icon, ui::Messages::Icon::Critical);
            QCOMPARE(env->messages().lastText(), message);
            QVERIFY(w->box(QStringLiteral("Tnota"))->hasFocus());
            QCOMPARE(env.count("fatura.nota"), before);
            // The list and its current invoice are as they were after the undo.
            click(w.get(), "AlterarDesistir");
            QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        }
    }

    void saveEditUndoAndTheLines()
    {
        pnotat::Env env;
        for (const char *m : {"MAT1", "MAT2", "MAT3"})
            env.addMaterial(QString::fromLatin1(m), QString::fromLatin1(m), QStringLiteral("UN"));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "55");
        // Typed with a single leading space. Leaving the box aligns it to ten characters, nine
        // spaces and the 5, and that same text must reach the table.
        pnotat::typeInto(w->box(QStringLiteral("Tserie")), " 5");
        pnotat::leave(w->box(QStringLiteral("Tserie")));
        QCOMPARE(w->box(QStringLiteral("Tserie"))->text(), QStringLiteral("         5"));
        // Only the digits are typed; the saved row must hold them as 14:30:05.
        pnotat::typeInto(w->box(QStringLiteral("Thsaida")), "143005");
        pnotat::leave(w->box(QStringLiteral("Thsaida")));
        // A line typed into the work list.
        ui::WorkListModel *work = w->workList();
        // Column 0 takes the item code. setData returns false when a cell is refused, so its
        // result is checked here and not only through the missing line later.
        QVERIFY(work->setData(work->index(0, 0), QStringLiteral("MAT1")));
        QVERIFY(work->setData(work->index(0, 1), QStringLiteral("Material um")));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QList<data::Row> notas = env->rows("fatura.nota");
        QCOMPARE(notas.size(), 1);
        QCOMPARE(notas[0].text("serie"), QStringLiteral("         5"));
        QCOMPARE(notas[0].text("hsaida"), QStringLiteral("14:30:05"));
        QCOMPARE(notas[0].text("origem"), QStringLiteral("pnota"));
        QList<data::Row> lines = env->rows("fatura.compnota");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].text("item"), QStringLiteral("MAT1"));
        // The direction was never typed into the line; it has to match the header's.
        QCOMPARE(lines[0].text("entsaida"), QStringLiteral("S"));
        QCOMPARE(w->storedList()->rows().size(), 1);
        // The stack shows grid2, the work list, during an inclusion and must be back on grid1, the
        // stored lines, once the save is done.
        QCOMPARE(w->findChild<QStackedWidget *>()->currentWidget(), static_cast<QWidget *>(w->grid1()));

        // A header edit keeps the stored lines; an undo leaves the stored header.
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        // A click in a header box while browsing starts the edit by itself, without the
        // AlterarDesistir button. The second edit below starts with the button, so both ways are
        // covered.
        QVERIFY(w->alterando());
        pnotat::typeInto(w->box(QStringLiteral("Tmarca")), "XYZ");
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows("fatura.nota")[0].text("marca"), QString());
        // QString treats null and empty as equal, so this passes whether the column was never set
        // or holds an empty text.
        QCOMPARE(w->box(QStringLiteral("Tmarca"))->text(), QString());
        click(w.get(), "AlterarDesistir");
        pnotat::typeInto(w->box(QStringLiteral("Tmarca")), "ABC");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota")[0].text("marca"), QStringLiteral("ABC"));
        // One line was saved with the inclusion, and a header save must neither drop it nor write
        // it a second time.
        QCOMPARE(env.count("fatura.compnota"), 1);
    }

    // Undoing an inclusion leaves no header, no line and no title under its number.
    void undoOfAnInclusionLeavesNoTrace()
    {
        pnotat::Env env;
        for (const char *m : {"MAT1", "MAT2", "MAT3"})
            env.addMaterial(QString::fromLatin1(m), QString::fromLatin1(m), QStringLiteral("UN"));
        const qint64 first = env.addInvoice("10");
        // A titles dialog making one under the typed number, as the installment dialogs do.
        documents::registerInstallmentDialog(
            documents::InstallmentDialog::Pduplica, [](documents::InstallmentContext &c, QWidget *parent) {
                // The title is handed over while the dialog is being created, so the test needs no
                // input in it. It carries the company and number of the invoice being included,
                // taken from the context.
                documents::Title t;
                t.empr = c.invoice().empr;
                t.nota = c.invoice().nota;
                c.setTitles(documents::TitleKind::Duplicata, {t});
                // The count is set together with the titles and is expected in the window's own
                // invoice further down, so the context works on the inclusion in progress and not
                // on a copy.
                c.setNparc(1);
                return new QWidget(parent, Qt::Window);
            });
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Only the Pduplica dialog was registered above, so the button of the other kind of title
        // is expected to be disabled.
        QVERIFY(enabled(w.get(), "Tduplicat"));
        QVERIFY(!enabled(w.get(), "Tfichas"));
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "77");
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        QVERIFY(w->workList()->setData(w->workList()->index(0, 0), QStringLiteral("MAT1")));
        click(w.get(), "Tduplicat");
        QCOMPARE(w->titlesOf(documents::TitleKind::Duplicata).size(), 1);
        QCOMPARE(env.count("fatura.duplicat"), 0); // the inclusion's until its save
        QCOMPARE(w->shown()->nota.nparc, 1);
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        // Only invoice 10, stored before the window opened, remains; 77 was never written.
        QCOMPARE(env.count("fatura.nota"), 1);
        QCOMPARE(env.count("fatura.compnota"), 0);
        QCOMPARE(env.count("fatura.duplicat"), 0);
        QCOMPARE(env.count("fatura.fichas"), 0);
        // Compared by id and not by number, so the window must return to the very row it showed
        // before the inclusion.
        QCOMPARE(w->shown()->id, first);
        // The number can be typed during an inclusion only, so the undo has to lock the box again.
        QVERIFY(w->box(QStringLiteral("Tnota"))->isReadOnly());
    }

    void undoWhenTheFormerRowWasDeletedElsewhere()
    {
        pnotat::Env env;
        env.addInvoice("10");
        const qint64 second = env.addInvoice("20");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Ultimo");
        QCOMPARE(w->shown()->id, second);
        click(w.get(), "IncluirSalvar");
        // Removed through a separate store while the window is in its inclusion, so the window
        // cannot know that the row it means to return to is gone. The key is company, direction
        // and number, and the number must be aligned as it is stored.
        documents::InvoiceStore(env.db()).remove({"  1", "S", documents::alignedNumber("20")});
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção"));
        QVERIFY(env->messages().lastText().startsWith("O registro posicionado anteriormente foi deletado"));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    void deleteAsksAndMoves()
    {
        pnotat::Env env;
        pnotat::InvoiceSpec s;
        for (const char *n : {"10", "20", "30"}) {
            s.nota = QString::fromLatin1(n);
            s.lines = 2;
            env.addInvoice(s);
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        // The answer has to be ready before the click, because the question is put and answered
        // while the click is still being handled. It is set afresh for the deletions that follow.
        env->messages().answers = {ui::Messages::Answer::No};
        click(w.get(), "Excluir");
        // A copy, so it stays valid when later messages are added to the list.
        const RecordingMessages::Entry q = env->messages().shown.last();
        QCOMPARE(q.kind, RecordingMessages::Kind::Question);
        QCOMPARE(q.text, QStringLiteral("Confirma exclusão - Nota fiscal: 20 e todos os seus itens"));
        QCOMPARE(q.title, QStringLiteral("Atenção !!!"));
        // With No as the default, pressing Enter without reading deletes nothing.
        QCOMPARE(q.defaultAnswer, ui::Messages::Answer::No);
        QCOMPARE(env.count("fatura.nota"), 3);

        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 2);
        // Three invoices with two lines each make six lines; deleting invoice 20 takes its two and
        // leaves four.
        QCOMPARE(env.count("fatura.compnota"), 4);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30")); // the next one
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10")); // at the end, the last one
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QVERIFY(!w->hasCurrent());
        QCOMPARE(env.count("fatura.compnota"), 0);
        QVERIFY(!enabled(w.get(), "Excluir"));
    }

    void movesWithNoticesAtBothEnds()
    {
        pnotat::Env env;
        // Stored out of order on purpose: the window must go by number, so 10 comes first although
        // 30 was stored first.
        for (const char *n : {"30", "10", "20"})
            env.addInvoice(QString::fromLatin1(n));
        // Number 40 would be the last one if it were listed, which makes it visible at the end of
        // the moves whether printed invoices are left out.
        pnotat::InvoiceSpec printed;
        printed.nota = "40";
        printed.impressa = true;
        env.addInvoice(printed);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        env->messages().clear();
        click(w.get(), "Anterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // Moving before the first invoice keeps the position and gives exactly one passing notice,
        // shown for two seconds, not a question or an error.
        QCOMPARE(env->messages().shown.size(), 1);
        QCOMPARE(env->messages().shown[0].kind, RecordingMessages::Kind::Notice);
        QCOMPARE(env->messages().shown[0].text, QStringLiteral("Início - Nota fiscal"));
        QCOMPARE(env->messages().shown[0].seconds, 2);
        click(w.get(), "Posterior");
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        env->messages().clear();
        click(w.get(), "Posterior");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30")); // the printed one is not listed
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Nota fiscal"));
        click(w.get(), "Primeiro");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        click(w.get(), "Ultimo");
        QCOMPARE(shownNumber(w.get()), QStringLiteral("30"));
        // Keyboard: Tab reaches the command buttons, Space presses them.
        w->button(QStringLiteral("Anterior"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->button(QStringLiteral("Anterior")), Qt::Key_Space);
        // The window stood on 30, so one press of Anterior gives 20. This proves that the key
        // reached the button and was not taken by another control.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
    }

    void companyBarMovesToTheNewCompanysFirst()
    {
        pnotat::Env env;
        env.addInvoice("10");
        pnotat::InvoiceSpec s;
        s.empr = "  2";
        // 80 is stored before 70, so landing on 70 shows that the first by number is chosen and
        // not the first stored.
        for (const char *n : {"80", "70"}) {
            s.nota = QString::fromLatin1(n);
            env.addInvoice(s);
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
        // The session is switched first: companyChosen() takes no argument, so the new company has
        // to be in the session when it runs.
        ui::Session::instance().selectCompany("  2");
        w->companyChosen();
        QCOMPARE(w->shown()->nota.empr, QStringLiteral("  2"));
        QCOMPARE(shownNumber(w.get()), QStringLiteral("70"));
        QCOMPARE(w->box(QStringLiteral("Tempresa"))->text(), QStringLiteral("Empresa Dois"));
        click(w.get(), "Posterior");
        // The moves stay within the chosen company: after 70 comes its 80, not company 1's invoice
        // 10.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("80"));
        click(w.get(), "IncluirSalvar");
        // An inclusion takes the company chosen at that moment, not the one the window was opened
        // with.
        QCOMPARE(w->shown()->nota.empr, QStringLiteral("  2"));
    }

    void lockHeldByAnotherStation()
    {
        pnotat::Env env;
        const qint64 id = env.addInvoice("10");
        env->setRedemono("R");
        // A separate process holds the row for as long as this object lives. It is taken before
        // the window opens, which also shows that a locked invoice can still be opened and viewed.
        fattest::HelperProcess other = env->holdRowLock("fatura.nota", id);
        // An empty handle means the lock was not obtained, and the refusals below would then prove
        // nothing.
        QVERIFY(other);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        env->messages().clear();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env->messages().shown.last().seconds, 10);
        // A click in a header box is refused as well.
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->browsing());
        env->messages().clear();
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().shown.size(), 1); // no question
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env.count("fatura.nota"), 1);
        // Ends the other process's hold, so the same click that was refused above must now start
        // the edit.
        other.reset();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        // Entering the header's boxes during the edit keeps the lock the edit took.
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->alterando());
        fattest::HelperProcess again = env->holdRowLock("fatura.nota", id);
        // Here failure is the expected result: the edit holds the row, so the helper cannot get
        // it. Had the click in the box released the lock, this would succeed.
        QVERIFY(!again);
        click(w.get(), "AlterarDesistir");
        again = env->holdRowLock("fatura.nota", id); // released by the undo
        QVERIFY(again);
    }

    // Another station's change to the invoice shown shows at the next re-read; an invoice
    // printed elsewhere leaves the list.
    void otherStationsChangesShow()
    {
        pnotat::Env env;
        const qint64 first = env.addInvoice("10");
        env.addInvoice("20");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Written straight to the table, past the window and its store, so the window can learn of
        // it only by reading again.
        data::Table nota = env.db().table("fatura.nota");
        data::Row change;
        // The row carries the id and just the changed field, so the update touches nothing else in
        // the invoice.
        change.setId(first);
        change.set("marca", "OUTRA");
        QVERIFY(nota.update(change).ok());
        // The signal is emitted by hand so the test need not wait for the timer. The check on the
        // next line relies on the window having read again by the time emit returns.
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box(QStringLiteral("Tmarca"))->text(), QStringLiteral("OUTRA"));
        change.set("impressa", true);
        QVERIFY(nota.update(change).ok());
        emit data::RefreshTimer::instance().refresh();
        // Once printed, invoice 10 is no longer in the list, so the window must move on to the one
        // that is left.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        // Nothing is re-read into an edit.
        click(w.get(), "AlterarDesistir");
        pnotat::typeInto(w->box(QStringLiteral("Tmarca")), "MINHA");
        emit data::RefreshTimer::instance().refresh();
        QCOMPARE(w->box(QStringLiteral("Tmarca"))->text(), QStringLiteral("MINHA"));
    }

    void refusedCommitWritesNothing()
    {
        pnotat::Env env;
        for (const char *m : {"MAT1", "MAT2", "MAT3"})
            env.addMaterial(QString::fromLatin1(m), QString::fromLatin1(m), QStringLiteral("UN"));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // A dependant of the save refuses, after the header and lines were written.
        w->store().addSaveStep([](data::Database &, const documents::Invoice &, const std::optional<documents::Nota> &) {
            // The text given here must come back to the user as the second line of the message,
            // below the fixed sentence saying the record cannot be saved.
            return data::WriteResult::refused(data::WriteResult::Kind::Other, QStringLiteral("recusado"));
        });
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "90");
        QVERIFY(w->workList()->setData(w->workList()->index(0, 0), QStringLiteral("MAT1")));
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().shown.size(), 1);
        QCOMPARE(env->messages().lastText(), QStringLiteral("Este registro não pode ser gravado.\nrecusado"));
        // The header and its lines stand or fall with the steps added to the save: when one
        // refuses, what was already written must be taken back.
        QCOMPARE(env.count("fatura.nota"), 0);
        QCOMPARE(env.count("fatura.compnota"), 0);
        // The typed invoice stays to be mended or undone.
        QVERIFY(w->incluindo());
        QCOMPARE(w->box(QStringLiteral("Tnota"))->text().trimmed(), QStringLiteral("90"));
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.count("fatura.nota"), 0);
    }

    void refusedDeleteKeepsTheInvoice()
    {
        pnotat::Env env;
        pnotat::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        w->store().addDeleteStep([](data::Database &, const documents::Invoice &) {
            // The step refuses after the user has answered Yes, so this covers a deletion stopped
            // by the store and not one the user declined.
            return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, QStringLiteral("preso"));
        });
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        // The refusal says why.
        QCOMPARE(env->messages().lastText(), QStringLiteral("Este registro não pode ser excluido.\npreso"));
        QCOMPARE(env.count("fatura.nota"), 1);
        // Both lines must survive along with the header; an invoice left without its items would
        // be worse than the refused deletion.
        QCOMPARE(env.count("fatura.compnota"), 2);
        QCOMPARE(shownNumber(w.get()), QStringLiteral("10"));
    }

    void deleteOfAnInvoiceAnotherStationDeleted()
    {
        pnotat::Env env;
        env.addInvoice("10");
        env.addInvoice("20");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Done after the window has opened, so the window still shows invoice 10 although its row
        // no longer exists.
        QVERIFY(documents::InvoiceStore(env.db()).remove({"  1", "S", documents::alignedNumber("10")}).ok());
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Excluir");
        // Said in the user's words, not as a failed write.
        QVERIFY(env->messages().lastText().endsWith(documents::InvoiceStore::staleText()));
        // The deletion failed, yet the window must not stay on a row that is gone: it moves to 20,
        // which remains stored.
        QCOMPARE(shownNumber(w.get()), QStringLiteral("20"));
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    // Another window's invoice is listed but only viewed.
    void anotherWindowsInvoiceIsReadOnly()
    {
        pnotat::Env env;
        pnotat::InvoiceSpec s;
        s.nota = "10";
        // Inclusions made in this window store "pnota" as their origin. Any other value, as here,
        // marks the invoice as belonging elsewhere.
        s.origem = "pnotaped";
        env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w->foreignInvoice());
        QVERIFY(!enabled(w.get(), "AlterarDesistir"));
        QVERIFY(!enabled(w.get(), "Excluir"));
        QVERIFY(!enabled(w.get(), "Altera_Item"));
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->browsing());
        QVERIFY(env->messages().lastText().contains("outra janela"));
        // Calls the button handler directly, since a disabled button ignores clicks. The invoice
        // must still be stored afterwards, so the protection cannot rest on the buttons alone.
        w->oitoBotoes(3);
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    // The two item buttons also change their role: the first click on Altera_Item opens the stored
    // lines for editing, the second saves them, and Deleta_item in between cancels.
    void itemListEditOfAStoredInvoice()
    {
        pnotat::Env env;
        for (const char *m : {"MAT1", "MAT2", "MAT3"})
            env.addMaterial(QString::fromLatin1(m), QString::fromLatin1(m), QStringLiteral("UN"));
        pnotat::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        env.addInvoice(s);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(!enabled(w.get(), "Final"));
        QVERIFY(!enabled(w.get(), "IncluirSalvar"));
        // The two stored lines fill rows 0 and 1 of the work list, so row 2 is the first free one
        // and takes the new item.
        QCOMPARE(w->workList()->row(1).text("item"), QStringLiteral("MAT2"));
        QVERIFY(w->workList()->setData(w->workList()->index(2, 0), QStringLiteral("MAT3")));
        click(w.get(), "Deleta_item"); // cancel: nothing written
        // The third line existed only in the work list, so cancelling leaves the two stored ones.
        QCOMPARE(env.count("fatura.compnota"), 2);
        click(w.get(), "Altera_Item");
        QVERIFY(w->workList()->setData(w->workList()->index(2, 0), QStringLiteral("MAT3")));
        click(w.get(), "Altera_Item");
        QVERIFY(w->browsing());
        QCOMPARE(env.count("fatura.compnota"), 3);
        // The grid of stored lines has to be read again after the save; otherwise it would go on
        // showing two.
        QCOMPARE(w->storedList()->rows().size(), 3);
    }

    void workListHoldsAtMostNproduto()
    {
        pnotat::Env env;
        data::Table partnota = env.db().table("fatura.partnota");
        std::optional<data::Row> p = partnota.first();
        // The parameters may or may not have a row already. Changing the existing one avoids a
        // second row, of which first() might return the wrong one. This is done before the window
        // opens, so the limit is in place for the inclusion.
        if (p) {
            p->set("nproduto", dec(3));
            QVERIFY(partnota.update(*p).ok());
        } else {
            env->insert("fatura.partnota", {{"nproduto", dec(3)}});
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        // Nothing has been typed yet, so the three rows are blank ones offered from the start: the
        // limit sets the size of the list, not only how far it may grow.
        QCOMPARE(w->workList()->rowCount(), 3);
        QCOMPARE(w->items().size(), 3);
    }
};

// The test class is declared in a source file and uses Q_OBJECT, so its moc output has to be
// included after it; without that include the program does not link.
FAT_WINDOW_TEST_MAIN(TestPnota)
#include "tst_pnota.moc"
