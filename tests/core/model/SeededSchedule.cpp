/*
 * Runs a test's threads one at a time on a simulated clock, choosing which runs next from a seeded
 * random source, so the same seed replays the same interleaving. The thread that builds the
 * schedule is the driver. Threads made by start run only while holding the baton that current_
 * names. Each blocking call goes through wait or joining, which parks the caller and hands the
 * baton to some thread that may go. When no thread may go, the clock jumps to the earliest
 * deadline; if there is none, or a baton is never handed back, the run aborts with a dump of every
 * thread.
 */
#include "tests/core/model/SeededSchedule.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The thread's place in the schedule that made it (or that the driver made).
thread_local const void* tOwner = nullptr;
thread_local void* tSelf = nullptr;

// The names follow the order of Thread::State: fresh, running, blocked, done.
const char* stateName(int state) {
    static const char* const names[] = {"fresh", "running", "blocked", "done"};
    return names[state];
}
} // namespace

SeededSchedule::SeededSchedule(std::uint64_t seed)
    : now_(Clock::time_point(std::chrono::seconds(1000))), start_(now_), random_(seed) {
    auto driver = std::make_unique<Thread>();
    driver->state = Thread::State::Running;
    driver->id = std::this_thread::get_id();
    driver->driver = true;
    current_ = driver.get();
    tOwner = this;
    tSelf = driver.get();
    threads_.push_back(std::move(driver));
    plat::setSchedule(this);
}

SeededSchedule::~SeededSchedule() {
    plat::setSchedule(nullptr);
    tOwner = nullptr;
    tSelf = nullptr;
    std::lock_guard guard(mutex_);
    for (const auto& t : threads_)
        if (!t->driver && !(t->state == Thread::State::Done && t->joined)) {
            std::fprintf(stderr, "SeededSchedule: thread %d not joined at the end\n", t->number);
            std::abort();
        }
}

SeededSchedule::Thread& SeededSchedule::self() {
    if (tOwner != this || tSelf == nullptr) stalled("a thread the schedule did not make waits through it");
    return *static_cast<Thread*>(tSelf);
}

int SeededSchedule::threadNumber() {
    return self().number;
}

SeededSchedule::Clock::time_point SeededSchedule::now() {
    std::lock_guard guard(mutex_);
    return now_;
}

std::uint32_t SeededSchedule::tickCount() {
    // After 2500 simulated ms this gives kFirstTick + 2500; the cast wraps like a 32-bit tick
    // counter.
    return kFirstTick + static_cast<std::uint32_t>(elapsedMs());
}

std::uint64_t SeededSchedule::elapsedMs() {
    std::lock_guard guard(mutex_);
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_).count());
}

std::uint32_t SeededSchedule::below(std::uint32_t n) {
    std::lock_guard guard(mutex_);
    // Gives 0 for n == 0 rather than dividing by zero.
    return n == 0 ? 0 : static_cast<std::uint32_t>(random_() % n);
}

std::uint64_t SeededSchedule::handOffs() {
    std::lock_guard guard(mutex_);
    return handOffs_;
}

bool SeededSchedule::mayGo(Thread& thread) {
    // A fresh thread is still waiting in start for its first baton.
    if (thread.state == Thread::State::Fresh) return true;
    if (thread.state != Thread::State::Blocked) return false;
    // A timed-out waiter may go even if its predicate is false; wait then returns false.
    if (thread.deadline <= now_) return true;
    if (thread.lock == nullptr) return (*thread.ready)();
    // Another thread parked with this lock held would hold up the one waiting for it: it may not go.
    if (!thread.lock->mutex()->try_lock()) return false;
    const bool ready = (*thread.ready)();
    thread.lock->mutex()->unlock();
    return ready;
}

// The caller must hold mutex_. This function chooses the next holder but does not wait for the
// baton itself.
void SeededSchedule::handOff(std::unique_lock<std::mutex>&) {
    for (;;) {
        std::vector<Thread*> go;
        Thread* driver = nullptr;
        for (const auto& t : threads_)
            if (mayGo(*t)) {
                if (t->driver)
                    driver = t.get();
                else
                    go.push_back(t.get());
            }
        // The driver goes last: once nobody else may go at this time.
        if (!go.empty() || driver) {
            // The choice among the threads that may go is the only random step, so the seed fixes
            // the interleaving.
            current_ = go.empty() ? driver : go[static_cast<std::size_t>(random_() % go.size())];
            ++handOffs_;
            current_->baton.notify_one();
            return;
        }
        Clock::time_point next = Clock::time_point::max();
        for (const auto& t : threads_)
            if (t->state == Thread::State::Blocked) next = std::min(next, t->deadline);
        if (next == Clock::time_point::max()) stalled("nobody may go and nobody waits for a time");
        // Time only moves here, and only when no thread may go at the current time.
        now_ = next;
    }
}

void SeededSchedule::awaitBaton(std::unique_lock<std::mutex>& guard, Thread& me) {
    while (current_ != &me)
        if (!me.baton.wait_for(guard, std::chrono::milliseconds(kStallMs), [&] { return current_ == &me; })) {
            // mutex_ is released so that stalled can take it for its dump.
            guard.unlock();
            stalled("the baton was not handed back");
        }
}

bool SeededSchedule::wait(std::unique_lock<std::mutex>* lock, const std::function<bool()>& ready,
                          Clock::time_point deadline) {
    Thread& me = self();
    // The caller's lock is released while it is parked, so that another thread can take it and
    // make the predicate true.
    if (lock) lock->unlock();
    {
        std::unique_lock guard(mutex_);
        me.state = Thread::State::Blocked;
        me.lock = lock;
        me.ready = &ready;
        me.deadline = deadline;
        handOff(guard);
        awaitBaton(guard, me);
        me.state = Thread::State::Running;
        me.lock = nullptr;
        me.ready = nullptr;
        me.deadline = Clock::time_point::max();
    }
    if (lock) lock->lock();
    // The predicate is checked again under the caller's lock; false means the deadline was
    // reached.
    return ready();
}

std::thread SeededSchedule::start(std::function<void()> body) {
    std::unique_lock guard(mutex_);
    auto made = std::make_unique<Thread>();
    made->number = static_cast<int>(threads_.size());
    Thread* const thread = made.get();
    threads_.push_back(std::move(made));
    std::thread handle([this, thread, body = std::move(body)] {
        {
            std::unique_lock inner(mutex_);
            tOwner = this;
            tSelf = thread;
            // The new thread does not run its body until a handOff picks it as fresh.
            awaitBaton(inner, *thread);
            thread->state = Thread::State::Running;
        }
        body();
        {
            std::unique_lock inner(mutex_);
            thread->state = Thread::State::Done;
            handOff(inner);
        }
        tOwner = nullptr;
        tSelf = nullptr;
    });
    // This is set while mutex_ is still held, so the thread's id is recorded before any other
    // thread can look it up.
    thread->id = handle.get_id();
    return handle;
}

void SeededSchedule::joining(std::thread::id id) {
    Thread& me = self();
    std::unique_lock guard(mutex_);
    Thread* target = nullptr;
    // The search runs from the newest record, because an id may be reused once an earlier thread
    // has ended.
    for (auto it = threads_.rbegin(); it != threads_.rend(); ++it)
        if ((*it)->id == id && !(*it)->joined && !(*it)->driver) {
            target = it->get();
            break;
        }
    if (!target) return; // not one of the schedule's
    if (target->state != Thread::State::Done) {
        const std::function<bool()> ended = [target] { return target->state == Thread::State::Done; };
        me.state = Thread::State::Blocked;
        me.ready = &ended;
        me.deadline = Clock::time_point::max();
        handOff(guard);
        awaitBaton(guard, me);
        me.state = Thread::State::Running;
        me.ready = nullptr;
    }
    target->joined = true;
}

void SeededSchedule::run(std::uint32_t ms) {
    wait(
        nullptr, [] { return false; }, now() + std::chrono::milliseconds(ms));
}

void SeededSchedule::yield() {
    // The caller stays eligible, so a non-driver may be picked again at once, while the driver
    // resumes only after the others have had their turn.
    wait(
        nullptr, [] { return true; }, Clock::time_point::max());
}

void SeededSchedule::stalled(const std::string& why) {
    std::fprintf(stderr, "SeededSchedule: %s\n", why.c_str());
    // A try-lock is used because the caller may already hold mutex_, for example from handOff.
    std::unique_lock guard(mutex_, std::try_to_lock);
    for (const auto& t : threads_)
        std::fprintf(stderr, "  thread %d%s: %s%s%s\n", t->number, t->driver ? " (driver)" : "",
                     stateName(static_cast<int>(t->state)), current_ == t.get() ? ", has the baton" : "",
                     t->deadline != Clock::time_point::max() ? ", with a deadline" : "");
    std::fflush(stderr);
    std::abort();
}
