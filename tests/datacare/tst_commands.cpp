/*
 * Runs the maintenance commands by two routes: run() hands an argument list to dispatch() inside
 * the test process and captures both text streams, while withoutDisplay() starts the built program
 * in an environment stripped of its display. The commands are registered once, before the first
 * test. A new CareFixture is made before each test and its program folder is passed as --pasta, so
 * that a command works on that installation. The tests hold the commands to their exit codes as
 * well as to the rows and messages they leave: 0 for success, 1 for a failed run, 2 for a wrong
 * call.
 */
#include "datacare_fixture.h"
#include "shell/datacare/testwindows.h"
#include "shell/maintenance/commands.h"

#include <QSettings>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace fat::maintenance;
using fattest::CareFixture;
using fattest::dec;

class TestCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    // Qt Test uses one object for all the tests, so these strings outlive a single test; run()
    // empties them so that checks see just the last command's text.
    QString out_, err_;

    int run(QStringList args)
    {
        out_.clear();
        err_.clear();
        QTextStream out(&out_), err(&err_);
        args << QStringLiteral("--pasta=") + fx_->inst.programFolder();
        return dispatch(args, out, err);
    }

    // The QFile is closed by its destructor on return, so the bytes are on disk before a command
    // opens the returned path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(fx_->scratch(name)).filePath(name + ".txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase() { registerBuiltinCommands(); }
    void init() { fx_ = std::make_unique<CareFixture>(); }
    void cleanup() { fx_.reset(); }

    void unknownAndHelp()
    {
        QTextStream out(&out_), err(&err_);
        QCOMPARE(dispatch({"nao-existe"}, out, err), 2);
        QCOMPARE(dispatch({"--help"}, out, err), 0);
        for (const char *name : {"converte", "programa1", "zambreli", "consul1", "consul2", "teste3", "teste"})
            QVERIFY2(findCommand(name), name);
    }

    void converteReplacesBothTables()
    {
        fx_->insert("geral.clientes", {{"clie", dec("1")}, {"nome", "ANTIGO"}});
        // 000042 becomes clie 42. Byte C9 is É in Latin-1 and would not be valid UTF-8 here, so
        // the expected JOSÉ also checks the file's encoding.
        const QString clientes = writeFile("clientes", QByteArray("000042JOS\xc9") + "\r\n");
        // An empty suppliers' file is valid input: the run ends with 0 and the table ends up
        // empty.
        const QString forneced = writeFile("forneced", QByteArray());
        QCOMPARE(run({"converte", clientes, forneced, "--sem-grade"}), 0);
        QVERIFY2(err_.isEmpty(), qPrintable(err_));
        QVERIFY2(out_.contains("sem a grade"), qPrintable(out_));
        QCOMPARE(fx_->dump("geral.clientes", {"clie", "nome"}), QStringList{QStringLiteral("clie=42;nome=JOSÉ")});
        QCOMPARE(fx_->dump("geral.forneced", {"forn"}), QStringList());

        // A missing suppliers' file is reported after the customers went in.
        QCOMPARE(run({"converte", clientes, "/nao/existe.txt", "--sem-grade"}), 1);
        QVERIFY(err_.contains("/nao/existe.txt"));
        QCOMPARE(run({"converte", clientes}), 2);
    }

    // The program itself, without a display: a command that opens a window says that it
    // needs one and ends with an error status (no abort); converte runs without its grid
    // only when told so, and says so.
    void withoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("teste3") << QStringList{"teste3"} << QByteArray() << 1 << "precisa de uma tela gráfica";
        QTest::newRow("teste3, X without server") << QStringList{"teste3"} << QByteArray("xcb") << 1
                                                   << "precisa de uma tela gráfica";
        QTest::newRow("teste") << QStringList{"teste"} << QByteArray() << 1 << "precisa de uma tela gráfica";
        // C and F stand for the two input files. Qt Test builds these rows before init() has made
        // a fixture, so the paths can only be filled in by the test body.
        QTest::newRow("converte with its grid") << QStringList{"converte", "C", "F"} << QByteArray() << 1
                                                << "--sem-grade";
        QTest::newRow("converte told to go without") << QStringList{"converte", "C", "F", "--sem-grade"}
                                                     << QByteArray() << 0 << "sem a grade";
        QTest::newRow("command without window") << QStringList{"consul1"} << QByteArray() << 0 << "nota";
    }
    void withoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, platform);
        QFETCH(int, code);
        QFETCH(QString, says);
        const QString program = QStringLiteral(FAT_BINARY_DIR "/faturamento-manutencao");
        if (!QFileInfo(program).isExecutable())
            QSKIP("faturamento-manutencao is not built");
        // The anchors make the pattern match a whole argument, so a C or F inside another argument
        // stays as it is.
        args.replaceInStrings(QRegularExpression("^C$"), writeFile("clientes", "000001JOSE\r\n"));
        args.replaceInStrings(QRegularExpression("^F$"), writeFile("forneced", ""));
        args << QStringLiteral("--pasta=") + fx_->inst.programFolder();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty()) {
            env.insert("QT_QPA_PLATFORM", QString::fromLatin1(platform));
            env.insert("DISPLAY", ":97");
        }
        QProcess p;
        p.setProcessEnvironment(env);
        // Lets go of the databases before the other process opens the same installation.
        fx_->close();
        p.start(program, args);
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Comes before the exit code, which means nothing after a crash; an abort for lack of a
        // display would show here.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), code);
        QVERIFY2(out.contains(says), qPrintable(out));
    }

    void programa1NeedsConfirmation()
    {
        // The refused first call must leave 3.00 in place. The confirmed one also rewrites the
        // number: "5" comes back right-aligned to ten characters.
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "5"}, {"totnota", dec("3")}});
        QCOMPARE(run({"programa1"}), 2);
        QCOMPARE(fx_->dump("fatura.nota", {"nota", "totnota"}), QStringList{"nota=5;totnota=3.00"});
        QCOMPARE(run({"programa1", "--confirmo"}), 0);
        QVERIFY2(out_.contains("totnota: 3.00 -> 0.00"), qPrintable(out_));
        QCOMPARE(fx_->dump("fatura.nota", {"nota", "totnota"}), QStringList{"nota=         5;totnota=0.00"});
    }

    // teste runs its external command only when named as a program with arguments.
    void externalCommand_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("not configured") << QString() << QStringList() << false;
        QTest::newRow("bare name") << "true" << QStringList() << false;
        // A command line in one string is refused rather than split at its blanks; arguments have
        // a list of their own.
        QTest::newRow("command line") << "/bin/sh -c true" << QStringList() << false;
        // A shell would act on both of these arguments; they have to come back unchanged.
        QTest::newRow("program with arguments") << "/bin/echo" << QStringList{"a;b", "$(x)"} << true;
    }
    void externalCommand()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        // For the first row nothing is written at all. Otherwise the QSettings object must end
        // with this block, since its destructor stores the values that configured() reads next.
        if (!program.isEmpty()) {
            QSettings ini(fat::datacare::ExternalCommand::settingsFile(fx_->inst), QSettings::IniFormat);
            ini.setValue("comprime/programa", program);
            ini.setValue("comprime/argumentos", arguments);
        }
        QString why;
        const auto c = fat::datacare::ExternalCommand::configured(fx_->inst, &why);
        QCOMPARE(c.has_value(), accepted);
        if (!accepted) {
            QVERIFY(!why.isEmpty());
            return;
        }
        QCOMPARE(c->arguments, arguments);
        QVERIFY2(c->run(&why), qPrintable(why));
    }
};

// There is no GUI application in this process, so commands that open a window are tested in the
// separate program, and converte runs here with --sem-grade.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
