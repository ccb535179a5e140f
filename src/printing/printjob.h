#pragma once

#include "printing/textpage.h"
#include "reports/layout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace fat::data {
class Installation;
}

namespace fat::printing {

// Text for the printer in its single-byte character set (ISO 8859-1). encodeForPrinter
// prints "?" for a character the set lacks; encodeStrict refuses the text instead.
QByteArray encodeForPrinter(QStringView text);
std::optional<QByteArray> encodeStrict(QStringView text);

// One print job of a pre-printed form: its pages of cells, and the printer-control bytes
// that go first, on a line of their own, where the layout asks for them.
struct PrintJob
{
    QString title;
    TextPage page;
    QByteArray control;
    QByteArray lineEnd = "\r\n";  // the form's line end
    QByteArray pageEnd = "\f";    // closing the job ends the page

    // A form's job: memo lines wrapped at FormMemoWidth.
    static PrintJob form(const QString &title, int formLength = 0)
    {
        PrintJob job;
        job.title = title;
        job.page = TextPage(formLength);
        job.page.setMemoWidth(FormMemoWidth);
        return job;
    }

    // What a raw printer receives: the control bytes and a line end when there are any,
    // then each page's rows between line ends. A page that fills its form ends on its last
    // row (a line end before the next page, nothing at the job's end); a shorter one ends
    // with a line end and the page end.
    QByteArray bytes() const;
    // The same cells as report pages, for the fixed-pitch rendering through Qt.
    reports::ReportPages cells() const;
};

// Where a print job goes.
class PrintSink
{
public:
    virtual ~PrintSink() = default;
    // Hands the job over; false with a message in `error` when it could not.
    virtual bool send(const PrintJob &job, QString *error) = 0;
};

// The job's raw bytes into a file (replaced).
class FileSink : public PrintSink
{
public:
    explicit FileSink(const QString &path) : path_(path) {}
    bool send(const PrintJob &job, QString *error) override;

private:
    QString path_;
};

// The job's raw bytes to a queue of the print server, untouched by its filters.
class CupsSink : public PrintSink
{
public:
    // `queue` empty: the server's default queue. `server` ("host:port") empty: the
    // server the system's print settings name.
    explicit CupsSink(const QString &queue = QString(), const QString &server = QString())
        : queue_(queue), server_(server)
    {
    }
    bool send(const PrintJob &job, QString *error) override;
    int lastJobId() const { return jobId_; }

private:
    QString queue_, server_;
    int jobId_ = 0;
};

// The job's cells drawn in a fixed-pitch font through the report engine's output: the
// screen preview, the printer dialog, or a PDF file. Printer-control bytes do not apply.
class RenderSink : public PrintSink
{
public:
    enum class Mode { Preview, Printer, Pdf };
    explicit RenderSink(Mode mode, QWidget *parent = nullptr, const QString &pdfPath = QString())
        : mode_(mode), parent_(parent), pdfPath_(pdfPath)
    {
    }
    bool send(const PrintJob &job, QString *error) override;

private:
    Mode mode_;
    QWidget *parent_;
    QString pdfPath_;
};

// Keeps the jobs instead of printing them; for tests.
class RecordingSink : public PrintSink
{
public:
    QList<PrintJob> jobs;
    bool result = true;
    QString failure = QStringLiteral("Falha de impressão simulada.");

    bool send(const PrintJob &job, QString *error) override
    {
        jobs.append(job);
        if (!result && error)
            *error = failure;
        return result;
    }
};

// A firm layout name as the print parameters store it, read the one way every print reads
// it: without blanks at either end, in lower case ("Lumbrena " -> "lumbrena").
inline QString formName(const QString &stored) { return stored.trimmed().toLower(); }

// The queue an installation's pre-printed forms go to: `fila` of section [formulario] in
// impressao.ini of the program's folder; empty (the default) means the server's default.
QString formQueue(const data::Installation &inst);

// Sends a pre-printed form's job: to the installed sink, else raw to formQueue(inst).
bool sendForm(const data::Installation &inst, const PrintJob &job, QString *error);
// Installs `sink` for sendForm (not owned; nullptr restores the print server).
void installFormSink(PrintSink *sink);

} // namespace fat::printing
