#pragma once
// The one line along which the program's board work goes: a screen's set-up, its handlers' requests
// (a view toggle, a pair pick, a stop) and its put-back, a dialog's board request. One thread sends
// the jobs one at a time in the order posted, whoever posted them, so a screen's put-back is done
// (answered or given up) before the next screen's set-up sends its first frame, and a bias off posted
// before a pair pick goes first. Nobody waits on it: what a job's poster does with the result runs
// from `ended` (on the scheduler's thread; the UI's part, BoardRequestQueue, takes it back to the UI
// thread).
//
// Each job gets a cancel event of its own, set when its limit runs out (counted from its start), when
// its owner is forgotten, or at the closing deadline (closeBy): the exit's. From the closing deadline
// on, every job still running is cancelled and every later one starts cancelled, so whatever is queued
// holds the program's end no longer than that. Work that must not queue behind the others (the
// power-off's switch-off, which an answering SMC is to get at once) runs beside the line
// (runBeside), cut at the closing deadline too.

#include "platform/base/Event.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BoardScheduler {
public:
    using Clock = std::chrono::steady_clock;
    // With the job's cancel object; returns the request's result.
    using Work = std::function<int(plat::Event* cancel)>;
    // On the scheduler's thread once the work has ended, answered or given up.
    using Ended = std::function<void(int result)>;
    struct Job {
        const void* owner = nullptr; // whose job it is (forget, busy, drop)
        Work work;
        Ended ended;
        // Nonzero: the last job waiting of the same owner and kind is replaced (only the newest setting
        // of a slider matters).
        int kind = 0;
        std::uint32_t limitMs = plat::kInfinite;
    };

    BoardScheduler() = default;
    BoardScheduler(const BoardScheduler&) = delete;
    BoardScheduler& operator=(const BoardScheduler&) = delete;
    // Cancels what runs, drops what waits (their `ended` never comes) and joins its threads.
    ~BoardScheduler();

    // The program's.
    static BoardScheduler& instance();

    // Any thread.
    void post(Job job);
    // Drops the owner's jobs still waiting of a kind (every kind for 0); their `ended` never comes.
    void drop(const void* owner, int kind = 0);
    // Drops the owner's waiting jobs, cancels its running one and returns once that has ended (with
    // its `ended`): nothing of the owner's runs afterwards.
    void forget(const void* owner);
    // Whether a job of the owner waits or runs.
    bool busy(const void* owner) const;
    // Whether nothing waits or runs, in line or beside it.
    bool idle() const;
    // From the deadline on (an earlier one given before stands), what runs is cancelled and what comes
    // after starts cancelled.
    void closeBy(Clock::time_point deadline);
    // The closing undone: what comes now is bounded by its own limit only (a new main screen).
    void reopen();
    // Runs the work at once on a thread of its own, with a cancel event set at the closing deadline.
    void runBeside(Work work);
    // Waits up to timeoutMs for idle(); true when it came.
    bool waitIdle(std::uint32_t timeoutMs);

private:
    void lineMain();
    void watchMain();
    void startThreads(std::unique_lock<std::mutex>& lock);
    bool closed(Clock::time_point now) const { return closing_ && now >= *closing_; }

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the line: a job came, or the scheduler stops
    std::condition_variable watch_;   // the watcher: a deadline changed
    std::condition_variable changed_; // a job ended or was dropped (forget, waitIdle)
    std::deque<Job> waiting_;
    const void* runningOwner_ = nullptr;
    bool running_ = false;
    std::uint64_t runNumber_ = 0;
    Clock::time_point runDeadline_ = Clock::time_point::max();
    std::unique_ptr<Clock::time_point> closing_;
    int beside_ = 0;
    bool stopping_ = false;
    plat::Event cancel_{plat::Event::Reset::Manual, false}; // the running job's
    plat::Event closingCancel_{plat::Event::Reset::Manual, false};
    std::thread line_;
    std::thread watcher_;
    std::vector<std::thread> besideThreads_;
};
