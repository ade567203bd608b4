#include "DrawGrid.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace tellaby {

namespace {

// Division rounding towards minus infinity, so that a point above or left of the
// viewport falls in the row or column before the first one shown.
int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The grid's vertical scroll bar, drawn by the style like any other, with less work
// when the view scrolls, which it does at most moves once a line is under way:
// - a change of value repaints only the handle's old and new places, with a margin for
//   an outline the style draws just beyond them (the whole bar when either place is at
//   an end, where a style may draw the arrows differently);
// - the bar is painted in bands of at most PaintBand rows, each into an image of its own
//   height, then copied to the screen. Qt's raster engine hands every fill of 96 rows or
//   more to its thread pool and waits for it, which takes several times longer than
//   filling a bar this narrow; and a style may replace the painter's clip, but cannot
//   draw outside the image.
// While the pointer is on the bar or a button is down, QScrollBar paints it itself,
// with the hover and pressed states that only it knows.
class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override
    {
        const int old = m_value;
        m_value = value();
        if (change != SliderValueChange || atAnEnd(old) || atAnEnd(m_value)) {
            QScrollBar::sliderChange(change);
            return;
        }
        update((handleRect(old) | handleRect(m_value)).adjusted(0, -HandleMargin, 0, HandleMargin));
    }

    void paintEvent(QPaintEvent* event) override
    {
        const int step = wholePixelRows();
        if (step == 0 || underMouse() || isSliderDown() ||
            QGuiApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(event);
            return;
        }
        // As QScrollBar paints itself with no pointer on it and nothing pressed.
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const qreal ratio = devicePixelRatioF();
        const QRect dirty = event->rect();
        const int rows = PaintBand / step * step;
        QPainter painter(this); // clipped to the event's region
        // Every band starts on a whole device pixel, where the style's own painting of the
        // whole bar puts the same edges.
        for (int top = dirty.top() / step * step; top <= dirty.bottom(); top += rows) {
            const QRect band(0, top, width(), std::min(rows, height() - top));
            QImage layer(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(ratio);
            layer.fill(Qt::transparent);
            QPainter layerPainter(&layer);
            layerPainter.translate(-band.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &layerPainter, this);
            layerPainter.end();
            painter.drawImage(band.topLeft(), layer);
        }
    }

private:
    static constexpr int HandleMargin = 4;
    static constexpr int PaintBand = 88; // rows: below the 96 that Qt shares out

    bool atAnEnd(int value) const { return value <= minimum() || value >= maximum(); }

    // The fewest rows that make a whole number of device pixels: 1 at a whole-number
    // scale, 2 at 150 %; 0 when no small number does.
    int wholePixelRows() const
    {
        const qreal ratio = devicePixelRatioF();
        for (int rows = 1; rows <= 8; ++rows)
            if (qFuzzyCompare(rows * ratio, std::round(rows * ratio)))
                return rows;
        return 0;
    }

    QRect handleRect(int value) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.sliderValue = value;
        option.sliderPosition = value;
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       this);
    }

    int m_value = 0; // the value at the last change
};

// A band beside the cells that the grid paints through its handlers.
class GridBand : public QWidget {
public:
    GridBand(QWidget* parent, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
    }

protected:
    // A click on a band gives the grid the focus and moves no cursor.
    void mousePressEvent(QMouseEvent* event) override
    {
        parentWidget()->setFocus(Qt::MouseFocusReason);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_paint(painter, event->rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

} // namespace

DrawGrid::DrawGrid(QWidget* parent) : QAbstractScrollArea(parent), m_scrollTimer(new QTimer(this))
{
    setVerticalScrollBar(new GridScrollBar(this));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    // The window colour lies under every cell and fills the area beyond the last
    // column and row; the cells themselves are left to the draw-cell event.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    m_scrollTimer->setObjectName(QStringLiteral("ScrollTimer"));
    m_scrollTimer->setInterval(ScrollInterval);
    connect(m_scrollTimer, &QTimer::timeout, this, &DrawGrid::scrollTimerTick);
    m_header = new GridBand(this, [this](QPainter& p, const QRect& r) { paintHeader(p, r); });
    m_margin = new GridBand(this, [this](QPainter& p, const QRect& r) { paintMargin(p, r); });
    m_header->setObjectName(QStringLiteral("GridHeader"));
    m_margin->setObjectName(QStringLiteral("GridMargin"));
    m_header->hide();
    m_margin->hide();
    updateScrollBar();
}

void DrawGrid::setCellSize(int value)
{
    value = std::max(value, 1);
    if (value == m_cellSize)
        return;
    m_cellSize = value;
    updateScrollBar();
    updateGeometry();
    scrollIntoView(m_row);
    viewport()->update();
    m_header->update();
    m_margin->update();
}

void DrawGrid::setHeaderHeight(int value)
{
    m_headerHeight = std::max(value, 0);
    setViewportMargins(m_marginWidth, m_headerHeight, 0, 0);
    placeBands();
    updateScrollBar();
    updateGeometry();
}

void DrawGrid::setMarginWidth(int value)
{
    m_marginWidth = std::max(value, 0);
    setViewportMargins(m_marginWidth, m_headerHeight, 0, 0);
    placeBands();
    updateGeometry();
}

void DrawGrid::updateHeader()
{
    m_header->update();
}

void DrawGrid::updateMargin()
{
    m_margin->update();
}

void DrawGrid::placeBands()
{
    const QRect cells = viewport()->geometry();
    m_header->setGeometry(cells.left(), cells.top() - m_headerHeight, cells.width(),
                          m_headerHeight);
    m_margin->setGeometry(cells.left() - m_marginWidth, cells.top(), m_marginWidth, cells.height());
    m_header->setVisible(m_headerHeight > 0);
    m_margin->setVisible(m_marginWidth > 0);
}

void DrawGrid::paintHeader(QPainter& painter, const QRect& dirty)
{
    const int first = std::max(0, dirty.left() / pitch());
    const int last = std::min(m_colCount - 1, dirty.right() / pitch());
    for (int c = first; c <= last; ++c) {
        painter.save();
        drawHeader(painter, c, QRect(c * pitch(), 0, m_cellSize, m_headerHeight));
        painter.restore();
    }
}

void DrawGrid::paintMargin(QPainter& painter, const QRect& dirty)
{
    const int top = topRow();
    const int first = top + std::max(0, dirty.top() / pitch());
    const int last = std::min(m_rowCount - 1, top + dirty.bottom() / pitch());
    for (int r = first; r <= last; ++r) {
        painter.save();
        drawMargin(painter, r, QRect(0, (r - top) * pitch(), m_marginWidth, m_cellSize));
        painter.restore();
    }
}

DrawGrid::~DrawGrid() = default;

void DrawGrid::setCol(int value)
{
    if (value == m_col)
        return;
    if (value < 0 || value >= m_colCount)
        throw InvalidGridOperation("Grid index out of range");
    moveCursor(value, m_row);
}

void DrawGrid::setRow(int value)
{
    if (value == m_row)
        return;
    if (value < 0 || value >= m_rowCount)
        throw InvalidGridOperation("Grid index out of range");
    moveCursor(m_col, value);
}

void DrawGrid::setColCount(int value)
{
    value = std::max(value, 1);
    if (value == m_colCount)
        return;
    // Asked while the cursor is still a cell of the grid; its answer cannot keep the
    // cursor outside the smaller grid.
    if (m_col >= value)
        selectCell(value - 1, m_row);
    m_colCount = value;
    m_col = std::min(m_col, m_colCount - 1);
    viewport()->update();
    updateGeometry();
}

void DrawGrid::setRowCount(int value)
{
    value = std::max(value, 1);
    if (value == m_rowCount)
        return;
    if (m_row >= value)
        selectCell(m_col, value - 1);
    m_rowCount = value;
    const bool moved = m_row >= m_rowCount;
    m_row = std::min(m_row, m_rowCount - 1);
    updateScrollBar();
    if (moved)
        scrollIntoView(m_row);
    viewport()->update();
    updateGeometry();
}

int DrawGrid::topRow() const
{
    return verticalScrollBar()->value();
}

void DrawGrid::setTopRow(int value)
{
    verticalScrollBar()->setValue(std::clamp(value, 0, maxTopRow()));
}

int DrawGrid::visibleRowCount() const
{
    return std::max(0, std::min(rowsThatFit(), m_rowCount - topRow()));
}

QRect DrawGrid::cellRect(int col, int row) const
{
    if (!isCell(col, row))
        return {};
    return {col * pitch(), (row - topRow()) * pitch(), m_cellSize, m_cellSize};
}

bool DrawGrid::mouseToCell(const QPoint& pos, int& col, int& row) const
{
    if (!viewport()->rect().contains(pos))
        return false;
    const int c = pos.x() / pitch();
    const int r = topRow() + pos.y() / pitch();
    if (!isCell(c, r))
        return false;
    col = c;
    row = r;
    return true;
}

void DrawGrid::invalidateCell(int col, int row)
{
    // Only the cell itself: whatever the draw-cell event put on the grid lines around
    // it stays as it is.
    if (isCell(col, row))
        viewport()->update(cellRect(col, row));
}

void DrawGrid::repaint()
{
    viewport()->repaint();
}

QSize DrawGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {m_colCount * pitch() + frame + m_marginWidth,
            m_rowCount * pitch() + frame + m_headerHeight};
}

QSize DrawGrid::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return QAbstractScrollArea::minimumSizeHint().expandedTo(
        QSize(pitch() + frame, pitch() + frame));
}

void DrawGrid::paintEvent(QPaintEvent* event)
{
    const QRect dirty = event->rect();
    const int top = topRow();
    const int firstCol = std::max(0, dirty.left() / pitch());
    const int lastCol = std::min(m_colCount - 1, dirty.right() / pitch());
    const int firstRow = top + std::max(0, dirty.top() / pitch());
    const int lastRow = std::min(m_rowCount - 1, top + dirty.bottom() / pitch());
    if (firstCol > lastCol || firstRow > lastRow)
        return;

    QPainter painter(viewport());
    // Grid lines first, on the right and bottom edge of every cell in the dirty area.
    const int left = firstCol * pitch();
    const int right = (lastCol + 1) * pitch();
    const int upper = (firstRow - top) * pitch();
    const int lower = (lastRow + 1 - top) * pitch();
    const QColor line = gridLineColor();
    for (int c = firstCol; c <= lastCol; ++c)
        painter.fillRect(c * pitch() + m_cellSize, upper, GridLineWidth, lower - upper, line);
    for (int r = firstRow; r <= lastRow; ++r)
        painter.fillRect(left, (r - top) * pitch() + m_cellSize, right - left, GridLineWidth, line);

    const bool hasFocus = m_cursorAlwaysShown || window()->focusWidget() == this;
    const QRegion& region = event->region();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            // Two distant cells repainted together leave the ones between them alone.
            const QRect area(c * pitch(), (r - top) * pitch(), pitch(), pitch());
            if (!region.intersects(area))
                continue;
            GridDrawState state;
            state.selected = c == m_col && r == m_row;
            state.focused = state.selected && hasFocus;
            painter.save();
            drawCell(painter, c, r, cellRect(c, r), state);
            painter.restore();
        }
    }
}

bool DrawGrid::selectCell(int, int)
{
    return true;
}

void DrawGrid::drawCell(QPainter&, int, int, const QRect&, GridDrawState) {}

void DrawGrid::drawHeader(QPainter&, int, const QRect&) {}

void DrawGrid::drawMargin(QPainter&, int, const QRect&) {}

bool DrawGrid::keyDown(int, Qt::KeyboardModifiers)
{
    return false;
}

void DrawGrid::keyTyped(QChar, Qt::KeyboardModifiers) {}

bool DrawGrid::keyUp(int, Qt::KeyboardModifiers)
{
    return false;
}

void DrawGrid::mouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) {}

void DrawGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (keyDown(key, event->modifiers()) || handleGridKey(key, event->modifiers()))
        event->accept();
    else if (!event->text().isEmpty())
        event->ignore(); // a typed character: the scroll area has nothing to do with it
    else
        QAbstractScrollArea::keyPressEvent(event);

    const QString text = event->text();
    if (!text.isEmpty())
        keyTyped(text.front(), event->modifiers());
}

void DrawGrid::keyReleaseEvent(QKeyEvent* event)
{
    // Qt sends a release before every repeated press of a held key; only the real
    // release counts as the key going up.
    if (event->isAutoRepeat()) {
        QAbstractScrollArea::keyReleaseEvent(event);
        return;
    }
    if (keyUp(event->key(), event->modifiers()))
        event->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(event);
}

bool DrawGrid::handleGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const auto moveTo = [this](int col, int row) {
        if (col != m_col || row != m_row)
            moveCursor(col, row);
    };
    const int lastCol = m_colCount - 1;
    const int lastRow = m_rowCount - 1;

    switch (key) {
    case Qt::Key_Up:
        if (ctrl)
            setTopRow(topRow() - 1);
        else if (m_row > 0)
            moveTo(m_col, m_row - 1);
        return true;
    case Qt::Key_Down:
        if (ctrl)
            setTopRow(topRow() + 1);
        else if (m_row < lastRow)
            moveTo(m_col, m_row + 1);
        return true;
    case Qt::Key_Left:
        moveTo(std::max(0, m_col - (ctrl ? std::max(1, colsThatFit()) : 1)), m_row);
        return true;
    case Qt::Key_Right:
        moveTo(std::min(lastCol, m_col + (ctrl ? std::max(1, colsThatFit()) : 1)), m_row);
        return true;
    case Qt::Key_Home:
        moveTo(0, ctrl ? 0 : m_row);
        return true;
    case Qt::Key_End:
        moveTo(lastCol, ctrl ? lastRow : m_row);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (ctrl) {
            const int row =
                key == Qt::Key_PageUp ? topRow() : topRow() + std::max(0, visibleRowCount() - 1);
            moveTo(m_col, row);
            return true;
        }
        const int page = std::max(1, visibleRowCount());
        const int target = std::clamp(m_row + (key == Qt::Key_PageUp ? -page : page), 0, lastRow);
        // The view moves with the cursor, which keeps its place in it.
        const int offset = std::clamp(m_row - topRow(), 0, page - 1);
        if (target != m_row && moveCursor(m_col, target)) {
            setTopRow(m_row - offset);
            scrollIntoView(m_row);
        }
        return true;
    }
    default:
        return false;
    }
}

void DrawGrid::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    int c = 0;
    int r = 0;
    if (!mouseToCell(pos, c, r))
        return;
    m_selecting = true;
    m_dragPos = pos;
    m_dragCol = c;
    m_dragRow = r;
    // Even the current cell is selected again: the handler sees every click.
    moveCursor(c, r);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_selecting)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        stopSelecting(); // the release went elsewhere
        return;
    }
    m_dragPos = event->position().toPoint();
    int c = 0;
    int r = 0;
    if (mouseToCell(m_dragPos, c, r)) {
        m_scrollTimer->stop();
        if (c == m_dragCol && r == m_dragRow)
            return;
        m_dragCol = c;
        m_dragRow = r;
        if (c != m_col || r != m_row)
            moveCursor(c, r);
    } else {
        // Off the cells: the timer walks the cursor towards the pointer.
        m_dragCol = -1;
        m_dragRow = -1;
        if (!m_scrollTimer->isActive())
            m_scrollTimer->start();
    }
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        stopSelecting();
    mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: the first press already selected the cell.
    event->accept();
}

void DrawGrid::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Touchpads send fractions of a notch; they add up to whole ones.
    m_wheelDelta += event->angleDelta().y();
    while (m_wheelDelta >= WheelNotch) {
        m_wheelDelta -= WheelNotch;
        if (m_row > 0)
            moveCursor(m_col, m_row - 1);
    }
    while (m_wheelDelta <= -WheelNotch) {
        m_wheelDelta += WheelNotch;
        if (m_row < m_rowCount - 1)
            moveCursor(m_col, m_row + 1);
    }
}

void DrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeBands();
    updateScrollBar();
}

void DrawGrid::setCursorAlwaysShown(bool shown)
{
    if (shown == m_cursorAlwaysShown)
        return;
    m_cursorAlwaysShown = shown;
    invalidateCell(m_col, m_row);
}

void DrawGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    invalidateCell(m_col, m_row);
}

void DrawGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A dialog that takes the focus also takes the button's release.
    stopSelecting();
    invalidateCell(m_col, m_row);
}

void DrawGrid::scrollContentsBy(int /*Dx*/, int dy)
{
    // The cells keep their pixels: move them, and paint only the rows that come into view.
    viewport()->scroll(0, dy * pitch());
    if (m_marginWidth > 0)
        m_margin->scroll(0, dy * pitch());
}

bool DrawGrid::moveCursor(int col, int row)
{
    const bool canSelect = selectCell(col, row);
    // The handler may have changed the counts or the cursor itself: read them afresh.
    if (!canSelect || !isCell(col, row))
        return false;
    const int oldCol = m_col;
    const int oldRow = m_row;
    m_col = col;
    m_row = row;
    scrollIntoView(m_row);
    invalidateCell(oldCol, oldRow);
    invalidateCell(m_col, m_row);
    return true;
}

void DrawGrid::scrollIntoView(int row)
{
    const int fit = std::max(1, rowsThatFit());
    const int top = topRow();
    if (row < top)
        setTopRow(row);
    else if (row >= top + fit)
        setTopRow(row - fit + 1);
}

void DrawGrid::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(1);
    bar->setPageStep(std::max(1, rowsThatFit()));
    // Clamps the top row, and so scrolls, when the rows or the viewport shrank.
    bar->setRange(0, maxTopRow());
}

int DrawGrid::maxTopRow() const
{
    return std::max(0, m_rowCount - std::max(1, rowsThatFit()));
}

int DrawGrid::rowsThatFit() const
{
    return std::max(0, (viewport()->height() + GridLineWidth) / pitch());
}

int DrawGrid::colsThatFit() const
{
    return std::max(0, (viewport()->width() + GridLineWidth) / pitch());
}

bool DrawGrid::isCell(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
}

void DrawGrid::scrollTimerTick()
{
    if (!m_selecting) {
        m_scrollTimer->stop();
        return;
    }
    int c = 0;
    int r = 0;
    if (mouseToCell(m_dragPos, c, r))
        return;
    // The cell the pointer would be over if the grid went on past the viewport.
    const int targetCol = std::clamp(floorDiv(m_dragPos.x(), pitch()), 0, m_colCount - 1);
    const int targetRow =
        std::clamp(topRow() + floorDiv(m_dragPos.y(), pitch()), 0, m_rowCount - 1);
    const int newCol = m_col + sign(targetCol - m_col);
    const int newRow = m_row + sign(targetRow - m_row);
    if (newCol != m_col || newRow != m_row)
        moveCursor(newCol, newRow);
}

void DrawGrid::stopSelecting()
{
    m_selecting = false;
    m_dragCol = -1;
    m_dragRow = -1;
    m_scrollTimer->stop();
}

} // namespace tellaby
