#pragma once
// Synthetic keys, as the device's keybd_event gives them: the target is chosen when the key is
// delivered on the UI thread: the pop-up menu being tracked, else the widget with the focus. A key
// reaches a modal window only when it was queued after the window appeared (Surface::takesKey).
// Safe to call from any thread.

#include <cstdint>

namespace plat {

class KeyInjector {
public:
    static constexpr int VK_BACK = 0x08;
    static constexpr int VK_TAB = 0x09;
    static constexpr int VK_RETURN = 0x0D;
    static constexpr int VK_ESCAPE = 0x1B;
    static constexpr int VK_LEFT = 0x25;
    static constexpr int VK_UP = 0x26;
    static constexpr int VK_RIGHT = 0x27;
    static constexpr int VK_DOWN = 0x28;

    // Queues one press and release of the virtual key, pressed now; unknown keys are dropped (false).
    static bool inject(int virtualKey);
    // The same for a key pressed at `stamp` (Surface::queuedInputStamp for a front-panel key message).
    static bool inject(int virtualKey, std::uint64_t stamp);
    // UI thread: the character of a front-panel key message typed into the widget that has the focus (a
    // key press with its text); false when no widget has it or it lies in a modal window that opened
    // after the key was queued.
    static bool typeCharacter(char c);
    // The Qt key of a virtual key, 0 when it has none here.
    static int toQtKey(int virtualKey);
};

} // namespace plat
