// A station killed in the middle of its inclusions: the outgoing invoice window, driven by a
// child process that includes invoices with duplicatas and bank slips, is killed (SIGKILL) at
// random moments. No title may be left that no invoice holds, and every saved invoice has
// all its titles.
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "documents/installmentcontext.h"
#include "documents/invoicesave.h"
#include "documents/titles.h"
#include "pnota_fixture.h"
#include "titles/installmentdialog.h"
#include "titles/parcelas.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

using namespace fat;
using namespace fat::documents;
using fat::invoices_out::Pnota;

namespace {

const char *const ChildVariable = "FAT_PNOTA_CRASH_CHILD";
const QString Empr = QStringLiteral("  1");

// The child: includes invoices for ever, each with three duplicatas and three slips made in
// the dialogs; every third inclusion is undone. Prints "ready", then each number saved.
int runChild(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        return -1;
    QApplication app(argc, argv);
    ui::RecordingMessages messages;
    ui::Messages::install(&messages);
    data::Database db(data::Installation::atRoot(app.arguments().value(1)));
    data::Database::setCurrent(&db);
    ui::Session::instance().setDatabase(&db);
    ui::Session::instance().setLoggedInUser(QStringLiteral("TESTE"), false, false);
    ui::Session::instance().selectCompany(Empr);
    titles::registerInstallmentDialogs();
    std::unique_ptr<Pnota> w(pnotat::openPnota());
    if (!w)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        w->button(QStringLiteral("IncluirSalvar"))->click();
        if (!w->incluindo())
            return 3;
        // A line worth 10,00: titles share a value.
        ui::WorkListModel *work = w->workList();
        const QStringList fields = w->shape().fields();
        for (const auto &[field, text] : {std::pair{"item", "MAT1"}, {"qtde", "1"}, {"peso", "1"}, {"punit", "10"}}) {
            if (!work->setData(work->index(0, int(fields.indexOf(QString::fromLatin1(field)))), QString::fromLatin1(text))) {
                std::fprintf(stderr, "line cell %s refused: %s\n", field, qPrintable(messages.lastText()));
                return 6;
            }
        }
        for (InstallmentDialog which : {InstallmentDialog::Pduplica, InstallmentDialog::Pfichas}) {
            auto *d = qobject_cast<titles::InstallmentDialogBase *>(w->openInstallments(which));
            if (!d)
                return 4;
            w->setNparc(3);
            d->regenerate();
            d->retorno();
            QCoreApplication::processEvents();
        }
        if (round % 3 == 2) {
            w->button(QStringLiteral("AlterarDesistir"))->click();
            continue;
        }
        w->button(QStringLiteral("IncluirSalvar"))->click();
        if (!w->browsing()) {
            std::fprintf(stderr, "save refused: %s\n", qPrintable(messages.lastText()));
            return 5;
        }
        // An invoice without a total splits into no titles and would test nothing.
        if (w->shown()->nota.totnota.isZero() || w->shown()->nota.totnota.isNegative()) {
            std::fprintf(stderr, "saved without a total\n");
            return 7;
        }
        std::printf("%s\n", qPrintable(w->shown()->nota.nota));
        std::fflush(stdout);
    }
}

} // namespace

class TestPnotaCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedDuringInclusionsLeavesNoTitle_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void killedDuringInclusionsLeavesNoTitle()
    {
        QFETCH(QString, backend);
        pnotat::Env env(backend);
        env.setParam(QStringLiteral("autonota"), true);
        env.setParam(QStringLiteral("numerosai"), pnotat::dec(1));
        env.setParam(QStringLiteral("nparcela"), pnotat::dec(12));
        env.addMaterial(QStringLiteral("MAT1"), QStringLiteral("Material um"), QStringLiteral("KG"));

        const int kills = 12;
        int saved = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess child;
            QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
            pe.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
            child.setProcessEnvironment(pe);
            child.start(QCoreApplication::applicationFilePath(), {env->root()});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
            QVERIFY(child.readLine().startsWith("ready"));
            // Somewhere inside its inclusions: after its first save, at a random moment.
            QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
            QTest::qWait(int(QRandomGenerator::global()->bounded(20, 400)));
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            saved += int(child.readAllStandardOutput().count('\n'));
        }
        QVERIFY(saved >= kills);

        // Every title belongs to a stored invoice, and every stored invoice has all its titles.
        InvoiceStore store(env.db());
        TitlesService titles(env.db());
        for (TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha}) {
            for (const data::Row &r : env->rows(titleTable(kind))) {
                const QString nota = r.text(QStringLiteral("nota"));
                QVERIFY2(!isPlaceholder(nota), qPrintable(nota));
                QVERIFY2(store.exists({r.text(QStringLiteral("empr")), Saida, nota}), qPrintable(nota));
            }
        }
        const QList<data::Row> notas = env->rows(QStringLiteral("fatura.nota"));
        QVERIFY(notas.size() >= saved);
        for (const data::Row &n : notas) {
            const TitlesKey key{n.text(QStringLiteral("empr")), n.text(QStringLiteral("nota"))};
            // All of them or none (a total the installments refuse to split makes none).
            const qsizetype dups = titles.titles(TitleKind::Duplicata, key).size();
            QVERIFY2(dups == 0 || dups == 3, qPrintable(key.nota));
            QCOMPARE(titles.titles(TitleKind::Ficha, key).size(), dups);
            // Every inclusion had a line worth 10,00, so each saved invoice holds its titles.
            QVERIFY2(dups == 3, qPrintable(key.nota));
        }
        // The kills fell among inclusions that wrote titles, not on empty ones.
        QVERIFY(env.count(QStringLiteral("fatura.duplicat")) >= 3 * saved);
        QVERIFY(env.count(QStringLiteral("fatura.fichas")) >= 3 * saved);

        // The installments selection lists only stored invoices' titles.
        titles::InstallmentSelection all;
        all.empr = Empr;
        titles::InstallmentResult result;
        QString error;
        QVERIFY2(titles::selectInstallments(env.db(), all, result, &error), qPrintable(error));
        QCOMPARE(result.titles.size(), env.count(QStringLiteral("fatura.duplicat")) + env.count(QStringLiteral("fatura.fichas")));
        for (const QString &nota : result.invoices)
            QVERIFY2(store.exists({Empr, Saida, nota}), qPrintable(nota));
    }
};

int main(int argc, char **argv)
{
    const int child = runChild(argc, argv);
    if (child >= 0)
        return child;
    const int helper = fattest::runWindowTestHelper(argc, argv);
    if (helper >= 0)
        return helper;
    QApplication app(argc, argv);
    TestPnotaCrash tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_pnotacrash.moc"
