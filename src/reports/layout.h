#pragma once

#include "reports/dataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::reports {

// A page of character cells: `lines` rows of `width` columns, printed in a fixed-pitch font.
struct PageFormat
{
    int lines = 66;
    int width = 100;
};

// The laid-out report: the text of each page, line by line.
struct ReportPages
{
    QString title;
    PageFormat format;
    QList<QStringList> pages;

    int pageCount() const { return int(pages.size()); }
    QString pageText(int index) const { return pages.value(index).join(u'\n'); }
};

// What a band sees while it is laid out.
struct BandContext
{
    const Dataset *data = nullptr;
    const Row *row = nullptr;      // detail: the row; group header/footer: first/last row of the group
    QList<const Row *> groupRows;  // group footer: the group's rows
    int pageNumber = 0;            // page header and footer only
    int pageCount = 0;             // page header and footer only
    QString title;
    QDate date;
    PageFormat format;
};

using Band = std::function<QStringList(const BandContext &)>;

// One column of the default detail band.
struct Column
{
    enum class Kind { Text, Number, Logical, Date };
    QString field;
    QString heading;
    int width = 10;
    Kind kind = Kind::Text;
    int decimals = 0;                          // Number: printed with this many decimals
    std::function<QString(const Row &)> text;  // overrides the field's formatted value
};

// A report layout: bands over a dataset. Bands left empty print nothing, except the page
// header, which defaults to the system heading with the page number and column headings,
// and the detail, which defaults to one line of `columns`.
class ReportLayout
{
public:
    QString name;
    QString title;
    PageFormat format;
    QList<Column> columns;
    QStringList columnHeading;  // overrides the heading built from `columns`
    QString groupField;         // a change of this field's value starts a group

    Band pageHeader;
    Band groupHeader;
    Band detail;
    Band groupFooter;
    Band summary;
    Band pageFooter;

    // Where the rows come from when the layout runs by name; false + error on failure.
    std::function<bool(Dataset &, QString *error)> source;

    // Lays the rows out into pages. A report without rows still has one page.
    ReportPages layOut(const Dataset &data, QDate date = QDate::currentDate()) const;

    // The heading every report of the system opens its pages with.
    static QStringList standardHeading(const BandContext &ctx);
    // One line of `columns` for `row`, or the column headings when `row` is null.
    QString columnLine(const Row *row) const { return columnLine(columns, format.width, row); }
    static QString columnLine(const QList<Column> &columns, int width, const Row *row);
};

// Texts in fixed cells.
QString fitLeft(const QString &text, int width);
QString fitRight(const QString &text, int width);
QString centred(const QString &text, int width);
// "left......right" in `width` cells; the right part wins when they overlap.
QString spread(const QString &left, const QString &right, int width);
// Lines of a band in `width` cells: a line that does not fit goes on over the next lines,
// broken at a blank where it can be and indented as the line began; nothing is cut.
QStringList wrapToWidth(const QStringList &lines, int width);
// A value as a column prints it.
QString formatValue(const QVariant &value, Column::Kind kind, int decimals);

} // namespace fat::reports
