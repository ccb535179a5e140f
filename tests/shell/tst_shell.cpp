#include "shell_fixture.h"

#include "data/schema.h"
#include "shell/mainmenu.h"
#include "shell/toolbars.h"
#include "ui/session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace shelltest;
using fat::shell::Shell;
using fat::ui::Session;
using fat::ui::Target;
using fat::ui::WorkWindows;

namespace {
const QStringList AllRights = fat::ui::UserRights::names();

// Every window the menu and the toolbars name that the tests open.
void registerStandIns(fat::shell::WindowRegistry &r)
{
    // The targets passed to registerFixture() are the bars a window disables while it is open.
    // They are flags, joined with | where a window disables both.
    const Target menu = Target::MenuBar;
    const auto both = Target::MenuBar | Target::MainToolbar;
    for (const char *name : {"empresa", "pmateria", "pcliente", "pfornece", "pedidos", "pedaten", "pnota", "pnotaped",
                             "pnotaent", "duplicat", "fichas", "comispag", "posicli", "integrae", "comissao"})
        registerFixture(r, QString::fromLatin1(name), both);
    // Windows that leave the main toolbar enabled.
    registerFixture(r, QStringLiteral("rnotas"), menu);
    registerFixture(r, QStringLiteral("rduplica"), menu);
    // Opened from the tools toolbar: the users window disables only the menu bar; the
    // parameters window also enables the main toolbar on closing.
    registerFixture(r, QStringLiteral("psenhas"), menu);
    // The last argument is the bar that this window enables on closing, in addition to giving up
    // its own hold.
    registerFixture(r, QStringLiteral("parametr"), menu, Target::MainToolbar);
}

// Shows a menu's entries as its opening does (rights are read then).
void opening(Shell &shell, const QString &entryPath)
{
    // Drops the last part of the path: "Lançamentos/Notas Fiscais/Saída/Movimentação" gives the
    // menu "Lançamentos/Notas Fiscais/Saída", and "Cadastros/Empresas" gives "Cadastros".
    const QString menuPath = entryPath.section(u'/', 0, -2);
    QMenu *m = shell.menu()->menu(menuPath);
    QVERIFY2(m, qPrintable(menuPath));
    // Signals the menu that directly holds the entry and none above it. Nothing is drawn, so no
    // popup takes the focus.
    emit m->aboutToShow();
}

// Refreshes the entry's menu, then reads the entry; calling action() alone could return a state
// left from an earlier opening.
bool entryEnabled(Shell &shell, const QString &path)
{
    opening(shell, path);
    QAction *a = shell.menu()->action(path);
    // A path that names no entry also gives false, so in a test expecting a disabled entry just
    // this warning tells a misspelt path from a grey one.
    if (!a)
        qWarning("no entry %s", qPrintable(path));
    return a && a->isEnabled();
}

// A logged-in run with stand-in windows.
struct Run
{
    // Declared before the shell, so it is destroyed after it; the shell uses this environment's
    // database. Two Runs should not be alive together, since both would work on the same
    // WorkWindows and Session singletons.
    ShellEnv env;
    std::unique_ptr<Shell> shell;

    explicit Run(const QStringList &rights, bool company = true)
    {
        env.addUser(QStringLiteral("ANA"), QStringLiteral("ana1"), rights);
        if (company)
            env.addCompany(QStringLiteral("  7"), QStringLiteral("Empresa Sete"));
        shell = std::make_unique<Shell>(env.db());
        registerStandIns(shell->registry());
        started = startAs(*shell, QStringLiteral("ANA"), QStringLiteral("ana1"));
    }
    // Holds the outcome of the login for the test to verify. The initialiser runs before the
    // constructor's body, so it does not overwrite the value assigned there.
    bool started = false;

    // True when the bookkeeping and the widget itself both say enabled. Its negation therefore
    // holds as soon as one of them says disabled.
    bool menuEnabled() const { return WorkWindows::instance().isEnabled(Target::MenuBar) && shell->menu()->bar()->isEnabled(); }
    bool toolbarEnabled() const { return WorkWindows::instance().isEnabled(Target::MainToolbar) && shell->mainToolbar()->isEnabled(); }
    QStringList openNames() const
    {
        QStringList names;
        for (fat::ui::WorkWindow *w : WorkWindows::instance().openWindows())
            names.append(w->name());
        return names;
    }
    // Fails when the window is not open or refuses to close. A failed QVERIFY leaves this helper
    // but not the test that called it.
    void close(const QString &name)
    {
        fat::ui::WorkWindow *w = shell->openedWindow(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY(w->close());
    }
};

// Some of these paths name submenus, for instance Notas Fiscais, which has entries below it. Their
// state is read through action() just like that of a plain entry.
const QStringList CheckedEntries = {
    QStringLiteral("Lançamentos/Notas Fiscais"), QStringLiteral("Lançamentos/Pedidos"),
    QStringLiteral("Lançamentos/Duplicatas"),    QStringLiteral("Lançamentos/Fichas"),
    QStringLiteral("Lançamentos/Comissões"),     QStringLiteral("Cadastros/Empresas"),
    QStringLiteral("Cadastros/Materiais"),       QStringLiteral("Cadastros/Clientes"),
    QStringLiteral("Cadastros/Fornecedores"),    QStringLiteral("Relatórios/Comissões"),
    QStringLiteral("Consultas/Posição de clientes"), QStringLiteral("Integração/Controle de Estoque"),
};
} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void menuRights_data();
    void menuRights();
    void menuRightsReadEachTime();
    void unregisteredEntriesStayDisabled();
    void listOfAnAbsentTableDisabled();
    void submenuOfDisabledEntriesDisabled();
    void toolbarRights_data();
    void toolbarRights();
    void companyTest_data();
    void companyTest();
    void agrupapedRoutesButton7_data();
    void agrupapedRoutesButton7();
    void windowsClosedInEitherOrder_data();
    void windowsClosedInEitherOrder();
    void buttonReleasedOnClose();
    void toolsToolbar();
    void exitAsksOnlyForUnsavedWork_data();
    void exitAsksOnlyForUnsavedWork();
    void companyBar();
    void editActsOnFocusedWidget();
    void sobreDoesNothing();
};

void TestShell::menuRights_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("enabled"); // among CheckedEntries

    // These two need no right, so they are expected in every row.
    const QStringList always = {QStringLiteral("Lançamentos/Comissões"), QStringLiteral("Cadastros/Fornecedores")};
    QTest::newRow("no rights") << QStringList() << always;
    // Pedidos is missing from the expected list: the right to invoices does not bring the right to
    // orders.
    QTest::newRow("notas without pedidos")
        << QStringList{"notas"} << (QStringList{"Lançamentos/Notas Fiscais"} + always);
    QTest::newRow("titles") << QStringList{"duplicat", "fichas"}
                            << (QStringList{"Lançamentos/Duplicatas", "Lançamentos/Fichas"} + always);
    QTest::newRow("cadastros") << QStringList{"cadastros"}
                               << (QStringList{"Cadastros/Empresas", "Cadastros/Materiais", "Cadastros/Clientes"} + always);
    QTest::newRow("relats") << QStringList{"relats"} << (QStringList{"Relatórios/Comissões"} + always);
    QTest::newRow("consultas and integra")
        << QStringList{"consultas", "integra"}
        << (QStringList{"Consultas/Posição de clientes", "Integração/Controle de Estoque"} + always);
    // Expects the complete list, which also shows that each checked entry can be enabled at all.
    QTest::newRow("every right") << AllRights << CheckedEntries;
}

void TestShell::menuRights()
{
    QFETCH(QStringList, rights);
    QFETCH(QStringList, enabled);
    Run run(rights);
    QVERIFY(run.started);
    // Compares in both directions, so an entry enabled without its right fails just as a missing
    // one does.
    for (const QString &path : CheckedEntries)
        QVERIFY2(entryEnabled(*run.shell, path) == enabled.contains(path), qPrintable(path));
}

void TestShell::menuRightsReadEachTime()
{
    Run run({QStringLiteral("notas")});
    QVERIFY(run.started);
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Lançamentos/Pedidos")));
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Relatórios/Comissões")));
    // Changed in the users window during the run: the next opening of the menu shows it.
    run.env.setRights(QStringLiteral("ANA"), {QStringLiteral("pedidos"), QStringLiteral("relats")});
    // setRights() replaces the whole set. With notas gone and pedidos and relats added, the three
    // entries swap their states within the same login.
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Lançamentos/Pedidos")));
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Lançamentos/Notas Fiscais")));
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Relatórios/Comissões")));
    // The toolbar read the rights once, when it opened.
    QVERIFY(run.shell->mainToolbar()->button(7)->isEnabled());
    // Button 7 follows notas and button 2 follows pedidos. They still show the rights held at
    // login, the reverse of what the menu shows by now.
    QVERIFY(!run.shell->mainToolbar()->button(2)->isEnabled());

    // Opening a sub-menu entry opens its window.
    run.shell->menu()->action(QStringLiteral("Lançamentos/Pedidos/Não atendidos"))->trigger();
    QCOMPARE(run.openNames(), QStringList{QStringLiteral("pedidos")});
    QVERIFY(!run.menuEnabled());
}

void TestShell::unregisteredEntriesStayDisabled()
{
    // With every right given, a disabled entry can be explained by its missing window alone.
    Run run(AllRights);
    QVERIFY(run.started);
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Cadastros/Comissionados")));
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Ferramentas/Cópia de segurança")));
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Ferramentas/Usuários")));
    // Qt ignores trigger() on a disabled action, so no window may open.
    run.shell->menu()->action(QStringLiteral("Cadastros/Comissionados"))->trigger();
    QVERIFY(run.openNames().isEmpty());
    // The tools toolbar's buttons follow the same rule.
    QVERIFY(!run.shell->toolsToolbar()->button(2)->isEnabled());
    QVERIFY(run.shell->toolsToolbar()->button(8)->isEnabled());
    QVERIFY(run.shell->toolsToolbar()->button(7)->isEnabled());
}

void TestShell::listOfAnAbsentTableDisabled()
{
    Run run(AllRights);
    QVERIFY(run.started);
    const QString comissio = QStringLiteral("geral.comissio");
    // Dropped only when present, so the test does not depend on whether the environment creates
    // this table.
    if (run.env.db().dictionary().contains(comissio))
        fat::data::Schema(run.env.db()).dropTable(comissio);
    QVERIFY(!entryEnabled(*run.shell, QStringLiteral("Relatórios/Cadastros/Comissionados")));
    // The neighbouring lists stay enabled: the missing table greys its own entry and not the menu
    // around it.
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Relatórios/Cadastros/Empresas")));
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Relatórios/Tabelas/Bancos")));

    // Once the table is there the entry is open.
    fat::data::TableDef def;
    def.database = fat::data::DbGeral;
    def.name = QStringLiteral("comissio");
    def.fields = {{QStringLiteral("vend"), fat::data::FieldType::Numeric, 4, 0},
                  {QStringLiteral("nome"), fat::data::FieldType::Character, 40, 0}};
    def.key = {QStringLiteral("vend")};
    fat::data::Schema(run.env.db()).createTable(def);
    // The same shell sees the new table, because the dictionary is consulted again at each
    // opening.
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Relatórios/Cadastros/Comissionados")));
}

void TestShell::submenuOfDisabledEntriesDisabled()
{
    Run run(AllRights);
    QVERIFY(run.started);
    // Shows a pad as its opening does and reads one of its submenus.
    const auto subEnabled = [&run](const QString &path) {
        // Signals just the top-level pad, the first part of the path. The states of the submenus
        // below it have to be settled by that one opening.
        emit run.shell->menu()->menu(path.section(u'/', 0, 0))->aboutToShow();
        return run.shell->menu()->action(path)->isEnabled();
    };
    QVERIFY(!subEnabled(QStringLiteral("Relatórios/Estatística de vendas")));
    QVERIFY(!subEnabled(QStringLiteral("Ferramentas/Configuração")));
    // A submenu two levels down: Notas fiscais/Complementar holds none, Notas fiscais does.
    QVERIFY(subEnabled(QStringLiteral("Lançamentos/Notas Fiscais")));
    // Reads the state left by the pad's opening in the check before it, so these two lines must
    // stay in this order.
    QVERIFY(!run.shell->menu()->action(QStringLiteral("Lançamentos/Notas Fiscais/Complementar"))->isEnabled());
    // Relatórios/Lançamentos holds rnotas and rduplica, but not one of the orders' reports.
    QVERIFY(subEnabled(QStringLiteral("Relatórios/Lançamentos")));
    // Also read after the pad's opening just above. An enabled submenu may hold a disabled one.
    QVERIFY(!run.shell->menu()->action(QStringLiteral("Relatórios/Lançamentos/Pedidos"))->isEnabled());

    // Re-read at each opening: a window registered later enables its submenu.
    registerFixture(run.shell->registry(), QStringLiteral("estatcat"));
    // One enabled entry is enough for its submenu. Only estatcat was registered, so "por
    // categoria" opens up while "por produto" stays grey beside it.
    QVERIFY(subEnabled(QStringLiteral("Relatórios/Estatística de vendas")));
    QVERIFY(run.shell->menu()->action(QStringLiteral("Relatórios/Estatística de vendas/por categoria"))->isEnabled());
    QVERIFY(!run.shell->menu()->action(QStringLiteral("Relatórios/Estatística de vendas/por produto"))->isEnabled());

    // A right taken away greys the submenus under its pad with their entries.
    run.env.setRights(QStringLiteral("ANA"), {});
    // The windows under both submenus are still registered, so the loss of the right is what greys
    // them.
    QVERIFY(!subEnabled(QStringLiteral("Relatórios/Estatística de vendas")));
    QVERIFY(!subEnabled(QStringLiteral("Relatórios/Lançamentos")));
    // A submenu opened on its own keeps its pad's right.
    emit run.shell->menu()->menu(QStringLiteral("Relatórios/Lançamentos/Notas fiscais"))->aboutToShow();
    // Here the submenu itself is signalled and not its pad. The window behind the entry is
    // registered, so a check limited to registration would wrongly enable it.
    QVERIFY(!run.shell->menu()->action(QStringLiteral("Relatórios/Lançamentos/Notas fiscais/Notas fiscais emitidas"))->isEnabled());
}

void TestShell::toolbarRights_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QList<int>>("enabled");
    // These buttons depend on no right. Among them are 4 for the tools toolbar, 6 for leaving and
    // 11 for the suppliers.
    const QList<int> always = {4, 5, 6, 11};
    QTest::newRow("no rights") << QStringList() << always;
    QTest::newRow("notas") << QStringList{"notas"} << (QList<int>{7} + always);
    QTest::newRow("pedidos") << QStringList{"pedidos"} << (QList<int>{2} + always);
    QTest::newRow("fichas duplicat") << QStringList{"fichas", "duplicat"} << (QList<int>{8, 9} + always);
    QTest::newRow("cadastros") << QStringList{"cadastros"} << (QList<int>{1, 3, 10} + always);
    // These three rights govern menu entries alone and add no button to the ones always enabled.
    QTest::newRow("relats consultas integra") << QStringList{"relats", "consultas", "integra"} << always;
    QTest::newRow("every right") << AllRights << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void TestShell::toolbarRights()
{
    QFETCH(QStringList, rights);
    QFETCH(QList<int>, enabled);
    Run run(rights);
    QVERIFY(run.started);
    fat::shell::Pmprinci *bar = run.shell->mainToolbar();
    // Buttons are numbered from 1, not from 0.
    for (int n = 1; n <= 11; ++n)
        QVERIFY2(bar->button(n)->isEnabled() == enabled.contains(n), qPrintable(QString::number(n)));

    // A button switched off by the rights stays off when the toolbar is enabled again.
    WorkWindows::instance().hold(Target::MainToolbar);
    // This pair disables and enables the bar as an opening and closing window would. A child
    // widget disabled on its own must not come back with its parent.
    WorkWindows::instance().release(Target::MainToolbar);
    QVERIFY(bar->isEnabled());
    for (int n = 1; n <= 11; ++n)
        QVERIFY(bar->button(n)->isEnabled() == enabled.contains(n));
}

void TestShell::companyTest_data()
{
    QTest::addColumn<int>("button");
    // Buttons 1, 3 and 11 work without a company, the first being the way to create one. The
    // others need a company and are refused.
    QTest::addColumn<QString>("opens"); // empty: refused with the message
    QTest::newRow("1 empresas") << 1 << "empresa";
    QTest::newRow("2 pedidos") << 2 << "";
    QTest::newRow("3 clientes") << 3 << "pcliente";
    QTest::newRow("7 notas") << 7 << "";
    QTest::newRow("8 fichas") << 8 << "";
    QTest::newRow("9 duplicatas") << 9 << "";
    QTest::newRow("10 materiais") << 10 << "";
    QTest::newRow("11 fornecedores") << 11 << "pfornece";
}

void TestShell::companyTest()
{
    QFETCH(int, button);
    QFETCH(QString, opens);
    // Every right is given, so the buttons are enabled and the missing company is the sole reason
    // for a refusal.
    Run run(AllRights, false);
    QVERIFY(run.started);
    QVERIFY(!Session::instance().hasCompany());
    // With no company the box shows one item with an empty code and name.
    QCOMPARE(run.shell->companyBar()->tempresa()->count(), 1);

    run.shell->mainToolbar()->press(button);
    if (opens.isEmpty()) {
        // Checked first, so that shown[0] below exists and a message given twice is noticed.
        QCOMPARE(run.env.messages().shown.size(), 1);
        const auto &m = run.env.messages().shown[0];
        // The text names where the company is made.
        QCOMPARE(m.text, QStringLiteral("Não existe nenhuma empresa cadastrada.\nCadastre a empresa em Cadastros > Empresas."));
        QCOMPARE(m.title, QStringLiteral("Atenção!!!"));
        QVERIFY(m.icon == fat::ui::Messages::Icon::Information);
        // A value of 0 means that no button is down: a refused press must release the button again
        // and leave both bars usable.
        QCOMPARE(run.shell->mainToolbar()->value(), 0);
        QVERIFY(run.openNames().isEmpty());
        QVERIFY(run.toolbarEnabled());
        QVERIFY(run.menuEnabled());
    } else {
        QVERIFY(run.env.messages().shown.isEmpty());
        QCOMPARE(run.openNames(), QStringList{opens});
        // The button stays down for as long as its window is open and comes up on closing, as
        // checked after close().
        QCOMPARE(run.shell->mainToolbar()->value(), button);
        QVERIFY(!run.toolbarEnabled());
        run.close(opens);
        QCOMPARE(run.shell->mainToolbar()->value(), 0);
        QVERIFY(run.toolbarEnabled());
        QVERIFY(run.menuEnabled());
    }
}

void TestShell::agrupapedRoutesButton7_data()
{
    QTest::addColumn<bool>("agrupaped");
    QTest::addColumn<QString>("button7");
    QTest::newRow("agrupaped false") << false << "pnota";
    QTest::newRow("agrupaped true") << true << "pnotaped";
}

void TestShell::agrupapedRoutesButton7()
{
    QFETCH(bool, agrupaped);
    QFETCH(QString, button7);
    Run run(AllRights);
    QVERIFY(run.started);
    // Set after the login, so the parameter has to be read when the button is pressed and not when
    // the toolbar is built.
    run.env.setParametr(QStringLiteral("agrupaped"), agrupaped);

    run.shell->mainToolbar()->press(7);
    QCOMPARE(run.openNames(), QStringList{button7});
    // The window is closed before the menu part, because it holds the menu bar and would appear in
    // the list of open names.
    run.close(button7);
    QCOMPARE(run.shell->mainToolbar()->value(), 0);

    // The menu always opens pnota; its entries are read when the menu opens, as a user opens it.
    const QString entry = QStringLiteral("Lançamentos/Notas Fiscais/Saída/Movimentação");
    QVERIFY(entryEnabled(*run.shell, entry));
    run.shell->menu()->action(entry)->trigger();
    // Expected in both rows: the parameter redirects the button but not the menu.
    QCOMPARE(run.openNames(), QStringList{QStringLiteral("pnota")});
}

void TestShell::windowsClosedInEitherOrder_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondButton"); // 0: opened by name
    // The two "Between" columns give the state of each bar after one of the windows has closed and
    // the other is still open.
    QTest::addColumn<bool>("firstClosesFirst");
    QTest::addColumn<bool>("menuBetween");
    QTest::addColumn<bool>("toolbarBetween");

    // rnotas is opened from the menu and leaves the toolbar enabled.
    QTest::newRow("two toolbar-enabled, first closes first") << "rduplica" << 0 << true << false << true;
    QTest::newRow("two toolbar-enabled, second closes first") << "rduplica" << 0 << false << false << true;
    // Both windows hold the menu bar and pfornece also holds the toolbar. Closing rnotas leaves
    // pfornece with its two holds, so both bars stay disabled.
    QTest::newRow("with a toolbar window, report closes first") << "pfornece" << 11 << true << false << false;
    // Closing pfornece frees the toolbar, but rnotas still holds the menu bar. A plain on/off
    // switch would enable the menu bar too early here.
    QTest::newRow("with a toolbar window, it closes first") << "pfornece" << 11 << false << false << true;
}

void TestShell::windowsClosedInEitherOrder()
{
    QFETCH(QString, second);
    QFETCH(int, secondButton);
    QFETCH(bool, firstClosesFirst);
    QFETCH(bool, menuBetween);
    QFETCH(bool, toolbarBetween);
    Run run(AllRights);
    QVERIFY(run.started);

    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Relatórios/Lançamentos/Notas fiscais/Notas fiscais emitidas")));
    run.shell->menu()->action(QStringLiteral("Relatórios/Lançamentos/Notas fiscais/Notas fiscais emitidas"))->trigger();
    QCOMPARE(run.openNames(), QStringList{QStringLiteral("rnotas")});
    QVERIFY(!run.menuEnabled());
    QVERIFY(run.toolbarEnabled());

    // A real button press is used where there is one, so the button's value is covered by the
    // final check. The toolbar can be pressed at this point because rnotas leaves it enabled.
    if (secondButton)
        run.shell->mainToolbar()->press(secondButton);
    else
        run.shell->openWindow(second);
    QCOMPARE(run.openNames().size(), 2);

    run.close(firstClosesFirst ? QStringLiteral("rnotas") : second);
    QCOMPARE(run.menuEnabled(), menuBetween);
    QCOMPARE(run.toolbarEnabled(), toolbarBetween);

    run.close(firstClosesFirst ? second : QStringLiteral("rnotas"));
    QVERIFY(run.menuEnabled());
    QVERIFY(run.toolbarEnabled());
    // The button must be up whichever window closed last.
    QCOMPARE(run.shell->mainToolbar()->value(), 0);
}

void TestShell::buttonReleasedOnClose()
{
    Run run(AllRights);
    QVERIFY(run.started);
    // Pressing another button releases the one pressed before.
    run.shell->mainToolbar()->press(5);
    QCOMPARE(run.shell->mainToolbar()->value(), 5);
    run.shell->mainToolbar()->press(2);
    QCOMPARE(run.shell->mainToolbar()->value(), 2);
    // The value alone could be right while two buttons look pressed, so the old button is checked
    // as well.
    QVERIFY(!run.shell->mainToolbar()->button(5)->isChecked());
    QVERIFY(!run.toolbarEnabled());
    QVERIFY(!run.menuEnabled());
    run.close(QStringLiteral("pedidos"));
    QCOMPARE(run.shell->mainToolbar()->value(), 0);
    // Both bars are free once pedidos closes, so button 5 has left no hold behind.
    QVERIFY(run.toolbarEnabled());
    QVERIFY(run.menuEnabled());
}

void TestShell::toolsToolbar()
{
    Run run(AllRights);
    QVERIFY(run.started);
    Shell &shell = *run.shell;
    shell.mainToolbar()->press(4);
    QVERIFY(shell.isToolsToolbarOpen());
    // The tools toolbar disables both bars by itself, before any window is opened from it.
    QVERIFY(!run.menuEnabled());
    QVERIFY(!run.toolbarEnabled());

    // The users window disables only the menu bar: on closing, the menu bar is enabled
    // again while the tools toolbar is still open, the main toolbar not.
    shell.toolsToolbar()->press(8);
    QCOMPARE(run.openNames(), QStringList{QStringLiteral("psenhas")});
    // The bar that opened the window stays usable, unlike the main toolbar under a window that
    // holds it.
    QVERIFY(shell.toolsToolbar()->isEnabled());
    run.close(QStringLiteral("psenhas"));
    // The menu bar was already disabled by opening the tools toolbar. That hold must not outlast
    // the closing of a window started from there.
    QVERIFY(run.menuEnabled());
    QVERIFY(!run.toolbarEnabled());
    // This toolbar keeps its last button down after the window closes, whereas the main toolbar
    // returns to 0.
    QCOMPARE(shell.toolsToolbar()->value(), 8);

    // The parameters window also enables the main toolbar on closing.
    shell.toolsToolbar()->press(6);
    QVERIFY(!run.menuEnabled());
    run.close(QStringLiteral("parametr"));
    QVERIFY(run.menuEnabled());
    QVERIFY(run.toolbarEnabled());
    // The main toolbar is enabled again, yet its button 4 stays down because the tools toolbar is
    // still open.
    QCOMPARE(shell.mainToolbar()->value(), 4);

    // Closing the tools toolbar while a window of its own is open leaves that window's hold.
    shell.toolsToolbar()->press(8);
    // Button 5 closes the tools toolbar. psenhas, opened just before, survives it.
    shell.toolsToolbar()->press(5);
    QVERIFY(!shell.isToolsToolbarOpen());
    // psenhas still holds the menu bar. The main toolbar is free and its button 4 comes up, as the
    // tools toolbar is now closed.
    QVERIFY(!run.menuEnabled());
    QVERIFY(run.toolbarEnabled());
    QCOMPARE(shell.mainToolbar()->value(), 0);
    run.close(QStringLiteral("psenhas"));
    QVERIFY(run.menuEnabled());
}

void TestShell::exitAsksOnlyForUnsavedWork_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("answer"); // Messages::Answer
    QTest::addColumn<bool>("ends");
    // The prepared answer is No, which would keep the program running if a question were asked, so
    // the end of the run shows that none was.
    QTest::newRow("nothing typed: ends at once") << false << int(fat::ui::Messages::Answer::No) << true;
    QTest::newRow("unsaved, stays") << true << int(fat::ui::Messages::Answer::No) << false;
    QTest::newRow("unsaved, leaves it") << true << int(fat::ui::Messages::Answer::Yes) << true;
}

void TestShell::exitAsksOnlyForUnsavedWork()
{
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    Run run(AllRights);
    QVERIFY(run.started);
    // Has to be attached before the button is pressed, as the run ends during that press.
    QSignalSpy ended(run.shell.get(), &Shell::runEnded);
    // A window that leaves the main toolbar enabled, holding an edit.
    auto *w = static_cast<FixtureWindow *>(run.shell->openWindow(QStringLiteral("rnotas")));
    QVERIFY(w);
    // This member belongs to the fixture type. The cast above is valid because registerStandIns()
    // registered rnotas as such a fixture.
    w->unsaved = unsaved;
    // Stored as an int in the table and cast back here; it has to be queued before the press that
    // raises the question.
    run.env.messages().answers = {fat::ui::Messages::Answer(answer)};

    run.shell->mainToolbar()->press(6);
    QCOMPARE(run.env.messages().shown.size(), unsaved ? 1 : 0);
    if (unsaved) {
        const auto &q = run.env.messages().shown[0];
        QVERIFY(q.kind == fat::ui::RecordingMessages::Kind::Question);
        // With No as the default, a hasty Enter keeps the unsaved work.
        QVERIFY(q.defaultAnswer == fat::ui::Messages::Answer::No);
    }
    QCOMPARE(run.shell->hasEnded(), ends);
    QCOMPARE(ended.size(), ends ? 1 : 0);
    QCOMPARE(run.shell->isMainToolbarOpen(), !ends);
    // Staying releases button 6, so leaving can be tried again.
    if (!ends)
        QCOMPARE(run.shell->mainToolbar()->value(), 0);
}

void TestShell::companyBar()
{
    Run run(AllRights);
    QVERIFY(run.started);
    // The blanks around the name are there to be trimmed, while those in the code are kept: the
    // item reads "  2 - Empresa Dois".
    run.env.addCompany(QStringLiteral("  2"), QStringLiteral("  Empresa Dois  "));
    // The bar opened with the first company of that moment; choose from the fresh list.
    run.shell->companyBar()->refresh();
    QComboBox *box = run.shell->companyBar()->tempresa();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("  2 - Empresa Dois"));
    QCOMPARE(box->itemText(1), QStringLiteral("  7 - Empresa Sete"));
    // The new company sorts first, at index 0. The box must follow the company in use, "  7", to
    // its new place and not keep its old index.
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(box->toolTip(), QStringLiteral("Empresa desejada"));

    // Attached after the refresh, so it counts the choice alone.
    QSignalSpy changed(&Session::instance(), &Session::companyChanged);
    run.shell->companyBar()->choose(0);
    QCOMPARE(Session::instance().companyNumero(), QStringLiteral("  2"));
    // Exactly one signal: moving the box to the new item must not count as a second choice.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(box->currentIndex(), 0);

    // With the outgoing-invoice window open, it moves to the first invoice of the company.
    run.shell->mainToolbar()->press(7);
    auto *pnota = static_cast<FixtureWindow *>(run.shell->openedWindow(QStringLiteral("pnota")));
    QVERIFY(pnota);
    // The flag decides whether a company choice reaches the open invoice window. With it set the
    // count goes from 0 to 1.
    Session::instance().setTemnota(true);
    run.shell->companyBar()->choose(1);
    QCOMPARE(pnota->companyChoices, 1);
    QCOMPARE(Session::instance().companyNumero(), QStringLiteral("  7"));
    Session::instance().setTemnota(false);
    run.shell->companyBar()->choose(0);
    // Still 1: with the flag cleared the company is chosen without moving the invoice window.
    QCOMPARE(pnota->companyChoices, 1);
}

void TestShell::editActsOnFocusedWidget()
{
    Run run(AllRights);
    QVERIFY(run.started);
    // A separate window outside the shell, showing that the Editar entries act on whatever widget
    // has the focus.
    QLineEdit edit;
    edit.setText(QStringLiteral("texto"));
    edit.show();
    // Without an active window the application has no focus widget, and the menu entries would
    // have nothing to act on.
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    // Clears any selection first, so the selected text found below can only come from the menu
    // entry.
    edit.deselect();
    QVERIFY(entryEnabled(*run.shell, QStringLiteral("Editar/Selecionar tudo")));
    run.shell->menu()->action(QStringLiteral("Editar/Selecionar tudo"))->trigger();
    QCOMPARE(edit.selectedText(), QStringLiteral("texto"));
    // Typing replaces the selected "texto", so the result is "novo" and not "textonovo".
    QTest::keyClicks(&edit, QStringLiteral("novo"));
    QCOMPARE(edit.text(), QStringLiteral("novo"));
    run.shell->menu()->action(QStringLiteral("Editar/Desfazer"))->trigger();
    // One undo brings back the whole word, because the replacement and the typed letters count as
    // a single step.
    QCOMPARE(edit.text(), QStringLiteral("texto"));

    QAction *redo = run.shell->menu()->action(QStringLiteral("Editar/Refazer"));
    QCOMPARE(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    QCOMPARE(redo->statusTip(), QStringLiteral("Repete o último comando ou ação"));
    QCOMPARE(redo->text(), QStringLiteral("&Refazer"));
}

void TestShell::sobreDoesNothing()
{
    Run run(AllRights);
    QVERIFY(run.started);
    QAction *sobre = run.shell->menu()->action(QStringLiteral("Sobre"));
    // Sobre is a plain action in the menu bar with no submenu, so it can be triggered without
    // signalling an opening first.
    QVERIFY(sobre && !sobre->menu());
    sobre->trigger();
    QVERIFY(run.env.messages().shown.isEmpty());
    QVERIFY(run.openNames().isEmpty());
    QVERIFY(!run.shell->hasEnded());
    // "Fim" ends at once, asking nothing.
    run.shell->menu()->action(QStringLiteral("Fim"))->trigger();
    // The run has ended by the time trigger() returns, without going through the event loop.
    QVERIFY(run.shell->hasEnded());
    QVERIFY(run.env.messages().shown.isEmpty());
    QVERIFY(!run.shell->isMainToolbarOpen());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
