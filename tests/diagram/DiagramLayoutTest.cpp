// The diagram as painted: the working bell's line through the centre of its place in every
// row, the treble's beside it, leads in columns with their place bells, calls at lead ends.
// The places come from the rows themselves; the layout only says where the cells are.
#include "DiagramLines.h"

#include "diagram/DiagramLayout.h"
#include "engine/Calls.h"
#include "engine/Divisions.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"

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

// The largest cells on the fewest pages: a plain course of Major on one page, in two bands
// of about 10-point cells that fill the page, not one band of small ones filling a third.
TEST(DiagramLayout, FillsTheFewestPagesWithTheLargestCells)
{
    const DiagramLine line =
        courseLine("x38x14x1258x36x14x58x16x78,12", 8, 2, "Cambridge Surprise Major");
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter}) {
        const QSizeF page = QPageSize(id).size(QPageSize::Point);
        const DiagramLayout layout(line, {}, page);
        EXPECT_EQ(layout.pageCount(), 1);
        ASSERT_EQ(layout.columns().size(), 7u);
        EXPECT_GE(layout.cellSize(), 9.0);
        double bottom = 0;
        for (const DiagramColumn& column : layout.columns())
            bottom = std::max(bottom, column.cells.bottom());
        EXPECT_GT(bottom, page.height() * 2 / 3);
        EXPECT_LE(bottom, page.height() - DiagramLayout::Margin);
    }
}

// With the figures the cells stay large enough to read them, still on one page.
TEST(DiagramLayout, KeepsTheFiguresReadable)
{
    const DiagramLine line =
        courseLine("x38x14x1258x36x14x58x16x78,12", 8, 2, "Cambridge Surprise Major");
    DiagramOptions numbers;
    numbers.numbers = true;
    const DiagramLayout figures(line, numbers, A4);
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

namespace tellaby::test {
namespace {

// A touch drawn with the method's shape: calls marked with what they do to the bell.
DiagramLine shapedTouch(const char* notation, int stage, const char* calling, int bell)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(notation, stage, lead, error)) << error;
    Touch touch;
    EXPECT_TRUE(buildTouch(lead, stage, defaultCalls(lead, stage), calling, touch, error)) << error;
    return diagramLineOf(touch, methodShapeOf(lead, stage), bell, QStringLiteral("Touch"),
                         QString::fromUtf8(calling));
}

// Where only the rule under Row would be drawn in Column: the short stretch it runs on past
// the cells on the right, before any call mark.
QRectF ruleEnd(const DiagramLayout& layout, const DiagramColumn& column, int row)
{
    const double s = layout.cellSize();
    const double y = column.cells.top() + (row - column.firstRow + 1) * s;
    return {column.cells.right() + s * 0.05, y - 0.5, s * 0.2, 1.0};
}

// Whether anything is drawn in Rect: the rule is thin and grey, antialiased to lighter pixels.
bool drawnIn(const QImage& image, const QRectF& rect)
{
    const QRect pixels = QRectF(rect.topLeft() * Scale, rect.bottomRight() * Scale)
                             .toAlignedRect()
                             .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(image.pixel(x, y)) < 230)
                return true;
    return false;
}

} // namespace

// Stedman: rules under the six ends, not the lead ends; no place bells over the columns;
// each call at its six end, with what it does to the bell beside it.
TEST(DiagramLayout, DrawsAPrinciplesSixEndsAndWhatCallsDo)
{
    const DiagramLine line = shapedTouch("3.1.7.3.1.3,1", 7, "ppp-pp-s", 2);
    ASSERT_FALSE(line.sixEnds.empty());
    EXPECT_EQ(line.sixEnds.front().row, 2);
    EXPECT_EQ(line.sixEnds.front().kind, SixKind::Slow);
    ASSERT_EQ(line.calls.size(), 30u);            // ten parts of three
    EXPECT_EQ(line.calls.front().leadEndRow, 20); // the fourth six end
    const DiagramLayout layout(line, {}, A4);
    const QImage image = renderPage(layout, 0, Scale);
    int words = 0;
    for (const DiagramColumn& column : layout.columns()) {
        if (column.page != 0)
            continue;
        EXPECT_FALSE(hasInk(image, column.label, Scale)) << "column from row " << column.firstRow;
        for (int row = column.firstRow; row < column.lastRow; ++row) {
            const bool sixEnd = (row - 2) % 6 == 0;
            EXPECT_EQ(drawnIn(image, ruleEnd(layout, column, row)), sixEnd) << "row " << row;
        }
        for (const DiagramCall& call : line.calls) {
            if (call.leadEndRow < column.firstRow || call.leadEndRow >= column.lastRow)
                continue;
            const QRectF mark = layout.callMarkRect(column, call.leadEndRow);
            const QRectF after(mark.right(), mark.top(), mark.width() * 2, mark.height());
            EXPECT_EQ(hasInk(image, after, Scale), !call.words.isEmpty())
                << "call at row " << call.leadEndRow;
            words += !call.words.isEmpty();
        }
    }
    EXPECT_GT(words, 0);
}

// The words after a call's mark stand clear of it, for a single's "s" as for a bob's "-":
// the ink of the mark alone ends before the words' ink begins, with room between.
TEST(DiagramLayout, WritesWhatACallDoesClearOfItsMark)
{
    // Grandsire Triples -p-ps: bell 3 runs out at the bob of the first lead and at the
    // single of the fifth.
    for (const CallKind kind : {CallKind::Bob, CallKind::Single}) {
        DiagramLine line = shapedTouch("3,1.7.1.7.1.7.1", 7, "-p-ps", 3);
        const auto call = std::find_if(line.calls.begin(), line.calls.end(), [&](auto& c) {
            return c.kind == kind && !c.words.isEmpty();
        });
        ASSERT_NE(call, line.calls.end());
        const DiagramLayout layout(line, {}, A4);
        const auto column = std::find_if(
            layout.columns().begin(), layout.columns().end(), [&](const DiagramColumn& c) {
                return c.firstRow <= call->leadEndRow && call->leadEndRow < c.lastRow;
            });
        ASSERT_NE(column, layout.columns().end());
        const QRectF mark = layout.callMarkRect(*column, call->leadEndRow);
        const QImage withWords = renderPage(layout, column->page, Scale);
        call->words.clear();
        const QImage markOnly = renderPage(DiagramLayout(line, {}, A4), column->page, Scale);
        // Page points a pixel apart from the mark's rectangle on: where the mark's ink ends,
        // and where ink that is not the mark's begins.
        const auto inkAt = [&](const QImage& image, double x) {
            return hasInk(image, QRectF(x, mark.top(), 0.5 / Scale, mark.height()), Scale);
        };
        double x = mark.left();
        while (x < mark.right() && !inkAt(markOnly, x))
            x += 0.5 / Scale;
        while (x < mark.right() + 20 && inkAt(markOnly, x))
            x += 0.5 / Scale;
        const double markRight = x;
        while (x < markRight + 20 && !inkAt(withWords, x))
            x += 0.5 / Scale;
        ASSERT_LT(x, markRight + 20) << callName(kind) << ": no words";
        EXPECT_GE(x - markRight, 2.0) << callName(kind) << ": the words touch the mark";
    }
}

// Grandsire's 2nd is a hunt bell: "hunt bell" over its leads, no place bell; the treble's
// leads are the treble's path.
TEST(DiagramLayout, NamesAHuntBellsLeadsSo)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("3,1.5.1.5.1", 5, lead, error)) << error;
    RowBlock rows;
    ASSERT_TRUE(buildPlainCourse(lead, 5, rows, error)) << error;
    const MethodShape shape = methodShapeOf(lead, 5);
    EXPECT_TRUE(diagramLineOf(rows, shape, 2, QStringLiteral("Grandsire Doubles")).huntBell);
    EXPECT_FALSE(diagramLineOf(rows, shape, 3, QStringLiteral("Grandsire Doubles")).huntBell);
    using Labels = std::vector<std::string>;
    const auto labels = [](const DiagramLine& line) {
        Labels texts;
        const DiagramLayout layout(line, {}, A4);
        for (const DiagramColumn& column : layout.columns())
            texts.push_back(layout.columnLabel(column).toStdString());
        return texts;
    };
    const std::string hunt = "hunt bell";
    EXPECT_EQ(labels(diagramLineOf(rows, shape, 2, QStringLiteral("Grandsire Doubles"))),
              Labels(3, hunt));
    EXPECT_EQ(labels(diagramLineOf(rows, shape, 3, QStringLiteral("Grandsire Doubles"))),
              (Labels{"3rds", "4ths", "5ths"}));
    EXPECT_EQ(labels(diagramLineOf(rows, shape, 1, QStringLiteral("Grandsire Doubles"))),
              Labels(3, "treble's path"));
    // In a touch the bell that starts a lead in 2nds does the hunt bell's work: Grandsire
    // Doubles -p, whose 4th leads 4 2 2 4 5 3 and whose 2nd leads 2 4 5 3 4 2.
    EXPECT_EQ(labels(shapedTouch("3,1.5.1.5.1", 5, "-p", 4)),
              (Labels{"4ths", hunt, hunt, "4ths", "5ths", "3rds"}));
    EXPECT_EQ(labels(shapedTouch("3,1.5.1.5.1", 5, "-p", 2)),
              (Labels{hunt, "4ths", "5ths", "3rds", "4ths", hunt}));
}

} // namespace tellaby::test
