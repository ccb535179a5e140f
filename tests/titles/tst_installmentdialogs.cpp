#include "support/windowtest.h"

#include "data/table.h"
#include "documents/installmentcontext.h"
#include "documents/titles.h"
#include "titles/duplica2.h"
#include "titles/pduplica.h"
#include "titles/pfichas.h"
#include "ui/session.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QScreen>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

using namespace fat;
using namespace fat::documents;
using fat::data::Row;

namespace {

// The parse result is dereferenced without a check, so the text has to be a well-formed number
// with a point, such as "100.00".
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
// A text that does not match dd/MM/yyyy gives an invalid QDate rather than an error, so a mistyped
// expectation shows up as a failed comparison.
QDate d(const char *ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }

// An invoice window as the dialogs see it: an unsaved header and a widget standing for
// the window that the dialog disables.
class FixtureContext : public InstallmentContext
{
public:
    // The default terms are three titles 30 days apart over 100.00, issued 08/05/2024. Many
    // expected dates below are counted from that day: 45 days gives 22/06/2024 and 60 days gives
    // 07/07/2024. A test that needs other terms changes the header before it builds the dialog,
    // because Pduplica and Pfichas use the terms in their constructors.
    FixtureContext(data::Database &db, InstallmentCaller caller) : db_(db), caller_(caller)
    {
        header.nparc = 3;
        header.ndias = 30;
        header.modopag = 1;
        header.totnota = dec("100.00");
        header.emissao = d("08/05/2024");
        header.clie = 42;
    }

    InstallmentCaller caller() const override { return caller_; }
    data::Database &database() const override { return db_; }
    bool hasInvoice() const override { return invoicePresent; }
    TitlesKey invoice() const override { return key; }
    // Returned by value: a dialog gets a snapshot, and a later change reaches the header through
    // the setters below. That is why tests can read ctx.header to see what a dialog wrote back.
    InstallmentFields fields() const override { return header; }
    bool numberIsPlaceholder() const override { return placeholder; }
    void setNparc(int v) override { header.nparc = v; }
    void setNdias(int v) override { header.ndias = v; }
    void setModopag(int v) override { header.modopag = v; }
    void setAvista(bool v) override { header.avista = v; }
    void setBanc(int v) override { header.banc = v; }
    // Enabling and disabling act on a real widget, so a test can ask window.isEnabled() instead of
    // recording calls.
    void disableCaller() override { window.setEnabled(false); }
    void enableCaller() override { window.setEnabled(true); }
    // Counted rather than acted on. A test compares the count before and after a step, since a
    // dialog may refresh its caller more than once.
    void refreshCaller() override { ++refreshed; }

    InstallmentFields header;
    // Both parts are padded on the left to their stored width, three places for the company and
    // ten for the number. The same padded texts are used for the nota row in init(); an unpadded
    // "1234" would be another key.
    TitlesKey key{QStringLiteral("  1"), QStringLiteral("      1234")};
    bool invoicePresent = true;
    bool placeholder = false;
    int refreshed = 0;
    QWidget window;

private:
    // A reference into the test environment, so a context must not be used after cleanup() has
    // reset env_.
    data::Database &db_;
    InstallmentCaller caller_;
};

// Reads column 0, the document number, as the grid displays it. Masked numbers therefore come out
// masked, which the titles themselves would not show.
QStringList numbersShown(const QTableView *grid)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 0).data().toString();
    return out;
}

// Retorno, then the dialog is gone before its context goes.
bool finish(titles::InstallmentDialogBase *dialog)
{
    // The guard turns null when the dialog has been deleted, which happens after retorno()
    // returns, so the wait has to run the event loop. The dialog must come from new, and the
    // caller's pointer is dangling once this returns true.
    QPointer<QDialog> guard(dialog);
    dialog->retorno();
    return QTest::qWaitFor([&] { return guard.isNull(); });
}

} // namespace

// Each test function gets its own environment from init(), so titles stored by one test are not
// seen by the next. The dialogs' widgets are found by object name (Tnparc, Tnumedias, Tpraca,
// Tbanco, GridFichas, Retorno), so renaming one in a dialog breaks the lookup here.
class TstInstallmentDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function. Bank 7 is the one account of company "  1", which is what
    // lets a test use bank 9 as an account that does not exist.
    void init()
    {
        env_ = std::make_unique<fattest::WindowTestEnv>();
        Row bank;
        bank.set(QStringLiteral("empresa"), QStringLiteral("  1"));
        bank.setDecimal(QStringLiteral("codigo"), Decimal(7));
        bank.set(QStringLiteral("nome"), QStringLiteral("Banco Sete"));
        QVERIFY(env_->db().table(QStringLiteral("geral.bancos")).insert(bank).ok());
        // The invoice the fixture's titles belong to, as stored.
        Row nota;
        nota.set(QStringLiteral("empr"), QStringLiteral("  1"));
        nota.set(QStringLiteral("entsaida"), QStringLiteral("S"));
        nota.set(QStringLiteral("nota"), QStringLiteral("      1234"));
        QVERIFY(env_->db().table(QStringLiteral("fatura.nota")).insert(nota).ok());
    }
    // Runs after each test function, also after a failed one. The dialogs go first, while the
    // database in env_ still exists. Clearing the registrations matters to
    // registryOpensTheDialogs, which starts by checking that nothing is registered.
    void cleanup()
    {
        // What a failed test left open.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<titles::InstallmentDialogBase *>(top))
                delete dialog;
        clearInstallmentDialogs();
        env_.reset();
    }

    void countZeroGivesOneTitleOfTheWholeTotal();
    void rowDaysEditAndItsReset();
    void documentMaskedOnlyForAPlaceholderOfPnota();
    void bankWithoutAccountGivesZero();
    void placeReachesEveryTitleAndComesBack();
    void callerDisabledUntilRetorno();
    void refusedRegenerationIsReported();
    void rowDeletedByAnotherStation();
    void noInvoiceWritesNothing();
    void pfichasZeroDeletesTheSlipsOnly();
    void duplica2OpeningChangesNothing();
    void countBoundByTheParameter();
    void registryOpensTheDialogs();
    void layoutKeepsEveryBoxAndColumnInSight_data();
    void layoutKeepsEveryBoxAndColumnInSight();

private:
    // A new service on the current database at each call, so nothing is carried over from one read
    // of the stored titles to the next.
    TitlesService service() { return TitlesService(env_->db()); }
    std::unique_ptr<fattest::WindowTestEnv> env_;
};

void TstInstallmentDialogs::countZeroGivesOneTitleOfTheWholeTotal()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    // Set before the dialog is built, since its constructor already turns the 0 into 1 and writes
    // it back to the header. With one title the whole 100.00 falls on letter A. Pfichas and
    // Duplica2 leave a count of 0 as it is, as later tests show.
    ctx.header.nparc = 0;
    titles::Pduplica dialog(ctx);
    QCOMPARE(ctx.header.nparc, 1);
    const QList<Title> t = ctx.titlesOf(TitleKind::Duplicata);
    QCOMPARE(t.size(), 1);
    QCOMPARE(t[0].valor, dec("100.00"));
    QCOMPARE(t[0].numero, QStringLiteral("      1234A"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Duplicatas"));
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("Tnparc"))->value(), 1);
}

void TstInstallmentDialogs::rowDaysEditAndItsReset()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    // Created with new because Retorno at the end deletes the dialog. The tests that keep a dialog
    // on the stack never press Retorno.
    auto *dialog = new titles::Pduplica(ctx);
    QPointer<QDialog> guard(dialog);
    QVERIFY(fattest::showActive(dialog));
    auto *grid = dialog->findChild<QTableView *>(QStringLiteral("GridFichas"));
    QCOMPARE(grid->model()->columnCount(), 7);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vcto em dias"));

    // Typed in the second row's days cell and left with Enter.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    // The first digit opens the cell editor and becomes its first character. The editor then has
    // the focus and takes the "5", so the cell ends as 45.
    QTest::keyClick(grid, Qt::Key_4);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(ctx.titlesOf(TitleKind::Duplicata)[1].vcto, d("22/06/2024")); // E + 45
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[1].ndias, 45);
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("22/06/2024"));

    // A discount typed on the first row survives the regeneration.
    QVERIFY(grid->model()->setData(grid->model()->index(0, 4), QStringLiteral("2,5")));
    QVERIFY(!grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("100"))); // two digits
    QVERIFY(!grid->model()->setData(grid->model()->index(0, 3), QStringLiteral("1,00"))); // value read-only

    // Switching to another window is no leaving of the count box.
    auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("Tnparc"));
    count->setFocus();
    QTRY_VERIFY(count->hasFocus());
    // Activating another window takes the focus from the count box without the user having left
    // it. The 45 days in the second row are the witness: a regeneration at this point would
    // already have put them back to 60.
    QWidget elsewhere;
    QVERIFY(fattest::showActive(&elsewhere));
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[1].ndias, 45);
    QVERIFY(fattest::showActive(dialog));
    QTRY_VERIFY(count->hasFocus());

    // Leaving the count box unchanged regenerates: the running days come back.
    QTest::keyClick(count, Qt::Key_Tab);
    // Second title at twice the interval: 2 x 30 = 60 days after 08/05/2024 is 07/07/2024. The
    // days typed in the row are dropped, while the discount of the first row is kept.
    QTRY_COMPARE(ctx.titlesOf(TitleKind::Duplicata)[1].vcto, d("07/07/2024"));
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[1].ndias, 60);
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[0].desconto, dec("2.50"));

    // Choosing another mode regenerates at once.
    dialog->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
    // 12/06/2024 lies 35 days after the issue, so the 30-day interval alone does not give it; the
    // date shows that the titles were rebuilt under mode 2. No Tab is needed here, as the click
    // itself regenerates.
    QCOMPARE(ctx.header.modopag, 2);
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[0].vcto, d("12/06/2024"));

    dialog->findChild<QPushButton *>(QStringLiteral("Retorno"))->click();
    QTRY_VERIFY(guard.isNull());
}

void TstInstallmentDialogs::documentMaskedOnlyForAPlaceholderOfPnota()
{
    {
        // First case: a placeholder number with caller Pnota. Both dialogs hide the document, and
        // they share one context, each working on its own kind of title.
        FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
        ctx.placeholder = true;
        titles::Pduplica dialog(ctx);
        QCOMPARE(numbersShown(dialog.findChild<QTableView *>()), QStringList({"***********", "***********", "***********"}));
        titles::Pfichas slips(ctx);
        QCOMPARE(numbersShown(slips.findChild<QTableView *>()).first(), QStringLiteral("***********"));
    }
    {
        // The same placeholder with caller Pnotaped is shown in full, so the mask depends on the
        // caller as well as on the placeholder flag.
        FixtureContext ctx(env_->db(), InstallmentCaller::Pnotaped);
        ctx.placeholder = true;
        titles::Pfichas slips(ctx);
        QCOMPARE(numbersShown(slips.findChild<QTableView *>()).first(), QStringLiteral("      1234A"));
    }
    {
        FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
        ctx.placeholder = true;
        // Duplica2 makes none at opening: it shows the stored ones.
        QVERIFY(service().atualiza_parcela({TitleKind::Duplicata, ctx.key, 3, 30, 1, false, dec("100.00"),
                                            ctx.header.emissao, 42, 0, {}, false, DueRule::RunningDays})
                    .ok());
        // Placeholder and Pnota are both set here, yet the number appears in full: Duplica2 does
        // not apply the mask.
        titles::Duplica2 dialog(ctx);
        QCOMPARE(numbersShown(dialog.findChild<QTableView *>()).first(), QStringLiteral("      1234A"));
    }
}

void TstInstallmentDialogs::bankWithoutAccountGivesZero()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    ctx.header.banc = 9; // no such account of the company
    titles::Pduplica dialog(ctx);
    auto *bank = dialog.findChild<QComboBox *>(QStringLiteral("Tbanco"));
    // Bank 9 matches no entry, so nothing is selected and the titles get 0 instead of the unknown
    // 9. The list still offers the company's one account, its code padded to three places.
    QCOMPARE(bank->currentIndex(), -1);
    QCOMPARE(bank->count(), 1);
    QCOMPARE(bank->itemText(0), QStringLiteral("  7 - Banco Sete"));
    for (const Title &t : ctx.titlesOf(TitleKind::Duplicata))
        QCOMPARE(t.banc, 0);

    // Chosen: into the header at once, into the titles at the next regeneration.
    emit bank->activated(0);
    QCOMPARE(ctx.header.banc, 7);
    QCOMPARE(ctx.titlesOf(TitleKind::Duplicata)[0].banc, 0);
    dialog.regenerate();
    for (const Title &t : ctx.titlesOf(TitleKind::Duplicata))
        QCOMPARE(t.banc, 7);
}

void TstInstallmentDialogs::placeReachesEveryTitleAndComesBack()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    {
        auto *dialog = new titles::Pduplica(ctx);
        QVERIFY(fattest::showActive(dialog));
        auto *place = dialog->findChild<QLineEdit *>(QStringLiteral("Tpraca"));
        place->setFocus();
        QTRY_VERIFY(place->hasFocus());
        // The place is typed with two blanks in front and one behind. Leaving the box trims both
        // ends and keeps the inner blank, so "  Ribeirão Preto " becomes "Ribeirão Preto" in each
        // title.
        QTest::keyClicks(place, QStringLiteral("  Ribeir"));
        QTest::sendKeyEvent(QTest::Click, place, Qt::Key_Atilde, QStringLiteral("ã"), Qt::NoModifier);
        QTest::keyClicks(place, QStringLiteral("o Preto "));
        QTest::keyClick(place, Qt::Key_Tab);
        for (const Title &t : ctx.titlesOf(TitleKind::Duplicata))
            QCOMPARE(t.praca, QStringLiteral("Ribeirão Preto"));
        QVERIFY(finish(dialog));
    }
    // Built on the same context after the first dialog is gone. The place is not among the setters
    // of the fixture, so the text has to come back from what the context still holds of the
    // titles.
    titles::Pduplica again(ctx);
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("Tpraca"))->text(), QStringLiteral("Ribeirão Preto"));
}

void TstInstallmentDialogs::callerDisabledUntilRetorno()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    ctx.window.show();
    auto *dialog = new titles::Pfichas(ctx);
    QPointer<QDialog> guard(dialog);
    QVERIFY(fattest::showActive(dialog));
    // The constructor or the showing of the dialog has disabled the caller by now, while the
    // dialog itself must stay usable.
    QVERIFY(!ctx.window.isEnabled());
    QVERIFY(dialog->isEnabled());
    // No way out but Retorno: neither Escape nor a close request.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->close());
    QVERIFY(dialog->isVisible());
    QVERIFY(!ctx.window.isEnabled());
    // Taken after the refused attempts to close, so the comparison below counts a refresh caused
    // by Retorno itself.
    const int before = ctx.refreshed;
    dialog->findChild<QPushButton *>(QStringLiteral("Retorno"))->click();
    // The caller is usable again as soon as the click returns, but the dialog is deleted later,
    // hence a plain check here and a waiting one for the guard.
    QVERIFY(ctx.window.isEnabled());
    QVERIFY(ctx.refreshed > before);
    QTRY_VERIFY(guard.isNull());
}

// The dialog's titles are the caller's draft: a regeneration writes nothing, so a write the
// title table would refuse is no business of the dialog's but of the save's.
void TstInstallmentDialogs::refusedRegenerationIsReported()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    ctx.header.nparc = 2;
    QVERIFY(service().atualiza_parcela({TitleKind::Ficha, ctx.key, 2, 30, 1, false, dec("100.00"), ctx.header.emissao,
                                        42, 0, {}, false, DueRule::RunningDays})
                .ok());
    const QList<Title> before = service().titles(TitleKind::Ficha, ctx.key);
    // Installed after the two slips have been stored, or it would have refused the second of them.
    // It turns away just the slip with letter B, so a write of A and B fails halfway.
    env_->db().setInsertRule(QStringLiteral("fatura.fichas"), [](data::Database &, const Row &row, const Row *) {
        return row.text(QStringLiteral("ficha")).endsWith(u'B') ? QStringLiteral("recusado") : QString();
    });
    titles::Pfichas dialog(ctx);
    QVERIFY(env_->messages().shown.isEmpty());
    // The opening has built two titles in the draft without touching the table: no message was
    // shown, and the stored title keeps its id.
    QVERIFY(ctx.titleDraft().holds(TitleKind::Ficha));
    QCOMPARE(dialog.shownTitles().size(), 2);
    const QList<Title> after = service().titles(TitleKind::Ficha, ctx.key);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].id, before[0].id);
    // The save's write is refused and keeps the stored titles.
    const data::WriteResult w = service().replace(TitleKind::Ficha, ctx.key, ctx.titlesOf(TitleKind::Ficha));
    QCOMPARE(w.kind, data::WriteResult::Kind::InsertRefused);
    QCOMPARE(service().titles(TitleKind::Ficha, ctx.key)[1].id, before[1].id);
}

// Another station deleting a stored title while the dialog is open: the edit goes to the
// draft with no word, and the stored titles are the other station's until the save.
void TstInstallmentDialogs::rowDeletedByAnotherStation()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    QVERIFY(service().atualiza_parcela({TitleKind::Ficha, ctx.key, 3, 30, 1, false, dec("100.00"), ctx.header.emissao,
                                        42, 0, {}, false, DueRule::RunningDays})
                .ok());
    auto *dialog = new titles::Pfichas(ctx);
    QVERIFY(fattest::showActive(dialog));
    auto *grid = dialog->findChild<QTableView *>(QStringLiteral("GridFichas"));
    // The id is read before the removal, while the second title is still stored.
    const qint64 second = service().titles(TitleKind::Ficha, ctx.key)[1].id;
    // A second Database on the same installation plays the other station. The removal does not
    // pass through the connection that the dialog uses.
    data::Database other(env_->db().installation());
    QVERIFY(other.table(QStringLiteral("fatura.fichas")).remove(second).ok());

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_1);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit lands in the draft, where the second title still exists. The grid keeps its three
    // rows while the table is down to two.
    QTRY_COMPARE(ctx.titlesOf(TitleKind::Ficha)[1].ndias, 1);
    QVERIFY(env_->messages().shown.isEmpty());
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(service().titles(TitleKind::Ficha, ctx.key).size(), 2);
    QVERIFY(finish(dialog));
}

void TstInstallmentDialogs::noInvoiceWritesNothing()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    ctx.invoicePresent = false;
    ctx.header.nparc = 0;
    titles::Pduplica dialog(ctx);
    // The count stays 0, whereas with an invoice the same dialog turns it into 1. Without an
    // invoice there are neither stored titles nor titles to show.
    QCOMPARE(ctx.header.nparc, 0);
    QCOMPARE(env_->db().table(QStringLiteral("fatura.duplicat")).count(), 0);
    QVERIFY(dialog.shownTitles().isEmpty());
}

void TstInstallmentDialogs::pfichasZeroDeletesTheSlipsOnly()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    // Opening and leaving Pduplica puts three duplicatas in the context, which must come through
    // the work on the slips unchanged.
    QVERIFY(finish(new titles::Pduplica(ctx)));
    QVERIFY(service().atualiza_parcela({TitleKind::Ficha, ctx.key, 3, 30, 1, false, dec("100.00"), ctx.header.emissao,
                                        42, 0, {}, false, DueRule::RunningDays})
                .ok());
    const QList<Title> dups = ctx.titlesOf(TitleKind::Duplicata);
    ctx.header.nparc = 0;
    auto *dialog = new titles::Pfichas(ctx);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Fichas de Compensação"));
    QCOMPARE(dialog->findChild<QTableView *>()->model()->columnCount(), 4);
    QCOMPARE(ctx.header.nparc, 0);
    // Three slips were stored just above, yet the context answers with none: with a count of 0 the
    // dialog leaves an empty set of slips in the draft, and that set hides the stored ones.
    QVERIFY(ctx.titlesOf(TitleKind::Ficha).isEmpty());

    QVERIFY(fattest::showActive(dialog));
    auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("Tnparc"));
    count->setFocus();
    QTRY_VERIFY(count->hasFocus());
    // Selecting the old text first lets the typed 2 replace the 0 instead of standing beside it.
    // The Tab then leaves the box, which is what regenerates.
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("2"));
    QTest::keyClick(count, Qt::Key_Tab);
    QCOMPARE(ctx.header.nparc, 2);
    QCOMPARE(ctx.titlesOf(TitleKind::Ficha).size(), 2);
    QCOMPARE(dialog->shownTitles().size(), 2);
    const QList<Title> after = ctx.titlesOf(TitleKind::Duplicata);
    QCOMPARE(after.size(), dups.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].id, dups[i].id);
    QVERIFY(finish(dialog));
}

void TstInstallmentDialogs::duplica2OpeningChangesNothing()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnotaped);
    QVERIFY(service().atualiza_parcela({TitleKind::Duplicata, ctx.key, 2, 30, 1, false, dec("100.00"),
                                        ctx.header.emissao, 42, 0, {}, false, DueRule::RunningDays})
                .ok());
    // No dialog has been opened yet, so the context has no draft and answers with the two titles
    // just stored.
    const QList<Title> before = ctx.titlesOf(TitleKind::Duplicata);
    // A count that differs from the two stored titles: had the opening rebuilt anything, the size,
    // the ids or the 60 days would have changed.
    ctx.header.nparc = 0;
    auto *dialog = new titles::Duplica2(ctx);
    QCOMPARE(ctx.header.nparc, 0);
    const QList<Title> after = ctx.titlesOf(TitleKind::Duplicata);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[1].id, before[1].id);
    QCOMPARE(after[1].ndias, 60);
    auto *grid = dialog->findChild<QTableView *>();
    QCOMPARE(grid->model()->columnCount(), 6);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vencimento"));
    // No column can be edited here, unlike the grids of the other two dialogs, where the days are
    // typed in the row.
    for (int c = 0; c < 6; ++c)
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable));

    // A term changed: the interval rule, days left 0.
    ctx.header.nparc = 3;
    dialog->findChild<QSpinBox *>(QStringLiteral("Tnparc"))->setValue(3);
    QVERIFY(fattest::showActive(dialog));
    auto *every = dialog->findChild<QSpinBox *>(QStringLiteral("Tnumedias"));
    every->setFocus();
    QTRY_VERIFY(every->hasFocus());
    every->selectAll();
    QTest::keyClicks(every, QStringLiteral("0"));
    QTest::keyClick(every, Qt::Key_Tab);
    QCOMPARE(ctx.header.ndias, 0);
    dialog->findChild<QCheckBox *>(QStringLiteral("Tpparc"))->click();
    QVERIFY(ctx.header.avista);
    // With an interval of 0 the three titles fall due on the issue date itself.
    const QList<Title> rebuilt = ctx.titlesOf(TitleKind::Duplicata);
    QCOMPARE(rebuilt.size(), 3);
    for (const Title &t : rebuilt) {
        QCOMPARE(t.vcto, ctx.header.emissao);
        QCOMPARE(t.ndias, 0);
    }
    // 100.00 over three titles is 33.33 twice, and the last title takes the remainder: 100.00 -
    // 66.66 = 33.34.
    QCOMPARE(rebuilt[2].valor, dec("33.34"));
    QVERIFY(finish(dialog));
}

void TstInstallmentDialogs::countBoundByTheParameter()
{
    data::Table p = env_->db().table(QStringLiteral("fatura.parametr"));
    // The environment has to provide a parameter row already, since first() is dereferenced and
    // the row is updated, not inserted.
    Row row = *p.first();
    row.setDecimal(QStringLiteral("nparcela"), Decimal(5));
    QVERIFY(p.update(row).ok());
    // The session keeps the parameters it has read, so without a reload the dialog would still see
    // the old bound.
    ui::Session::instance().reloadParameters();

    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    ctx.header.nparc = 8;
    titles::Pfichas slips(ctx);
    QCOMPARE(slips.findChild<QSpinBox *>(QStringLiteral("Tnparc"))->maximum(), 5);
    // The 8 asked for is cut to the bound of 5, and the cut value goes back to the header as well
    // as into the number of titles built.
    QCOMPARE(ctx.header.nparc, 5);
    QCOMPARE(ctx.titlesOf(TitleKind::Ficha).size(), 5);
    // The interval dialog has its own bound, never past the last letter.
    titles::Duplica2 dups(ctx);
    QCOMPARE(dups.findChild<QSpinBox *>(QStringLiteral("Tnparc"))->maximum(), MaxInstallments);
}

void TstInstallmentDialogs::registryOpensTheDialogs()
{
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    // Nothing is registered at this point, and asking for an unregistered dialog gives null
    // instead of failing. The calls after registerInstallmentDialogs() return the dialog already
    // shown.
    QVERIFY(!hasInstallmentDialog(InstallmentDialog::Pfichas));
    QCOMPARE(openInstallmentDialog(InstallmentDialog::Pfichas, ctx, nullptr), nullptr);
    titles::registerInstallmentDialogs();
    QWidget *w = openInstallmentDialog(InstallmentDialog::Pfichas, ctx, nullptr);
    QVERIFY(qobject_cast<titles::Pfichas *>(w));
    QVERIFY(w->isVisible());
    QVERIFY(!ctx.window.isEnabled());
    // Each dialog is finished before the next is opened, so the caller is enabled again in
    // between. The cast is sound because the type was checked above.
    QVERIFY(finish(static_cast<titles::Pfichas *>(w)));
    QVERIFY(ctx.window.isEnabled());
    auto *dups = qobject_cast<titles::Duplica2 *>(openInstallmentDialog(InstallmentDialog::Duplica2, ctx, nullptr));
    QVERIFY(dups);
    QVERIFY(finish(dups));
    auto *pdup = qobject_cast<titles::Pduplica *>(openInstallmentDialog(InstallmentDialog::Pduplica, ctx, nullptr));
    QVERIFY(pdup);
    QVERIFY(finish(pdup));
}

void TstInstallmentDialogs::layoutKeepsEveryBoxAndColumnInSight_data()
{
    // The dialog kind travels as an int and is cast back in the test, which spares registering the
    // enum with the meta-type system.
    QTest::addColumn<int>("which");
    QTest::newRow("duplicatas") << int(InstallmentDialog::Pduplica);
    QTest::newRow("fichas de compensação") << int(InstallmentDialog::Pfichas);
    QTest::newRow("duplicatas, second way") << int(InstallmentDialog::Duplica2);
}

// The payment mode never lies under another box, and the grid shows every column whole,
// within a 1366x768 screen.
void TstInstallmentDialogs::layoutKeepsEveryBoxAndColumnInSight()
{
    QFETCH(int, which);
    FixtureContext ctx(env_->db(), InstallmentCaller::Pnota);
    // A very large total, so that the value column is measured with a long text.
    ctx.header.totnota = dec("9999999999.99");
    titles::registerInstallmentDialogs();
    QPointer<QWidget> w = openInstallmentDialog(InstallmentDialog(which), ctx, nullptr);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->frameGeometry().width() <= 1366 && w->frameGeometry().height() <= 768);
    // Positions are mapped to the dialog's own coordinates so that the rectangles of different
    // widgets can be compared.
    const auto rectOf = [&](QWidget *c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    QList<QWidget *> boxes;
    // Visible direct children, without the grid. Widgets nested in another box are left out, since
    // they naturally lie inside their parent. Each pair is compared once, and rectangles that
    // merely touch do not count as an overlap.
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && c->parentWidget() == w && !qobject_cast<QTableView *>(c))
            boxes << c;
    for (int i = 0; i < boxes.size(); ++i)
        for (int j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!rectOf(boxes[i]).intersects(rectOf(boxes[j])),
                     qPrintable(boxes[i]->objectName() + u'/' + boxes[j]->objectName() + QStringLiteral(" overlap")));
    auto *grid = w->findChild<QTableView *>();
    QVERIFY(grid);
    const int shown = grid->viewport()->width();
    // Every column when the screen is as wide as 1366 (the test screen may be narrower: then
    // those after the value may scroll).
    const bool wide = QGuiApplication::primaryScreen()->availableGeometry().width() >= 1366;
    // On a narrower screen the check ends with the column headed "Valor"; the columns after it may
    // need scrolling.
    int last = grid->model()->columnCount() - 1;
    if (!wide)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == u"Valor")
                last = c;
    for (int c = 0; c <= last; ++c) {
        // The widest value of the column: the total's in a single title (none stored: the heading).
        const QString text = grid->model()->rowCount() > 0 ? grid->model()->index(0, c).data().toString()
                                                           : grid->model()->headerData(c, Qt::Horizontal).toString();
        // Two separate demands: the column ends inside the viewport, and its text is narrower than
        // the column, so that it is not cut short.
        QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= shown,
                 qPrintable(QStringLiteral("column %1 cut").arg(c)));
        QVERIFY2(grid->fontMetrics().horizontalAdvance(text) < grid->columnWidth(c),
                 qPrintable(QStringLiteral("value %1 cut").arg(text)));
    }
    QVERIFY(finish(static_cast<titles::InstallmentDialogBase *>(w.data())));
}

// Comes after the class is complete, with the moc file included below it, because a Q_OBJECT class
// defined in a .cpp needs its meta-object code in the same unit.
FAT_WINDOW_TEST_MAIN(TstInstallmentDialogs)
#include "tst_installmentdialogs.moc"
