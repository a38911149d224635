/*
 * Runs posted jobs on one thread per slot, with a watcher thread that sets a job's cancel at its
 * deadline or at the closing deadline. All state sits under mutex_: post appends to waiting_, and
 * a line thread takes the first job that nextJob allows, runs it unlocked, then frees its slot.
 * wake_ rouses the lines, watch_ the watcher, and changed_ the waits in forget and waitIdle. The
 * threads start on the first post, closeBy or runBeside.
 */
#include "core/model/BoardScheduler.h"

#include "platform/base/Schedule.h"

#include <algorithm>
#include <utility>

namespace {
unsigned boardsOf(const BoardScheduler::Job& job) {
    // A job that names no board holds all three.
    return job.lines == 0 ? BoardLines::kAll : job.lines;
}
} // namespace

BoardScheduler& BoardScheduler::instance() {
    static BoardScheduler scheduler;
    return scheduler;
}

BoardScheduler::~BoardScheduler() {
    // Beside threads are taken out under the lock and joined after it, since each one takes mutex_
    // as it ends.
    std::vector<std::thread> beside;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
        beside.swap(besideThreads_);
        for (Slot& s : slots_)
            s.cancel.set();
    }
    // Cuts the beside work; line jobs get their slot's cancel above.
    closingCancel_.set();
    wake_.notify_all();
    watch_.notify_all();
    for (auto& t : lines_)
        plat::joinThread(t);
    plat::joinThread(watcher_);
    for (auto& t : beside)
        plat::joinThread(t);
}

// Called under mutex_: one line thread per slot, each thread using the slot of its own index.
void BoardScheduler::startThreads() {
    if (lines_.empty())
        for (std::size_t i = 0; i < slots_.size(); ++i)
            lines_.push_back(plat::startThread([this, i] { lineMain(i); }));
    if (!watcher_.joinable()) watcher_ = plat::startThread([this] { watchMain(); });
}

void BoardScheduler::post(Job job) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    const unsigned boards = boardsOf(job);
    bool replaced = false;
    // Example: with [A(o,5,SMC), B(SMC)] waiting, C(o,5,SMC) is posted; B puts SMC into later, so
    // A stays and C goes behind B. Without B, C takes A's place in the queue.
    if (job.kind != 0) {
        // The last one waiting of its owner, kind and boards is replaced, unless a later job on one of
        // its boards would then be overtaken.
        unsigned later = 0;
        for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
            if (it->owner == job.owner && it->kind == job.kind && boardsOf(*it) == boards) {
                if ((later & boards) == 0) {
                    *it = std::move(job);
                    replaced = true;
                }
                break;
            }
            later |= boardsOf(*it);
        }
    }
    if (!replaced) waiting_.push_back(std::move(job));
    startThreads();
    wake_.notify_all();
}

std::deque<BoardScheduler::Job>::iterator BoardScheduler::nextJob() {
    // Boards held by running jobs. Example: with SMC running and [X(SMC|analog), Y(analog)]
    // waiting, X is blocked, analog joins taken, and Y waits behind X.
    unsigned taken = 0;
    for (const Slot& s : slots_)
        if (s.running) taken |= s.lines;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        const unsigned boards = boardsOf(*it);
        if ((boards & taken) == 0) return it;
        // A later job on these boards waits for this one.
        taken |= boards;
        if (taken == BoardLines::kAll) break;
    }
    return waiting_.end();
}

BoardScheduler::Clock::time_point BoardScheduler::nextDeadline() const {
    Clock::time_point until = Clock::time_point::max();
    // Slots already cancelled are left out, so a deadline that has passed does not wake the
    // watcher again at once.
    for (const Slot& s : slots_)
        if (s.running && !s.cancel.isSet()) until = std::min(until, s.deadline);
    if (closing_ && !closingCancel_.isSet()) until = std::min(until, *closing_);
    return until;
}

bool BoardScheduler::anyRunning() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.running; });
}

void BoardScheduler::drop(const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    // Unlike cancel, a kind of 0 drops every kind of the owner's jobs.
    std::erase_if(waiting_, [&](const Job& j) { return j.owner == owner && (kind == 0 || j.kind == kind); });
    changed_.notify_all();
    wake_.notify_all();
}

void BoardScheduler::cancel(const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [&](const Job& j) { return j.owner == owner && j.kind == kind; });
    for (Slot& s : slots_)
        if (s.running && s.owner == owner && s.kind == kind) s.cancel.set();
    changed_.notify_all();
    wake_.notify_all();
}

void BoardScheduler::forget(const void* owner) {
    std::unique_lock lock(mutex_);
    std::erase_if(waiting_, [&](const Job& j) { return j.owner == owner; });
    wake_.notify_all();
    auto owners = [&] {
        return std::any_of(slots_.begin(), slots_.end(),
                           [&](const Slot& s) { return s.running && s.owner == owner; });
    };
    for (Slot& s : slots_)
        if (s.running && s.owner == owner) s.cancel.set();
    // The wait releases mutex_, so the running jobs can end, run their ended and free their slots.
    plat::waitOn(changed_, lock, [&] { return !owners(); });
}

bool BoardScheduler::busy(const void* owner) const {
    std::lock_guard lock(mutex_);
    if (std::any_of(slots_.begin(), slots_.end(),
                    [&](const Slot& s) { return s.running && s.owner == owner; }))
        return true;
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.owner == owner; });
}

bool BoardScheduler::idle() const {
    std::lock_guard lock(mutex_);
    return !anyRunning() && waiting_.empty() && beside_ == 0;
}

void BoardScheduler::closeBy(Clock::time_point deadline) {
    std::lock_guard lock(mutex_);
    // A deadline later than the one already set is ignored; an earlier one replaces it.
    if (closing_ && *closing_ <= deadline) return;
    closing_ = std::make_unique<Clock::time_point>(deadline);
    // The watcher thread must exist to cut work at the deadline.
    startThreads();
    watch_.notify_all();
}

void BoardScheduler::reopen() {
    std::lock_guard lock(mutex_);
    closing_.reset();
    // Reset so that later beside work and the next closing start uncut.
    closingCancel_.reset();
    watch_.notify_all();
}

void BoardScheduler::runBeside(Work work) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // Counted before the thread starts, so idle() and waitIdle cannot miss it.
    ++beside_;
    startThreads();
    besideThreads_.push_back(plat::startThread([this, work = std::move(work)] {
        work(&closingCancel_);
        std::lock_guard done(mutex_);
        --beside_;
        changed_.notify_all();
    }));
}

bool BoardScheduler::waitIdle(std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto isIdle = [this] { return !anyRunning() && waiting_.empty() && beside_ == 0; };
    if (timeoutMs == plat::kInfinite) {
        plat::waitOn(changed_, lock, isIdle);
        return true;
    }
    return plat::waitUntil(changed_, lock, plat::now() + std::chrono::milliseconds(timeoutMs), isIdle);
}

void BoardScheduler::lineMain(std::size_t index) {
    // The slot shares the thread's index and is written only under mutex_, where busy, forget,
    // cancel and nextJob read it.
    Slot& slot = slots_[index];
    std::unique_lock lock(mutex_);
    for (;;) {
        auto next = waiting_.end();
        plat::waitOn(wake_, lock, [&] { return stopping_ || (next = nextJob()) != waiting_.end(); });
        if (stopping_) return;
        Job job = std::move(*next);
        waiting_.erase(next);
        slot.running = true;
        slot.owner = job.owner;
        slot.kind = job.kind;
        slot.lines = boardsOf(job);
        const Clock::time_point now = plat::now();
        // Example: a 400 ms limit started at t gives t+400 ms, unless by is earlier; with neither,
        // the deadline stays at max.
        slot.deadline = std::min(job.by, job.limitMs == plat::kInfinite
                                             ? Clock::time_point::max()
                                             : now + std::chrono::milliseconds(job.limitMs));
        slot.cancel.reset();
        // A job starting past its bound or after the closing still runs, but with cancel already
        // set.
        if (closed(now) || now >= slot.deadline) slot.cancel.set();
        // The watcher reads nextDeadline again, now with this slot's deadline in it.
        watch_.notify_all();
        lock.unlock();
        const int result = job.work(&slot.cancel);
        // ended runs before the slot is freed, so forget returns only after it.
        if (job.ended) job.ended(result);
        // Destroys the work's captures, outside the lock, before the slot is freed.
        job = Job{};
        lock.lock();
        slot.running = false;
        slot.owner = nullptr;
        slot.lines = 0;
        slot.deadline = Clock::time_point::max();
        changed_.notify_all();
        wake_.notify_all(); // its boards are free for the jobs behind it
    }
}

void BoardScheduler::watchMain() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::time_point until = nextDeadline();
        // Until the deadline, or until another one is nearer.
        auto changed = [&] { return stopping_ || nextDeadline() != until; };
        if (until == Clock::time_point::max())
            plat::waitOn(watch_, lock, changed);
        else
            plat::waitUntil(watch_, lock, until, changed);
        if (stopping_) return;
        const Clock::time_point now = plat::now();
        const bool isClosed = closed(now);
        // Past the closing, every running slot is cancelled, whatever its own deadline.
        if (isClosed) closingCancel_.set();
        for (Slot& s : slots_)
            if (s.running && (isClosed || now >= s.deadline)) s.cancel.set();
    }
}
