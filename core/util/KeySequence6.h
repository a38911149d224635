#pragma once
// Detects a fixed sequence of six front-panel key codes: one access code of the hidden service mode.
// A wrong key restarts the match (and may itself be the first key); it does not look back further.

#include <array>
#include <cstdint>

namespace core {

class KeySequence6 {
public:
    explicit KeySequence6(const std::array<std::uint32_t, 6>& codes) : codes_(codes) {}

    // 1 when this key completes the sequence (the position starts over), else 0.
    int feed(std::uint32_t key);
    int position() const { return position_; }

private:
    std::array<std::uint32_t, 6> codes_;
    int position_ = 0; // 0..5
};

} // namespace core
