#include "core/model/BoardScheduler.h"

#include <algorithm>
#include <utility>

BoardScheduler& BoardScheduler::instance() {
    static BoardScheduler scheduler;
    return scheduler;
}

BoardScheduler::~BoardScheduler() {
    std::vector<std::thread> beside;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
        beside.swap(besideThreads_);
    }
    cancel_.set();
    closingCancel_.set();
    wake_.notify_all();
    watch_.notify_all();
    if (line_.joinable()) line_.join();
    if (watcher_.joinable()) watcher_.join();
    for (auto& t : beside)
        if (t.joinable()) t.join();
}

void BoardScheduler::startThreads(std::unique_lock<std::mutex>&) {
    if (!line_.joinable()) line_ = std::thread([this] { lineMain(); });
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watchMain(); });
}

void BoardScheduler::post(Job job) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    // Only the last one waiting is replaced: a job of another kind or owner between them keeps its place.
    if (job.kind != 0 && !waiting_.empty() && waiting_.back().kind == job.kind &&
        waiting_.back().owner == job.owner)
        waiting_.back() = std::move(job);
    else
        waiting_.push_back(std::move(job));
    startThreads(lock);
    wake_.notify_one();
}

void BoardScheduler::drop(const void* owner, int kind) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [&](const Job& j) { return j.owner == owner && (kind == 0 || j.kind == kind); });
    changed_.notify_all();
}

void BoardScheduler::forget(const void* owner) {
    std::unique_lock lock(mutex_);
    std::erase_if(waiting_, [&](const Job& j) { return j.owner == owner; });
    if (running_ && runningOwner_ == owner) cancel_.set();
    changed_.wait(lock, [&] { return !(running_ && runningOwner_ == owner); });
}

bool BoardScheduler::busy(const void* owner) const {
    std::lock_guard lock(mutex_);
    if (running_ && runningOwner_ == owner) return true;
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.owner == owner; });
}

bool BoardScheduler::idle() const {
    std::lock_guard lock(mutex_);
    return !running_ && waiting_.empty() && beside_ == 0;
}

void BoardScheduler::closeBy(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (closing_ && *closing_ <= deadline) return;
    closing_ = std::make_unique<Clock::time_point>(deadline);
    startThreads(lock);
    watch_.notify_all();
}

void BoardScheduler::reopen() {
    std::lock_guard lock(mutex_);
    closing_.reset();
    closingCancel_.reset();
    watch_.notify_all();
}

void BoardScheduler::runBeside(Work work) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    ++beside_;
    startThreads(lock);
    besideThreads_.emplace_back([this, work = std::move(work)] {
        work(&closingCancel_);
        std::lock_guard done(mutex_);
        --beside_;
        changed_.notify_all();
    });
}

bool BoardScheduler::waitIdle(std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto isIdle = [this] { return !running_ && waiting_.empty() && beside_ == 0; };
    if (timeoutMs == plat::kInfinite) {
        changed_.wait(lock, isIdle);
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isIdle);
}

void BoardScheduler::lineMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        running_ = true;
        runningOwner_ = job.owner;
        ++runNumber_;
        const Clock::time_point now = Clock::now();
        runDeadline_ = job.limitMs == plat::kInfinite ? Clock::time_point::max()
                                                      : now + std::chrono::milliseconds(job.limitMs);
        cancel_.reset();
        if (closed(now)) cancel_.set();
        watch_.notify_all();
        lock.unlock();
        const int result = job.work(&cancel_);
        if (job.ended) job.ended(result);
        job = Job{};
        lock.lock();
        running_ = false;
        runningOwner_ = nullptr;
        runDeadline_ = Clock::time_point::max();
        changed_.notify_all();
    }
}

void BoardScheduler::watchMain() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        Clock::time_point until = Clock::time_point::max();
        if (running_ && !cancel_.isSet()) until = runDeadline_;
        if (closing_ && !closingCancel_.isSet()) until = std::min(until, *closing_);
        if (until == Clock::time_point::max())
            watch_.wait(lock);
        else
            watch_.wait_until(lock, until);
        if (stopping_) return;
        const Clock::time_point now = Clock::now();
        if (closed(now)) {
            closingCancel_.set();
            if (running_) cancel_.set();
        }
        if (running_ && now >= runDeadline_) cancel_.set();
    }
}
