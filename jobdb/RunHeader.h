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
};

using RunHeaderArray = std::vector<RunHeader>;

} // namespace jobdb
