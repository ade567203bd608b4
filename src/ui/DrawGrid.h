#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QTimer>
#include <stdexcept>

class QPainter;

namespace tellaby {

// Raised when Col or Row is set to a cell outside the grid.
class InvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flags handed to the draw-cell event.
struct GridDrawState {
    bool selected = false; // the cell is the current cell
    bool focused = false;  // the current cell, and the grid is its window's focus widget
    bool fixed = false;    // a fixed cell: this grid has none
};

// A grid of equal cells that paints nothing inside them itself: a subclass draws every
// cell, the header and the margin in the handlers below. It keeps one current cell (Col,
// Row), calls selectCell before every change of it, whatever causes the change, and
// scrolls vertically only. It knows nothing of what its cells mean.
class DrawGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DrawGrid(QWidget* parent = nullptr);
    ~DrawGrid() override;

    static constexpr int DefaultColWidth = 32;
    static constexpr int DefaultRowHeight = 32;
    static constexpr int GridLineWidth = 1;
    // Silver: the colour of the lines between cells.
    static QColor gridLineColor() { return QColor(192, 192, 192); }

    // The current cell. Setting the present value does nothing; any other value
    // raises the select-cell event, then moves the cursor, scrolls it into view and
    // repaints the old and the new cell. A value outside the grid throws
    // InvalidGridOperation("Grid index out of range") before any event.
    int col() const { return m_col; }
    void setCol(int value);
    int row() const { return m_row; }
    void setRow(int value);

    // Shrinking a count below the cursor moves the cursor to the last column or row
    // through the select-cell event; the cursor cannot stay outside the grid, so this
    // move happens even if the handler refuses it. Setting the present value does
    // nothing, and a count below 1 is taken as 1: the grid always has a current cell.
    int colCount() const { return m_colCount; }
    void setColCount(int value);
    int rowCount() const { return m_rowCount; }
    void setRowCount(int value);

    // The first visible row; setting it scrolls the view without moving the cursor.
    int topRow() const;
    void setTopRow(int value);
    // The number of fully visible rows from TopRow: rows whose pixels all lie in the
    // viewport, at most RowCount - TopRow.
    int visibleRowCount() const;

    // The cell's rectangle in viewport coordinates, wherever it is scrolled to; an
    // empty rectangle for a cell outside the grid.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point, or false when the point is on no cell.
    bool mouseToCell(const QPoint& pos, int& col, int& row) const;

    // The cursor is marked even while another control has the focus (as while a line is
    // being followed); otherwise only while the grid has it.
    void setCursorAlwaysShown(bool shown);

    // Schedule a repaint of one cell, or repaint the whole grid at once.
    void invalidateCell(int col, int row);
    void repaint();

    // The side of every cell in pixels (DefaultColWidth unless zoomed); the grid lines stay
    // one pixel. Setting it keeps the cursor in view and repaints.
    int cellSize() const { return m_cellSize; }
    void setCellSize(int value);

    // The bands beside the cells, 0 (the default) for none. They do not scroll sideways;
    // the margin scrolls with the rows.
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int value);
    int marginWidth() const { return m_marginWidth; }
    void setMarginWidth(int value);
    // Repaint the header or the margin, for what they show changed.
    void updateHeader();
    void updateMargin();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The grid's handlers, for a subclass; the defaults draw nothing, allow every move and
    // leave every key to the grid.
    // Before the current cell moves to (Col, Row); the move happens only on true.
    virtual bool selectCell(int col, int row);
    // Paints one cell. Rect is the cell's square in viewport coordinates
    // (rect.left() + rect.width() is the x of the grid line to its right).
    virtual void drawCell(QPainter& painter, int col, int row, const QRect& rect,
                          GridDrawState state);
    // Paints one column's header above the cells, or one row's margin to their left. Rect
    // is in the band's own coordinates: a column's width and the header's height, or the
    // margin's width and a row's height, lined up with the cells.
    virtual void drawHeader(QPainter& painter, int col, const QRect& rect);
    virtual void drawMargin(QPainter& painter, int row, const QRect& rect);
    // A key pressed, before the grid's own keys: true when the subclass used it, and the
    // grid then leaves it alone. Key is a Qt::Key code.
    virtual bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The character a key press typed, after keyDown.
    virtual void keyTyped(QChar character, Qt::KeyboardModifiers modifiers);
    // A key released (not the release Qt sends before each auto-repeated press); true when
    // the subclass used it.
    virtual bool keyUp(int key, Qt::KeyboardModifiers modifiers);
    // A mouse button released on the grid; Pos is in viewport coordinates.
    virtual void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPoint& pos);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Distance from one cell to the next: the cell and the grid line after it.
    int pitch() const { return m_cellSize + GridLineWidth; }
    static constexpr int ScrollInterval = 60; // ms between steps of a drag past the cells
    static constexpr int WheelNotch = 120;    // angleDelta units of one wheel notch

    // Asks selectCell about (Col, Row) and, when allowed, moves the cursor there; true when
    // the cursor moved.
    bool moveCursor(int col, int row);
    bool handleGridKey(int key, Qt::KeyboardModifiers modifiers);
    void scrollIntoView(int row);
    void updateScrollBar();
    int maxTopRow() const;
    // Rows and columns whose cells fit wholly in the viewport, whatever the counts.
    int rowsThatFit() const;
    int colsThatFit() const;
    bool isCell(int col, int row) const;
    void scrollTimerTick();
    void stopSelecting();
    void placeBands();
    void paintHeader(QPainter& painter, const QRect& dirty);
    void paintMargin(QPainter& painter, const QRect& dirty);

    int m_col = 0;
    int m_row = 0;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_cellSize = DefaultColWidth;
    bool m_cursorAlwaysShown = false;

    QTimer* m_scrollTimer = nullptr;
    bool m_selecting = false; // the left button went down on a cell and is still held
    QPoint m_dragPos;         // the pointer's last position while selecting
    int m_dragCol = -1;       // the cell the pointer was last in while selecting, or -1
    int m_dragRow = -1;
    int m_wheelDelta = 0; // wheel rotation not yet turned into whole notches
    int m_headerHeight = 0;
    int m_marginWidth = 0;
    QWidget* m_header = nullptr;
    QWidget* m_margin = nullptr;
};

} // namespace tellaby
