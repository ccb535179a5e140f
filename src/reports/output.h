#pragma once

#include "reports/layout.h"

class QWidget;

namespace fat::reports {

// Where laid-out reports go: the screen preview or the printer after its dialog. The
// program uses the dialogs; tests install RecordingReportOutput so nothing blocks.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Shows the pages on screen; the user may print them from there.
    virtual void preview(const ReportPages &pages, QWidget *parent) = 0;
    // Asks for a printer and prints; false when the user cancelled or printing failed.
    virtual bool print(const ReportPages &pages, QWidget *parent) = 0;
    // Asks for a file name and writes the pages as PDF; false when cancelled or not written.
    virtual bool savePdf(const ReportPages &pages, QWidget *parent);

    // Writes the pages as PDF to `path` (".pdf" added when it has no suffix), reporting a
    // failure to the user; the path written goes to `written`.
    static bool writePdfFile(const ReportPages &pages, const QString &path, QWidget *parent,
                             QString *written = nullptr);

    static ReportOutput &instance();
    // Installs `o` (not owned; nullptr restores the dialogs).
    static void install(ReportOutput *o);
};

class RecordingReportOutput : public ReportOutput
{
public:
    enum class Kind { Preview, Print, Pdf };
    struct Entry
    {
        Kind kind;
        ReportPages pages;
    };
    QList<Entry> sent;
    bool printResult = true;

    void preview(const ReportPages &pages, QWidget *) override { sent.append({Kind::Preview, pages}); }
    bool print(const ReportPages &pages, QWidget *) override
    {
        sent.append({Kind::Print, pages});
        return printResult;
    }
    bool savePdf(const ReportPages &pages, QWidget *) override
    {
        sent.append({Kind::Pdf, pages});
        return printResult;
    }
};

} // namespace fat::reports
