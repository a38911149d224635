#pragma once
// The frames the host sent to the simulated boards, as "BOARD code", in order.

#include "sim/Simulator.h"

#include <cstddef>
#include <string>
#include <vector>

namespace screentest {

// From log entry `from` on.
inline std::vector<std::string> sentFrames(sim::Simulator& sim, std::size_t from = 0) {
    std::vector<std::string> out;
    const auto entries = sim.frameLog().entries();
    for (std::size_t i = from; i < entries.size(); ++i)
        if (entries[i].direction == sim::FrameLogEntry::Direction::ToBoard)
            out.push_back(entries[i].board + " " + std::to_string(entries[i].code));
    return out;
}

} // namespace screentest
