/*
 * Drives the position configuration window through real clicks and keys, in its two forms:
 * Duplicata over fatura.parpdupl and Ficha over fatura.parpbloq. The tests run once per backend,
 * each on a fresh installation that init builds and cleanup removes. A test opens the window, acts
 * on it, and then compares three things: what the widgets show, what the table holds when read
 * directly, and which messages were recorded. For locking, a second process holds the row that the
 * window wants to edit.
 */
#include "print_fixture.h"

#include "data/table.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "titles/configpos.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace fat;
using namespace fat::titles;
using Form = PositionConfig::Form;
using Kind = ui::RecordingMessages::Kind;

namespace {

const QString Parpdupl = QStringLiteral("fatura.parpdupl");
const QString Parpbloq = QStringLiteral("fatura.parpbloq");

// Buttons are found by object name, and the name must exist in the window because the pointer is
// not checked.
bool enabled(PositionConfig *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled(); }
void click(PositionConfig *w, const char *name)
{
    QTest::mouseClick(w->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
}
// Selecting first makes the typing replace the old text. Keys go in one by one, so the box's own
// limits apply as they do for a user.
void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Every item as number, description and model, in id order.
QStringList items(data::Database &db, const QString &table)
{
    // The row, column and print mark are left out on purpose: edits may change those, while the
    // listed parts have to stay equal before and after.
    QStringList out;
    for (const data::Row &r : db.table(table).rows(data::Filter().orderBy({QStringLiteral("id")})))
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.id())
                   .arg(r.decimal(QStringLiteral("numero")).toInteger())
                   .arg(r.text(QStringLiteral("campo")), r.text(QStringLiteral("banco")));
    return out;
}

} // namespace

// Members outlive a single test function, so init resets what they carry over. w_ follows the
// window opened last and becomes null when a test deletes that window itself, which keeps cleanup
// from deleting it twice.
class TstConfigPos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void registered();
    void confbloqOpensOnFirstModel();
    void editButtonsByWindow();
    void storedAsTypedAndRowsUnchanged();
    void undoWritesNothing();
    void leavingTheRowKeepsTheChange();
    void networkLock_data();
    void networkLock();
    void movesAtEitherEnd();
    void listings();

private:
    PositionConfig *open(Form form);
    int stored(const QString &table, qint64 id, const char *field);

    std::unique_ptr<fattest::WindowTestEnv> env_;
    reports::RecordingReportOutput output_;
    // Plain widgets registered as the work windows' targets, so a test can see the menu bar
    // disabled while a window is open.
    QWidget menuBar_, toolbar_;
    QPointer<PositionConfig> w_;
};

// A data function for initTestCase is global in Qt Test: each test function runs for sqlite and
// again for postgresql, and combines with its own rows where it has them.
void TstConfigPos::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TstConfigPos::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    env_ = std::make_unique<fattest::WindowTestEnv>(backend);
    reports::ReportOutput::install(&output_);
    output_.sent.clear();
    ui::WorkWindows::instance().reset();
    ui::WorkWindows::instance().setTarget(ui::Target::MenuBar, &menuBar_);
    ui::WorkWindows::instance().setTarget(ui::Target::MainToolbar, &toolbar_);
    // Row locking is on by default here; networkLock sets other letters. Messages are cleared
    // last, so counts in the tests start at zero.
    env_->setRedemono(QStringLiteral("S"));
    env_->messages().clear();
}

// The window goes first, while the database, session and message recorder it may use still exist;
// the environment goes last.
void TstConfigPos::cleanup()
{
    delete w_.data();
    reports::ReportOutput::install(nullptr);
    ui::WorkWindows::instance().reset();
    env_.reset();
}

// A test that opens a second window must delete the first one before, since w_ then points to the
// new window and cleanup would no longer reach the old one.
PositionConfig *TstConfigPos::open(Form form)
{
    w_ = new PositionConfig(form);
    w_->openWork();
    if (!fattest::showActive(w_))
        qWarning("window not active");
    return w_;
}

// The value is read from the table, not from the window, so it proves that the write took place.
// The id must exist.
int TstConfigPos::stored(const QString &table, qint64 id, const char *field)
{
    return int(env_->db().table(table).byId(id)->decimal(QString::fromLatin1(field)).toInteger());
}

void TstConfigPos::registered()
{
    shell::WindowRegistry registry;
    shell::registerAllWindows(registry);
    for (const char *name : {"configdp", "confbloq"}) {
        // Created without a parent, so the unique_ptr owns the window and deletes it at the end of
        // each pass.
        std::unique_ptr<ui::WorkWindow> made(registry.create(QString::fromLatin1(name), nullptr));
        QVERIFY(qobject_cast<PositionConfig *>(made.get()));
    }
}

// The model list has 11 entries, and the grid shows the 27 rows of the chosen one. The number and
// description cannot be edited.
void TstConfigPos::confbloqOpensOnFirstModel()
{
    PositionConfig *w = open(Form::Ficha);
    QVERIFY(!menuBar_.isEnabled());
    QCOMPARE(w->tabs()->tabText(0), QStringLiteral("Configuração de fichas de compensação"));
    QCOMPARE(w->tabs()->tabText(1), QStringLiteral("Atualização"));
    QCOMPARE(w->tabs()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w->grid());
    QCOMPARE(w->modelo()->count(), 11);
    QCOMPARE(w->modelo()->currentText(), QStringLiteral("Banco do Brasil"));
    QCOMPARE(w->grid()->rowCount(), 27);
    QCOMPARE(w->grid()->columnCount(), 5);
    QCOMPARE(w->grid()->horizontalHeaderItem(4)->text(), QStringLiteral("Imprimir"));
    QCOMPARE(w->currentIndex(), 0);
    QCOMPARE(w->grid()->currentRow(), 0);
    QCOMPARE(w->numero()->text(), QStringLiteral("1"));
    QVERIFY(!w->numero()->isEnabled() && !w->descricao()->isEnabled());
    QCOMPARE(w->imprimir()->text(), QStringLiteral("Imprimir na ficha"));
    for (const data::Row &r : w->shownRows())
        QCOMPARE(r.text(QStringLiteral("banco")), QStringLiteral("Banco do Brasil"));

    // Another model: its rows at once, the first current.
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualItemRect(w->grid()->item(4, 1)).center());
    // Moves to row 4 first, so that the return to row 0 after the model change can be seen. Item
    // rectangles are in viewport coordinates, hence the click on the viewport.
    QCOMPARE(w->currentIndex(), 4);
    w->modelo()->setCurrentIndex(w->modelo()->findText(QStringLiteral("Itaú")));
    QCOMPARE(w->shownRows().size(), 27);
    for (const data::Row &r : w->shownRows())
        QCOMPARE(r.text(QStringLiteral("banco")), QStringLiteral("Itaú"));
    QCOMPARE(w->currentIndex(), 0);
    QCOMPARE(w->grid()->currentRow(), 0);
    QCOMPARE(w->grid()->item(0, 1)->text(), w->shownRows().first().text(QStringLiteral("campo")));

    // Active again: back to the first model.
    QWidget other;
    // The model is still Itaú here, so finding Banco do Brasil afterwards shows that activation
    // itself resets the choice.
    QVERIFY(fattest::showActive(&other));
    QVERIFY(fattest::showActive(w));
    QCOMPARE(w->modelo()->currentText(), QStringLiteral("Banco do Brasil"));
    QCOMPARE(w->shownRows().first().text(QStringLiteral("banco")), QStringLiteral("Banco do Brasil"));
}

void TstConfigPos::editButtonsByWindow()
{
    // Confbloq: edit and undo off on the list tab, both on on the edit tab; an edit stops only Final.
    PositionConfig *b = open(Form::Ficha);
    QVERIFY(!enabled(b, "AlterarSalvar") && !enabled(b, "Desistir"));
    b->tabs()->setCurrentIndex(1);
    QVERIFY(enabled(b, "AlterarSalvar") && enabled(b, "Desistir"));
    click(b, "AlterarSalvar");
    QVERIFY(b->alterando());
    QCOMPARE(QApplication::focusWidget(), b->linha());
    QVERIFY(!enabled(b, "Final"));
    for (const char *n : {"Anterior", "Posterior", "Primeiro", "Ultimo"})
        QVERIFY2(enabled(b, n), n);
    // The edit is still open here, yet both buttons go off with the list tab; undoing it means
    // going back to the edit tab.
    b->tabs()->setCurrentIndex(0);
    QVERIFY(!enabled(b, "AlterarSalvar") && !enabled(b, "Desistir"));
    b->tabs()->setCurrentIndex(1);
    click(b, "Desistir");
    QVERIFY(!b->alterando());
    QVERIFY(enabled(b, "Final"));
    // Deleted by hand because open() is about to point w_ at another window.
    delete b;

    // Configdp: the edit button stops the whole navigation group; a click into a field only Final.
    PositionConfig *d = open(Form::Duplicata);
    QCOMPARE(d->tabs()->tabText(0), QStringLiteral("Configuração de duplicatas"));
    QCOMPARE(d->imprimir()->text(), QStringLiteral("Imprimir na duplicata"));
    QCOMPARE(d->grid()->rowCount(), 18);
    // Unlike the other form, this one allows an edit to start from the list tab, and undo stays
    // off until there is an edit.
    QVERIFY(enabled(d, "AlterarSalvar"));
    QVERIFY(!enabled(d, "Desistir"));
    QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("AlterarSalvar"))->toolTip(), QStringLiteral("Altera"));
    // One button both starts and saves an edit; its tooltip shows which of the two the next click
    // does.
    click(d, "AlterarSalvar");
    // The edit tab comes forward with the focus in the row field.
    QCOMPARE(d->tabs()->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), d->linha());
    QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("AlterarSalvar"))->toolTip(), QStringLiteral("Grava a alteração"));
    QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("Desistir"))->toolTip(), QStringLiteral("Desiste da Alteração"));
    for (const char *n : {"Anterior", "Posterior", "Primeiro", "Ultimo", "Final"})
        QVERIFY2(!enabled(d, n), n);
    click(d, "Desistir");
    for (const char *n : {"Anterior", "Posterior", "Primeiro", "Ultimo", "Final"})
        QVERIFY2(enabled(d, n), n);
    // Clicking into a field opens an edit too, but by this way the four moves stay available, so
    // the two ways in are checked apart.
    QTest::mouseClick(d->coluna(), Qt::LeftButton);
    QVERIFY(d->alterando());
    QVERIFY(!enabled(d, "Final"));
    for (const char *n : {"Anterior", "Posterior", "Primeiro", "Ultimo"})
        QVERIFY2(enabled(d, n), n);
}

void TstConfigPos::storedAsTypedAndRowsUnchanged()
{
    // Taken before any edit, to compare with the tables at the end of the test.
    const QStringList dupl = items(env_->db(), Parpdupl), bloq = items(env_->db(), Parpbloq);
    PositionConfig *d = open(Form::Duplicata);
    // The id is kept so that the stored values can be read later whatever the window shows.
    const qint64 first = d->shownRows().at(0).id();
    click(d, "AlterarSalvar");
    retype(d->linha(), QStringLiteral("123"));
    QCOMPARE(d->linha()->text(), QStringLiteral("12")); // two digits at most
    // Zero is a valid row and has to be stored as 0, not treated as an empty field.
    retype(d->linha(), QStringLiteral("0"));
    retype(d->coluna(), QStringLiteral("9999"));
    QCOMPARE(d->coluna()->text(), QStringLiteral("999"));
    // A letter is refused.
    retype(d->coluna(), QStringLiteral("x"));
    QCOMPARE(d->coluna()->text(), QStringLiteral("999"));
    // The second click on the same button saves and ends the edit.
    click(d, "AlterarSalvar");
    QVERIFY(!d->alterando());
    QCOMPARE(stored(Parpdupl, first, "linha"), 0);
    QCOMPARE(stored(Parpdupl, first, "coluna"), 999);
    QCOMPARE(d->grid()->item(0, 2)->text(), QStringLiteral("0"));
    QCOMPARE(d->grid()->item(0, 3)->text(), QStringLiteral("999"));
    QVERIFY(env_->messages().shown.isEmpty());
    // Typing opens an edit as a click does.
    click(d, "Ultimo");
    d->tabs()->setCurrentIndex(1);
    // Setting the focus alone is not the point here: removing the last digit with the keyboard
    // must open the edit without the button.
    d->linha()->setFocus();
    QTest::keyClick(d->linha(), Qt::Key_End);
    QTest::keyClick(d->linha(), Qt::Key_Backspace);
    QVERIFY(d->alterando());
    click(d, "AlterarSalvar");
    delete d;

    PositionConfig *b = open(Form::Ficha);
    b->modelo()->setCurrentIndex(7);
    b->tabs()->setCurrentIndex(1);
    click(b, "AlterarSalvar");
    retype(b->coluna(), QStringLiteral("77"));
    // Moving on during an edit writes the row being left, so 77 lands in row 0. The edit goes on
    // in the next row, and the following click closes it.
    click(b, "Posterior");
    click(b, "AlterarSalvar");
    QCOMPARE(stored(Parpbloq, b->shownRows().at(0).id(), "coluna"), 77);
    delete b;
    // Numbers, descriptions and models as installed, no row added or removed.
    QCOMPARE(items(env_->db(), Parpdupl), dupl);
    QCOMPARE(items(env_->db(), Parpbloq), bloq);
}

// Changes the row, the column and the print mark, then undoes them. Both sides are checked: the
// table must hold the earlier values, and the fields must show them again.
void TstConfigPos::undoWritesNothing()
{
    PositionConfig *b = open(Form::Ficha);
    b->tabs()->setCurrentIndex(1);
    // A copy of the row as shown before the edit, the reference for the comparisons below.
    const data::Row before = b->shownRows().at(0);
    const QStringList all = items(env_->db(), Parpbloq);
    click(b, "AlterarSalvar");
    retype(b->linha(), QStringLiteral("42"));
    retype(b->coluna(), QStringLiteral("321"));
    QTest::mouseClick(b->imprimir(), Qt::LeftButton);
    click(b, "Desistir");
    QVERIFY(!b->alterando());
    const data::Row after = *env_->db().table(Parpbloq).byId(before.id());
    for (const char *f : {"linha", "coluna"})
        QCOMPARE(after.decimal(QString::fromLatin1(f)), before.decimal(QString::fromLatin1(f)));
    QCOMPARE(after.logical(QStringLiteral("imprimir")), before.logical(QStringLiteral("imprimir")));
    QCOMPARE(b->linha()->text(), QString::number(before.decimal(QStringLiteral("linha")).toInteger()));
    QCOMPARE(b->imprimir()->isChecked(), before.logical(QStringLiteral("imprimir")));
    QCOMPARE(items(env_->db(), Parpbloq), all);
}

// Leaving a row during an edit saves it without a question, whether by choosing another row or
// another model.
void TstConfigPos::leavingTheRowKeepsTheChange()
{
    PositionConfig *b = open(Form::Ficha);
    b->tabs()->setCurrentIndex(1);
    // Both ids are taken now, because after the model change shownRows() holds other rows.
    const qint64 first = b->shownRows().at(0).id(), fourth = b->shownRows().at(3).id();
    click(b, "AlterarSalvar");
    retype(b->linha(), QStringLiteral("5"));
    // Changing the tab does not leave the row; the click on the fourth grid row below does, and
    // that is when 5 is stored.
    b->tabs()->setCurrentIndex(0);
    QTest::mouseClick(b->grid()->viewport(), Qt::LeftButton, {}, b->grid()->visualItemRect(b->grid()->item(3, 1)).center());
    QCOMPARE(b->currentIndex(), 3);
    QCOMPARE(stored(Parpbloq, first, "linha"), 5);
    QCOMPARE(b->grid()->item(0, 2)->text(), QStringLiteral("5"));
    // Still editing, now the fourth row.
    QVERIFY(b->alterando());
    b->tabs()->setCurrentIndex(1);
    retype(b->coluna(), QStringLiteral("11"));
    // Choosing another model leaves the row too.
    b->tabs()->setCurrentIndex(0);
    // Index 2 is Banerj. The 11 typed into the fourth row of the first model must be stored before
    // the grid turns to the new one.
    b->modelo()->setCurrentIndex(2);
    QCOMPARE(stored(Parpbloq, fourth, "coluna"), 11);
    QCOMPARE(b->modelo()->currentText(), QStringLiteral("Banerj"));
}

// Of the three letters, S alone makes an edit take the row lock; R and blank edit without it.
void TstConfigPos::networkLock_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("locks");
    QTest::newRow("S") << "S" << true;
    QTest::newRow("R") << "R" << false;
    QTest::newRow("blank") << "" << false;
}

// With another process holding the row, an edit must be refused with a notice under S, and must
// open without one under the other letters.
void TstConfigPos::networkLock()
{
    QFETCH(QString, letter);
    QFETCH(bool, locks);
    env_->setRedemono(letter);
    PositionConfig *b = open(Form::Ficha);
    // The focus off the grid, so the tab change does not put it in the row field.
    b->printButton()->setFocus();
    b->tabs()->setCurrentIndex(1);
    const qint64 id = b->shownRows().at(0).id();
    // The lock lasts as long as this pointer: resetting it kills the process that holds the row.
    auto other = env_->holdRowLock(Parpbloq, id);
    QVERIFY(other);
    // Counts the notices that match in kind, text and the 10 seconds of display, so a different
    // message does not pass for this one.
    const auto notices = [this] {
        int n = 0;
        for (const auto &e : env_->messages().shown)
            if (e.kind == Kind::Notice && e.text == QStringLiteral("Registro sendo utilizado por outra estação") && e.seconds == 10)
                ++n;
        return n;
    };
    click(b, "AlterarSalvar");
    QCOMPARE(b->alterando(), !locks);
    QCOMPARE(notices(), locks ? 1 : 0);
    // Without locking, both ways into an edit have to work although the other process still holds
    // the row.
    if (!locks) {
        click(b, "Desistir");
        QTest::mouseClick(b->linha(), Qt::LeftButton);
        QVERIFY(b->alterando());
        QCOMPARE(notices(), 0);
        return;
    }
    // Entering the row field: the notice, the focus to the edit button, still browsing.
    b->numero()->setFocus(); // away from the field first
    QTest::mouseClick(b->linha(), Qt::LeftButton);
    // The count adds up: one notice from the button and one from entering the field.
    QCOMPARE(notices(), 2);
    QVERIFY(!b->alterando());
    // Keeps checking for a while, since the focus may move only once the events after the click
    // are handled.
    QTRY_COMPARE(QApplication::focusWidget(), b->findChild<QPushButton *>(QStringLiteral("AlterarSalvar")));
    QVERIFY(enabled(b, "Final"));
    // The other station lets go: the edit takes the lock, and a second one waits for it.
    other.reset();
    click(b, "AlterarSalvar");
    QVERIFY(b->alterando());
    // While the window edits, the helper is refused and nullptr comes back. The save below
    // releases the lock, so the same call then succeeds, and its process is killed as soon as the
    // check is done.
    QVERIFY(!env_->holdRowLock(Parpbloq, id));
    click(b, "AlterarSalvar");
    QVERIFY(env_->holdRowLock(Parpbloq, id));
}

// Trying to pass the first or last row leaves the position alone and shows a message for 2
// seconds. With 18 rows the last index is 17. Ordinary moves show nothing, so the total at the end
// is 2, one for each end.
void TstConfigPos::movesAtEitherEnd()
{
    PositionConfig *d = open(Form::Duplicata);
    click(d, "Anterior");
    QCOMPARE(d->currentIndex(), 0);
    QCOMPARE(env_->messages().shown.size(), 1);
    QCOMPARE(env_->messages().shown.last().text, QStringLiteral("Início - Configuração de duplicatas"));
    QCOMPARE(env_->messages().shown.last().seconds, 2);
    click(d, "Posterior");
    QCOMPARE(d->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), d->grid());
    click(d, "Ultimo");
    QCOMPARE(d->currentIndex(), 17);
    click(d, "Posterior");
    QCOMPARE(d->currentIndex(), 17);
    QCOMPARE(env_->messages().shown.last().text, QStringLiteral("Fim - Configuração de duplicatas"));
    click(d, "Primeiro");
    QCOMPARE(d->currentIndex(), 0);
    QCOMPARE(env_->messages().shown.size(), 2);
}

// Checks the print button through the recorded output, which must be a preview, and the listing's
// text through golden files.
void TstConfigPos::listings()
{
    PositionConfig *d = open(Form::Duplicata);
    click(d, "Imprime");
    QCOMPARE(output_.sent.size(), 1);
    QCOMPARE(output_.sent.first().kind, reports::RecordingReportOutput::Kind::Preview);
    // A given date, 2 July 2026, keeps the printed text the same on whatever day the test runs.
    QString diff = printfix::compareGolden(QStringLiteral("configdp.txt"), d->listingPages(printfix::day(2, 7)).pageText(0));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    delete d;
    PositionConfig *b = open(Form::Ficha);
    // The listing covers the chosen model alone: it fits one page, and the name of the first model
    // must not appear in it.
    b->modelo()->setCurrentIndex(b->modelo()->findText(QStringLiteral("Itaú")));
    const reports::ReportPages pages = b->listingPages(printfix::day(2, 7));
    QCOMPARE(pages.pageCount(), 1);
    diff = printfix::compareGolden(QStringLiteral("confbloq.txt"), pages.pageText(0));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(!pages.pageText(0).contains(QStringLiteral("Banco do Brasil")));
}

// This main looks for a helper mode before it creates the QApplication; holdRowLock depends on
// that, as it starts this same executable.
FAT_WINDOW_TEST_MAIN(TstConfigPos)
#include "tst_configpos.moc"
