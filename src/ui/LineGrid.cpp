#include "ui/LineGrid.h"

#include "session/LineSession.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace tellaby {

namespace {

const QColor PlaceBellColour(0, 0, 128);

} // namespace

LineGrid::LineGrid(LineSession& session, QWidget* parent) : DrawGrid(parent), m_session(session)
{
    setObjectName(QStringLiteral("grid"));
    setColCount(5);
    setRowCount(41);
    setHeaderHeight(HeaderHeight);
    setMarginWidth(MarginWidth);
}

void LineGrid::setZoom(int percent)
{
    if (percent == m_zoom)
        return;
    if (m_zoom == 100)
        m_actualFont = font();
    m_zoom = percent;
    auto scaled = [percent](int pixels) { return (pixels * percent + 50) / 100; };
    QFont zoomed = m_actualFont;
    if (m_actualFont.pixelSize() > 0)
        zoomed.setPixelSize(scaled(m_actualFont.pixelSize()));
    else
        zoomed.setPointSizeF(m_actualFont.pointSizeF() * percent / 100);
    setFont(zoomed);
    m_painter.setCellSize(scaled(DefaultColWidth));
    setHeaderHeight(scaled(HeaderHeight));
    setMarginWidth(scaled(MarginWidth));
    setCellSize(scaled(DefaultColWidth));
}

void LineGrid::showStart()
{
    const Trace& trace = m_session.trace();
    // The cursor goes to the working bell's place where the trace starts: rounds, or the
    // lead head of the place bell chosen, with a few rows of the line above it in view.
    m_noCheck = true;
    setColCount(trace.bells());
    setRowCount(trace.changes() + 1);
    setRow(trace.lastCorrect().row);
    setCol(trace.lastCorrect().place);
    m_noCheck = false;
    setTopRow(trace.firstRow() - visibleRowCount() / 4);
    repaint();
    updateMargin();
}

void LineGrid::centreRow()
{
    // Only while the ringer is on the line does the view follow the cursor.
    const int half = visibleRowCount() / 2;
    const Trace& trace = m_session.trace();
    if (trace.isOnLine({col(), row()}) && half < row() && row() < trace.changes() + 1 - half)
        setTopRow(row() - half);
}

void LineGrid::showCursorAt(Cell cell)
{
    m_noCheck = true;
    setCol(cell.place);
    setRow(cell.row);
    m_noCheck = false;
    centreRow();
}

bool LineGrid::selectCell(int col, int row)
{
    if (!m_noCheck)
        emit moved(m_session.check({col, row}));
    // The cell to repaint is where the cursor is going: the grid repaints it as it moves.
    return true;
}

void LineGrid::drawCell(QPainter& painter, int col, int row, const QRect& rect, GridDrawState state)
{
    m_painter.paint(painter, m_session, col, row, rect, state, palette().color(QPalette::Base));
}

void LineGrid::drawHeader(QPainter& painter, int col, const QRect& rect)
{
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignCenter, QString::number(col + 1));
}

void LineGrid::drawMargin(QPainter& painter, int row, const QRect& rect)
{
    const QString& text = m_session.marginText(row);
    if (text.isEmpty())
        return;
    painter.save();
    painter.setPen(PlaceBellColour);
    const QRect room = rect.adjusted(0, 0, -(3 * m_zoom + 50) / 100, 0);
    // A six's "quick" is wider than a place bell: drawn smaller rather than cut off.
    const int wide = painter.fontMetrics().horizontalAdvance(text);
    if (wide > room.width() && room.width() > 0) {
        QFont font = painter.font();
        const double scale = double(room.width() - 3) / wide; // the ink overhangs the advance
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        else
            font.setPointSizeF(font.pointSizeF() * scale);
        painter.setFont(font);
    }
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
}

void LineGrid::programMove(Cell target)
{
    // Within the row (a handbell pair's second blow) the move along it is the checked one.
    if (m_session.trace().isPair() && target.row == row()) {
        setCol(target.place);
        return;
    }
    m_noCheck = true;
    setCol(target.place);
    m_noCheck = false;
    setRow(target.row);
}

bool LineGrid::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // With Shift or Ctrl held the grid's own keys work unchecked, until the next move
    // the grid makes itself.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier) || key == Qt::Key_Shift ||
        key == Qt::Key_Control) {
        m_noCheck = true;
        return false;
    }
    const Trace& trace = m_session.trace();
    const Cell from{col(), row()};
    std::optional<Cell> target;
    switch (key) {
    case Qt::Key_Left:
        target = trace.runIn(from);
        break;
    case Qt::Key_Right:
        target = trace.runOut(from);
        break;
    case Qt::Key_Up:
        target = trace.backToLastCorrect(from);
        break;
    default:
        break;
    }
    // Where the trace has no move for the key, the grid handles it as its own.
    if (!target)
        return false;
    programMove(*target);
    return true;
}

void LineGrid::keyTyped(QChar character, Qt::KeyboardModifiers modifiers)
{
    // Ctrl has already turned checking off, and a character typed with Ctrl, Alt or Meta
    // held is a command, not a move. Shift is allowed: some layouts need it for digits.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
        character.unicode() > 0x7F)
        return;
    if (const std::optional<Cell> target =
            m_session.trace().typedMove({col(), row()}, static_cast<char>(character.unicode())))
        programMove(*target);
}

bool LineGrid::keyUp(int, Qt::KeyboardModifiers)
{
    centreRow();
    return false;
}

void LineGrid::mouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&)
{
    centreRow();
}

} // namespace tellaby
