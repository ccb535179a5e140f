/*
 * Turns texts into pages of character cells, held as one QString per row and one list of rows per
 * page. A memo is split and wrapped by memoLines, then placeMemo hands each line to place, which
 * writes on the last page in pages_; newPage moves that target on. Stored rows may differ in
 * length, and rows trims and pads them when they are read.
 */
#include "printing/textpage.h"

#include "core/text.h"

namespace fat::printing {

QStringList memoLines(QStringView memo, int width)
{
    width = qMax(1, width);
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = memo.size();
    while (i < n) {
        qsizetype e = i;
        while (e < n && memo[e] != u'\n' && memo[e] != u'\r')
            ++e;
        QStringView line = memo.mid(i, e - i);
        if (e < n)
            e += (memo[e] == u'\r' && e + 1 < n && memo[e + 1] == u'\n') ? 2 : 1;
        // Moves past the line end before wrapping, so each pass advances, even on an empty line.
        i = e;
        if (line.isEmpty()) {
            out.append(QString());
            continue;
        }
        while (line.size() > width) {
            // The last blank within the width, or one right after it, ends the line.
            qsizetype cut = -1;
            // Index `width` exists because the line is longer than that. With width 5, "ab cde fg"
            // breaks at blanks 2 and 3, giving "ab", "cde" and "fg".
            for (qsizetype k = width; k > 0; --k) {
                if (line[k] == u' ') {
                    cut = k;
                    break;
                }
            }
            if (cut <= 0) {
                out.append(line.left(width).toString());
                line = line.mid(width);
            } else {
                out.append(rtrim(line.left(cut)));
                line = line.mid(cut + 1);
            }
        }
        out.append(line.toString());
    }
    return out;
}

TextPage::TextPage(int formLength) : formLength_(qMax(0, formLength))
{
    // pages_ is never empty, which place relies on when it takes the last page.
    pages_.append(QList<QString>());
}

void TextPage::place(int row, int column, QStringView text, Letters letters)
{
    if (row < 0)
        return;
    const QString t = letters == Letters::Plain ? TiraAcento(text) : text.toString();
    QList<QString> &page = pages_.last();
    if (page.size() <= row)
        page.resize(row + 1);
    QString &line = page[row];
    for (qsizetype k = 0; k < t.size(); ++k) {
        const qsizetype col = column + k;
        const QChar c = t[k];
        // A skipped blank doesn't lengthen the row either, so trailing blanks take no cells.
        if (col < 0 || c == u' ' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        if (line.size() <= col)
            line.append(QString(col + 1 - line.size(), u' '));
        line[col] = c;
    }
}

int TextPage::placeMemo(int row, int column, QStringView memo, Letters letters, int lastRow)
{
    const QStringList lines = memoLines(memo, memoWidth_);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0 && lastRow >= 0 && row > lastRow)
            break;
        place(row, column, lines.at(k), letters);
        ++row;
    }
    return row;
}

void TextPage::newPage()
{
    pages_.append(QList<QString>());
}

QStringList TextPage::rows(int index) const
{
    QStringList out;
    // An index out of range gives an empty list, without the padding to the form length.
    if (index < 0 || index >= pages_.size())
        return out;
    for (const QString &line : pages_.at(index))
        out.append(rtrim(line));
    while (out.size() < formLength_)
        out.append(QString());
    return out;
}

int TextPage::width() const
{
    int w = 0;
    for (int p = 0; p < pageCount(); ++p)
        for (const QString &line : rows(p))
            w = qMax(w, int(line.size()));
    return w;
}

} // namespace fat::printing
