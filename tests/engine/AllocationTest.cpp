// Building a course and its pieces, and checking a move, must not touch the heap: every
// global operator new is counted meanwhile.
#include "engine/Course.h"
#include "engine/LinePlayer.h"
#include "engine/Pieces.h"
#include "engine/PlaceNotation.h"
#include "engine/RingJudge.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {
// Atomics, because global operator new can be entered from any thread; allocations grows only
// while counting is true.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Replaces the global operator new for the whole test binary. A zero size is raised to 1 so malloc
// still returns a distinct pointer, as new must.
void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    // The throwing form must report failure by exception, never by returning null.
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwards to the scalar form, so an array allocation is counted exactly once.
    return operator new(size);
}
// The library's temporary buffers (std::stable_sort's) come from the nothrow forms: they must
// come from the same heap the deletes above give back to.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    // The nothrow form returns null on failure instead of throwing.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
// Every delete form frees with std::free, matching the malloc behind every new above; the sized
// forms ignore the size.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace tellaby;

TEST(Allocation, BuildingALineAllocatesNothing)
{
    std::vector<Method> methods;
    // Entry 0 is skipped; every entry from index 1 on must parse as a method.
    for (std::size_t i = 1; i < BuiltinMethodLines.size(); ++i) {
        methods.emplace_back();
        ASSERT_TRUE(parseMethodLine(BuiltinMethodLines[i], methods.back()));
    }
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    BuildWorkspace workspace; // the builder's scratch, kept by the caller as the game keeps it

    // The counter itself must work, or the test proves nothing.
    counting = true;
    // make_unique performs exactly one operator new. Seeing a count of 1 proves the replacement is
    // in use, and exchange(0) reads the count and resets it in one step.
    auto probe = std::make_unique<int>(1);
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    // The first lines size the storage, as the first line of the game does.
    for (const Method& m : methods)
        (void)buildMethodsFileCourse(m.notation, m.bells, rows, &pieces, nullptr, &workspace);
    // Cleared so only the counted pass below is measured.
    allocations = 0;
    int failures = 0;
    counting = true;
    for (const Method& m : methods)
        failures +=
            !buildMethodsFileCourse(m.notation, m.bells, rows, &pieces, nullptr, &workspace).ok();
    counting = false;
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(allocations.load(), 0);
}

// What the import does for every method of the library: expand its notation (a comma's
// halves unfolded in place) and summarise its course, with the caller's workspace.
TEST(Allocation, SummarisingCoursesForTheImportAllocatesNothing)
{
    struct Case {
        const char* notation;
        int stage;
    };
    // Stages 6, 7, 8 and 16 are mixed, so the workspace is reused across sizes that differ in both
    // directions.
    const Case cases[] = {{"x16x16x16,12", 6},
                          {"x38x14x1258x36x14x58x16x78,12", 8},
                          {"3.1.7.3.1.3,1", 7},
                          {"x1D", 16}};
    BuildWorkspace workspace;
    CourseSummary summary;
    std::string error;
    for (const Case& c : cases)
        ASSERT_TRUE(
            summarisePlainCourse(c.notation, c.stage, summary, error, MaxCourseChanges, &workspace))
            << c.notation << ": " << error;
    allocations = 0;
    counting = true;
    int summarised = 0;
    // Three rounds show that repeated reuse of the one workspace stays allocation-free.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases)
            summarised += summarisePlainCourse(c.notation, c.stage, summary, error,
                                               MaxCourseChanges, &workspace);
    counting = false;
    // Each successful call adds 1: 3 rounds × 4 cases = 12.
    EXPECT_EQ(summarised, 3 * static_cast<int>(std::size(cases)));
    EXPECT_EQ(allocations.exchange(0), 0);
}

TEST(Allocation, CheckingAMoveAllocatesNothing)
{
    Method method;
    ASSERT_TRUE(parseMethodLine(BuiltinMethodLines[1], method));
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    ASSERT_TRUE(buildMethodsFileCourse(method.notation, method.bells, rows, &pieces).ok());
    const int changes = rows.changes;
    Trace line;
    // The trace is started before counting begins, so its own setup may allocate.
    line.start(rows, pieces, 2, true);
    line.setHideBellExit(true);

    counting = true;
    int outcomes = 0;
    // Every place of every row from 1 to changes is checked. None may be Ignored, so outcomes must
    // equal changes × bells.
    for (int row = 1; row <= changes; ++row)
        for (int place = 0; place < method.bells; ++place)
            outcomes += line.check({place, row}).outcome != MoveOutcome::Ignored;
    // Also inside the counted region, so toggling the treble must not allocate either.
    line.setTrebleShown(false);
    counting = false;
    EXPECT_EQ(outcomes, changes * method.bells);
    EXPECT_EQ(allocations.load(), 0);
}

TEST(Allocation, RebuildingAndTracingATouchAllocatesNothing)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("x18x18x18x18,12", 8, lead, error)) << error;
    const MethodCalls calls = defaultCalls(lead, 8);
    // The longest calling is built first so the touch's storage is already big enough for every
    // calling built later.
    const char* const longest = "sH H M M sM sM W sH H H";
    Touch touch;
    Trace line;
    // The first touch sizes the storage, and the trace its tables.
    ASSERT_TRUE(buildTouch(lead, 8, calls, longest, touch, error)) << error;
    line.start(touch.rows, touch.pieces, 2, true);

    allocations = 0;
    counting = true;
    int built = 0;
    for (const char* calling : {longest, "W H", "H H H", "-ppppp-"})
        built += buildTouch(lead, 8, calls, calling, touch, error);
    // Restarting the trace on a different touch is inside the counted region and must reuse its
    // tables.
    line.start(touch.rows, touch.pieces, 2, true);
    int outcomes = 0;
    for (int row = 1; row <= touch.changes(); ++row)
        for (int place = 0; place < 8; ++place)
            outcomes += line.check({place, row}).outcome != MoveOutcome::Ignored;
    counting = false;
    EXPECT_EQ(built, 4) << error;
    EXPECT_EQ(touch.changes(), 224);
    EXPECT_EQ(outcomes, touch.changes() * 8);
    EXPECT_EQ(allocations.exchange(0), 0);
}

TEST(Allocation, SayingWhyACourseFailsAllocatesNothing)
{
    struct Case {
        const char* notation;
        int bells;
        CourseFault fault;
    };
    // Three faulty notations and one that builds (fault None), so both the failing and the
    // succeeding paths are measured.
    const Case cases[] = {
        {"5/1/5/13", 5, CourseFault::WrongElement},
        {"5/1", 9, CourseFault::BellsOutOfRange},
        {"36/58/1238/38/36/1238/58/1238/12/38/1678/x", 8, CourseFault::NoRounds},
        {"5/1/5/1/5/1/5/1/5/125", 5, CourseFault::None},
    };
    RowBlock rows;
    BuildWorkspace workspace;
    CourseProblem problems[std::size(cases)];
    for (const Case& c : cases)
        (void)buildMethodsFileCourse(c.notation, c.bells, rows, nullptr, nullptr, &workspace);

    allocations = 0;
    counting = true;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        (void)buildMethodsFileCourse(cases[i].notation, cases[i].bells, rows, nullptr, &problems[i],
                                     &workspace);
    counting = false;
    EXPECT_EQ(allocations.exchange(0), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(problems[i].fault, cases[i].fault) << cases[i].notation;
}

// The audio callback's work (the line rung, the ringer's strikes played, pause, speed, stop)
// and judging the ringer's blows.
TEST(Allocation, RingingAndJudgingAllocateNothing)
{
    RowBlock rows;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x1D", 16, rows, error)) << error;
    const Rhythm rhythm = Rhythm::forPealTime(16, 2 * 3600);
    LinePlayer player;
    // 48000 Hz stereo, which is why each block below holds 2 × 256 samples.
    player.prepare(rows, {48000, 2}, {}, rhythm.blowSeconds);
    // Bell 5 is left for the ringer: it sounds only through strikeSilentBell, and the judge
    // watches the same bell.
    player.setSilentBell(5);
    RingJudge judge;
    judge.start(rows, 5, rhythm, 0, rows.changes);
    std::vector<float> block(2 * 256);

    allocations = 0;
    counting = true;
    int judged = 0;
    // At most 4000 blocks, and the loop ends early once the player reports it is finished.
    for (int i = 0; i < 4000 && !player.isFinished(); ++i) {
        // Every 40th block the ringer strikes at the player's current position. The judge takes
        // seconds, so the position is multiplied by blowSeconds.
        if (i % 40 == 0) {
            const double position = player.positionAt(0);
            player.strikeSilentBell(position);
            judged += static_cast<int>(judge.strike(position * rhythm.blowSeconds).size());
            judged += static_cast<int>(judge.advance(position * rhythm.blowSeconds).size());
        }
        // Paused for blocks 481 to 499 of every 500, so pausing and resuming are both exercised.
        player.setPaused(i % 500 > 480);
        if (i == 2000)
            player.setBlowSeconds(rhythm.blowSeconds * 1.5);
        // Stopping at block 3500 means isFinished must hold before the 4000-block cap is reached.
        if (i == 3500)
            player.stop();
        player.render(block.data(), 256, 1'000'000 + i);
    }
    counting = false;
    EXPECT_TRUE(player.isFinished());
    EXPECT_GT(judged, 20);
    EXPECT_EQ(allocations.exchange(0), 0);
}

} // namespace
