#pragma once
// A background worker: one body at a time (its own threadMain or a ThreadProxy target), a stop event
// that is also the cancel object of the board requests the body makes, and a done event.
//
// Idle: no body, both events set. Running: both reset. Finished: both set by run().
// A body that does not end within the time-out given to stop() is never forgotten: start() refuses
// while it still runs, and the destructor joins it.
//
// A stopped body may still put the boards back as it ends; those requests take putBackCancel() as
// their cancel object, which whoever bounds the leave-taking sets once its time has run out, so a
// silent board holds a stopping body no longer than that. A body says when it is done with a board
// (releaseBoards, BoardLines), so whoever puts that board back after it need not wait for the others.

#include "core/model/BoardLines.h"
#include "core/model/ThreadProxy.h"

#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class WorkerThread : public StopCheck {
public:
    static constexpr int kDefaultPriority = 3;
    static constexpr std::uint32_t kDefaultStackSize = 0x10000;
    static constexpr std::uint32_t kDestructorWaitMs = 3000;

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() override;

    virtual void threadMain(std::uintptr_t arg);
    virtual void setPriority(int priority);
    virtual int getPriority() const { return priority_; }
    virtual void setStackSize(std::uint32_t bytes) { stackSize_ = bytes; }
    virtual std::uint32_t getStackSize() const { return stackSize_; }
    // Stops a previous body first; a non-null target or nonzero argument replaces the stored one.
    // Returns 0 when the thread cannot start or a previous body is still running.
    virtual int start(ThreadProxy* target, std::uintptr_t arg, std::uint32_t stopTimeoutMs);
    // Sets the stop event and waits up to timeoutMs for the body to end.
    virtual void stop(std::uint32_t timeoutMs);
    virtual void setTarget(ThreadProxy* target, std::uintptr_t arg);
    virtual bool waitDone(std::uint32_t timeoutMs);

    bool shouldStop(std::uint32_t timeoutMs) override;
    plat::Event& stopEvent() { return stop_; }
    // The body is asked to stop (the stop event set): what it puts back as it ends is an ask made now,
    // at the first stop asked (OwedWork::nextAskNumber), older than whatever is asked after the stop.
    void askStop();
    // The number of that ask (0: no stop was asked of the body last started).
    std::uint64_t stopAsked() const { return stopAsked_.load(); }
    // The cancel object of the requests that put the boards back as a body ends: reset by start(),
    // set by cancelPutBack() and by the destructor.
    plat::Event& putBackCancel() { return putBack_; }
    void cancelPutBack() { putBack_.set(); }
    // The same, only while the body numbered so still runs: a later body's put-back is its own.
    void cancelPutBack(std::uint64_t body);
    // The number of the body last started (0: none yet).
    std::uint64_t bodyNumber() const { return bodies_.load(); }
    // The body: it sends nothing more to these boards (its put-back of them is done). A body that ends
    // releases every board; start() takes them back.
    void releaseBoards(unsigned lines);
    // Set while no body holds the board.
    plat::Event& boardReleased(BoardLines::Line line) { return released_[BoardLines::index(line)]; }
    plat::Event& doneEvent() { return done_; }
    // True while a body runs (also a late one that missed its stop time-out).
    bool bodyRunning() const;

    // Why the body ended by itself, as the body says before it ends (None: it ended as it should, or
    // was stopped); start() clears it. A cause given once a stop was asked is not kept: the stop cut
    // the request that failed. Its owner reads it once the body has told it the run is over.
    enum class EndCause : std::uint8_t { None, SetUpNotConfirmed };
    void endBecause(EndCause cause);
    EndCause endCause() const { return endCause_.load(); }

protected:
    // On the worker's thread: seeds rand(), runs the body, then sets the stop and the done event.
    virtual void run();

private:
    bool reapFinished();

    ThreadProxy* target_ = nullptr;
    std::uintptr_t arg_ = 0;
    plat::Event stop_{plat::Event::Reset::Manual, true};
    plat::Event done_{plat::Event::Reset::Manual, true};
    plat::Event putBack_{plat::Event::Reset::Manual, true};
    plat::Event released_[BoardLines::kCount] = {plat::Event{plat::Event::Reset::Manual, true},
                                                 plat::Event{plat::Event::Reset::Manual, true},
                                                 plat::Event{plat::Event::Reset::Manual, true}};
    std::atomic<EndCause> endCause_{EndCause::None};
    std::atomic<std::uint64_t> bodies_{0};
    std::atomic<std::uint64_t> stopAsked_{0};
    int priority_ = kDefaultPriority;
    std::uint32_t stackSize_ = kDefaultStackSize;
    mutable std::mutex mutex_; // guards thread_ against concurrent start/stop from different threads
    plat::Thread thread_;
};
