#include "platform/base/HeapRetention.h"

#include <malloc.h>

namespace plat {

void retainFreedHeap() {
    // The trim threshold alone would also fix the map threshold at its 128 KB start, so that every
    // row array of a large job were a fresh map again: both are set.
    constexpr int kTrimThreshold = 64 * 1024 * 1024;
    constexpr int kMapThreshold = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
}

} // namespace plat
