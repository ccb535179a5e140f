#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace fat::ui {

// Every message box, question and timed notice of the system goes through this service.
// The program installs the dialog implementation; tests install RecordingMessages,
// which records what was shown and answers questions from a queue, so nothing blocks.
class Messages
{
public:
    enum class Icon { Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Messages() = default;

    // Modal message box, e.g. title "Atenção !!!".
    virtual void message(QWidget *parent, const QString &title, const QString &text,
                         Icon icon = Icon::Warning) = 0;
    // Modal question; `defaultAnswer` is the button focused first.
    virtual Answer question(QWidget *parent, const QString &title, const QString &text,
                            Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes) = 0;
    // Non-modal notice that vanishes after `seconds` (the timed status windows).
    virtual void notice(QWidget *parent, const QString &text, int seconds) = 0;

    // The installed service (dialogs unless something else was installed).
    static Messages &instance();
    // Installs `m` (not owned; nullptr restores the dialogs).
    static void install(Messages *m);
};

inline Messages &messages() { return Messages::instance(); }

// Shows the storage layer's notices (data/notices.h) as critical messages of this service.
// Installing a service routes them too.
void routeDataNotices();

// Test double: records every call, answers questions from `answers` (then `fallback`).
class RecordingMessages : public Messages
{
public:
    enum class Kind { Message, Question, Notice };
    struct Entry
    {
        Kind kind;
        QString title;
        QString text;
        int seconds = 0;
        Icon icon = Icon::Information;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Ok;
    };

    QList<Entry> shown;
    QList<Answer> answers;
    Answer fallback = Answer::Yes;
    // Runs while a question is open, before it is answered (another station acting meanwhile).
    std::function<void()> whileAsking;

    void message(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    Answer question(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                    Answer defaultAnswer) override;
    void notice(QWidget *parent, const QString &text, int seconds) override;

    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};

} // namespace fat::ui
