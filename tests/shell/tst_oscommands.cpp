/*
 * Drives the desktop helpers and the built-in calculator without launching a real program. Before
 * a test, init() hands the OsCommands singleton closures that read and write the fixture's own
 * fields, so a test sets what is installed or alive, makes one call and compares what was started,
 * opened or shown. cleanup() resets both singletons and deletes the shared calculator, since they
 * outlive a single test. The calculator rows need none of this and feed keys to a local instance.
 */
#include "shell/calculator.h"
#include "shell/oscommands.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QTest>

using fat::shell::Calculator;
using fat::shell::OsCommands;

class TestOsCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void calculatorStartsOneInstance();
    void settingsTools_data();
    void settingsTools();
    void ownCalculator_data();
    void ownCalculator();

private:
    fat::ui::RecordingMessages messages_;
    QStringList installed_;
    QList<QPair<QString, QStringList>> started_;
    QStringList urls_;
    bool printServer_ = false;
    bool alive_ = false;
};

void TestOsCommands::init()
{
    installed_.clear();
    started_.clear();
    urls_.clear();
    printServer_ = false;
    alive_ = false;
    messages_.shown.clear();
    fat::ui::Messages::install(&messages_);
    OsCommands &os = OsCommands::instance();
    os.reset();
    // The closures keep this fixture's address inside a singleton, so they must not be called once
    // the fixture is gone.
    os.setFinder([this](const QString &p) { return installed_.contains(p) ? QStringLiteral("/usr/bin/") + p : QString(); });
    // Records the call in place of running it. The pid is the one setAlive answers for, so alive_
    // alone decides whether the "program" still runs.
    os.setStarter([this](const QString &path, const QStringList &args, qint64 *pid) {
        started_.append({path, args});
        *pid = 4242;
        return true;
    });
    os.setAlive([this](qint64 pid) { return pid == 4242 && alive_; });
    os.setUrlOpener([this](const QString &url) {
        urls_.append(url);
        return true;
    });
    os.setPrintServerProbe([this] { return printServer_; });
}

void TestOsCommands::cleanup()
{
    OsCommands::instance().reset();
    fat::ui::Messages::install(nullptr);
    // Null when the test opened no calculator, and deleting null does nothing.
    delete Calculator::shared();
}

void TestOsCommands::calculatorStartsOneInstance()
{
    OsCommands &os = OsCommands::instance();
    // None installed: the program's own calculator.
    os.calculator(nullptr);
    QVERIFY(started_.isEmpty());
    QVERIFY(Calculator::shared() && Calculator::shared()->isVisible());
    // Without this, the later check for the own calculator would be met by the window opened here.
    delete Calculator::shared();

    // The finder just tests membership, so the order of this list plays no part: galculator wins
    // because OsCommands prefers it.
    installed_ = {QStringLiteral("galculator"), QStringLiteral("xcalc")};
    os.calculator(nullptr);
    QCOMPARE(started_.size(), 1);
    QCOMPARE(started_[0].first, QStringLiteral("/usr/bin/galculator"));
    // Still running: no second instance, the own calculator instead.
    alive_ = true;
    os.calculator(nullptr);
    QCOMPARE(started_.size(), 1);
    QVERIFY(Calculator::shared());
    // Ended: started again.
    alive_ = false;
    os.calculator(nullptr);
    QCOMPARE(started_.size(), 2);
}

void TestOsCommands::settingsTools_data()
{
    QTest::addColumn<bool>("printers");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("printServer");
    QTest::addColumn<QString>("program"); // started, or empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("url");     // opened, or empty
    QTest::addColumn<QString>("message"); // shown, or empty

    const QString noDisplay = QStringLiteral("Nenhum programa de configuração de vídeo está disponível.");
    const QString noPrinters = QStringLiteral("Nenhum programa de configuração de impressoras está disponível.");
    QTest::newRow("display: control centre") << false << QStringList{"gnome-control-center", "arandr"} << false
                                             << "/usr/bin/gnome-control-center" << QStringList{"display"} << ""
                                             << "";
    QTest::newRow("display: arandr") << false << QStringList{"arandr"} << false << "/usr/bin/arandr" << QStringList()
                                     << "" << "";
    // The print server answers here, yet no address is expected: that page is a fallback for
    // printers, not for the display.
    QTest::newRow("display: none") << false << QStringList() << true << "" << QStringList() << "" << noDisplay;
    // An installed tool wins over the print server page even when the server answers.
    QTest::newRow("printers: tool") << true << QStringList{"system-config-printer"} << true
                                    << "/usr/bin/system-config-printer" << QStringList() << "" << "";
    QTest::newRow("printers: print server page") << true << QStringList() << true << "" << QStringList()
                                                 << "http://localhost:631/" << "";
    QTest::newRow("printers: none") << true << QStringList() << false << "" << QStringList() << "" << noPrinters;
}

void TestOsCommands::settingsTools()
{
    QFETCH(bool, printers);
    QFETCH(QStringList, installed);
    QFETCH(bool, printServer);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, url);
    QFETCH(QString, message);
    installed_ = installed;
    printServer_ = printServer;
    if (printers)
        OsCommands::instance().printerSettings(nullptr);
    else
        OsCommands::instance().displaySettings(nullptr);
    // Checked before indexing; a failed QCOMPARE returns, so started_[0] exists below.
    QCOMPARE(started_.size(), program.isEmpty() ? 0 : 1);
    if (!program.isEmpty()) {
        QCOMPARE(started_[0].first, program);
        QCOMPARE(started_[0].second, arguments);
    }
    // Compared as a whole list, so a second or unexpected address fails too.
    QCOMPARE(urls_, url.isEmpty() ? QStringList() : QStringList{url});
    QCOMPARE(messages_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestOsCommands::ownCalculator_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sum") << QStringList{"1", "2", "+", "3", "="} << "15";
    QTest::newRow("decimal product") << QStringList{"1", "2", ",", "5", "*", "2", "="} << "25";
    // Keys apply from left to right without precedence: 2 + 3 gives 5, then 5 * 4 gives 20, not
    // 14.
    QTest::newRow("chained") << QStringList{"2", "+", "3", "*", "4", "="} << "20";
    // Nine decimals are shown, with a comma as separator.
    QTest::newRow("quotient") << QStringList{"1", "/", "3", "="} << "0,333333333";
    QTest::newRow("negative") << QStringList{"2", "-", "5", "="} << "-3";
    QTest::newRow("division by zero") << QStringList{"1", "/", "0", "="} << "Erro";
    // C leaves the error state, so the 7 starts a fresh number and does not follow "Erro".
    QTest::newRow("clear after error") << QStringList{"1", "/", "0", "=", "C", "7"} << "7";
}

void TestOsCommands::ownCalculator()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    Calculator c;
    for (const QString &k : keys)
        c.key(k);
    QCOMPARE(c.display()->text(), shown);
}

QTEST_MAIN(TestOsCommands)
#include "tst_oscommands.moc"
