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

private:
    bool busy_ = false;
};

} // namespace fat::datacare
