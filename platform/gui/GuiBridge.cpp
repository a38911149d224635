/*
 * One bridge maps handles to windows under a mutex and hands each message to its window's
 * windowProc on the UI thread. It calls directly when already on that thread; otherwise it queues
 * a call onto itself through Qt's event loop. A send from another thread blocks on a condition
 * variable until the queued call finishes or shutdown comes. Shutdown, on aboutToQuit or
 * destruction, stops new posts and sends and wakes every waiting sender.
 */
#include "platform/gui/GuiBridge.h"

#include "platform/gui/HostLook.h"
#include "platform/gui/Window.h"

#include <QCoreApplication>

namespace plat {

namespace {
// Atomic so that instance() can be read from any thread.
std::atomic<GuiBridge*> g_instance{nullptr};
}

// The constructing thread is taken as the UI thread, and queued calls run in this object's thread,
// so both must be the thread running the event loop.
GuiBridge::GuiBridge() : uiThread_(std::this_thread::get_id()) {
    HostLook::apply();
    g_instance.store(this);
    setUiBridge(this);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { shutdown(); });
}

GuiBridge::~GuiBridge() {
    shutdown();
    if (uiBridge() == this) setUiBridge(nullptr);
    GuiBridge* self = this;
    // The instance is cleared only while it is still this object.
    g_instance.compare_exchange_strong(self, nullptr);
    // Posts that got in before the retirement are queued on this object, and QObject's destructor drops
    // them; none can come after it.
    retireUiBridge();
}

GuiBridge* GuiBridge::instance() {
    return g_instance.load();
}

Hwnd GuiBridge::registerWindow(Window* window) {
    std::lock_guard lock(mutex_);
    // Each registration takes the next counter value as its handle.
    const Hwnd h = nextHandle_++;
    windows_[h] = window;
    return h;
}

void GuiBridge::unregisterWindow(Hwnd handle) {
    std::lock_guard lock(mutex_);
    windows_.erase(handle);
}

Window* GuiBridge::lookup(Hwnd handle) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

bool GuiBridge::alive(Hwnd handle) const {
    std::lock_guard lock(mutex_);
    // A window alive now may still go before a queued call runs, so deliver looks the handle up
    // again.
    return windows_.count(handle) != 0;
}

bool GuiBridge::isUiThread() const {
    return std::this_thread::get_id() == uiThread_;
}

LResult GuiBridge::deliver(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    Window* target = lookup(window);
    // An unknown handle gives 0.
    return target ? target->windowProc(message, w, l) : 0;
}

bool GuiBridge::postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    // Nothing is queued after shutdown or for an unknown handle. The queued call checks shutdown
    // again, so posts that run after shutdown are dropped.
    if (shutdown_.load() || !alive(window)) return false;
    ++pending_;
    QMetaObject::invokeMethod(
        this,
        [this, window, message, w, l] {
            --pending_;
            if (!shutdown_.load()) deliver(window, message, w, l);
        },
        Qt::QueuedConnection);
    return true;
}

LResult GuiBridge::sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    // On the UI thread delivery is direct, because waiting there for a queued call would block the
    // very loop that must run it.
    if (isUiThread()) return shutdown_.load() ? 0 : deliver(window, message, w, l);
    if (shutdown_.load() || !alive(window)) return 0;
    // The slot is shared, so it lives on whether the caller or the queued call finishes last. It
    // is written under the mutex so that the waiting predicate sees it. On shutdown the sender
    // returns 0.
    auto slot = std::make_shared<SendSlot>();
    QMetaObject::invokeMethod(
        this,
        [this, slot, window, message, w, l] {
            const LResult r = shutdown_.load() ? 0 : deliver(window, message, w, l);
            std::lock_guard lock(mutex_);
            slot->result = r;
            slot->done = true;
            cv_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return slot->done || shutdown_.load(); });
    return slot->done ? slot->result : 0;
}

bool GuiBridge::runOnWindow(Hwnd handle, std::function<void(Window&)> fn) {
    // On the UI thread fn runs at once and the result says whether the window was found. Otherwise
    // true means only that the call was queued; fn is skipped if the window has gone by then.
    if (isUiThread()) {
        Window* w = lookup(handle);
        if (w) fn(*w);
        return w != nullptr;
    }
    if (shutdown_.load() || !alive(handle)) return false;
    ++pending_;
    QMetaObject::invokeMethod(
        this,
        [this, handle, fn = std::move(fn)] {
            --pending_;
            if (Window* w = lookup(handle)) fn(*w);
        },
        Qt::QueuedConnection);
    return true;
}

void GuiBridge::shutdown() {
    {
        // The flag is set under the mutex so that a sender between its predicate check and its
        // wait cannot miss the notification.
        std::lock_guard lock(mutex_);
        shutdown_.store(true);
    }
    cv_.notify_all();
}

} // namespace plat
