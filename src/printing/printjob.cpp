#include "printing/printjob.h"

#include "core/safefile.h"
#include "data/installation.h"
#include "reports/output.h"
#include "reports/render.h"

#include <QDir>
#include <QSettings>

#include <cups/cups.h>

namespace fat::printing {

std::optional<QByteArray> encodeStrict(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return std::nullopt;
        out.append(char(c.unicode()));
    }
    return out;
}

QByteArray encodeForPrinter(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    // One byte per cell, so what follows keeps its column.
    for (const QChar c : text)
        out.append(c.unicode() <= 0xff ? char(c.unicode()) : '?');
    return out;
}

QByteArray PrintJob::bytes() const
{
    QByteArray out;
    if (!control.isEmpty())
        out.append(control).append(lineEnd);
    // A page ends on its form's last row when it fills the form (a page of no declared length
    // is as long as its rows): the next page starts on the next line, and the job ends there,
    // since a line end or a page end after it would feed a whole blank form. A shorter page
    // ends with its line end and the page end.
    const int pages = page.pageCount();
    for (int p = 0; p < pages; ++p) {
        const QStringList rows = page.rows(p);
        for (int r = 0; r < rows.size(); ++r) {
            out.append(encodeForPrinter(rows[r]));
            if (r + 1 < rows.size())
                out.append(lineEnd);
        }
        const bool fills = !rows.isEmpty() && (page.formLength() == 0 || rows.size() >= page.formLength());
        if (!fills) {
            if (!rows.isEmpty())
                out.append(lineEnd);
            out.append(pageEnd);
        } else if (p + 1 < pages) {
            out.append(lineEnd);
        }
    }
    return out;
}

reports::ReportPages PrintJob::cells() const
{
    reports::ReportPages out;
    out.title = title;
    int lines = page.formLength();
    for (int p = 0; p < page.pageCount(); ++p) {
        const QStringList rows = page.rows(p);
        lines = qMax(lines, int(rows.size()));
        out.pages.append(rows);
    }
    out.format.lines = qMax(1, lines);
    out.format.width = qMax(1, page.width());
    return out;
}

bool FileSink::send(const PrintJob &job, QString *error)
{
    return SafeFile::writeAll(path_, job.bytes(), error);
}

namespace {

QString cupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// A queue name as the print server allows it (empty: the default queue); the name goes
// into the request's path, so nothing in it may step elsewhere.
bool validQueueName(const QString &name)
{
    if (name.size() > 127)
        return false;
    for (const QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || QStringView(u"/\\?'\"#%").contains(c))
            return false;
    return true;
}

// Create-Job on the queue by its name alone: the library's own call first looks the queue
// up among the destinations and then reaches it by the address the server advertises,
// which fails for a server reached by its numeric address.
int createJob(http_t *http, const QByteArray &queue, const QByteArray &title)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    const QByteArray resource = "/printers/" + queue;
    ipp_t *response = cupsDoRequest(http, request, resource.constData());
    int id = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t *attr = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            id = ippGetInteger(attr, 0);
    ippDelete(response);
    return id;
}

} // namespace

bool CupsSink::send(const PrintJob &job, QString *error)
{
    jobId_ = 0;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!validQueueName(queue_))
        return fail(QStringLiteral("\"%1\" não é um nome de fila de impressão.").arg(queue_));
    // The server is reached first, the system's own included: one that does not answer is
    // said to be so, never taken for a server without a default queue or refusing the job.
    QString server = server_;
    if (server.isEmpty()) {
        server = QString::fromUtf8(cupsServer());
        if (!server.startsWith(u'/') && !server.contains(u':'))
            server += QStringLiteral(":%1").arg(ippPort());
    }
    const qsizetype colon = server.startsWith(u'/') ? -1 : server.lastIndexOf(u':');
    const QByteArray host = (colon > 0 ? server.left(colon) : server).toUtf8();
    const int port = colon > 0 ? server.mid(colon + 1).toInt() : ippPort();
    http_t *http = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return fail(QStringLiteral("O servidor de impressão não responde: %1").arg(server));
    struct Closer
    {
        http_t *h;
        ~Closer()
        {
            if (h)
                httpClose(h);
        }
    } closer{http};

    QByteArray queue = queue_.toUtf8();
    if (queue.isEmpty()) {
        const char *dflt = cupsGetDefault2(http);
        if (!dflt || !*dflt)
            return fail(QStringLiteral("O servidor de impressão não tem uma fila padrão: escolha a fila da "
                                       "impressora de formulários."));
        queue = dflt;
        queue.truncate(queue.indexOf('/') < 0 ? queue.size() : queue.indexOf('/')); // an instance is not a queue
    }
    const QByteArray title = (job.title.isEmpty() ? QStringLiteral("Formulário") : job.title).toUtf8();
    const int id = createJob(http, queue, title);
    if (id <= 0)
        return fail(QStringLiteral("A fila de impressão %1 não aceitou o trabalho: %2")
                        .arg(QString::fromUtf8(queue), cupsError()));
    if (cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        const QString why = cupsError();
        cupsCancelJob2(http, queue.constData(), id, 0);
        return fail(QStringLiteral("A fila de impressão %1 não aceitou o trabalho: %2")
                        .arg(QString::fromUtf8(queue), why));
    }
    const QByteArray data = job.bytes();
    const bool written = cupsWriteRequestData(http, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK;
    if (!written || !finished) {
        const QString why = cupsError();
        cupsCancelJob2(http, queue.constData(), id, 0);
        return fail(QStringLiteral("O trabalho não chegou inteiro à fila de impressão %1: %2")
                        .arg(QString::fromUtf8(queue), why));
    }
    jobId_ = id;
    return true;
}

bool RenderSink::send(const PrintJob &job, QString *error)
{
    const reports::ReportPages pages = job.cells();
    switch (mode_) {
    case Mode::Preview:
        reports::ReportOutput::instance().preview(pages, parent_);
        return true;
    case Mode::Printer:
        if (!reports::ReportOutput::instance().print(pages, parent_)) {
            if (error)
                *error = QStringLiteral("O formulário não foi impresso.");
            return false;
        }
        return true;
    case Mode::Pdf:
        return reports::writePdf(pages, pdfPath_, error);
    }
    return false;
}

QString formQueue(const data::Installation &inst)
{
    const QString file = QDir(inst.programFolder()).filePath(QStringLiteral("impressao.ini"));
    QSettings ini(file, QSettings::IniFormat);
    return ini.value(QStringLiteral("formulario/fila")).toString().trimmed();
}

namespace {
PrintSink *installedSink = nullptr;
}

void installFormSink(PrintSink *sink)
{
    installedSink = sink;
}

bool sendForm(const data::Installation &inst, const PrintJob &job, QString *error)
{
    if (installedSink)
        return installedSink->send(job, error);
    CupsSink queue(formQueue(inst));
    return queue.send(job, error);
}

} // namespace fat::printing
