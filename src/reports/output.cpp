#include "reports/output.h"

#include "reports/preview.h"
#include "reports/render.h"
#include "ui/messages.h"

#include <QPrintDialog>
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
        dialog.exec();
    }

    bool print(const ReportPages &pages, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        printer.setDocName(pages.title);
        printer.setFromTo(1, pages.pageCount());
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ReportPages chosen = pages;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            const int from = qMax(1, printer.fromPage());
            const int to = qMin(pages.pageCount(), printer.toPage() > 0 ? printer.toPage() : pages.pageCount());
            chosen.pages = pages.pages.mid(from - 1, qMax(0, to - from + 1));
        }
        if (!printPages(chosen, printer, parent)) {
            ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Não foi possível imprimir o relatório."),
                                   ui::Messages::Icon::Critical);
            return false;
        }
        return true;
    }
};

ReportOutput *installed = nullptr;

} // namespace

ReportOutput &ReportOutput::instance()
{
    static DialogOutput dialogs;
    return installed ? *installed : dialogs;
}

void ReportOutput::install(ReportOutput *o)
{
    installed = o;
}

} // namespace fat::reports
