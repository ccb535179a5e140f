#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace fat::ui {

// Small non-modal status window that closes itself after its seconds; it takes no
// focus, so the user keeps typing in the window that showed it.
class TimedNotice : public QFrame
{
    Q_OBJECT
public:
    TimedNotice(QWidget *parent, const QString &text, int seconds);

    QString text() const;
    const QTimer &timer() const { return timer_; }

    // Shows a notice centred over `parent` (or the screen); it deletes itself on closing.
    static TimedNotice *show(QWidget *parent, const QString &text, int seconds);

private:
    QLabel *label_;
    QTimer timer_;
};

} // namespace fat::ui
