#pragma once
// The question a manual screen asks as it comes up when the Option Lock holds a pairs choice the
// screen is not meant for: "Option Lock mismatch with typical usage.  Unlock?". Yes clears the lock
// and sets the screen's pairs choice (both told); No leaves both as they are.

#include <cstdint>

namespace plat {
class Window;
}

class OptionLockQuestion {
public:
    static constexpr const char* kText = "Option Lock mismatch with typical usage.  Unlock?";

    // Asks through the main window when the lock is on and the pairs choice is not `wanted`; true
    // when the settings were changed.
    static bool ask(plat::Window* parent, std::uint8_t wanted);
};
