#pragma once
// A schedule (plat::Schedule) that runs the board work's threads one at a time, in an order drawn from
// a seed, on a clock of its own.
//
// The threads are real, but only the one holding the baton runs. Every wait through the schedule
// notes the thread as blocked, with what it waits for and until when, and hands the baton on: a
// generator seeded once picks the next thread among those that may go (what they wait for is true,
// their deadline has come, or they were made and never ran). When none may go, the clock jumps to the
// nearest deadline. The thread that made the schedule (the test's, which plays the UI thread) is the
// driver: run() lets the others go for a while of the schedule's time, and the driver goes on only once
// nobody else may go before the end of that while. Threads are numbered as they are made, so one seed
// gives one order, every time.
//
// A thread that waits here while holding a lock of its own (not the one its wait releases) would stop
// every other thread that takes that lock: the work ordered here never does so. A baton not handed
// back within kStallMs of real time ends the program with what each thread waits for.

#include "platform/base/Schedule.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

class SeededSchedule : public plat::Schedule {
public:
    static constexpr std::uint32_t kStallMs = 60000;
    // The schedule's clock starts here (a tick never 0).
    static constexpr std::uint32_t kFirstTick = 1000000;

    explicit SeededSchedule(std::uint64_t seed);
    SeededSchedule(const SeededSchedule&) = delete;
    SeededSchedule& operator=(const SeededSchedule&) = delete;
    ~SeededSchedule() override;

    Clock::time_point now() override;
    std::uint32_t tickCount() override;
    bool wait(std::unique_lock<std::mutex>* lock, const std::function<bool()>& ready,
              Clock::time_point deadline) override;
    std::thread start(std::function<void()> body) override;
    void joining(std::thread::id thread) override;

    // The driver: the others go for up to ms of the schedule's time (the driver's step).
    void run(std::uint32_t ms);
    // The thread with the baton lets another go first (or itself again), as the seed says.
    void yield();
    // The schedule's time since its start, in milliseconds.
    std::uint64_t elapsedMs();
    // The seeded generator's next number below n (the driver's and the stand-ins' draws).
    std::uint32_t below(std::uint32_t n);
    // The calling thread's number (in the order the threads were made; the driver's is 0).
    int threadNumber();
    // How many times the baton went from one thread to another.
    std::uint64_t handOffs();

private:
    struct Thread {
        int number = 0;
        enum class State { Fresh, Running, Blocked, Done } state = State::Fresh;
        std::thread::id id;
        std::unique_lock<std::mutex>* lock = nullptr;
        const std::function<bool()>* ready = nullptr;
        Clock::time_point deadline = Clock::time_point::max();
        bool driver = false;
        std::condition_variable baton; // handed this thread
        bool joined = false;
    };

    // Under mutex_: the next thread to go given the baton (the clock moved on as needed).
    void handOff(std::unique_lock<std::mutex>& guard);
    // Under mutex_: whether the thread may go now.
    bool mayGo(Thread& thread);
    // Under mutex_: the caller's baton awaited.
    void awaitBaton(std::unique_lock<std::mutex>& guard, Thread& me);
    [[noreturn]] void stalled(const std::string& why);
    Thread& self();

    std::mutex mutex_;
    std::vector<std::unique_ptr<Thread>> threads_;
    Thread* current_ = nullptr;
    Clock::time_point now_;
    const Clock::time_point start_;
    std::mt19937_64 random_;
    std::uint64_t handOffs_ = 0;
};
