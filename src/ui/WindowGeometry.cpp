#include "ui/WindowGeometry.h"

#include "ui/DrawGrid.h"

#include <algorithm>
#include <utility>

namespace tellaby {

namespace {

// The window the game was designed as: 193 pixels wide on five bells, with a client area 572
// high that held the method and bell choices, twelve rows of 32 pixels and the status. Its
// width is the window's before the first line; its height, less those rows and with the bars
// this window adds, is what the window needs besides the grid's rows.
constexpr int DesignWidth = 193;
constexpr int DesignClientHeight = 572;
constexpr int DesignRows = 12;
constexpr int DesignRowHeight = DrawGrid::DefaultRowHeight;
// The design's width beyond 32 pixels a bell: the grid's frame, the lines between the cells
// and the scroll bar; zoom leaves it as it is.
constexpr int BesideColumns = 33;
// The grid never shrinks below this many rows, however large they are.
constexpr int MinimumRows = 6;

} // namespace

void WindowGeometry::setGrid(int cellSize, int marginWidth, int headerHeight)
{
    m_cellSize = cellSize;
    m_marginWidth = marginWidth;
    m_headerHeight = headerHeight;
}

void WindowGeometry::setWorkPanel(int width, bool shown)
{
    m_workPanelWidth = shown ? width : 0;
}

void WindowGeometry::setBars(int menuBarHeight, int soundBarHeight, int statusHeight)
{
    m_menuBarHeight = menuBarHeight;
    m_soundBarHeight = soundBarHeight;
    m_statusHeight = statusHeight;
}

void WindowGeometry::setControlWidths(std::initializer_list<int> widths)
{
    m_controlsWidth = widths.size() > 0 ? std::max(widths) : 0;
}

int WindowGeometry::gridWidth() const
{
    return m_cellSize * m_stage + BesideColumns + m_marginWidth;
}

int WindowGeometry::fixedWidth() const
{
    const int needed = m_stage > 0 ? gridWidth() + m_workPanelWidth : DesignWidth;
    return std::max(needed, m_controlsWidth);
}

int WindowGeometry::minimumHeight() const
{
    const int rowPitch = m_cellSize + DrawGrid::GridLineWidth;
    return defaultHeight() - m_actualHeaderHeight + m_headerHeight - DesignRows * DesignRowHeight +
           MinimumRows * rowPitch;
}

int WindowGeometry::defaultHeight() const
{
    return m_menuBarHeight + m_statusHeight + m_soundBarHeight + m_actualHeaderHeight +
           DesignClientHeight;
}

std::optional<int> WindowGeometry::openingHeight(int available) const
{
    if (m_storedHeight < minimumHeight())
        return std::nullopt;
    const int height = available > 0 ? std::min(m_storedHeight, available) : m_storedHeight;
    return std::max(height, minimumHeight());
}

std::optional<int> WindowGeometry::heightAfterZoom(int before, int now)
{
    if (now > before && m_heightBeforeZoom == 0) {
        m_heightBeforeZoom = before;
        return std::nullopt;
    }
    if (m_heightBeforeZoom == 0 || m_heightBeforeZoom < minimumHeight())
        return std::nullopt;
    return std::exchange(m_heightBeforeZoom, 0);
}

int WindowGeometry::heightToStore(bool placed, int height, bool heightHeld) const
{
    if (!placed)
        return heightHeld ? m_storedHeight : 0;
    // A height cut to fit a smaller screen, and not changed since, keeps the ringer's own.
    if (m_storedHeight > 0 && height == m_openedHeight)
        height = m_storedHeight;
    return height != defaultHeight() || heightHeld ? height : 0;
}

} // namespace tellaby
