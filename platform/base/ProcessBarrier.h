#pragma once
// A memory barrier run on every thread of the process at once, for the rare side of a pairing whose
// frequent side only keeps the compiler from reordering its own store and load: once run() returns,
// every other thread has passed a full barrier, so a store it made before its next load is visible here,
// and a store made here before the call is visible to that load. Where the system offers no such
// barrier (or a thread sanitizer, which cannot see it, watches), available() is false and the frequent
// side must use full barriers itself.

namespace plat::ProcessBarrier {

// Whether run() is the process-wide barrier; settled on the first call.
bool available();
// The process-wide barrier when available(), else a full barrier of this thread only.
void run();

} // namespace plat::ProcessBarrier
