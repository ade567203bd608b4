#pragma once

#include <string>
#include <vector>

namespace tellaby::bench {

// Where a group of counted allocations was made: the game's innermost function on the
// call stack, the Qt function it called, and the function that called the allocator.
struct AllocationSite {
    std::string gameFrame;
    std::string called;
    std::string allocator;
    bool inPainting = false; // made while a widget was being painted
    int count = 0;
};

// What the counted thread allocated between Start and Stop.
struct AllocationCount {
    long news = 0;    // global operator new, every form
    long mallocs = 0; // malloc, calloc, realloc, posix_memalign, aligned_alloc, memalign
    long bytes = 0;
    long inPainting = 0; // of all the above, those made while a widget was being painted
    std::vector<AllocationSite> sites;

    long total() const { return news + mallocs; }
};

// Counts the heap allocations of the calling thread, through the replacements of malloc
// and operator new that this program carries (allocations stay with the C library's own
// heap). Each allocation's call stack is kept, up to a fixed number of them, so that
// Stop can say where they were made; nothing is allocated while counting.
class AllocationCounter {
public:
    static void start();
    static AllocationCount stop();
    // Counts (or no longer counts) the calling thread's allocations from now on, into the
    // count that Start began, without starting afresh: for the stretches of another thread
    // (an audio callback) that are to be counted. Stop is called once that thread has
    // stopped.
    static void countThisThread(bool on);
};

} // namespace tellaby::bench
