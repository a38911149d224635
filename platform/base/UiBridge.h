#pragma once
// How code below the UI reaches the UI thread: numbered messages to integer window handles.
// The Qt layer installs the real bridge; tests install FakeUiLoop. With no bridge installed,
// posts are dropped and sends return 0, and no thread counts as the UI thread.
//
// Contract for implementers:
//  - postMessage works from any thread and is a no-op (false) for a dead or null handle;
//  - sendMessage runs the window's handler directly on the UI thread; from another thread it blocks
//    until the UI thread has handled it, and returns 0 once shut-down has begun (never a deadlock).

#include <cstdint>

namespace plat {

using Hwnd = std::uintptr_t; // 0 = no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Something the main window can run modally on the UI thread (WM_APP+12): a dialog built on any thread.
class ModalRequest {
public:
    virtual ~ModalRequest() = default;
    // Runs on the UI thread; returns the dialog's result (1 = OK or Yes).
    virtual int runModal() = 0;
};

class UiBridge {
public:
    virtual ~UiBridge() = default;
    virtual bool isUiThread() const = 0;
    virtual bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) = 0;
    virtual LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l) = 0;
};

void setUiBridge(UiBridge* bridge);
UiBridge* uiBridge();

// A caller on any thread that found a bridge holds one of these while it calls it: a bridge being
// destroyed waits in retireUiBridge() until no such caller is left, so no thread reaches a bridge (or
// queues work for it) after it is gone. Nested uses on one thread are allowed.
class UiBridgeUse {
public:
    UiBridgeUse();
    ~UiBridgeUse();
    UiBridgeUse(const UiBridgeUse&) = delete;
    UiBridgeUse& operator=(const UiBridgeUse&) = delete;
};

// Called by a bridge's destructor once it has shut down (no blocked sender left) and is no longer
// installed: returns when every UiBridgeUse that may have found it has ended.
void retireUiBridge();

// The main window's handle; 0 until the main screen exists, so early posts are dropped.
void setMainWindow(Hwnd window);
Hwnd mainWindow();

bool isUiThread();
bool postMessage(Hwnd window, std::uint32_t message, WParam w, LParam l);
LResult sendMessage(Hwnd window, std::uint32_t message, WParam w, LParam l);

} // namespace plat
