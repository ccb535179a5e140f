/*
 * Drives the Parametros window with real clicks and keys and checks what reaches the tables, the
 * session and the screen. An edit starts either from the save button or from touching a control,
 * and ends with a save or with Desistir. Each save also realigns the item codes and reloads the
 * session's records, and a refused one leaves the window in edit. The window finds its database
 * through the Session singleton, so init points the session at a fresh installation and cleanup
 * detaches it again.
 */
#include "admin_fixture.h"

#include "data/counters.h"
#include "data/lockmanager.h"
#include "shell/admin/parametermodel.h"
#include "shell/admin/parametros.h"
#include "data/refreshtimer.h"
#include "data/schema.h"
#include "data/tables/tables.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace fat::admin;

namespace {
// Clicks a control as the user does, on its own page.
void click(Parametros &w, QWidget *control)
{
    // The page holding the control must be the current one, since widgets on the other pages are
    // hidden. isAncestorOf finds the control at whatever depth it sits in the page.
    for (int i = 0; i < w.pages()->count(); ++i)
        if (w.pages()->widget(i)->isAncestorOf(control))
            w.pages()->setCurrentIndex(i);
    // Aims 5 pixels from the left edge, on the indicator. The middle of a check box or radio
    // button stretched by its layout can lie beyond its text, where a click does not count.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, control->height() / 2));
}

// One button serves two purposes: outside an edit a click begins one, within an edit it saves. A
// test that started its edit from a control therefore clicks it once, the others twice.
QPushButton *saveButton(Parametros &w)
{
    return w.button(QStringLiteral("AlterarSalvar"));
}
} // namespace

class TestParametrosWindow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around each test function and around each data row, so no row
    // sees what another has stored. The session is emptied before it gets the new database, which
    // keeps records of the previous installation out.
    void init()
    {
        inst = std::make_unique<AdminInstallation>();
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(inst->db.get());
    }
    void cleanup()
    {
        // The session holds a plain pointer to the database that inst owns. It has to let go of it
        // before inst is destroyed.
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(nullptr);
        inst.reset();
    }
    void letterRoundTrips_data();
    void letterRoundTrips();
    void unknownLetterShowsFirstOption();
    void absentSiblingsDisableTheirSwitches();
    void counterAdvancedElsewhereSurvivesTheSave();
    void everySaveRealignsAndReloads();
    void undoShowsStoredValues();
    void refusedSaveStaysInEdit();
    void closingGivesBothBarsBack_data();
    void closingGivesBothBarsBack();
    void keyboardChoicesStartTheEdit_data();
    void keyboardChoicesStartTheEdit();
    void refusedRealignmentKeepsTheAlignment();
    void otherStationsSavesAreSeen();
    void eachPageIsOneGrid();

private:
    // Owns the installation of the running test. It must outlive the windows of that test, which
    // work on its database.
    std::unique_ptr<AdminInstallation> inst;
};

void TestParametrosWindow::letterRoundTrips_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("option");
    // The rows come from optionGroups() itself, so a group added there is tested with no change
    // here. The option runs from 1 because it also serves as the button's id in its group.
    for (const OptionGroup &g : optionGroups())
        for (int i = 1; i <= g.letters.size(); ++i)
            QTest::addRow("%s %d", qPrintable(g.name), i) << g.name << i;
}

void TestParametrosWindow::letterRoundTrips()
{
    QFETCH(QString, group);
    QFETCH(int, option);
    const OptionGroup *g = nullptr;
    for (const OptionGroup &o : optionGroups())
        if (o.name == group)
            g = &o;
    QVERIFY(g);
    // Start from another letter, so the click is a change.
    {
        fat::data::Table t = inst->table(g->table);
        fat::data::Row row;
        row.setId(t.first()->id());
        row.set(g->field, optionLetter(*g, option == 1 ? 2 : 1));
        QVERIFY(t.update(row).ok());
    }
    {
        Parametros w;
        w.show();
        // The click alone puts the window in edit, without the save button. editStartedFromControl
        // tells this start from the other one.
        click(w, w.optionGroup(group)->button(option));
        QVERIFY(w.alterando());
        QVERIFY(w.editStartedFromControl());
        QTest::mouseClick(saveButton(w), Qt::LeftButton);
        QVERIFY(!w.alterando());
    }
    // Options count from 1 and the list from 0, so option 2 is compared with letters.at(1).
    QCOMPARE(inst->table(g->table).first()->text(g->field), g->letters.at(option - 1));
    Parametros again;
    again.show();
    QCOMPARE(again.optionGroup(group)->checkedId(), option);
}

void TestParametrosWindow::unknownLetterShowsFirstOption()
{
    // Covers both ways a letter can be unknown: nothing stored at all, and a letter outside the
    // group.
    inst->setParametr(QStringLiteral("precomat"), QString());
    inst->setParametr(QStringLiteral("calc_icms"), QStringLiteral("X"));
    Parametros w;
    w.show();
    QCOMPARE(w.optionGroup(QStringLiteral("Oppreco"))->checkedId(), 1);
    QCOMPARE(w.optionGroup(QStringLiteral("Opcalcicms"))->checkedId(), 1);
    QCOMPARE(w.optionGroup(QStringLiteral("Oppreco"))->checkedButton()->text(), QStringLiteral("Nenhum"));
    // Opening and closing writes nothing, the unknown letter included.
    w.close();
    QCOMPARE(inst->parametr().text(QStringLiteral("calc_icms")), QStringLiteral("X"));
}

void TestParametrosWindow::absentSiblingsDisableTheirSwitches()
{
    inst.reset();
    inst = std::make_unique<AdminInstallation>(QStringList{fat::data::DbGeral, fat::data::DbFatura});
    fat::ui::Session::instance().setDatabase(inst->db.get());
    // Both switches are stored as on. The boxes found unticked below are then due to the missing
    // databases, not to a stored false.
    inst->setParametr(QStringLiteral("integramat"), true);
    inst->setParametr(QStringLiteral("integrapag"), true);
    Parametros w;
    w.show();
    for (const char *name : {"Tintegra", "Tcancela", "Tintpagar", "Tintreceb"}) {
        QCheckBox *box = w.check(QString::fromLatin1(name));
        QVERIFY2(!box->isEnabled(), name);
        QVERIFY2(!box->isChecked(), name);
    }
    // The price and alignment choices are disabled as well. Tagrupaped stays enabled, which shows
    // that the window as a whole is not locked.
    for (const char *name : {"Oppreco", "Opalinhamat"})
        for (QAbstractButton *b : w.optionGroup(QString::fromLatin1(name))->buttons())
            QVERIFY2(!b->isEnabled(), name);
    QVERIFY(w.check(QStringLiteral("Tagrupaped"))->isEnabled());
    // Shown unticked, not cleared: a save of another field leaves them stored.
    click(w, w.check(QStringLiteral("Tsubstrib")));
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    // A save that copied each box into the record would write false here, and the setting would be
    // lost by opening the window while a database is absent.
    QVERIFY(inst->parametr().logical(QStringLiteral("integramat")));
    QVERIFY(inst->parametr().logical(QStringLiteral("substrib")));
}

void TestParametrosWindow::counterAdvancedElsewhereSurvivesTheSave()
{
    // Network mode is stored before the window is built, so that the edit below takes a lock on
    // the record.
    inst->setParametr(QStringLiteral("redemono"), QStringLiteral("S"));
    const qint64 id = inst->parametr().id();
    Parametros w;
    w.show();
    // An edit started from a control holds the lock too.
    click(w, w.check(QStringLiteral("Tautonota")));
    QVERIFY(w.alterando());
    QVERIFY(inst->db->locks().holdsRow(ParametrTable, id));
    QSpinBox *parcelas = w.spinner(QStringLiteral("Tnparc"));
    parcelas->setValue(7);

    // Read after the edit has begun, so the two takes fall between the window's load and its save.
    const auto before = inst->parametr().decimal(QStringLiteral("numerosai"));
    fat::data::takeNext(*inst->db, ParametrTable, QStringLiteral("numerosai"));
    fat::data::takeNext(*inst->db, ParametrTable, QStringLiteral("numerosai"));

    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(!w.alterando());
    QVERIFY(!inst->db->locks().holdsRow(ParametrTable, id));
    const auto row = inst->parametr();
    // The window loaded the old number. Had the save written it back, two numbers already taken
    // would be given out again.
    QCOMPARE(row.decimal(QStringLiteral("numerosai")), before + fat::Decimal(2));
    QCOMPARE(row.decimal(QStringLiteral("nparcela")), fat::Decimal(7));
    QVERIFY(row.logical(QStringLiteral("autonota")));
    // The window shows what is stored now.
    QCOMPARE(w.textBox(QStringLiteral("Tnumerosai"))->text(),
             QString::number((before + fat::Decimal(2)).toInteger()));

    // A counter the user typed is written as he typed it.
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QLineEdit *entrada = w.textBox(QStringLiteral("Tnumeroent"));
    // Tnumeroent sits on the second page, which must be showing for the box to take the focus and
    // the keys.
    w.pages()->setCurrentIndex(1);
    entrada->setFocus();
    // Without the selection the digits would be added to the number already in the box instead of
    // replacing it.
    entrada->selectAll();
    QTest::keyClicks(entrada, QStringLiteral("500"));
    // Moves the counter after the typing and before the save. The 500 expected below shows that
    // the typed number is not overtaken by it.
    fat::data::takeNext(*inst->db, ParametrTable, QStringLiteral("numeroent"));
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QCOMPARE(inst->parametr().decimal(QStringLiteral("numeroent")), fat::Decimal(500));
}

void TestParametrosWindow::everySaveRealignsAndReloads()
{
    // One invoice line with a left-aligned code serves as the witness: it shows whether, and when,
    // the realignment has run.
    fat::data::Row line = inst->table(QStringLiteral("fatura.compnota")).blankRow();
    line.set(QStringLiteral("empr"), QStringLiteral("  1"));
    line.set(QStringLiteral("nota"), QStringLiteral("1"));
    line.set(QStringLiteral("item"), QStringLiteral("AB"));
    QVERIFY(inst->table(QStringLiteral("fatura.compnota")).insert(line).ok());
    auto item = [&] { return inst->table(QStringLiteral("fatura.compnota")).first()->text(QStringLiteral("item")); };

    Parametros w;
    w.show();
    click(w, w.optionGroup(QStringLiteral("Opalinhamat"))->button(1)); // à direita
    QCOMPARE(item(), QStringLiteral("AB")); // nothing written before the save
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    // The item code is 15 wide, so "AB" gets 13 blanks in front.
    QCOMPARE(item(), QString(13, u' ') + QStringLiteral("AB"));
    QCOMPARE(fat::ui::Session::instance().parcomum().text(QStringLiteral("alinhamat")), QStringLiteral("D"));

    // A save with no change realigns all the same.
    line.setId(inst->table(QStringLiteral("fatura.compnota")).first()->id());
    // Puts a left-aligned code back in the line, since the first save has already aligned it and a
    // second run would have nothing to show.
    line.set(QStringLiteral("item"), QStringLiteral("CD"));
    QVERIFY(inst->table(QStringLiteral("fatura.compnota")).update(line).ok());
    // The first click only opens the edit and the second saves it, with no control touched in
    // between.
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(w.alterando());
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QCOMPARE(item(), QString(13, u' ') + QStringLiteral("CD"));

    click(w, w.check(QStringLiteral("Tsubstrib")));
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(fat::ui::Session::instance().parametr().logical(QStringLiteral("substrib")));
}

void TestParametrosWindow::undoShowsStoredValues()
{
    Parametros w;
    w.show();
    // Begins the edit with the button, so editStartedFromControl must stay false even though
    // controls are clicked afterwards.
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(w.alterando());
    QVERIFY(!w.editStartedFromControl());
    click(w, w.optionGroup(QStringLiteral("Opalinhamat"))->button(1));
    click(w, w.check(QStringLiteral("Tferiado")));
    QTest::mouseClick(w.button(QStringLiteral("Desistir")), Qt::LeftButton);
    QVERIFY(!w.alterando());
    // Option 2 is "E", the stored alignment. Desistir has to put the controls back as well as drop
    // the pending values, and the tables must show that neither change was written.
    QCOMPARE(w.optionGroup(QStringLiteral("Opalinhamat"))->checkedId(), 2);
    QVERIFY(!w.check(QStringLiteral("Tferiado"))->isChecked());
    QCOMPARE(inst->table(ParcomumTable).first()->text(QStringLiteral("alinhamat")), QStringLiteral("E"));
    QVERIFY(!inst->parametr().logical(QStringLiteral("feriado")));
}

void TestParametrosWindow::refusedSaveStaysInEdit()
{
    Parametros w;
    w.show();
    click(w, w.check(QStringLiteral("Tferiado")));
    QVERIFY(w.alterando());
    // The record went away under the window: the update has nothing to write to.
    QVERIFY(inst->table(ParametrTable).remove(inst->parametr().id()).ok());
    // The save finds no row to update and fails. The window must then stay in edit with the tick
    // still set, so the user's input is not lost, and report the failure in one message.
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(w.alterando());
    QCOMPARE(inst->messages.shown.size(), 1);
    QCOMPARE(inst->messages.shown.first().title, QStringLiteral("ATENÇÃO !!!"));
    QVERIFY(w.check(QStringLiteral("Tferiado"))->isChecked());
}

void TestParametrosWindow::closingGivesBothBarsBack_data()
{
    QTest::addColumn<bool>("fromToolsToolbar");
    QTest::newRow("from the menu") << false;
    QTest::newRow("from the tools toolbar") << true;
}

void TestParametrosWindow::closingGivesBothBarsBack()
{
    QFETCH(bool, fromToolsToolbar);
    using fat::ui::Target;
    auto &ww = fat::ui::WorkWindows::instance();
    // WorkWindows is a singleton, so what earlier windows left in it is cleared before the bars
    // are counted on.
    ww.reset();
    QWidget menuBar, mainToolbar;
    ww.setTarget(Target::MenuBar, &menuBar);
    ww.setTarget(Target::MainToolbar, &mainToolbar);
    if (fromToolsToolbar) // the tools toolbar disables both bars as it opens
        ww.disableOnce(Target::MenuBar | Target::MainToolbar);

    auto *w = new Parametros;
    w->show();
    // The window itself disables only the menu bar. The main toolbar is off just in the row where
    // the tools toolbar had already disabled it.
    QVERIFY(!menuBar.isEnabled());
    QCOMPARE(mainToolbar.isEnabled(), !fromToolsToolbar);
    // Closing must give back both bars, including what was disabled before the window opened.
    // Otherwise the user would be left with a dead main toolbar.
    w->final();
    QVERIFY(menuBar.isEnabled());
    QVERIFY(mainToolbar.isEnabled());
    // Both bars are locals of this test while the singleton lives on, so its pointers to them are
    // withdrawn before they are destroyed.
    ww.setTarget(Target::MenuBar, nullptr);
    ww.setTarget(Target::MainToolbar, nullptr);
    ww.reset();
}

void TestParametrosWindow::keyboardChoicesStartTheEdit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // An arrow key moves from the focused option to the next and checks it. Starting on option 1
    // of Opcalcicms, Right picks option 2, whose letter is "M".
    QTest::newRow("arrow in Cálculo de ICMS") << QStringLiteral("Opcalcicms1") << int(Qt::Key_Right)
                                              << QStringLiteral("calc_icms") << QStringLiteral("M");
    QTest::newRow("arrow in Desconto") << QStringLiteral("Opdesconto1") << int(Qt::Key_Right)
                                       << QStringLiteral("desconto") << QStringLiteral("N");
    // Space checks the option that has the focus, so here the control named is the one whose value
    // gets stored.
    QTest::newRow("Space on Em valor") << QStringLiteral("Opmododesc2") << int(Qt::Key_Space)
                                       << QStringLiteral("mododesc") << QStringLiteral("V");
    QTest::newRow("Space on Baixa estoque Com pedido") << QStringLiteral("Tbaixaprod1") << int(Qt::Key_Space)
                                                       << QStringLiteral("baixaprod") << QStringLiteral("1");
    QTest::newRow("Space on a check box") << QStringLiteral("Tferiado") << int(Qt::Key_Space)
                                          << QStringLiteral("feriado") << QStringLiteral("true");
}

void TestParametrosWindow::keyboardChoicesStartTheEdit()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    Parametros w;
    w.show();
    // Key focus works only in an active window, so the test waits for that before it sets the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *target = w.findChild<QAbstractButton *>(control);
    QVERIFY(target);
    for (int i = 0; i < w.pages()->count(); ++i)
        if (w.pages()->widget(i)->isAncestorOf(target))
            w.pages()->setCurrentIndex(i);
    target->setFocus(Qt::TabFocusReason);
    // Reaching a control with Tab is not a change; only the key that follows may start the edit.
    QVERIFY(!w.alterando());
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(w.alterando());
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(!w.alterando());
    const fat::data::Row row = inst->parametr();
    const QVariant v = row.value(field);
    // The expected values are all text, while the fields are logical, numeric or character. Each
    // is turned into text by its type: a true becomes "true" and a decimal 1 becomes "1".
    const QString got = v.metaType() == QMetaType::fromType<bool>()      ? (v.toBool() ? "true" : "false")
                        : v.metaType() == QMetaType::fromType<fat::Decimal>() ? QString::number(v.value<fat::Decimal>().toInteger())
                                                                            : v.toString();
    QCOMPARE(got, stored);
}

void TestParametrosWindow::refusedRealignmentKeepsTheAlignment()
{
    // Two stock balances of one company whose codes differ only by a leading blank:
    // right-aligned they would be one key.
    if (!fat::data::Schema(*inst->db).tableExists(QStringLiteral("estoque.estoque")))
        fat::data::Schema(*inst->db).createTable(fat::data::tables::estoqueTable());
    // Stock tables take part in the realignment only while integramat is on. With it off the two
    // lines below would not be looked at and nothing would collide.
    inst->setParametr(QStringLiteral("integramat"), true);
    const QString stock = QStringLiteral("estoque.estoque");
    auto addLine = [&](const char *item) {
        fat::data::Row line = inst->table(stock).blankRow();
        line.set(QStringLiteral("empr"), QStringLiteral("  1"));
        line.set(QStringLiteral("item"), QString::fromLatin1(item));
        QVERIFY(inst->table(stock).insert(line).ok());
    };
    addLine("AB");
    addLine(" AB");
    // Sorted, so that the comparison does not hang on the order in which the table returns its
    // rows.
    auto items = [&] {
        QStringList out;
        for (const auto &r : inst->table(stock).rows())
            out << r.text(QStringLiteral("item"));
        out.sort();
        return out;
    };
    const QStringList before = items();

    Parametros w;
    w.show();
    click(w, w.optionGroup(QStringLiteral("Opalinhamat"))->button(1)); // à direita
    click(w, w.check(QStringLiteral("Tferiado")));
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    // A refused realignment refuses the save as a whole when the alignment was changed. Neither
    // the new letter nor Tferiado may be stored, and the item codes must be as before, or codes
    // and letter would disagree.
    QVERIFY(w.alterando());
    QCOMPARE(inst->messages.shown.size(), 1);
    QVERIFY(inst->messages.lastText().contains(QStringLiteral("Realinhamento de materiais não efetuado")));
    QCOMPARE(inst->table(ParcomumTable).first()->text(QStringLiteral("alinhamat")), QStringLiteral("E"));
    QVERIFY(!inst->parametr().logical(QStringLiteral("feriado")));
    QCOMPARE(items(), before);
    QTest::mouseClick(w.button(QStringLiteral("Desistir")), Qt::LeftButton);
    QCOMPARE(w.optionGroup(QStringLiteral("Opalinhamat"))->checkedId(), 2);

    // With the alignment left as it is, the other settings are kept and the refusal reported.
    inst->messages.clear();
    // Only Tferiado changes this time. The two codes collide under left alignment too, since both
    // become "AB", but with the letter unchanged the save goes through and the message merely
    // reports it.
    click(w, w.check(QStringLiteral("Tferiado")));
    QTest::mouseClick(saveButton(w), Qt::LeftButton);
    QVERIFY(!w.alterando());
    QVERIFY(inst->parametr().logical(QStringLiteral("feriado")));
    QVERIFY(inst->messages.lastText().contains(QStringLiteral("Realinhamento de materiais não efetuado")));
    QCOMPARE(inst->table(ParcomumTable).first()->text(QStringLiteral("alinhamat")), QStringLiteral("E"));
}

void TestParametrosWindow::otherStationsSavesAreSeen()
{
    auto &session = fat::ui::Session::instance();
    // Makes the session read its record now, so the "S" found later can only come from a refresh.
    QCOMPARE(session.parametr().text(QStringLiteral("redemono")), QStringLiteral("N"));
    Parametros w;
    w.show();
    QCOMPARE(w.spinner(QStringLiteral("Tnparc"))->value(), 12);

    // Another workstation: a connection of its own.
    {
        // This connection lives only in the block, and its update passes neither through the
        // session nor through the window.
        fat::data::Database other(inst->installation);
        fat::data::Table parametr(other, ParametrTable);
        fat::data::Row row;
        row.setId(parametr.first()->id());
        row.set(QStringLiteral("redemono"), QStringLiteral("S"));
        row.set(QStringLiteral("nparcela"), QVariant::fromValue(fat::Decimal(3)));
        QVERIFY(parametr.update(row).ok());
    }
    fat::data::Database::setCurrent(inst->db.get());
    // Emits the timer's signal by hand, which spares the test from waiting for the interval.
    emit fat::data::RefreshTimer::instance().refresh();
    QCOMPARE(session.parametr().text(QStringLiteral("redemono")), QStringLiteral("S"));
    QCOMPARE(w.spinner(QStringLiteral("Tnparc"))->value(), 3);
    // Filling the controls with new values must not be taken for a change by the user, which would
    // start an edit.
    QVERIFY(!w.alterando());

    // A window that opens reads them too, timer or not.
    inst->setParametr(QStringLiteral("redemono"), QStringLiteral("N"));
    // The session answers from the copy it read last. It takes the opening of the second window to
    // make it read again.
    QCOMPARE(session.parametr().text(QStringLiteral("redemono")), QStringLiteral("S")); // still the last read
    Parametros second;
    second.show();
    QCOMPARE(session.parametr().text(QStringLiteral("redemono")), QStringLiteral("N"));
}

void TestParametrosWindow::eachPageIsOneGrid()
{
    Parametros w;
    w.show();
    for (int i = 0; i < w.pages()->count(); ++i) {
        QWidget *page = w.pages()->widget(i);
        // Only the current page is visible, and the loop below skips hidden children.
        w.pages()->setCurrentIndex(i);
        auto *grid = qobject_cast<QGridLayout *>(page->layout());
        QVERIFY2(grid, qPrintable(w.pages()->tabText(i)));
        // Every box and option frame starts at one left edge, and so does every label.
        QSet<int> boxEdges, labelEdges;
        // Direct children only: x() is relative to the parent, so the buttons inside an option
        // frame could not be compared with the boxes outside it.
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            if (auto *label = qobject_cast<QLabel *>(child)) {
                // Bold labels are left out of the comparison and may start elsewhere.
                if (!label->font().bold())
                    labelEdges << label->x();
            } else {
                boxEdges << child->x();
            }
        }
        // A set of size 1 means one shared left edge. A page without visible boxes would give 0
        // and fail too.
        QCOMPARE(boxEdges.size(), 1);
        QCOMPARE(labelEdges.size(), 1);
    }
}

QTEST_MAIN(TestParametrosWindow)
#include "tst_parametroswindow.moc"
