// The complementary windows act on the invoice as stored when another station has moved on:
// issued, cancelled, or deleted and typed again under the same number since it was shown.
// The print prints nothing and marks nothing; the delete removes nothing.
#include "comp_fixture.h"

#include "data/database.h"
#include "data/table.h"
#include "printing/printjob.h"
#include "reports/output.h"

#include <QRadioButton>
#include <QTest>
#include <functional>
#include <utility>

using namespace fat;
using complementary::ComplementaryWindow;
using compt::click;
using ui::Messages;

namespace {

// Issued and IssuedWhileAsking store the same change and differ only in when a test lets it
// happen: before the button is clicked, or from inside the question hook. The data tables carry
// the values as int, which QTest takes as a column without any metatype declaration.
enum class Elsewhere { Issued, Cancelled, Retyped, IssuedWhileAsking };

// What another station does to invoice 1234 through its own connection.
void actElsewhere(data::Database &other, Elsewhere what, const QString &entsaida)
{
    // The direction is part of the filter because the same number can exist once as S and once as
    // E. The other two keys are given padded, "  1" and the result of alignedNumber, to match the
    // text held in the table.
    data::Table nota = other.table(QStringLiteral("fatura.nota"));
    const data::Filter f = data::Filter()
                               .equal(QStringLiteral("empr"), QStringLiteral("  1"))
                               .equal(QStringLiteral("entsaida"), entsaida)
                               .equal(QStringLiteral("nota"), documents::alignedNumber(QStringLiteral("1234")));
    std::optional<data::Row> r = nota.first(f);
    // QVERIFY returns from this helper alone, so after a failure here the calling test still runs
    // on to its own checks.
    QVERIFY(r);
    switch (what) {
    case Elsewhere::Issued:
    case Elsewhere::IssuedWhileAsking: r->set(QStringLiteral("impressa"), true); break;
    case Elsewhere::Cancelled: r->set(QStringLiteral("cancela"), true); break;
    case Elsewhere::Retyped: {
        // Removing and saving again gives a different row under the same key, which a lookup by
        // number could not tell from the first. Only the header is copied into a fresh Invoice,
        // and observa gets a marker that the tests read back to recognise the retyped one.
        documents::InvoiceStore store(other);
        const documents::Invoice old = *store.load(r->id());
        QVERIFY(store.remove(documents::InvoiceKey::of(old.nota)).ok());
        documents::Invoice again;
        again.nota = old.nota;
        again.nota.observa = QStringLiteral("digitada de novo");
        QVERIFY(store.save(again).ok());
        // The row read into r no longer exists at this point, so this case must not fall through
        // to the update below.
        return;
    }
    }
    QVERIFY(nota.update(*r).ok());
}

// The recorder, with a hook that runs as a question is asked (another station acting while
// the user reads it).
class HookedMessages : public ui::RecordingMessages
{
public:
    // Runs at most once per assignment and receives the text of the question; left empty,
    // questions are simply recorded and answered.
    std::function<void(const QString &)> onQuestion;
    Answer question(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                    Answer defaultAnswer) override
    {
        if (onQuestion) {
            // The hook is moved out of the field before it runs. That makes it fire once, and lets
            // it assign a new onQuestion from within without destroying the function being
            // executed.
            const auto hook = std::exchange(onQuestion, {});
            hook(text);
        }
        // Answered only after the hook has returned, so the other station's change is already
        // stored when the window gets its Yes or No.
        return RecordingMessages::question(parent, title, text, buttons, defaultAnswer);
    }
};

QString windowOf(const QString &entsaida) { return entsaida == u"S" ? QStringLiteral("pnotainf") : QStringLiteral("pnotinfe"); }

} // namespace

// The tests open a window on invoice 1234, change or hold its row from outside that window, click
// a button, then check the recorders, the messages and the row as stored.
class TestCompStale : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        printing::installFormSink(&sink);
        reports::ReportOutput::install(&output);
    }
    void cleanup()
    {
        // QTest calls cleanup after a failed test too, so the next one starts with empty recorders
        // even when this one stopped halfway.
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        sink.jobs.clear();
        output.sent.clear();
    }

    void printActsOnTheStoredInvoice_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<bool>("form");
        QTest::addColumn<int>("elsewhere");
        QStringList backends{QStringLiteral("sqlite")};
        // The PostgreSQL rows are added only when this variable is set and not empty; otherwise
        // the test runs on SQLite alone.
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            backends << QStringLiteral("postgresql");
        for (const QString &b : backends)
            for (const char *d : {"S", "E"})
                for (bool form : {true, false})
                    for (const auto &[name, what] :
                         {std::pair{"issued", Elsewhere::Issued}, {"cancelled", Elsewhere::Cancelled},
                          {"deleted and retyped", Elsewhere::Retyped}, {"issued while asking", Elsewhere::IssuedWhileAsking}}) {
                        // Each backend gets 14 rows: two directions, each with four cases on the
                        // form and three on the blank sheet.
                        if (!form && what == Elsewhere::IssuedWhileAsking)
                            continue; // the blank sheet asks nothing before it prints
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 %4").arg(b, QString::fromLatin1(d),
                                                                                  form ? QStringLiteral("contínuo") : QStringLiteral("em branco"),
                                                                                  QString::fromLatin1(name))))
                            << b << QString::fromLatin1(d) << form << int(what);
                    }
    }
    void printActsOnTheStoredInvoice()
    {
        QFETCH(QString, backend);
        QFETCH(QString, entsaida);
        QFETCH(bool, form);
        QFETCH(int, elsewhere);
        const Elsewhere what = Elsewhere(elsewhere);
        compt::Env env(backend);
        HookedMessages messages;
        // Takes the place of the recorder that comes with Env, so from here on the test reads
        // messages and not env.messages().
        ui::Messages::install(&messages);
        compt::addPrintedInvoice(env, entsaida);
        compt::setPartnota(env, QStringLiteral("lumbrena"));
        // Opened before the other station acts, so the window is still showing the invoice as it
        // was.
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(windowOf(entsaida)));
        QVERIFY(w->hasCurrent());
        if (!form)
            w->findChild<QRadioButton *>(QStringLiteral("Opformulario2"))->setChecked(true);
        // A second connection to the same installation plays the other station.
        data::Database other(env.db().installation());
        if (what == Elsewhere::IssuedWhileAsking) {
            // The other station issues it while the readiness question is open.
            messages.onQuestion = [&](const QString &) { actElsewhere(other, what, entsaida); };
        } else {
            actElsewhere(other, what, entsaida);
        }
        // Two Yes answers are queued although the print should stop early: a print that went on
        // regardless would be confirmed and show up in the checks below.
        messages.answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QVERIFY(sink.jobs.isEmpty());
        QVERIFY(output.sent.isEmpty());
        // Guards the call to last() that follows, which needs a list with something in it.
        QVERIFY(!messages.shown.isEmpty());
        // Gone from its row (deleted, whatever was typed since), or no longer new.
        QCOMPARE(messages.shown.last().text, what == Elsewhere::Retyped
                                                 ? QStringLiteral("A nota fiscal não foi encontrada; outra estação pode tê-la excluído.")
                                                 : documents::InvoiceStore::staleText());
        // The confirmation must not appear at all, since nothing was printed that the user could
        // confirm.
        for (const auto &m : messages.shown)
            QVERIFY2(m.text != QStringLiteral("A nota fiscal foi emitida corretamente?"), qPrintable(m.text));
        const std::optional<documents::Nota> stored = env.stored(QStringLiteral("1234"), entsaida);
        QVERIFY(stored);
        if (what == Elsewhere::Retyped) {
            QVERIFY(!stored->impressa); // the other station's new invoice stays unprinted
            QCOMPARE(stored->observa, QStringLiteral("digitada de novo"));
        }
        if (what == Elsewhere::Cancelled)
            QVERIFY(!stored->impressa);
    }

    // A confirmation answered after another station issued or cancelled the invoice marks
    // nothing again; after a delete and retype it never marks the new invoice.
    void confirmationMarksOnlyTheRowPrinted_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("elsewhere");
        QStringList backends{QStringLiteral("sqlite")};
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            backends << QStringLiteral("postgresql");
        // Both cases leave impressa false in the stored row, so a true value at the end could only
        // come from the window's own confirmation.
        for (const QString &b : backends)
            for (const auto &[name, what] : {std::pair{"cancelled", Elsewhere::Cancelled}, {"deleted and retyped", Elsewhere::Retyped}})
                QTest::newRow(qPrintable(b + u' ' + QString::fromLatin1(name))) << b << int(what);
    }
    void confirmationMarksOnlyTheRowPrinted()
    {
        QFETCH(QString, backend);
        QFETCH(int, elsewhere);
        const Elsewhere what = Elsewhere(elsewhere);
        compt::Env env(backend);
        HookedMessages messages;
        ui::Messages::install(&messages);
        compt::addPrintedInvoice(env, QStringLiteral("S"));
        compt::setPartnota(env, QStringLiteral("lumbrena"));
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(QStringLiteral("pnotainf")));
        data::Database other(env.db().installation());
        // Past the readiness question: acts while the confirmation is asked.
        messages.onQuestion = [&](const QString &) {
            // The readiness question runs the outer hook, which only arms this inner one; the
            // confirmation, being the next question, then runs it and changes the invoice.
            messages.onQuestion = [&](const QString &) { actElsewhere(other, what, QStringLiteral("S")); };
        };
        messages.answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        // The form had already gone out when the invoice changed, so one job is expected and only
        // the marking is refused.
        QCOMPARE(sink.jobs.size(), 1);
        QVERIFY(messages.shown.last().text.endsWith(documents::InvoiceStore::staleText()));
        QVERIFY(!env.stored(QStringLiteral("1234"), QStringLiteral("S"))->impressa);
    }

    // The delete goes by the row shown: another station's new invoice under the same number,
    // and one it issued, stay.
    void deleteActsOnTheStoredInvoice_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("elsewhere");
        QStringList backends{QStringLiteral("sqlite")};
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            backends << QStringLiteral("postgresql");
        for (const QString &b : backends)
            for (const auto &[name, what] : {std::pair{"issued", Elsewhere::Issued}, {"cancelled", Elsewhere::Cancelled},
                                             {"deleted and retyped", Elsewhere::Retyped}})
                QTest::newRow(qPrintable(b + u' ' + QString::fromLatin1(name))) << b << int(what);
    }
    void deleteActsOnTheStoredInvoice()
    {
        QFETCH(QString, backend);
        QFETCH(int, elsewhere);
        const Elsewhere what = Elsewhere(elsewhere);
        compt::Env env(backend);
        HookedMessages messages;
        ui::Messages::install(&messages);
        compt::addPrintedInvoice(env, QStringLiteral("S"));
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(QStringLiteral("pnotainf")));
        QVERIFY(w->hasCurrent());
        data::Database other(env.db().installation());
        // The change falls between showing the invoice and clicking the delete button, so the
        // window acts on an outdated copy.
        actElsewhere(other, what, QStringLiteral("S"));
        messages.answers = {Messages::Answer::Yes};
        click(w.get(), "Excluir");
        QVERIFY(messages.shown.last().text.startsWith(QStringLiteral("Este registro não pode ser excluido.")));
        const std::optional<documents::Nota> stored = env.stored(QStringLiteral("1234"), QStringLiteral("S"));
        QVERIFY(stored);
        // Finding a row under the number is not enough here; the marker shows that it is the
        // retyped invoice which survived.
        if (what == Elsewhere::Retyped)
            QCOMPARE(stored->observa, QStringLiteral("digitada de novo"));
    }

    // In network mode the print holds the invoice's row as an edit does: held by another
    // station, nothing prints; free, the print takes it and lets it go.
    void printHoldsTheRowInNetworkMode()
    {
        compt::Env env;
        HookedMessages messages;
        ui::Messages::install(&messages);
        env->setRedemono(QStringLiteral("R"));
        compt::addPrintedInvoice(env, QStringLiteral("S"));
        compt::setPartnota(env, QStringLiteral("lumbrena"));
        std::unique_ptr<ComplementaryWindow> w(compt::openWindow(QStringLiteral("pnotainf")));
        // Kept now because a printed invoice leaves the window, and shown() could not give its id
        // for the last check.
        const qint64 id = w->shown()->id;
        {
            // The lock lasts as long as holder does, so the end of this block frees the row for
            // the second print.
            fattest::HelperProcess holder = env->holdRowLock(QStringLiteral("fatura.nota"), id);
            QVERIFY(holder);
            messages.answers = {Messages::Answer::Yes, Messages::Answer::Yes};
            click(w.get(), "Impressora");
            QVERIFY(sink.jobs.isEmpty());
            // One notice and no question: the row is tried before the user is asked anything, and
            // both queued answers go unused.
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(messages.shown[0].kind, ui::RecordingMessages::Kind::Notice);
            QVERIFY(!env.stored(QStringLiteral("1234"), QStringLiteral("S"))->impressa);
        }
        messages.clear();
        bool heldMeanwhile = false;
        // Tries to take the same lock while the readiness question is open. An empty holder means
        // the print already has the row, so heldMeanwhile becomes true; had the attempt succeeded,
        // the temporary would let go again at once.
        messages.onQuestion = [&](const QString &) { heldMeanwhile = !env->holdRowLock(QStringLiteral("fatura.nota"), id); };
        messages.answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        click(w.get(), "Impressora");
        QVERIFY(heldMeanwhile);
        QCOMPARE(sink.jobs.size(), 1);
        QVERIFY(env.stored(QStringLiteral("1234"), QStringLiteral("S"))->impressa);
        QVERIFY(env->holdRowLock(QStringLiteral("fatura.nota"), id)); // let go
    }

private:
    // Shared by all tests of this object and installed by address, which is why init and cleanup
    // pair up around each test.
    printing::RecordingSink sink;
    reports::RecordingReportOutput output;
};

FAT_WINDOW_TEST_MAIN(TestCompStale)
#include "tst_compstale.moc"
