#pragma once

#include "diagram/DiagramLine.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace tellaby {

// One column of a diagram: a lead, or part of a lead too long for a page, from the row at
// its top to the row at its foot. The foot row is repeated at the top of the next column,
// so that the line runs on unbroken, as books print it.
struct DiagramColumn {
    int page = 0;
    int firstRow = 0;
    int lastRow = 0;
    int placeBell = 0; // the working bell's place in the lead head at the top; 0 mid-lead
    QRectF cells;      // the rows' cells, in page points
    QRectF label;      // where the place bell is written, above the cells
};

// Lays a diagram out over pages of a given size, in points: a heading (title, stage, bell,
// plain course or touch), then leads side by side as columns, rows downwards, in bands
// across the page and on over as many pages as it takes (a principle without sixes runs on
// whole). The cell size, between MinCell and MaxCell points, is chosen for the fewest pages,
// then for the largest cells: a plain course of Major fills its page in two bands of about
// 10-point cells rather than one band of small ones. Painting is page by page, so a long
// touch costs one page at a time.
class DiagramLayout {
public:
    static constexpr double MinCell = 5.0;
    // The smallest cell with the figures behind the line: they are about 0.8 of a cell.
    static constexpr double MinNumbersCell = 8.0;
    static constexpr double MaxCell = 12.0;
    static constexpr double Margin = 36.0;

    DiagramLayout(const DiagramLine& line, const DiagramOptions& options, QSizeF pageSizePoints);

    int pageCount() const { return m_pages; }
    QSizeF pageSize() const { return m_pageSize; }
    double cellSize() const { return m_cell; }
    const std::vector<DiagramColumn>& columns() const { return m_columns; }

    // The centre of Place's cell (1-based) at Row in Column, in page points.
    QPointF cellCentre(const DiagramColumn& column, int row, int place) const;
    // What is written over Column: its place bell ("4ths"), "hunt bell" or "treble's path"
    // for a lead the bell starts in a hunt bell's place; empty mid-lead, over a principle's
    // columns, and without a method's shape (DiagramLine::huntPlaces) for a hunt bell.
    QString columnLabel(const DiagramColumn& column) const;
    // Where a call at a lead end is written: beside the column, at the lead-end rule.
    QRectF callMarkRect(const DiagramColumn& column, int leadEndRow) const;

    // Paints Page (0-based) into Target, scaled to fill it (the page's aspect is kept,
    // centred). Antialiased; on a PDF or SVG device every line and word stays a vector.
    void paintPage(QPainter& painter, int page, const QRectF& target) const;

private:
    struct Fit {
        int pages = 0;
        long long segments = 0; // columns in all
        int rowsPerColumn = 0;  // rows drawn in a full column, the repeated one included
        int columnsPerBand = 0;
        int bandsPerPage = 0;
    };
    Fit fitFor(double cell) const;
    void place(const Fit& fit);
    void paintHeading(QPainter& painter, int page) const;
    void paintColumn(QPainter& painter, const DiagramColumn& column) const;
    void paintBellLine(QPainter& painter, const DiagramColumn& column, int bell) const;

    DiagramLine m_line;
    DiagramOptions m_options;
    QSizeF m_pageSize;
    int m_leadLength = 1;
    bool m_wideGap = false; // room between columns for calls' words and sixes' kinds
    double m_cell = MinCell;
    int m_pages = 1;
    std::vector<DiagramColumn> m_columns;
};

} // namespace tellaby
