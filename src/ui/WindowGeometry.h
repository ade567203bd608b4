#pragma once

#include <initializer_list>
#include <optional>

namespace tellaby {

// The main window's size, worked out from what its parts measure, in plain numbers. The width
// is fixed: as wide as the stage's grid needs (with the Work panel beside it while shown), and
// never narrower than the menus and controls need, whatever the zoom. The height is the
// ringer's: from a few rows of the grid up, opening at the height kept in the settings, and
// given back when a zoom's larger rows forced the window taller.
class WindowGeometry {
public:
    // HeaderHeight: the grid's place numbers at actual size, part of the default height.
    explicit WindowGeometry(int actualHeaderHeight) : m_actualHeaderHeight(actualHeaderHeight) {}

    // ---- What the parts measure ---------------------------------------------------
    // The line's number of bells; 0 before the first line.
    void setStage(int bells) { m_stage = bells; }
    // The grid at its zoom: the side of a cell, the margin of place bells beside the rows and
    // the header of place numbers above the columns.
    void setGrid(int cellSize, int marginWidth, int headerHeight);
    // The Work panel beside the grid, counted while it is shown.
    void setWorkPanel(int width, bool shown);
    // The bars above and below the grid, each as high as it asks to be.
    void setBars(int menuBarHeight, int soundBarHeight, int statusHeight);
    // What the menus and controls need across (size hints); the window is never narrower
    // than the widest.
    void setControlWidths(std::initializer_list<int> widths);

    // ---- The window's size --------------------------------------------------------
    int fixedWidth() const;
    // The grid's part of the width: every column beside the scroll bar and the margin. The
    // width the window has beyond the grid's and the Work panel's is spare.
    int gridWidth() const;
    int minimumHeight() const;
    // The window's height before the ringer changes it.
    int defaultHeight() const;

    // ---- The ringer's height ------------------------------------------------------
    // The height the settings held, 0 for none.
    void setStoredHeight(int height) { m_storedHeight = height; }
    // The height to open at on a screen Available pixels high (0: no screen known): the
    // stored one, cut to fit the screen; none when it is below the minimum.
    std::optional<int> openingHeight(int available) const;
    // The height the window took when it opened at the stored one.
    void setOpenedHeight(int height) { m_openedHeight = height; }
    // The grid was zoomed, and the window is now Now pixels high after Before: the height to
    // give back, once rows have shrunk again, that larger rows took from the ringer.
    std::optional<int> heightAfterZoom(int before, int now);
    // The height to keep in the settings, 0 for none: a window never placed keeps the stored
    // one; a height cut to fit a smaller screen, and not changed since, keeps the ringer's
    // own; the default is kept only when the settings already held a height.
    int heightToStore(bool placed, int height, bool heightHeld) const;

private:
    int m_actualHeaderHeight;
    int m_stage = 0;
    int m_cellSize = 0;
    int m_marginWidth = 0;
    int m_headerHeight = 0;
    int m_workPanelWidth = 0;
    int m_menuBarHeight = 0;
    int m_soundBarHeight = 0;
    int m_statusHeight = 0;
    int m_controlsWidth = 0;
    int m_storedHeight = 0;
    int m_openedHeight = 0;
    int m_heightBeforeZoom = 0;
};

} // namespace tellaby
