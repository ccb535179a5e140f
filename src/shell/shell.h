#pragma once

#include "shell/windowregistry.h"
#include "ui/workwindow.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>

class QMdiArea;

namespace fat::data {
class Database;
}

namespace fat::shell {

class Ferramen;
class MainMenu;
class Pmenuemp;
class Pmprinci;

// The main window: "Faturamento", light grey, the three bars on top and the work windows
// below. The user cannot close it; the run ends through "Fim" or the exit button.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    QMdiArea *workArea() const { return area_; }
    QWidget *barArea() const { return bars_; }
    void allowClose() { closable_ = true; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *bars_;
    QMdiArea *area_;
    bool closable_ = false;
};

// The run: main window, menu bar, toolbars, company bar, login and the opening of work
// windows by name.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(fat::data::Database &db, QObject *parent = nullptr);
    ~Shell() override;

    // What a button that needs a company says when there is none, and where to make one.
    static const QString NoCompanyText;

    fat::data::Database &database() const { return db_; }
    WindowRegistry &registry() { return registry_; }
    const WindowRegistry &registry() const { return registry_; }

    MainWindow *mainWindow() const { return main_; }
    MainMenu *menu() const { return menu_; }
    Pmprinci *mainToolbar() const { return pmprinci_; }
    Pmenuemp *companyBar() const { return pmenuemp_; }
    Ferramen *toolsToolbar() const { return ferramen_; }
    bool isMainToolbarOpen() const;
    bool isCompanyBarOpen() const;
    bool isToolsToolbarOpen() const;

    // Start-up after the schema upgrade: the main window, the menu bar, the first master
    // user when there is none, the login, then the bars. False when the run ends here.
    bool start();
    // The steps of start(), for tests.
    void setUpMainWindow();
    void buildMenu();
    bool ensureFirstUser(); // false when the user gave up
    bool firstUserMade_ = false; // this run made the installation's first user
    bool login();           // false when cancelled: the menu bar is removed
    void openBars();

    // Opens a registered window (one at a time per name). `opener` is the button that
    // opened it; `adopted` what the button disabled before (the window enables it on closing).
    fat::ui::WorkWindow *openWindow(const QString &name, const fat::ui::ToolbarButton &opener = {},
                                    fat::ui::Targets adopted = {});
    fat::ui::WorkWindow *openedWindow(const QString &name) const;

    void openToolsToolbar();
    void closeToolsToolbar();

    // "Fim" and the exit button: asks first only while a window holds unsaved work.
    // True when the run ended.
    bool endRun();
    bool hasEnded() const { return ended_; }

    // The main toolbar's buttons and the tools toolbar's.
    void mainButton(int number);
    void toolsButton(int number);
    // The window a main toolbar button opens now ("" for none).
    QString mainButtonWindow(int number) const;
    static QString toolsButtonWindow(int number);

signals:
    void runEnded();

private:
    bool companyTest();
    void applyToolbarState();

    fat::data::Database &db_;
    WindowRegistry registry_;
    QPointer<MainWindow> main_;
    MainMenu *menu_ = nullptr;
    Pmprinci *pmprinci_ = nullptr;
    Pmenuemp *pmenuemp_ = nullptr;
    Ferramen *ferramen_ = nullptr;
    bool ended_ = false;
};

} // namespace fat::shell
