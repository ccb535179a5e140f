/*
 * Opens a lookup window by its registered name and works it with simulated mouse and key input, so
 * a test goes through the same handlers as a user.
 */
#pragma once

// Driving the lookup windows as the user does, on a fresh installation per test.
#include "lookup/lookuptables.h"
#include "lookup/lookupwindow.h"
#include "shell/windowregistry.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace lookupi {

// Gives null when the window is not a W or does not become active; otherwise the caller owns it,
// since it has no parent.
template <class W>
W *openWindow(const char *name)
{
    fat::shell::WindowRegistry registry;
    fat::lookup::registerLookupWindows2(registry);
    auto *w = qobject_cast<W *>(registry.create(QString::fromLatin1(name), nullptr));
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

inline void click(fat::ui::TelaCadastro *w, const char *name)
{
    QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton);
}

// The old text goes by a key press, so an empty text leaves the box empty.
inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }

} // namespace lookupi
