/*
 * Turns the scenario's carriers into level bytes. spectrumLevel keeps the highest of a noise floor
 * and every carrier reaching the pair, and rfLevel follows the strongest carrier with a slow
 * drift. noise hashes its two inputs, so equal arguments give equal readings.
 */
#include "sim/RadioModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

std::uint8_t RadioModel::levelOf(double dBm) {
    // Example: -110 dBm gives 20, -40 dBm gives 160 and -10 dBm gives 220; results clamp to
    // 0..255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(20 + 2 * (dBm + 110)), 0L, 255L));
}

unsigned RadioModel::noise(std::uint32_t a, std::uint32_t b, unsigned span) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return span ? h % span : 0;
}

bool RadioModel::onPair(int a, int b, int wireA, int wireB) {
    return (a == wireA && b == wireB) || (a == wireB && b == wireA);
}

std::uint8_t RadioModel::spectrumLevel(int wireA, int wireB, double kHz, double bandwidthKHz,
                                       std::uint32_t seed) const {
    const double halfBand = std::max(0.0, bandwidthKHz) / 2;
    const auto f = static_cast<std::uint32_t>(kHz);
    // A floor of 16 to 24 that varies with the frequency and the pair.
    double level = 16 + noise(f, seed + static_cast<std::uint32_t>(wireA * 16 + wireB), 9);
    for (const Carrier& c : line_.carriers()) {
        double dBm = c.level;
        if (c.wireA == 0 && c.wireB == 0) {
            dBm += kAntennaCoupling;
        } else if (!onPair(c.wireA, c.wireB, wireA, wireB)) {
            continue;
        }
        // Example: a -40 dBm carrier at 1200 kHz, read at 1210 kHz through 10 kHz, is 5 kHz
        // outside the band, so it reads 160 - 15 = 145.
        const double off = std::max(0.0, std::abs(kHz - c.freq) - halfBand);
        level = std::max(level, levelOf(dBm) - kFalloffPerKHz * off);
    }
    return static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
}

double RadioModel::strongest(int wireA, int wireB, bool antenna) const {
    double best = -200;
    for (const Carrier& c : line_.carriers()) {
        const bool atAntenna = c.wireA == 0 && c.wireB == 0;
        if (antenna ? atAntenna : onPair(c.wireA, c.wireB, wireA, wireB)) best = std::max(best, c.level);
    }
    return best;
}

std::uint8_t RadioModel::rfLevel(int wireA, int wireB, bool antenna, std::uint32_t t) const {
    const double best = strongest(wireA, wireB, antenna);
    // With no carrier, or none above -200 dBm, the level is 8 to 15.
    if (best <= -200) return static_cast<std::uint8_t>(8 + noise(t, 55, 8));
    // Interference drifts slowly around its level; the host keeps levels above 128 as 0, so stay below.
    const double drift = 10 * std::sin(t / 20.0) + noise(t, 56, 5);
    // Example: a -40 dBm carrier gives 80 before a drift of -10 to +14.
    return static_cast<std::uint8_t>(std::clamp(levelOf(best) - 80 + drift, 8.0, 128.0));
}

} // namespace sim
