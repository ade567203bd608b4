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
void* __libc_malloc(std::size_t Size) noexcept;
void* __libc_calloc(std::size_t Count, std::size_t Size) noexcept;
void* __libc_realloc(void* Ptr, std::size_t Size) noexcept;
void* __libc_memalign(std::size_t Alignment, std::size_t Size) noexcept;
void __libc_free(void* Ptr) noexcept;
}

namespace {

constexpr int MaxFrames = 96;
constexpr long MaxRecords = 2048;
constexpr int AllocatorFrames = 2; // Note() and the replaced function itself

struct TRecord {
    void* Frames[MaxFrames];
    int Depth;
};

TRecord Records[MaxRecords];
long RecordCount = 0;
long News = 0;
long Mallocs = 0;
long Bytes = 0;

// Only the thread that started counting counts; InHook stops the stack walk's own
// allocations (the unwinder's first use) from being counted.
thread_local bool Counting = false;
thread_local bool InHook = false;

__attribute__((noinline)) void Note(bool IsNew, std::size_t Size)
{
    if (!Counting || InHook)
        return;
    InHook = true;
    ++(IsNew ? News : Mallocs);
    Bytes += long(Size);
    if (RecordCount < MaxRecords) {
        TRecord& R = Records[RecordCount++];
        R.Depth = backtrace(R.Frames, MaxFrames);
    }
    InHook = false;
}

void* NewOrThrow(std::size_t Size)
{
    Note(true, Size);
    if (void* P = __libc_malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}

void* AlignedNewOrThrow(std::size_t Size, std::align_val_t Alignment)
{
    Note(true, Size);
    if (void* P = __libc_memalign(std::size_t(Alignment), Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}

// A function's name from the dynamic symbol table, demangled; an address inside a
// function that is not exported is shown as its library's name.
std::string FrameName(void* Address)
{
    // A return address points after the call: look up the call itself.
    void* Lookup = static_cast<char*>(Address) - 1;
    Dl_info Info{};
    void* Entry = nullptr;
    if (dladdr1(Lookup, &Info, &Entry, RTLD_DL_SYMENT) == 0)
        return "??";
    const auto* Symbol = static_cast<const ElfW(Sym)*>(Entry);
    const bool Inside =
        Info.dli_sname != nullptr && Symbol != nullptr &&
        static_cast<char*>(Lookup) < static_cast<char*>(Info.dli_saddr) + Symbol->st_size;
    if (!Inside) {
        const char* Slash = Info.dli_fname != nullptr ? std::strrchr(Info.dli_fname, '/') : nullptr;
        return std::string("?? in ") + (Slash != nullptr            ? Slash + 1
                                        : Info.dli_fname != nullptr ? Info.dli_fname
                                                                    : "?");
    }
    int Status = 0;
    char* Demangled = abi::__cxa_demangle(Info.dli_sname, nullptr, nullptr, &Status);
    std::string Name = Status == 0 && Demangled != nullptr ? Demangled : Info.dli_sname;
    std::free(Demangled);
    return Name;
}

bool StartsWith(std::string_view Text, std::string_view Prefix)
{
    return Text.substr(0, Prefix.size()) == Prefix;
}

// Qt's own painting: the repaint manager scheduling, painting and flushing, a widget
// drawing itself, or a synchronous repaint.
bool IsPaintingFrame(std::string_view Name)
{
    return Name.find("QWidgetRepaintManager::") != std::string_view::npos ||
           StartsWith(Name, "QWidgetPrivate::drawWidget") ||
           StartsWith(Name, "QWidgetPrivate::paintSiblingsRecursive") ||
           StartsWith(Name, "QWidget::repaint");
}

// A function of ours that says where an allocation came from; the application's notify,
// through which every event passes, says nothing.
bool IsOurFrame(std::string_view Name)
{
    return StartsWith(Name, "tellaby::") && !StartsWith(Name, "tellaby::TTellabyApplication::");
}

bool IsNamed(std::string_view Name)
{
    return !StartsWith(Name, "??");
}

// "Name(args) const" without its arguments, to keep the table narrow.
std::string ShortName(const std::string& Name)
{
    int Depth = 0;
    for (std::size_t I = 0; I < Name.size(); ++I) {
        if (Name[I] == '<')
            ++Depth;
        else if (Name[I] == '>')
            --Depth;
        else if (Name[I] == '(' && Depth == 0 && I > 0 && !StartsWith(Name, "operator"))
            return Name.substr(0, I);
    }
    return Name;
}

} // namespace

extern "C" {

void* malloc(std::size_t Size) noexcept
{
    Note(false, Size);
    return __libc_malloc(Size);
}

void* calloc(std::size_t Count, std::size_t Size) noexcept
{
    Note(false, Count * Size);
    return __libc_calloc(Count, Size);
}

void* realloc(void* Ptr, std::size_t Size) noexcept
{
    Note(false, Size);
    return __libc_realloc(Ptr, Size);
}

void* memalign(std::size_t Alignment, std::size_t Size) noexcept
{
    Note(false, Size);
    return __libc_memalign(Alignment, Size);
}

void* aligned_alloc(std::size_t Alignment, std::size_t Size) noexcept
{
    Note(false, Size);
    return __libc_memalign(Alignment, Size);
}

int posix_memalign(void** Ptr, std::size_t Alignment, std::size_t Size) noexcept
{
    if (Alignment % sizeof(void*) != 0 || (Alignment & (Alignment - 1)) != 0)
        return EINVAL;
    Note(false, Size);
    void* P = __libc_memalign(Alignment, Size);
    if (P == nullptr)
        return ENOMEM;
    *Ptr = P;
    return 0;
}

} // extern "C"

void* operator new(std::size_t Size)
{
    return NewOrThrow(Size);
}
void* operator new[](std::size_t Size)
{
    return NewOrThrow(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    Note(true, Size);
    return __libc_malloc(Size == 0 ? 1 : Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
    Note(true, Size);
    return __libc_malloc(Size == 0 ? 1 : Size);
}
void* operator new(std::size_t Size, std::align_val_t Alignment)
{
    return AlignedNewOrThrow(Size, Alignment);
}
void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
    return AlignedNewOrThrow(Size, Alignment);
}
void operator delete(void* P) noexcept
{
    __libc_free(P);
}
void operator delete[](void* P) noexcept
{
    __libc_free(P);
}
void operator delete(void* P, std::size_t) noexcept
{
    __libc_free(P);
}
void operator delete[](void* P, std::size_t) noexcept
{
    __libc_free(P);
}
void operator delete(void* P, std::align_val_t) noexcept
{
    __libc_free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept
{
    __libc_free(P);
}
void operator delete(void* P, std::size_t, std::align_val_t) noexcept
{
    __libc_free(P);
}
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept
{
    __libc_free(P);
}

namespace tellaby::bench {

void TAllocationCounter::Start()
{
    // The unwinder loads itself on its first use: not while counting.
    static const bool Warm = [] {
        void* Frames[4];
        return backtrace(Frames, 4) > 0;
    }();
    (void)Warm;
    News = Mallocs = Bytes = RecordCount = 0;
    Counting = true;
}

TAllocationCount TAllocationCounter::Stop()
{
    Counting = false;
    TAllocationCount Count;
    Count.News = News;
    Count.Mallocs = Mallocs;
    Count.Bytes = Bytes;
    for (long I = 0; I < RecordCount; ++I) {
        const TRecord& R = Records[I];
        std::vector<std::string> Names;
        for (int F = AllocatorFrames; F < R.Depth; ++F)
            Names.push_back(FrameName(R.Frames[F]));
        TAllocationSite Site;
        for (const std::string& N : Names)
            Site.InPainting = Site.InPainting || IsPaintingFrame(N);
        // The allocator's nearest caller with a name.
        for (const std::string& N : Names)
            if (IsNamed(N)) {
                Site.Allocator = ShortName(N);
                break;
            }
        // Our innermost function, and the Qt function it called on the way.
        std::size_t Ours = 0;
        while (Ours < Names.size() && !IsOurFrame(Names[Ours]))
            ++Ours;
        if (Ours < Names.size()) {
            Site.GameFrame = StartsWith(Names[Ours], "tellaby::bench::")
                                 ? "(Qt alone: no game function on the stack)"
                                 : ShortName(Names[Ours]);
            for (std::size_t F = Ours; F-- > 0;)
                if (IsNamed(Names[F])) {
                    Site.Called = ShortName(Names[F]);
                    break;
                }
        } else {
            // Qt's own work, entered from a function of ours that left no frame (a tail
            // call) or from the event loop: name the outermost Qt function.
            Site.GameFrame = "(Qt alone: no game function on the stack)";
            for (std::size_t F = Names.size(); F-- > 0;)
                if (StartsWith(Names[F], "Q") || StartsWith(Names[F], "q")) {
                    Site.Called = ShortName(Names[F]);
                    break;
                }
        }
        Count.InPainting += Site.InPainting;
        bool Found = false;
        for (TAllocationSite& S : Count.Sites)
            if (S.GameFrame == Site.GameFrame && S.Called == Site.Called &&
                S.Allocator == Site.Allocator && S.InPainting == Site.InPainting) {
                ++S.Count;
                Found = true;
            }
        if (!Found) {
            Site.Count = 1;
            Count.Sites.push_back(Site);
        }
    }
    // Allocations beyond the records kept are counted but not placed.
    const long Unplaced = Count.Total() - RecordCount;
    if (Unplaced > 0)
        Count.Sites.push_back({"(not recorded)", "", "", false, int(Unplaced)});
    return Count;
}

} // namespace tellaby::bench
