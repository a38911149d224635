/*
 * Runs window messages on the thread that built the loop. postMessage() and cross-thread
 * sendMessage() queue a Pending under one mutex, and pump() on that thread takes them in order and
 * calls each window's handler. A cross-thread send carries a SendSlot that pump() fills and marks
 * done, waking the sender blocked on the shared condition variable; shutdown() wakes the same
 * waiters.
 */
#include "platform/base/FakeUiLoop.h"

#include <chrono>

namespace plat {

// Shared by a blocked sender and pump(); both fields are read and written only under the loop's
// mutex.
struct SendSlot {
    bool done = false;
    LResult result = 0;
};

FakeUiLoop::FakeUiLoop() : uiThread_(std::this_thread::get_id()) {
    setUiBridge(this);
}

FakeUiLoop::~FakeUiLoop() {
    shutdown();
    if (uiBridge() == this) setUiBridge(nullptr);
    retireUiBridge();
}

Hwnd FakeUiLoop::createWindow(Handler handler) {
    std::lock_guard lock(mutex_);
    const Hwnd h = nextHandle_++;
    windows_[h] = std::move(handler);
    return h;
}

void FakeUiLoop::destroyWindow(Hwnd window) {
    std::lock_guard lock(mutex_);
    windows_.erase(window);
}

bool FakeUiLoop::isUiThread() const {
    return std::this_thread::get_id() == uiThread_;
}

bool FakeUiLoop::postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    std::lock_guard lock(mutex_);
    if (shutdown_ || windows_.find(window) == windows_.end()) return false;
    queue_.push_back({window, message, w, l, nullptr});
    cv_.notify_all();
    return true;
}

LResult FakeUiLoop::dispatch(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(window);
        if (it == windows_.end()) return 0;
        handler = it->second;
    }
    return handler(message, w, l);
}

LResult FakeUiLoop::sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    // On the UI thread the call runs at once: queuing it would leave the thread waiting for a
    // pump() that only it could run.
    if (isUiThread()) return dispatch(window, message, w, l);
    auto slot = std::make_shared<SendSlot>();
    std::unique_lock lock(mutex_);
    if (shutdown_ || windows_.find(window) == windows_.end()) return 0;
    queue_.push_back({window, message, w, l, slot});
    cv_.notify_all();
    // The predicate also ends on shutdown, so a sender never waits on a slot nobody will fill; it
    // then returns 0.
    cv_.wait(lock, [&] { return slot->done || shutdown_; });
    return slot->done ? slot->result : 0;
}

std::size_t FakeUiLoop::pump() {
    std::size_t handled = 0;
    for (;;) {
        Pending p;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
            p = queue_.front();
            queue_.pop_front();
        }
        const LResult r = dispatch(p.window, p.message, p.w, p.l);
        if (p.slot) {
            // Done is set under the mutex so the sender's wait predicate cannot miss it.
            std::lock_guard lock(mutex_);
            p.slot->result = r;
            p.slot->done = true;
            cv_.notify_all();
        }
        ++handled;
    }
    return handled;
}

bool FakeUiLoop::pumpUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Each wait lasts at most 5 ms, so a predicate that turns true with nothing queued is
        // still rechecked soon; with a 20 ms time-out and an empty queue that is about four waits
        // before false.
        cv_.wait_until(lock,
                       std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
                       [&] { return !queue_.empty(); });
    }
}

void FakeUiLoop::shutdown() {
    std::lock_guard lock(mutex_);
    shutdown_ = true;
    queue_.clear();
    cv_.notify_all();
}

std::size_t FakeUiLoop::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace plat
