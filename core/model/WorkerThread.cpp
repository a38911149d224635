/*
 * Runs one body at a time on a platform thread and coordinates it with its owner through
 * manual-reset events. start() stops the old body, then resets the events and resumes the thread.
 * run() sets stop, every board release and done once the body returns. stop() and the destructor
 * set stop and join. mutex_ serialises the calls that touch thread_. A body that outlives its stop
 * time-out stays joinable, so start() refuses until it has ended.
 */
#include "core/model/WorkerThread.h"

#include "core/model/OwedWork.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <cstdlib>

WorkerThread::~WorkerThread() {
    stop_.set();
    // The put-back cancel is set as well, so a body still putting boards back no longer waits on
    // silent boards before the join below.
    putBack_.set();
    if (!done_.wait(kDestructorWaitMs) && bodyRunning())
        plat::logAlways("WorkerThread::~WorkerThread", "body still running after %u ms; joining it",
                        kDestructorWaitMs);
    std::lock_guard lock(mutex_);
    // This join has no time limit: a body still running here is waited for however long it takes.
    thread_.join();
}

void WorkerThread::threadMain(std::uintptr_t) {}

void WorkerThread::setPriority(int priority) {
    if (priority < 0 || priority >= 8) return;
    priority_ = priority; // recorded; the host scheduler treats all workers alike
}

bool WorkerThread::bodyRunning() const {
    std::lock_guard lock(mutex_);
    return thread_.running();
}

// Joins a body that has ended; true when no body is left.
bool WorkerThread::reapFinished() {
    if (thread_.running()) return false;
    thread_.join();
    return true;
}

int WorkerThread::start(ThreadProxy* target, std::uintptr_t arg, std::uint32_t stopTimeoutMs) {
    // If the old body ends within stopTimeoutMs it is joined; otherwise reapFinished below refuses
    // the start.
    stop(stopTimeoutMs);
    std::lock_guard lock(mutex_);
    if (!reapFinished()) {
        plat::logAlways("WorkerThread::start", "previous body still running; not starting another");
        return 0;
    }
    if (target) target_ = target;
    if (arg) arg_ = arg;
    endCause_.store(EndCause::None);
    if (!thread_.create([this] { run(); }, stackSize_)) return 0;
    // Counted only after a successful create, so bodyNumber() names the last body actually
    // started.
    ++bodies_;
    stopAsked_.store(0);
    stop_.reset();
    putBack_.reset();
    for (plat::Event& e : released_)
        e.reset();
    done_.reset();
    thread_.resume();
    return 1;
}

void WorkerThread::endBecause(EndCause cause) {
    if (!stop_.isSet()) endCause_.store(cause);
}

void WorkerThread::askStop() {
    std::uint64_t none = 0;
    // Only the first ask since start() stores a number; later asks leave it, so stopAsked() keeps
    // the earliest.
    stopAsked_.compare_exchange_strong(none, OwedWork::nextAskNumber());
    stop_.set();
}

void WorkerThread::stop(std::uint32_t timeoutMs) {
    askStop();
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    // A thread that is no longer running counts as finished even if done_ was not seen within the
    // time-out.
    if (done_.wait(timeoutMs) || !thread_.running()) {
        thread_.join();
        return;
    }
    plat::logAlways("WorkerThread::stop", "body did not end within %u ms; it is kept until it ends",
                    timeoutMs);
}

void WorkerThread::cancelPutBack(std::uint64_t body) {
    std::lock_guard lock(mutex_);
    // The check runs under the mutex, so a concurrent start() cannot renumber the body between the
    // check and the set.
    if (bodies_.load() == body) putBack_.set();
}

void WorkerThread::releaseBoards(unsigned lines) {
    // lines is a bit mask: for example, kSmc | kPbx sets those two events and leaves the analog
    // one unset.
    for (BoardLines::Line line : BoardLines::kEach)
        if ((lines & line) != 0) boardReleased(line).set();
}

void WorkerThread::setTarget(ThreadProxy* target, std::uintptr_t arg) {
    target_ = target;
    arg_ = arg;
}

bool WorkerThread::waitDone(std::uint32_t timeoutMs) {
    return done_.wait(timeoutMs);
}

bool WorkerThread::shouldStop(std::uint32_t timeoutMs) {
    return stop_.wait(timeoutMs);
}

void WorkerThread::run() {
    std::srand(plat::tickCount());
    if (target_)
        target_->proxyThreadProc(arg_);
    else
        threadMain(arg_);
    // Stop is set before done, so a waiter woken by done_ finds the stop set and every board
    // released.
    stop_.set();
    releaseBoards(BoardLines::kAll);
    done_.set();
}
