/*
 * Draws laid-out pages in a print preview widget, with a toolbar for printing, PDF, page moves and
 * zoom. The dialog keeps its own copy of the pages and paints them through printPages() whenever
 * the widget asks; the print and PDF buttons hand that same copy to ReportOutput::instance(). The
 * widget works on printer_ without owning it, which fixes the order of destruction.
 */
#include "reports/preview.h"

#include "reports/output.h"
#include "reports/render.h"
#include "ui/layoutfit.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace fat::reports {

ReportPreview::ReportPreview(const ReportPages &pages, QWidget *parent)
    : QDialog(parent), pages_(pages), printer_(new QPrinter(QPrinter::ScreenResolution))
{
    setWindowTitle(pages.title);
    setObjectName(QStringLiteral("ReportPreview"));
    // The same A4 sheet and 10 mm margins as in print() and writePdf(). Cell sizes come from the
    // printable area, so other margins here would show a different picture from the paper.
    printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    view_ = new QPrintPreviewWidget(printer_, this);
    // Without this connection the preview stays blank. No parent is passed to printPages(), so no
    // progress dialog appears over the preview.
    connect(view_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *p) { printPages(pages_, *p); });

    auto *bar = new QToolBar(this);
    QAction *print = bar->addAction(QStringLiteral("Imprimir"), this, &ReportPreview::printReport);
    print->setObjectName(QStringLiteral("imprimir"));
    QAction *pdf = bar->addAction(QStringLiteral("PDF"), this, &ReportPreview::saveAsPdf);
    pdf->setObjectName(QStringLiteral("pdf"));
    pdf->setToolTip(QStringLiteral("Grava o relatório em arquivo PDF"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Primeira"), view_, [this] { view_->setCurrentPage(1); });
    // Pages count from 1; the widget ignores a number outside the document, so the first and last
    // page need no check here.
    bar->addAction(QStringLiteral("Anterior"), view_,
                   [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    bar->addAction(QStringLiteral("Próxima"), view_,
                   [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    bar->addAction(QStringLiteral("Última"), view_, [this] { view_->setCurrentPage(view_->pageCount()); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Ampliar"), view_, [this] { view_->zoomIn(); });
    bar->addAction(QStringLiteral("Reduzir"), view_, [this] { view_->zoomOut(); });
    bar->addAction(QStringLiteral("Página inteira"), view_, [this] { view_->fitInView(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(view_);
    // Never taller or wider than the screen, so its buttons stay in sight.
    QSize size(900, 700);
    // The 40 pixels leave height for the window frame: an available area of 1280 by 720 gives 900
    // by 680.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(0, 40));
    resize(size);
    ui::centreOnOwner(this);
}

ReportPreview::~ReportPreview()
{
    // The view goes first because it still points to printer_. Left to the dialog as its child, it
    // would be destroyed only after this body, when the printer is already gone.
    delete view_;
    view_ = nullptr;
    delete printer_;
}

void ReportPreview::printReport()
{
    ReportOutput::instance().print(pages_, this);
}

void ReportPreview::saveAsPdf()
{
    ReportOutput::instance().savePdf(pages_, this);
}

} // namespace fat::reports
