#pragma once

#include <QAbstractButton>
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

// A print button of a document window: the printer picture ("printer6.bmp", never the
// delete's) and `tip` as its tooltip.
void setPrintButton(QAbstractButton *button, const QString &tip = QStringLiteral("Imprime a nota fiscal"));

// Where themed icons come from: the desktop's theme, and the freedesktop theme installed
// with the program where the desktop names none or lacks an icon. Runs once.
void setUpIconTheme();

} // namespace fat::ui
