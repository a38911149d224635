#include "sim/BalanceProfile.h"

#include "sim/AnalogPhysics.h"

#include <cmath>

namespace sim {

double BalanceProfile::gammaOf(double ohms) {
    return (ohms - kReferenceOhms) / (ohms + kReferenceOhms);
}

std::optional<std::vector<Reply>> BalanceProfile::replies(const LineModel& line, int wireA, int wireB) {
    const std::optional<Balance> record = line.balance(wireA, wireB);
    if (!record) return std::nullopt;
    if (record->form == "silent") return std::vector<Reply>{};
    if (record->form == "scalar") {
        const auto value = static_cast<unsigned>(std::lround(record->value));
        return std::vector<Reply>{
            Reply{50, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}}};
    }
    const std::uint8_t real = AnalogPhysics::sampleByte(gammaOf(record->value));
    const std::uint8_t imaginary = AnalogPhysics::sampleByte(0.0);
    return std::vector<Reply>{Reply{50, Board::Bytes(kProfilePoints, real)},
                              Reply{58, Board::Bytes(kProfilePoints, imaginary)}};
}

} // namespace sim
