#pragma once
// Requests to different boards sent at the same time, each on its own thread, so that one board's
// silence (its tries, up to the cancel they share) never holds another board's request back. The
// put-backs of a run that changed more than one board go this way: an answering SMC gets its speaker
// level back while the tries to a silent analog board still run.

#include <functional>
#include <vector>

class SideBySide {
public:
    using Part = std::function<void()>;

    // Runs every part, the first on the calling thread and each other on a thread of its own; returns
    // once all have ended. A part that cannot get a thread runs on the caller after the others started.
    static void run(const std::vector<Part>& parts);
};
