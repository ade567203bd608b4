// Building a course and its pieces, and checking a move, must not touch the heap: every
// global operator new is counted meanwhile.
#include "engine/Course.h"
#include "engine/Pieces.h"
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
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
} // namespace

void* operator new(std::size_t Size)
{
    if (Counting)
        ++Allocations;
    if (void* P = std::malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size)
{
    return operator new(Size);
}
void operator delete(void* P) noexcept
{
    std::free(P);
}
void operator delete[](void* P) noexcept
{
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept
{
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept
{
    std::free(P);
}

namespace {

using namespace tellaby;

TEST(Allocation, BuildingALineAllocatesNothing)
{
    std::vector<TMethod> Methods;
    for (std::size_t I = 1; I < BuiltinMethodLines.size(); ++I) {
        Methods.emplace_back();
        ASSERT_TRUE(ParseMethodLine(BuiltinMethodLines[I], Methods.back()));
    }
    auto Rows = std::make_unique<TRowTable>();
    auto Pieces = std::make_unique<TPieceTable>();

    // The counter itself must work, or the test proves nothing.
    Counting = true;
    auto Probe = std::make_unique<int>(1);
    Counting = false;
    ASSERT_EQ(Allocations.exchange(0), 1);

    int Failures = 0;
    Counting = true;
    for (const TMethod& M : Methods) {
        int Changes = 0;
        Failures += !BuildCourse(M.Notation, M.Bells, *Rows, Changes).Ok();
        Failures += !BuildPieces(*Rows, M.Bells, Changes, *Pieces).Ok();
    }
    Counting = false;
    EXPECT_EQ(Failures, 0);
    EXPECT_EQ(Allocations.load(), 0);
}

TEST(Allocation, CheckingAMoveAllocatesNothing)
{
    TMethod Method;
    ASSERT_TRUE(ParseMethodLine(BuiltinMethodLines[1], Method));
    auto Rows = std::make_unique<TRowTable>();
    auto Pieces = std::make_unique<TPieceTable>();
    int Changes = 0;
    ASSERT_TRUE(BuildCourse(Method.Notation, Method.Bells, *Rows, Changes).Ok());
    ASSERT_TRUE(BuildPieces(*Rows, Method.Bells, Changes, *Pieces).Ok());
    Trace Line;
    Line.start(*Rows, *Pieces, Method.Bells, Changes, 2, true);
    Line.setHideBellExit(true);

    Counting = true;
    int Outcomes = 0;
    for (int Row = 1; Row <= Changes; ++Row)
        for (int Place = 0; Place < Method.Bells; ++Place)
            Outcomes += Line.check({Place, Row}).outcome != MoveOutcome::Ignored;
    Line.setTrebleShown(false);
    Counting = false;
    EXPECT_EQ(Outcomes, Changes * Method.Bells);
    EXPECT_EQ(Allocations.load(), 0);
}

TEST(Allocation, SayingWhyACourseFailsAllocatesNothing)
{
    struct TCase {
        const char* Notation;
        int Bells;
        TCourseFault Fault;
    };
    const TCase Cases[] = {
        {"5/1/5/13", 5, TCourseFault::WrongElement},
        {"5/1", 9, TCourseFault::BellsOutOfRange},
        {"36/58/1238/38/36/1238/58/1238/12/38/1678/x", 8, TCourseFault::NoRounds},
        {"5/1/5/1/5/1/5/1/5/125", 5, TCourseFault::None},
    };
    auto Rows = std::make_unique<TRowTable>();
    TCourseProblem Problems[std::size(Cases)];

    Allocations = 0;
    Counting = true;
    for (std::size_t I = 0; I < std::size(Cases); ++I) {
        int Changes = 0;
        (void)BuildCourse(Cases[I].Notation, Cases[I].Bells, *Rows, Changes, &Problems[I]);
    }
    Counting = false;
    EXPECT_EQ(Allocations.exchange(0), 0);
    for (std::size_t I = 0; I < std::size(Cases); ++I)
        EXPECT_EQ(Problems[I].Fault, Cases[I].Fault) << Cases[I].Notation;
}

} // namespace
