// Building a course and its pieces must not touch the heap: every global operator
// new is counted while a line is built.
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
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

} // namespace
