#pragma once
// The lines along which the program's board work goes: a screen's set-up, its handlers' requests (a
// view toggle, a pair pick, a stop) and its put-back, a key's or a panel's request, a dialog's. Each
// board has a line of its own (BoardLines): a job names the boards it talks to, and goes once every
// job posted before it on any of those boards has ended; jobs on different boards go at the same time.
// So a board's work is sent in the order posted (a screen's put-back before the next screen's set-up,
// a bias off posted before a pair pick), and never waits behind another board's tries: the SMC's
// volume goes at once while the analog board's set-up is still being tried. A job may wait on its line
// (a screen's put-back waits, bounded, for the run's body to let go of the board), but its poster does
// not: what the poster does with the result runs from `ended` (on the line's thread; the UI's part,
// BoardRequestQueue, takes it back to the UI thread). The one poster that waits is the decoder
// install, for its park and restore (BoardWorkWait).
//
// Each job gets a cancel event of its own, set when its limit runs out (counted from its start), when
// its owner is forgotten or cancels it, or at the closing deadline (closeBy): the exit's. From the
// closing deadline on, every job still running is cancelled and every later one starts cancelled, so
// whatever is queued holds the program's end no longer than that. Work that must not queue behind the
// others (the power-off's switch-off, which an answering SMC is to get at once) runs beside the lines
// (runBeside), cut at the closing deadline too.

#include "core/model/BoardLines.h"
#include "platform/base/Event.h"

#include <array>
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
    // On the line's thread once the work has ended, answered or given up.
    using Ended = std::function<void(int result)>;
    struct Job {
        const void* owner = nullptr; // whose job it is (forget, busy, drop)
        Work work;
        Ended ended;
        // Nonzero: the last job waiting of the same owner, kind and boards is replaced (only the newest
        // setting of a slider matters).
        int kind = 0;
        std::uint32_t limitMs = plat::kInfinite;
        // The boards the work talks to (BoardLines); 0 counts as all of them.
        unsigned lines = BoardLines::kAll;
        // Its cancel is set by then at the latest, however late it starts (a bound counted from
        // before it was posted).
        Clock::time_point by = Clock::time_point::max();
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
    // Drops the owner's waiting jobs of a kind and cancels its running ones of that kind, without
    // waiting for them to end (their `ended` comes).
    void cancel(const void* owner, int kind);
    // Drops the owner's waiting jobs, cancels its running ones and returns once they have ended (with
    // their `ended`): nothing of the owner's runs afterwards.
    void forget(const void* owner);
    // Whether a job of the owner waits or runs.
    bool busy(const void* owner) const;
    // Whether nothing waits or runs, on a line or beside them.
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
    // One job being sent, on the thread of the same index.
    struct Slot {
        bool running = false;
        const void* owner = nullptr;
        int kind = 0;
        unsigned lines = 0;
        Clock::time_point deadline = Clock::time_point::max();
        plat::Event cancel{plat::Event::Reset::Manual, false};
    };

    void lineMain(std::size_t slot);
    void watchMain();
    void startThreads();
    bool closed(Clock::time_point now) const { return closing_ && now >= *closing_; }
    // The first waiting job whose boards are free and owe nothing to an earlier job; end() for none.
    std::deque<Job>::iterator nextJob();
    bool anyRunning() const;
    // The watcher's next deadline: the nearest limit of a job running, or the closing's.
    Clock::time_point nextDeadline() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the lines: a job came or a board came free, or the scheduler stops
    std::condition_variable watch_;   // the watcher: a deadline changed
    std::condition_variable changed_; // a job ended or was dropped (forget, waitIdle)
    std::deque<Job> waiting_;
    std::array<Slot, BoardLines::kCount> slots_;
    std::unique_ptr<Clock::time_point> closing_;
    int beside_ = 0;
    bool stopping_ = false;
    plat::Event closingCancel_{plat::Event::Reset::Manual, false};
    std::vector<std::thread> lines_;
    std::thread watcher_;
    std::vector<std::thread> besideThreads_;
};
