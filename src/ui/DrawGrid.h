#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QTimer>
#include <functional>
#include <stdexcept>

class QPainter;

namespace tellaby {

// Raised when Col or Row is set to a cell outside the grid.
class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flags handed to the draw-cell event.
struct TGridDrawState {
    bool Selected = false; // the cell is the current cell
    bool Focused = false;  // the current cell, and the grid is its window's focus widget
    bool Fixed = false;    // a fixed cell: this grid has none
};

// A grid of equal cells that paints nothing inside them itself: every cell is drawn
// by the draw-cell event. It keeps one current cell (Col, Row), raises the
// select-cell event before every change of it, whatever causes the change, and
// scrolls vertically only. It knows nothing of what its cells mean.
class TDrawGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Raised before the current cell moves to (ACol, ARow); CanSelect arrives true,
    // and the move happens only if it is still true afterwards.
    using TSelectCellEvent =
        std::function<void(TDrawGrid* Sender, int ACol, int ARow, bool& CanSelect)>;
    // Paint one cell. Rect is the cell's 32 x 32 rectangle in viewport coordinates
    // (Rect.left() + Rect.width() is the x of the grid line to its right).
    using TDrawCellEvent =
        std::function<void(TDrawGrid* Sender, int ACol, int ARow, const QRect& Rect,
                           TGridDrawState State, QPainter& Canvas)>;
    // Key is a Qt::Key code; a key-down handler that sets it to 0 stops the grid
    // from handling the key itself.
    using TKeyEvent = std::function<void(TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    // The typed character of a key press, with the modifiers held; raised after the
    // key-down event.
    using TKeyPressEvent =
        std::function<void(TDrawGrid* Sender, QChar& Key, Qt::KeyboardModifiers Shift)>;
    // A mouse button released on the grid; X and Y are viewport coordinates.
    using TMouseEvent = std::function<void(TDrawGrid* Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TDrawGrid(QWidget* Parent = nullptr);
    ~TDrawGrid() override;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseUp;

    static constexpr int DefaultColWidth = 32;
    static constexpr int DefaultRowHeight = 32;
    static constexpr int GridLineWidth = 1;
    // Silver: the colour of the lines between cells.
    static QColor GridLineColor() { return QColor(192, 192, 192); }

    // The current cell. Setting the present value does nothing; any other value
    // raises the select-cell event, then moves the cursor, scrolls it into view and
    // repaints the old and the new cell. A value outside the grid throws
    // EInvalidGridOperation("Grid index out of range") before any event.
    int Col() const { return FCol; }
    void SetCol(int Value);
    int Row() const { return FRow; }
    void SetRow(int Value);

    // Shrinking a count below the cursor moves the cursor to the last column or row
    // through the select-cell event; the cursor cannot stay outside the grid, so this
    // move happens even if the handler refuses it. Setting the present value does
    // nothing, and a count below 1 is taken as 1: the grid always has a current cell.
    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);

    // The first visible row; setting it scrolls the view without moving the cursor.
    int TopRow() const;
    void SetTopRow(int Value);
    // The number of fully visible rows from TopRow: rows whose 32 pixels all lie in the
    // viewport, at most RowCount - TopRow.
    int VisibleRowCount() const;

    // The cell's rectangle in viewport coordinates, wherever it is scrolled to; an
    // empty rectangle for a cell outside the grid.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point, or false when the point is on no cell.
    bool MouseToCell(const QPoint& Pos, int& ACol, int& ARow) const;

    // Schedule a repaint of one cell, or repaint the whole grid at once.
    void InvalidateCell(int ACol, int ARow);
    void Repaint();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;

private:
    // Distance from one cell to the next: the cell and the grid line after it.
    static constexpr int ColPitch = DefaultColWidth + GridLineWidth;
    static constexpr int RowPitch = DefaultRowHeight + GridLineWidth;
    static constexpr int ScrollInterval = 60; // ms between steps of a drag past the cells
    static constexpr int WheelNotch = 120;    // angleDelta units of one wheel notch

    // Raise the select-cell event for (ACol, ARow) and, when allowed, move the cursor
    // there; true when the cursor moved.
    bool MoveCursor(int ACol, int ARow);
    bool HandleGridKey(int Key, Qt::KeyboardModifiers Shift);
    void ScrollIntoView(int ARow);
    void UpdateScrollBar();
    int MaxTopRow() const;
    // Rows and columns whose cells fit wholly in the viewport, whatever the counts.
    int RowsThatFit() const;
    int ColsThatFit() const;
    bool IsCell(int ACol, int ARow) const;
    void ScrollTimerTick();
    void StopSelecting();

    int FCol = 0;
    int FRow = 0;
    int FColCount = 5;
    int FRowCount = 5;

    QTimer* FScrollTimer = nullptr;
    bool FSelecting = false; // the left button went down on a cell and is still held
    QPoint FDragPos;         // the pointer's last position while selecting
    int FDragCol = -1;       // the cell the pointer was last in while selecting, or -1
    int FDragRow = -1;
    int FWheelDelta = 0; // wheel rotation not yet turned into whole notches
};

} // namespace tellaby
