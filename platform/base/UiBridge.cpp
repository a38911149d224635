#include "platform/base/UiBridge.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace plat {

namespace {
std::atomic<UiBridge*> g_bridge{nullptr};
std::atomic<Hwnd> g_mainWindow{0};
// Held shared by every use of a bridge, exclusively by a bridge's retirement.
std::shared_mutex g_uses;
thread_local int t_useDepth = 0;
} // namespace

UiBridgeUse::UiBridgeUse() {
    if (t_useDepth++ == 0) g_uses.lock_shared();
}

UiBridgeUse::~UiBridgeUse() {
    if (--t_useDepth == 0) g_uses.unlock_shared();
}

void retireUiBridge() {
    // A bridge destroyed from inside a call through it cannot wait for itself.
    if (t_useDepth > 0) return;
    std::unique_lock wait(g_uses);
}

void setUiBridge(UiBridge* bridge) {
    g_bridge.store(bridge);
}
UiBridge* uiBridge() {
    return g_bridge.load();
}

void setMainWindow(Hwnd window) {
    g_mainWindow.store(window);
}
Hwnd mainWindow() {
    return g_mainWindow.load();
}

bool isUiThread() {
    UiBridgeUse use;
    UiBridge* b = uiBridge();
    return b && b->isUiThread();
}

bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    UiBridgeUse use;
    UiBridge* b = uiBridge();
    return b && window != 0 && b->postMessage(window, message, w, l);
}

LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    UiBridgeUse use;
    UiBridge* b = uiBridge();
    return (b && window != 0) ? b->sendMessage(window, message, w, l) : 0;
}

} // namespace plat
