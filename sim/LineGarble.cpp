/*
 * Corrupts byte vectors with the caller's random engine. apply may replace or insert bytes and so
 * changes the length, while flipBits keeps the length and every byte's position.
 */
#include "sim/LineGarble.h"

namespace sim {

std::vector<std::uint8_t> LineGarble::apply(const std::vector<std::uint8_t>& bytes, double rate,
                                            std::mt19937& random) {
    // A rate of zero or less returns an unchanged copy and draws nothing from the engine.
    if (rate <= 0) return bytes;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> garbled;
    garbled.reserve(bytes.size() + bytes.size() / 8 + 1);
    for (std::uint8_t b : bytes) {
        // At a rate of 1 every byte is hit, and the output grows to about one and a half times the
        // input.
        if (chance(random) < rate) {
            garbled.push_back(static_cast<std::uint8_t>(byte(random)));
            if (chance(random) < 0.5) continue; // replaced; otherwise inserted before the byte
        }
        garbled.push_back(b);
    }
    return garbled;
}

std::vector<std::uint8_t> LineGarble::flipBits(const std::vector<std::uint8_t>& bytes, double rate,
                                               std::mt19937& random) {
    if (rate <= 0) return bytes;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> bit(0, 7);
    std::vector<std::uint8_t> flipped = bytes;
    for (std::uint8_t& b : flipped)
        if (chance(random) < rate) b = static_cast<std::uint8_t>(b ^ (1u << bit(random)));
    return flipped;
}

} // namespace sim
