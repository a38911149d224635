/*
 * Builds a pair's replies to the balance sweep from its balance record. With no record it returns
 * nothing, and "silent" gives an empty list. "scalar" gives one reply 50 with the rounded ohms as
 * two big-endian bytes. Any other form gives replies 50 and 58, holding the real and imaginary
 * sample bytes of the bridge's reading at each of 128 sweep points.
 */
#include "sim/BalanceProfile.h"

#include "sim/AnalogPhysics.h"
#include "sim/FdrBridge.h"

#include <cmath>
#include <utility>

namespace sim {

double BalanceProfile::gammaOf(double ohms) {
    // 50 ohms gives (50 − 100) / 150 = −1/3; 100 ohms gives 0.
    return (ohms - kReferenceOhms) / (ohms + kReferenceOhms);
}

std::optional<std::vector<Reply>> BalanceProfile::replies(const LineModel& line, int wireA, int wireB, unsigned start,
                                                          unsigned step) {
    const std::optional<Balance> record = line.balance(wireA, wireB);
    if (!record) return std::nullopt;
    if (record->form == "silent") return std::vector<Reply>{};
    if (record->form == "scalar") {
        const auto value = static_cast<unsigned>(std::lround(record->value));
        return std::vector<Reply>{
            Reply{50, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}}};
    }
    Board::Bytes real(kProfilePoints), imaginary(kProfilePoints);
    for (unsigned k = 0; k < kProfilePoints; ++k) {
        const auto m = FdrBridge::reading(gammaOf(record->value), AnalogPhysics::pointHertz(start, step, k));
        real[k] = AnalogPhysics::sampleByte(m.real());
        imaginary[k] = AnalogPhysics::sampleByte(m.imag());
    }
    return std::vector<Reply>{Reply{50, std::move(real)}, Reply{58, std::move(imaginary)}};
}

} // namespace sim
