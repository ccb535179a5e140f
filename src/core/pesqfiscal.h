#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace fat {

// Rows of (fiscal classification code, two-digit print number), kept by the calling window.
using FiscalTable = QList<QPair<QString, QString>>;

// The print number of the row whose code equals `clasfiscal` (trailing blanks aside);
// "00" when no row matches.
QString Pesqfiscal(const FiscalTable &vetfiscal, QStringView clasfiscal);

} // namespace fat
