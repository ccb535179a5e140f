/*
 * Builds the application's menu bar once and keeps its entries enabled or greyed to match the
 * user's rights, the registered windows and the tables of the open database. The builders hang
 * dynamic properties (path, window, report layout, right) on menus and actions, and the refresh
 * pass later reads those properties back, so an entry's condition is stored on the entry itself.
 * Opening a menu triggers a refresh of it, and the constructor runs one over the whole tree after
 * building. Actions and menus are also kept in two hashes keyed by caption path, through which
 * other code finds them.
 */
#include "shell/mainmenu.h"

#include "data/database.h"

#include "reports/tablelists.h"
#include "shell/oscommands.h"
#include "shell/shell.h"
#include "ui/session.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace fat::shell {

namespace {
// Names of dynamic properties set by the builders and read by available() and refresh(). A
// property that was not set reads back as an empty string, which those methods take as "no such
// condition".
const char *const WindowProperty = "fatWindow";
const char *const ReportProperty = "fatReport";
const char *const RightProperty = "fatRight";
const char *const PathProperty = "fatPath";
// A default QChar is U+0000, so withKey() recognises it with isNull() and marks no access key.
const QChar NoKey;

// The widget an edit command acts on: the focused one, or the line inside it.
QWidget *editTarget()
{
    // May be null when nothing in the application has focus; the casts below then fail and null is
    // returned to editCommand().
    QWidget *w = QApplication::focusWidget();
    // An editable combo box holds the focus on behalf of its inner line edit, and the edit slots
    // belong to that line. A combo that is not editable has no line edit and falls through.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    // QAbstractSpinBox keeps its lineEdit() accessor protected, so the inner line is found as a
    // child object instead.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        if (auto *line = spin->findChild<QLineEdit *>())
            return line;
    return w;
}

// Runs an edit slot by name on the focused widget, so one menu entry serves line edits, text edits
// and other widgets that have such a slot. Without a target, or with one lacking the slot, nothing
// happens.
void editCommand(const char *slot)
{
    QWidget *w = editTarget();
    // indexOfMethod() wants the normalized signature, so "undo" is looked up as "undo()". Asking
    // first avoids the runtime warning invokeMethod() prints for an unknown method.
    if (w && w->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(w, slot, Qt::DirectConnection);
}
} // namespace

// The bar is the QObject parent, so this object is destroyed with it. The shell is held by
// reference and used by the entries' handlers, so it must outlive the menu.
MainMenu::MainMenu(Shell &shell, QMenuBar *bar) : QObject(bar), shell_(shell), bar_(bar)
{
    bar_->setObjectName(QStringLiteral("Menu"));
    build();
    // Must follow build(), because it walks the menus registered there. It gives the entries a
    // correct state before a menu is first opened.
    refreshAll();
}

// Doubles literal ampersands, because Qt reads a single one as the access key mark, then inserts
// the mark before the key. "Consultas" with 'n' gives "Co&nsultas". A key that does not occur
// leaves the caption unmarked.
QString MainMenu::withKey(const QString &text, QChar key)
{
    if (key.isNull())
        return QString(text).replace(u'&', QStringLiteral("&&"));
    // Exact case goes first so that the intended letter wins: 'T' in "Código de Situação
    // Tributária" marks the T of "Tributária", not the earlier t in "Situação".
    qsizetype at = text.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        at = text.indexOf(key, 0, Qt::CaseInsensitive);
    QString marked = text;
    marked.replace(u'&', QStringLiteral("&&"));
    if (at < 0)
        return marked;
    // Count the doubled ampersands before the key.
    qsizetype shift = text.left(at).count(u'&');
    // The position was found in the undoubled text, so it moves right by one for each ampersand
    // before it. For "A&B" with 'B', the position is 2 and the shift 1, so the mark goes in at 3
    // and yields "A&&&B": a literal ampersand followed by the marked B.
    marked.insert(at + shift, u'&');
    return marked;
}

// Joins the menu's stored path and the plain caption with a slash. The stored path is used rather
// than the menu title, since the title carries access key marks. A null menu gives the caption
// alone.
QString MainMenu::pathOf(QMenu *menu, const QString &text) const
{
    const QString base = menu ? menu->property(PathProperty).toString() : QString();
    return base.isEmpty() ? text : base + u'/' + text;
}

// Creates a top-level menu. Its right is stored on the QMenu itself, where refresh() looks for it
// and applies it to the whole subtree; a submenu's right goes on its menuAction() instead, where
// available() reads it.
QMenu *MainMenu::pad(const QString &text, QChar key, const QString &right)
{
    auto *m = new QMenu(withKey(text, key), bar_);
    m->setProperty(PathProperty, text);
    m->setProperty(RightProperty, right); // every entry of the pad needs it
    m->setToolTipsVisible(true);
    bar_->addMenu(m);
    menus_.insert(text, m);
    actions_.insert(text, m->menuAction());
    // Rights and the database can change while the program runs, so the state is recomputed just
    // before the menu appears.
    connect(m, &QMenu::aboutToShow, this, [this, m] { refresh(m); });
    return m;
}

// Creates a nested menu. The parent passed to QMenu matters beyond ownership: refresh() climbs
// through parentWidget() to find the menus above this one.
QMenu *MainMenu::sub(QMenu *parent, const QString &text, QChar key)
{
    auto *m = new QMenu(withKey(text, key), parent);
    const QString path = pathOf(parent, text);
    m->setProperty(PathProperty, path);
    m->setToolTipsVisible(true);
    parent->addMenu(m);
    m->menuAction()->setObjectName(path);
    menus_.insert(path, m);
    actions_.insert(path, m->menuAction());
    connect(m, &QMenu::aboutToShow, this, [this, m] { refresh(m); });
    return m;
}

// Common base of window(), report() and command(): adds the action and files it under its path.
// Paths must be unique, since a second insert under the same key would replace the first action in
// the hash.
QAction *MainMenu::add(QMenu *menu, const QString &text, QChar key)
{
    QAction *a = menu->addAction(withKey(text, key));
    const QString path = pathOf(menu, text);
    a->setObjectName(path);
    actions_.insert(path, a);
    return a;
}

// Adds an entry that opens a shell window by name. The name is stored as a property too, so that
// available() can check it against the registry and windowOf() can report it. An empty right means
// the entry itself asks for none.
QAction *MainMenu::window(QMenu *menu, const QString &text, QChar key, const QString &name, const QString &right)
{
    QAction *a = add(menu, text, key);
    a->setProperty(WindowProperty, name);
    a->setProperty(RightProperty, right);
    // The handler checks no right of its own. It relies on Qt not emitting triggered() for a
    // disabled action, so the refreshed state is what holds the entry back.
    connect(a, &QAction::triggered, this, [this, name] { shell_.openWindow(name); });
    return a;
}

// Adds an entry that runs a table list directly, without a registered window; available()
// therefore judges it by its layout and table.
QAction *MainMenu::report(QMenu *menu, const QString &text, QChar key, const QString &layout)
{
    QAction *a = add(menu, text, key);
    a->setProperty(ReportProperty, layout);
    connect(a, &QAction::triggered, this,
            [this, layout] { fat::reports::runTableList(layout, shell_.mainWindow()); });
    return a;
}

// Adds an entry that runs a callback. It carries no window, layout or right, so only the menus
// above it can disable it.
QAction *MainMenu::command(QMenu *menu, const QString &text, QChar key, std::function<void()> run)
{
    QAction *a = add(menu, text, key);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

// An unknown path gives an empty string, the same as an entry that opens no window.
QString MainMenu::windowOf(const QString &path) const
{
    const QAction *a = action(path);
    return a ? a->property(WindowProperty).toString() : QString();
}

// Judges one action by its own properties; conditions that come from the menus above are added by
// refresh() and refreshEntries(). The tests are cumulative, and an action with none of the
// properties, such as those of the edit menu, passes.
bool MainMenu::available(const QAction *a) const
{
    const QString right = a->property(RightProperty).toString();
    if (!right.isEmpty() && !fat::ui::Session::instance().right(right))
        return false;
    const QString name = a->property(WindowProperty).toString();
    if (!name.isEmpty() && !shell_.registry().contains(name))
        return false;
    const QString layout = a->property(ReportProperty).toString();
    if (!layout.isEmpty()) {
        // The layout name must resolve to a known table list first, since that result names the
        // table checked below.
        const auto list = fat::reports::tableList(layout);
        if (!list)
            return false;
        // A list of a table this installation does not hold is not built either.
        const fat::data::Database *db = fat::ui::Session::instance().database();
        // Without an open database no table can be confirmed, so report entries are disabled.
        if (!db || !db->dictionary().contains(list->table))
            return false;
    }
    return true;
}

void MainMenu::refresh(QMenu *menu)
{
    // A submenu opens only through its parents, so their rights hold for it too.
    bool allowed = true;
    // The climb ends at a pad, whose parent is the menu bar and so fails the cast to QMenu. For
    // "Relatórios/Lançamentos/Pedidos" it visits Pedidos, Lançamentos and Relatórios, and the last
    // one brings in the right "relats".
    for (QMenu *m = menu; m && allowed; m = qobject_cast<QMenu *>(m->parentWidget())) {
        const QString padRight = m->property(RightProperty).toString();
        if (!padRight.isEmpty() && !fat::ui::Session::instance().right(padRight))
            allowed = false;
        // Ancestors are also judged through their menu actions, which is where a submenu such as
        // "Notas Fiscais" carries its right.
        if (m != menu && !available(m->menuAction()))
            allowed = false;
    }
    refreshEntries(menu, allowed);
}

// Works depth first: a submenu's entries are settled before the submenu's own action, whose state
// depends on them. A menu with no entries, or only separators, returns false.
bool MainMenu::refreshEntries(QMenu *menu, bool allowed)
{
    bool any = false;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // A denied parent makes this false for the whole branch, whatever the entry's own
        // properties say.
        bool on = allowed && available(a);
        // A submenu whose entries are all disabled shows disabled too.
        if (QMenu *sub = a->menu())
            on = refreshEntries(sub, on) && on;
        a->setEnabled(on);
        any = any || on;
    }
    return any;
}

void MainMenu::refreshAll()
{
    // The const view keeps the loop from detaching the hash. Since refresh() descends as well, a
    // nested menu is visited again for each menu above it.
    for (QMenu *m : std::as_const(menus_))
        refresh(m);
}

// Lays out the bar; pads and entries appear in the order of these calls. The captions are part of
// the lookup paths and the window names must match the shell's registry, so changing either
// affects more than the display.
void MainMenu::build()
{
    // This right guards single entries, not the pad: companies, materials and customers ask for
    // it, while the rest of the pad can be used without it.
    const QString cadastros = QStringLiteral("cadastros");

    // Cadastros
    QMenu *cad = pad(QStringLiteral("Cadastros"), u'C');
    window(cad, QStringLiteral("Empresas"), u'E', QStringLiteral("empresa"), cadastros);
    window(cad, QStringLiteral("Materiais"), u'M', QStringLiteral("pmateria"), cadastros);
    window(cad, QStringLiteral("Clientes"), u'C', QStringLiteral("pcliente"), cadastros);
    window(cad, QStringLiteral("Fornecedores"), u'F', QStringLiteral("pfornece"));
    window(cad, QStringLiteral("Comissionados"), u'i', QStringLiteral("pcomissi"));
    cad->addSeparator();
    QMenu *tab = sub(cad, QStringLiteral("Tabelas"), u'T');
    window(tab, QStringLiteral("Categoria"), u'C', QStringLiteral("pcategor"));
    window(tab, QStringLiteral("Classificação"), u'l', QStringLiteral("pclassif"));
    window(tab, QStringLiteral("Unidade de Medida"), u'U', QStringLiteral("punidade"));
    window(tab, QStringLiteral("Embalagem"), u'E', QStringLiteral("pembalag"));
    tab->addSeparator();
    window(tab, QStringLiteral("Código de Situação Tributária"), u'T', QStringLiteral("ptributa"));
    window(tab, QStringLiteral("Natureza da Operação"), u'N', QStringLiteral("pnatoper"));
    window(tab, QStringLiteral("Transportadoras"), u'r', QStringLiteral("ptranspo"));
    window(tab, QStringLiteral("Estados"), u'E', QStringLiteral("pestados"));
    window(tab, QStringLiteral("Bancos"), u'B', QStringLiteral("bancos"));
    window(tab, QStringLiteral("Mensagem"), u'M', QStringLiteral("cadmensa"));
    tab->addSeparator();
    window(tab, QStringLiteral("Ramos de Atividade"), NoKey, QStringLiteral("pramosat"));
    window(tab, QStringLiteral("Tipos de Comissionado"), NoKey, QStringLiteral("ptipoven"));
    // The caption holds one real backslash, escaped for C++, and it appears in the entry's path as
    // well.
    window(tab, QStringLiteral("Tipos de Cliente\\Fornecedor"), u'o', QStringLiteral("ptipocli"));
    tab->addSeparator();
    window(tab, QStringLiteral("Tipos de Movimentação"), NoKey, QStringLiteral("ptipomov"));
    window(tab, QStringLiteral("Centros de custo"), u'u', QStringLiteral("pcustos"));

    // Lançamentos
    QMenu *lan = pad(QStringLiteral("Lançamentos"), u'L');
    QMenu *notas = sub(lan, QStringLiteral("Notas Fiscais"), u'N');
    // Set on the menu action, so a refresh of "Lançamentos" finds it through available() and
    // disables the whole submenu when the right is missing.
    notas->menuAction()->setProperty(RightProperty, QStringLiteral("notas"));
    QMenu *entrada = sub(notas, QStringLiteral("Entrada"), u'E');
    window(entrada, QStringLiteral("Movimentação"), u'M', QStringLiteral("pnotaent"));
    window(entrada, QStringLiteral("Cancelamento"), u'C', QStringLiteral("cancentr"));
    window(entrada, QStringLiteral("Notas emitidas"), u'N', QStringLiteral("emitdent"));
    QMenu *saida = sub(notas, QStringLiteral("Saída"), u'S');
    // Always pnota, whatever agrupaped says: pnotaped opens only from the toolbar.
    window(saida, QStringLiteral("Movimentação"), u'M', QStringLiteral("pnota"));
    window(saida, QStringLiteral("Cancelamento"), u'C', QStringLiteral("cancelanf"));
    window(saida, QStringLiteral("Notas emitidas"), u'N', QStringLiteral("emitidas"));
    notas->addSeparator();
    QMenu *comp = sub(notas, QStringLiteral("Complementar"), NoKey);
    window(comp, QStringLiteral("de Entrada"), NoKey, QStringLiteral("pnotinfe"));
    window(comp, QStringLiteral("de Saída"), NoKey, QStringLiteral("pnotainf"));
    notas->addSeparator();
    window(notas, QStringLiteral("Notas canceladas"), u'N', QStringLiteral("pesqcanc"));
    QMenu *ped = sub(lan, QStringLiteral("Pedidos"), u'P');
    ped->menuAction()->setProperty(RightProperty, QStringLiteral("pedidos"));
    window(ped, QStringLiteral("Não atendidos"), u'N', QStringLiteral("pedidos"));
    window(ped, QStringLiteral("Atendidos"), u'A', QStringLiteral("pedaten"));
    // The last two arguments are different things that share a spelling here: the window name,
    // then the right.
    window(lan, QStringLiteral("Duplicatas"), u'D', QStringLiteral("duplicat"), QStringLiteral("duplicat"));
    window(lan, QStringLiteral("Fichas"), u'F', QStringLiteral("fichas"), QStringLiteral("fichas"));
    lan->addSeparator();
    window(lan, QStringLiteral("Comissões"), u'C', QStringLiteral("comispag"));

    // Relatórios
    QMenu *rel = pad(QStringLiteral("Relatórios"), u'R', QStringLiteral("relats"));
    QMenu *rcad = sub(rel, QStringLiteral("Cadastros"), u'C');
    // This menu mixes both kinds: report() entries need a known layout and its table, window()
    // entries a registered window.
    report(rcad, QStringLiteral("Empresas"), u'E', QStringLiteral("Rempresa"));
    window(rcad, QStringLiteral("Materiais"), u'M', QStringLiteral("rmateria"));
    window(rcad, QStringLiteral("Clientes"), u'C', QStringLiteral("prelcli"));
    window(rcad, QStringLiteral("Fornecedores"), u'F', QStringLiteral("prelfor"));
    report(rcad, QStringLiteral("Comissionados"), u'm', QStringLiteral("Comissio"));
    QMenu *rtab = sub(rel, QStringLiteral("Tabelas"), u'T');
    report(rtab, QStringLiteral("Categorias"), u'C', QStringLiteral("Categori"));
    report(rtab, QStringLiteral("Classificações"), u'l', QStringLiteral("Classifi"));
    report(rtab, QStringLiteral("Unidades de medida"), u'U', QStringLiteral("Unidade"));
    report(rtab, QStringLiteral("Embalagem"), u'E', QStringLiteral("Embalage"));
    rtab->addSeparator();
    report(rtab, QStringLiteral("Código de Situação Tributária"), u'd', QStringLiteral("Tributac"));
    report(rtab, QStringLiteral("Natureza da Operação"), u'N', QStringLiteral("Natopera"));
    report(rtab, QStringLiteral("Transportadora"), u'T', QStringLiteral("Transpor"));
    report(rtab, QStringLiteral("Estados"), u'E', QStringLiteral("Estados"));
    report(rtab, QStringLiteral("Bancos"), u'B', QStringLiteral("Bancos"));
    rtab->addSeparator();
    report(rtab, QStringLiteral("Ramos de atividade"), u'R', QStringLiteral("Ramoativ"));
    report(rtab, QStringLiteral("Tipos de comissionado"), u'i', QStringLiteral("Tcomissi"));
    // The slash in the caption goes into the path unescaped, giving "Relatórios/Tabelas/Tipos de
    // Cliente/Fornecedor". Paths are used as whole keys and not split here, so this does no harm
    // to lookup.
    report(rtab, QStringLiteral("Tipos de Cliente/Fornecedor"), u'C', QStringLiteral("Tiposcf"));
    rtab->addSeparator();
    report(rtab, QStringLiteral("Tipos de movimentação"), u'm', QStringLiteral("Tipomovi"));
    rel->addSeparator();
    QMenu *rlan = sub(rel, QStringLiteral("Lançamentos"), u'L');
    QMenu *rnf = sub(rlan, QStringLiteral("Notas fiscais"), u'N');
    window(rnf, QStringLiteral("Impressão de notas fiscais"), u'I', QStringLiteral("notafisc"));
    window(rnf, QStringLiteral("Notas fiscais emitidas"), u'N', QStringLiteral("rnotas"));
    window(rnf, QStringLiteral("Notas fiscais canceladas"), u'c', QStringLiteral("rnotcanc"));
    QMenu *rped = sub(rlan, QStringLiteral("Pedidos"), u'P');
    window(rped, QStringLiteral("Relação de pedidos"), u'R', QStringLiteral("rpedidos"));
    window(rped, QStringLiteral("Pedido detalhado"), u'P', QStringLiteral("rpedetal"));
    QMenu *rdup = sub(rlan, QStringLiteral("Duplicatas"), u'D');
    window(rdup, QStringLiteral("Impressão de duplicatas"), u'I', QStringLiteral("impdupli"));
    window(rdup, QStringLiteral("Duplicatas emitidas"), u'D', QStringLiteral("rduplica"));
    QMenu *rfic = sub(rlan, QStringLiteral("Fichas de compensação"), u'F');
    window(rfic, QStringLiteral("Impressão de fichas de compensação"), u'I', QStringLiteral("bloqueto"));
    window(rfic, QStringLiteral("Fichas de compensação emitidas"), u'F', QStringLiteral("rfichas"));
    rel->addSeparator();
    window(rel, QStringLiteral("Comissões"), u'C', QStringLiteral("comissao"));
    QMenu *est = sub(rel, QStringLiteral("Estatística de vendas"), u'E');
    window(est, QStringLiteral("por produto"), u'p', QStringLiteral("estatpro"));
    window(est, QStringLiteral("por categoria"), u'c', QStringLiteral("estatcat"));
    window(est, QStringLiteral("margem de lucro"), u'm', QStringLiteral("estatluc"));
    rel->addSeparator();
    window(rel, QStringLiteral("Apuração ICMS"), u'A', QStringLiteral("iapura"));

    // Consultas
    QMenu *con = pad(QStringLiteral("Consultas"), u'n', QStringLiteral("consultas"));
    window(con, QStringLiteral("Posição de clientes"), u'P', QStringLiteral("posicli"));
    window(con, QStringLiteral("Parcelas de nota fiscal"), u'n', QStringLiteral("parcelas"));

    // Integração
    QMenu *integ = pad(QStringLiteral("Integração"), u'I', QStringLiteral("integra"));
    QMenu *estoque = sub(integ, QStringLiteral("Controle de Estoque"), u'C');
    window(estoque, QStringLiteral("Entradas"), u'E', QStringLiteral("integrae"));
    window(estoque, QStringLiteral("Saídas"), u'S', QStringLiteral("integras"));
    QMenu *escrita = sub(integ, QStringLiteral("Escrita Fiscal"), u'E');
    window(escrita, QStringLiteral("Entradas"), u'E', QStringLiteral("intfisce"));
    window(escrita, QStringLiteral("Saídas"), u'S', QStringLiteral("intfisca"));

    // Ferramentas
    QMenu *fer = pad(QStringLiteral("Ferramentas"), u'F');
    window(fer, QStringLiteral("Usuários"), u'U', QStringLiteral("psenhas"));
    QMenu *par = sub(fer, QStringLiteral("Parâmetros"), u'P');
    window(par, QStringLiteral("Sistemas"), u'S', QStringLiteral("parametr"));
    window(par, QStringLiteral("Integração"), u'I', QStringLiteral("parinteg"));
    window(fer, QStringLiteral("Cópia de segurança"), u'C', QStringLiteral("dbackup"));
    command(fer, QStringLiteral("Propriedades de vídeo"), u'P',
            [this] { OsCommands::instance().displaySettings(shell_.mainWindow()); });
    command(fer, QStringLiteral("Impressoras"), u'I',
            [this] { OsCommands::instance().printerSettings(shell_.mainWindow()); });
    window(fer, QStringLiteral("Reorganização de dados"), u'R', QStringLiteral("dreorgan"));
    window(fer, QStringLiteral("Arquivo morto"), u'A', QStringLiteral("arqmorto"));
    window(fer, QStringLiteral("Recuperação de arquivos"), u'e', QStringLiteral("diagnost"));
    fer->addSeparator();
    QMenu *cfg = sub(fer, QStringLiteral("Configuração"), u'f');
    window(cfg, QStringLiteral("Nota fiscal"), u'N', QStringLiteral("confignf"));
    window(cfg, QStringLiteral("Fichas de compensação"), u'F', QStringLiteral("confbloq"));
    window(cfg, QStringLiteral("Duplicatas"), u'D', QStringLiteral("configdp"));
    cfg->addSeparator();
    window(cfg, QStringLiteral("Parâmetros de nota fiscal"), u'P', QStringLiteral("partnota"));

    buildEdit();

    // Sobre: a pad with no menu and no action.
    QAction *sobre = bar_->addAction(withKey(QStringLiteral("Sobre"), u'S'));
    sobre->setObjectName(QStringLiteral("Sobre"));
    actions_.insert(QStringLiteral("Sobre"), sobre);

    QAction *fim = bar_->addAction(withKey(QStringLiteral("Fim"), u'F'));
    fim->setObjectName(QStringLiteral("Fim"));
    actions_.insert(QStringLiteral("Fim"), fim);
    connect(fim, &QAction::triggered, this, [this] { shell_.endRun(); });
}

// Builds the edit menu from a table. Its entries have no window, report or right and stay enabled;
// whether a command has an effect is decided on triggering, by the widget in focus.
void MainMenu::buildEdit()
{
    QMenu *ed = pad(QStringLiteral("Editar"), u'E');
    struct Entry
    {
        const char *text;
        char16_t key;
        QKeySequence shortcut;
        const char *hint;
        const char *slot;
    };
    // A null text stands for a separator. The special paste has no shortcut because Qt treats a
    // key sequence shared by two active actions as ambiguous and triggers neither.
    const Entry entries[] = {
        {"Desfazer", u'D', QKeySequence(QStringLiteral("Ctrl+Z")), "Desfaz o último comando ou ação", "undo"},
        {"Refazer", u'R', QKeySequence(QStringLiteral("Ctrl+R")), "Repete o último comando ou ação", "redo"},
        {nullptr, 0, {}, nullptr, nullptr},
        {"Recortar", u't', QKeySequence(QStringLiteral("Ctrl+X")),
         "Remove a seleção e a insere na 'Área de transferência'", "cut"},
        {"Copiar", u'C', QKeySequence(QStringLiteral("Ctrl+C")), "Copia a seleção para a 'Área de transferência'",
         "copy"},
        {"Colar", u'l', QKeySequence(QStringLiteral("Ctrl+V")), "Cola o conteúdo da 'Área de transferência'", "paste"},
        // Only plain text is exchanged here, so the special paste pastes it.
        {"Colar especial...", u'e', QKeySequence(),
         "Cola o conteúdo da 'Área de transferência': objetos vinculado, incorporado ou outro tipo", "paste"},
        {nullptr, 0, {}, nullptr, nullptr},
        {"Selecionar tudo", u'S', QKeySequence(QStringLiteral("Ctrl+A")),
         "Seleciona todo o texto ou todos os itens na janela ativa", "selectAll"},
    };
    for (const Entry &e : entries) {
        if (!e.text) {
            ed->addSeparator();
            continue;
        }
        QAction *a = add(ed, QString::fromUtf8(e.text), QChar(e.key));
        a->setShortcut(e.shortcut);
        a->setStatusTip(QString::fromUtf8(e.hint));
        // Shown in the menu itself because pad() turned tooltips on.
        a->setToolTip(QString::fromUtf8(e.hint));
        // Only the pointer is captured, not the table entry, which is gone once this method
        // returns. The slot names are string literals and live as long as the program.
        const char *slot = e.slot;
        connect(a, &QAction::triggered, this, [slot] { editCommand(slot); });
    }
}

} // namespace fat::shell
