#pragma once

#include "ui/CellPainter.h"
#include "ui/DrawGrid.h"

#include <QFont>

namespace tellaby {

class LineSession;
struct Cell;
struct MoveEffects;

// The grid of the line being traced: it paints every cell, the place numbers above the
// columns and the place bells beside the rows from the line session, and turns the
// ringer's keys and clicks into moves the session checks. Left and Right run in and out,
// Up goes back to the last correct place, a digit goes to that place in the next row;
// with Shift or Ctrl held the grid's own keys move unchecked until the next move the grid
// makes itself.
class LineGrid : public DrawGrid {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 16;
    static constexpr int MarginWidth = 30;

    LineGrid(LineSession& session, QWidget* parent = nullptr);

    // Puts the cursor, unchecked, where the line just started starts, with a few rows of
    // the line above it in view, and repaints.
    void showStart();
    // While the ringer is on the line, the view follows the cursor.
    void centreRow();
    // Puts the cursor on Cell without checking a move (the bell being heard, or a blow
    // already checked), the view following it.
    void showCursorAt(Cell cell);
    // The cells, their glyphs, the place numbers and the place bells at Percent of their
    // actual size, drawn afresh at that size.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // Whether the next move of the cursor is checked: not after Shift or Ctrl.
    bool checksMoves() const { return !m_noCheck; }

signals:
    // A checked move: the session has checked the cell the cursor is moving to.
    void moved(const tellaby::MoveEffects& effects);

protected:
    bool selectCell(int col, int row) override;
    void drawCell(QPainter& painter, int col, int row, const QRect& rect,
                  GridDrawState state) override;
    void drawHeader(QPainter& painter, int col, const QRect& rect) override;
    void drawMargin(QPainter& painter, int row, const QRect& rect) override;
    bool keyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void keyTyped(QChar character, Qt::KeyboardModifiers modifiers) override;
    bool keyUp(int key, Qt::KeyboardModifiers modifiers) override;
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 const QPoint& pos) override;

private:
    // A cursor move made by the grid itself: only its target cell is checked.
    void programMove(Cell target);

    LineSession& m_session;
    CellPainter m_painter;
    bool m_noCheck = false;
    int m_zoom = 100;
    QFont m_actualFont; // the font at actual size, once zoomed
};

} // namespace tellaby
