#pragma once
// Detects a fixed sequence of front-panel key codes: one access code of the hidden service mode (two,
// three, five or six keys). A wrong key restarts the match (and may itself be the first key); it does
// not look back further, so "1 1 2" fed "1 1 1 2" does not complete.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace core {

class KeySequence {
public:
    KeySequence(std::initializer_list<std::uint32_t> codes) : codes_(codes) {}
    explicit KeySequence(std::vector<std::uint32_t> codes) : codes_(std::move(codes)) {}

    // 1 when this key completes the sequence (the position starts over), else 0.
    int feed(std::uint32_t key);
    int position() const { return position_; }
    std::size_t length() const { return codes_.size(); }
    const std::vector<std::uint32_t>& codes() const { return codes_; }

private:
    std::vector<std::uint32_t> codes_;
    int position_ = 0;
};

} // namespace core
