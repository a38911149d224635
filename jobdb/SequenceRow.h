#pragma once
// One stored sequence as the open-sequence dialog lists it.

#include "platform/base/SystemTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jobdb {

struct SequenceRow {
    std::int64_t rowId = 0;
    std::string name;
    std::string targetName;
    std::int64_t targetRowId = 0;
    plat::SystemTime date;
    // False when the stored date is no valid timestamp: the sequence is listed all the same, undated.
    bool dated = true;
};

using SequenceRowArray = std::vector<SequenceRow>;

} // namespace jobdb
