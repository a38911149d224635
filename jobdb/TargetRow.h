#pragma once
// One listed row of T_TARGETS.

#include <cstdint>
#include <string>
#include <vector>

namespace jobdb {

struct TargetRow {
    std::int64_t rowId = 0;
    std::int64_t locationId = 0; // P_LOCATION
    std::string name;
    std::int32_t type = 0;             // 0: wire mask over the 8 connector wires; else a wire list
    std::int32_t availableWires = 255; // mask for TYPE 0; 0 as listed for a wire-list target
};

using TargetRowArray = std::vector<TargetRow>;

} // namespace jobdb
