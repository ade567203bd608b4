#include "ui/CellPainter.h"

#include "session/LineSession.h"
#include "ui/DrawGrid.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>

namespace tellaby {

namespace {

const QColor Fuchsia(255, 0, 255);
const QColor LeadEndColour(0, 0, 0);
const QColor MistakeColour(255, 0, 0);
// A handbell pair's second bell: blue beside the first's black, clear of the mistake red.
const QColor SecondBellColour(0, 90, 220);
const QColor ContextShade(0, 0, 0, 36);
const QColor BobColour(0, 90, 230);
const QColor SingleColour(0, 140, 0);

// The platform's focus rectangle: a dotted outline along the rectangle's inner edge,
// drawn by inverting every other pixel.
void drawFocusRect(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // All the dots in one call: a call per dot cost more than drawing the rest of the cell.
    QVarLengthArray<QPoint, 4 * (DrawGrid::DefaultColWidth + DrawGrid::DefaultRowHeight)> dots;
    for (int x = l; x <= r; x += 2) {
        dots.append(QPoint(x, t));
        dots.append(QPoint(x, b));
    }
    for (int y = t + 2; y < b; y += 2) {
        dots.append(QPoint(l, y));
        dots.append(QPoint(r, y));
    }
    painter.drawPoints(dots.constData(), int(dots.size()));
    painter.restore();
}

// Pixels at actual size, at the cell size painted.
int scaled(int pixels, int cellSize)
{
    return std::max(1, (pixels * cellSize + GlyphSize / 2) / GlyphSize);
}

} // namespace

CellPainter::CellPainter()
    : m_trebleGlyphs(makeGlyphImages(Fuchsia)), m_bellGlyphs(makeGlyphImages(QColor(0, 0, 0))),
      m_secondGlyphs(makeGlyphImages(SecondBellColour))
{
}

void CellPainter::setCellSize(int size)
{
    if (size == m_cellSize)
        return;
    m_cellSize = size;
    m_trebleGlyphs = makeGlyphImages(Fuchsia, size);
    m_bellGlyphs = makeGlyphImages(QColor(0, 0, 0), size);
    m_secondGlyphs = makeGlyphImages(SecondBellColour, size);
}

void CellPainter::paint(QPainter& painter, const LineSession& session, int col, int row,
                        const QRect& rect, const GridDrawState& state,
                        const QColor& background) const
{
    painter.fillRect(rect, background);
    const Trace& trace = session.trace();
    const Cell c{col, row};
    if (trace.contains(c)) {
        // A black rule along the bottom edge under a lead end or a six end, over the grid
        // line below the cell and as far as the grid line to its right.
        if (session.ruleUnder(row)) {
            const int inside = scaled(1, m_cellSize);
            painter.fillRect(QRect(rect.left(), rect.top() + rect.height() - inside,
                                   rect.width() + 1, inside + 1),
                             LeadEndColour);
        }
        const int code = trace.pieceAt(c);
        if (trace.isShown(c) && code > 0 && code < GlyphCount) {
            const int bell = trace.bellAt(c);
            const GlyphImages& glyphs = bell == trace.secondBell() ? m_secondGlyphs
                                        : bell == 1                ? m_trebleGlyphs
                                                                   : m_bellGlyphs;
            painter.drawImage(rect.topLeft(), glyphs[static_cast<std::size_t>(code)]);
        }
        if (trace.isMistake(c))
            painter.fillRect(rect, MistakeColour);
        if (session.isTouch())
            paintCalls(painter, session, col, row, rect);
        // Rows outside the part being traced are greyed.
        if (trace.isContext(row))
            painter.fillRect(rect.adjusted(0, 0, 1, 1), ContextShade);
    }
    if (state.focused)
        drawFocusRect(painter, rect);
}

void CellPainter::paintCalls(QPainter& painter, const LineSession& session, int col, int row,
                             const QRect& rect) const
{
    const CallKind effect = session.callTakingEffectAt(row);
    if (effect != CallKind::Plain) {
        // Where the call takes effect: the lead end, in the call's colour, solid for a bob
        // and dashed for a single.
        const QColor colour = effect == CallKind::Single ? SingleColour : BobColour;
        // Within the cell and its grid line: the row below paints nothing of it.
        const int inside = scaled(3, m_cellSize);
        const QRect line(rect.left(), rect.top() + rect.height() - inside, rect.width() + 1,
                         inside + 1);
        if (effect == CallKind::Bob) {
            painter.fillRect(line, colour);
        } else {
            const int dash = scaled(5, m_cellSize);
            for (int x = line.left(); x < line.right(); x += scaled(8, m_cellSize))
                painter.fillRect(
                    QRect(x, line.top(), std::min(dash, line.right() - x), line.height()), colour);
        }
    }
    // The conductor's words, right-aligned across the row: each cell paints its own slice,
    // so a cell repainted alone shows the same.
    QString words;
    QColor colour;
    if (const CallKind called = session.callCalledAt(row); called != CallKind::Plain) {
        words = called == CallKind::Single ? QStringLiteral("Single!") : QStringLiteral("Bob!");
        colour = called == CallKind::Single ? SingleColour : BobColour;
    } else if (row == session.trace().changes()) {
        words = QStringLiteral("That's all");
        colour = QColor(90, 90, 90);
    }
    if (words.isEmpty())
        return;
    const int pitch = rect.width() + DrawGrid::GridLineWidth;
    const int rowLeft = rect.left() - col * pitch;
    const QRect rowRect(rowLeft, rect.top(),
                        session.trace().bells() * pitch - scaled(3, m_cellSize), rect.height());
    painter.save();
    painter.setClipRect(rect);
    QFont font = painter.font();
    font.setPixelSize(scaled(10, m_cellSize));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rowRect, Qt::AlignRight | Qt::AlignVCenter, words);
    painter.restore();
}

} // namespace tellaby
