#pragma once
// Events with the handheld's semantics: manual or auto reset, set/reset from any thread,
// and a wait on one or two events with a time-out in milliseconds.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

class Event {
public:
    enum class Reset { Manual, Auto };

    explicit Event(Reset reset = Reset::Manual, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event();

    void set();
    void reset();
    // True when set; never consumes an auto-reset event.
    bool isSet() const;
    // True when the event was (or became) set within the time-out; an auto-reset event is consumed.
    bool wait(std::uint32_t timeoutMs);

    // Waits until either event is set. Returns 0 for the first, 1 for the second, -1 on time-out.
    // A null event is never set; with both null this sleeps out the time-out and returns -1.
    static int waitAny(Event* first, Event* second, std::uint32_t timeoutMs);

private:
    struct Waiter {
        std::mutex mutex;
        std::condition_variable cv;
        bool woken = false;
    };
    bool tryTake();
    void addWaiter(const std::shared_ptr<Waiter>& w);
    void removeWaiter(const std::shared_ptr<Waiter>& w);

    const Reset reset_;
    mutable std::mutex mutex_;
    // Changed under the mutex; read without it where an event not set is all a poll needs to know
    // (a worker's stop is polled once a row or a frame).
    std::atomic<bool> set_;
    std::vector<std::shared_ptr<Waiter>> waiters_;
};

} // namespace plat
