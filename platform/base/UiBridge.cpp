#include "platform/base/UiBridge.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<UiBridge*> g_bridge{nullptr};
std::atomic<Hwnd> g_mainWindow{0};
} // namespace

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
    UiBridge* b = uiBridge();
    return b && b->isUiThread();
}

bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    UiBridge* b = uiBridge();
    return b && window != 0 && b->postMessage(window, message, w, l);
}

LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) {
    UiBridge* b = uiBridge();
    return (b && window != 0) ? b->sendMessage(window, message, w, l) : 0;
}

} // namespace plat
