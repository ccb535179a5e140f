// The incoming invoice windows act only on the invoice as stored: issued, cancelled, deleted
// or changed by another station after it was shown (or while a question about it was open),
// an action is refused in the user's words and writes nothing. On SQLite and on PostgreSQL,
// the other station on a connection of its own.
#include "docwindow/storeddocument.h"
#include "pnotaent_fixture.h"

#include <QtTest>

using namespace fat;

namespace {

// A template because the tests press buttons of two window classes, Pnotaent and Cancentr.
template <class W> void click(W *w, const char *name)
{
    QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton);
}

// Plays the other station, writing through its own connection. A change that is not "delete",
// "issue" or "cancel" falls through to altering marca. The QVERIFYs return from this helper alone:
// a failure is recorded, but the calling test function runs on.
void actElsewhere(data::Database &other, qint64 id, const QString &change)
{
    if (change == u"delete") {
        // Removal goes by key, not by id, so it finds the invoice only while the tests add it as
        // company "  1", incoming, number 10.
        QVERIFY(documents::InvoiceStore(other).remove({"  1", "E", documents::alignedNumber("10")}).ok());
        return;
    }
    data::Row r;
    r.setId(id);
    if (change == u"issue")
        r.set("impressa", true);
    else if (change == u"cancel")
        r.set("cancela", true);
    else
        r.set("marca", "OUTRA");
    QVERIFY(other.table("fatura.nota").update(r).ok());
}

QStringList backends() { return {QStringLiteral("sqlite"), QStringLiteral("postgresql")}; }

} // namespace

// Both tests follow one pattern: store an invoice, open the window on it, alter it through a
// second connection, press the button, then check the message and that the window wrote nothing.
class TestIncomingStale : public QObject
{
    Q_OBJECT

private slots:
    // Two backends, three actions and three changes give 18 rows.
    void entryWindow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("change");
        for (const QString &b : backends())
            for (const char *action : {"delete", "header save", "line delete"})
                for (const char *change : {"issue", "cancel", "delete"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 asked, then %3").arg(b, action, change)))
                        << b << QString::fromLatin1(action) << QString::fromLatin1(change);
    }
    void entryWindow()
    {
        QFETCH(QString, backend);
        QFETCH(QString, action);
        QFETCH(QString, change);
        // Checked before Env is built, so a machine without PostgreSQL skips the row instead of
        // failing on it.
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("FATURAMENTO_TEST_PG not set");
        pnotaentt::Env env(backend);
        pnotaentt::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        const qint64 id = env.addInvoice(s);
        std::unique_ptr<invoices_in::Pnotaent> w(pnotaentt::openPnotaent());
        data::Database other(env.db().installation());
        // The edit must be open before the other station acts; the save is then made from an
        // outdated copy.
        if (action == u"header save") {
            click(w.get(), "AlterarDesistir");
            QVERIFY(w->alterando());
        }
        std::optional<documents::Invoice> before;
        qint64 lines = 0;
        // The snapshot is taken just after the other station's write, so the later comparison
        // shows only what this window wrote. If the question is never asked, before stays empty
        // while the invoice still loads, and the test fails rather than passing idly.
        auto elsewhere = [&] {
            actElsewhere(other, id, change);
            before = documents::InvoiceStore(env.db()).load(id);
            lines = env.count("fatura.compnota");
        };
        // For a header save the change is made before the click; delete and line delete get it
        // from inside their confirmation question, after the window has shown the invoice and
        // before Yes is returned.
        if (action == u"header save")
            elsewhere();
        else
            env->messages().whileAsking = elsewhere;
        env->messages().clear();
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), action == u"delete" ? "Excluir" : action == u"line delete" ? "Deleta_item" : "IncluirSalvar");
        QVERIFY2(env->messages().lastText().contains(docwindow::InvoiceStaleText), qPrintable(env->messages().lastText()));
        const std::optional<documents::Invoice> after = documents::InvoiceStore(env.db()).load(id);
        // After a "delete" both are empty and the content check is skipped. A mismatch returns
        // here, so *before is dereferenced only when it holds an invoice.
        QCOMPARE(after.has_value(), before.has_value());
        if (after)
            QVERIFY(docwindow::sameInvoice(*after, *before));
        QCOMPARE(env.count("fatura.compnota"), lines);
        // This holds for the header save too: the refusal ends the edit instead of leaving the
        // user in it.
        QVERIFY(w->browsing());
    }

    // The cancellation of issued incoming invoices: one cancelled, deleted or changed
    // elsewhere is told so and left as it is.
    void cancellation_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("duringQuestion");
        QTest::addColumn<QString>("text");
        // Twelve rows. A cancellation made elsewhere has its own text, while a deletion and a
        // change share one.
        for (const QString &b : backends())
            for (bool asked : {false, true}) {
                const QString when = asked ? QStringLiteral("asked, then") : QStringLiteral("after");
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 cancel").arg(b, when)))
                    << b << "cancel" << asked << "Esta nota fiscal já foi cancelada em outra estação.";
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 delete").arg(b, when)))
                    << b << "delete" << asked
                    << "Esta nota fiscal foi excluída ou alterada em outra estação e não pode ser cancelada.";
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 change").arg(b, when)))
                    << b << "change" << asked
                    << "Esta nota fiscal foi excluída ou alterada em outra estação e não pode ser cancelada.";
            }
    }
    void cancellation()
    {
        QFETCH(QString, backend);
        QFETCH(QString, change);
        QFETCH(bool, duringQuestion);
        QFETCH(QString, text);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("FATURAMENTO_TEST_PG not set");
        pnotaentt::Env env(backend);
        pnotaentt::InvoiceSpec s;
        s.nota = "10";
        s.lines = 1;
        // The invoice is stored as issued from the start, which is why "issue" is not among the
        // changes here.
        s.impressa = true;
        const qint64 id = env.addInvoice(s);
        std::unique_ptr<invoices_in::Cancentr> w(pnotaentt::openCancentr());
        data::Database other(env.db().installation());
        std::optional<documents::Invoice> before;
        auto elsewhere = [&] {
            actElsewhere(other, id, change);
            before = documents::InvoiceStore(env.db()).load(id);
        };
        // Either the invoice is already altered when the button is pressed, or it is altered while
        // the question is open; the expected text is the same for both.
        if (duringQuestion)
            env->messages().whileAsking = elsewhere;
        else
            elsewhere();
        env->messages().clear();
        env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Cancela");
        // The whole text is compared, not a part of it as in entryWindow, so any rewording must be
        // made here as well.
        QCOMPARE(env->messages().lastText(), text);
        const std::optional<documents::Invoice> after = documents::InvoiceStore(env.db()).load(id);
        QCOMPARE(after.has_value(), before.has_value());
        if (after)
            QVERIFY(docwindow::sameInvoice(*after, *before));
    }
};

FAT_WINDOW_TEST_MAIN(TestIncomingStale)
#include "tst_incomingstale.moc"
