#pragma once
// How the C library's heap gives freed memory back to the system, set once at start-up.

namespace plat {

// Freed heap memory is kept for the next use rather than returned to the system at every free (up to
// tens of MB), and blocks up to 32 MB come from the heap rather than from maps of their own. Opening a
// job and saving a sequence allocate and free the same few MB each time, much of it on worker
// threads; returned at each free, every open or save paid again for fresh zeroed pages, about as much
// time as the reads and writes themselves.
void retainFreedHeap();

} // namespace plat
