// The maintenance program works on the program folder it is given and on nothing else: a
// copy beside it, a name that does not exist, a file, or a folder whose databases are not an
// installation's is refused with a message, and every file stays byte for byte as it was.
#include "app/composition.h"
#include "datacare_fixture.h"
#include "shell/admin/userstore.h"
#include "shell/maintenance/commands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace fat::maintenance;
using fattest::CareFixture;
using fattest::dec;

namespace {

// Every file under `folder` (hidden ones too) with a hash of its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keyed by relative path, so a file added, removed, renamed or changed makes two snapshots
    // differ. Empty folders and file times are not recorded.
    QMap<QString, QByteArray> out;
    // Without FollowSymlinks the walk does not enter linked folders, so the links made in
    // programFolderItself do not bring their targets in twice.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // QFile::copy neither creates missing folders nor overwrites an existing file, so the
        // parent is made first. Folders without files are not copied.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

// An SQLite file of another program, in WAL mode as many are.
void foreignDatabase(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    {
        // The connection and the query live in an inner block, because removeDatabase must find no
        // handle still using the connection.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        c.setDatabaseName(file);
        QVERIFY(c.open());
        QSqlQuery q(c);
        // WAL mode is stored in the file itself. Even a reader that opens such a database normally
        // may create -wal and -shm files beside it, which the snapshots would catch.
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE cadastro (codigo INTEGER, nome TEXT)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO cadastro VALUES (1, 'OUTRO SISTEMA')")));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

} // namespace

// Most tests call dispatch inside this process on an installation whose databases the fixture has
// closed; criaSuporte starts the built program instead, because the password comes through
// standard input.
class TestCommandFolders : public QObject
{
    Q_OBJECT

    std::unique_ptr<CareFixture> fx_;
    QString out_, err_;
    QString others_; // folders beside the live installation

    int run(const QStringList &args)
    {
        // Clearing first means out_ and err_ hold the text of the latest command only. The value
        // returned is the exit code, 0 for done and 1 for refused in these tests.
        out_.clear();
        err_.clear();
        QTextStream out(&out_), err(&err_);
        return dispatch(args, out, err);
    }

    QString textFile(const QString &name, const QByteArray &bytes)
    {
        // Each file gets a scratch folder of its own name, and scratch empties it, so asking for
        // the same name twice loses the earlier file.
        const QString path = QDir(fx_->scratch(name)).filePath(name + ".txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    // Registration happens once for the whole process, before any test calls dispatch.
    void initTestCase() { fat::app::registerCommands(); } // the maintenance program's commands, every subsystem's
    void init()
    {
        fx_ = std::make_unique<CareFixture>();
        fx_->insert("fatura.nota", {{"empr", "  1"}, {"nota", "5"}, {"totnota", dec("3")}});
        fx_->insert("geral.clientes", {{"clie", dec("1")}, {"nome", "ANTIGO"}});
        // Closed before the copy is taken and before any command runs, so that the files are
        // complete on disk and the fixture holds no connection to them.
        fx_->close();
        // This lies under the fixture's root, in outros, so a snapshot of the root covers these
        // folders as well.
        others_ = fx_->scratch(QStringLiteral("outras"));
        // A copy of the program folder beside the live one.
        copyTree(fx_->inst.programFolder(), QDir(fx_->root()).filePath(QStringLiteral("COPIA_FATURA")));
        // Another program's databases where an installation's would be.
        foreignDatabase(QDir(others_).filePath(QStringLiteral("alheia/FATURA/DADOS/fatura.db")));
        foreignDatabase(QDir(others_).filePath(QStringLiteral("alheia/COMUM/geral.db")));
        // Empty database files.
        for (const char *f : {"vazia/FATURA/DADOS/fatura.db", "vazia/COMUM/geral.db"}) {
            const QString path = QDir(others_).filePath(QString::fromLatin1(f));
            QDir().mkpath(QFileInfo(path).path());
            // Opening for writing is enough to create the file with zero bytes. SQLite accepts
            // such a file as a valid database without tables, so a successful open proves nothing
            // about the installation.
            QFile(path).open(QIODevice::WriteOnly);
        }
    }
    void cleanup() { fx_.reset(); }

    void refused_data()
    {
        // The part before the colon picks the base folder, live for the fixture's root and others
        // for others_; the rest is a path below it.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("says");
        // The copy holds the same databases as the live installation, so the folder's name is the
        // only thing that can give it away.
        QTest::newRow("copy beside FATURA") << "live:COPIA_FATURA" << "não é a pasta do programa (FATURA)";
        QTest::newRow("missing name") << "live:QUALQUER_NOME" << "não existe";
        QTest::newRow("missing FATURA") << "others:nada/FATURA" << "não existe";
        QTest::newRow("a file") << "live:FATURA/DADOS/fatura.db" << "não é uma pasta";
        // Here the folder is rightly named FATURA and the database files are in their usual
        // places, so the refusal has to come from what they contain. The same goes for the empty
        // ones below.
        QTest::newRow("foreign databases") << "others:alheia/FATURA" << "não é uma instalação do Faturamento";
        QTest::newRow("empty databases") << "others:vazia/FATURA" << "não é uma instalação do Faturamento";
        QTest::newRow("empty --pasta") << "empty:" << "não foi informada";
    }
    void refused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, says);
        const QString where = folder.section(u':', 0, 0);
        const QString rest = folder.section(u':', 1);
        // The "empty" case ends as a null string, so the command receives a bare "--pasta=" with
        // nothing after it.
        const QString path = where == u"live" ? QDir(fx_->root()).filePath(rest)
                             : where == u"others" ? QDir(others_).filePath(rest)
                                                  : QString();
        // The input files lie under the root too and must exist before the snapshots, or they
        // would count as changes.
        const QString clientes = textFile("clientes", "000042JOSE\r\n");
        const QString forneced = textFile("forneced", "");
        const QMap<QString, QByteArray> live = snapshot(fx_->root());
        const QMap<QString, QByteArray> others = snapshot(others_);
        // The commands come with their arguments and confirmations, so the folder is the only
        // thing left to refuse.
        const QList<QStringList> commands = {
            {"redemono", "R"},       {"programa1", "--confirmo"}, {"converte", clientes, forneced, "--sem-grade"},
            {"cria-suporte", "SUP"}, {"zambreli"},                {"consul1"},
            {"integrar", "--confirmo"}};
        // The list is copied on each turn because the folder argument is appended to it.
        for (QStringList args : commands) {
            args << QStringLiteral("--pasta=") + path;
            QCOMPARE(run(args), 1);
            QVERIFY2(err_.contains(says), qPrintable(args.first() + ": " + err_));
            QVERIFY2(err_.contains(QStringLiteral("Nada foi alterado")), qPrintable(err_));
            // Compared after every single command, so a failure names the one that touched a file.
            QVERIFY2(snapshot(fx_->root()) == live, qPrintable(args.first()));
            QVERIFY2(snapshot(others_) == others, qPrintable(args.first()));
        }
    }

    // The folder named is the one changed, also through a link to it; a link named FATURA
    // that leads to the copy is the copy.
    void programFolderItself()
    {
        const QString link = QDir(others_).filePath(QStringLiteral("atalho"));
        // The link is called atalho, not FATURA, and must still be accepted, while toCopy is
        // called FATURA and must be refused: what counts is the folder the link leads to, not the
        // link's own name.
        QVERIFY(QFile::link(fx_->inst.programFolder(), link));
        QDir().mkpath(QDir(others_).filePath(QStringLiteral("ligacao")));
        const QString toCopy = QDir(others_).filePath(QStringLiteral("ligacao/FATURA"));
        QVERIFY(QFile::link(QDir(fx_->root()).filePath(QStringLiteral("COPIA_FATURA")), toCopy));
        const QMap<QString, QByteArray> live = snapshot(fx_->root());
        QCOMPARE(run({"redemono", "R", "--pasta=" + toCopy}), 1);
        QVERIFY2(err_.contains("não é a pasta do programa"), qPrintable(err_));
        QVERIFY(snapshot(fx_->root()) == live);
        QCOMPARE(run({"redemono", "R", "--pasta=" + link}), 0);
        QVERIFY2(out_.contains(QStringLiteral("Modo de bloqueio R gravado")), qPrintable(out_));
        // The command wrote through its own connection, so the fixture opens the databases anew to
        // read the value, then closes them again before the next command.
        fx_->reopen();
        QCOMPARE(fx_->dump("fatura.parametr", {"redemono"}), QStringList{"redemono=R"});
        fx_->close();
        // S differs from the R stored just before, so the last check can pass only if this second
        // run wrote too.
        QCOMPARE(run({"redemono", "S", "--pasta=" + fx_->inst.programFolder()}), 0);
        fx_->reopen();
        QCOMPARE(fx_->dump("fatura.parametr", {"redemono"}), QStringList{"redemono=S"});
    }

    // cria-suporte says what it made; a password with a control character (a NUL read from
    // standard input) makes no user at all.
    void criaSuporte_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("plain") << QByteArray("s3nha\n") << 0 << "Usuário de suporte SUP criado";
        // The length is given because a QByteArray built from a plain literal would stop at the
        // NUL and hold only "ab": two letters, the NUL, two letters and the newline make six.
        QTest::newRow("NUL") << QByteArray("ab\0cd\n", 6) << 1 << "caracteres de controle";
        QTest::newRow("escape") << QByteArray("ab\x1b[2Jcd\n") << 1 << "caracteres de controle";
        QTest::newRow("nothing") << QByteArray() << 1 << "Senha não informada";
    }
    void criaSuporte()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        const QString program = QStringLiteral(FAT_BINARY_DIR "/faturamento-manutencao");
        if (!QFileInfo(program).isExecutable())
            QSKIP("faturamento-manutencao is not built");
        QProcess p;
        p.start(program, {"cria-suporte", "SUP", "--pasta=" + fx_->inst.programFolder()});
        QVERIFY(p.waitForStarted());
        p.write(input);
        // Closing the channel signals end of input, so the "nothing" case ends with a message
        // instead of waiting for a password.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        // Both streams are joined, as the test asks only that the message appears, not on which
        // stream.
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(p.exitCode(), code);
        QVERIFY2(out.contains(says), qPrintable(out));
        fx_->reopen();
        const auto sup = fat::admin::UserStore(*fx_->db).byLogin(QStringLiteral("SUP"));
        // Exit code and database must agree: the user exists exactly when the program reported
        // success, so a refused password leaves no half-made SUP behind.
        QCOMPARE(sup.has_value(), code == 0);
        if (sup) {
            QVERIFY(sup->suporte);
            QVERIFY(sup->smaster);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandFolders)
#include "tst_commandfolders.moc"
