#pragma once
// A UI thread without Qt, for tests of the layers below the UI: the thread that constructs it is the
// UI thread; windows are handler functions; pump() runs what other threads posted or sent.

#include "platform/base/UiBridge.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {

class FakeUiLoop : public UiBridge {
public:
    using Handler = std::function<LResult(std::uint32_t message, WParam w, LParam l)>;

    // Installs itself as the bridge; the destructor shuts it down and uninstalls it.
    FakeUiLoop();
    ~FakeUiLoop() override;

    Hwnd createWindow(Handler handler);
    void destroyWindow(Hwnd window);

    bool isUiThread() const override;
    bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) override;
    LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) override;

    // On the UI thread: handles every queued message; returns how many.
    std::size_t pump();
    // Pumps until the predicate holds or the time-out passes; true when it held.
    bool pumpUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);
    // Blocked senders return 0; later posts and sends are dropped.
    void shutdown();
    std::size_t queued() const;

private:
    struct Pending {
        Hwnd window;
        std::uint32_t message;
        WParam w;
        LParam l;
        std::shared_ptr<struct SendSlot> slot; // non-null for a cross-thread send
    };
    LResult dispatch(Hwnd window, std::uint32_t message, WParam w, LParam l);

    const std::thread::id uiThread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Pending> queue_;
    std::map<Hwnd, Handler> windows_;
    Hwnd nextHandle_ = 0x100;
    bool shutdown_ = false;
};

} // namespace plat
