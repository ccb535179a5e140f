/*
 * Runs the program's frame: main window, login, toolbars, and the opening and placing of work
 * windows. start() builds the window and menu bar, asks for a user, and only then opens the bars,
 * since their buttons depend on that user's rights. A button press becomes a window name, which
 * openWindow() turns into a framed child of the work area. The WorkWindows and Session singletons
 * carry the shared state: which bars are disabled, which windows are open, who is logged in. A
 * button's hold on a bar passes to the window it opens, or is released when none opens.
 */
#include "shell/shell.h"

#include "shell/mainmenu.h"
#include "shell/oscommands.h"
#include "shell/plogin.h"
#include "shell/toolbars.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace fat::shell {

using fat::ui::Messages;
using fat::ui::Session;
using fat::ui::Target;
using fat::ui::Targets;
using fat::ui::ToolbarButton;
using fat::ui::WorkWindow;
using fat::ui::WorkWindows;

namespace {
// A ToolbarButton carries one of these strings to say which bar it belongs to. The option releaser
// and openWindow() compare against them, so a press and its release must use the same constant.
const QString MainToolbarName = QStringLiteral("pmprinci");
const QString ToolsToolbarName = QStringLiteral("ferramen");
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Faturamento"));
    setWindowTitle(QStringLiteral("Faturamento"));
    setWindowIcon(themedIcon({QStringLiteral("x-office-document")}, QStyle::SP_FileIcon));
    // No close box at all: the window managers draw one unless the hints are spelt out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinMaxButtonsHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // The style's greyed text is nearly this grey: disabled pads and buttons would vanish.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bars_ = new QWidget(central);
    auto *barLayout = new QVBoxLayout(bars_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    layout->addWidget(bars_);
    area_ = new QMdiArea(central);
    area_->setBackground(QColor(192, 192, 192));
    // A work window larger than the area stays reachable.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 gives the work area the height the bars leave, so it grows and shrinks as a bar is
    // hidden or shown.
    layout->addWidget(area_, 1);
    setCentralWidget(central);

    resize(800, 425);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Centred across, at the top: with 1920 free pixels starting at x 0, the window goes to
        // (1920 - 800) / 2 = 560.
        move(avail.x() + (avail.width() - 800) / 2, avail.y());
    }
}

// An ignored close event leaves the window open, so close() has no effect until allowClose() has
// been called.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // No working close box: the run ends through "Fim" or the exit button.
    if (closable_)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

// The session keeps a pointer to the database and Shell a reference; neither owns it, so the
// database must outlive this object.
Shell::Shell(fat::data::Database &db, QObject *parent) : QObject(parent), db_(db)
{
    Session::instance().setDatabase(&db_);
    WorkWindows::instance().reset();
}

// Detaches the singletons before the widgets go: the menu bar and main toolbar are children of
// main_, and WorkWindows would otherwise keep pointers to them.
Shell::~Shell()
{
    WorkWindows &ww = WorkWindows::instance();
    ww.setTarget(Target::MenuBar, nullptr);
    ww.setTarget(Target::MainToolbar, nullptr);
    // The releaser set in openBars() captures this, so it must not outlast the object.
    ww.setOptionReleaser({});
    if (main_) {
        main_->allowClose();
        delete main_.data();
    }
    ww.reset();
    // Another Shell may have put its own database in the session meanwhile; that one is left in
    // place.
    if (Session::instance().database() == &db_)
        Session::instance().setDatabase(nullptr);
}

// start(), buildMenu() and openBars() all call this, so that each step works alone; after the
// first call it does nothing while the window exists.
void Shell::setUpMainWindow()
{
    if (main_)
        return;
    // Created without a parent: the destructor deletes it, and the QPointer reads null if it is
    // gone earlier.
    main_ = new MainWindow;
    main_->setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a window manager nothing maximises it: it takes the free area itself.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main_->setGeometry(screen->availableGeometry());
    main_->showMaximized();
}

void Shell::buildMenu()
{
    setUpMainWindow();
    auto *bar = new QMenuBar(main_);
    main_->setMenuBar(bar);
    menu_ = new MainMenu(*this, bar);
    WorkWindows::instance().setTarget(Target::MenuBar, bar);
}

// Returns true without a dialog when a user exists. After an accepted dialog the table is asked
// again, so acceptance without a stored user still counts as giving up.
bool Shell::ensureFirstUser()
{
    LoginStore store(db_);
    if (store.hasAnyUser())
        return true;
    FirstMasterDialog dialog(db_, main_);
    firstUserMade_ = dialog.exec() == QDialog::Accepted && store.hasAnyUser();
    return firstUserMade_;
}

bool Shell::login()
{
    // A user made here is not logged in by that: Plogin still asks for name and password. Giving
    // up here skips Plogin altogether.
    bool accepted = ensureFirstUser();
    if (accepted) {
        Plogin dialog(db_, main_);
        dialog.exec();
        accepted = dialog.naoentra();
    }
    if (!accepted) {
        // A cancelled login takes the menu bar away and ends the run.
        WorkWindows::instance().setTarget(Target::MenuBar, nullptr);
        if (main_)
            main_->setMenuBar(nullptr);
        // setMenuBar(nullptr) discards the old bar, so menu() must stop handing out the menu built
        // on it.
        menu_ = nullptr;
        // Set before the signal, so that a slot calling endRun() gets true at once and no second
        // runEnded() follows.
        ended_ = true;
        emit runEnded();
    }
    return accepted;
}

// Must follow a successful login, because the main toolbar takes its rights from the session. The
// order of creation is the order on screen, from top to bottom.
void Shell::openBars()
{
    setUpMainWindow();
    // The cast relies on the MainWindow constructor giving the bar area a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(main_->barArea()->layout());
    WorkWindows &ww = WorkWindows::instance();

    pmprinci_ = new Pmprinci(main_->barArea());
    layout->addWidget(pmprinci_);
    connect(pmprinci_, &OptionToolbar::triggered, this, &Shell::mainButton);
    applyToolbarState();
    ww.setTarget(Target::MainToolbar, pmprinci_);
    ww.setOptionReleaser([this](const QString &toolbar) {
        if (toolbar == MainToolbarName && pmprinci_)
            pmprinci_->setValue(0);
        else if (toolbar == ToolsToolbarName && ferramen_)
            ferramen_->setValue(0);
    });
    pmprinci_->show();

    pmenuemp_ = new Pmenuemp(main_->barArea());
    layout->addWidget(pmenuemp_);
    connect(pmenuemp_, &Pmenuemp::companyChosen, this, [this] {
        // The open invoice-type windows follow the new company to its first invoice.
        if (Session::instance().temnota())
            for (WorkWindow *w : WorkWindows::instance().openWindows())
                w->companyChosen();
    });
    pmenuemp_->openBar();
    pmenuemp_->show();

    ferramen_ = new Ferramen(main_->barArea());
    layout->addWidget(ferramen_);
    connect(ferramen_, &OptionToolbar::triggered, this, &Shell::toolsButton);
    // Numbers without a window name, such as 5, 7 and 9, are skipped and keep their state:
    // toolsButton() handles them without the registry.
    for (int n : ferramen_->numbers()) {
        const QString name = toolsButtonWindow(n);
        if (!name.isEmpty())
            ferramen_->button(n)->setEnabled(registry_.contains(name));
    }
    // Stays hidden until main button 4 shows it through openToolsToolbar().
    ferramen_->hide();
}

void Shell::applyToolbarState()
{
    // Rights are read once, when the toolbar opens.
    pmprinci_->applyRights(Session::instance().rights());
    const auto registered = [this](const QString &name) { return registry_.contains(name); };
    // Button 7 lists two windows because mainButtonWindow() picks one at each press; one
    // registered window is enough to keep it enabled. Buttons 4, 5 and 6 are absent since they
    // open no registered window.
    const struct
    {
        int number;
        QStringList windows;
    } buttons[] = {
        {1, {QStringLiteral("empresa")}},  {2, {QStringLiteral("pedidos")}},
        {3, {QStringLiteral("pcliente")}}, {7, {QStringLiteral("pnota"), QStringLiteral("pnotaped")}},
        {8, {QStringLiteral("fichas")}},   {9, {QStringLiteral("duplicat")}},
        {10, {QStringLiteral("pmateria")}}, {11, {QStringLiteral("pfornece")}},
    };
    // This pass only disables, and it runs after the rights, so a registered window never brings
    // back a button that the rights turned off.
    for (const auto &b : buttons) {
        const bool any = std::any_of(b.windows.begin(), b.windows.end(), registered);
        if (!any)
            pmprinci_->button(b.number)->setEnabled(false);
    }
}

// On a failed login runEnded() has already been emitted when false is returned, so a receiver must
// be connected before this call.
bool Shell::start()
{
    setUpMainWindow();
    buildMenu();
    if (!login())
        return false;
    openBars();
    // A new installation's first user has no company to work for yet: the register opens, as
    // its toolbar button opens it.
    if (firstUserMade_ && !(Session::instance().hasCompany() && Session::instance().company()) && pmprinci_)
        pmprinci_->press(1);
    return true;
}

// isVisible() also needs visible parents: this and the two methods below answer false while the
// main window is hidden, as well as before openBars().
bool Shell::isMainToolbarOpen() const
{
    return pmprinci_ && pmprinci_->isVisible();
}

bool Shell::isCompanyBarOpen() const
{
    return pmenuemp_ && pmenuemp_->isVisible();
}

bool Shell::isToolsToolbarOpen() const
{
    return ferramen_ && ferramen_->isVisible();
}

WorkWindow *Shell::openedWindow(const QString &name) const
{
    for (WorkWindow *w : WorkWindows::instance().openWindows())
        if (w->name() == name)
            return w;
    return nullptr;
}

// Whoever passes `adopted` gives up those holds. Both early returns release them here, because no
// new window will; otherwise the new window takes them over. A new exit path must do one or the
// other, or the bar stays disabled. Returns null when the name is not registered.
WorkWindow *Shell::openWindow(const QString &name, const ToolbarButton &opener, Targets adopted)
{
    WorkWindows &ww = WorkWindows::instance();
    if (WorkWindow *open = openedWindow(name)) {
        ww.release(adopted);
        // A window that stands on its own has no frame in the work area; the cast then gives null
        // and it is only raised.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            main_->workArea()->setActiveSubWindow(sub);
        open->raise();
        return open;
    }
    WorkWindow *w = registry_.contains(name) ? registry_.create(name, main_) : nullptr;
    if (!w) {
        ww.release(adopted);
        if (opener.toolbar == MainToolbarName && pmprinci_)
            pmprinci_->setValue(0);
        return nullptr;
    }
    w->setOpener(opener);
    w->adoptHold(adopted);
    if (opener.toolbar == MainToolbarName)
        w->setReleasesMainButton(true);
    if (main_ && !w->isWindow()) {
        const Qt::WindowFlags flags = w->frameFlags();
        // WA_Resized is set once a size was asked for explicitly. It is read before
        // addSubWindow(), which may resize the window; an invalid QSize stands for "no wish".
        const QSize asked = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        QMdiSubWindow *sub = main_->workArea()->addSubWindow(w, flags);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Ties the frame's life to its content, so that no empty frame stays behind when the
        // window is destroyed by itself.
        connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
        sub->show();
        // The frame sizes itself to the window's hint; keep the size the window asked for,
        // as far as the work area holds it.
        const QSize frame = sub->size() - w->size();
        QSize wanted = asked.isValid() ? asked.expandedTo(w->minimumSizeHint()) : w->size();
        wanted = wanted.expandedTo(w->size());
        const QSize room = main_->workArea()->size();
        // The frame's minimum is applied last and wins over the room. With a border of 10 x 30, a
        // wish of 600 x 450 and room for 800 x 400, the frame becomes 610 x 480, then 610 x 400.
        sub->resize((frame + wanted).boundedTo(room).expandedTo(sub->minimumSizeHint()));
        QPoint at = sub->pos();
        // Pulls the frame back inside: at x 300, 610 wide in 800, it moves to 190. A frame wider
        // than the room gives a negative limit, and max() keeps its left edge at 0.
        at.setX(std::max(0, std::min(at.x(), room.width() - sub->width())));
        at.setY(std::max(0, std::min(at.y(), room.height() - sub->height())));
        sub->move(at);
    }
    w->show();
    w->openWork();
    // The holds adopted from the button were taken before; openWork counted only its own.
    return w;
}

const QString Shell::NoCompanyText = QStringLiteral(
    "Não existe nenhuma empresa cadastrada.\nCadastre a empresa em Cadastros > Empresas.");

// Shows the message itself; the caller only has to lift the pressed button when this returns
// false.
bool Shell::companyTest()
{
    const Session &s = Session::instance();
    if (s.hasCompany() && s.company())
        return true;
    fat::ui::messages().message(main_, QStringLiteral("Atenção!!!"),
                                NoCompanyText, Messages::Icon::Information);
    return false;
}

QString Shell::mainButtonWindow(int number) const
{
    switch (number) {
    case 1: return QStringLiteral("empresa");
    case 2: return QStringLiteral("pedidos");
    case 3: return QStringLiteral("pcliente");
    case 7:
        // Read at each call, so the choice follows the current setting and not the one at
        // start-up.
        return Session::instance().parametr().logical(QStringLiteral("agrupaped")) ? QStringLiteral("pnotaped")
                                                                                    : QStringLiteral("pnota");
    case 8: return QStringLiteral("fichas");
    case 9: return QStringLiteral("duplicat");
    case 10: return QStringLiteral("pmateria");
    case 11: return QStringLiteral("pfornece");
    default: return QString();
    }
}

QString Shell::toolsButtonWindow(int number)
{
    switch (number) {
    case 1: return QStringLiteral("dreorgan");
    case 2: return QStringLiteral("dbackup");
    case 3: return QStringLiteral("arqmorto");
    case 4: return QStringLiteral("diagnost");
    case 6: return QStringLiteral("parametr");
    case 8: return QStringLiteral("psenhas");
    default: return QString();
    }
}

// Buttons reach their windows in two ways: 3 and 11 pass no hold, while the others hold the main
// toolbar first and hand that hold to openWindow().
void Shell::mainButton(int number)
{
    const ToolbarButton button{MainToolbarName, number};
    switch (number) {
    case 4:
        // Button 4 stays pressed while the tools toolbar is open; closeToolsToolbar() lifts it.
        openToolsToolbar();
        return;
    case 5:
        OsCommands::instance().calculator(main_); // the button stays pressed
        return;
    case 6:
        // Only a refused end needs the button lifted; otherwise endRun() has hidden the toolbar.
        if (!endRun())
            pmprinci_->setValue(0);
        return;
    case 3:
    case 11:
        // Their windows disable the toolbar themselves.
        openWindow(mainButtonWindow(number), button);
        return;
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
        // Tested before the hold is taken, so a refusal has no hold to give back.
        if (!companyTest()) {
            pmprinci_->setValue(0);
            return;
        }
        [[fallthrough]];
    // Button 1 skips the company test: its window is where the first company is entered, and the
    // test would block the way to it.
    case 1: {
        // The toolbar disables itself before the window opens; the window enables it on closing.
        WorkWindows::instance().hold(Target::MainToolbar);
        // The adopted target must be the one held just above, or that hold is never passed on or
        // released.
        openWindow(mainButtonWindow(number), button, Target::MainToolbar);
        return;
    }
    default:
        return;
    }
}

void Shell::toolsButton(int number)
{
    switch (number) {
    case 5:
        closeToolsToolbar();
        return;
    case 7:
        OsCommands::instance().displaySettings(main_);
        return;
    case 9:
        OsCommands::instance().printerSettings(main_);
        return;
    default:
        openWindow(toolsButtonWindow(number), ToolbarButton{ToolsToolbarName, number});
        return;
    }
}

// Counterpart of closeToolsToolbar(), which enables the same two targets again. Before openBars()
// there is no toolbar and both do nothing.
void Shell::openToolsToolbar()
{
    if (!ferramen_)
        return;
    ferramen_->setValue(0);
    ferramen_->show();
    WorkWindows::instance().disableOnce(Target::MenuBar | Target::MainToolbar);
}

void Shell::closeToolsToolbar()
{
    if (!ferramen_)
        return;
    WorkWindows &ww = WorkWindows::instance();
    ww.enable(Target::MenuBar);
    if (pmprinci_)
        pmprinci_->setValue(0);
    ww.enable(Target::MainToolbar);
    ferramen_->setValue(0);
    ferramen_->hide();
}

// A second call returns true without a question or another signal. Yes goes on without saving
// anything; the question names one window, even if several hold unsaved work.
bool Shell::endRun()
{
    if (ended_)
        return true;
    if (WorkWindow *w = WorkWindows::instance().windowWithUnsavedWork()) {
        const QString title = w->caption();
        const Messages::Answer answer = fat::ui::messages().question(
            main_, QStringLiteral("Atenção !!!"),
            QStringLiteral("A janela \"%1\" tem uma inclusão ou alteração não gravada.\n"
                           "Deseja encerrar o programa assim mesmo?")
                .arg(title),
            Messages::Buttons::YesNo, Messages::Answer::No);
        if (answer != Messages::Answer::Yes)
            return false;
    }
    // Set before the signal, so a slot that calls back into endRun() does not ask again.
    ended_ = true;
    if (pmprinci_)
        pmprinci_->hide(); // the main toolbar closes first
    emit runEnded(); // the start-up ends the event loop
    return true;
}

} // namespace fat::shell
