#pragma once
// A thread that is created held at a start gate ("suspended") and runs its body once released.
// Priority and stack size are recorded as the device has them; the host scheduler decides the rest.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace plat {

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread(); // joins

    // Creates the thread held at its gate. stackBytes is a minimum (0 = default). False on failure.
    bool create(std::function<void()> body, std::size_t stackBytes = 0);
    // Opens the gate; the body starts.
    void resume();
    // True from create() until the body has returned.
    bool running() const;
    bool joinable() const { return static_cast<bool>(handle_); }
    void join();
    // Gives up the thread without waiting; it keeps running and cleans up after itself.
    void detach();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<std::thread> handle_;
};

} // namespace plat
