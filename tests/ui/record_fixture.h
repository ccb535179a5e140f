/*
 * Small helpers that look up a button of a record window by name and either act on it or report
 * its tooltip, state or picture.
 */
#pragma once

#include "ui/recordwindow.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace fattest {

// Driving a record window as the user does: clicks on its buttons, typing in its boxes.
inline void click(fat::ui::RecordWindowBase *w, const char *name)
{
    QPushButton *b = w->button(QString::fromLatin1(name));
    // On a missing button this leaves only click(), with the failure recorded; the calling test
    // runs on.
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline QString tip(fat::ui::RecordWindowBase *w, const char *name)
{
    return w->button(QString::fromLatin1(name))->toolTip();
}

inline bool enabled(fat::ui::RecordWindowBase *w, const char *name)
{
    return w->button(QString::fromLatin1(name))->isEnabled();
}

inline QString picture(fat::ui::RecordWindowBase *w, const char *name)
{
    // A button without this property gives an empty string, since an invalid QVariant converts to
    // one.
    return w->button(QString::fromLatin1(name))->property("picture").toString();
}

} // namespace fattest
