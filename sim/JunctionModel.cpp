/*
 * Sums, as powers, the 2nd or 3rd harmonic that every scenario junction on the driven pair
 * returns. It then adds a noise floor and turns the level into a half-dB reading.
 */
#include "sim/JunctionModel.h"

#include "sim/RadioModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kNone = -300;

double addPowers(double aDbm, double bDbm) {
    return 10 * std::log10(std::pow(10.0, aDbm / 10) + std::pow(10.0, bDbm / 10));
}

} // namespace

double JunctionModel::harmonicDbm(int wireA, int wireB, int n, std::uint8_t power) const {
    if (power == 0 || (n != 2 && n != 3)) return kNone;
    // Power 128 gives about -6 dB, and doubled for n=2 that is about -12 dB.
    const double transmitted = 20 * std::log10(power / kFullPower);
    double total = kNone;
    for (const Junction& j : line_.junctions()) {
        const bool onPair = (j.wireA == wireA && j.wireB == wireB) || (j.wireA == wireB && j.wireB == wireA);
        if (!onPair) continue;
        const double atFull = n == 2 ? j.second : j.third;
        // A junction 10 m out loses 0.2 × 10 × (2 + 1.414) ≈ 6.8 dB on its 2nd harmonic; a
        // negative distance counts as 0.
        const double loss = kLossPerMetre * std::max(0.0, j.distance) * (n + std::sqrt(double(n)));
        total = addPowers(total, atFull + n * transmitted - loss);
    }
    return total;
}

unsigned JunctionModel::readingOf(double dBm) {
    // -110 dBm reads 4, and anything at or below -112 dBm reads 0.
    return static_cast<unsigned>(std::max(0L, std::lround(2 * (dBm - kReadingZeroDbm))));
}

unsigned JunctionModel::reading(int wireA, int wireB, int n, std::uint8_t power, std::uint32_t seed) const {
    // The floor wanders by up to 2.5 dB from reading to reading.
    const double floor = kNoiseFloorDbm + RadioModel::noise(seed, static_cast<std::uint32_t>(n), 6) * 0.5;
    return readingOf(addPowers(floor, harmonicDbm(wireA, wireB, n, power)));
}

} // namespace sim
