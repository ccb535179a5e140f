/*
 * Checks the messages window, whose records are a numeric code and a text of several lines held in
 * a memo. Rows are put into the table before the window opens, the window is then worked by its
 * buttons and boxes, and the outcome is read from the message log and the stored rows. The texts()
 * comparisons cover everything logged so far, so a test with several attempts clears the log in
 * between.
 */
#include "lookup/cadmensa.h"
#include "lookupi_drive.h"

#include <QPlainTextEdit>
#include <QPointer>

using namespace lookupi;
using fat::lookup::Cadmensa;

class TstCadmensa : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    // A QPointer turns null by itself if the window is destroyed during a test, so cleanup() never
    // deletes it twice.
    QPointer<Cadmensa> w;

    void message(qint64 code, const QString &text)
    {
        env->insert(QStringLiteral("fatura.mensagem"), {{"codigo", dec(code)}, {"mensagem", text}});
    }

private slots:
    void init() { env = std::make_unique<fattest::WindowTestEnv>(); }
    // The window has to go before the environment it was opened on. This runs after a failed test
    // too, so nothing is carried over to the next.
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void emptyTableOnlyIncludeAndClose()
    {
        w = openWindow<Cadmensa>("cadmensa");
        QVERIFY(w);
        // With no record there is nothing to list: the window starts on the edit page and hides
        // the list tab.
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(!w->pages()->isTabVisible(0));
        QStringList on;
        // Gathers the enabled buttons instead of testing two of them, so one wrongly enabled shows
        // up by name.
        for (const char *b : {"IncluirSalvar", "AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro",
                              "Ultimo", "Final"})
            if (w->button(QString::fromLatin1(b))->isEnabled())
                on << QString::fromLatin1(b);
        QCOMPARE(on, (QStringList{"IncluirSalvar", "Final"}));
    }

    void inclusionChecks()
    {
        message(5, QStringLiteral("Obrigado"));
        w = openWindow<Cadmensa>("cadmensa");
        QVERIFY(w);
        click(w, "IncluirSalvar");
        // A code of 0 counts as missing, and the empty text is reported by the same save attempt.
        typeInto(w->keyBox(), QStringLiteral("0"));
        click(w, "IncluirSalvar");
        QCOMPARE(env->messages().texts(),
                 (QStringList{"Código - não informado.", "Descrição - não informado."}));
        env->messages().clear();
        typeInto(w->keyBox(), QStringLiteral("5"));
        // The memo is not a QLineEdit, so typeInto() does not fit and the keys go to it directly.
        w->texto()->setFocus();
        QTest::keyClicks(w->texto(), QStringLiteral("Linha um"));
        click(w, "IncluirSalvar");
        // A code of one digit is shown with an extra blank before it, hence the two blanks in
        // front of the 5.
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Mensagem  5 já cadastrada.")});
        // Only the code is changed: the text typed before the refused save is still there.
        typeInto(w->keyBox(), QStringLiteral("7"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows(QStringLiteral("fatura.mensagem")).size(), 2);
    }

    void editMaySaveAnEmptyText()
    {
        message(5, QStringLiteral("Obrigado\nVolte sempre"));
        w = openWindow<Cadmensa>("cadmensa");
        QVERIFY(w);
        QCOMPARE(w->texto()->toPlainText(), QStringLiteral("Obrigado\nVolte sempre"));
        click(w, "AlterarDesistir");
        w->texto()->clear();
        // The empty text that an inclusion refuses is accepted in an edit.
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().texts(), QStringList());
        QCOMPARE(env->rows(QStringLiteral("fatura.mensagem")).first().text(QStringLiteral("mensagem")), QString());
    }

    // The memo is what is saved; the hidden one-line box bound beside it neither cuts nor refuses.
    void memoIsWhatIsSaved()
    {
        message(5, QStringLiteral("Antiga"));
        w = openWindow<Cadmensa>("cadmensa");
        QVERIFY(w);
        // Line breaks, a line of over 300 characters and blanks at line ends: each would be lost
        // if the text were cut, trimmed or passed through a one-line box.
        const QString longText = QStringLiteral("Primeira linha\n") + QString(300, u'x') + QStringLiteral("  \nfim  ");
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("7"));
        w->texto()->setPlainText(longText);
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().texts(), QStringList());
        // A missing code gives a marker instead of an empty string, so a lost row is not mistaken
        // for an empty text.
        const auto stored = [this](qint64 code) {
            for (const auto &r : env->rows(QStringLiteral("fatura.mensagem")))
                if (r.decimal(QStringLiteral("codigo")) == fat::Decimal(code))
                    return r.text(QStringLiteral("mensagem"));
            return QStringLiteral("<none>");
        };
        QCOMPARE(stored(7), longText);

        // An edit of the text alone, started from the code box.
        w->primeiro();
        // A click in the code box is enough to start an edit, without the button. The code itself
        // stays 5.
        QTest::mouseClick(w->keyBox(), Qt::LeftButton);
        QVERIFY(w->alterando());
        w->texto()->setPlainText(QStringLiteral("Nova\nsegunda"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().texts(), QStringList());
        QCOMPARE(stored(5), QStringLiteral("Nova\nsegunda"));
    }

    void deleteQuestionAndNotices()
    {
        message(5, QStringLiteral("Obrigado"));
        w = openWindow<Cadmensa>("cadmensa");
        QVERIFY(w);
        // The one record is both first and last, so each direction meets its end and gives its
        // notice.
        click(w, "Anterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Início - Mensagens"));
        click(w, "Posterior");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Fim - Mensagens"));
        // Queued before the click, because the question is put and answered while the click is
        // handled.
        env->messages().answers = {fat::ui::Messages::Answer::No};
        click(w, "Excluir");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Confirma exclusão - Mensagem:  5"));
        QCOMPARE(env->rows(QStringLiteral("fatura.mensagem")).size(), 1);
    }
};

FAT_WINDOW_TEST_MAIN(TstCadmensa)
#include "tst_cadmensa.moc"
