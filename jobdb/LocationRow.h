#pragma once
// One listed row of T_LOCATIONS.

#include <cstdint>
#include <string>
#include <vector>

namespace jobdb {

struct LocationRow {
    std::int64_t rowId = 0;
    std::int64_t parentLocationId = 0; // P_LOCATION; 0 at the top of the tree
    std::string name;
};

using LocationRowArray = std::vector<LocationRow>;

} // namespace jobdb
