#pragma once
// The device's local and universal time, split into fields, for the stored timestamps.

#include "jobdb/data/SystemTime.h"

namespace jobdb::DeviceTime {

SystemTime localTime();
SystemTime systemTime();

} // namespace jobdb::DeviceTime
