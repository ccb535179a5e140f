// The installment dialogs opened from a real outgoing invoice window, driven by keyboard and
// mouse: what they write into the header and the titles, what goes with a save or an undo,
// and what another station sees meanwhile.
#include "data/table.h"
#include "documents/installmentcontext.h"
#include "documents/titles.h"
#include "pnota_fixture.h"
#include "titles/installmentdialog.h"
#include "titles/pduplica.h"
#include "titles/pfichas.h"
#include "ui/gridmodel.h"

#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace fat;
using namespace fat::documents;
using fat::invoices_out::Pnota;
using pnotat::click;

namespace {

// The result is dereferenced at once, so the text must be a valid number with a point as decimal
// separator, such as "250.35".
Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
// Due dates are counted from this day: 30 days give 7 June 2024, 45 give 22 June, 60 give 7 July
// and 90 give 6 August.
const QDate Emissao(2024, 5, 8); // a Wednesday

// The number is aligned as in the stored invoice: "10" becomes eight spaces and "10". An unaligned
// number would match neither the tables nor the edit that titlesOf compares it with.
TitlesKey keyOf(const char *nota) { return {QStringLiteral("  1"), alignedNumber(QString::fromLatin1(nota))}; }

// The defaults are three installments 30 days apart on a total of 100.00, without a bank. A test
// overrides just the terms it is about.
struct Terms
{
    int nparc = 3;
    int ndias = 30;
    int modopag = 1;
    int banc = 0;
    const char *total = "100.00";
};

// A stored invoice of company 1 with its installment terms.
qint64 addInvoice(pnotat::Env &env, const char *nota, const Terms &t = {})
{
    Invoice inv;
    inv.nota = newNota(QStringLiteral("  1"), Saida, QStringLiteral("pnota"));
    inv.nota.nota = alignedNumber(QString::fromLatin1(nota));
    inv.nota.emissao = Emissao;
    inv.nota.nparc = t.nparc;
    inv.nota.ndias = t.ndias;
    inv.nota.modopag = t.modopag;
    inv.nota.banc = t.banc;
    inv.nota.totnota = money(t.total);
    inv.nota.clie = 42;
    // One line worth the total, so that a recompute keeps it and the titles have a value to share.
    if (env.db().table(QStringLiteral("geral.material")).count(data::Filter().equal(QStringLiteral("item"), QStringLiteral("MAT1"))) == 0)
        env.addMaterial(QStringLiteral("MAT1"), QStringLiteral("Material um"), QStringLiteral("KG"));
    // Quantity 1 at a unit price equal to the total: 1 × 100.00 = 100.00.
    Compnota line;
    line.item = QStringLiteral("MAT1");
    line.qtde = Decimal(1);
    line.peso = Decimal(1);
    line.punit = money(t.total);
    inv.lines = {line};
    // A refused save is logged and the test goes on, so the warning explains a check that fails
    // later. The id returned is the one save() left in inv.
    const data::WriteResult w = InvoiceStore(env.db()).save(inv);
    if (!w)
        qWarning("invoice refused: %s", qPrintable(w.detail));
    return inv.id;
}

// An account is told apart by company and code together, so the company goes in with its leading
// spaces, as in "  1".
void addBank(pnotat::Env &env, const char *empresa, int codigo, const char *nome)
{
    env->insert(QStringLiteral("geral.bancos"), {{"empresa", empresa}, {"codigo", pnotat::dec(codigo)}, {"nome", nome}});
}

// Returns null when the window has no such dialog, so callers check the result first. A dialog
// that is found is made the active window, because the keyboard steps need focus. The QPointer
// turns null by itself once the dialog is deleted.
template <class Dialog> QPointer<Dialog> dialogOf(Pnota *w)
{
    QPointer<Dialog> d = w->findChild<Dialog *>();
    if (d)
        fattest::showActive(d);
    return d;
}

// Retorno by mouse; the dialog is gone afterwards.
bool retorno(QDialog *dialog)
{
    // The dialog may be deleted from the event loop, after the click has returned. The wait keeps
    // that loop running until the guard turns null, and gives false if it times out.
    QPointer<QDialog> guard(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Retorno")), Qt::LeftButton);
    return QTest::qWaitFor([&] { return guard.isNull(); });
}

// The count typed into Tnparc and the box left with Tab.
void typeCount(QDialog *dialog, int count)
{
    // Leaving the box is what counts, not a changed value: typing 3 over 3 still rebuilds the
    // titles, and several tests rely on that.
    auto *box = dialog->findChild<QSpinBox *>(QStringLiteral("Tnparc"));
    box->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }));
    // With the old text selected, the typed digits replace it. Otherwise a 2 typed next to a 3
    // would give a two-digit count.
    box->selectAll();
    QTest::keyClicks(box, QString::number(count));
    QTest::keyClick(box, Qt::Key_Tab);
}

// The titles of the invoice as it stands: those an open Pnota's edit of it holds (what its
// save will write), else the stored ones.
QList<Title> titlesOf(pnotat::Env &env, TitleKind kind, const TitlesKey &key)
{
    // Four conditions must hold before the window's own titles are used: it is in an edit or
    // inclusion, the company matches, the number matches and the draft holds this kind. An edit
    // that holds duplicatas but no slips therefore gives its duplicatas from memory and the slips
    // from the table. Once the window browses again, the answer comes from the database.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<Pnota *>(top); p && !p->browsing() && p->invoice().empr == key.empr
                                                 && p->invoice().nota == key.nota && p->titleDraft().holds(kind))
            return p->titlesOf(kind);
    return TitlesService(env.db()).titles(kind, key);
}
// Passes over any open edit, for checks that must see the table even while a window holds titles
// of its own.
QList<Title> storedTitles(pnotat::Env &env, TitleKind kind, const TitlesKey &key)
{
    return TitlesService(env.db()).titles(kind, key);
}

// Keeps the order of the list, so comparing two results checks both which titles there are and
// their sequence.
QList<qint64> idsOf(const QList<Title> &titles)
{
    QList<qint64> out;
    for (const Title &t : titles)
        out << t.id;
    return out;
}

// An inclusion with the number typed by hand, the installment dialogs registered.
std::unique_ptr<Pnota> includeNumbered(pnotat::Env &env, const char *nota)
{
    titles::registerInstallmentDialogs();
    // With automatic numbering off, the number typed below becomes the invoice's own and not a
    // placeholder. The parameter is set before the window opens.
    env.setParam(QStringLiteral("autonota"), false);
    std::unique_ptr<Pnota> w(pnotat::openPnota());
    click(w.get(), "IncluirSalvar");
    pnotat::typeInto(w->box(QStringLiteral("Tnota")), QString::fromLatin1(nota));
    // The box is left so that the window takes over the number before a dialog asks for it.
    pnotat::leave(w->box(QStringLiteral("Tnota")));
    return w;
}

// Titles share a value: the inclusion gets one line worth 10,00.
void giveValue(pnotat::Env &env, Pnota *w)
{
    if (env.db().table(QStringLiteral("geral.material")).count(data::Filter().equal(QStringLiteral("item"), QStringLiteral("MAT1"))) == 0)
        env.addMaterial(QStringLiteral("MAT1"), QStringLiteral("Material um"), QStringLiteral("KG"));
    // The line goes in through the work list's model, so the window works out the total itself: 1
    // × 10 = 10.00. Row 0 is the first line of the inclusion.
    fat::ui::WorkListModel *work = w->workList();
    const QStringList fields = w->shape().fields();
    for (const auto &[field, text] : {std::pair{"item", "MAT1"}, {"qtde", "1"}, {"peso", "1"}, {"punit", "10"}})
        QVERIFY(work->setData(work->index(0, int(fields.indexOf(QString::fromLatin1(field)))), QString::fromLatin1(text)));
}

} // namespace

class TestPnotaTitles : public QObject
{
    Q_OBJECT
private slots:
    // An open installment dialog refuses close(), so a leftover is deleted outright. Otherwise it
    // would still be among the top-level widgets when the next test runs.
    void cleanup()
    {
        // What a failed test left open.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<titles::InstallmentDialogBase *>(top))
                delete dialog;
    }

    void countZeroMakesOneTitleOfTheWholeTotal()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        Terms t;
        // Zero is the case under test, and the odd cents of the total would show any rounding in
        // the single title.
        t.nparc = 0;
        t.total = "250.35";
        addInvoice(env, "10", t);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w->button(QStringLiteral("Tduplicat"))->isEnabled());
        QVERIFY(w->button(QStringLiteral("Tfichas"))->isEnabled());
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        QVERIFY(w->alterando()); // the browsed invoice entered its edit
        // The duplicatas dialog raises a count of 0 to 1 as it opens. The slips dialog leaves it
        // at 0, as pfichasZeroThenTwoLeavesTheDuplicatas checks.
        QCOMPARE(w->shown()->nota.nparc, 1);
        QCOMPARE(d->findChild<QSpinBox *>(QStringLiteral("Tnparc"))->value(), 1);
        const QList<Title> dups = titlesOf(env, TitleKind::Duplicata, keyOf("10"));
        QCOMPARE(dups.size(), 1);
        QCOMPARE(dups[0].valor, money("250.35"));
        // A title's number is the aligned invoice number followed by a letter, A for the first:
        // eight spaces, "10" and "A".
        QCOMPARE(dups[0].numero, QStringLiteral("        10A"));
        // One interval of 30 days after the issue: 8 May 2024 gives 7 June 2024.
        QCOMPARE(dups[0].vcto, Emissao.addDays(30));
        QCOMPARE(dups[0].clie, 42);
        QVERIFY(retorno(d));
    }

    void secondTitlesDaysAndTheirReset()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        addInvoice(env, "10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        // Opened from the keyboard.
        QPushButton *button = w->button(QStringLiteral("Tduplicat"));
        // The button needs the focus before Space can press it.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        auto *grid = d->findChild<QTableView *>(QStringLiteral("GridFichas"));
        QCOMPARE(grid->model()->rowCount(), 3);

        grid->setFocus();
        // Row 1 is the second title and column 1 its days. Column 2, read further down, is the due
        // date.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // The first digit opens the cell's editor and is taken as its first character. The 5 then
        // goes to the editor that holds the focus, making 45.
        QTest::keyClick(grid, Qt::Key_4);
        QWidget *editor = QApplication::focusWidget();
        // If no editor had opened, the focus would still be on the grid and the 5 would go to the
        // wrong widget.
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The new value may reach the titles after the key event has returned, so the comparison
        // is retried until it holds or times out.
        QTRY_COMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10"))[1].vcto, Emissao.addDays(45));
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10"))[1].ndias, 45);
        // The third title keeps its 3 × 30 = 90 days: days typed for one title do not move the
        // ones after it.
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10"))[2].vcto, Emissao.addDays(90));

        // The count left as it was: the running days come back.
        typeCount(d, 3);
        const QList<Title> after = titlesOf(env, TitleKind::Duplicata, keyOf("10"));
        QCOMPARE(after.size(), 3);
        // The second title is back at 2 × 30 = 60 days, and the typed 45 is gone.
        QCOMPARE(after[1].ndias, 60);
        QCOMPARE(after[1].vcto, Emissao.addDays(60));
        // The grid is read as well as the titles, to show that the view follows the rebuild.
        QCOMPARE(grid->model()->index(1, 2).data().toString(), Emissao.addDays(60).toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(retorno(d));
    }

    // With the number typed by hand the inclusion's titles show their numbers.
    void documentShownWithManualNumbering()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w = includeNumbered(env, "77");
        QVERIFY(!w->numberIsPlaceholder());
        giveValue(env, w.get());
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        auto *grid = d->findChild<QTableView *>(QStringLiteral("GridFichas"));
        // A new inclusion has an installment count of 0, which this dialog turns into one title.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("        77A"));
        QVERIFY(retorno(d));
        // The inclusion is undone before the window is destroyed, so the test does not end in the
        // middle of an edit.
        click(w.get(), "AlterarDesistir");
    }

    // An inclusion worth nothing yet gives no title of 0,00: the dialog says why.
    void noTitleWithoutValue()
    {
        pnotat::Env env;
        std::unique_ptr<Pnota> w = includeNumbered(env, "77");
        // Messages from opening the window and typing the number are dropped, so the text found
        // below comes from the click.
        env->messages().shown.clear();
        click(w.get(), "Tduplicat");
        QVERIFY2(env->messages().texts().join(u'\n').contains(
                     QStringLiteral("O total de R$ 0,00 não chega a um centavo por parcela")),
                 qPrintable(env->messages().texts().join(u'\n')));
        QVERIFY(titlesOf(env, TitleKind::Duplicata, keyOf("77")).isEmpty());
        // The test accepts either outcome, a dialog opened without titles or none at all. An open
        // one must be left first, since it keeps the window's buttons disabled.
        if (QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get()))
            QVERIFY(retorno(d));
        click(w.get(), "AlterarDesistir");
    }

    // With automatic numbering the inclusion's titles carry a placeholder: both dialogs show
    // their documents masked, never the placeholder itself.
    void documentMaskedWithAutomaticNumbering()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        env.setParam(QStringLiteral("autonota"), true);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->numberIsPlaceholder());
        // The inclusion needs a value, otherwise there would be no title whose number could be
        // masked.
        giveValue(env, w.get());
        // True for text made of asterisks alone. An empty cell does not pass, so a missing number
        // cannot be taken for a masked one.
        const auto masked = [](const QString &text) {
            return !text.isEmpty() && text.count(u'*') == text.size();
        };
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        auto *grid = d->findChild<QTableView *>(QStringLiteral("GridFichas"));
        QVERIFY(grid->model()->rowCount() >= 1);
        QVERIFY2(masked(grid->model()->index(0, 0).data().toString()),
                 qPrintable(grid->model()->index(0, 0).data().toString()));
        QVERIFY(retorno(d));
        click(w.get(), "Tfichas");
        QPointer<titles::Pfichas> f = dialogOf<titles::Pfichas>(w.get());
        QVERIFY(f);
        // value(0) gives null when the dialog has no grid, so the next check fails cleanly where
        // indexing an empty list would be out of range.
        auto *slips = f->findChildren<QTableView *>().value(0);
        QVERIFY(slips);
        if (slips->model()->rowCount() > 0)
            QVERIFY2(masked(slips->model()->index(0, 0).data().toString()),
                     qPrintable(slips->model()->index(0, 0).data().toString()));
        QVERIFY(retorno(f));
        click(w.get(), "AlterarDesistir");
    }

    void bankWithoutAccountGivesZero()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        addBank(env, "  1", 7, "Banco Sete");
        addBank(env, "  2", 9, "Banco da Outra"); // another company's account of that code
        Terms t;
        // The invoice names account 9, which exists for company 2 alone, so for its own company
        // the code leads nowhere.
        t.banc = 9;
        const qint64 id = addInvoice(env, "10", t);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Tfichas");
        QPointer<titles::Pfichas> d = dialogOf<titles::Pfichas>(w.get());
        QVERIFY(d);
        auto *bank = d->findChild<QComboBox *>(QStringLiteral("Tbanco"));
        // Two accounts are stored and one is listed: the box offers those of the invoice's
        // company.
        QCOMPARE(bank->count(), 1);
        QCOMPARE(bank->currentIndex(), -1);
        // No selection counts as bank 0, and the slips built on opening carry that 0, not the 9
        // the header came with.
        QCOMPARE(d->currentBank(), 0);
        const QList<Title> slips = titlesOf(env, TitleKind::Ficha, keyOf("10"));
        QCOMPARE(slips.size(), 3);
        for (const Title &s : slips)
            QCOMPARE(s.banc, 0);

        // Chosen from the keyboard: into the header at once, into the slips at the next run.
        bank->setFocus();
        // With nothing selected, Down moves from index -1 to 0, the first account in the list.
        QTest::keyClick(bank, Qt::Key_Down);
        QCOMPARE(bank->currentIndex(), 0);
        QCOMPARE(w->shown()->nota.banc, 7);
        // The slips already made keep bank 0. They take 7 after typeCount has rebuilt them, even
        // though the count is still 3.
        QCOMPARE(titlesOf(env, TitleKind::Ficha, keyOf("10"))[0].banc, 0);
        typeCount(d, 3);
        for (const Title &s : titlesOf(env, TitleKind::Ficha, keyOf("10")))
            QCOMPARE(s.banc, 7);
        QVERIFY(retorno(d));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // Read back from the database, so the bank chosen in the dialog has gone through the
        // window's save.
        QCOMPARE(InvoiceStore(env.db()).load(id)->nota.banc, 7);
    }

    void callerDisabledUntilRetorno()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        addInvoice(env, "10");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QPushButton *save = w->button(QStringLiteral("IncluirSalvar"));
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        // The window's controls are disabled while the dialog itself must stay usable.
        QVERIFY(d->isEnabled());
        QVERIFY(!save->isEnabled());
        QVERIFY(!w->button(QStringLiteral("Tfichas"))->isEnabled());
        QVERIFY(!w->box(QStringLiteral("Tserie"))->isEnabled());
        // A click on the window's save does nothing while the dialog is open.
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(w->alterando());
        // Neither Escape nor a close request leaves.
        QTest::keyClick(d, Qt::Key_Escape);
        // close() returns false when the dialog refuses to go. Retorno is the way out that the
        // tests use.
        QVERIFY(!d->close());
        QVERIFY(d->isVisible());

        QVERIFY(retorno(d));
        QVERIFY(save->isEnabled());
        QVERIFY(w->box(QStringLiteral("Tserie"))->isEnabled());
        QVERIFY(w->alterando()); // the edit goes on until saved or undone
        // Opening the dialog and leaving it with nothing typed keeps the count of 3.
        QCOMPARE(w->shown()->nota.nparc, 3);
    }

    // An inclusion abandoned after both dialogs wrote under its numbers leaves no title.
    void abandonedInclusionLeavesNoTitle()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        env.setParam(QStringLiteral("autonota"), false);
        const qint64 first = addInvoice(env, "10");
        // Invoice 10 gets three stored duplicatas through the service, so the end of the test can
        // show that undoing the inclusion spares them.
        QVERIFY(TitlesService(env.db())
                    .atualiza_parcela({TitleKind::Duplicata, keyOf("10"), 3, 30, 1, false, money("100.00"), Emissao, 42, 0,
                                       {}, false, DueRule::RunningDays})
                    .ok());
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("77"));
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        giveValue(env, w.get());
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> dups = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(dups);
        // Found in the open inclusion under number 77, as one title for a count of 0.
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("77")).size(), 1);
        QVERIFY(retorno(dups));

        // The number changed before the slips were made: both numbers are cleaned.
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("78"));
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        click(w.get(), "Tfichas");
        QPointer<titles::Pfichas> slips = dialogOf<titles::Pfichas>(w.get());
        QVERIFY(slips);
        typeCount(slips, 2);
        QCOMPARE(titlesOf(env, TitleKind::Ficha, keyOf("78")).size(), 2);
        QVERIFY(retorno(slips));

        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        // The undo returns to the invoice that was shown before the inclusion started.
        QCOMPARE(w->shown()->id, first);
        // The window is browsing by now, so titlesOf reads the tables, and an empty list means
        // that nothing was stored under either number.
        for (const char *n : {"77", "78"}) {
            QVERIFY(titlesOf(env, TitleKind::Duplicata, keyOf(n)).isEmpty());
            QVERIFY(titlesOf(env, TitleKind::Ficha, keyOf(n)).isEmpty());
        }
        // Invoice 10 is the one row left, so the inclusion stored no header either.
        QCOMPARE(env.count("fatura.nota"), 1);
        // The stored invoice's titles are not touched.
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10")).size(), 3);
    }

    // A number corrected after the duplicatas were made carries them: the save writes them
    // under the number it stores, and nothing stays under the first one. With automatic
    // numbering likewise under the number the save takes, nothing under the placeholder.
    void correctedNumberCarriesTheTitles_data()
    {
        QTest::addColumn<bool>("autonota");
        QTest::newRow("typed") << false;
        QTest::newRow("automatic") << true;
    }
    void correctedNumberCarriesTheTitles()
    {
        QFETCH(bool, autonota);
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        env.setParam(QStringLiteral("autonota"), autonota);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        giveValue(env, w.get());
        // Kept before any number is typed, so the end of the test can look for titles left under
        // the number the inclusion started with.
        const QString placeholder = w->shown()->nota.nota;
        if (!autonota) {
            pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("77"));
            pnotat::leave(w->box(QStringLiteral("Tnota")));
        }
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        typeCount(d, 2);
        QVERIFY(retorno(d));
        // The two titles exist in the window alone so far. Leaving the dialog stores nothing.
        QCOMPARE(env.count(QStringLiteral("fatura.duplicat")), 0);
        if (!autonota) {
            pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("78"));
            pnotat::leave(w->box(QStringLiteral("Tnota")));
        }
        click(w.get(), "IncluirSalvar");
        // A save that did not go through fails here with the last message shown, which tells more
        // than a bare comparison.
        if (!w->browsing())
            QFAIL(qPrintable(env->messages().shown.isEmpty() ? QStringLiteral("not saved")
                                                             : env->messages().shown.last().text));
        // Read after the save, because with automatic numbering the final number is not known
        // before it.
        const QString number = w->shown()->nota.nota;
        QVERIFY(!documents::isPlaceholder(number));
        if (!autonota)
            QCOMPARE(number, alignedNumber(QStringLiteral("78")));
        const QList<Title> saved = storedTitles(env, TitleKind::Duplicata, {QStringLiteral("  1"), number});
        QCOMPARE(saved.size(), 2);
        // Both numbers are built from the stored invoice number, so titles still named after 77 or
        // the placeholder would fail here.
        QCOMPARE(saved[0].numero, number + u'A');
        QCOMPARE(saved[1].numero, number + u'B');
        // The sum is compared, not each value, so the check holds however a total is split into
        // cents.
        QCOMPARE(saved[0].valor + saved[1].valor, w->shown()->nota.totnota);
        // Counts the whole table. Together with the two titles found above, it leaves no room for
        // titles under any other number.
        QCOMPARE(env.count(QStringLiteral("fatura.duplicat")), 2);
        QVERIFY(storedTitles(env, TitleKind::Duplicata, keyOf("77")).isEmpty());
        QVERIFY(storedTitles(env, TitleKind::Duplicata, {QStringLiteral("  1"), placeholder}).isEmpty());
    }

    void pfichasZeroThenTwoLeavesTheDuplicatas()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        Terms t;
        t.nparc = 0;
        addInvoice(env, "10", t);
        TitlesService service(env.db());
        // The two kinds start with different counts, two duplicatas and three slips, so a mix-up
        // between them would show.
        QVERIFY(service.atualiza_parcela({TitleKind::Duplicata, keyOf("10"), 2, 30, 1, false, money("100.00"), Emissao, 42,
                                          0, QStringLiteral("Praça"), false, DueRule::RunningDays})
                    .ok());
        QVERIFY(service.atualiza_parcela({TitleKind::Ficha, keyOf("10"), 3, 30, 1, false, money("100.00"), Emissao, 42, 0,
                                          {}, false, DueRule::RunningDays})
                    .ok());
        // No window is open yet, so these are the stored duplicatas. Their ids are compared at the
        // end.
        const QList<Title> dups = titlesOf(env, TitleKind::Duplicata, keyOf("10"));

        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Tfichas");
        QPointer<titles::Pfichas> d = dialogOf<titles::Pfichas>(w.get());
        QVERIFY(d);
        // Unlike the duplicatas dialog, this one keeps a count of 0 and makes no title from it.
        // The three slips made earlier no longer count for the invoice.
        QCOMPARE(w->shown()->nota.nparc, 0);
        QVERIFY(titlesOf(env, TitleKind::Ficha, keyOf("10")).isEmpty());
        QCOMPARE(d->findChild<QTableView *>()->model()->rowCount(), 0);

        typeCount(d, 2);
        QCOMPARE(w->shown()->nota.nparc, 2);
        const QList<Title> slips = titlesOf(env, TitleKind::Ficha, keyOf("10"));
        QCOMPARE(slips.size(), 2);
        // Two slips share the total of 100.00, and no cent may be lost between them.
        QCOMPARE(slips[0].valor + slips[1].valor, money("100.00"));
        QCOMPARE(d->findChild<QTableView *>()->model()->rowCount(), 2);
        // Equal ids in equal order show that the duplicatas were not deleted and made again while
        // the slips changed.
        QCOMPARE(idsOf(titlesOf(env, TitleKind::Duplicata, keyOf("10"))), idsOf(dups));
        QVERIFY(retorno(d));
    }

    // What the dialog set in the header goes with the invoice: saved on Grava, gone on undo.
    // The titles likewise: written by the save, the stored ones kept by the undo.
    void headerFieldsGoWithTheInvoice_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("grava") << true;
        QTest::newRow("desiste") << false;
    }
    void headerFieldsGoWithTheInvoice()
    {
        QFETCH(bool, save);
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        addBank(env, "  1", 7, "Banco Sete");
        const qint64 id = addInvoice(env, "10");
        // The number of stored duplicatas is measured here, not assumed, and serves as the
        // expected value after the undo.
        const int storedBefore = int(storedTitles(env, TitleKind::Duplicata, keyOf("10")).size());
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        typeCount(d, 2);
        // Selecting Option2 sets modopag to 2, while the stored invoice has 1.
        QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
        auto *bank = d->findChild<QComboBox *>(QStringLiteral("Tbanco"));
        bank->setFocus();
        // The company has one account, so a single Down selects code 7.
        QTest::keyClick(bank, Qt::Key_Down);
        QVERIFY(retorno(d));
        QCOMPARE(w->shown()->nota.nparc, 2);
        QCOMPARE(w->shown()->nota.modopag, 2);
        QCOMPARE(w->shown()->nota.banc, 7);
        // Nothing of the header is stored before the window stores it, nor of the titles.
        QCOMPARE(InvoiceStore(env.db()).load(id)->nota.nparc, 3);
        QCOMPARE(storedTitles(env, TitleKind::Duplicata, keyOf("10")).size(), storedBefore);

        // The same buttons that start an inclusion and an edit end the running edit: the first
        // saves it, the second undoes it.
        click(w.get(), save ? "IncluirSalvar" : "AlterarDesistir");
        QVERIFY(w->browsing());
        const Nota stored = InvoiceStore(env.db()).load(id)->nota;
        // For each of the three fields the saved row expects the dialog's value and the undone row
        // the stored one: 2 or 3 installments, mode 2 or 1, bank 7 or 0.
        QCOMPARE(stored.nparc, save ? 2 : 3);
        QCOMPARE(stored.modopag, save ? 2 : 1);
        QCOMPARE(stored.banc, save ? 7 : 0);
        // After an undo the window must also show the stored header again, not the values set in
        // the dialog.
        QCOMPARE(w->shown()->nota.nparc, stored.nparc);
        // The window is browsing, so this counts stored titles: 2 after the save, the number
        // measured at the start after the undo.
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10")).size(), save ? 2 : storedBefore);
    }

    // An inclusion's number that is blank or a stored invoice's is refused to the dialogs:
    // they would rebuild the titles entered without an invoice, or that invoice's.
    void inclusionNumberTheTitlesAreNotOurs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row pairs what is typed into the number box with the exact message expected from
        // both dialog buttons.
        QTest::newRow("stored") << "10" << "Nota fiscal 10 já cadastrada.";
        QTest::newRow("blank") << "" << "Nota Fiscal nº - não informada.";
    }
    void inclusionNumberTheTitlesAreNotOurs()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        env.setParam(QStringLiteral("autonota"), false);
        addInvoice(env, "10");
        TitlesService service(env.db());
        QVERIFY(service.atualiza_parcela({TitleKind::Duplicata, keyOf("10"), 3, 30, 1, false, money("100.00"), Emissao, 42,
                                          0, QStringLiteral("Praça"), false, DueRule::RunningDays})
                    .ok());
        // A duplicata entered by hand, without an invoice.
        env->insert(QStringLiteral("fatura.duplicat"), {{"empr", "  1"}, {"dupl", "X1"}, {"valor", "5.00"}});
        env->insert(QStringLiteral("fatura.fichas"), {{"empr", "  1"}, {"ficha", "X2"}, {"valor", "5.00"}});
        // Taken after all the seeding, so it holds both the titles of invoice 10 and the one
        // entered by hand as X1.
        const QList<data::Row> dupsBefore = env->rows(QStringLiteral("fatura.duplicat"));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), typed);
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        for (const char *b : {"Tduplicat", "Tfichas"}) {
            env->messages().shown.clear();
            click(w.get(), b);
            // The lookup uses the common base class, so it covers both kinds of dialog.
            QVERIFY(!w->findChild<titles::InstallmentDialogBase *>());
            // The list is cleared before each click, so exactly one message must come from each
            // button.
            QCOMPARE(env->messages().shown.size(), 1);
            QCOMPARE(env->messages().shown[0].text, message);
            QCOMPARE(env->messages().shown[0].icon, ui::Messages::Icon::Critical);
            // The focus goes back to the number box, where the user has to correct the entry.
            QVERIFY(w->box(QStringLiteral("Tnota"))->hasFocus());
        }
        QVERIFY(w->incluindo());
        // The count is still 0. The duplicatas dialog would have raised it to 1, so the refusal
        // came before the header was touched.
        QCOMPARE(w->shown()->nota.nparc, 0);
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env->rows(QStringLiteral("fatura.duplicat")).size(), dupsBefore.size());
        // Ids are compared one by one, because titles that were deleted and made again could match
        // in number and still be different rows.
        for (int i = 0; i < dupsBefore.size(); ++i)
            QCOMPARE(env->rows(QStringLiteral("fatura.duplicat"))[i].id(), dupsBefore[i].id());
        // The slip X2 entered by hand is the only row, so no slips were made under the refused
        // number.
        QCOMPARE(env.count(QStringLiteral("fatura.fichas")), 1);

        // With a number of its own the dialog opens.
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("11"));
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        giveValue(env, w.get());
        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        QVERIFY(retorno(d));
        // The same steps with the free number 11 give one title, which shows that the refusals
        // above were due to the number.
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("11")).size(), 1);
        click(w.get(), "AlterarDesistir");
    }

    // The titles go with the invoice's save: another station sees the stored ones until the
    // save, as it sees the stored header; an inclusion's none before its save nor after its undo.
    void secondStationSeesTheTitlesAtTheSave()
    {
        pnotat::Env env;
        titles::registerInstallmentDialogs();
        env.setParam(QStringLiteral("autonota"), false);
        const qint64 id = addInvoice(env, "10");
        // A second database object on the same installation stands for the other station. What it
        // reads is what has been stored, not what the window holds.
        data::Database other(env.db().installation());
        TitlesService there(other);
        const qsizetype storedBefore = there.titles(TitleKind::Duplicata, keyOf("10")).size();
        std::unique_ptr<Pnota> w(pnotat::openPnota());

        click(w.get(), "Tduplicat");
        QPointer<titles::Pduplica> d = dialogOf<titles::Pduplica>(w.get());
        QVERIFY(d);
        QCOMPARE(titlesOf(env, TitleKind::Duplicata, keyOf("10")).size(), 3);
        // The window's edit has three titles, and the other station still counts what it counted
        // before the dialog opened.
        QCOMPARE(there.titles(TitleKind::Duplicata, keyOf("10")).size(), storedBefore);
        typeCount(d, 4);
        QCOMPARE(there.titles(TitleKind::Duplicata, keyOf("10")).size(), storedBefore);
        // The header waits in the same way: the window has 4 installments and the stored invoice
        // still 3.
        QCOMPARE(InvoiceStore(other).load(id)->nota.nparc, 3);
        QVERIFY(retorno(d));
        click(w.get(), "IncluirSalvar");
        // One save brings both changes across, the count of 4 in the header and the four
        // duplicatas.
        QCOMPARE(InvoiceStore(other).load(id)->nota.nparc, 4);
        QCOMPARE(there.titles(TitleKind::Duplicata, keyOf("10")).size(), 4);

        // An inclusion's titles are its own until its save, and go with its undo.
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), QStringLiteral("77"));
        pnotat::leave(w->box(QStringLiteral("Tnota")));
        giveValue(env, w.get());
        click(w.get(), "Tfichas");
        QPointer<titles::Pfichas> s = dialogOf<titles::Pfichas>(w.get());
        QVERIFY(s);
        typeCount(s, 2);
        QCOMPARE(titlesOf(env, TitleKind::Ficha, keyOf("77")).size(), 2);
        QVERIFY(there.titles(TitleKind::Ficha, keyOf("77")).isEmpty());
        // Neither the slips nor the invoice itself exist for the other station while the inclusion
        // is open.
        QVERIFY(!InvoiceStore(other).exists({QStringLiteral("  1"), Saida, alignedNumber(QStringLiteral("77"))}));
        QVERIFY(retorno(s));
        click(w.get(), "AlterarDesistir");
        QVERIFY(there.titles(TitleKind::Ficha, keyOf("77")).isEmpty());
        // Undoing inclusion 77 leaves the four titles saved for invoice 10 as they were.
        QCOMPARE(there.titles(TitleKind::Duplicata, keyOf("10")).size(), 4);
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaTitles)
#include "tst_pnotatitles.moc"
