#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace fat::printing {

// How a placed text is lettered: as stored, or through TiraAcento (a layout's plain letters).
enum class Letters { AsStored, Plain };

// The memo line width of a form's print job, and the width outside a job.
inline constexpr int FormMemoWidth = 190;
inline constexpr int DefaultMemoWidth = 50;

// The lines of a memo text: cut at its own line ends (CR LF, LF or CR) and each line
// wrapped at `width` characters, at the last blank that fits, or hard inside a word longer
// than the width. An empty line inside the text keeps its row; a final line end adds none.
QStringList memoLines(QStringView memo, int width);

// Pages of character cells for a pre-printed form. Rows count from 0 at the top, columns
// from 0 at the left; a page grows to the cells placed on it, however far right (a condensed
// form reaches column 190 and more). Placements overlay one another: a blank never erases
// a character placed before in the same cell, a later non-blank character takes the cell.
class TextPage
{
public:
    // `formLength`: the rows of one form page (0: as many as are placed).
    explicit TextPage(int formLength = 0);

    int formLength() const { return formLength_; }

    // Places `text` from (row, column) of the current page. Cells left of column 0 or
    // above row 0 are dropped; line ends and other control characters place as blanks,
    // so nothing placed can move the printer's head.
    void place(int row, int column, QStringView text, Letters letters = Letters::AsStored);

    // Places the memo's lines one per row from `row`; with `lastRow` >= 0 stops before a
    // row past it (the first line is always placed). Returns the row after the last line.
    int placeMemo(int row, int column, QStringView memo, Letters letters = Letters::AsStored,
                  int lastRow = -1);

    // The job's memo line width (DefaultMemoWidth until a layout sets FormMemoWidth).
    int memoWidth() const { return memoWidth_; }
    void setMemoWidth(int width) { memoWidth_ = qMax(1, width); }

    // Ends the current page; later placements go to a new one.
    void newPage();

    int pageCount() const { return int(pages_.size()); }
    int currentPage() const { return pageCount() - 1; }
    // The rows of page `index` without their trailing blanks, padded with empty rows to
    // the form length.
    QStringList rows(int index) const;
    QString pageText(int index) const { return rows(index).join(u'\n'); }
    // The widest row of any page.
    int width() const;

private:
    QList<QList<QString>> pages_;
    int formLength_ = 0;
    int memoWidth_ = DefaultMemoWidth;
};

} // namespace fat::printing
