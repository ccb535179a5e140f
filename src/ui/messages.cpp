/*
 * Puts messages, questions and timed notices on screen, or records them instead. Callers reach the
 * current service through Messages::instance, which gives the installed one or else a static
 * dialog implementation. DialogMessages translates the service's enums to those of QMessageBox and
 * back, and blocks in exec until the user answers, while its notices return at once.
 * RecordingMessages only appends to a list and takes its answers from a queue.
 */
#include "ui/messages.h"

#include "data/notices.h"
#include <utility>

#include "ui/layoutfit.h"
#include "ui/notice.h"

#include <QMessageBox>
#include <QPushButton>

namespace fat::ui {

namespace {

QMessageBox::Icon toBoxIcon(Messages::Icon icon)
{
    switch (icon) {
    case Messages::Icon::Information: return QMessageBox::Information;
    case Messages::Icon::Warning: return QMessageBox::Warning;
    case Messages::Icon::Critical: return QMessageBox::Critical;
    case Messages::Icon::Question: return QMessageBox::Question;
    }
    // Reached only by a value outside the enum, as each named icon returns above.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toBoxButtons(Messages::Buttons buttons)
{
    switch (buttons) {
    case Messages::Buttons::Ok: return QMessageBox::Ok;
    case Messages::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Messages::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Messages::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toBoxButton(Messages::Answer a)
{
    switch (a) {
    case Messages::Answer::Ok: return QMessageBox::Ok;
    case Messages::Answer::Yes: return QMessageBox::Yes;
    case Messages::Answer::No: return QMessageBox::No;
    case Messages::Answer::Cancel: return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

// Portuguese captions: the buttons must not depend on which Qt translations are installed.
void setCaptions(QMessageBox &box)
{
    static const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"},
        {QMessageBox::Cancel, "Cancelar"},
    };
    // button() gives null for a button the box lacks, so one table serves all the button sets; the
    // box must have its buttons before this runs.
    for (const auto &[button, caption] : captions)
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(caption));
}

class DialogMessages : public Messages
{
public:
    void message(QWidget *parent, const QString &title, const QString &text, Icon icon) override
    {
        QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Ok, parent);
        setCaptions(box);
        // Has to come before exec, which returns only once the box has closed.
        centreOnOwner(&box);
        box.exec();
    }

    Answer question(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                    Answer defaultAnswer) override
    {
        QMessageBox box(QMessageBox::Question, title, text, toBoxButtons(buttons), parent);
        setCaptions(box);
        centreOnOwner(&box);
        // A default answer without a button in this set, such as Yes with OkCancel, finds null
        // here, and QMessageBox then chooses its own default.
        if (QAbstractButton *def = box.button(toBoxButton(defaultAnswer)))
            box.setDefaultButton(qobject_cast<QPushButton *>(def));
        // YesNoCancel and OkCancel close as Cancel, YesNo as No and Ok as Ok.
        const bool canCancel = buttons == Buttons::YesNoCancel || buttons == Buttons::OkCancel;
        // Closing the box with Escape or its title bar is the safe answer of its buttons.
        box.setEscapeButton(box.button(canCancel ? QMessageBox::Cancel
                                                 : buttons == Buttons::Ok ? QMessageBox::Ok
                                                                          : QMessageBox::No));
        box.exec();
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: break;
        }
        // Reached when the box ended without one of the four buttons; the answer follows the same
        // choice as the escape button above.
        return canCancel ? Answer::Cancel : buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }

    void notice(QWidget *parent, const QString &text, int seconds) override
    {
        TimedNotice::show(parent, text, seconds);
    }
};

// Null means the dialogs are in use. Whoever installs a service must keep it alive until another
// one, or nullptr, is installed.
Messages *installed = nullptr;

} // namespace

Messages &Messages::instance()
{
    static DialogMessages dialogs;
    return installed ? *installed : dialogs;
}

void Messages::install(Messages *m)
{
    installed = m;
    routeDataNotices();
}

void routeDataNotices()
{
    // The lambda looks the service up at each notice instead of holding a pointer, so it follows
    // later installs.
    data::setUserNotifier([](const QString &title, const QString &text) {
        messages().message(nullptr, title, text, Messages::Icon::Critical);
    });
}

void RecordingMessages::message(QWidget *, const QString &title, const QString &text, Icon icon)
{
    shown.append({Kind::Message, title, text, 0, icon, Buttons::Ok, Answer::Ok});
}

Messages::Answer RecordingMessages::question(QWidget *, const QString &title, const QString &text,
                                             Buttons buttons, Answer defaultAnswer)
{
    // Recorded before the callback runs, so the callback already finds the open question at the
    // end of the list.
    shown.append({Kind::Question, title, text, 0, Icon::Question, buttons, defaultAnswer});
    if (whileAsking)
        std::exchange(whileAsking, {})();
    // Taken after the callback, so answers it queues count. With No queued and Yes as fallback,
    // the first question gets No and the second Yes.
    return answers.isEmpty() ? fallback : answers.takeFirst();
}

void RecordingMessages::notice(QWidget *, const QString &text, int seconds)
{
    shown.append({Kind::Notice, QString(), text, seconds});
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const Entry &e : shown)
        out.append(e.text);
    return out;
}

} // namespace fat::ui
