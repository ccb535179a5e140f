/*
 * Turns pages of text lines into drawing on a printer, the screen preview or a PDF. printPages()
 * and writePdf() each open their device, take its printable size as the area and let paintAll()
 * walk the pages; paintPage() fits a grid of format.lines by format.width cells into that area.
 * Sizes follow from the area and not from a fixed point size, so the same page keeps its
 * proportions at any resolution.
 */
#include "reports/render.h"

#include "core/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace fat::reports {

namespace {

// The style hint picks another typewriter face when the named one is not installed. Fixed pitch
// without kerning keeps the columns of different lines under each other.
QFont fixedFont()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setKerning(false);
    return f;
}

// Paints pages on any paged device; `next` starts a new page.
template <typename NewPage>
bool paintAll(QPainter &painter, const QRectF &area, const ReportPages &pages, NewPage next,
              QProgressDialog *progress)
{
    for (int i = 0; i < pages.pageCount(); ++i) {
        // The device already stands on its first page when painting begins, so a new one is asked
        // for only between pages; otherwise the document would open with a blank sheet.
        if (i > 0 && !next())
            return false;
        paintPage(painter, area, pages, i);
        if (progress) {
            progress->setValue(i + 1);
            if (progress->wasCanceled())
                return false;
        } else if (i % 20 == 19) {
            // Without a progress dialog, events are handled after every 20th page (i = 19, 39 and
            // so on). User input is held back so that a click cannot start another action in the
            // middle of the painting.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return true;
}

} // namespace

void paintPage(QPainter &painter, const QRectF &area, const ReportPages &pages, int index)
{
    // At least 1, since both are divisors below.
    const int cols = qMax(1, pages.format.width);
    const int rows = qMax(1, pages.format.lines);
    const qreal lineHeight = area.height() / rows;

    QFont font = fixedFont();
    font.setPixelSize(qMax(1, int(lineHeight * 0.8)));
    {
        // Narrow the font when the width, not the height, limits it.
        const QFontMetricsF fm(font, painter.device());
        const qreal advance = fm.horizontalAdvance(QString(10, u'M')) / 10.0;
        const qreal cell = area.width() / cols;
        // With a 40 pixel font, an advance of 24 and a cell of 18, the size becomes 40 * 18 / 24 =
        // 30. Rounding down keeps the full line within the width.
        if (advance > cell)
            font.setPixelSize(qMax(1, int(font.pixelSize() * cell / advance)));
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured again because the size may just have changed.
    const QFontMetricsF fm(font, painter.device());
    // An index outside the list gives no lines, hence a blank page.
    const QStringList lines = pages.pages.value(index);
    for (int r = 0; r < lines.size() && r < rows; ++r) {
        // Centres the text in its row: with a line height of 50, ascent 37 and descent 9 the
        // baseline lies 39 below the row's top, leaving 2 free above and below. Lines beyond
        // `rows` are not drawn.
        const qreal baseline = area.top() + r * lineHeight + (lineHeight + fm.ascent() - fm.descent()) / 2;
        painter.drawText(QPointF(area.left(), baseline), lines.at(r));
    }
    painter.restore();
}

bool printPages(const ReportPages &pages, QPrinter &printer, QWidget *parent)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left of the printable area.
    const QRectF area(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
    std::unique_ptr<QProgressDialog> progress;
    if (parent && pages.pageCount() > 1) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."),
                                                     QStringLiteral("Cancelar"), 0, pages.pageCount(), parent);
        progress->setWindowModality(Qt::WindowModal);
        // Half a second, so short jobs do not flash a dialog.
        progress->setMinimumDuration(500);
    }
    const bool ok = paintAll(painter, area, pages, [&] { return printer.newPage(); }, progress.get());
    painter.end();
    return ok;
}

bool writePdf(const ReportPages &pages, const QString &path, QString *error)
{
    // Painted into a temporary file that replaces `path` only when the whole document reached
    // the disk: the PDF engine ignores failed writes, the file does not.
    SafeFile file(path);
    const auto fail = [&] {
        if (error)
            *error = file.failureText();
        file.cancel();
        return false;
    };
    if (!file.open())
        return fail();
    bool painted = false;
    {
        // The inner block ends the painter and then the writer before the file is checked and
        // committed, so nothing is still to be written by then.
        QPdfWriter writer(&file);
        writer.setTitle(pages.title);
        writer.setCreator(QStringLiteral("FATURAMENTO"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter painter;
        if (painter.begin(&writer)) {
            const QRectF area(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
            painted = paintAll(painter, area, pages, [&] { return writer.newPage(); }, nullptr);
            // end() stands on the left so that it runs even when painting failed.
            painted = painter.end() && painted;
        }
    }
    // Here the file has no failure of its own to report, so the message is made up on the spot.
    if (!painted && !file.failed()) {
        if (error)
            *error = QStringLiteral("O arquivo %1 não foi gravado: o documento não pôde ser desenhado.")
                         .arg(QDir::toNativeSeparators(path));
        file.cancel();
        return false;
    }
    // Asked before commit(), so that an incomplete document does not replace an existing file.
    if (file.failed() || !file.commit())
        return fail();
    return true;
}

} // namespace fat::reports
