#pragma once
// What the analog board's receivers see on the line model: RF spectrum levels per frequency, the RF
// level of a pair or the antenna. Pure functions of the scenario, the relays and a noise seed, so tests
// can check them without a link.
//
// Level bytes: 20 at -110 dBm (the noise floor, 20 +- 4), 2 per dB above it, 255 at most. A carrier
// without a pair is at the antenna and reaches every pair 30 dB weaker. The spectrum receiver's
// resolution bandwidth is its step (10 kHz in a sweep, 1 kHz in an analysis): a carrier within half
// of it reads at its full level, and the level falls 1.5 dB a kHz beyond that.

#include "sim/LineModel.h"

#include <cstdint>

namespace sim {

class RadioModel {
public:
    static constexpr double kAntennaCoupling = -30; // dB from the antenna onto a pair
    static constexpr double kFalloffPerKHz = 3;     // level bytes per kHz beyond half the bandwidth

    explicit RadioModel(const LineModel& line) : line_(line) {}

    static std::uint8_t levelOf(double dBm);

    // Spectrum level at a frequency (kHz) on the pair (wires) through a resolution bandwidth (kHz),
    // with noise from the seed.
    std::uint8_t spectrumLevel(int wireA, int wireB, double kHz, double bandwidthKHz, std::uint32_t seed) const;
    // RF level of a pair, or of the antenna: 8-15 when idle, up to 128 with carriers, drifting with t.
    std::uint8_t rfLevel(int wireA, int wireB, bool antenna, std::uint32_t t) const;

    // A small deterministic noise in 0..span-1.
    static unsigned noise(std::uint32_t a, std::uint32_t b, unsigned span);

private:
    static bool onPair(int a, int b, int wireA, int wireB);
    // The strongest carrier on the pair (dBm), -200 when none.
    double strongest(int wireA, int wireB, bool antenna) const;

    const LineModel& line_;
};

} // namespace sim
