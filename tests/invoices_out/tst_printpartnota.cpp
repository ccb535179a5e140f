/*
 * Drives the print parameters window by clicks and keys and compares what it shows with what the
 * database holds. A test opens the window on the fixture's record, starts an edit by the button or
 * from a box, types values and then saves or gives up. One button both starts the edit and saves
 * it, so its tip and alterando() tell the mode. The row lock follows the edit: it is taken at the
 * start and freed by saving or giving up, which the tests probe by asking for the same lock as
 * another station.
 */
#include "print_fixture.h"

#include "../ui/record_fixture.h"
#include "data/database.h"
#include "invoices_out/printpartnota.h"
#include "shell/windowregistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

using namespace fattest;
using fat::invoices_out::Partnota;
using Kind = fat::ui::RecordingMessages::Kind;

// The print parameters window over the one partnota record.
class TestPartnota : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    std::unique_ptr<printfix::Fixture> fx;
    // A QPointer turns null if the window is destroyed earlier, so the delete in cleanup works in
    // either case.
    QPointer<Partnota> w;

    // first() needs a row to be there; the fixture provides the single record.
    qint64 recordId() { return env->rows(QStringLiteral("fatura.partnota")).first().id(); }
    // Reads the database and not the window, so it shows what a save really wrote.
    int stored(const char *field)
    {
        return int(env->rows(QStringLiteral("fatura.partnota")).first().decimal(QString::fromLatin1(field)).toInteger());
    }
    // Any change to the record through fx has to come before this, so that the window starts from
    // it.
    void open()
    {
        w = new Partnota;
        QVERIFY(showActive(w));
    }
    // Selecting everything first makes the typed text replace the old value. No Tab or Enter
    // follows, so a test that needs the box to be left sends the key itself.
    void typeSpin(QSpinBox *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Searches all recorded messages, so the notice need not be the last one; kind, text and its
    // 10 seconds must all match.
    bool lockNoticeShown() const
    {
        for (const auto &e : env->messages().shown)
            if (e.kind == Kind::Notice && e.text == QStringLiteral("Registro sendo utilizado por outra estação")
                && e.seconds == 10)
                return true;
        return false;
    }

private slots:
    void init()
    {
        env = std::make_unique<WindowTestEnv>();
        fx = std::make_unique<printfix::Fixture>(*env);
        // Lock mode "S" is what makes an edit take the row lock that several tests look for.
        env->setRedemono(QStringLiteral("S"));
        // Drops whatever the set-up recorded, so that an empty list later means that the window
        // itself showed nothing.
        env->messages().clear();
    }
    void cleanup()
    {
        // The window goes before the fixture and the environment it was opened on.
        delete w;
        fx.reset();
        env.reset();
    }

    void opensOnTheMenuEntry()
    {
        fat::shell::WindowRegistry registry;
        fat::shell::registerAllWindows(registry);
        QVERIFY(registry.contains(QStringLiteral("partnota")));
        // Created without a parent, so the unique_ptr is its only owner.
        std::unique_ptr<fat::ui::WorkWindow> made(registry.create(QStringLiteral("partnota"), nullptr));
        QVERIFY(qobject_cast<Partnota *>(made.get()));
    }

    void browsingAndSave()
    {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Parâmetros de nota fiscal"));
        QCOMPARE(w->nproduto()->value(), 11);
        QCOMPARE(tip(w, "AlterarSalvar"), QStringLiteral("Altera"));
        QVERIFY(!enabled(w, "Desistir"));
        QVERIFY(enabled(w, "Final"));
        click(w, "AlterarSalvar");
        QVERIFY(w->alterando());
        QCOMPARE(tip(w, "AlterarSalvar"), QStringLiteral("Grava a alteração"));
        QCOMPARE(tip(w, "Desistir"), QStringLiteral("Desiste da Alteração"));
        QVERIFY(!enabled(w, "Final"));
        QCOMPARE(QApplication::focusWidget(), w->nproduto());
        // Entering a box selects its whole content, so typing replaces it.
        QTRY_COMPARE(w->nproduto()->findChild<QLineEdit *>()->selectedText(), QStringLiteral("11"));
        w->colExtenso()->setFocus(Qt::TabFocusReason);
        // Polled, since the selection need not be in place when setFocus returns.
        QTRY_COMPARE(w->colExtenso()->findChild<QLineEdit *>()->selectedText(), QStringLiteral("190"));
        // The three new values differ from the stored 11, 1 and 190 and lie within the ranges, so
        // each comparison below proves a write.
        typeSpin(w->nproduto(), QStringLiteral("9"));
        typeSpin(w->linExtenso(), QStringLiteral("3"));
        typeSpin(w->colExtenso(), QStringLiteral("120"));
        click(w, "AlterarSalvar");
        QVERIFY(!w->alterando());
        QCOMPARE(stored("nproduto"), 9);
        QCOMPARE(stored("lin_extenso"), 3);
        QCOMPARE(stored("col_extenso"), 120);
        QVERIFY(env->messages().shown.isEmpty());
        // Unlocked after the save: another station can take the record.
        QVERIFY(env->holdRowLock(QStringLiteral("fatura.partnota"), recordId()));
    }

    void rangesHoldForTypedValues()
    {
        open();
        click(w, "AlterarSalvar");
        typeSpin(w->nproduto(), QStringLiteral("0"));
        // A typed 0 can stand in the box as an unfinished entry; leaving the box forces it into
        // the range. The upper limits below are checked without leaving.
        QTest::keyClick(w->nproduto(), Qt::Key_Tab);
        QVERIFY(w->nproduto()->value() >= 1);
        typeSpin(w->linExtenso(), QStringLiteral("4"));
        QVERIFY(w->linExtenso()->value() <= 3);
        typeSpin(w->colExtenso(), QStringLiteral("999"));
        QVERIFY(w->colExtenso()->value() <= 215);
    }

    // Above the form's item block of the installed layout, the save is refused and says so.
    void itemLinesAboveTheForm_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("lumbrena 11") << QStringLiteral("lumbrena") << QStringLiteral("11") << true;
        QTest::newRow("lumbrena 12") << QStringLiteral("lumbrena") << QStringLiteral("12") << false;
        QTest::newRow("zambrelito 21") << QStringLiteral("zambrelito") << QStringLiteral("21") << true;
        QTest::newRow("zambrelito 22") << QStringLiteral("zambrelito") << QStringLiteral("22") << false;
        QTest::newRow("dolmesan 99") << QStringLiteral("dolmesan") << QStringLiteral("99") << true;
    }
    void itemLinesAboveTheForm()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        // Starts from 5, a value none of the rows types, so a refused save can be told from a
        // stored one.
        fx->setPartnota(5, cliente);
        open();
        click(w, "AlterarSalvar");
        typeSpin(w->nproduto(), typed);
        click(w, "AlterarSalvar");
        QCOMPARE(stored("nproduto"), saved ? typed.toInt() : 5);
        // A refused save leaves the edit open, with the typed value still to be corrected or given
        // up.
        QCOMPARE(w->alterando(), !saved);
        if (!saved) {
            const QString text = env->messages().lastText();
            // The refused rows type one more than the form holds, so the limit named is typed - 1:
            // 12 gives 11 and 22 gives 21.
            QVERIFY2(text.contains(QStringLiteral("comporta no máximo %1 linhas de itens").arg(typed.toInt() - 1)),
                     qPrintable(text));
            click(w, "Desistir");
            QCOMPARE(w->nproduto()->value(), 5);
        }
    }

    // With lock mode "S", a record edited at another station stays browsing, however the edit starts.
    void lockedElsewhere_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("edit button") << QStringLiteral("button");
        QTest::newRow("click in a box") << QStringLiteral("click");
        QTest::newRow("arrow key") << QStringLiteral("key");
    }
    void lockedElsewhere()
    {
        QFETCH(QString, start);
        open();
        // Taken after the window is open, so the record loads normally and only the start of the
        // edit meets the lock. `other` holds it until the test ends.
        auto other = env->holdRowLock(QStringLiteral("fatura.partnota"), recordId());
        QVERIFY(other);
        if (start == u"button") {
            click(w, "AlterarSalvar");
        } else if (start == u"click") {
            QTest::mouseClick(w->linExtenso(), Qt::LeftButton);
        } else {
            w->colExtenso()->setFocus(Qt::TabFocusReason);
            // Down would take 190 to 189, so finding 190 again shows that the step was undone.
            QTest::keyClick(w->colExtenso(), Qt::Key_Down);
        }
        QTRY_COMPARE(w->colExtenso()->value(), 190); // what was typed is put back
        QVERIFY(!w->alterando());
        QVERIFY(lockNoticeShown());
        QCOMPARE(tip(w, "AlterarSalvar"), QStringLiteral("Altera"));
        QCOMPARE(w->linExtenso()->value(), 1);
    }

    void editFromABoxTakesTheLock()
    {
        open();
        QTest::mouseClick(w->nproduto(), Qt::LeftButton);
        QVERIFY(w->alterando());
        // An edit begun in a box has its own wording here; the button's start gives "Grava a
        // alteração".
        QCOMPARE(tip(w, "AlterarSalvar"), QStringLiteral("Grava Alteração"));
        QVERIFY(enabled(w, "Desistir"));
        QVERIFY(!enabled(w, "Final"));
        // The lock is refused while the window edits, and the same request succeeds once the edit
        // is given up.
        QVERIFY(!env->holdRowLock(QStringLiteral("fatura.partnota"), recordId()));
        click(w, "Desistir");
        QVERIFY(!w->alterando());
        QVERIFY(env->holdRowLock(QStringLiteral("fatura.partnota"), recordId()));
    }
};

FAT_WINDOW_TEST_MAIN(TestPartnota)
#include "tst_printpartnota.moc"
