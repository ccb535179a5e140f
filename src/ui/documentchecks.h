#pragma once

#include "documents/invoice.h"

class QWidget;

namespace fat::ui {

// A document window's last word before a save: false, having told the user why, while a figure
// of the invoice cannot be computed or a line to be written is valued by weight with no weight.
bool figuresFit(QWidget *window, const documents::Nota &nota, const QList<documents::Compnota> &lines,
                const documents::TaxOptions &options, bool linesWritten = true);

} // namespace fat::ui
