#include "AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

// The C library's own allocator, which the replacements below hand every request to.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* ptr, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* ptr) noexcept;
}

namespace {

constexpr int MaxFrames = 96;
constexpr long MaxRecords = 2048;
constexpr int AllocatorFrames = 2; // Note() and the replaced function itself

struct Record {
    void* frames[MaxFrames];
    int depth;
};

Record records[MaxRecords];
long recordCount = 0;
long news = 0;
long mallocs = 0;
long bytes = 0;

// Only the thread that started counting counts; InHook stops the stack walk's own
// allocations (the unwinder's first use) from being counted.
thread_local bool counting = false;
thread_local bool inHook = false;

__attribute__((noinline)) void note(bool isNew, std::size_t size)
{
    if (!counting || inHook)
        return;
    inHook = true;
    ++(isNew ? news : mallocs);
    bytes += long(size);
    if (recordCount < MaxRecords) {
        Record& r = records[recordCount++];
        r.depth = backtrace(r.frames, MaxFrames);
    }
    inHook = false;
}

void* newOrThrow(std::size_t size)
{
    note(true, size);
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* alignedNewOrThrow(std::size_t size, std::align_val_t alignment)
{
    note(true, size);
    if (void* p = __libc_memalign(std::size_t(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// A function's name from the dynamic symbol table, demangled; an address inside a
// function that is not exported is shown as its library's name.
std::string frameName(void* address)
{
    // A return address points after the call: look up the call itself.
    void* lookup = static_cast<char*>(address) - 1;
    Dl_info info{};
    void* entry = nullptr;
    if (dladdr1(lookup, &info, &entry, RTLD_DL_SYMENT) == 0)
        return "??";
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const bool inside =
        info.dli_sname != nullptr && symbol != nullptr &&
        static_cast<char*>(lookup) < static_cast<char*>(info.dli_saddr) + symbol->st_size;
    if (!inside) {
        const char* slash = info.dli_fname != nullptr ? std::strrchr(info.dli_fname, '/') : nullptr;
        return std::string("?? in ") + (slash != nullptr            ? slash + 1
                                        : info.dli_fname != nullptr ? info.dli_fname
                                                                    : "?");
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Qt's own painting: the repaint manager scheduling, painting and flushing, a widget
// drawing itself, or a synchronous repaint.
bool isPaintingFrame(std::string_view name)
{
    return name.find("QWidgetRepaintManager::") != std::string_view::npos ||
           startsWith(name, "QWidgetPrivate::drawWidget") ||
           startsWith(name, "QWidgetPrivate::paintSiblingsRecursive") ||
           startsWith(name, "QWidget::repaint");
}

// A function of ours that says where an allocation came from; the application's notify,
// through which every event passes, says nothing.
bool isOurFrame(std::string_view name)
{
    return startsWith(name, "tellaby::") && !startsWith(name, "tellaby::TTellabyApplication::");
}

bool isNamed(std::string_view name)
{
    return !startsWith(name, "??");
}

// "Name(args) const" without its arguments, to keep the table narrow.
std::string shortName(const std::string& name)
{
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (name[i] == '(' && depth == 0 && i > 0 && !startsWith(name, "operator"))
            return name.substr(0, i);
    }
    return name;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept
{
    note(false, size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    note(false, count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* ptr, std::size_t size) noexcept
{
    note(false, size);
    return __libc_realloc(ptr, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    note(false, size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    note(false, size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** ptr, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    note(false, size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *ptr = p;
    return 0;
}

} // extern "C"

void* operator new(std::size_t size)
{
    return newOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return newOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    note(true, size);
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note(true, size);
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return alignedNewOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return alignedNewOrThrow(size, alignment);
}
void operator delete(void* p) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}

namespace tellaby::bench {

void AllocationCounter::start()
{
    // The unwinder loads itself on its first use: not while counting.
    static const bool Warm = [] {
        void* frames[4];
        return backtrace(frames, 4) > 0;
    }();
    (void)Warm;
    news = mallocs = bytes = recordCount = 0;
    counting = true;
}

void AllocationCounter::countThisThread(bool on)
{
    counting = on;
}

AllocationCount AllocationCounter::stop()
{
    counting = false;
    AllocationCount count;
    count.news = news;
    count.mallocs = mallocs;
    count.bytes = bytes;
    for (long i = 0; i < recordCount; ++i) {
        const Record& r = records[i];
        std::vector<std::string> names;
        for (int f = AllocatorFrames; f < r.depth; ++f)
            names.push_back(frameName(r.frames[f]));
        AllocationSite site;
        for (const std::string& n : names)
            site.inPainting = site.inPainting || isPaintingFrame(n);
        // The allocator's nearest caller with a name.
        for (const std::string& n : names)
            if (isNamed(n)) {
                site.allocator = shortName(n);
                break;
            }
        // Our innermost function, and the Qt function it called on the way.
        std::size_t ours = 0;
        while (ours < names.size() && !isOurFrame(names[ours]))
            ++ours;
        if (ours < names.size()) {
            site.gameFrame = startsWith(names[ours], "tellaby::bench::")
                                 ? "(Qt alone: no game function on the stack)"
                                 : shortName(names[ours]);
            for (std::size_t f = ours; f-- > 0;)
                if (isNamed(names[f])) {
                    site.called = shortName(names[f]);
                    break;
                }
        } else {
            // Qt's own work, entered from a function of ours that left no frame (a tail
            // call) or from the event loop: name the outermost Qt function.
            site.gameFrame = "(Qt alone: no game function on the stack)";
            for (std::size_t f = names.size(); f-- > 0;)
                if (startsWith(names[f], "Q") || startsWith(names[f], "q")) {
                    site.called = shortName(names[f]);
                    break;
                }
        }
        count.inPainting += site.inPainting;
        bool found = false;
        for (AllocationSite& s : count.sites)
            if (s.gameFrame == site.gameFrame && s.called == site.called &&
                s.allocator == site.allocator && s.inPainting == site.inPainting) {
                ++s.count;
                found = true;
            }
        if (!found) {
            site.count = 1;
            count.sites.push_back(site);
        }
    }
    // Allocations beyond the records kept are counted but not placed.
    const long unplaced = count.total() - recordCount;
    if (unplaced > 0)
        count.sites.push_back({"(not recorded)", "", "", false, int(unplaced)});
    return count;
}

} // namespace tellaby::bench
