#include "engine/TouchSearch.h"
#include "engine/Calls.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tellaby;

struct SearchCase {
    const char* method;
    const char* notation;
    int stage;
    bool withSingle;      // a touch with a single among those offered
    const char* expected; // a touch ringers know, offered as written
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.method;
}

std::vector<PlaceSet> leadOf(const char* notation, int stage)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(notation, stage, lead, error)) << error;
    return lead;
}

class SearchedTouches : public testing::TestWithParam<SearchCase> {};

// Each touch offered is rebuilt from its calling as the ringer would type it, and proved
// apart from the search: it comes round, true, at the length and parts the search gave.
TEST_P(SearchedTouches, AreTrueComeRoundAndShortestFirst)
{
    const SearchCase& c = GetParam();
    const std::vector<PlaceSet> lead = leadOf(c.notation, c.stage);
    const MethodCalls calls = defaultCalls(lead, c.stage);
    const TouchSearchResult result = searchTouches(lead, c.stage, calls);
    ASSERT_TRUE(result.problem.empty()) << result.problem;
    EXPECT_FALSE(result.cancelled);
    ASSERT_FALSE(result.touches.empty());
    EXPECT_GE(result.tried, result.touches.size());

    Touch touch;
    RowSet seen;
    std::set<std::vector<std::uint8_t>> rowsSeen;
    bool single = false;
    bool expected = false;
    int previous = 0;
    for (const SuggestedTouch& t : result.touches) {
        SCOPED_TRACE(t.calling);
        std::string error;
        ASSERT_TRUE(buildTouch(lead, c.stage, calls, t.calling, touch, error)) << error;
        EXPECT_EQ(touch.changes(), t.changes);
        EXPECT_EQ(touch.parts, t.parts);
        EXPECT_LE(t.changes, 600);
        EXPECT_GE(t.changes, previous);
        previous = t.changes;
        EXPECT_TRUE(proveRows(touch.rows, seen).isTrue);
        const auto rowBytes =
            static_cast<std::size_t>(touch.changes() + 1) * static_cast<std::size_t>(c.stage);
        EXPECT_TRUE(rowsSeen
                        .insert(std::vector<std::uint8_t>(
                            touch.rows.bells.begin(),
                            touch.rows.bells.begin() + static_cast<std::ptrdiff_t>(rowBytes)))
                        .second)
            << "the same rows as another touch offered";
        const auto singles =
            std::count_if(touch.calls.begin(), touch.calls.end(),
                          [](const CallMark& m) { return m.kind == CallKind::Single; });
        EXPECT_EQ(singles, t.singles);
        EXPECT_EQ(static_cast<int>(touch.calls.size()) - singles, t.bobs);
        single = single || singles > 0;
        expected = expected || t.calling == c.expected;
    }
    EXPECT_EQ(single, c.withSingle);
    EXPECT_TRUE(expected) << c.expected << " is not offered";
}

INSTANTIATE_TEST_SUITE_P(
    Methods, SearchedTouches,
    testing::Values(SearchCase{"Plain Bob Minor", "x16x16x16,12", 6, true, "sH"},
                    SearchCase{"Plain Bob Major", "x18x18x18x18,12", 8, true, "H"},
                    SearchCase{"Cambridge Surprise Major", "x38x14x1258x36x14x58x16x78,12", 8, true,
                               "W sW"},
                    SearchCase{"Grandsire Triples", "3,1.7.1.7.1.7.1", 7, true, "H"},
                    SearchCase{"Plain Bob Doubles", "5.1.5.1.5,125", 5, true, "H"},
                    // A bob and no single: none is offered.
                    SearchCase{"Plain Bob Minimus", "-14-14,12", 4, false, "H"},
                    SearchCase{"Stedman Triples", "3.1.7.3.1.3,1", 7, true, "-pppsp"},
                    SearchCase{"Erin Triples", "7,3.1.3", 7, true, "-"}));

// Shortest first: a search to a lower length offers exactly the start of the longer list.
TEST(TouchSearch, LowerLimitOffersTheStartOfTheList)
{
    const std::vector<PlaceSet> lead = leadOf("x18x18x18x18,12", 8);
    const MethodCalls calls = defaultCalls(lead, 8);
    const TouchSearchResult longer = searchTouches(lead, 8, calls, {600, 3});
    const TouchSearchResult shorter = searchTouches(lead, 8, calls, {300, 3});
    ASSERT_FALSE(shorter.touches.empty());
    std::vector<std::pair<int, std::string>> fromLonger;
    for (const SuggestedTouch& t : longer.touches)
        if (t.changes <= 300)
            fromLonger.emplace_back(t.changes, t.calling);
    std::vector<std::pair<int, std::string>> fromShorter;
    for (const SuggestedTouch& t : shorter.touches)
        fromShorter.emplace_back(t.changes, t.calling);
    EXPECT_EQ(fromShorter, fromLonger);
    EXPECT_LT(shorter.tried, longer.tried);
}

// The calling that rings the same rows as a shorter one, or the same touch from another
// point of it, is not offered again.
TEST(TouchSearch, OffersATouchOnce)
{
    const std::vector<PlaceSet> lead = leadOf("x16x16x16,12", 6);
    const TouchSearchResult result = searchTouches(lead, 6, defaultCalls(lead, 6));
    std::vector<std::string> callings;
    for (const SuggestedTouch& t : result.touches)
        callings.push_back(t.calling);
    // H is H H H in three parts; W H and H W are one touch begun at two points.
    EXPECT_NE(std::find(callings.begin(), callings.end(), "H"), callings.end());
    EXPECT_EQ(std::find(callings.begin(), callings.end(), "H H H"), callings.end());
    const bool wh = std::find(callings.begin(), callings.end(), "W H") != callings.end();
    const bool hw = std::find(callings.begin(), callings.end(), "H W") != callings.end();
    EXPECT_FALSE(wh && hw);
}

struct RefusedCase {
    const char* method;
    const char* notation;
    int stage;
    std::string_view problem;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.method;
}

class RefusedSearch : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSearch, SaysWhy)
{
    const RefusedCase& c = GetParam();
    const std::vector<PlaceSet> lead = leadOf(c.notation, c.stage);
    const TouchSearchResult result = searchTouches(lead, c.stage, defaultCalls(lead, c.stage));
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_TRUE(result.touches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Methods, RefusedSearch,
    testing::Values(RefusedCase{"Original Minor", "-16", 6, NoSuggestionsError},
                    RefusedCase{"Stedman Doubles", "3.1.5.3.1.3,1", 5, DoublesSixesError},
                    RefusedCase{"Plain Hunt on 3", "3.1.3.1.3.1", 3,
                                "this method has no bob or single"}));

// Cancelled from another thread while it runs, the search stops and says so.
TEST(TouchSearch, StopsWhenCancelled)
{
    const std::vector<PlaceSet> lead = leadOf("x18x18x18x18,12", 8);
    const MethodCalls calls = defaultCalls(lead, 8);
    TouchSearchControl control;
    TouchSearchResult result;
    // Far more than it could try before it is cancelled.
    std::thread search([&] { result = searchTouches(lead, 8, calls, {5000, 12}, &control); });
    while (control.tried.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    control.cancel = true;
    search.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_GT(result.tried, 0u);
    EXPECT_TRUE(result.touches.empty());
}

} // namespace
