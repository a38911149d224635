#pragma once
// The service keypad: after its three-key prefix, a mode key (2, 3, 4 or 9 for modes 0..3), then a
// decimal number typed on the digit keys (codes 1-10 are 0-9) and Enter (19). Its keys keep their
// normal meaning for the main window: feeding a key never consumes it.

#include "core/util/KeySequence.h"

#include <cstdint>
#include <optional>

namespace core {

class ServiceKeypad {
public:
    enum State { Idle = 0, PrefixComplete = 1, EnteringDigits = 2 };
    struct Entry {
        int mode = 0;             // 0 SMC command 62, 1 service command, 2 analog command 36, 3 help removal
        std::uint32_t number = 0; // 1..65535
    };

    explicit ServiceKeypad(KeySequence prefix);

    // The entry that this key completed (Enter with a number other than 0), else nothing.
    std::optional<Entry> feed(std::uint32_t key);

    State state() const { return state_; }
    int mode() const { return mode_; }
    std::uint32_t number() const { return number_; }
    // The last code sent to a board (modes 0 and 2); the debug dialog shows it.
    std::uint32_t lastCode() const { return lastCode_; }
    void setLastCode(std::uint32_t code) { lastCode_ = code; }

private:
    KeySequence prefix_;
    State state_ = Idle;
    int mode_ = 0;
    std::uint32_t number_ = 0;
    std::uint32_t lastCode_ = 0;
};

} // namespace core
