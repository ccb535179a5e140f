/*
 * Sends laid-out reports to the screen, a printer or a PDF file. Callers ask instance() for the
 * output in force, which is the installed one or else the dialogs; the preview's print and PDF
 * buttons come back through instance() too. A PDF chosen in the print dialog and one named in
 * savePdf() both end in writePdfFile(), which tells the user about a failure, so callers need only
 * the result.
 */
#include "reports/output.h"

#include "reports/preview.h"
#include "reports/render.h"
#include "ui/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPrinter>

namespace fat::reports {

namespace {

class DialogOutput : public ReportOutput
{
public:
    void preview(const ReportPages &pages, QWidget *parent) override
    {
        ReportPreview dialog(pages, parent);
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        // Blocks until the preview is closed, so the dialog can live on the stack.
        dialog.exec();
    }

    bool print(const ReportPages &pages, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        printer.setDocName(pages.title);
        // Presets the range the user finds in the dialog; printer pages count from 1.
        printer.setFromTo(1, pages.pageCount());
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ReportPages chosen = pages;
        // Page numbers start at 1, list positions at 0. Of 10 pages, a range of 8 to 20 gives to =
        // 10 and mid(7, 3), the last three. The length is held at 0 or more because mid() takes -1
        // as everything up to the end.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            const int from = qMax(1, printer.fromPage());
            const int to = qMin(pages.pageCount(), printer.toPage() > 0 ? printer.toPage() : pages.pageCount());
            chosen.pages = pages.pages.mid(from - 1, qMax(0, to - from + 1));
        }
        // "Print to file" of the dialog goes through the one PDF writer, whole or not at all.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return writePdfFile(chosen, printer.outputFileName(), parent);
        if (!printPages(chosen, printer, parent)) {
            ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Não foi possível imprimir o relatório."),
                                   ui::Messages::Icon::Critical);
            return false;
        }
        return true;
    }
};

// Read afresh by each instance() call and not guarded by a lock.
ReportOutput *installed = nullptr;

} // namespace

bool ReportOutput::savePdf(const ReportPages &pages, QWidget *parent)
{
    QString name = pages.title.trimmed();
    // Each run of other characters becomes one underscore: "Pedido 12/34" suggests "Pedido 12_34".
    // A slash left in would be read as a folder.
    name.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]+")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("relatorio");
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(name + QStringLiteral(".pdf"));
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Gravar em PDF"), suggested,
                                                      QStringLiteral("Documento PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    return writePdfFile(pages, path, parent);
}

bool ReportOutput::writePdfFile(const ReportPages &pages, const QString &path, QWidget *parent, QString *written)
{
    QString target = path;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".pdf");
    QString error;
    if (!writePdf(pages, target, &error)) {
        ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                               error.isEmpty() ? QStringLiteral("Não foi possível gravar o arquivo %1.").arg(target)
                                               : error,
                               ui::Messages::Icon::Critical);
        return false;
    }
    // Set on success only; it differs from `path` when the suffix was added.
    if (written)
        *written = target;
    return true;
}

ReportOutput &ReportOutput::instance()
{
    static DialogOutput dialogs;
    return installed ? *installed : dialogs;
}

void ReportOutput::install(ReportOutput *o)
{
    // The caller must keep `o` alive until something else, or nullptr, is installed.
    installed = o;
}

} // namespace fat::reports
