#pragma once

#include "reports/layout.h"

#include <QDialog>

class QPrinter;
class QPrintPreviewWidget;

namespace fat::reports {

// On-screen preview of a laid-out report, with zoom, page moves, print and PDF buttons.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(const ReportPages &pages, QWidget *parent = nullptr);
    ~ReportPreview() override;

    QPrintPreviewWidget *view() const { return view_; }
    const ReportPages &pages() const { return pages_; }

public slots:
    // The printer dialog, then the pages on the chosen printer.
    void printReport();
    // The pages written to a PDF file the user names.
    void saveAsPdf();

private:
    ReportPages pages_;
    QPrinter *printer_;
    QPrintPreviewWidget *view_;
};

} // namespace fat::reports
