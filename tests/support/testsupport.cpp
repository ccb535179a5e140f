/*
 * Helps tests find their fixture folder, read files whole and check, byte for byte, what a print
 * job sends to the printer.
 */
#include "printing/printjob.h"
#include "testsupport.h"

#include <QFile>

namespace fattest {

QString fixtureDir()
{
#ifdef FAT_TEST_DIR
    return QStringLiteral(FAT_TEST_DIR);
#else
    return QString();
#endif
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString formJobBytesFault(const fat::printing::PrintJob &job)
{
    QByteArray expected;
    if (!job.control.isEmpty())
        expected += job.control + job.lineEnd;
    for (int p = 0; p < job.page.pageCount(); ++p) {
        // The line end separates pages just as it separates rows, so none follows the last row:
        // two pages of two rows take three.
        if (p > 0)
            expected += job.lineEnd;
        QList<QByteArray> rows;
        for (const QString &row : job.page.rows(p))
            rows << fat::printing::encodeForPrinter(row);
        expected += rows.join(job.lineEnd);
    }
    const QByteArray got = job.bytes();
    if (got == expected)
        return {};
    // Percent-encoding the last 12 bytes makes control characters readable, a CR LF showing as
    // %0D%0A.
    return QStringLiteral("job %1: %2 bytes, ending \"%3\"; expected %4 bytes, ending \"%5\"")
        .arg(job.title)
        .arg(got.size())
        .arg(QString::fromLatin1(got.right(12).toPercentEncoding()))
        .arg(expected.size())
        .arg(QString::fromLatin1(expected.right(12).toPercentEncoding()));
}

} // namespace fattest
