/*
 * Clicks through the maintenance windows on a database of two companies and two notes, then checks
 * messages, rows and widget state. A click leads to a confirmation, which RecordingMessages
 * answers from the list a test put in rec_.answers while it keeps the texts in rec_.shown; on Yes
 * the work runs on the Session's database. init() ties the Session, the recorder and WorkWindows
 * to the new fixture, and cleanup() unhooks them before the fixture goes. Corrections in the
 * import grid are tested without clicks.
 */
#include "datacare_fixture.h"
#include "shell/datacare/arqmorto.h"
#include "shell/datacare/dbackup.h"
#include "shell/datacare/diagnost.h"
#include "shell/datacare/dreorgan.h"
#include "shell/datacare/legacygrid.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace fat::datacare;
using fat::ui::Messages;
using fat::ui::RecordingMessages;
using fat::ui::Session;
using fattest::CareFixture;
using Answer = Messages::Answer;

class TestWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    RecordingMessages rec_;
    // Two bare widgets registered as the targets that an open work window may disable and that
    // closing it enables again.
    QWidget menuBar_, mainToolbar_;

    // Gives rows as text, for example "empr=  2;nota=         1;emissao=01/01/2030", so a single
    // comparison covers count, order and content.
    QStringList notas() { return fx_->dump("fatura.nota", {"empr", "nota", "emissao"}); }

private slots:
    void init()
    {
        fx_ = std::make_unique<CareFixture>();
        for (const char *e : {"  1", "  2"})
            fx_->insert("geral.empresa", {{"numero", e}, {"razao", "EMPRESA"}});
        // The two dates lie on either side of 2020, the year purge() sets, so that one note goes
        // and one stays.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         1"}, {"emissao", QDate(2015, 1, 1)}});
        fx_->insert("fatura.nota", {{"empr", "  2"}, {"nota", "         1"}, {"emissao", QDate(2030, 1, 1)}});
        Session::instance().reset();
        Session::instance().setDatabase(fx_->db.get());
        // Company 2 is not the first one, so a job that lost the selection or fell back to the
        // first row would show up in the companyNumero() checks.
        Session::instance().selectCompany("  2");
        rec_.shown.clear();
        rec_.answers.clear();
        Messages::install(&rec_);
        fat::ui::WorkWindows::instance().reset();
        fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MenuBar, &menuBar_);
        fat::ui::WorkWindows::instance().setTarget(fat::ui::Target::MainToolbar, &mainToolbar_);
    }
    void cleanup()
    {
        Messages::install(nullptr);
        fat::ui::WorkWindows::instance().reset();
        // The Session was given a raw pointer in init(), so it is cleared before fx_ destroys the
        // database.
        Session::instance().setDatabase(nullptr);
        fx_.reset();
    }

    void backupThenRestoreKeepsCompany()
    {
        const QString medium = fx_->scratch("midia");
        const QStringList before = notas();
        Dbackup w;
        w.openWork();
        QVERIFY(!menuBar_.isEnabled());
        QVERIFY(!mainToolbar_.isEnabled());
        QVERIFY(w.dados()->isChecked());
        QVERIFY(w.copia()->isChecked());
        w.drive()->setText(medium);

        // No to the question, then cancel at the medium prompt: nothing happens.
        rec_.answers = {Answer::No};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        // Yes passes the confirmation and Cancel refuses the medium; the answers stand in the
        // order of the prompts.
        rec_.answers = {Answer::Yes, Answer::Cancel};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QVERIFY(QDir(medium).isEmpty());
        QVERIFY(!w.copiou());

        // Empties the record so that first() and at(1) below refer to this run.
        rec_.clear();
        rec_.answers = {Answer::Yes, Answer::Ok};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QCOMPARE(rec_.lastText(), QString("Cópia de segurança concluída."));
        QVERIFY(rec_.shown.first().text.endsWith("Confirma a CÓPIA ?"));
        QCOMPARE(rec_.shown.at(1).text, QString("Insira a mídia número 1 (pasta de destino)."));
        QVERIFY(QFile::exists(QDir(medium).filePath("dados.001")));
        QVERIFY(w.copiou());

        // Note 7 comes after the copy, so the restore has to make it disappear for notas() to
        // equal `before`.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         7"}});
        w.restaura()->setChecked(true);
        rec_.answers = {Answer::Yes, Answer::Ok};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QVERIFY2(rec_.lastText() == "Restauração concluída.", qPrintable(rec_.lastText()));
        QCOMPARE(notas(), before);
        QCOMPARE(Session::instance().companyNumero(), QString("  2"));
        QVERIFY(w.executa()->isEnabled());
        QVERIFY(w.fecha()->isEnabled());

        // A damaged archive is refused with the reason, and the data stay.
        QFile f(QDir(medium).filePath("dados.001"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 1);
        f.write("!");
        f.close();
        // Note 8 is not in the archive, so it survives only if the refused restore leaves the data
        // alone.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "         8"}});
        const QStringList changed = notas();
        rec_.answers = {Answer::Yes, Answer::Ok};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QVERIFY2(rec_.lastText().startsWith("Falha na restauração: "), qPrintable(rec_.lastText()));
        QCOMPARE(rec_.shown.last().icon, Messages::Icon::Critical);
        QCOMPARE(notas(), changed);

        w.close();
        QVERIFY(menuBar_.isEnabled());
        QVERIFY(mainToolbar_.isEnabled());
    }

    // The folder is checked before anything is asked; the texts say what the window does
    // with a folder standing in for the diskette.
    void backupNeedsAFolderFirst_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("none chosen") << QString();
        QTest::newRow("blanks") << QString("   ");
        QTest::newRow("not there") << QString("/nao/existe/pasta");
    }
    void backupNeedsAFolderFirst()
    {
        QFETCH(QString, folder);
        Dbackup w;
        w.drive()->setText(folder);
        for (QRadioButton *direction : {w.copia(), w.restaura()}) {
            direction->setChecked(true);
            rec_.clear();
            // The answers are ready but must stay unused: a single message means the folder was
            // refused before the confirmation.
            rec_.answers = {Answer::Yes, Answer::Ok};
            QTest::mouseClick(w.executa(), Qt::LeftButton);
            QCOMPARE(rec_.shown.size(), 1);
            QCOMPARE(rec_.shown.first().text, QString("Selecione a pasta da mídia."));
            QVERIFY(!w.copiou());
        }
    }

    void backupTexts()
    {
        Dbackup w;
        QCOMPARE(w.copia()->text(), QString("Copia para a mídia"));
        QCOMPARE(w.restaura()->text(), QString("Restaura da mídia"));
        // The same prompt names the destination folder when copying and the source folder when
        // restoring.
        QCOMPARE(w.mediumPrompt(2), QString("Insira a mídia número 2 (pasta de destino)."));
        w.restaura()->setChecked(true);
        QCOMPARE(w.mediumPrompt(1), QString("Insira a mídia número 1 (pasta de origem)."));
        // The Part's texts that stay true.
        QCOMPARE(w.findChild<QGroupBox *>("Oppasta")->title(), QString("Selecione a pasta"));
        QCOMPARE(w.executa()->toolTip(), QString("Executa a Cópia de Segurança"));
    }

    // Long work shown in the work area: the window keeps the size it opened with, and the
    // note, the progress bar, the status line and the buttons that show during the work
    // get their whole room.
    void longWorkWindowsShowTheWholeStatus()
    {
        // Takes the larger of the two hints for width and for height, so a widget that is visible
        // but squeezed below its hint fails.
        auto whole = [](QWidget *w) {
            const QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
            return w->isVisible() && w->width() >= hint.width() && w->height() >= hint.height();
        };
        QMdiArea area;
        area.resize(1366, 700);
        area.show();
        {
            Dreorgan w;
            QMdiSubWindow *sub = area.addSubWindow(&w, Qt::FramelessWindowHint);
            sub->show();
            // Measured after show() and compared again after the work, when texts and bar might
            // have pushed the window larger.
            const QSize opened = sub->size();
            rec_.answers = {Answer::Yes};
            QTest::mouseClick(w.executa(), Qt::LeftButton);
            // Lets pending layout changes take effect before sizes are read.
            QApplication::processEvents();
            QCOMPARE(sub->size(), opened);
            QVERIFY2(whole(w.nome1()), qPrintable(QString("nome1 %1x%2").arg(w.nome1()->width()).arg(w.nome1()->height())));
            QVERIFY(whole(w.findChild<QProgressBar *>()));
            QVERIFY(whole(w.executa()));
            QVERIFY(whole(w.fecha()));
            // w lives on the stack but became a child of the sub window; it is taken out again
            // before its scope ends.
            area.removeSubWindow(&w);
        }
        {
            Arqmorto w;
            QMdiSubWindow *sub = area.addSubWindow(&w, Qt::FramelessWindowHint);
            sub->show();
            const QSize opened = sub->size();
            bool sawProgress = false;
            QTimer watch;
            // The timer with interval 0 samples the bar whenever events are processed from the
            // click on. One good sample is kept, since the bar need not still be visible when the
            // work is over.
            connect(&watch, &QTimer::timeout, [&] { sawProgress = sawProgress || whole(w.findChild<QProgressBar *>()); });
            watch.start(0);
            rec_.answers = {Answer::Yes};
            QTest::mouseClick(w.inicia(), Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(sub->size(), opened);
            // Both companies of the fixture are counted, and the last status text stays readable
            // after the end.
            QVERIFY(w.status()->text().startsWith("Empresa 2 de 2: "));
            QVERIFY2(whole(w.status()), qPrintable(QString("status %1 < %2").arg(w.status()->width())
                                                      .arg(w.status()->sizeHint().width())));
            QVERIFY(sawProgress);
            QVERIFY(whole(w.inicia()));
            area.removeSubWindow(&w);
        }
    }

    void backupToFullMediumAsksForTheNext()
    {
        const QString first = fx_->scratch("m1"), second = fx_->scratch("m2");
        Dbackup w;
        w.comum()->setChecked(true);
        w.drive()->setText(first);
        // 6000 bytes are too few for the comum archive, so the write has to go on in a second
        // folder.
        w.setFreeSpace([&](const QString &folder) -> qint64 { return folder == first ? 6000 : qint64(1) << 40; });
        QList<int> asked;
        w.setMediumChooser([&](int volume) { asked << volume; return second; });
        // Ok answers the prompt for medium 1; the folder of medium 2 comes from the chooser, which
        // gets the wanted volume number.
        rec_.answers = {Answer::Yes, Answer::Ok};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QCOMPARE(rec_.lastText(), QString("Cópia de segurança concluída."));
        QCOMPARE(asked, QList<int>{2});
        QVERIFY(QFile::exists(QDir(second).filePath("comum.002")));
    }

    void reorganisation()
    {
        const QStringList before = notas();
        Dreorgan w;
        w.openWork();
        // isVisibleTo() tells whether the label would show with its window, so the result does not
        // depend on the window being on screen.
        QVERIFY(!w.nome1()->isVisibleTo(&w));
        rec_.answers = {Answer::No};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QVERIFY(!w.reorgan());
        rec_.clear();
        rec_.answers = {Answer::Yes};
        QTest::mouseClick(w.executa(), Qt::LeftButton);
        QVERIFY(w.reorgan());
        QVERIFY(w.nome1()->isVisibleTo(&w));
        QVERIFY2(Reorganizer::allOk(w.lastFindings()), qPrintable(Reorganizer::problems(w.lastFindings()).join('\n')));
        QCOMPARE(rec_.shown.size(), 1); // only the question
        QCOMPARE(notas(), before);
        QCOMPARE(Session::instance().companyNumero(), QString("  2"));
        QVERIFY(w.fecha()->isEnabled());
    }

    void purge()
    {
        Arqmorto w;
        w.openWork();
        QVERIFY(!menuBar_.isEnabled());
        // Unlike Dbackup, this window leaves the main toolbar enabled.
        QVERIFY(mainToolbar_.isEnabled());
        QCOMPARE(w.ano()->minimum(), 1990);
        QCOMPARE(w.ano()->maximum(), 2099);
        QCOMPARE(w.ano()->value(), QDate::currentDate().year() - 1);
        w.ano()->setValue(2020);

        rec_.answers = {Answer::No};
        QTest::mouseClick(w.inicia(), Qt::LeftButton);
        QCOMPARE(notas().size(), 2);
        // No is the preselected answer, so confirming the question without choosing does not start
        // the purge.
        QCOMPARE(rec_.shown.first().defaultAnswer, Answer::No);

        rec_.clear();
        rec_.answers = {Answer::Yes};
        QTest::mouseClick(w.inicia(), Qt::LeftButton);
        QCOMPARE(notas(), QStringList{"empr=  2;nota=         1;emissao=01/01/2030"});
        QCOMPARE(rec_.lastText(), QString("Arquivo morto concluído."));
        QCOMPARE(rec_.shown.last().title, QString("Atenção ..."));
        QCOMPARE(Session::instance().companyNumero(), QString("  2"));
        w.close();
        QVERIFY(menuBar_.isEnabled());
    }

    void recoveryWindowDoesNothing()
    {
        const QStringList before = notas();
        Diagnost w;
        QCOMPARE(w.checks().size(), 23);
        for (QCheckBox *c : w.checks())
            QVERIFY(!c->isChecked());
        // A ticked box makes no difference: the click brings no message and changes no row.
        w.checks().first()->setChecked(true);
        QTest::mouseClick(w.inicia(), Qt::LeftButton);
        QVERIFY(rec_.shown.isEmpty());
        QCOMPARE(notas(), before);
    }

    // A correction typed in the import grid reaches the record, cut or padded to the field.
    void legacyGridCorrections()
    {
        const LegacyLayout &layout = supplierLayout();
        // The line gives a six-character code, 000007, and then the start of the name; the fields
        // it does not reach still exist in the record.
        LegacyGrid grid(layout, {parseLegacyLine(layout, QStringLiteral("000007ANTIGO"))});
        auto *table = grid.findChild<QTableWidget *>();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 1);
        // A field's index in the layout is also its column in the table and its position in the
        // record.
        const int nome = layout.indexOf("nome"), codi = layout.indexOf("codi");
        QCOMPARE(table->item(0, nome)->text().trimmed(), QString("ANTIGO"));
        table->item(0, nome)->setText("NOVO NOME");
        table->item(0, codi)->setText("12345678");
        const QList<LegacyRecord> records = grid.records();
        QCOMPARE(records.size(), 1);
        // "NOVO NOME" has 9 characters, so 26 blanks are added to reach 35.
        QCOMPARE(records[0][nome], QString("NOVO NOME").leftJustified(35));
        // The eight digits typed are cut to the first six.
        QCOMPARE(records[0][codi], QString("123456"));
        QCOMPARE(records[0].size(), layout.fields.size());
    }
};

// QTEST_MAIN creates a QApplication before the test object, which the QWidget members need.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
