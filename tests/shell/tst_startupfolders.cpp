// The program started in a folder that is not an installation's program folder: a copy of
// FATURA beside it, or a FATURA among another program's databases. It says so and changes
// nothing, neither there nor in the installation beside it.
#include "data/installation.h"
#include "app/composition.h"
#include "shell/startup.h"
#include "ui/messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Maps each file's path, relative to the folder, to the SHA-256 of its contents. Two equal maps
// mean that no file was added, removed, renamed or changed between them; folders and file times
// are not recorded.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

void foreignDatabase(const QString &file)
{
    // SQLite creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(file).path());
    {
        // A named connection leaves the default one alone. The inner block destroys the connection
        // and query objects before removeDatabase, which would otherwise warn that the connection
        // is still in use; the name is then free for the next file.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        c.setDatabaseName(file);
        c.open();
        QSqlQuery q(c);
        q.exec(QStringLiteral("CREATE TABLE cadastro (codigo INTEGER, nome TEXT)"));
        q.exec(QStringLiteral("INSERT INTO cadastro VALUES (1, 'OUTRO SISTEMA')"));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

} // namespace

class TestStartupFolders : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a start folder, the databases put there first, the exit code and a piece of
    // the expected message. Both databases foreign ends with 1; a lone COMUM/geral.db, with no
    // DADOS/fatura.db, ends with 0 and another text.
    void refused_data()
    {
        QTest::addColumn<QString>("start");      // where the program starts, under the temporary folder
        QTest::addColumn<QStringList>("foreign"); // another program's databases there
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("copy beside FATURA") << "live/COPIA_FATURA" << QStringList() << 0
                                            << "não é a pasta do programa (FATURA)";
        QTest::newRow("foreign databases") << "alheia/FATURA"
                                           << QStringList{"alheia/FATURA/DADOS/fatura.db", "alheia/COMUM/geral.db"}
                                           << 1 << "não é uma instalação do Faturamento";
        QTest::newRow("one foreign database") << "parcial/FATURA" << QStringList{"parcial/COMUM/geral.db"} << 0
                                              << "Já existe um banco de dados";
    }
    void refused()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, foreign);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // Made for every row, so the snapshot also covers a real installation beside the start
        // folder.
        const auto live = fat::data::Installation::create(QDir(dir.path()).filePath(QStringLiteral("live")));
        QVERIFY(QDir().mkpath(QDir(dir.path()).filePath(start)));
        for (const QString &f : foreign)
            foreignDatabase(QDir(dir.path()).filePath(f));
        // Taken after the folders and databases are in place, so any difference later comes from
        // the run itself.
        const auto before = snapshot(dir.path());

        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QDir(dir.path()).filePath(start)));
        fat::ui::RecordingMessages messages;
        // Yes is the answer that would let a creation go ahead, so unchanged files cannot be put
        // down to the user having declined.
        messages.fallback = fat::ui::Messages::Answer::Yes; // offered to create one: yes
        fat::ui::Messages::install(&messages);
        const int rc = fat::shell::runProgram(fat::app::registerWindows);
        fat::ui::Messages::install(nullptr);
        QDir::setCurrent(was);

        QCOMPARE(rc, code);
        // Looks at the last message only, and for a part of it, so the rest of the wording may
        // change.
        QVERIFY2(messages.lastText().contains(says), qPrintable(messages.lastText()));
        QVERIFY(snapshot(dir.path()) == before);
    }
};

QTEST_MAIN(TestStartupFolders)
#include "tst_startupfolders.moc"
