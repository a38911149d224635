// Every benchmark program runs on the heap the program has: plat::setUpHeap before main, as the
// program's main calls it first thing (one arena for every thread, freed memory kept, the first 60 MB
// in huge pages). Linked into each benchmark program (bench/CMakeLists.txt), so no bench can forget it.
//
// VORNE_BENCH_ARENA_MAX=N lets the heap grow up to N arenas after the set-up (the C library's own
// default is 8 a core), to measure what the one arena costs a benchmark; unset, the program's one.

#include "platform/base/HeapSetup.h"

#include <malloc.h>

#include <cstdlib>

namespace {

// Before any other static object of the program allocates, as in the program, where it is the first
// call of main.
__attribute__((constructor(101))) void setUpHeapAsTheProgram() {
    plat::setUpHeap();
    if (const char* arenas = std::getenv("VORNE_BENCH_ARENA_MAX"))
        if (const int n = std::atoi(arenas); n > 0) mallopt(M_ARENA_MAX, n);
}

} // namespace
