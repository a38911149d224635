#pragma once
// The host's request that the program end (SIGTERM, Ctrl-C), remembered for the whole run: asked from a
// signal handler, read by whatever the start-up is doing at that moment (the root's sweep, the start-up
// steps, the message loop still to come), so that a quit asked early is not lost to a loop that starts
// afterwards.

namespace plat {

class QuitRequest {
public:
    // Safe in a signal handler.
    static void ask();
    static bool asked();
    // A new run in the same process (tests).
    static void clear();
};

} // namespace plat
