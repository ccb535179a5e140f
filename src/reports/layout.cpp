/*
 * Lays report rows out as pages of fixed-width text. layOut builds a BandContext for each band,
 * wraps the band's lines to the page width and feeds the body blocks to a Paginator, which splits
 * them by the lines left between header and footer. The page count is known only when the bodies
 * are complete, so headers and footers are produced for each page after that. Column cells come
 * from formatValue or a column's own function and are padded by fitLeft or fitRight.
 */
#include "reports/layout.h"

#include "core/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace fat::reports {

QString fitLeft(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString fitRight(const QString &text, int width)
{
    // A number too wide for its cell is cut on the left of the text, never silently
    // shortened on the right where its units are.
    return text.size() > width ? text.right(width) : text.rightJustified(width, u' ');
}

QString centred(const QString &text, int width)
{
    const QString t = text.left(width);
    // An odd blank goes to the right: 5 characters in 10 cells get 2 blanks before and 3 after.
    const int pad = (width - int(t.size())) / 2;
    return (QString(pad, u' ') + t).leftJustified(width, u' ');
}

QString spread(const QString &left, const QString &right, int width)
{
    // The right part is cut first and the left gets the remaining cells: in 20 cells "Página 1 de
    // 2" takes 13, so "FATURAMENTO" shrinks to "FATURAM".
    const QString r = right.left(width);
    const int room = width - int(r.size());
    return fitLeft(left, room) + r;
}

QStringList wrapToWidth(const QStringList &lines, int width)
{
    if (width < 1)
        return lines;
    QStringList out;
    for (const QString &whole : lines) {
        qsizetype end = whole.size();
        while (end > 0 && whole.at(end - 1) == u' ')
            --end;
        QString line = whole.left(end);
        if (line.size() <= width) {
            // A line that fits keeps its trailing blanks; one too long only because of them is
            // trimmed rather than wrapped.
            out.append(whole.size() <= width ? whole : line);
            continue;
        }
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        // Capping the indent at half the width leaves room for text on each continuation line, so
        // the loop below always shortens the line and ends.
        indent = std::min<qsizetype>(indent, width / 2);
        const QString lead(indent, u' ');
        while (line.size() > width) {
            // The last blank that leaves the first part within the width, past the indent.
            qsizetype cut = line.lastIndexOf(u' ', width);
            // Steps back over a run of blanks. If that reaches the indent, there is no word to
            // break after and the line is cut hard at the width. In width 10, "  alpha beta gamma"
            // becomes "  alpha", "  beta" and "  gamma".
            while (cut > indent && line.at(cut - 1) == u' ')
                --cut;
            const bool atBlank = cut > indent;
            const qsizetype take = atBlank ? cut : width;
            out.append(line.left(take));
            qsizetype next = take;
            while (next < line.size() && line.at(next) == u' ')
                ++next;
            line = lead + line.mid(next);
        }
        out.append(line);
    }
    return out;
}

QString formatValue(const QVariant &value, Column::Kind kind, int decimals)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (kind) {
    case Column::Kind::Text:
        return value.toString().trimmed().isEmpty() ? QString() : value.toString();
    case Column::Kind::Number: {
        // Through Decimal so that no amount passes through double formatting.
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return value.value<Decimal>().toBrazilian(decimals);
        // Text that Decimal can't parse prints as stored, trimmed, so it stays visible in the
        // column.
        const QString raw = value.toString().trimmed();
        if (const auto d = Decimal::parse(raw))
            return d->toBrazilian(decimals);
        return raw;
    }
    case Column::Kind::Logical: {
        bool on = false;
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            on = s == u"t" || s == u"true" || s == u"1" || s == u"s" || s == u"y" || s == u".t.";
        } else {
            on = value.toBool();
        }
        return on ? QStringLiteral("Sim") : QStringLiteral("Não");
    }
    case Column::Kind::Date: {
        // Only the first ten characters of a text are read, so a time after the yyyy-MM-dd part
        // doesn't spoil the date; an unreadable date prints blank.
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate()
                                                           : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    }
    return value.toString();
}

QStringList ReportLayout::standardHeading(const BandContext &ctx)
{
    const int w = ctx.format.width;
    return {
        spread(QStringLiteral("FATURAMENTO"),
               QStringLiteral("Página %1 de %2").arg(ctx.pageNumber).arg(ctx.pageCount), w),
        spread(QString(), ctx.date.toString(QStringLiteral("dd/MM/yyyy")), w),
        centred(ctx.title, w),
        QString(w, u'='),
    };
}

QString ReportLayout::columnLine(const QList<Column> &columns, int width, const Row *row)
{
    QString line;
    for (const Column &c : columns) {
        if (!line.isEmpty())
            line += u' ';
        QString cell;
        if (!row)
            cell = c.heading;
        else if (c.text)
            cell = c.text(*row);
        else
            cell = formatValue(row->value(c.field), c.kind, c.decimals);
        // Alignment follows the kind, for headings and `text` overrides too, so a Number heading
        // stands over its figures.
        line += c.kind == Column::Kind::Number ? fitRight(cell, c.width) : fitLeft(cell, c.width);
    }
    Q_UNUSED(width) // a line wider than the page wraps when its band is laid out
    return line;
}

namespace {

QString trimRight(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// Fills page bodies; blocks that fit are kept together.
class Paginator
{
public:
    // One empty page from the start lets used and add take the last body unchecked.
    explicit Paginator(int capacity) : capacity_(capacity) { bodies_.append(QStringList()); }

    // `keepWithNext` lines of what follows must fit on the same page as this block.
    void add(const QStringList &block, int keepWithNext = 0)
    {
        if (block.isEmpty())
            return;
        const int need = int(block.size()) + keepWithNext;
        // Moves to a new page only if the block can fit on one; a taller block starts where it is
        // and is split by the loop below. With capacity 50 and 48 lines used, a 2-line block
        // keeping 1 more needs 3 and starts a new page.
        if (!bodies_.last().isEmpty() && need <= capacity_ && used() + need > capacity_)
            bodies_.append(QStringList());
        for (const QString &line : block) {
            if (used() >= capacity_)
                bodies_.append(QStringList());
            bodies_.last().append(line);
        }
    }

    QList<QStringList> bodies() const { return bodies_; }

private:
    int used() const { return int(bodies_.last().size()); }

    int capacity_;
    QList<QStringList> bodies_;
};

} // namespace

ReportPages ReportLayout::layOut(const Dataset &data, QDate date) const
{
    BandContext base;
    base.data = &data;
    base.title = title;
    base.date = date;
    base.format = format;

    // Every band's text is wrapped to the page width: what does not fit goes on below.
    auto run = [this](const Band &band, const BandContext &ctx) {
        return band ? wrapToWidth(band(ctx), format.width) : QStringList();
    };
    auto header = [&](int page, int count) {
        BandContext ctx = base;
        ctx.pageNumber = page;
        ctx.pageCount = count;
        if (pageHeader)
            return wrapToWidth(pageHeader(ctx), format.width);
        QStringList lines = standardHeading(ctx);
        const QStringList heads = columnHeading.isEmpty() && !columns.isEmpty()
                                      ? QStringList{columnLine(nullptr)}
                                      : columnHeading;
        if (!heads.isEmpty()) {
            lines += wrapToWidth(heads, format.width);
            lines.append(QString(format.width, u'-'));
        }
        return lines;
    };
    auto footer = [&](int page, int count) {
        BandContext ctx = base;
        ctx.pageNumber = page;
        ctx.pageCount = count;
        return run(pageFooter, ctx);
    };

    // Header and footer heights are measured once; their text is filled in when the page
    // count is known.
    const int headerLines = int(header(1, 1).size());
    const int footerLines = int(footer(1, 1).size());
    const int capacity = format.lines - headerLines - footerLines;
    if (capacity < 1)
        throw std::invalid_argument("report page too short for its header and footer");

    Paginator pag(capacity);
    const QList<Row> &rows = data.rows;
    auto detailLines = [&](const Row &row) {
        BandContext ctx = base;
        ctx.row = &row;
        return wrapToWidth(detail ? detail(ctx) : QStringList{columnLine(&row)}, format.width);
    };

    // Holds pointers into data.rows, which stays unchanged while the pages are built.
    QList<const Row *> group;
    auto closeGroup = [&] {
        if (group.isEmpty())
            return;
        BandContext ctx = base;
        ctx.row = group.last();
        ctx.groupRows = group;
        pag.add(run(groupFooter, ctx));
        group.clear();
    };

    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        const QStringList body = detailLines(row);
        const bool grouped = !groupField.isEmpty();
        // Only neighbouring rows are compared, so one group per value needs data sorted by
        // groupField: values A, A, B, A make three groups. The old group's footer is added before
        // the next header.
        if (grouped && (i == 0 || rows.at(i - 1).value(groupField) != row.value(groupField))) {
            closeGroup();
            BandContext ctx = base;
            ctx.row = &row;
            // A group header never stands alone at the foot of a page.
            pag.add(run(groupHeader, ctx), int(body.size()));
        }
        pag.add(body);
        if (grouped)
            group.append(&row);
    }
    closeGroup();
    // The summary sees neither a row nor a page number, as base leaves both unset.
    pag.add(run(summary, base));

    ReportPages out;
    out.title = title;
    out.format = format;
    const QList<QStringList> bodies = pag.bodies();
    const int count = int(bodies.size());
    for (int p = 0; p < count; ++p) {
        QStringList lines = header(p + 1, count);
        lines += bodies.at(p);
        const QStringList foot = footer(p + 1, count);
        // Empty lines push the footer to the foot of the page; without a footer the page keeps
        // only the lines it has.
        if (!foot.isEmpty()) {
            while (lines.size() < format.lines - foot.size())
                lines.append(QString());
            lines += foot;
        }
        for (QString &l : lines)
            l = trimRight(l.left(format.width));
        out.pages.append(lines);
    }
    return out;
}

} // namespace fat::reports
