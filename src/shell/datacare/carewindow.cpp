/*
 * Makes hidden widgets keep their layout space and ignores close events while busy_ is set,
 * otherwise passing them to WorkWindow.
 */
#include "shell/datacare/carewindow.h"

#include <QCloseEvent>

namespace fat::datacare {

void CareWindow::keepRoomWhenHidden(QWidget *w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

void CareWindow::closeEvent(QCloseEvent *event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    WorkWindow::closeEvent(event);
}

} // namespace fat::datacare
