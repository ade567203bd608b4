/*
 * Lays a bell's line out as a diagram over pages of a fixed size, and paints it page by page. The
 * constructor fixes the lead length and the column gap. It then asks fitFor for a fit at each cell
 * size from MaxCell down, keeps the best, and hands it to place. place turns that fit into
 * columns, each with its page, its rows and its rectangles in page points. Painting reads only
 * that stored layout: paintPage scales a page into the target and draws the heading, then
 * paintColumn draws each of the page's columns, with paintBellLine for the lines.
 */
#include "diagram/DiagramLayout.h"

#include "engine/PlaceNotation.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tellaby {

namespace {

constexpr double TitleSize = 15.0;
constexpr double SubtitleSize = 9.0;
// Title line, subtitle line and a 12-point space under them: 21 + 13.5 + 12 = 46.5 points kept
// above the first band.
constexpr double HeadingHeight = TitleSize * 1.4 + SubtitleSize * 1.5 + 12.0;
constexpr double FooterHeight = 16.0;
// Cells are tried from MaxCell down in steps of this: 29 sizes from 12 to 5, or 17 from 12 to 8.
constexpr double CellStep = 0.25;

const QColor Ink(0x22, 0x22, 0x22);
const QColor Guide(0xdc, 0xdc, 0xdc);
const QColor Rule(0x55, 0x55, 0x55);
const QColor Figures(0x66, 0x66, 0x66);
const QColor OtherBells(0xa0, 0xa0, 0xa0);

// The sizes that follow the cell size, in points.
double labelSize(double cell)
{
    // Labels follow the cell but stay between 7 and 9 points: a 10-point cell gives 9, a 5-point
    // cell 7.
    return std::clamp(cell * 0.9, 7.0, 9.0);
}
double labelHeight(double cell)
{
    return labelSize(cell) * 1.5;
}
// Wide: room for a call's words after its mark and a six's kind before the next column.
double columnGap(double cell, bool wide)
{
    // A 10-point cell gives 65 points wide or 20 narrow; below about 9.5 points (wide) or 7 points
    // (narrow) the floor holds.
    return wide ? std::max(6.5 * cell, 62.0) : std::max(2.0 * cell, 14.0);
}
double bandGap(double cell)
{
    return std::max(1.5 * cell, 12.0);
}

// A font of Size page points on the painter's device, whatever its resolution: the painter
// is scaled from page points to device units, so the size is given in device-independent
// units that the scale then enlarges.
QFont fontOf(const QPainter& painter, double size, bool bold = false)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QStringLiteral("Sans Serif"));
    // Without a device, 72 is taken and the size is kept as given. On a 96-dpi device a 9-point
    // size becomes 6.75, which Qt draws as 9 device units before the painter's scale.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(size * 72.0 / std::max(1, dpi));
    font.setBold(bold);
    return font;
}

int ceilDiv(long long a, long long b)
{
    // Rounds a division of positive numbers up: ceilDiv(16, 9) is 2, and ceilDiv(7, 15) is 1.
    return static_cast<int>((a + b - 1) / b);
}

} // namespace

DiagramLayout::DiagramLayout(const DiagramLine& line, const DiagramOptions& options,
                             QSizeF pageSizePoints)
    : m_line(line), m_options(options), m_pageSize(pageSizePoints)
{
    // The guard against a zero lead length also keeps the % and / in fitFor and place from
    // dividing by zero.
    const int changes = std::max(0, m_line.rows.changes);
    // A principle without sixes has no leads to set side by side: its line runs on whole.
    m_leadLength =
        m_line.leadLength > 0 && !m_line.noDivisions ? m_line.leadLength : std::max(1, changes);
    // One six end, or one call with words, makes every gap wide, so each cell size is judged with
    // the gap it will be drawn with.
    m_wideGap = !m_line.sixEnds.empty() ||
                std::any_of(m_line.calls.begin(), m_line.calls.end(),
                            [](const DiagramCall& call) { return !call.words.isEmpty(); });
    // Fewest pages first, then the largest cells (the cells are tried largest first, and a
    // smaller one is taken only for fewer pages).
    Fit best;
    // INT_MAX marks a size that does not fit (fitFor returns it for such sizes), so any real fit
    // replaces it.
    best.pages = INT_MAX;
    // Figures in a cell must stay readable: with them the cells are larger, at the cost of
    // pages.
    const double smallest = m_options.numbers ? MinNumbersCell : MinCell;
    // The tolerance keeps the smallest size in the loop despite rounding. Because the test below
    // is a strict <, a tie keeps the larger cell found first.
    for (double cell = MaxCell; cell >= smallest - 1e-9; cell -= CellStep) {
        const Fit fit = fitFor(cell);
        if (fit.pages < best.pages) {
            best = fit;
            m_cell = cell;
        }
    }
    if (best.pages == INT_MAX) {
        // A page too small for even the smallest cells: one column of two rows a page, over
        // its edges, rather than nothing.
        m_cell = smallest;
        // place reads only the rows, columns and bands of a fit. Rows of min(2, changes + 1) give
        // one change per column, or rounds alone when there are no changes.
        best = {0, 1, std::min(2, changes + 1), 1, 1};
    }
    place(best);
}

DiagramLayout::Fit DiagramLayout::fitFor(double cell) const
{
    Fit fit;
    fit.pages = INT_MAX;
    const int stage = std::max(1, m_line.stage);
    const int changes = std::max(0, m_line.rows.changes);
    const double width = m_pageSize.width() - 2 * Margin;
    const double height = m_pageSize.height() - 2 * Margin - HeadingHeight - FooterHeight;
    const double label = labelHeight(cell);
    // How many cells fit under the label. On an A4 page (595 by 842 points) 707.5 points are left,
    // so a 10-point cell gives floor(694 / 10) = 69. With fewer than two rows no change can be
    // shown, and the size fails.
    const int maxRows = static_cast<int>(std::floor((height - label) / cell + 1e-9));
    if (maxRows < 2)
        return fit;
    // A column holds a lead and the next lead head (17 rows for a 16-change lead), fewer if the
    // page is shorter, and no more than the line's changes plus one.
    const int rows = std::min(std::min(m_leadLength, changes) + 1, maxRows);
    const double gap = columnGap(cell, m_wideGap);
    // n columns need n * stage * cell + (n - 1) * gap of width, so n = floor((width + gap) /
    // (stage * cell + gap)). For Major at 10 points on A4 that is floor(543 / 100) = 5.
    const int columns = static_cast<int>(std::floor((width + gap) / (stage * cell + gap) + 1e-9));
    if (columns < 1)
        return fit;
    const double band = label + rows * cell;
    // The same count for bands, each a label, its rows and a band gap. On A4 at 10 points:
    // floor(722.5 / 198.5) = 3.
    const int bands = std::max(
        1, static_cast<int>(std::floor((height + bandGap(cell)) / (band + bandGap(cell)) + 1e-9)));
    // Full leads, then what is left of a course or touch that ends inside a lead.
    long long segments = 1;
    if (changes > 0) {
        // Each column moves on rows - 1 changes, because its foot row is repeated at the next
        // column's top. With a chunk of 9, a 16-change lead takes ceilDiv(16, 9) = 2 columns.
        const int chunk = rows - 1;
        const int leads = changes / m_leadLength;
        const int rest = changes % m_leadLength;
        segments = static_cast<long long>(leads) * ceilDiv(m_leadLength, chunk) +
                   (rest > 0 ? ceilDiv(rest, chunk) : 0);
    }
    fit.segments = segments;
    fit.rowsPerColumn = rows;
    fit.columnsPerBand = columns;
    fit.bandsPerPage = bands;
    // Plain Bob Major on A4 at 10 points: 7 columns, 15 a page, one page.
    fit.pages = ceilDiv(segments, static_cast<long long>(columns) * bands);
    return fit;
}

void DiagramLayout::place(const Fit& fit)
{
    m_columns.clear();
    const int stage = std::max(1, m_line.stage);
    const int changes = std::max(0, m_line.rows.changes);
    const double label = labelHeight(m_cell);
    const double gap = columnGap(m_cell, m_wideGap);
    const double columnWidth = stage * m_cell;
    const double bandHeight = label + fit.rowsPerColumn * m_cell + bandGap(m_cell);
    // At least one, so that the span loop always moves on.
    const int chunk = std::max(1, fit.rowsPerColumn - 1);

    std::vector<std::pair<int, int>> spans; // first and last row of each column
    // Rounds alone still gets a column, of one row.
    if (changes == 0)
        spans.emplace_back(0, 0);
    // A column never crosses a lead head. For 16-change leads with a chunk of 9, the spans are
    // 0-9, 9-16, 16-25, 25-32, and so on, each sharing its last row with the next.
    for (int leadStart = 0; leadStart < changes; leadStart += m_leadLength) {
        const int leadEnd = std::min(changes, leadStart + m_leadLength);
        for (int first = leadStart; first < leadEnd; first += chunk)
            spans.emplace_back(first, std::min(leadEnd, first + chunk));
    }
    const int perPage = fit.columnsPerBand * fit.bandsPerPage;
    // The columns are centred across the page, as wide as the widest band.
    const int across = std::min<int>(fit.columnsPerBand, static_cast<int>(spans.size()));
    const double used = across * columnWidth + (across - 1) * gap;
    const double left = Margin + std::max(0.0, (m_pageSize.width() - 2 * Margin - used) / 2);
    const double top = Margin + HeadingHeight;

    m_columns.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int index = static_cast<int>(i);
        // With 15 columns a page and 5 a band, column 7 lands on page 0, third from the left, in
        // the second band.
        const int onPage = index % perPage;
        DiagramColumn c;
        c.page = index / perPage;
        c.firstRow = spans[i].first;
        c.lastRow = spans[i].second;
        // Only a column that starts at a lead head gets a place bell; columnLabel writes nothing
        // for the 0 left on the others.
        if (c.firstRow % m_leadLength == 0)
            c.placeBell = m_line.rows.placeOf(c.firstRow, m_line.workingBell);
        const double x = left + (onPage % fit.columnsPerBand) * (columnWidth + gap);
        const double y = top + (onPage / fit.columnsPerBand) * bandHeight;
        // The label spans half a gap on each side of the column, so a name wider than the column
        // still has room.
        c.label = QRectF(x - gap / 2, y, columnWidth + gap, label);
        // The height counts both end rows, the shared foot row included.
        c.cells = QRectF(x, y + label, columnWidth, (c.lastRow - c.firstRow + 1) * m_cell);
        m_columns.push_back(c);
    }
    // Pages are numbered in column order, so the last column's page gives the count.
    m_pages = m_columns.empty() ? 1 : m_columns.back().page + 1;
}

QPointF DiagramLayout::cellCentre(const DiagramColumn& column, int row, int place) const
{
    // Place and row are both counted from the cell's middle: place 1 in the top row is half a cell
    // in from the left and half a cell down.
    return {column.cells.left() + (place - 0.5) * m_cell,
            column.cells.top() + (row - column.firstRow + 0.5) * m_cell};
}

QString DiagramLayout::columnLabel(const DiagramColumn& column) const
{
    if (column.placeBell <= 0 || !m_line.sixEnds.empty() || m_line.noDivisions)
        return {};
    // When the method's hunt places are known, the lead is a hunt bell's if bit placeBell - 1 is
    // set (place 3 tests bit 2). Otherwise the line-wide huntBell decides for every lead.
    const bool hunt = m_line.huntPlaces != 0
                          ? (m_line.huntPlaces >> (column.placeBell - 1) & 1U) != 0
                          : m_line.huntBell;
    if (!hunt)
        return QString::fromStdString(placeName(column.placeBell));
    return column.placeBell == 1 ? QStringLiteral("treble's path") : QStringLiteral("hunt bell");
}

QRectF DiagramLayout::callMarkRect(const DiagramColumn& column, int leadEndRow) const
{
    // The rule's height, as paintColumn draws it: the foot of leadEndRow's cell. The box starts
    // 0.4 cell right of the column, is centred on that rule, and is half a narrow gap wide.
    const double rule = column.cells.top() + (leadEndRow - column.firstRow + 1) * m_cell;
    const double height = labelHeight(m_cell);
    return {column.cells.right() + m_cell * 0.4, rule - height / 2, columnGap(m_cell, false) * 0.5,
            height};
}

void DiagramLayout::paintPage(QPainter& painter, int page, const QRectF& target) const
{
    if (m_pageSize.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The smaller ratio keeps the page's aspect: a 595 by 842 page in a 1190 by 1000 target is
    // scaled by about 1.19, and the leftover width is split on both sides.
    const double scale =
        std::min(target.width() / m_pageSize.width(), target.height() / m_pageSize.height());
    painter.translate(target.center() -
                      QPointF(m_pageSize.width(), m_pageSize.height()) * scale / 2);
    painter.scale(scale, scale);
    // White paper under everything, so a transparent device or a preview shows the page, not its
    // background.
    painter.fillRect(QRectF(QPointF(0, 0), m_pageSize), Qt::white);

    paintHeading(painter, page);
    // The columns of a page lie together in page order: find the first by its page.
    const auto first = std::lower_bound(m_columns.begin(), m_columns.end(), page,
                                        [](const DiagramColumn& c, int p) { return c.page < p; });
    for (auto c = first; c != m_columns.end() && c->page == page; ++c)
        paintColumn(painter, *c);
    // Restoring puts back the caller's transform, pen, font and hints.
    painter.restore();
}

void DiagramLayout::paintHeading(QPainter& painter, int page) const
{
    const double width = m_pageSize.width() - 2 * Margin;
    painter.setPen(Ink);
    const QFont title = fontOf(painter, TitleSize, true);
    painter.setFont(title);
    const QRectF titleRect(Margin, Margin, width, TitleSize * 1.4);
    painter.drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(title, painter.device()).elidedText(m_line.title, Qt::ElideRight, width));

    // English digit grouping, whatever the system locale: 5040 changes are written 5,040.
    const QLocale english(QLocale::English);
    QString stage = QStringLiteral("%1 bells").arg(m_line.stage);
    const std::string_view name = stageName(m_line.stage);
    if (!name.empty())
        stage += QStringLiteral(" (%1)").arg(
            QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    const QString changes = english.toString(m_line.rows.changes);
    const QString what = m_line.touch.isEmpty()
                             ? QStringLiteral("plain course of %1 changes").arg(changes)
                             : QStringLiteral("touch %1: %2 changes").arg(m_line.touch, changes);
    const QString subtitle =
        QStringLiteral("%1 \u00b7 bell %2 \u00b7 %3").arg(stage).arg(m_line.workingBell).arg(what);
    const QFont small = fontOf(painter, SubtitleSize);
    painter.setFont(small);
    const QRectF subtitleRect(Margin, titleRect.bottom(), width, SubtitleSize * 1.5);
    painter.drawText(
        subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(small, painter.device()).elidedText(subtitle, Qt::ElideRight, width));

    // The footer appears only for a line of several pages. Its page number is 1-based, and it uses
    // the subtitle font still set on the painter.
    if (m_pages > 1) {
        painter.setPen(Rule);
        painter.drawText(
            QRectF(Margin, m_pageSize.height() - Margin - FooterHeight, width, FooterHeight),
            Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("page %1 of %2").arg(page + 1).arg(m_pages));
    }
}

void DiagramLayout::paintColumn(QPainter& painter, const DiagramColumn& column) const
{
    const int stage = m_line.stage;
    const int working = m_line.workingBell;
    const double s = m_cell;

    // Over each lead its place bell; a hunt bell has none, and a principle no leads.
    if (const QString label = columnLabel(column); !label.isEmpty()) {
        painter.setPen(Ink);
        painter.setFont(fontOf(painter, labelSize(s), true));
        painter.drawText(column.label, Qt::AlignHCenter | Qt::AlignBottom, label);
    }

    // Behind the lines: a light guide down each place, or the rows in figures.
    if (m_options.numbers) {
        painter.setPen(Figures);
        painter.setFont(fontOf(painter, s * 0.72));
        for (int row = column.firstRow; row <= column.lastRow; ++row) {
            for (int p = 1; p <= stage; ++p) {
                const int bell = m_line.rows.bellAt(row, p - 1);
                // The working bell's figures are never written, since its line runs through those
                // cells. The treble's figures are written only when the grid is on.
                if (bell == working || (bell == 1 && !m_options.grid))
                    continue;
                const QPointF c = cellCentre(column, row, p);
                painter.drawText(QRectF(c.x() - s / 2, c.y() - s / 2, s, s), Qt::AlignCenter,
                                 QString(QLatin1Char(placeSymbol(bell))));
            }
        }
    } else {
        // Without figures, each place gets a thin guide down the whole column, at least 0.25 point
        // wide.
        painter.setPen(QPen(Guide, std::max(0.25, s * 0.04)));
        for (int p = 1; p <= stage; ++p) {
            const double x = column.cells.left() + (p - 0.5) * s;
            painter.drawLine(QPointF(x, column.cells.top()), QPointF(x, column.cells.bottom()));
        }
    }

    // The lead-end rule, under the row the lead's last change starts from; a principle's
    // under its six ends, the kind of the six that follows before it.
    painter.setPen(QPen(Rule, std::max(0.5, s * 0.06)));
    // y is the foot of Row's cell, and the rule reaches 0.3 cell past each side of the column.
    const auto rule = [&](int row) {
        const double y = column.cells.top() + (row - column.firstRow + 1) * s;
        painter.drawLine(QPointF(column.cells.left() - s * 0.3, y),
                         QPointF(column.cells.right() + s * 0.3, y));
    };
    if (!m_line.sixEnds.empty()) {
        const QFont small = fontOf(painter, labelSize(s) * 0.85);
        for (const DiagramSixEnd& end : m_line.sixEnds) {
            // A six end on the foot row is skipped: its rule would lie below the cells, and the
            // next column, which starts with that row, draws it.
            if (end.row < column.firstRow || end.row >= column.lastRow)
                continue;
            // Set again on every six end, because the kind written after the previous rule left
            // the pen in the figures' colour.
            painter.setPen(QPen(Rule, std::max(0.5, s * 0.06)));
            rule(end.row);
            const QString kind = QString::fromUtf8(sixKindName(end.kind).data(),
                                                   static_cast<int>(sixKindName(end.kind).size()));
            // A six whose kind has no name gets its rule only.
            if (kind.isEmpty())
                continue;
            painter.setPen(Figures);
            painter.setFont(small);
            const double y = column.cells.top() + (end.row - column.firstRow + 1) * s;
            // The kind is written right-aligned in a 40-point box left of the column, on the row
            // below the rule, where the six it names begins.
            painter.drawText(QRectF(column.cells.left() - s * 0.5 - 40.0, y, 40.0, s),
                             Qt::AlignRight | Qt::AlignVCenter, kind);
        }
    } else if (!m_line.noDivisions) {
        // With 16-change leads, the rule goes under row 15 and above row 16, the next lead head.
        // The foot row is skipped, as for six ends.
        for (int row = column.firstRow; row < column.lastRow; ++row)
            if ((row + 1) % m_leadLength == 0)
                rule(row);
    }

    if (m_options.grid) {
        painter.setPen(
            QPen(OtherBells, std::max(0.3, s * 0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The grid starts at bell 2: the treble is drawn next in its own colour, and the working
        // bell last.
        for (int bell = 2; bell <= stage; ++bell)
            if (bell != working)
                paintBellLine(painter, column, bell);
    }
    // When the working bell is the treble, its own line is drawn once, in the working colour.
    if (working != 1) {
        painter.setPen(QPen(m_options.treble, std::max(0.75, s * 0.1), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        paintBellLine(painter, column, 1);
    }
    // Drawn last, so the working bell's line lies over the grid and the treble's.
    painter.setPen(
        QPen(m_options.line, std::max(1.2, s * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paintBellLine(painter, column, working);

    // Calls beside the lead ends they change: "-" for a bob, "s" for a single, and what the
    // call does to the working bell after it.
    painter.setPen(Ink);
    const QFont mark = fontOf(painter, labelSize(s) * 1.6, true);
    const QFont words = fontOf(painter, labelSize(s) * 0.85);
    for (const DiagramCall& call : m_line.calls) {
        // A call on the foot row is left to the next column, as the rules are.
        if (call.leadEndRow < column.firstRow || call.leadEndRow >= column.lastRow)
            continue;
        const QRectF where = callMarkRect(column, call.leadEndRow);
        // Any kind other than a single is marked as a bob.
        const QString symbol =
            call.kind == CallKind::Single ? QStringLiteral("s") : QStringLiteral("-");
        painter.setFont(mark);
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, symbol);
        if (!call.words.isEmpty()) {
            // After the mark as wide as it is drawn, and a space: an "s" is wider than a "-".
            const double after =
                QFontMetricsF(mark, painter.device()).horizontalAdvance(symbol) +
                QFontMetricsF(words, painter.device()).horizontalAdvance(QLatin1Char(' '));
            painter.setFont(words);
            // The words get a gap's width after the mark's box: a wide gap when any call has
            // words.
            painter.drawText(
                QRectF(where.left() + after, where.top(), columnGap(s, m_wideGap), where.height()),
                Qt::AlignLeft | Qt::AlignVCenter, call.words);
        }
    }
}

void DiagramLayout::paintBellLine(QPainter& painter, const DiagramColumn& column, int bell) const
{
    QPainterPath path;
    for (int row = column.firstRow; row <= column.lastRow; ++row) {
        // A place of 0 stops the drawing before anything is painted, so this column gets no line
        // for Bell.
        const int place = m_line.rows.placeOf(row, bell);
        if (place == 0)
            return;
        const QPointF c = cellCentre(column, row, place);
        if (row == column.firstRow)
            path.moveTo(c);
        else
            path.lineTo(c);
    }
    painter.drawPath(path);
}

} // namespace tellaby
