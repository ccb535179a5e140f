#pragma once

#include "ui/workwindow.h"

namespace fat::datacare {

// Base of the data-care windows: while their work runs they refuse to close.
class CareWindow : public fat::ui::WorkWindow
{
    Q_OBJECT
public:
    using WorkWindow::WorkWindow;

protected:
    bool busy() const { return busy_; }
    void setBusy(bool on) { busy_ = on; }
    void closeEvent(QCloseEvent *event) override;
    // A widget shown only while the work runs keeps its room in the layout while hidden, so
    // the window's size, set when it opens, holds it when it shows.
    static void keepRoomWhenHidden(QWidget *w);

private:
    bool busy_ = false;
};

} // namespace fat::datacare
