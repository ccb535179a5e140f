#pragma once

#include "reports/layout.h"

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace fat::reports {

// Draws page `index` in a fixed-pitch font sized so that the page's cells fill `area`.
void paintPage(QPainter &painter, const QRectF &area, const ReportPages &pages, int index);

// Draws every page on an open printer (screen preview or real). Shows progress over
// `parent` and keeps it painting; false when the printer could not be started.
bool printPages(const ReportPages &pages, QPrinter &printer, QWidget *parent = nullptr);

// Writes the pages to a PDF file (A4). False, and why in `error`, when it cannot.
bool writePdf(const ReportPages &pages, const QString &path, QString *error = nullptr);

} // namespace fat::reports
