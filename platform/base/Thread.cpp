/*
 * Runs a body on a std::thread that first waits at a gate until resume() opens it. The gate and
 * the body live in a State shared by the object and the thread's lambda, so the thread keeps them
 * alive after detach or after a later create. create joins any earlier thread first. join opens
 * the gate before it joins, so a thread that was never released cannot block it.
 */
#include "platform/base/Thread.h"

#include "platform/base/Schedule.h"

#include <condition_variable>
#include <mutex>

namespace plat {

struct Thread::State {
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    std::atomic<bool> running{false};
    std::function<void()> body;
};

Thread::~Thread() {
    join();
}

bool Thread::create(std::function<void()> body, std::size_t stackBytes) {
    join();
    state_ = std::make_shared<State>();
    state_->body = std::move(body);
    state_->running = true;
    (void)stackBytes; // std::thread's default stack (8 MiB on Linux) exceeds every size the system asks for
    auto st = state_;
    try {
        handle_ = std::make_unique<std::thread>(startThread([st] {
            {
                std::unique_lock lock(st->mutex);
                // Waiting on the predicate means a resume() that lands before this wait starts
                // still lets the thread pass.
                waitOn(st->cv, lock, [&] { return st->released; });
            }
            if (st->body) st->body();
            st->body = nullptr;
            st->running = false;
        }));
    } catch (const std::system_error&) {
        // When std::thread cannot start it throws std::system_error; the state is then dropped, so
        // running() is false.
        state_->running = false;
        state_.reset();
        return false;
    }
    return true;
}

void Thread::resume() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
    }
    state_->cv.notify_all();
}

bool Thread::running() const {
    return state_ && state_->running.load();
}

void Thread::join() {
    if (handle_ && handle_->joinable()) {
        resume(); // a thread never released would otherwise block the join for ever
        joinThread(*handle_);
    }
    handle_.reset();
}

void Thread::detach() {
    if (handle_ && handle_->joinable()) handle_->detach();
    handle_.reset();
}

} // namespace plat
