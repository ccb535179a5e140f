#pragma once

#include "reports/layout.h"

#include <functional>
#include <optional>

class QWidget;

namespace fat::reports {

class ReportRegistry;

// The list reports of the company, agent and lookup tables, run from the menu.
struct TableListInfo
{
    QString layout;      // registry name: "Categori", "Rempresa", ...
    QString table;       // qualified table: "geral.categori"
    QString questionTitle;
    QString questionText;
    bool defaultYes = true;
};

// The fifteen list reports, in menu order (the company list first).
QList<TableListInfo> tableLists();
std::optional<TableListInfo> tableList(const QString &layout);

// Registers the list layouts; the registry does it on its first use.
void registerTableLists(ReportRegistry &registry);

// Reads a table's rows in key order. The default reads them through the storage layer's
// current database; tests may install their own.
using TableRowsSource = std::function<bool(const QString &qualifiedTable, Dataset &out, QString *error)>;
void setTableRowsSource(TableRowsSource source); // empty restores the default
bool readTableRows(const QString &qualifiedTable, Dataset &out, QString *error);

// Reads the rows of the layout's table and lays them out. Nothing when the layout is
// unknown or its rows cannot be read (`error` says which).
std::optional<ReportPages> layoutTableList(const QString &reportName, QString *error = nullptr,
                                           QDate date = QDate::currentDate());

// The menu's entry point: asks whether to show the report on screen; Yes previews it, No
// goes to the printer dialog and prints. False when the report could not be produced.
bool runTableList(const QString &reportName, QWidget *parent);

} // namespace fat::reports
