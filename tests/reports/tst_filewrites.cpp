// Every file the program writes for the user, on a disk that fills up or refuses writes: the
// file of that name stays byte for byte as it was, nothing is left beside it, and the reason
// is said in Portuguese. A small tmpfs is mounted when the machine allows it; otherwise the
// same failure is injected at the file layer.
#include "core/safefile.h"
#include "periodic/fiscalfile.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "reports/render.h"
#include "ui/messages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace fat;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry of a folder, hidden ones included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

reports::ReportPages manyPages(int count)
{
    reports::ReportPages p;
    p.title = QStringLiteral("Relação de clientes");
    p.format.width = 80;
    p.format.lines = 66;
    for (int i = 0; i < count; ++i) {
        QStringList rows;
        for (int r = 0; r < 66; ++r)
            rows << QStringLiteral("%1 CLIENTE NÚMERO %2 ÇÃO %3").arg(i).arg(r).arg(QString(40, QChar(u'A' + r % 26)));
        p.pages << rows;
    }
    return p;
}

printing::PrintJob bigJob()
{
    printing::PrintJob job = printing::PrintJob::form(QStringLiteral("Nota fiscal 000.057"), 66);
    for (int r = 0; r < 3000; ++r)
        job.page.place(r, 0, QStringLiteral("LINHA %1 ").arg(r) + QString(100, u'X'));
    return job;
}

} // namespace

class TestFileWrites : public QObject
{
    Q_OBJECT

    QTemporaryDir base_;
    QString mounted_; // a tmpfs of 64 KiB, when mount is allowed
    bool readOnly_ = false;
    int disks_ = 0;

    // A folder on a small disk (or a plain folder with the fault injected) holding `old` under
    // `name`; the disk is then filled or made read-only, as `fault` says.
    QString prepare(const QString &fault, const QString &name, const QByteArray &old)
    {
        SafeFile::injectFaultForTests(0);
        const QString folder = base_.filePath(QStringLiteral("disco%1").arg(++disks_));
        QDir().mkpath(folder);
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder}) == 0)
            mounted_ = folder;
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size())
            qFatal("cannot write the old file");
        f.close();
        if (fault == u"full") {
            if (!mounted_.isEmpty()) {
                // Fill what is left, so the next write finds no room.
                QFile filler(QDir(folder).filePath(QStringLiteral("enche")));
                filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size()) {
                }
                filler.close();
                // Leave a little room, so the writing starts and fails midway.
                filler.resize(qMax<qint64>(0, filler.size() - 8192));
            } else {
                SafeFile::injectFaultForTests(ENOSPC, 4000);
            }
        } else if (!mounted_.isEmpty()
                   && QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", folder}) == 0) {
            readOnly_ = true;
        } else {
            SafeFile::injectFaultForTests(EROFS, 0);
        }
        return path;
    }

    void checkUntouched(const QString &path, const QByteArray &old, const QString &error, const QString &reason)
    {
        QCOMPARE(readAll(path), old);
        QStringList left = entries(QFileInfo(path).path());
        left.removeAll(QStringLiteral("enche"));
        QCOMPARE(left, QStringList{QFileInfo(path).fileName()});
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("O arquivo anterior com esse nome foi mantido")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive), qPrintable(error));
    }

    static QString reasonOf(const QString &fault)
    {
        return fault == u"full" ? QStringLiteral("não há espaço livre no disco")
                                : QStringLiteral("o disco só permite leitura");
    }

private slots:
    void cleanup()
    {
        SafeFile::injectFaultForTests(0);
        if (!mounted_.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {mounted_});
        mounted_.clear();
        readOnly_ = false;
        fat::ui::Messages::install(nullptr);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("read-only") << QStringLiteral("readonly");
    }

    // "Gravar em PDF" of a report, and the blank-sheet invoice, both through the one PDF writer.
    void reportPdf_data() { faults_data(); }
    void reportPdf()
    {
        QFETCH(QString, fault);
        fat::ui::RecordingMessages messages;
        fat::ui::Messages::install(&messages);
        const QByteArray old = "%PDF-1.4 an older report that must survive\n";
        const QString path = prepare(fault, QStringLiteral("relatorio.pdf"), old);
        QVERIFY(!reports::ReportOutput::writePdfFile(manyPages(120), path, nullptr));
        QCOMPARE(messages.shown.size(), 1);
        checkUntouched(path, old, messages.lastText(), reasonOf(fault));
    }

    void blankSheetPdf_data() { faults_data(); }
    void blankSheetPdf()
    {
        QFETCH(QString, fault);
        const QByteArray old = "%PDF-1.4 an older invoice\n";
        const QString path = prepare(fault, QStringLiteral("nota.pdf"), old);
        QString error;
        QVERIFY(!printing::RenderSink(printing::RenderSink::Mode::Pdf, nullptr, path).send(bigJob(), &error));
        checkUntouched(path, old, error, reasonOf(fault));
    }

    void printToFile_data() { faults_data(); }
    void printToFile()
    {
        QFETCH(QString, fault);
        const QByteArray old = "older form\r\n";
        const QString path = prepare(fault, QStringLiteral("form.prn"), old);
        QString error;
        QVERIFY(!printing::FileSink(path).send(bigJob(), &error));
        checkUntouched(path, old, error, reasonOf(fault));
    }

    // The fiscal file said "Unknown error" on a full disk.
    void fiscalFile_data() { faults_data(); }
    void fiscalFile()
    {
        QFETCH(QString, fault);
        const QByteArray old = "older fiscal file\r\n";
        const QString path = prepare(fault, QStringLiteral("sintegra.txt"), old);
        QStringList lines;
        for (int k = 0; k < 2000; ++k)
            lines << QStringLiteral("54") + QString(124, u'0');
        QString error;
        QVERIFY(!periodic::writeFiscalFile(lines, path, &error));
        checkUntouched(path, old, error, reasonOf(fault));
    }

    // With room, the same writers replace the old file whole and leave nothing beside it.
    void writtenWhole()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
        QVERIFY(SafeFile::writeAll(pdf, "old"));
        QString error;
        QVERIFY2(reports::writePdf(manyPages(3), pdf, &error), qPrintable(error));
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        const QString prn = dir.filePath(QStringLiteral("form.prn"));
        QVERIFY2(printing::FileSink(prn).send(bigJob(), &error), qPrintable(error));
        QCOMPARE(readAll(prn), bigJob().bytes());
        QCOMPARE(entries(dir.path()), (QStringList{"form.prn", "relatorio.pdf"}));
    }

    // The new file keeps the old one's permissions; a link is written through, as the file it names.
    void permissionsAndLinks()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.txt"));
        QVERIFY(SafeFile::writeAll(real, "old"));
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = dir.filePath(QStringLiteral("atalho.txt"));
        QVERIFY(QFile::link(real, link));
        QString error;
        QVERIFY2(SafeFile::writeAll(link, "new", &error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray("new"));
        const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(real) & mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(entries(dir.path()), (QStringList{"atalho.txt", "real.txt"}));
    }

    // The system's reasons, each in Portuguese; an unknown one names its number.
    void reasons_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOSPC") << ENOSPC << "não há espaço livre no disco";
        QTest::newRow("EROFS") << EROFS << "o disco só permite leitura";
        QTest::newRow("EACCES") << EACCES << "sem permissão para gravar nesta pasta";
        QTest::newRow("ENOENT") << ENOENT << "a pasta não existe";
        QTest::newRow("EFBIG") << EFBIG << "o arquivo passou do tamanho máximo permitido";
        QTest::newRow("EDQUOT") << EDQUOT << "a cota de disco do usuário se esgotou";
        QTest::newRow("EIO") << EIO << "erro de leitura ou gravação no disco";
        QTest::newRow("other") << 9999 << "erro do sistema nº 9999";
    }
    void reasons()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(systemErrorText(error), text);
    }

    // A plain QFile that failed (the backup's volumes) is read back the same way.
    void fileDeviceReasons()
    {
        QTemporaryDir dir;
        QFile missing(dir.filePath(QStringLiteral("nao/existe.txt")));
        QVERIFY(!missing.open(QIODevice::WriteOnly));
        QCOMPARE(fileErrorText(missing), QStringLiteral("a pasta não existe"));
        QFile folder(dir.path());
        QVERIFY(!folder.open(QIODevice::WriteOnly));
        QCOMPARE(fileErrorText(folder), QStringLiteral("o nome indicado é de uma pasta"));
    }

    // A missing folder: said so, nothing made.
    void missingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nao/existe/lista.pdf"));
        QString error;
        QVERIFY(!reports::writePdf(manyPages(1), path, &error));
        QVERIFY2(error.contains(QStringLiteral("a pasta não existe")), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("mantido")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));
    }
};

QTEST_MAIN(TestFileWrites)
#include "tst_filewrites.moc"
