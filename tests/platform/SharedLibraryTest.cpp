// Loading a library by its name when first used: one that is not there, one that lacks a
// function, and the functions found once per file for every caller and thread.
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tellaby;

constexpr const char* Missing = "libtellaby-no-such-library.so.7";
constexpr const char* Maths = "libm.so.6";

TEST(SharedLibrary, ALibraryThatIsNotThereResolvesNothing)
{
    const SharedLibrary library(Missing);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.file(), Missing);
    double (*cosine)(double) = [](double) { return 2.0; }; // to be overwritten
    EXPECT_FALSE(library.resolve("cos", cosine));
    EXPECT_EQ(cosine, nullptr);
}

TEST(SharedLibrary, FindsTheFunctionsItHasAndNoOthers)
{
    const SharedLibrary library(Maths);
    ASSERT_TRUE(library.isLoaded());
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library.resolve("cos", cosine));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*missing)() = nullptr;
    EXPECT_FALSE(library.resolve("tellaby_no_such_function", missing));
    EXPECT_EQ(missing, nullptr);
}

// What a caller keeps of a library: whether it loaded, and a function.
struct Found {
    bool loaded = false;
    double (*cosine)(double) = nullptr;
};

std::atomic<int> searches{0};

Found findCosine(const SharedLibrary& library)
{
    ++searches;
    Found f;
    f.loaded = library.isLoaded();
    library.resolve("cos", f.cosine);
    return f;
}

TEST(SharedLibrary, FunctionsAreFoundOncePerFileForEveryThread)
{
    searches = 0;
    std::vector<const Found*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back(
            [&seen, i] { seen[i] = &SharedLibrary::functions<Found>(Maths, findCosine); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(searches, 1);
    for (const Found* f : seen)
        EXPECT_EQ(f, seen[0]);
    ASSERT_TRUE(seen[0]->loaded);
    EXPECT_DOUBLE_EQ(seen[0]->cosine(0.0), 1.0);

    // A library that is not there is looked for once too.
    const Found& missing = SharedLibrary::functions<Found>(Missing, findCosine);
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(&SharedLibrary::functions<Found>(Missing, findCosine), &missing);
    EXPECT_EQ(searches, 2);
}

} // namespace
