// The diagram as painted: the working bell's line through the centre of its place in every
// row, the treble's beside it, leads in columns with their place bells, calls at lead ends.
// The places come from the rows themselves; the layout only says where the cells are.
#include "DiagramLines.h"

#include "diagram/DiagramLayout.h"
#include "engine/PlaceNotation.h"

#include <QPageSize>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace tellaby;
using namespace tellaby::test;

constexpr double Scale = 2.0;
const QSizeF A4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
const QSizeF Small(300, 300); // too short for a lead of Major: leads split over columns

struct LineCase {
    const char* name;
    const char* notation;
    int stage;
    int bell;
    QSizeF page;
    bool numbers;
    bool grid;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiagramLineDrawn : public testing::TestWithParam<LineCase> {};

TEST_P(DiagramLineDrawn, PassesThroughTheCentreOfItsPlaceInEveryRow)
{
    const LineCase& c = GetParam();
    const DiagramLine line = courseLine(c.notation, c.stage, c.bell, QString::fromUtf8(c.name));
    DiagramOptions options;
    options.numbers = c.numbers;
    options.grid = c.grid;
    const DiagramLayout layout(line, options, c.page);
    const double s = layout.cellSize();
    ASSERT_GE(s, DiagramLayout::MinCell);
    ASSERT_LE(s, DiagramLayout::MaxCell);

    for (int page = 0; page < layout.pageCount(); ++page) {
        const QImage image = renderPage(layout, page, Scale);
        for (const DiagramColumn& column : layout.columns()) {
            if (column.page != page)
                continue;
            // The cells lie on the page, inside its margins.
            EXPECT_TRUE(QRectF(QPointF(0, 0), c.page)
                            .adjusted(DiagramLayout::Margin, DiagramLayout::Margin,
                                      -DiagramLayout::Margin, -DiagramLayout::Margin)
                            .contains(column.cells))
                << "column from row " << column.firstRow;
            for (int row = column.firstRow; row <= column.lastRow; ++row) {
                const int working = line.rows.placeOf(row, c.bell);
                const int treble = line.rows.placeOf(row, 1);
                for (int place = 1; place <= c.stage; ++place) {
                    const QPointF centre = layout.cellCentre(column, row, place);
                    // Places run across, one cell apart; rows run down.
                    EXPECT_DOUBLE_EQ(centre.x(), column.cells.left() + (place - 0.5) * s);
                    EXPECT_DOUBLE_EQ(centre.y(),
                                     column.cells.top() + (row - column.firstRow + 0.5) * s);
                    const bool line = lineAt(image, centre, Scale, options.line);
                    if (place == working) {
                        EXPECT_TRUE(line) << "row " << row << " place " << place << ": no line";
                    } else {
                        EXPECT_FALSE(line) << "row " << row << " place " << place
                                           << ": line where bell " << c.bell << " is not";
                    }
                    if (place == treble && c.bell != 1) {
                        EXPECT_TRUE(lineAt(image, centre, Scale, options.treble))
                            << "row " << row << " place " << place << ": no treble";
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, DiagramLineDrawn,
    testing::Values(LineCase{"Plain Bob Minor, 2", "x16x16x16,12", 6, 2, A4, false, false},
                    LineCase{"Plain Bob Minor, treble", "x16x16x16,12", 6, 1, A4, false, false},
                    LineCase{"Cambridge Surprise Major, 2", "x38x14x1258x36x14x58x16x78,12", 8, 2,
                             A4, false, false},
                    LineCase{"Cambridge Surprise Major, 7, numbers",
                             "x38x14x1258x36x14x58x16x78,12", 8, 7, A4, true, false},
                    LineCase{"Cambridge Surprise Major, 5, small page",
                             "x38x14x1258x36x14x58x16x78,12", 8, 5, Small, false, false},
                    LineCase{"Grandsire Doubles, 5, grid", "3,1.5.1.5.1", 5, 5, A4, false, true},
                    LineCase{"Plain Bob Sixteen, 16", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, 16, A4,
                             true, true}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

struct ColumnCase {
    const char* name;
    QSizeF page;
    bool splitsLeads;
};

class DiagramColumns : public testing::TestWithParam<ColumnCase> {};

// Each lead a column (or, on a page too short for a lead, columns that carry on down it),
// each column starting on the row the last one ended on, the place bell over each lead head.
TEST_P(DiagramColumns, HoldTheLeadsInOrderWithTheirPlaceBells)
{
    const ColumnCase& c = GetParam();
    const int bell = 2;
    const DiagramLine line =
        courseLine("x38x14x1258x36x14x58x16x78,12", 8, bell, "Cambridge Surprise Major");
    ASSERT_EQ(line.leadLength, 32);
    const DiagramLayout layout(line, {}, c.page);
    const std::vector<DiagramColumn>& columns = layout.columns();
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front().firstRow, 0);
    EXPECT_EQ(columns.back().lastRow, line.rows.changes);
    EXPECT_EQ(columns.size() > 7, c.splitsLeads);
    EXPECT_EQ(layout.pageCount(), columns.back().page + 1);

    std::vector<QImage> pages;
    for (int page = 0; page < layout.pageCount(); ++page)
        pages.push_back(renderPage(layout, page, Scale));
    int leadHeads = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const DiagramColumn& column = columns[i];
        EXPECT_GT(column.lastRow, column.firstRow);
        EXPECT_LE(column.lastRow - column.firstRow, line.leadLength);
        // No column runs over a lead head.
        EXPECT_EQ((column.lastRow - 1) / line.leadLength, column.firstRow / line.leadLength);
        if (i > 0) {
            const DiagramColumn& before = columns[i - 1];
            EXPECT_EQ(column.firstRow, before.lastRow);
            // Left to right, then down the page, then on to the next page.
            if (column.page == before.page && column.cells.top() == before.cells.top()) {
                EXPECT_GT(column.cells.left(), before.cells.right());
            } else if (column.page == before.page) {
                EXPECT_GT(column.cells.top(), before.cells.bottom());
            } else {
                EXPECT_EQ(column.page, before.page + 1);
            }
        }
        const bool leadHead = column.firstRow % line.leadLength == 0;
        leadHeads += leadHead;
        EXPECT_EQ(column.placeBell, leadHead ? line.rows.placeOf(column.firstRow, bell) : 0)
            << "column from row " << column.firstRow;
        EXPECT_EQ(hasInk(pages[static_cast<std::size_t>(column.page)], column.label, Scale),
                  leadHead)
            << "label over the column from row " << column.firstRow;
    }
    EXPECT_EQ(leadHeads, line.rows.changes / line.leadLength);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DiagramColumns,
    testing::Values(ColumnCase{"A4", A4, false},
                    ColumnCase{"Letter", QPageSize(QPageSize::Letter).size(QPageSize::Point),
                               false},
                    ColumnCase{"Small", Small, true}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(DiagramLayout, PutsAWholeMajorCourseOnOnePageInOneBand)
{
    const DiagramLine line =
        courseLine("x38x14x1258x36x14x58x16x78,12", 8, 2, "Cambridge Surprise Major");
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter}) {
        const DiagramLayout layout(line, {}, QPageSize(id).size(QPageSize::Point));
        EXPECT_EQ(layout.pageCount(), 1);
        ASSERT_EQ(layout.columns().size(), 7u);
        for (const DiagramColumn& column : layout.columns())
            EXPECT_EQ(column.cells.top(), layout.columns().front().cells.top());
    }
}

// With the figures the cells stay large enough to read them, still on one page.
TEST(DiagramLayout, KeepsTheFiguresReadable)
{
    const DiagramLine line =
        courseLine("x38x14x1258x36x14x58x16x78,12", 8, 2, "Cambridge Surprise Major");
    DiagramOptions numbers;
    numbers.numbers = true;
    const DiagramLayout plain(line, {}, A4);
    const DiagramLayout figures(line, numbers, A4);
    EXPECT_LT(plain.cellSize(), DiagramLayout::MinNumbersCell);
    EXPECT_GE(figures.cellSize(), DiagramLayout::MinNumbersCell);
    EXPECT_EQ(figures.pageCount(), 1);
    EXPECT_EQ(figures.columns().size(), 7u);
}

struct CallCase {
    const char* name;
    const char* notation;
    int stage;
    const char* calling;
    int bell;
};

class DiagramCalls : public testing::TestWithParam<CallCase> {};

// Each call is marked beside the lead end it changes, and no plain lead end is.
TEST_P(DiagramCalls, AreMarkedAtTheirLeadEnds)
{
    const CallCase& c = GetParam();
    const DiagramLine line = touchLine(c.notation, c.stage, c.calling, c.bell, c.name);
    ASSERT_FALSE(line.calls.empty());
    EXPECT_EQ(line.touch, QString::fromUtf8(c.calling));
    for (const DiagramCall& call : line.calls)
        EXPECT_EQ((call.leadEndRow + 1) % line.leadLength, 0)
            << "a call marked at row " << call.leadEndRow << ", not at a lead end";

    const DiagramLayout layout(line, {}, A4);
    int marked = 0;
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QImage image = renderPage(layout, page, Scale);
        for (const DiagramColumn& column : layout.columns()) {
            if (column.page != page)
                continue;
            for (int row = column.firstRow; row < column.lastRow; ++row) {
                if ((row + 1) % line.leadLength != 0)
                    continue;
                const bool called =
                    std::any_of(line.calls.begin(), line.calls.end(),
                                [row](const DiagramCall& call) { return call.leadEndRow == row; });
                EXPECT_EQ(hasInk(image, layout.callMarkRect(column, row), Scale), called)
                    << "lead end at row " << row;
                marked += called;
            }
        }
    }
    EXPECT_EQ(marked, static_cast<int>(line.calls.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Touches, DiagramCalls,
    testing::Values(CallCase{"PlainBobMinorBobsAndASingle", "x16x16x16,12", 6, "H H sH", 3},
                    CallCase{"GrandsireDoublesTwoChangeCalls", "3,1.5.1.5.1", 5, "-s", 4},
                    CallCase{"GrandsireDoublesBobs", "3,1.5.1.5.1", 5, "p-", 2}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

} // namespace
