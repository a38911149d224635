#include "platform/base/HeapSetup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat {

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kHugeStart = 60 * 1024 * 1024;

// Grows the heap by kHugeStart now, keeps it (below the trim threshold) and asks huge pages for it. The
// blocks stay under the map threshold, so the heap must grow to hold them. A heap that does not grow by
// the program break (a sanitizer's, or one the system placed in maps) is left as it is.
void growInHugePages() {
    auto* const before = static_cast<char*>(::sbrk(0));
    void* volatile first = std::malloc(kHugeStart / 2);
    void* volatile second = std::malloc(kHugeStart / 2);
    std::free(second);
    std::free(first);
    auto* const after = static_cast<char*>(::sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || after <= before) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(after);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

void setUpHeap() {
    // The trim threshold alone would also fix the map threshold at its 128 KB start, so that every
    // row array of a large job were a fresh map again: both are set.
    constexpr int kTrimThreshold = 64 * 1024 * 1024;
    constexpr int kMapThreshold = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_ARENA_MAX, 1);
    growInHugePages();
}

} // namespace plat
