#include "platform/base/Event.h"

#include "platform/base/Schedule.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define VORNE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORNE_THREAD_SANITIZER 1
#endif
#endif
#ifdef VORNE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace plat {

Event::Event(Reset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

Event::~Event() {
#ifdef VORNE_THREAD_SANITIZER
    // A std::mutex ends without a word to the thread sanitizer, which would lend an event's lock order on
    // a stack to whatever lock later lies at the same address (a false lock-order inversion between two
    // tests); an event's end says so.
    __tsan_mutex_destroy(&mutex_, 0);
#endif
}

void Event::set() {
    std::vector<std::shared_ptr<Waiter>> toWake;
    {
        std::lock_guard lock(mutex_);
        set_ = true;
        toWake = waiters_;
    }
    for (auto& w : toWake) {
        {
            std::lock_guard lock(w->mutex);
            w->woken = true;
        }
        w->cv.notify_all();
    }
}

void Event::reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::isSet() const {
    return set_.load(std::memory_order_acquire);
}

bool Event::tryTake() {
    if (!set_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    if (!set_) return false;
    if (reset_ == Reset::Auto) set_ = false;
    return true;
}

void Event::addWaiter(const std::shared_ptr<Waiter>& w) {
    std::lock_guard lock(mutex_);
    waiters_.push_back(w);
}

void Event::removeWaiter(const std::shared_ptr<Waiter>& w) {
    std::lock_guard lock(mutex_);
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), w), waiters_.end());
}

bool Event::wait(std::uint32_t timeoutMs) {
    // A poll (a worker asks after its stop once a row or a frame) needs no waiter and no clock.
    if (timeoutMs == 0) return tryTake();
    return waitAny(this, nullptr, timeoutMs) == 0;
}

int Event::waitAny(Event* first, Event* second, std::uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs == kInfinite;
    if (first && first->tryTake()) return 0;
    if (second && second->tryTake()) return 1;
    // A poll reads no clock: a worker polls its stop once a row or a frame.
    if (!forever && timeoutMs == 0) return -1;
    Schedule* const scheduled = schedule();
    const auto deadline = forever ? Clock::time_point::max() : now() + std::chrono::milliseconds(timeoutMs);
    if (!first && !second) {
        if (scheduled)
            scheduled->wait(
                nullptr, [] { return false; }, deadline);
        else if (!forever)
            std::this_thread::sleep_until(deadline);
        return -1;
    }

    auto waiter = std::make_shared<Waiter>();
    if (first) first->addWaiter(waiter);
    if (second) second->addWaiter(waiter);

    int result = -1;
    for (;;) {
        // Registered before this check, so a set() from here on wakes the waiter.
        if (first && first->tryTake()) {
            result = 0;
            break;
        }
        if (second && second->tryTake()) {
            result = 1;
            break;
        }
        std::unique_lock lock(waiter->mutex);
        if (scheduled) {
            if (!scheduled->wait(
                    &lock, [&] { return waiter->woken; }, deadline))
                break;
        } else if (forever) {
            waiter->cv.wait(lock, [&] { return waiter->woken; });
        } else if (!waiter->cv.wait_until(lock, deadline, [&] { return waiter->woken; })) {
            break;
        }
        waiter->woken = false;
    }
    if (first) first->removeWaiter(waiter);
    if (second) second->removeWaiter(waiter);
    return result;
}

} // namespace plat
