#pragma once
// Where the board work takes its time, its waits and its threads from. In the program no schedule is
// set: the time is the steady clock, a wait is the condition variable's, a thread is a std::thread, at
// the cost of one look at a pointer. A test sets a schedule of its own (before the first thread it
// orders is made, and unset after the last has been joined): then the time is the schedule's, every
// wait is a step that the schedule decides when to end, and the threads start, end and are joined as
// it orders.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace plat {

class Schedule {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~Schedule() = default;

    // The schedule's steady time, and its millisecond tick (tickCount()).
    virtual Clock::time_point now() = 0;
    virtual std::uint32_t tickCount() = 0;
    // The calling thread waits until ready() is true or the deadline has come; the lock (if any) is
    // released meanwhile and held again on return, and ready() is called with it held. Returns ready().
    virtual bool wait(std::unique_lock<std::mutex>* lock, const std::function<bool()>& ready,
                      Clock::time_point deadline) = 0;
    // A thread made to run the body once the schedule lets it (its end told to the schedule).
    virtual std::thread start(std::function<void()> body) = 0;
    // Before the thread is joined: returns once its body has ended.
    virtual void joining(std::thread::id thread) = 0;
};

namespace detail {
extern Schedule* theSchedule;
} // namespace detail

// The schedule set, or null (the program's).
inline Schedule* schedule() {
    return detail::theSchedule;
}
// Tests only: sets or unsets (null) the schedule while none of the threads it would order runs.
void setSchedule(Schedule* schedule);

// The steady clock's time, or the schedule's.
inline Schedule::Clock::time_point now() {
    if (Schedule* s = schedule()) return s->now();
    return Schedule::Clock::now();
}

// cv.wait(lock, ready), or the schedule's wait.
template <class Ready>
void waitOn(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Ready ready) {
    if (Schedule* s = schedule()) {
        s->wait(&lock, ready, Schedule::Clock::time_point::max());
        return;
    }
    cv.wait(lock, ready);
}

// cv.wait_until(lock, deadline, ready), or the schedule's wait.
template <class Ready>
bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
               Schedule::Clock::time_point deadline, Ready ready) {
    if (Schedule* s = schedule()) return s->wait(&lock, ready, deadline);
    return cv.wait_until(lock, deadline, ready);
}

// A std::thread running the body, made as the schedule orders.
inline std::thread startThread(std::function<void()> body) {
    if (Schedule* s = schedule()) return s->start(std::move(body));
    return std::thread(std::move(body));
}

// Joins a thread made by startThread (once its body has ended, as the schedule orders).
inline void joinThread(std::thread& thread) {
    if (!thread.joinable()) return;
    if (Schedule* s = schedule()) s->joining(thread.get_id());
    thread.join();
}

} // namespace plat
