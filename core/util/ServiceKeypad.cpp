/*
 * Reads a service entry typed on the front panel. After the prefix sequence, one key picks the
 * mode, digit keys build a number, and enter returns the number with its mode.
 */
#include "core/util/ServiceKeypad.h"

#include <utility>

namespace core {

namespace {
constexpr std::uint32_t kEnter = 19;
constexpr std::uint32_t kLimit = 65536;

int modeOfKey(std::uint32_t key) {
    switch (key) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 9: return 3;
    default: return -1;
    }
}
} // namespace

ServiceKeypad::ServiceKeypad(KeySequence prefix) : prefix_(std::move(prefix)) {}

std::optional<ServiceKeypad::Entry> ServiceKeypad::feed(std::uint32_t key) {
    if (state_ == PrefixComplete) {
        if (const int mode = modeOfKey(key); mode >= 0) {
            mode_ = mode;
            number_ = 0;
            state_ = EnteringDigits;
            return std::nullopt;
        }
        // Any other key after the prefix drops back to Idle and still reaches the prefix matcher
        // below, so it may begin a new prefix.
        state_ = Idle;
    } else if (state_ == EnteringDigits) {
        if (key == kEnter) {
            state_ = Idle;
            // Enter with no digits, or with only zeros, ends the entry with no result.
            if (number_ != 0) return Entry{mode_, number_};
        } else if (key >= 1 && key <= 10) {
            // Keys 1-10 stand for the digits 0-9. For example, 6553 followed by key 7 reaches
            // 65536 and is dropped.
            number_ = number_ * 10 + (key - 1);
            if (number_ < kLimit) return std::nullopt;
            number_ = 0; // the entry is abandoned
            state_ = Idle;
        }
    }
    if (prefix_.feed(key)) state_ = PrefixComplete;
    return std::nullopt;
}

} // namespace core
