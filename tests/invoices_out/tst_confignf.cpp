/*
 * Drives the Confignf window over three stored rows and checks what reaches the table, the
 * messages and the printed page. init makes a new environment and fills the table before each
 * test, and open() then creates the window, so a test that needs an update rule, a held lock or
 * another network mode sets it up before calling open(). Buttons are found by object name and
 * clicked as a user would, while stored() reads the table itself, so the checks can tell a value
 * on screen from a value saved.
 */
#include "support/windowtest.h"

#include "data/database.h"
#include "data/lockmanager.h"
#include "invoices_out/confignf.h"
#include "reports/output.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace fat;
using fat::invoices_out::Confignf;

namespace {

const QString Table = QStringLiteral("fatura.parpnota");
QVariant num(int v) { return QVariant::fromValue(Decimal(v)); }

} // namespace

// The invoice position table's window.
class TestConfignf : public QObject
{
    Q_OBJECT

    std::unique_ptr<fattest::WindowTestEnv> env;
    // Kept in insertion order, not number order: ids.at(0) is number 2 and ids.at(1) is number 1.
    // The window opens on number 1, so the tests look up ids.at(1).
    QList<qint64> ids;
    std::unique_ptr<Confignf> w;

    // Reads the rows again on each call. A missing id gives -1, which no row here holds, so the
    // comparison fails.
    int stored(qint64 id, const char *field)
    {
        for (const auto &r : env->rows(Table))
            if (r.id() == id)
                return int(r.decimal(QString::fromLatin1(field)).toInteger());
        return -1;
    }
    void open()
    {
        w = std::make_unique<Confignf>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Gives null when the window has no button of that name; listAndFixedFields uses this to show
    // that rows can be neither added nor removed.
    QPushButton *button(const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        env = std::make_unique<fattest::WindowTestEnv>();
        ids.clear();
        // Stored out of number order: the window goes by number.
        ids << env->insert(Table, {{"numero", num(2)}, {"campo", QStringLiteral("Data de emissão")}, {"linha", num(15)},
                                   {"coluna", num(86)}, {"imprimir", true}});
        ids << env->insert(Table, {{"numero", num(1)}, {"campo", QStringLiteral("Número da nota")}, {"linha", num(1)},
                                   {"coluna", num(85)}, {"imprimir", true}});
        ids << env->insert(Table, {{"numero", num(3)}, {"campo", QStringLiteral("Natureza")}, {"linha", num(12)},
                                   {"coluna", num(0)}, {"imprimir", false}});
        // "S" is the mode in which an edit takes a row lock; lockInNetworkMode replaces it for
        // each of its data rows.
        env->setRedemono(QStringLiteral("S"));
    }
    void cleanup()
    {
        // The window works on the environment's database, so it has to go first.
        w.reset();
        env.reset();
    }

    void listAndFixedFields()
    {
        open();
        QCOMPARE(w->grid()->rowCount(), 3);
        QCOMPARE(w->grid()->item(0, 0)->text(), QStringLiteral("1"));
        // Grid row 2 is number 3, the one stored with imprimir false.
        QCOMPARE(w->grid()->item(2, 4)->checkState(), Qt::Unchecked);
        QVERIFY(!w->numero()->isEnabled());
        QVERIFY(!w->campo()->isEnabled());
        QCOMPARE(w->linha()->maxLength(), 2);
        QCOMPARE(w->coluna()->maxLength(), 3);
        QVERIFY(!button("Incluir") && !button("Excluir"));
    }

    void editAndSave()
    {
        open();
        // One button does both jobs: the first click starts the edit, the next one saves it.
        button("AlterarSalvar")->click();
        QVERIFY(w->alterando());
        QVERIFY(!button("Final")->isEnabled());
        QCOMPARE(button("AlterarSalvar")->toolTip(), QStringLiteral("Grava a alteração"));
        // Selecting first makes the typed digits replace the stored 1. The limit of two characters
        // then drops the 5 of 345, which leaves 34.
        w->linha()->selectAll();
        QTest::keyClicks(w->linha(), QStringLiteral("345")); // two digits only
        QCOMPARE(w->linha()->text(), QStringLiteral("34"));
        button("AlterarSalvar")->click();
        QVERIFY(!w->alterando());
        QCOMPARE(stored(ids.at(1), "linha"), 34);
        // Undo leaves the stored row.
        button("AlterarSalvar")->click();
        w->coluna()->setText(QStringLiteral("7"));
        button("Desistir")->click();
        QCOMPARE(stored(ids.at(1), "coluna"), 85);
        QCOMPARE(w->coluna()->text(), QStringLiteral("85"));
    }

    // Moving during an edit saves the row left and stays editing on the next one.
    void navigationSaves()
    {
        open();
        button("AlterarSalvar")->click();
        w->coluna()->setText(QStringLiteral("99"));
        button("Posterior")->click();
        QCOMPARE(stored(ids.at(1), "coluna"), 99);
        QVERIFY(w->alterando());
        QCOMPARE(w->numero()->text(), QStringLiteral("2"));
        // Ends the edit that moved on to number 2, so the moves below only test the two ends of
        // the list.
        button("Desistir")->click();
        button("Ultimo")->click();
        button("Posterior")->click();
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Configuração de nota fiscal"));
        button("Primeiro")->click();
        button("Anterior")->click();
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Configuração de nota fiscal"));
    }

    // A save the table refuses is reported; the edit and the typed value stay, nothing moves.
    void refusedSave()
    {
        // Applies to updates from here on; the rows were already inserted by init.
        env->db().setUpdateRule(Table, [](data::Database &, const data::Row &, const data::Row *) {
            return QStringLiteral("gravação recusada");
        });
        open();
        button("AlterarSalvar")->click();
        w->linha()->setText(QStringLiteral("40"));
        // A move during an edit saves first, so the refusal also stops the move: the position
        // stays 0, which is number 1.
        button("Posterior")->click();
        QVERIFY(w->alterando());
        QCOMPARE(w->current(), 0);
        QCOMPARE(w->linha()->text(), QStringLiteral("40"));
        QCOMPARE(env->messages().shown.last().kind, ui::RecordingMessages::Kind::Message);
        // Still editing, so this click tries the save again instead of starting a new edit. It is
        // refused too, and the table keeps 1.
        button("AlterarSalvar")->click();
        QVERIFY(w->alterando());
        QCOMPARE(stored(ids.at(1), "linha"), 1);
    }

    void lockInNetworkMode_data()
    {
        QTest::addColumn<QString>("redemono");
        QTest::addColumn<bool>("refused");
        QTest::newRow("S locks") << "S" << true;
        QTest::newRow("other takes no lock") << "R" << false;
    }
    void lockInNetworkMode()
    {
        QFETCH(QString, redemono);
        QFETCH(bool, refused);
        env->setRedemono(redemono);
        // Must stay in scope until the click below, so that the row is still held when the window
        // asks for it.
        auto holder = env->holdRowLock(Table, ids.at(1));
        QVERIFY(holder);
        env->db().locks().setTries(1);
        open();
        // Drops whatever was shown while opening, so the check below sees only what the click
        // caused.
        env->messages().clear();
        button("AlterarSalvar")->click();
        QCOMPARE(w->alterando(), !refused);
        QCOMPARE(env->messages().texts().contains(QStringLiteral("Registro sendo utilizado por outra estação")), refused);
    }

    void listing()
    {
        reports::RecordingReportOutput out;
        reports::ReportOutput::install(&out);
        open();
        button("Imprimir")->click();
        // Taken off before the checks: a failing QCOMPARE returns at once and would leave the
        // global pointer aimed at a destroyed local.
        reports::ReportOutput::install(nullptr);
        QCOMPARE(out.sent.size(), 1);
        const QString page = out.sent.first().pages.pageText(0);
        QVERIFY(page.contains(QStringLiteral("CONFIGURAÇÃO DE NOTA FISCAL")));
        QVERIFY(page.indexOf(QStringLiteral("Número da nota")) < page.indexOf(QStringLiteral("Data de emissão")));
    }
};

FAT_WINDOW_TEST_MAIN(TestConfignf)
#include "tst_confignf.moc"
