#pragma once
// A headless screen for the capture worker: it records messages and played bytes and answers the stop
// request; runs happen on the test's own thread or on a worker thread it joins.

#include "voip/PcapReader.h"
#include "voip/VoipCaptureWorker.h"
#include "voip/WorkerClock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace voiptest {

class HeadlessScreen : public voip::VoipCaptureWorker::Screen {
public:
    void showMessage(const std::string& text) override {
        std::lock_guard lock(mutex);
        messages.push_back(text);
    }
    bool stopRequested() override { return stop.load(); }
    void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t) override {
        {
            std::lock_guard lock(mutex);
            played.insert(played.end(), bytes, bytes + length);
        }
        if (onPlay)
            onPlay();
    }
    void runEnded() override { ended = true; }
    bool reopenReplay(voip::PcapReader& reader) override { return !replayPath.empty() && reader.open(replayPath); }

    std::mutex mutex;
    std::vector<std::string> messages;
    std::vector<std::uint8_t> played;
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::string replayPath;
    // Called on the worker's thread after a play buffer was taken (as a sound output that waits).
    std::function<void()> onPlay;
};

// A worker clock whose time goes on only as the test sets it or as the worker sleeps; each sleep lasts
// `oversleepMs` longer than asked, as a busy machine's do. For runs on one thread.
class TestClock : public voip::WorkerClock {
public:
    double nowMs() override { return now; }
    void sleepFor(double ms) override {
        now += ms + oversleepMs;
        ++sleeps;
    }
    double now = 1000.0;
    double oversleepMs = 0.0;
    int sleeps = 0;
};

// Replays `path` through a worker, QuickScan, to its end.
struct ReplayRun {
    voip::VoipTables tables;
    voip::VoipOptions options;
    HeadlessScreen screen;
    voip::PcapReader reader;
    voip::VoipCaptureWorker worker{tables, options, screen};

    explicit ReplayRun(const std::string& path) {
        options.quickScan = true;
        options.replaying = true;
        options.receiving = true;
        reader.open(path);
        worker.setReader(&reader);
    }
};

} // namespace voiptest
