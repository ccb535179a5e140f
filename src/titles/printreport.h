#pragma once

#include "reports/dataset.h"
#include "titles/printselection.h"

#include <QString>

namespace fat::data {
class Row;
}
namespace fat::reports {
class ReportRegistry;
}

// The report layout "Duplicat": duplicatas on a blank sheet.
namespace fat::titles {

// The values the printing windows hand to the layout.
struct DuplicatValues
{
    QString mensagemdup;
    QString logotipo;   // the logo picture: a base name in the program folder
    QString cabecnota;  // the header picture, likewise
    bool impextenso = false;
};

// The acceptance text naming the company `razao` (trimmed).
QString acceptanceText(const QString &razao);
// The values for the company's legal name, the program folder and the parameter record.
// Picture names are reduced to their base names, so a stored name cannot point elsewhere.
DuplicatValues duplicatValues(const QString &razao, const QString &programFolder, const data::Row &parametr);

// Set when a printing window opens, released when it closes; the layout reads them.
void setDuplicatValues(const DuplicatValues &values);
void releaseDuplicatValues();
const DuplicatValues &currentDuplicatValues();

// The rows of the layout: each title's fields, its customer's and its bank's name.
reports::Dataset duplicatDataset(const QList<PrintTitle> &titles);

void registerTitleReports(reports::ReportRegistry &registry);

// Adds every title layout (the duplicata print, the position listings, the title reports and
// lists) to the report registry, once; the titles' prints call it before they look one up.
void registerTitleLayouts();

} // namespace fat::titles
