#pragma once
// The answer of a pair to a line-balance sweep (the 128-point classification sweep) when the scenario
// gives the pair a balance record: a scalar reply (50, the impedance in ohms as two big-endian bytes),
// a profile (50 and 58: 128 real and 128 imaginary sample bytes of the constant reflection the
// impedance makes against the 100-ohm reference, as the board's FDR bridge reads it at each point of the
// sweep), or no reply at all for a pair that never answers.

#include "sim/Board.h"
#include "sim/LineModel.h"

#include <optional>
#include <vector>

namespace sim {

class BalanceProfile {
public:
    static constexpr double kReferenceOhms = 100.0;
    static constexpr std::size_t kProfilePoints = 128;

    // The replies for the pair's record, in order; an empty list for a silent pair; nothing when the
    // pair has no record (its profile then comes from the line's reflections).
    static std::optional<std::vector<Reply>> replies(const LineModel& line, int wireA, int wireB, unsigned start,
                                                     unsigned step);
    // The reflection of an impedance against the reference.
    static double gammaOf(double ohms);
};

} // namespace sim
