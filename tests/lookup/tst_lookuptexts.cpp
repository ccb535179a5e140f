/*
 * Checks the exact wording of three messages in six windows, one data row per window. The test
 * stores a single record for the window named in the row, opens the window on page 1 and clicks
 * the delete button with No as the answer. The record is therefore still there when the two
 * refusals are handed straight to erro_update. Environment and window are renewed for each row, so
 * no message or record carries over.
 */
#include "lookupi_drive.h"

#include "data/table.h"
#include "ui/session.h"

#include <QPointer>

using namespace lookupi;
using fat::data::WriteResult;
using Answer = fat::ui::Messages::Answer;

// The texts the lookup windows build from their current row: the delete question, the delete
// refused by a rule and the commit refused for a duplicate key, each window with its own form.
class TstLookupTexts : public QObject
{
    Q_OBJECT
    std::unique_ptr<fattest::WindowTestEnv> env;
    // Turns null by itself when the window is destroyed, so the delete in cleanup() does nothing
    // if no window is left.
    QPointer<fat::ui::TelaCadastro> w;

private slots:
    void init() { env = std::make_unique<fattest::WindowTestEnv>(); }
    void cleanup()
    {
        // The window goes before the environment it was opened in.
        delete w;
        env.reset();
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("deleteRefused");
        QTest::addColumn<QString>("duplicate");
        // The two texts differ only in the blanks before "ou", three here and two in masc2. The
        // comparison is exact, so the blanks must stay as they are.
        const QString masc3 =
            QStringLiteral("Campo Código NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
        const QString masc2 =
            QStringLiteral("Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
        // The question shows code and name as stored, while the refusal puts the name in capitals:
        // "Quilo" becomes "QUILO".
        QTest::newRow("units, the protocol's forms")
            << "punidade" << "Confirma exclusão - Unidade de Medida: KG/Quilo"
            << "Unidade de Medida QUILO não pode ser excluida."
            << "Campo Nome NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ";
        // The question ends after the colon although the record has both code and name; the
        // refusal prints 7 without padding.
        QTest::newRow("natures: noun alone, plain number")
            << "pnatoper" << "Confirma exclusão - Natureza da Operação: "
            << "Código 7 não pode ser excluido.   Arquivo XXX utilizando esta NATUREZA DA OPERAÇÃO." << masc2;
        // Code 7 takes two leading blanks here, in the question as well as in the refusal.
        QTest::newRow("carriers: three characters wide")
            << "ptranspo" << "Confirma exclusão - Transportadora:   7/Rapido"
            << "Código   7 não pode ser excluido.   Arquivo XXX utilizando esta TRANSPORTADORA." << masc2;
        QTest::newRow("banks: code alone, name in capitals")
            << "bancos" << "Confirma exclusão - Banco: 7"
            << "Banco ITAU não pode ser excluida.   Arquivo CONTAS utilizando este Banco."
            << "Campo Banco NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ";
        QTest::newRow("messages: two characters, code alone")
            << "cadmensa" << "Confirma exclusão - Mensagem:  5"
            << "Mensagem  5 não pode ser excluida. Nota fiscal utilizando esta mensagem." << masc3;
        // The stored "sp" appears unchanged in the question and as "SP" in the refusal.
        QTest::newRow("states: code in capitals, feminine")
            << "pestados" << "Confirma exclusão - Estado: sp/Sao Paulo"
            << "Sigla SP não pode ser excluida.   Arquivo XXX utilizando esta sigla."
            << "Campo Sigla NÃO INFORMADA  ou   CADASTRADA ANTERIORMENTE.Esta operação será desfeita.   ";
    }

    void rowTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, question);
        QFETCH(QString, deleteRefused);
        QFETCH(QString, duplicate);
        if (window == u"punidade")
            env->insert(QStringLiteral("geral.unidade"), {{"unid", "KG"}, {"nome", "Quilo"}, {"multip", dec(1)}});
        else if (window == u"pnatoper")
            env->insert(QStringLiteral("geral.natopera"), {{"nato", dec(7)}, {"nome", "Venda"}});
        else if (window == u"ptranspo")
            env->insert(QStringLiteral("fatura.transpor"), {{"transp", dec(7)}, {"nome", "Rapido"}});
        else if (window == u"bancos") {
            // The bank record carries a company number, so that company is stored and selected in
            // the session before the window opens.
            env->insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Um"}});
            fat::ui::Session::instance().selectCompany(QStringLiteral("  1"));
            env->insert(QStringLiteral("geral.bancos"), {{"empresa", "  1"}, {"codigo", dec(7)}, {"nome", "Itau"}});
        } else if (window == u"cadmensa")
            env->insert(QStringLiteral("fatura.mensagem"), {{"codigo", dec(5)}, {"mensagem", "Obrigado"}});
        else if (window == u"pestados")
            env->insert(QStringLiteral("geral.estados"), {{"sigla", "sp"}, {"nome", "Sao Paulo"}});
        w = openWindow<fat::ui::TelaCadastro>(window.toLatin1().constData());
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        env->messages().clear();
        // Answering No keeps the record, which the row count below confirms.
        env->messages().fallback = Answer::No;
        click(w, "Excluir");
        QCOMPARE(env->messages().lastText(), question);
        QCOMPARE(w->rowCount(), 1);

        // The refusal is made by hand, so no dependent record is needed. It names no table, and
        // the texts with "Arquivo XXX" keep that placeholder.
        w->erro_update(WriteResult::refused(WriteResult::Kind::DeleteRefused, {}));
        QCOMPARE(env->messages().lastText(), deleteRefused);
        QCOMPARE(env->messages().shown.last().title, QStringLiteral("ATENÇÃO !!!"));
        w->erro_update(WriteResult::refused(WriteResult::Kind::DuplicateKey, {}));
        QCOMPARE(env->messages().lastText(), duplicate);
    }
};

FAT_WINDOW_TEST_MAIN(TstLookupTexts)
#include "tst_lookuptexts.moc"
