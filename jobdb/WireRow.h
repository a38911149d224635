#pragma once
// One listed row of T_WIRES.

#include <cstdint>
#include <string>
#include <vector>

namespace jobdb {

struct WireRow {
    std::int64_t rowId = 0;
    std::int64_t targetId = 0; // P_TARGET
    std::string name;
};

using WireRowArray = std::vector<WireRow>;

} // namespace jobdb
