#pragma once

#include "ui/session.h"

#include <QIcon>
#include <QMap>
#include <QStringList>
#include <QStyle>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QToolButton;

namespace fat::shell {

// The first of the theme's icons named, Qt's standard icon when the theme has none; its
// disabled form looks disabled.
QIcon themedIcon(const QStringList &themeNames, QStyle::StandardPixmap fallback);

// A row of picture buttons forming the option group `Opcoes`: at most one button drawn
// pressed; value() is the pressed button's number, 0 for none.
class OptionToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit OptionToolbar(const QString &name, QWidget *parent = nullptr);

    QToolButton *addOption(int number, const QString &tooltip, const QIcon &icon);
    QToolButton *button(int number) const { return buttons_.value(number); }
    QList<int> numbers() const { return buttons_.keys(); }

    int value() const; // Opcoes
    void setValue(int number);

    // Presses the button as a click does (when it is enabled); tests and shortcuts.
    void press(int number);

signals:
    void triggered(int number);

private:
    QButtonGroup *group_;
    QMap<int, QToolButton *> buttons_;
};

// pmprinci: the main toolbar.
class Pmprinci : public OptionToolbar
{
    Q_OBJECT
public:
    explicit Pmprinci(QWidget *parent = nullptr);
    // Switches off the buttons the user's rights do not allow (once, when it opens).
    void applyRights(const fat::ui::UserRights &rights);
};

// ferramen: the tools toolbar.
class Ferramen : public OptionToolbar
{
    Q_OBJECT
public:
    explicit Ferramen(QWidget *parent = nullptr);
};

// pmenuemp: the company bar with its box Tempresa.
class Pmenuemp : public QWidget
{
    Q_OBJECT
public:
    explicit Pmenuemp(QWidget *parent = nullptr);

    QComboBox *tempresa() const { return box_; }
    // Reloads the list and shows the session's company.
    void refresh();
    // Opening: the first company becomes the current one.
    void openBar();
    // The user chose item `index`.
    void choose(int index);

signals:
    // A company was chosen in the box (after the session changed).
    void companyChosen(const QString &numero);

private:
    void showCurrent();
    QComboBox *box_;
};

} // namespace fat::shell
