#pragma once
// One stored manual run as the save and retrieve dialogs list it.

#include "platform/base/SystemTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jobdb {

struct RunHeader {
    std::int64_t rowId = 0;
    std::string name;
    plat::SystemTime date;
    // False when the stored date is no valid timestamp (saved while the clock stood outside 1995-2199):
    // the run is listed all the same, without a date, so it can still be recalled and deleted.
    bool dated = true;
};

using RunHeaderArray = std::vector<RunHeader>;

} // namespace jobdb
