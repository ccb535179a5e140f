/*
 * Drives the Iapura window and checks the text file it writes, together with the messages it
 * shows. Before each test init() makes a temporary folder, builds an Env with two companies and
 * selects the first. The generation tests set the dates, replace the file dialog by a lambda, and
 * start the work through generate() or a click on confirma. The outcome is then read from the
 * recorded messages and from the folder on disk.
 */
#include "periodic_fixture.h"

#include "periodic/iapura.h"
#include "periodic/periodframe.h"
#include "ui/session.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace fat;
using namespace fat::periodic;
using perfix::day;

class TstIapura : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void generatesTheFile();
    void emptyPeriodGivesThreeLines();
    void cancelledDialogWritesNothing();
    void failureIsReported();
    void invalidDate();
    void menuAndToolbar();

private:
    QStringList fileLines(const QString &path);
    std::unique_ptr<perfix::Env> env_;
    std::unique_ptr<QTemporaryDir> dirHolder_;
    QTemporaryDir &dir() { return *dirHolder_; }
};

void TstIapura::init()
{
    // Replacing the holder deletes the folder of the previous test, so
    // cancelledDialogWritesNothing() can count on starting with an empty one.
    dirHolder_ = std::make_unique<QTemporaryDir>();
    env_ = std::make_unique<perfix::Env>(QStringLiteral("sqlite"));
    env_->company(QStringLiteral("  1"), {{"cgc", QStringLiteral("12345678000195")}});
    env_->company(QStringLiteral("  2"));
    ui::Session::instance().selectCompany(QStringLiteral("  1"));
}

void TstIapura::cleanup() { env_.reset(); }

QStringList TstIapura::fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns one byte into one character, so the mid() offsets used by the tests are byte
    // positions. A file ending in CR LF splits into one empty piece too many, which is dropped
    // below; a further blank line would still be counted.
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

void TstIapura::generatesTheFile()
{
    perfix::Env::Nota a;
    a.nota = QStringLiteral("7");
    a.emissao = day(1, 5);
    env_->nota(a);
    // The same struct is changed and inserted again. Invoices 7 and 8 sit on the first and last
    // day of the period, so both ends must be included; 9 keeps the date of 8 but belongs to the
    // other company and must stay out.
    a.nota = QStringLiteral("8");
    a.emissao = day(31, 5);
    env_->nota(a);
    a.nota = QStringLiteral("9");
    a.empr = QStringLiteral("  2");
    env_->nota(a);
    env_->line(QStringLiteral("7"), QStringLiteral("X"), "1", "2");
    Iapura w;
    w.openWork();
    w.dataini()->setDate(day(1, 5));
    w.datafim()->setDate(day(31, 5));
    const QString path = dir().filePath(QStringLiteral("apuração maio.txt"));
    int asked = 0;
    w.setFileChooser([&] {
        ++asked;
        return path;
    });
    QTest::mouseClick(w.confirma(), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(env_->messages().shown.size(), 1);
    QCOMPARE(env_->messages().shown.first().title, QStringLiteral("Atenção !!!"));
    QCOMPARE(env_->messages().lastText(), QStringLiteral(" Arquivo gerado com sucesso.\n"));
    QCOMPARE(env_->messages().shown.first().icon, ui::Messages::Icon::Information);
    const QStringList lines = fileLines(path);
    // Three lines as for an empty period, one for each of the two invoices, and two more: seven.
    // Invoice 9 would raise the count.
    QCOMPARE(lines.size(), 3 + 2 + 1 + 1);
    QCOMPARE(lines.at(2).mid(45, 6), QStringLiteral("000007"));
    QCOMPARE(lines.at(3).mid(45, 6), QStringLiteral("000008"));
    // A second press over the same period writes the same counts; the period stays.
    QTest::mouseClick(w.confirma(), Qt::LeftButton);
    QCOMPARE(fileLines(path).last(), lines.last());
    QCOMPARE(w.dataini()->date(), day(1, 5));
    QVERIFY(w.confirma()->isEnabled());
}

void TstIapura::emptyPeriodGivesThreeLines()
{
    perfix::Env::Nota a;
    a.nota = QStringLiteral("7");
    a.emissao = day(1, 5);
    env_->nota(a);
    Iapura w;
    w.dataini()->setDate(day(1, 6));
    w.datafim()->setDate(day(30, 6));
    const QString path = dir().filePath(QStringLiteral("vazio.txt"));
    w.setFileChooser([&] { return path; });
    QVERIFY(w.generate());
    const QStringList lines = fileLines(path);
    QCOMPARE(lines.size(), 3);
    // The digits end in 3, the number of lines in the file.
    QCOMPARE(lines.at(2).mid(30, 10), QStringLiteral("9900000003"));
    // Both dates empty: record 10 would carry blanks where the layout wants dates, so the
    // check stops the generation before any file is offered, naming line and field.
    w.dataini()->clear();
    w.datafim()->clear();
    bool asked = false;
    w.setFileChooser([&] {
        asked = true;
        return path;
    });
    QVERIFY(!w.generate());
    QVERIFY(!asked);
    QVERIFY2(env_->messages().lastText().startsWith(QStringLiteral("O arquivo não foi gerado")),
             qPrintable(env_->messages().lastText()));
    QVERIFY(env_->messages().lastText().contains(
        QStringLiteral("Linha 1 (registro 10), campo Data Inicial (posições 108-115)")));
    // The refused run leaves the file of the first run as it was.
    QCOMPARE(fileLines(path), lines);
}

void TstIapura::cancelledDialogWritesNothing()
{
    Iapura w;
    w.dataini()->setDate(day(1, 5));
    w.datafim()->setDate(day(31, 5));
    // A null path plays the cancelled dialog: generate() returns false here too, but without a
    // message.
    w.setFileChooser([] { return QString(); });
    QVERIFY(!w.generate());
    QVERIFY(env_->messages().shown.isEmpty());
    QVERIFY(QDir(dir().path()).entryList(QDir::Files).isEmpty());
}

void TstIapura::failureIsReported()
{
    Iapura w;
    w.dataini()->setDate(day(1, 5));
    w.datafim()->setDate(day(31, 5));
    // The folder "sem pasta" is never created, so the file cannot be opened for writing although
    // the dates are valid.
    const QString path = dir().filePath(QStringLiteral("sem pasta/arquivo.txt"));
    w.setFileChooser([&] { return path; });
    QVERIFY(!w.generate());
    QCOMPARE(env_->messages().shown.size(), 1);
    QVERIFY(env_->messages().lastText().contains(QStringLiteral("não foi gravado")));
    QVERIFY(!env_->messages().lastText().contains(QStringLiteral("sucesso")));
    QVERIFY(!QFile::exists(path));
}

void TstIapura::invalidDate()
{
    Iapura w;
    bool asked = false;
    w.setFileChooser([&] {
        asked = true;
        return QString();
    });
    // The text is set directly because a QDate cannot hold 31 February. The message must repeat
    // what was typed.
    w.dataini()->setText(QStringLiteral("31/02/2026"));
    QVERIFY(!w.generate());
    QVERIFY(!asked);
    QCOMPARE(env_->messages().lastText(), QStringLiteral("Data inválida: 31/02/2026"));
}

void TstIapura::menuAndToolbar()
{
    auto *w = new Iapura;
    w->openWork();
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    QVERIFY(!ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    QVERIFY(w->windowTitle().isEmpty());
    QTest::mouseClick(w->finalButton(), Qt::LeftButton);
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MenuBar));
    QVERIFY(ui::WorkWindows::instance().isEnabled(ui::Target::MainToolbar));
    // The test deletes the window itself, so the final button may close it but must not destroy
    // it.
    delete w;
}

FAT_WINDOW_TEST_MAIN(TstIapura)
#include "tst_iapura.moc"
