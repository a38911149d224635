#pragma once
// How the C library's heap takes memory from the system and gives it back, set once at start-up.

namespace plat {

// Set up the heap before anything else runs:
// - Freed heap memory is kept for the next use rather than returned to the system at every free (up to
//   tens of MB), and blocks up to 32 MB come from the heap rather than from maps of their own. Opening a
//   job and saving a sequence allocate and free the same few MB each time; returned at each free, every
//   open or save paid again for fresh zeroed pages, about as much time as the reads and writes themselves.
// - Every thread allocates from the one heap: a job's rows, read on a database worker, and its tree,
//   built on the UI thread, take the same memory, and what one open frees the next one finds, whichever
//   thread frees or takes it.
// - The heap takes 60 MB at once and asks huge pages (2 MB) for them where the system offers them: the
//   first job open after start-up touches some 25 MB of fresh memory (140,000 rows), and each fresh
//   page costs its first touch a fault, thousands of them in 4 KB pages (on a virtual machine some 12 µs
//   each, more than the reads take). The memory counts only once it is touched.
void setUpHeap();

} // namespace plat
