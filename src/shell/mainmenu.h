#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace fat::shell {

class Shell;

// Menu: the menu bar of the run. Every entry's action is named by its path of captions
// without access keys ("Lançamentos/Notas Fiscais/Saída/Movimentação"). Entries whose
// window is not registered stay disabled; rights are read each time a menu opens.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    MainMenu(Shell &shell, QMenuBar *bar);

    QMenuBar *bar() const { return bar_; }
    QAction *action(const QString &path) const { return actions_.value(path); }
    QMenu *menu(const QString &path) const { return menus_.value(path); }
    QStringList paths() const { return actions_.keys(); }
    // The window an entry opens ("" for entries that open none).
    QString windowOf(const QString &path) const;

    // Re-evaluates the entries of one menu as its opening does.
    void refresh(QMenu *menu);
    void refreshAll();

    // Caption with the access key marked: the first occurrence of `key` (exact case first).
    static QString withKey(const QString &text, QChar key);

private:
    void build();
    QMenu *pad(const QString &text, QChar key, const QString &right = QString());
    QMenu *sub(QMenu *parent, const QString &text, QChar key);
    QAction *window(QMenu *menu, const QString &text, QChar key, const QString &name,
                    const QString &right = QString());
    QAction *report(QMenu *menu, const QString &text, QChar key, const QString &layout);
    QAction *command(QMenu *menu, const QString &text, QChar key, std::function<void()> run);
    QAction *add(QMenu *menu, const QString &text, QChar key);
    QString pathOf(QMenu *menu, const QString &text) const;
    bool available(const QAction *action) const;
    // Sets the entries of `menu` (and of its submenus); true when any is enabled.
    bool refreshEntries(QMenu *menu, bool allowed);
    void buildEdit();

    Shell &shell_;
    QMenuBar *bar_;
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
};

} // namespace fat::shell
