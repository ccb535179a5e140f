#pragma once

#include "ui/workwindow.h"

#include <QDate>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace fat::integration {

// The page the staged-transfer and fiscal-posting windows share: a period (the current
// month to start), two document-number limits of ten characters, a run button that shows
// only a picture, a close button and the progress of a run. While a run goes the window
// refuses to close.
class RunWindow : public ui::WorkWindow
{
    Q_OBJECT
public:
    RunWindow(const QString &name, const QString &pageCaption, QWidget *parent = nullptr);

    QTabWidget *pages() const { return pages_; }
    QLineEdit *dataini() const { return dataini_; }
    QLineEdit *datafim() const { return datafim_; }
    QLineEdit *notaini() const { return notaini_; }
    QLineEdit *notafim() const { return notafim_; }
    QPushButton *runButton() const { return run_; }
    QPushButton *closeButton() const { return close_; }
    QProgressBar *progress() const { return progress_; }

    // Runs what the run button runs.
    virtual void run() = 0;

    // The question every run asks first; true on Yes.
    bool confirmed();

    // Whether the user may open the integration windows; says why not.
    static bool integraPermitida(QWidget *parent);

protected:
    // Both number boxes trimmed and right-aligned in ten.
    void alignLimits();
    // The period as typed; false (after a message) when a box holds no valid date.
    bool period(QDate *from, QDate *to);
    // Runs `work` with the progress bar shown and the window kept open.
    void busy(const std::function<void(const std::function<void(int, int)> &)> &work);
    void closeEvent(QCloseEvent *event) override;

private:
    QTabWidget *pages_ = nullptr;
    QLineEdit *dataini_ = nullptr;
    QLineEdit *datafim_ = nullptr;
    QLineEdit *notaini_ = nullptr;
    QLineEdit *notafim_ = nullptr;
    QPushButton *run_ = nullptr;
    QPushButton *close_ = nullptr;
    QProgressBar *progress_ = nullptr;
    bool busy_ = false;
};

} // namespace fat::integration
