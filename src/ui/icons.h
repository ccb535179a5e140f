#pragma once

#include <QIcon>
#include <QStringList>
#include <QStyle>

namespace fat::ui {

// The icon of a command: the first of `names` (freedesktop icon names) that the icon theme
// has, else Qt's standard picture `fallback`. Its disabled form is faded and grey, so a
// button that cannot be pressed never looks like one that can.
QIcon commandIcon(const QStringList &names, QStyle::StandardPixmap fallback);
// `icon` with a disabled form that plainly differs from the normal one.
QIcon withDisabledLook(const QIcon &icon);

// Where themed icons come from: the desktop's theme, and the freedesktop theme installed
// with the program where the desktop names none or lacks an icon. Runs once.
void setUpIconTheme();

} // namespace fat::ui
