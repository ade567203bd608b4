#pragma once

#include "ui/GlyphImages.h"

class QColor;
class QPainter;
class QRect;

namespace tellaby {

class LineSession;
struct GridDrawState;

// Paints one cell of the grid from the line session: the background, a rule under a lead
// end or six end, the path piece (the treble's in fuchsia, a handbell pair's second bell's in
// blue), a mistake in red, the marks of a touch's calls, the rows outside the span greyed, and the
// focus, at any cell size. Nothing is allocated.
class CellPainter {
public:
    CellPainter();

    // The side of the cells painted: the glyphs are made again for it, and the rules,
    // marks and words scale with it.
    void setCellSize(int size);

    void paint(QPainter& painter, const LineSession& session, int col, int row, const QRect& rect,
               const GridDrawState& state, const QColor& background) const;

private:
    void paintCalls(QPainter& painter, const LineSession& session, int col, int row,
                    const QRect& rect) const;

    GlyphImages m_trebleGlyphs;
    GlyphImages m_bellGlyphs;
    GlyphImages m_secondGlyphs; // a handbell pair's second bell
    int m_cellSize = GlyphSize;
};

} // namespace tellaby
