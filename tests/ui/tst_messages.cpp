/*
 * Tests the two ways user messages are handled: the real dialogs behind Messages::instance(), and
 * RecordingMessages, which logs each call and answers from a list. Dialog calls block, so those
 * tests queue a timer beforehand that inspects the box and presses a key or button from within the
 * dialog's own event loop. Timed notices do not block and are found among the top-level widgets
 * instead.
 */
#include "ui/messages.h"
#include "ui/notice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using fat::ui::Messages;
using fat::ui::RecordingMessages;
using fat::ui::TimedNotice;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test slot, even one that a failed check left early, so a recorder living on
    // a slot's stack does not stay installed once it is gone.
    void cleanup() { Messages::install(nullptr); }

    void installAndRestore()
    {
        // Taken before the recorder goes in, so that the last check can tell that the very same
        // object is back.
        Messages &dialogs = Messages::instance();
        RecordingMessages rec;
        Messages::install(&rec);
        QCOMPARE(&fat::ui::messages(), static_cast<Messages *>(&rec));
        Messages::install(nullptr);
        QCOMPARE(&Messages::instance(), &dialogs);
    }

    void recordingAnswersFromQueueThenFallback()
    {
        RecordingMessages rec;
        // Answers are used from the front: q1 gets No, q2 gets Cancel, and q3 finds the list empty
        // and gets the fallback. For q2 the default is Yes, which shows that the default is
        // recorded but does not decide the answer.
        rec.answers = {Messages::Answer::No, Messages::Answer::Cancel};
        rec.fallback = Messages::Answer::Yes;
        QCOMPARE(rec.question(nullptr, "T", "q1", Messages::Buttons::YesNo, Messages::Answer::No),
                 Messages::Answer::No);
        QCOMPARE(rec.question(nullptr, "T", "q2", Messages::Buttons::YesNoCancel, Messages::Answer::Yes),
                 Messages::Answer::Cancel);
        QCOMPARE(rec.question(nullptr, "T", "q3", Messages::Buttons::YesNo, Messages::Answer::Yes),
                 Messages::Answer::Yes);
        rec.message(nullptr, QString::fromUtf8("Atenção !!!"), "m", Messages::Icon::Critical);
        rec.notice(nullptr, "n", 10);

        // Questions, messages and notices share one list in call order, so index 3 below is the
        // message and index 4 the notice.
        QCOMPARE(rec.texts(), QStringList({"q1", "q2", "q3", "m", "n"}));
        QCOMPARE(rec.shown[0].defaultAnswer, Messages::Answer::No);
        QCOMPARE(rec.shown[1].buttons, Messages::Buttons::YesNoCancel);
        QCOMPARE(rec.shown[3].kind, RecordingMessages::Kind::Message);
        QCOMPARE(rec.shown[3].icon, Messages::Icon::Critical);
        QCOMPARE(rec.shown[3].title, QString::fromUtf8("Atenção !!!"));
        QCOMPARE(rec.shown[4].kind, RecordingMessages::Kind::Notice);
        QCOMPARE(rec.shown[4].seconds, 10);
        QCOMPARE(rec.lastText(), QString("n"));
        rec.clear();
        QVERIFY(rec.lastText().isEmpty());
    }

    // The dialog question maps the clicked button back, and focuses the default answer.
    void dialogQuestion_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("press"); // -1: Escape
        QTest::addColumn<int>("expected");
        using B = Messages::Buttons;
        using A = Messages::Answer;
        // The enums travel as int, so the columns need no metatype of their own and -1 is free to
        // stand for Escape.
        QTest::newRow("yes default, pressed enter") << int(B::YesNo) << int(A::Yes) << int(A::Yes) << int(A::Yes);
        QTest::newRow("no default, pressed enter") << int(B::YesNo) << int(A::No) << int(A::No) << int(A::No);
        // Escape gives No although Yes is the default, so leaving the dialog never counts as
        // consent.
        QTest::newRow("yes/no escape is no") << int(B::YesNo) << int(A::Yes) << -1 << int(A::No);
        QTest::newRow("cancel on escape") << int(B::YesNoCancel) << int(A::Yes) << -1 << int(A::Cancel);
        QTest::newRow("ok/cancel ok") << int(B::OkCancel) << int(A::Ok) << int(A::Ok) << int(A::Ok);
    }

    void dialogQuestion()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultAnswer);
        QFETCH(int, press);
        QFETCH(int, expected);

        QString seenDefault;
        QString seenTitle;
        // question() does not return until the box is closed, so the timer has to be queued before
        // the call. It fires once the dialog's event loop runs, when the box is the active modal
        // widget. Capturing locals by reference works because the slot is still waiting in
        // question().
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Title and default button are read before the key press, which closes the box.
            seenTitle = box->windowTitle();
            if (box->defaultButton())
                seenDefault = box->defaultButton()->text();
            // Any value from 0 up means Return, which presses the default button; the value itself
            // does not select a button.
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        const Messages::Answer got = Messages::instance().question(
            nullptr, "ATENÇÃO !!!", "Pergunta?", Messages::Buttons(buttons),
            Messages::Answer(defaultAnswer));
        QCOMPARE(int(got), expected);
        QCOMPARE(seenTitle, QString::fromUtf8("ATENÇÃO !!!"));
        // The label is checked only in the row with No as default. The & marks the shortcut letter
        // and is part of the button's text.
        if (Messages::Answer(defaultAnswer) == Messages::Answer::No)
            QCOMPARE(seenDefault, QString::fromUtf8("&Não"));
    }

    void dialogMessageCloses()
    {
        QString seenText;
        // message() blocks as well, so the click on OK is what lets the call below return.
        QTimer::singleShot(0, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seenText = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        Messages::instance().message(nullptr, "Atenção !!!", "Texto do aviso.");
        QCOMPARE(seenText, QString::fromUtf8("Texto do aviso."));
    }

    // The notice does not block, shows its text and goes away by itself.
    void timedNoticeVanishes()
    {
        Messages::instance().notice(nullptr, "Registro sendo utilizado por outra estação", 1);
        TimedNotice *n = nullptr;
        // The test gets no pointer from notice(), so it searches the open windows by type; the
        // notice has no parent and is therefore one of them.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<TimedNotice *>(w))
                n = t;
        QVERIFY(n);
        QVERIFY(n->isVisible());
        QCOMPARE(n->text(), QString::fromUtf8("Registro sendo utilizado por outra estação"));
        QVERIFY(n->timer().isActive());
        QVERIFY(n->timer().isSingleShot());
        // One second was asked for, and QTimer counts in milliseconds.
        QCOMPARE(n->timer().interval(), 1000);
        // QPointer turns null only when the object is destroyed, so a notice that was merely
        // hidden would fail. The wait keeps events running so the timer can fire, and its 5000 ms
        // leave ample room beyond the one second.
        QPointer<TimedNotice> watch(n);
        QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 5000);
    }

    void noticeTimerFollowsSeconds()
    {
        TimedNotice n(nullptr, "x", 10);
        QCOMPARE(n.timer().interval(), 10000);
        // A negative time is raised to 0, not passed on to the timer. Both notices live on the
        // stack and are read before any event loop runs.
        TimedNotice z(nullptr, "x", -3);
        QCOMPARE(z.timer().interval(), 0);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
