#pragma once
// The relay matrix as the analog board sees it: relay numbers to wire numbers. Primary relays 0-9 are
// wires 0-9, 10 and 11 are wires 11 and 12; secondary relays 0-8 are wires 0-8, 9-11 are wires 10-12;
// the wires (11, 10) are reported as (10, 11).

#include <cstdint>

namespace sim {

bool relaysToWires(std::uint8_t primary, std::uint8_t secondary, int& wireA, int& wireB);

} // namespace sim
