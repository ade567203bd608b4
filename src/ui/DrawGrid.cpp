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

namespace tellaby {

namespace {

// Division rounding towards minus infinity, so that a point above or left of the
// viewport falls in the row or column before the first one shown.
int FloorDiv(int Value, int Divisor)
{
    return Value >= 0 ? Value / Divisor : -((-Value + Divisor - 1) / Divisor);
}

int Sign(int Value)
{
    return (Value > 0) - (Value < 0);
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
class TGridScrollBar : public QScrollBar {
public:
    explicit TGridScrollBar(QWidget* Parent) : QScrollBar(Qt::Vertical, Parent) {}

protected:
    void sliderChange(SliderChange Change) override
    {
        const int Old = FValue;
        FValue = value();
        if (Change != SliderValueChange || AtAnEnd(Old) || AtAnEnd(FValue)) {
            QScrollBar::sliderChange(Change);
            return;
        }
        update((HandleRect(Old) | HandleRect(FValue)).adjusted(0, -HandleMargin, 0, HandleMargin));
    }

    void paintEvent(QPaintEvent* Event) override
    {
        const int Step = WholePixelRows();
        if (Step == 0 || underMouse() || isSliderDown() ||
            QGuiApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(Event);
            return;
        }
        // As QScrollBar paints itself with no pointer on it and nothing pressed.
        QStyleOptionSlider Option;
        initStyleOption(&Option);
        Option.subControls = QStyle::SC_All;
        Option.activeSubControls = QStyle::SC_None;
        const qreal Ratio = devicePixelRatioF();
        const QRect Dirty = Event->rect();
        const int Rows = PaintBand / Step * Step;
        QPainter Painter(this); // clipped to the event's region
        // Every band starts on a whole device pixel, where the style's own painting of the
        // whole bar puts the same edges.
        for (int Top = Dirty.top() / Step * Step; Top <= Dirty.bottom(); Top += Rows) {
            const QRect Band(0, Top, width(), std::min(Rows, height() - Top));
            QImage Layer(Band.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
            Layer.setDevicePixelRatio(Ratio);
            Layer.fill(Qt::transparent);
            QPainter Style(&Layer);
            Style.translate(-Band.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &Option, &Style, this);
            Style.end();
            Painter.drawImage(Band.topLeft(), Layer);
        }
    }

private:
    static constexpr int HandleMargin = 4;
    static constexpr int PaintBand = 88; // rows: below the 96 that Qt shares out

    bool AtAnEnd(int Value) const { return Value <= minimum() || Value >= maximum(); }

    // The fewest rows that make a whole number of device pixels: 1 at a whole-number
    // scale, 2 at 150 %; 0 when no small number does.
    int WholePixelRows() const
    {
        const qreal Ratio = devicePixelRatioF();
        for (int Rows = 1; Rows <= 8; ++Rows)
            if (qFuzzyCompare(Rows * Ratio, std::round(Rows * Ratio)))
                return Rows;
        return 0;
    }

    QRect HandleRect(int Value) const
    {
        QStyleOptionSlider Option;
        initStyleOption(&Option);
        Option.sliderValue = Value;
        Option.sliderPosition = Value;
        return style()->subControlRect(QStyle::CC_ScrollBar, &Option, QStyle::SC_ScrollBarSlider,
                                       this);
    }

    int FValue = 0; // the value at the last change
};

} // namespace

TDrawGrid::TDrawGrid(QWidget* Parent) : QAbstractScrollArea(Parent), FScrollTimer(new QTimer(this))
{
    setVerticalScrollBar(new TGridScrollBar(this));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    // The window colour lies under every cell and fills the area beyond the last
    // column and row; the cells themselves are left to the draw-cell event.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    FScrollTimer->setObjectName(QStringLiteral("ScrollTimer"));
    FScrollTimer->setInterval(ScrollInterval);
    connect(FScrollTimer, &QTimer::timeout, this, &TDrawGrid::ScrollTimerTick);
    UpdateScrollBar();
}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::SetCol(int Value)
{
    if (Value == FCol)
        return;
    if (Value < 0 || Value >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    MoveCursor(Value, FRow);
}

void TDrawGrid::SetRow(int Value)
{
    if (Value == FRow)
        return;
    if (Value < 0 || Value >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    MoveCursor(FCol, Value);
}

void TDrawGrid::SetColCount(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FColCount)
        return;
    if (FCol >= Value && OnSelectCell) {
        // The event is raised while the cursor is still a cell of the grid; its
        // answer cannot keep the cursor outside the smaller grid.
        bool CanSelect = true;
        OnSelectCell(this, Value - 1, FRow, CanSelect);
    }
    FColCount = Value;
    FCol = std::min(FCol, FColCount - 1);
    viewport()->update();
    updateGeometry();
}

void TDrawGrid::SetRowCount(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FRowCount)
        return;
    if (FRow >= Value && OnSelectCell) {
        bool CanSelect = true;
        OnSelectCell(this, FCol, Value - 1, CanSelect);
    }
    FRowCount = Value;
    const bool Moved = FRow >= FRowCount;
    FRow = std::min(FRow, FRowCount - 1);
    UpdateScrollBar();
    if (Moved)
        ScrollIntoView(FRow);
    viewport()->update();
    updateGeometry();
}

int TDrawGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

void TDrawGrid::SetTopRow(int Value)
{
    verticalScrollBar()->setValue(std::clamp(Value, 0, MaxTopRow()));
}

int TDrawGrid::VisibleRowCount() const
{
    return std::max(0, std::min(RowsThatFit(), FRowCount - TopRow()));
}

QRect TDrawGrid::CellRect(int ACol, int ARow) const
{
    if (!IsCell(ACol, ARow))
        return {};
    return {ACol * ColPitch, (ARow - TopRow()) * RowPitch, DefaultColWidth, DefaultRowHeight};
}

bool TDrawGrid::MouseToCell(const QPoint& Pos, int& ACol, int& ARow) const
{
    if (!viewport()->rect().contains(Pos))
        return false;
    const int C = Pos.x() / ColPitch;
    const int R = TopRow() + Pos.y() / RowPitch;
    if (!IsCell(C, R))
        return false;
    ACol = C;
    ARow = R;
    return true;
}

void TDrawGrid::InvalidateCell(int ACol, int ARow)
{
    // Only the cell itself: whatever the draw-cell event put on the grid lines around
    // it stays as it is.
    if (IsCell(ACol, ARow))
        viewport()->update(CellRect(ACol, ARow));
}

void TDrawGrid::Repaint()
{
    viewport()->repaint();
}

QSize TDrawGrid::sizeHint() const
{
    const int Frame = 2 * frameWidth();
    return {FColCount * ColPitch + Frame, FRowCount * RowPitch + Frame};
}

QSize TDrawGrid::minimumSizeHint() const
{
    const int Frame = 2 * frameWidth();
    return QAbstractScrollArea::minimumSizeHint().expandedTo(
        QSize(ColPitch + Frame, RowPitch + Frame));
}

void TDrawGrid::paintEvent(QPaintEvent* Event)
{
    const QRect Dirty = Event->rect();
    const int Top = TopRow();
    const int FirstCol = std::max(0, Dirty.left() / ColPitch);
    const int LastCol = std::min(FColCount - 1, Dirty.right() / ColPitch);
    const int FirstRow = Top + std::max(0, Dirty.top() / RowPitch);
    const int LastRow = std::min(FRowCount - 1, Top + Dirty.bottom() / RowPitch);
    if (FirstCol > LastCol || FirstRow > LastRow)
        return;

    QPainter Canvas(viewport());
    // Grid lines first, on the right and bottom edge of every cell in the dirty area.
    const int Left = FirstCol * ColPitch;
    const int Right = (LastCol + 1) * ColPitch;
    const int Upper = (FirstRow - Top) * RowPitch;
    const int Lower = (LastRow + 1 - Top) * RowPitch;
    const QColor Line = GridLineColor();
    for (int C = FirstCol; C <= LastCol; ++C)
        Canvas.fillRect(C * ColPitch + DefaultColWidth, Upper, GridLineWidth, Lower - Upper, Line);
    for (int R = FirstRow; R <= LastRow; ++R)
        Canvas.fillRect(Left, (R - Top) * RowPitch + DefaultRowHeight, Right - Left, GridLineWidth,
                        Line);

    if (!OnDrawCell)
        return;
    const bool HasFocus = window()->focusWidget() == this;
    const QRegion& Region = Event->region();
    for (int R = FirstRow; R <= LastRow; ++R) {
        for (int C = FirstCol; C <= LastCol; ++C) {
            // Two distant cells repainted together leave the ones between them alone.
            const QRect Area(C * ColPitch, (R - Top) * RowPitch, ColPitch, RowPitch);
            if (!Region.intersects(Area))
                continue;
            TGridDrawState State;
            State.Selected = C == FCol && R == FRow;
            State.Focused = State.Selected && HasFocus;
            Canvas.save();
            OnDrawCell(this, C, R, CellRect(C, R), State, Canvas);
            Canvas.restore();
        }
    }
}

void TDrawGrid::keyPressEvent(QKeyEvent* Event)
{
    int Key = Event->key();
    if (OnKeyDown)
        OnKeyDown(this, Key, Event->modifiers());
    if (Key == 0 || HandleGridKey(Key, Event->modifiers()))
        Event->accept();
    else if (!Event->text().isEmpty())
        Event->ignore(); // a typed character: the scroll area has nothing to do with it
    else
        QAbstractScrollArea::keyPressEvent(Event);

    const QString Text = Event->text();
    if (!Text.isEmpty() && OnKeyPress) {
        QChar Char = Text.front();
        OnKeyPress(this, Char, Event->modifiers());
    }
}

void TDrawGrid::keyReleaseEvent(QKeyEvent* Event)
{
    // Qt sends a release before every repeated press of a held key; only the real
    // release counts as the key going up.
    if (Event->isAutoRepeat()) {
        QAbstractScrollArea::keyReleaseEvent(Event);
        return;
    }
    int Key = Event->key();
    if (OnKeyUp)
        OnKeyUp(this, Key, Event->modifiers());
    if (Key == 0)
        Event->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(Event);
}

bool TDrawGrid::HandleGridKey(int Key, Qt::KeyboardModifiers Shift)
{
    const bool Ctrl = Shift.testFlag(Qt::ControlModifier);
    const auto MoveTo = [this](int ACol, int ARow) {
        if (ACol != FCol || ARow != FRow)
            MoveCursor(ACol, ARow);
    };
    const int LastCol = FColCount - 1;
    const int LastRow = FRowCount - 1;

    switch (Key) {
    case Qt::Key_Up:
        if (Ctrl)
            SetTopRow(TopRow() - 1);
        else if (FRow > 0)
            MoveTo(FCol, FRow - 1);
        return true;
    case Qt::Key_Down:
        if (Ctrl)
            SetTopRow(TopRow() + 1);
        else if (FRow < LastRow)
            MoveTo(FCol, FRow + 1);
        return true;
    case Qt::Key_Left:
        MoveTo(std::max(0, FCol - (Ctrl ? std::max(1, ColsThatFit()) : 1)), FRow);
        return true;
    case Qt::Key_Right:
        MoveTo(std::min(LastCol, FCol + (Ctrl ? std::max(1, ColsThatFit()) : 1)), FRow);
        return true;
    case Qt::Key_Home:
        MoveTo(0, Ctrl ? 0 : FRow);
        return true;
    case Qt::Key_End:
        MoveTo(LastCol, Ctrl ? LastRow : FRow);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (Ctrl) {
            const int Row =
                Key == Qt::Key_PageUp ? TopRow() : TopRow() + std::max(0, VisibleRowCount() - 1);
            MoveTo(FCol, Row);
            return true;
        }
        const int Page = std::max(1, VisibleRowCount());
        const int Target = std::clamp(FRow + (Key == Qt::Key_PageUp ? -Page : Page), 0, LastRow);
        // The view moves with the cursor, which keeps its place in it.
        const int Offset = std::clamp(FRow - TopRow(), 0, Page - 1);
        if (Target != FRow && MoveCursor(FCol, Target)) {
            SetTopRow(FRow - Offset);
            ScrollIntoView(FRow);
        }
        return true;
    }
    default:
        return false;
    }
}

void TDrawGrid::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    if (Event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint Pos = Event->position().toPoint();
    int C = 0;
    int R = 0;
    if (!MouseToCell(Pos, C, R))
        return;
    FSelecting = true;
    FDragPos = Pos;
    FDragCol = C;
    FDragRow = R;
    // Even the current cell is selected again: the handler sees every click.
    MoveCursor(C, R);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* Event)
{
    Event->accept();
    if (!FSelecting)
        return;
    if (!(Event->buttons() & Qt::LeftButton)) {
        StopSelecting(); // the release went elsewhere
        return;
    }
    FDragPos = Event->position().toPoint();
    int C = 0;
    int R = 0;
    if (MouseToCell(FDragPos, C, R)) {
        FScrollTimer->stop();
        if (C == FDragCol && R == FDragRow)
            return;
        FDragCol = C;
        FDragRow = R;
        if (C != FCol || R != FRow)
            MoveCursor(C, R);
    } else {
        // Off the cells: the timer walks the cursor towards the pointer.
        FDragCol = -1;
        FDragRow = -1;
        if (!FScrollTimer->isActive())
            FScrollTimer->start();
    }
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* Event)
{
    Event->accept();
    if (Event->button() == Qt::LeftButton)
        StopSelecting();
    if (OnMouseUp) {
        const QPoint Pos = Event->position().toPoint();
        OnMouseUp(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
    }
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The second press of a double click: the first press already selected the cell.
    Event->accept();
}

void TDrawGrid::wheelEvent(QWheelEvent* Event)
{
    Event->accept();
    // Touchpads send fractions of a notch; they add up to whole ones.
    FWheelDelta += Event->angleDelta().y();
    while (FWheelDelta >= WheelNotch) {
        FWheelDelta -= WheelNotch;
        if (FRow > 0)
            MoveCursor(FCol, FRow - 1);
    }
    while (FWheelDelta <= -WheelNotch) {
        FWheelDelta += WheelNotch;
        if (FRow < FRowCount - 1)
            MoveCursor(FCol, FRow + 1);
    }
}

void TDrawGrid::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollBar();
}

void TDrawGrid::focusInEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    InvalidateCell(FCol, FRow);
}

void TDrawGrid::focusOutEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusOutEvent(Event);
    // A dialog that takes the focus also takes the button's release.
    StopSelecting();
    InvalidateCell(FCol, FRow);
}

void TDrawGrid::scrollContentsBy(int /*Dx*/, int Dy)
{
    // The cells keep their pixels: move them, and paint only the rows that come into view.
    viewport()->scroll(0, Dy * RowPitch);
}

bool TDrawGrid::MoveCursor(int ACol, int ARow)
{
    bool CanSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, CanSelect);
    // The handler may have changed the counts or the cursor itself: read them afresh.
    if (!CanSelect || !IsCell(ACol, ARow))
        return false;
    const int OldCol = FCol;
    const int OldRow = FRow;
    FCol = ACol;
    FRow = ARow;
    ScrollIntoView(FRow);
    InvalidateCell(OldCol, OldRow);
    InvalidateCell(FCol, FRow);
    return true;
}

void TDrawGrid::ScrollIntoView(int ARow)
{
    const int Fit = std::max(1, RowsThatFit());
    const int Top = TopRow();
    if (ARow < Top)
        SetTopRow(ARow);
    else if (ARow >= Top + Fit)
        SetTopRow(ARow - Fit + 1);
}

void TDrawGrid::UpdateScrollBar()
{
    QScrollBar* Bar = verticalScrollBar();
    Bar->setSingleStep(1);
    Bar->setPageStep(std::max(1, RowsThatFit()));
    // Clamps the top row, and so scrolls, when the rows or the viewport shrank.
    Bar->setRange(0, MaxTopRow());
}

int TDrawGrid::MaxTopRow() const
{
    return std::max(0, FRowCount - std::max(1, RowsThatFit()));
}

int TDrawGrid::RowsThatFit() const
{
    return std::max(0, (viewport()->height() + GridLineWidth) / RowPitch);
}

int TDrawGrid::ColsThatFit() const
{
    return std::max(0, (viewport()->width() + GridLineWidth) / ColPitch);
}

bool TDrawGrid::IsCell(int ACol, int ARow) const
{
    return ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < FRowCount;
}

void TDrawGrid::ScrollTimerTick()
{
    if (!FSelecting) {
        FScrollTimer->stop();
        return;
    }
    int C = 0;
    int R = 0;
    if (MouseToCell(FDragPos, C, R))
        return;
    // The cell the pointer would be over if the grid went on past the viewport.
    const int TargetCol = std::clamp(FloorDiv(FDragPos.x(), ColPitch), 0, FColCount - 1);
    const int TargetRow = std::clamp(TopRow() + FloorDiv(FDragPos.y(), RowPitch), 0, FRowCount - 1);
    const int NewCol = FCol + Sign(TargetCol - FCol);
    const int NewRow = FRow + Sign(TargetRow - FRow);
    if (NewCol != FCol || NewRow != FRow)
        MoveCursor(NewCol, NewRow);
}

void TDrawGrid::StopSelecting()
{
    FSelecting = false;
    FDragCol = -1;
    FDragRow = -1;
    FScrollTimer->stop();
}

} // namespace tellaby
