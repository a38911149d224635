/*
 * Converts a relay pair to wire numbers and rejects relays above 11.
 */
#include "sim/RelayMap.h"

namespace sim {

bool relaysToWires(std::uint8_t primary, std::uint8_t secondary, int& wireA, int& wireB) {
    if (primary > 11 || secondary > 11) return false;
    wireA = primary <= 9 ? primary : primary + 1;
    wireB = secondary <= 8 ? secondary : secondary + 1;
    // Primary 10 with secondary 9 comes out as (10, 11).
    if (wireA == 11 && wireB == 10) wireA = 10, wireB = 11;
    return true;
}

} // namespace sim
