#pragma once

#include <string>
#include <vector>

namespace tellaby::bench {

// Where a group of counted allocations was made: the game's innermost function on the
// call stack, the Qt function it called, and the function that called the allocator.
struct TAllocationSite {
    std::string GameFrame;
    std::string Called;
    std::string Allocator;
    bool InPainting = false; // made while a widget was being painted
    int Count = 0;
};

// What the counted thread allocated between Start and Stop.
struct TAllocationCount {
    long News = 0;    // global operator new, every form
    long Mallocs = 0; // malloc, calloc, realloc, posix_memalign, aligned_alloc, memalign
    long Bytes = 0;
    long InPainting = 0; // of all the above, those made while a widget was being painted
    std::vector<TAllocationSite> Sites;

    long Total() const { return News + Mallocs; }
};

// Counts the heap allocations of the calling thread, through the replacements of malloc
// and operator new that this program carries (allocations stay with the C library's own
// heap). Each allocation's call stack is kept, up to a fixed number of them, so that
// Stop can say where they were made; nothing is allocated while counting.
class TAllocationCounter {
public:
    static void Start();
    static TAllocationCount Stop();
};

} // namespace tellaby::bench
