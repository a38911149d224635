#pragma once
// What the NLJD receiver reads on a pair: the harmonics that the scenario's junctions send back when
// the transmitter drives the pair at a power 0-255, over the receiver's noise floor.
//
// A junction's `second` and `third` (dBm) are what it returns at full power (255) with no cable in
// between. The transmitted level is 20 log10(power / 255) dB below full; a junction's n-th harmonic
// follows the n-th power of the wave that reaches it, so the 2nd harmonic moves 2 dB and the 3rd 3 dB
// per dB of transmitted power. The cable loses kLossPerMetre dB a metre at the transmitted frequency on
// the way out (n times, as the harmonic follows its n-th power) and, at the harmonic's frequency, sqrt(n)
// times that on the way back. The response adds to the noise floor (powers, not levels), so a weak
// junction disappears in the noise rather than reading below it.
//
// Readings: 2 per dB above -112 dBm, so the floor (-110 dBm, a little noise on it) reads about 4; the
// raw reading is not limited (the host limits it to 255).

#include "sim/LineModel.h"

#include <cstdint>

namespace sim {

class JunctionModel {
public:
    static constexpr double kFullPower = 255;
    static constexpr double kNoiseFloorDbm = -110;
    static constexpr double kLossPerMetre = 0.2; // dB at the transmitted frequency
    static constexpr double kReadingZeroDbm = -112;

    explicit JunctionModel(const LineModel& line) : line_(line) {}

    // The level (dBm) of harmonic n (2 or 3) that the junctions on the pair return at the power, without
    // noise; -inf-like -300 when none answers.
    double harmonicDbm(int wireA, int wireB, int n, std::uint8_t power) const;
    // The reading of harmonic n with the noise floor of this reading (seed).
    unsigned reading(int wireA, int wireB, int n, std::uint8_t power, std::uint32_t seed) const;

    static unsigned readingOf(double dBm);

private:
    const LineModel& line_;
};

} // namespace sim
