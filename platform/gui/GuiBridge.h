#pragma once
// The UI bridge over Qt. Window handles come from a locked table; a post from any thread becomes a
// queued call onto the UI thread that looks the handle up again when it is delivered (a window
// destroyed in between gets nothing); a send on the UI thread is a direct call, and from any other
// thread a blocking queued call that gives up with 0 once shut-down has begun. Building it also sets
// the program's own look (HostLook) on the QApplication.

#include "platform/base/UiBridge.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace plat {

class Window;

class GuiBridge : public QObject, public UiBridge {
public:
    // Built on the UI thread after the QApplication; installs itself as the bridge.
    GuiBridge();
    ~GuiBridge() override;

    static GuiBridge* instance();

    Hwnd registerWindow(Window* window);
    void unregisterWindow(Hwnd handle);
    // UI thread only: the live window of a handle, or null.
    Window* lookup(Hwnd handle) const;
    bool alive(Hwnd handle) const;

    bool isUiThread() const override;
    bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) override;
    LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) override;
    // Runs fn with the live window on the UI thread, now when called there, else queued. False when dead.
    bool runOnWindow(Hwnd handle, std::function<void(Window&)> fn);

    // Wakes every blocked sender with 0; later posts are dropped and sends return 0.
    void shutdown();
    bool shuttingDown() const { return shutdown_.load(); }
    // Posts queued and not yet delivered.
    std::size_t pendingPosts() const { return pending_.load(); }

private:
    struct SendSlot {
        bool done = false;
        LResult result = 0;
    };
    LResult deliver(Hwnd window, std::uint32_t message, WParam w, LParam l);

    const std::thread::id uiThread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::unordered_map<Hwnd, Window*> windows_;
    Hwnd nextHandle_ = 0x10000;
    std::atomic<bool> shutdown_{false};
    std::atomic<std::size_t> pending_{0};
};

} // namespace plat
