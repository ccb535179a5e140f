#pragma once

#include "cancellation/invoiceviewer.h"

// The boxes the invoice viewers share, built from the header they show.
namespace fat::cancellation {

// A header field as stored (text, or a whole number).
ViewBox fieldBox(const QString &caption, const QString &name, const QString &field);
ViewBox dateBox(const QString &caption, const QString &name, const QString &field);
ViewBox amountBox(const QString &caption, const QString &name, const QString &field, int decimals = 2);

// The transport volumes and the totals as every viewer with them shows them.
QList<ViewBox> volumeBoxes();
// The totals; `discount` adds the per-invoice discount box the parameters ask for.
QList<ViewBox> totalBoxes(bool withFreightAndExpenses, bool discount);

// "<code right-aligned in width> - <name>" looked up in `table` by `codeField` (the name
// blank when the row is missing).
ViewBox codeNameBox(const QString &caption, const QString &name, const QString &field, int width,
                    const QString &table, const QString &codeField);

} // namespace fat::cancellation
