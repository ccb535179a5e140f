/*
 * Builds a frameless window around one label, centres it over its parent or the primary screen,
 * and closes it when a single-shot timer ends. The constructor only prepares the timer; the static
 * show starts it.
 */
#include "ui/notice.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace fat::ui {

TimedNotice::TimedNotice(QWidget *parent, const QString &text, int seconds)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      label_(new QLabel(text, this))
{
    setObjectName(QStringLiteral("TimedNotice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(2);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMargin(12);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(label_);

    timer_.setSingleShot(true);
    // A notice never stays for good: zero or negative seconds still close it at once.
    timer_.setInterval(qMax(0, seconds) * 1000);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
}

QString TimedNotice::text() const
{
    return label_->text();
}

// The notice deletes itself on closing, so the returned pointer is good only until then.
TimedNotice *TimedNotice::show(QWidget *parent, const QString &text, int seconds)
{
    auto *n = new TimedNotice(parent, text, seconds);
    n->adjustSize();
    QRect area;
    if (parent)
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    else if (QScreen *s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // A 200 by 60 notice over an 800 by 600 parent at (100, 100) has its centre at (499, 399) and
    // moves to (399, 369).
    if (area.isValid())
        n->move(area.center() - QPoint(n->width() / 2, n->height() / 2));
    // The static show hides the inherited one, so the base class is named.
    n->QWidget::show();
    n->timer_.start();
    return n;
}

} // namespace fat::ui
